// The main job's report query (the revenue query with the report's totals)
// taken through the query dialog's meta-query as OK does it: with nothing
// changed in the dialog the query keeps its columns' levels and sorts, and
// its rows come in the same order with the same grand totals.
#include "EngineQueryFixture.h"

#include "AtQueryBuilder.h"
#include "ColumnMap.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "MetaQuerySession.h"
#include "QColList.h"
#include "SampleQuery.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace sqlq;

namespace {

// What the query says of each column: its grouping, level, association
// and sort.
std::vector<std::string> ColumnStates(AtQuery& query) {
    std::vector<std::string> states;
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;) {
        const auto* pColumn = static_cast<const AtQCol*>(query.GetColumnList().GetNext(pos));
        states.push_back(std::string(pColumn->GetName()) + " kind " + std::to_string(pColumn->GetGroupingKind()) +
                         " level " + std::to_string(pColumn->GetLevel()) + " association " +
                         std::to_string(pColumn->GetAssociationMode()) + " sort " +
                         std::to_string(pColumn->GetSortOrder()) + "/" + std::to_string(pColumn->GetSortPosition()));
    }
    return states;
}

// The query's sorted columns in sort-position order, each with its
// direction.
std::vector<std::string> SortsInOrder(AtQuery& query) {
    std::vector<const AtQCol*> sorted;
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;) {
        const auto* pColumn = static_cast<const AtQCol*>(query.GetColumnList().GetNext(pos));
        if (pColumn->GetSortPosition() != 0) sorted.push_back(pColumn);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const AtQCol* a, const AtQCol* b) {
        return a->GetSortPosition() < b->GetSortPosition();
    });
    std::vector<std::string> sorts;
    for (const AtQCol* pColumn : sorted)
        sorts.push_back(std::string(pColumn->GetName()) + " " + std::to_string(pColumn->GetSortOrder()));
    return sorts;
}

class SampleRevenueEdit : public EngineQueryTest {
protected:
    // The report's query, its prompt answered; the test owns it and lets
    // it go before the engine.
    std::unique_ptr<AtPowerQuery> MakeQuery() {
        auto pQuery = std::make_unique<AtPowerQuery>();
        std::string why;
        EXPECT_TRUE(BuildRevenueQuery(m_catalog, *pQuery, why)) << why;
        EXPECT_TRUE(AddRevenueTotals(m_catalog, *pQuery, FindColumn(*pQuery, "Region Name"), why)) << why;
        EXPECT_TRUE(AnswerSampleQuery(*pQuery, {"2021"}, why)) << why;
        return pQuery;
    }
    static AtQCol* FindColumn(AtQuery& query, const char* lpszName) {
        for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(query.GetColumnList().GetNext(pos));
            if (pColumn->GetName() == lpszName) return pColumn;
        }
        return nullptr;
    }
    static SampleTable Run(AtQuery& query) {
        query.Invalidate(FALSE);
        EXPECT_TRUE(query.Execute(FALSE, TRUE));
        return FetchedTable(query);
    }
    // The values of one column over the rows.
    static std::vector<std::string> ValuesOf(const SampleTable& table, const std::string& name) {
        std::vector<std::string> values;
        for (size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c] == name)
                for (const auto& row : table.rows) values.push_back(row[c]);
        return values;
    }
    // Builds the meta-query of the dialog and writes it back as OK does:
    // always, or only when the meta-query was modified.
    static void PressOk(AtQuery& query, bool bOnlyWhenModified) {
        MetaQuerySessionScope session;
        MetaQueryBuildRequest request;
        request.pQuery = &query;
        std::unique_ptr<MetaQuery> pMeta(bOnlyWhenModified ? MetaQueryBuilder::Instance().BuildMetaQueryToEdit(request)
                                                           : MetaQueryBuilder::Instance().BuildMetaQuery(request));
        ASSERT_NE(pMeta, nullptr);
        if (!bOnlyWhenModified || pMeta->IsModified())
            AtQueryBuilder::Instance().ApplyMetaQuery(&query, *pMeta, ColumnMap::Instance());
        pMeta.reset();
        DiscardedQueryColumns::Instance().DeleteAll();
    }
};

