// The list and grouped query: setting filters, filters from selected
// values, the substitute column list, summary columns for the layout and
// expressions bound to described columns.
#include "QueryTestSupport.h"

#include "QColList.h"

using namespace qtest;

namespace {

// Builds the filter "column > value" from three tokens and parses it once all of them are in
// place. Any column will do: some tests pass the summary column Total. The result is a bare new
// object, which the callers here hand straight to a filter setter and do not delete.
AtExpr* AmountAbove(AtQCol* pAmount, const char* lpszValue, const char* lpszName) {
    auto* pExpr = new AtExpr(AtExpr::KindFilter);
    pExpr->AddToken(new AtExprAtValue(new AtQRef(pAmount)));
    pExpr->AddToken(new AtExprOperatorGreaterThan);
    pExpr->AddToken(new AtExprNumberConstant(lpszValue));
    pExpr->SetName(lpszName);
    pExpr->Parse();
    return pExpr;
}

// The second filter is a separate object with equal content, yet the query keeps the first one and
// stays prepared. Changing just the constant from 10 to 20 is enough for a replacement, which
// clears the prepared flag. After that, pCurrent is only compared, not read.
TEST(ListQueryFilters, AnEqualDetailFilterIsDroppedAndTheQueryStaysValid) {
    AtPowerQuery query;
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    query.SetDetailFilter(AmountAbove(pAmount, "10", "Big"), FALSE);
    AtExpr* pCurrent = query.GetDetailFilter();
    query.SetPrepared(TRUE);
    query.SetDetailFilter(AmountAbove(pAmount, "10", "Big"), FALSE);  // same name, same tokens
    EXPECT_EQ(query.GetDetailFilter(), pCurrent);
    EXPECT_TRUE(query.IsPrepared());
    query.SetDetailFilter(AmountAbove(pAmount, "20", "Big"), FALSE);
    EXPECT_NE(query.GetDetailFilter(), pCurrent);
    EXPECT_FALSE(query.IsPrepared());
}

TEST(ListQueryFilters, DroppingTheDetailFilterKeepsTheQueryValid) {
    AtPowerQuery query;
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    query.SetDetailFilter(AmountAbove(pAmount, "10", "Big"), FALSE);
    // The switch to a server-kept result sets the filter aside first.
    query.SetKeptDetailFilter(query.GetDetailFilter());
    // Setting a new filter clears this flag, so it is raised by hand here; otherwise the check
    // after the drop would say nothing about the drop itself.
    query.SetPrepared(TRUE);
    query.SetDetailFilter(nullptr, FALSE);
    EXPECT_EQ(query.GetDetailFilter(), nullptr);
    EXPECT_TRUE(query.IsPrepared());
    ASSERT_NE(query.GetKeptDetailFilter(), nullptr);
    EXPECT_EQ(query.GetKeptDetailFilter()->GetName(), "Big");  // still alive: not deleted
}

// The counterpart of the detail case: passing null for the summary filter does clear the prepared
// flag, so the two setters cannot share one rule for null.
TEST(ListQueryFilters, DroppingTheSummaryFilterInvalidates) {
    AtPowerQuery query;
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    AtQCol* pTotal = AddSumColumn(query, pAmount, "Total");
    query.SetSummaryFilter(AmountAbove(pTotal, "100", "Big totals"), FALSE);
    query.SetPrepared(TRUE);
    query.SetSummaryFilter(nullptr, FALSE);
    EXPECT_EQ(query.GetSummaryFilter(), nullptr);
    EXPECT_FALSE(query.IsPrepared());
}

TEST(ListQueryFilters, AcceptanceWithoutFilters) {
    AtPowerQuery query;
    EXPECT_TRUE(query.DetailFilterAccepts());
    // With no filter set the two answers differ: detail accepts, summary does not. A false from
    // SummaryFilterAccepts therefore does not mean that a filter was evaluated.
    EXPECT_FALSE(query.SummaryFilterAccepts());
    EXPECT_TRUE(query.IsSnapshotReusable());
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    AtQCol* pTotal = AddSumColumn(query, pAmount, "Total");
    // Reuse of the snapshot depends on an active summary filter: refused once one is set, allowed
    // again when the same filter is disabled. Disabling it does not turn SummaryFilterAccepts to
    // true.
    query.SetSummaryFilter(AmountAbove(pTotal, "100", "Big totals"), FALSE);
    EXPECT_FALSE(query.IsSnapshotReusable());
    query.SetSummaryFilterDisabled(TRUE);
    EXPECT_TRUE(query.IsSnapshotReusable());
    EXPECT_FALSE(query.SummaryFilterAccepts());
}

TEST(ListQueryFilters, FiltersFromSelectedValues) {
    AtPowerQuery query;
    AtQCol* pRegion = AddPlainColumn(query, "Region", kTextSqlType);
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    AtQCol* pTotal = AddSumColumn(query, pAmount, "Total");
    // The value maps hold pointers to these strings, so the strings must live until both
    // AddFiltersFromValues calls are done.
    const CString north("North"), south("South"), hundred("100");
    QueryColumnValues values = {{pRegion, {&north, &south}}, {pTotal, {&hundred}}};
    // One call fills both filters, sorted by the kind of column: Region is a plain column and goes
    // to the detail filter, Total is a sum and goes to the summary filter.
    query.AddFiltersFromValues(values, FALSE, 2);  // in ( ... )
    ASSERT_NE(query.GetDetailFilter(), nullptr);
    EXPECT_TRUE(query.GetDetailFilter()->RefersToColumn(pRegion));
    EXPECT_FALSE(query.GetDetailFilter()->RefersToColumn(pTotal));
    ASSERT_NE(query.GetSummaryFilter(), nullptr);
    EXPECT_TRUE(query.GetSummaryFilter()->RefersToColumn(pTotal));

    // A second selection is ANDed with the filter in place.
    const int nBefore = query.GetDetailFilter()->GetTokenCount();
    QueryColumnValues more = {{pAmount, {&hundred}}};
    query.AddFiltersFromValues(more, FALSE, 4);  // =
    // A higher token count alone would not show that the old condition survived, hence the two
    // checks that Region and Amount are both referred to.
    EXPECT_GT(query.GetDetailFilter()->GetTokenCount(), nBefore);
    EXPECT_TRUE(query.GetDetailFilter()->RefersToColumn(pRegion));
    EXPECT_TRUE(query.GetDetailFilter()->RefersToColumn(pAmount));
}

TEST(ListQueryColumns, TheSubstituteListIsTheColumnList) {
    AtPowerQuery query;
    AtQCol* pA = AddPlainColumn(query, "A");
    auto* pList = new CObList;
    auto* pBlob = new AtQCol(ColumnExpr("Notes", 17));  // a long value: type 8
    auto* pB = new AtQCol(ColumnExpr("B"));
    pList->AddTail(pBlob);
    pList->AddTail(pB);
    // From here the query works on pList itself, not on a copy: the same address comes back, its
    // columns name this query as theirs, and the search by identifier finds them. Null later
    // switches back to the query's own columns.
    query.SetExtraExpressions(pList);
    EXPECT_EQ(&query.GetColumnList(), pList);
    EXPECT_EQ(pB->GetQuery(), &query);
    EXPECT_EQ(query.FindColumnById(pB->GetObjectID()), pB);
    CObList report;
    query.GetReportColumns(report);
    ASSERT_EQ(report.GetCount(), 2);
    EXPECT_EQ(report.GetHead(), pBlob);  // their own order, no blobs last
    CObList main;
    main.AddTail(pA);
    // Main columns are judged by the query's own list even while the substitute is in force: A
    // alone passes, and adding B, which is only in the substitute, makes the answer false.
    EXPECT_TRUE(query.AreMainColumns(main));
    main.AddTail(pB);
    EXPECT_FALSE(query.AreMainColumns(main));
    query.SetExtraExpressions(nullptr);
    EXPECT_EQ(&query.GetColumnList(), &query.GetOwnColumns());
}

// The report layout's side of new summary columns.
class RecordingLayout : public IQuerySummaryLayout {
public:
    CString GetFirstFormatPattern() override { return "#,##0.00"; }
    BOOL IsInListFrame() override { return m_bListFrame; }
    // Columns are appended while levels and pattern are overwritten, so a repeated call would show
    // up as extra columns in the size checks.
    void AddSummaryFrames(const CObList& columns, const std::vector<AtQCol*>& levels, const CString& pattern) override {
        ForEachQCol(columns, [&](AtQCol* c) { m_columns.push_back(c); });
        m_levels = levels;
        m_pattern = pattern;
    }
    // Takes no levels; the flag tells a test which of the two calls the query chose.
    void AddColumnFrames(const CObList& columns, const CString& pattern) override {
        ForEachQCol(columns, [&](AtQCol* c) { m_columns.push_back(c); });
        m_pattern = pattern;
        m_bColumnFrames = TRUE;
    }

