// The query base: grouping operations, sorts, column lookups, aggregate
// column names, removal of columns, invalidation and the error list.
#include "QueryTestSupport.h"

#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"

using namespace qtest;

namespace {

// A query with the named plain columns, in order.
struct Columns {
    AtPowerQuery query;
    // Borrowed pointers in column order, so c[0] is the column at position 1. The query owns the
    // columns until RemoveColumn hands one back; from then on the test must free it.
    std::vector<AtQCol*> c;
    explicit Columns(int n) {
        // The repeat constructor of CString makes one-letter names: n = 3 gives "A", "B" and "C".
        for (int i = 0; i < n; ++i) c.push_back(AddPlainColumn(query, CString('A' + i, 1)));
    }
};

TEST(QueryGrouping, GroupingWithLevelZeroAppendsTheInnermostLevel) {
    Columns q(2);
    q.query.GroupColumn(q.c[0], 0, TRUE);
    EXPECT_EQ(q.c[0]->GetLevel(), 1);
    q.query.GroupColumn(q.c[1], 0, TRUE);
    EXPECT_EQ(q.c[1]->GetLevel(), 2);
    EXPECT_EQ(q.query.GetMaxGroupLevel(), 2);
}

TEST(QueryGrouping, GroupingAtALevelPushesTheOthersDown) {
    Columns q(3);
    q.query.GroupColumn(q.c[0], 0, FALSE);
    q.query.GroupColumn(q.c[1], 0, FALSE);
    // Asking for level 1 while it is taken inserts instead of sharing: A goes from 1 to 2 and B
    // from 2 to 3, which is why the check lists C first.
    q.query.GroupColumn(q.c[2], 1, FALSE);
    EXPECT_EQ(LevelsOf({q.c[2], q.c[0], q.c[1]}), (std::vector<int>{1, 2, 3}));
}

TEST(QueryGrouping, UngroupingRemovesTheWholeLevel) {
    Columns q(4);
    q.query.GroupColumn(q.c[0], 0, FALSE);  // 1
    q.query.GroupColumn(q.c[1], 0, FALSE);  // 2
    q.query.GroupColumn(q.c[2], 0, FALSE);  // 3
    q.query.AssociateColumn(q.c[3], 2);     // associated explicitly with level 2
    // Level 2 goes as a whole: B and the column associated with it both fall back to detail at
    // level 0, and C moves from 3 to 2 so that the levels stay without a gap.
    q.query.UngroupColumn(q.c[1], TRUE);
    EXPECT_EQ(q.c[1]->GetGroupingKind(), QColGrouping::Detail);
    EXPECT_EQ(q.c[3]->GetGroupingKind(), QColGrouping::Detail);
    EXPECT_EQ(q.c[3]->GetLevel(), 0);
    EXPECT_EQ(LevelsOf({q.c[0], q.c[2]}), (std::vector<int>{1, 2}));
    // A detail column is left alone.
    q.query.UngroupColumn(q.c[1], TRUE);
    EXPECT_EQ(LevelsOf({q.c[0], q.c[2]}), (std::vector<int>{1, 2}));
}

TEST(QueryGrouping, MovingALevelOutwardShiftsTheLevelsBetween) {
    Columns q(3);
    for (AtQCol* c : q.c) q.query.GroupColumn(c, 0, FALSE);
    // C goes from 3 to 1, and the levels it passes each move one inward: A from 1 to 2, B from 2
    // to 3. The move back below undoes exactly this.
    q.query.MoveGroupLevel(q.c[2], 1, TRUE);
    EXPECT_EQ(LevelsOf({q.c[0], q.c[1], q.c[2]}), (std::vector<int>{2, 3, 1}));
    q.query.MoveGroupLevel(q.c[2], 3, TRUE);  // and back inward
    EXPECT_EQ(LevelsOf({q.c[0], q.c[1], q.c[2]}), (std::vector<int>{1, 2, 3}));
}

TEST(QueryGrouping, TruncatingLevelsUngroupsTheDeeperOnes) {
    Columns q(4);
    for (AtQCol* c : q.c) q.query.GroupColumn(c, 0, FALSE);
    // The argument is the deepest level kept: of levels 1 to 4 the first two stay, and C and D
    // report level 0 again.
    q.query.TruncateGroupLevels(2);
    EXPECT_EQ(q.query.GetMaxGroupLevel(), 2);
    EXPECT_EQ(LevelsOf({q.c[0], q.c[1], q.c[2], q.c[3]}), (std::vector<int>{1, 2, 0, 0}));
}

TEST(QueryGrouping, GroupsWithoutPlacementsAreUngrouped) {
    Columns q(3);
    q.query.GroupColumn(q.c[0], 0, FALSE);
    q.query.GroupColumn(q.c[1], 0, FALSE);
    q.c[2]->AddPlacement(1, q.c[0]);  // something is placed under the first group only
    // A counts as used because the placement of column C names it as its group. No placement names
    // B, so B loses level 2.
    q.query.UngroupGroupsWithoutPlacements();
    EXPECT_EQ(q.c[0]->GetLevel(), 1);
    EXPECT_EQ(q.c[1]->GetGroupingKind(), QColGrouping::Detail);
}

TEST(QuerySorts, RenumberingKeepsTheOrderAndSkipsUnsortedColumns) {
    Columns q(4);
    // SetSort on the column stores the position as given, which allows gaps; 5, 2 and 9 are then
    // ranked 2, 1 and 3. The fourth column has no sort and keeps position 0.
    q.c[0]->SetSort(QColSort::Ascending, 5);
    q.c[1]->SetSort(QColSort::Descending, 2);
    q.c[2]->SetSort(QColSort::Ascending, 9);
    q.query.RenumberSorts(q.query.GetOwnColumns());
    EXPECT_EQ(q.c[0]->GetSortPosition(), 2);
    EXPECT_EQ(q.c[1]->GetSortPosition(), 1);
    EXPECT_EQ(q.c[2]->GetSortPosition(), 3);
    EXPECT_EQ(q.c[1]->GetSortOrder(), QColSort::Descending);
    EXPECT_EQ(q.c[3]->GetSortPosition(), 0);
}

TEST(QuerySorts, SortsAfterTheLastAndOnlyOnChange) {
    Columns q(3);
    q.query.SetColumnSort(q.c[0], 0, QColSort::Ascending);
    // Position 0 asks for the next free place, here 2 after the sort on the first column.
    q.query.SetColumnSort(q.c[2], 0, QColSort::Ascending);
    EXPECT_EQ(q.c[2]->GetSortPosition(), 2);
    // The prepared flag serves as a change detector: setting the same position and order again
    // must leave it on, while a real change to the sorts switches it off.
    q.query.SetPrepared(TRUE);
    q.query.SetColumnSort(q.c[2], 2, QColSort::Ascending);
    EXPECT_TRUE(q.query.IsPrepared());
    q.query.ClearSortsAbove(1);
    EXPECT_EQ(q.c[2]->GetSortOrder(), QColSort::None);
    EXPECT_FALSE(q.query.IsPrepared());
}

TEST(QueryColumns, PositionsAndLookups) {
    Columns q(3);
    // Positions count from 1, so 0 and anything past the last column give null.
    EXPECT_EQ(q.query.GetColumnAt(0), nullptr);
    EXPECT_EQ(q.query.GetColumnAt(4), nullptr);
    EXPECT_EQ(q.query.GetColumnAt(2), q.c[1]);
    EXPECT_EQ(q.query.GetColumnIndex(q.c[2]), 3);
    AtQCol* pOther = AddPlainColumn(q.query, "A", kTextSqlType);  // a second "A", of type character
    // The second argument is the position where the search starts and the third a type to match, 0
    // taking any type. From position 2 the next "A" is the one at 4.
    EXPECT_EQ(q.query.FindColumnByName("A", 2, 0), pOther);
    EXPECT_EQ(q.query.FindColumnByName("A", 9, 0), q.c[0]);  // beyond the end: the first match
    EXPECT_EQ(q.query.FindColumnByName("A", 1, 3), pOther);
    AtQCol* pThird = AddPlainColumn(q.query, "A", kTextSqlType);  // columns named A at 1, 4 and 5
    EXPECT_EQ(q.query.FindColumnByName("A", 9, 0), q.c[0]);
    EXPECT_EQ(q.query.FindColumnNearestBefore("A", 9, 0), pThird);  // the last before, not the first
    EXPECT_EQ(q.query.FindColumnNearestBefore("A", 2, 0), pOther);   // at or after wins still
    // The columns at 5 and 4 are text and do not match the type, so the search falls back to the
    // first "A" at position 1.
    EXPECT_EQ(q.query.FindColumnNearestBefore("A", 5, 2), q.c[0]);   // of the type asked, before 5
    EXPECT_EQ(q.query.FindColumnNearestBefore("Z", 1, 0), nullptr);
    EXPECT_EQ(q.query.FindColumnById(q.c[1]->GetObjectID()), q.c[1]);

    // Index equal to the count appends; 0 inserts at the head.
    auto* pTail = new AtQCol(ColumnExpr("Tail"));
    // The insertion index counts the columns that come before the new one, unlike the positions of
    // GetColumnAt: with five columns, index 5 puts this one at position 6.
    q.query.AddColumn(pTail, q.query.GetColumnCount(), FALSE, FALSE);
    EXPECT_EQ(q.query.GetColumnAt(q.query.GetColumnCount()), pTail);
    auto* pHead = new AtQCol(ColumnExpr("Head"));
    q.query.AddColumn(pHead, 0, FALSE, FALSE);
    EXPECT_EQ(q.query.GetColumnAt(1), pHead);
    auto* pExtra = new AtQCol(ColumnExpr("Extra"));
    // TRUE puts the column among the extra columns: it can be found by its id but has no position,
    // so its index is 0.
    q.query.AddColumn(pExtra, 0, TRUE, FALSE);
    EXPECT_EQ(q.query.FindColumnById(pExtra->GetObjectID()), pExtra);
    EXPECT_EQ(q.query.GetColumnIndex(pExtra), 0);
}

TEST(QueryColumns, MovingColumns) {
    Columns q(5);
    CObList moved;
    moved.AddTail(q.c[3]);
    moved.AddTail(q.c[0]);
    // The moved columns arrive in the order of the list, D before A, not in their old order in the
    // query; the others close up behind them.
    q.query.MoveColumns(moved, 1);
    std::vector<const AtQCol*> order;
    for (int i = 1; i <= q.query.GetColumnCount(); ++i) order.push_back(q.query.GetColumnAt(i));
    EXPECT_EQ(order, (std::vector<const AtQCol*>{q.c[3], q.c[0], q.c[1], q.c[2], q.c[4]}));
}

TEST(QueryColumns, AggregateColumnNamesCountOn) {
    Columns q(1);
    AtExprAggrSum sum;
    const CString first = q.query.MakeAggregateColumnName(&sum, q.c[0]);
    // Cutting one character is enough because the first number is the single digit 1.
    const CString stem = first.Left(first.GetLength() - 1);
    EXPECT_EQ(first, stem + "1");
    AddPlainColumn(q.query, stem + "1");
    AddPlainColumn(q.query, stem + "4");
    // Numbering goes on from the highest number in use, 4, and does not fill the gap at 2.
    EXPECT_EQ(q.query.MakeAggregateColumnName(&sum, q.c[0]), stem + "5");
    AtExprAggrAvg avg;
    EXPECT_NE(q.query.MakeAggregateColumnName(&avg, q.c[0]), first);
}

TEST(QueryColumns, RemovingASortedColumnMovesTheLaterSortsUp) {
    Columns q(3);
    q.query.SetColumnSort(q.c[0], 0, QColSort::Ascending);
    q.query.SetColumnSort(q.c[1], 0, QColSort::Ascending);
    q.query.SetColumnSort(q.c[2], 0, QColSort::Descending);
    q.query.RemoveColumn(q.c[1]);
    // RemoveColumn unlinks the column without deleting it, so the test takes ownership here.
    std::unique_ptr<AtQCol> removed(q.c[1]);
    EXPECT_EQ(removed->GetQuery(), nullptr);
    EXPECT_EQ(q.query.GetColumnCount(), 2);
    EXPECT_EQ(q.c[2]->GetSortPosition(), 2);
}

TEST(QueryColumns, RemovingAGroupColumnUngroupsIt) {
    Columns q(3);
    q.query.GroupColumn(q.c[0], 0, FALSE);
    q.query.GroupColumn(q.c[1], 0, FALSE);
    // Removal ungroups the column first, so B moves from level 2 to level 1.
    q.query.RemoveColumn(q.c[0]);
    std::unique_ptr<AtQCol> removed(q.c[0]);
    EXPECT_EQ(removed->GetGroupingKind(), QColGrouping::Detail);
    EXPECT_EQ(q.c[1]->GetLevel(), 1);
}

TEST(QueryState, InvalidateForgetsTheRunState) {
    AtPowerQuery query;
    query.SetPrepared(TRUE);
    query.SetExecuted(TRUE);
    QueryRunRecord record;
    record.nCount = 3;
    query.SetRunRecord(0, record);
    // FALSE drops the prepared and executed state but keeps the run records; TRUE clears those as
    // well.
    query.Invalidate(FALSE);
    EXPECT_FALSE(query.IsPrepared());
    EXPECT_FALSE(query.IsExecuted());
    EXPECT_TRUE(query.NeedsRebuild());
    EXPECT_EQ(query.GetRunRecord(0).nCount, 3u);
    query.Invalidate(TRUE);
    EXPECT_EQ(query.GetRunRecord(0).nCount, 0u);

    query.SetDistinct(FALSE);  // unchanged
    query.SetPrepared(TRUE);
    query.SetDistinct(FALSE);
    EXPECT_TRUE(query.IsPrepared());
    query.SetDistinct(TRUE);
    EXPECT_FALSE(query.IsPrepared());
}

TEST(QueryState, NestedQueriesUseTheOutermostErrorList) {
    AtPowerQuery outer, nested;
    nested.SetQueryUse(QueryUse::Nested);
    // The outermost query is state outside both objects. It has to be reset before the test ends,
    // or later code would find a pointer to a destroyed local.
    SetOutermostQuery(&outer);
    AddErrorIfNew(nested.GetErrorList(), MakeGovPermissionError(nested.GetQueryId(), 104));
    EXPECT_EQ(outer.GetOwnErrorList().GetCount(), 1);
    EXPECT_EQ(nested.GetOwnErrorList().GetCount(), 0);
    nested.ClearErrors(nullptr, FALSE);  // a nested query removes nothing
    EXPECT_EQ(outer.GetOwnErrorList().GetCount(), 1);
    // TRUE lets even a nested query clear the shared list of the outermost one.
    nested.ClearErrors(nullptr, TRUE);
    EXPECT_EQ(outer.GetOwnErrorList().GetCount(), 0);
    SetOutermostQuery(nullptr);
    EXPECT_EQ(&nested.GetErrorList(), &nested.GetOwnErrorList());
}

// The window of a query's errors, as the dialogs show it.
class RecordingWindow : public IQueryErrorWindow {
public:
    // Only counts the call; the window lives on the test's stack and must not delete itself.
    void Close() override { ++nClosed; }
    void Refresh() override { ++nRefreshed; }
    int nClosed = 0;
    int nRefreshed = 0;
};

TEST(QueryState, ClearingAllErrorsClosesTheWindow) {
    AtPowerQuery query;
    RecordingWindow window;
    query.SetErrorWindow(&window);
    AddErrorIfNew(query.GetErrorList(), MakeGovPermissionError(query.GetQueryId(), 104));
    query.ClearErrors(RUNTIME_CLASS(GovLimitErr), FALSE);  // another class: nothing removed, window stays
    EXPECT_EQ(query.GetErrorList().GetCount(), 1);
    EXPECT_EQ(window.nClosed, 0);
    query.ClearErrors(nullptr, FALSE);
    EXPECT_EQ(query.GetErrorList().GetCount(), 0);
    EXPECT_EQ(window.nClosed, 1);
    // The query also forgets the window, which matters here because the window is declared later
    // and so is destroyed before the query.
    EXPECT_EQ(query.GetErrorWindow(), nullptr);
}

TEST(QueryState, DetailQueries) {
    Columns q(2);
    EXPECT_TRUE(q.query.IsDetailQuery());  // two detail columns without summaries
    q.query.GroupColumn(q.c[0], 0, FALSE);
    CObList details;
    // The list is filled with borrowed pointers; CObList does not delete its elements. With A
    // grouped, B alone is left.
    q.query.GetDetailColumns(details);
    EXPECT_EQ(details.GetCount(), 1);
    q.query.MarkDetailColumns();
    EXPECT_TRUE(q.c[1]->GetDetailColumnFlag());
    EXPECT_FALSE(q.query.IsDetailQuery());  // a marked column
}

}  // namespace