TEST_P(SampleRevenueEdit, OkWithoutAChangeKeepsTheLevelsSortsAndRows) {
    std::unique_ptr<AtPowerQuery> pQuery = MakeQuery();
    const std::vector<std::string> before = ColumnStates(*pQuery);
    const SampleTable rowsBefore = Run(*pQuery);
    ASSERT_GT(rowsBefore.rows.size(), 3u);
    PressOk(*pQuery, true);
    EXPECT_EQ(ColumnStates(*pQuery), before);
    const SampleTable rowsAfter = Run(*pQuery);
    std::string why;
    EXPECT_TRUE(SameRows(rowsAfter.rows, rowsBefore.rows, why)) << why;
}

// Written back, as it is after any change in the dialog, the report-wide
// totals stay report-wide: every row carries the grand totals, not its
// own group's.
TEST_P(SampleRevenueEdit, AWrittenBackQueryKeepsItsReportWideTotals) {
    std::unique_ptr<AtPowerQuery> pQuery = MakeQuery();
    const SampleTable rowsBefore = Run(*pQuery);
    const std::vector<std::string> totalBefore = ValuesOf(rowsBefore, "Total Revenue");
    const std::vector<std::string> ordersBefore = ValuesOf(rowsBefore, "Total Orders");
    ASSERT_EQ(totalBefore.size(), rowsBefore.rows.size());
    ASSERT_GT(totalBefore.size(), 3u);
    EXPECT_EQ(totalBefore.front(), totalBefore.back());
    PressOk(*pQuery, false);
    for (const char* lpszName : {"Total Revenue", "Total Orders"}) {
        const AtQCol* pTotal = FindColumn(*pQuery, lpszName);
        ASSERT_NE(pTotal, nullptr);
        EXPECT_EQ(pTotal->GetLevel(), 0) << lpszName;
        EXPECT_NE(pTotal->GetGroupingKind(), QColGrouping::Grouped) << lpszName;
    }
    const SampleTable rowsAfter = Run(*pQuery);
    EXPECT_EQ(ValuesOf(rowsAfter, "Total Revenue"), totalBefore);
    EXPECT_EQ(ValuesOf(rowsAfter, "Total Orders"), ordersBefore);
}

// Written back, the query keeps its own sorts in their order (region, then
// revenue descending under it); the sort the dialog gives the unsorted
// line level comes after them, so the lines still come largest revenue
// first within a region rather than by name.
TEST_P(SampleRevenueEdit, AWrittenBackQueryKeepsItsSortsAndRowOrder) {
    std::unique_ptr<AtPowerQuery> pQuery = MakeQuery();
    const std::vector<std::string> sortsBefore = SortsInOrder(*pQuery);
    ASSERT_EQ(sortsBefore, (std::vector<std::string>{"Region Name " + std::to_string(QColSort::Ascending),
                                                     "Revenue " + std::to_string(QColSort::Descending)}));
    const SampleTable rowsBefore = Run(*pQuery);
    ASSERT_GT(rowsBefore.rows.size(), 3u);
    PressOk(*pQuery, false);
    std::vector<std::string> sortsAfter = sortsBefore;
    sortsAfter.push_back("Line Name " + std::to_string(QColSort::Ascending));
    EXPECT_EQ(SortsInOrder(*pQuery), sortsAfter);
    const SampleTable rowsAfter = Run(*pQuery);
    std::string why;
    EXPECT_TRUE(SameRows(rowsAfter.rows, rowsBefore.rows, why)) << why;
    // Written back once more, nothing moves.
    PressOk(*pQuery, false);
    EXPECT_EQ(SortsInOrder(*pQuery), sortsAfter);
}

INSTANTIATE_TEST_SUITE_P(Engines, SampleRevenueEdit, ::testing::Values("SQLite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
