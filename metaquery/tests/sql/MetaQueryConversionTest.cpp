// Converting the query the query dialog edits from a list query into a
// crosstab, on SQLite and PostgreSQL: the list query runs when it holds no
// rows, and one that has none even then makes no crosstab.
#include "EngineQueryFixture.h"

#include <memory>

#include "ColumnMap.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "MetaQueryConverter.h"
#include "MetaQuerySession.h"

using namespace sqlq;

namespace {

class MetaQueryConversion : public EngineQueryTest {
protected:
    void TearDown() override {
        // The dialog driver's part: the meta-query's working query and what
        // writing took out.
        if (m_pList) delete m_pList->GetReplacementQuery();
        m_pList.reset();
        DiscardedQueryColumns::Instance().DeleteAll();
        EngineQueryTest::TearDown();
    }

    ListMetaQuery& Build() {
        MetaQueryBuildRequest request;
        request.pQuery = &m_query;
        m_pList.reset(static_cast<ListMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
        return *m_pList;
    }

    MetaQuerySessionScope m_session;
    AtPowerQuery m_query;
    MetaQueryConverter m_converter{nullptr};
    std::unique_ptr<ListMetaQuery> m_pList;
};

TEST_P(MetaQueryConversion, AListWithoutRowsMakesNoCrosstab) {
    m_query.SetOptionB(1);  // rows are retrieved
    AtQCol* pRegion = AddColumn(m_query, "Customers", "Region Code");
    AtQCol* pLimit = AddColumn(m_query, "Customers", "Credit Limit");
    Group(m_query, pRegion);
    m_query.SetDetailFilter(
        MakeExpr(AtExpr::KindFilter, {ColumnToken(pLimit), Tok(TokId::GreaterThan), Num("1000000000")}), TRUE);
    ListMetaQuery& list = Build();
    EXPECT_EQ(m_converter.ListToCrosstab(list, nullptr), nullptr);
    // The working query ran, found nothing and stays the list's.
    AtQuery* pWorking = list.GetReplacementQuery();
    ASSERT_NE(pWorking, nullptr);
    EXPECT_FALSE(pWorking->IsXtabQuery());
    EXPECT_TRUE(pWorking->IsExecuted());
    EXPECT_EQ(pWorking->GetFetchedRowCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Engines, MetaQueryConversion, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
