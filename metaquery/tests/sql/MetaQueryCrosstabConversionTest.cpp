// Converting the query the query dialog edits between a list query and a
// crosstab, on SQLite and PostgreSQL: the list query runs when it holds no
// rows, the crosstab's cells are summarized as their expressions call for,
// and a crosstab made back into a list query keeps the list's columns,
// filter, prompts and sorts.
#include "EngineQueryFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AtQueryBuilder.h"
#include "AtTypeInPrompt.h"
#include "ColumnMap.h"
#include "CrosstabMetaQuery.h"
#include "DetailSpec.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "MetaQueryConverter.h"
#include "MetaQuerySession.h"
#include "PromptQueryServices.h"
#include "QueryColumnNames.h"
#include "query/xtab/AtXtabQuery.h"

using namespace sqlq;

namespace {

std::vector<std::string> NamesOf(AtQuery& query) {
    std::vector<std::string> names;
    for (AtQCol* q : QueryColumnsOf(query.GetColumnList())) names.emplace_back(q->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

class MetaQueryCrosstabConversion : public EngineQueryTest {
protected:
    void TearDown() override {
        // The dialog driver's part: the meta-queries, what they wrote and
        // what writing took out.
        m_pList.reset();
        m_pCrosstab.reset();
        m_pBack.reset();
        delete m_pLast;
        m_pLast = nullptr;
        DiscardedQueryColumns::Instance().DeleteAll();
        EngineQueryTest::TearDown();
    }

    ListMetaQuery& Build() {
        MetaQueryBuildRequest request;
        request.pQuery = &m_query;
        m_pList.reset(static_cast<ListMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
        return *m_pList;
    }
    // Customers by region: the region grouped, each one's city and credit
    // limit, the limits above 30000 only, the cities descending, and a
    // prompt the query holds.
    void BuildCustomerList() {
        m_query.SetOptionB(1);  // rows are retrieved
        m_pRegion = AddColumn(m_query, "Customers", "Region Code");
        m_pCity = AddColumn(m_query, "Customers", "City");
        m_pLimit = AddColumn(m_query, "Customers", "Credit Limit");
        Group(m_query, m_pRegion);
        m_query.SetColumnSort(m_pCity, 2, 2);
        m_query.SetDetailFilter(
            MakeExpr(AtExpr::KindFilter, {ColumnToken(m_pLimit), Tok(TokId::GreaterThan), Num("30000")}), TRUE);
        auto* pPrompt = new AtTypeInPrompt;
        pPrompt->SetName("Region");
        AtPromptHolder holder(pPrompt);
        AtPromptHolder::List holders;
        holders.AddTail(&holder);
        AtQueryPromptOwner(m_query).SetPromptHolders(holders);
    }
    static AtXtabQuery& CrosstabOf(CrosstabMetaQuery& mq) {
        auto* pCrosstab = dynamic_cast<AtXtabQuery*>(mq.GetReplacementQuery());
        if (pCrosstab == nullptr) throw std::runtime_error("no crosstab");
        return *pCrosstab;
    }

    MetaQuerySessionScope m_session;
    AtPowerQuery m_query;
    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pCity = nullptr;
    AtQCol* m_pLimit = nullptr;
    MetaQueryConverter m_converter{nullptr};
    std::unique_ptr<ListMetaQuery> m_pList;
    std::unique_ptr<CrosstabMetaQuery> m_pCrosstab;
    std::unique_ptr<ListMetaQuery> m_pBack;
    AtQuery* m_pLast = nullptr;
};

TEST_P(MetaQueryCrosstabConversion, AListMadeACrosstabAndBackKeepsItsColumnsFilterPromptsAndSorts) {
    BuildCustomerList();
    ListMetaQuery& list = Build();
    QueryColumnNames names;
    m_pCrosstab.reset(m_converter.ListToCrosstab(list, &names));
    ASSERT_NE(m_pCrosstab, nullptr);
    AtXtabQuery& crosstab = CrosstabOf(*m_pCrosstab);
    EXPECT_TRUE(m_pCrosstab->IsModified());
    // The working list query ran to give the crosstab its rows, and is now
    // the crosstab's inner query; the region's group is the row edge.
    ASSERT_NE(crosstab.GetInnerQuery(), nullptr);
    EXPECT_GT(crosstab.GetInnerQuery()->GetFetchedRowCount(), 0u);
    ASSERT_EQ(crosstab.GetRowItems().GetCount(), 1);
    EXPECT_EQ(static_cast<AtQCol*>(crosstab.GetRowItems().GetHead())->GetName(), "Region Code");
    // The city is counted, the limit summed; both are marked at the row's
    // level in both places.
    std::vector<std::pair<std::string, int>> codes;
    for (POSITION pos = crosstab.GetCellSpecs().GetHeadPosition(); pos != nullptr;) {
        const auto* pSpec = static_cast<const DetailSpec*>(crosstab.GetCellSpecs().GetNext(pos));
        EXPECT_EQ(pSpec->GetAggregateKind(), pSpec->GetTotalFunction());
        EXPECT_EQ(pSpec->GetLevels(), (std::vector<BYTE>{1}));
        codes.emplace_back(std::string(pSpec->GetColumn()->GetName()), pSpec->GetAggregateKind());
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::pair<std::string, int>>{{"City", 2}, {"Credit Limit", 1}}));
    const QueryColumnNames::Entry* pEdited = names.FindEdited();
    ASSERT_NE(pEdited, nullptr);
    EXPECT_FALSE(pEdited->names.empty());

    m_pBack.reset(m_converter.CrosstabToList(*m_pCrosstab, nullptr));
    ASSERT_NE(m_pBack, nullptr);
    AtPowerQuery* pList = dynamic_cast<AtPowerQuery*>(m_pBack->GetReplacementQuery());
    ASSERT_NE(pList, nullptr);
    ASSERT_FALSE(pList->IsXtabQuery());
    m_pLast = pList;
    // The crosstab is gone; its inner query holds the list's columns, none
    // of them a cell any more, its filter, its prompt and its sorts.
    EXPECT_EQ(NamesOf(*pList), (std::vector<std::string>{"City", "Credit Limit", "Region Code"}));
    CObList marked;
    pList->GetMarkedColumns(marked);
    EXPECT_TRUE(marked.IsEmpty());
    ASSERT_NE(pList->GetDetailFilter(), nullptr);
    EXPECT_NE(Sql(*pList).find("(T1.\"credit_limit\" > 30000)"), std::string::npos);
    ASSERT_EQ(AtQueryPromptOwner(*pList).GetPromptHolders().GetCount(), 1);
    EXPECT_STREQ(AtQueryPromptOwner(*pList).GetPromptHolders().GetHead()->Get()->GetName(), "Region");
    for (AtQCol* q : QueryColumnsOf(pList->GetColumnList()))
        if (q->GetName() == "City") {
            EXPECT_EQ(q->GetSortOrder(), QColSort::Descending);
        }
}

TEST_P(MetaQueryCrosstabConversion, CellsSummarizeAsTheirAggregatesAsk) {
    m_query.SetOptionB(1);
    AtQCol* pRegion = AddColumn(m_query, "Customers", "Region Code");
    AtQCol* pLimit = AddColumn(m_query, "Customers", "Credit Limit");
    Group(m_query, pRegion);
    AtQCol* pMax = AddAggregate(m_query, Tok(TokId::Max), pLimit, {pRegion});
    AtQCol* pCount = AddAggregate(m_query, Tok(TokId::Count), pLimit, {pRegion});
    AtQCol* pAvg = AddAggregate(m_query, Tok(TokId::Avg), pLimit, {pRegion});
    EXPECT_EQ(MetaQueryConverter::CellSummaryCode(*pMax), 4);
    EXPECT_EQ(MetaQueryConverter::CellSummaryCode(*pCount), 2);
    EXPECT_EQ(MetaQueryConverter::CellSummaryCode(*pAvg), 5);
    EXPECT_EQ(MetaQueryConverter::CellSummaryCode(*pLimit), 1);
    EXPECT_EQ(MetaQueryConverter::CellSummaryCode(*pRegion), 2);
    ListMetaQuery& list = Build();
    m_pCrosstab.reset(m_converter.ListToCrosstab(list, nullptr));
    ASSERT_NE(m_pCrosstab, nullptr);
    AtXtabQuery& crosstab = CrosstabOf(*m_pCrosstab);
    m_pLast = &crosstab;  // the driver deletes the query the dialog ends with
    std::vector<int> codes;
    for (POSITION pos = crosstab.GetCellSpecs().GetHeadPosition(); pos != nullptr;) {
        const auto* pSpec = static_cast<const DetailSpec*>(crosstab.GetCellSpecs().GetNext(pos));
        if (pSpec->GetColumn()->GetExpression()->ContainsAggregate()) codes.push_back(pSpec->GetAggregateKind());
    }
    EXPECT_EQ(codes, (std::vector<int>{4, 2, 5}));
}

INSTANTIATE_TEST_SUITE_P(Engines, MetaQueryCrosstabConversion, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