    BOOL m_bListFrame = TRUE;
    BOOL m_bColumnFrames = FALSE;
    std::vector<AtQCol*> m_columns;
    std::vector<AtQCol*> m_levels;
    CString m_pattern;
};

TEST(ListQuerySummaries, AveragesForTheLevelsAboveAGroupColumnAndTheReport) {
    AtPowerQuery query;
    std::vector<AtQCol*> groups;
    for (const char* name : {"L1", "L2", "L3", "L4"}) {
        AtQCol* c = AddPlainColumn(query, name);
        query.GroupColumn(c, 0, FALSE);
        groups.push_back(c);
    }
    AtQCol* pTail = AddPlainColumn(query, "Tail");
    AtQCol* pColumn = groups[2];  // grouped at level 3
    RecordingLayout layout;
    AtExprAggrAvg average;
    // L3 has two levels above it, so three averages arise: one each for L1 and L2 and one for the
    // report, whose level is a null column. L4 lies below and gets none.
    query.AddSummaryColumns(layout, pColumn, &average);

    // Level 1, level 2 and the report level, right after the column.
    ASSERT_EQ(layout.m_columns.size(), 3u);
    EXPECT_EQ(layout.m_levels, (std::vector<AtQCol*>{nullptr, groups[1], groups[0]}));
    EXPECT_EQ(layout.m_pattern, "#,##0.00");
    // The layout receives the report level first, but in the query the order is reversed: L1's
    // average stands next to the column and the report's comes last. Positions count from 1, so
    // the column count is itself the last position, still held by Tail.
    const int nAt = query.GetColumnIndex(pColumn);
    EXPECT_EQ(query.GetColumnAt(nAt + 1), layout.m_columns[2]);
    EXPECT_EQ(query.GetColumnAt(nAt + 2), layout.m_columns[1]);
    EXPECT_EQ(query.GetColumnAt(nAt + 3), layout.m_columns[0]);
    EXPECT_EQ(query.GetColumnAt(query.GetColumnCount()), pTail);
    for (AtQCol* c : layout.m_columns) {
        EXPECT_TRUE(c->IsSummary());
        EXPECT_TRUE(c->RefersToColumn(pColumn));
    }
    // Both average the same column and differ only in level, so the names have to be told apart.
    EXPECT_NE(layout.m_columns[0]->GetName(), layout.m_columns[1]->GetName());
}

TEST(ListQuerySummaries, APercentageGetsThePercentPatternOutsideListFrames) {
    AtPowerQuery query;
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    RecordingLayout layout;
    // Must be set before the call, since the query asks the layout for its frame kind. Outside a
    // list frame it uses AddColumnFrames, and the percentage brings its own pattern in place of
    // the layout's "#,##0.00".
    layout.m_bListFrame = FALSE;
    AtExprAggrPercentage percentage;
    query.AddSummaryColumns(layout, pAmount, &percentage);
    EXPECT_TRUE(layout.m_bColumnFrames);
    ASSERT_EQ(layout.m_columns.size(), 1u);  // only the report level: no groups
    EXPECT_EQ(layout.m_pattern, "0.00%");
    AtExprAggrCount count;
    EXPECT_EQ(query.GetSummaryFormatPattern(layout, &count), "");
    // A column outside the query gets nothing.
    AtQCol outside(ColumnExpr("Outside"));
    RecordingLayout none;
    query.AddSummaryColumns(none, &outside, &count);
    EXPECT_TRUE(none.m_columns.empty());
}

TEST(ListQueryColumns, ExpressionsTakeDescribedColumnsOrMakeNewOnes) {
    AtPowerQuery query(TRUE);
    auto* pDescribed = new AtQCol(2, "AMOUNT", "");
    query.AddColumn(pDescribed, -1, FALSE, FALSE);
    // The waiting described column takes over the expression and its name, so "AMOUNT" becomes
    // "Amount" and the count stays at 1.
    query.BindExpressionToColumn(ColumnExpr("Amount"), nullptr, -1, FALSE);
    EXPECT_FALSE(pDescribed->IsDescribedColumn());
    EXPECT_EQ(pDescribed->GetName(), "Amount");
    EXPECT_EQ(query.GetColumnCount(), 1);
    CObList added;
    // No described column is left, so a new one is made and also reported in the list. Insert
    // position 0 puts it in front, which GetColumnAt calls 1.
    query.BindExpressionToColumn(ColumnExpr("Other"), &added, 0, FALSE);
    EXPECT_EQ(query.GetColumnCount(), 2);
    ASSERT_EQ(added.GetCount(), 1);
    EXPECT_EQ(query.GetColumnAt(1), added.GetHead());
}

}  // namespace
