// The column map, the sort list of a structured meta-query, and the
// column-making functions that name and copy columns.
#include "AtQCol.h"
#include "ColumnKinds.h"
#include "ColumnMaking.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "GroupingModel.h"
#include "MetaQuerySortList.h"
#include "MetaQueryTestSupport.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <memory>

using namespace mqtest;

namespace {

// Owns the query columns a test makes. The column map is handed raw pointers, so the columns have
// to live until the test is over.
class ColumnMapTest : public MetaQueryTest {
protected:
    AtQCol* NewQueryColumn(const char* name) {
        m_owned.emplace_back(new AtQCol(ItemExpr(name)));
        // The pointer stays valid when the vector grows, because growth moves the owning pointers
        // and not the columns.
        return m_owned.back().get();
    }
    std::vector<std::unique_ptr<AtQCol>> m_owned;
};

std::vector<LONG> SortIds(const MetaQuerySortList& list) {
    std::vector<LONG> ids;
    for (const auto& [id, direction] : list.GetEntries()) ids.push_back(id);
    return ids;
}

}  // namespace

TEST_F(ColumnMapTest, LookupsOfWhatWasNeverRegisteredAnswerNothing) {
    ColumnMap& map = ColumnMap::Instance();
    EXPECT_EQ(map.GetId(NewQueryColumn("x")), -1);
    EXPECT_EQ(map.GetItem(5), nullptr);
}

TEST_F(ColumnMapTest, RegisteringAgainReplacesTheQueryColumnOfTheId) {
    ColumnMap& map = ColumnMap::Instance();
    AtQCol* pFirst = NewQueryColumn("a");
    AtQCol* pSecond = NewQueryColumn("b");
    map.Register(3, pFirst);
    map.Register(3, pSecond);
    EXPECT_EQ(map.GetItem(3), pSecond);
    // The two directions of the map are separate: id 3 now leads to the second column, while the
    // first column still leads to id 3.
    EXPECT_EQ(map.GetId(pFirst), 3);
    map.Unregister(3, pSecond);
    // Unregistering the current column leaves the id empty; the replaced one does not come back.
    EXPECT_EQ(map.GetItem(3), nullptr);
}

TEST_F(ColumnMapTest, RekeyPointsIdsAtTheCopiesAndKeepsTheOldColumnsIds) {
    ColumnMap& map = ColumnMap::Instance();
    AtQCol* pOldA = NewQueryColumn("a");
    AtQCol* pOldB = NewQueryColumn("b");
    AtQCol* pUnknown = NewQueryColumn("u");
    map.Register(1, pOldA);
    map.Register(2, pOldB);
    AtQCol* pNewA = NewQueryColumn("a");
    AtQCol* pNewB = NewQueryColumn("b");
    AtQCol* pNewU = NewQueryColumn("u");
    // The lists are matched by position, copies first and originals second, so pNewA takes over
    // the id of pOldA.
    map.Rekey({pNewA, pNewB, pNewU}, {pOldA, pOldB, pUnknown});
    EXPECT_EQ(map.GetItem(1), pNewA);
    EXPECT_EQ(map.GetItem(2), pNewB);
    EXPECT_EQ(map.GetId(pOldA), 1);
    EXPECT_EQ(map.GetId(pNewB), 2);
    // A column that had no id gets none.
    EXPECT_EQ(map.GetId(pNewU), -1);
    // The -1 answered for the unknown column must not have become a key for its copy.
    EXPECT_EQ(map.GetItem(-1), nullptr);
    // A shorter list of copies is walked as far as it goes.
    map.Rekey({pNewA}, {pOldB, pOldA});
    // Position 0 pairs pNewA with pOldB, whose id is still 2, so id 2 moves from pNewB to pNewA.
    // pOldA has no partner in the shorter list.
    EXPECT_EQ(map.GetItem(2), pNewA);
}

TEST_F(ColumnMapTest, CopiesOfACalculationAreNumberedAgainstTheNamesInUse) {
    const CString copy = ZelGetString(IDS_METAQUERY_COPY_WORD);
    const CString of = ZelGetString(IDS_METAQUERY_OF_WORD);
    MetaQueryColumnTable columns;
    std::vector<LONG> ids;
    // Results go into both the table and the id list, because DuplicateCalculation finds the names
    // in use there. Without this the second copy would get the same name as the first.
    auto add = [&](const Column& column) {
        columns.emplace(column.GetId(), column);
        ids.push_back(column.GetId());
        return column;
    };
    const Column margin = add(Column(ItemExpr("Margin"), "", FALSE));
    const Column first = add(DuplicateCalculation(margin, ids, columns));
    EXPECT_EQ(first.GetName(), copy + " " + of + " Margin");
    const Column second = add(DuplicateCalculation(margin, ids, columns));
    // The first copy carries no number, so counting becomes visible at [2].
    EXPECT_EQ(second.GetName(), copy + " [2] " + of + " Margin");
    const Column third = add(DuplicateCalculation(margin, ids, columns));
    EXPECT_EQ(third.GetName(), copy + " [3] " + of + " Margin");
    // A copy of a copy goes back to the name it was made from.
    EXPECT_EQ(DuplicateCalculation(second, ids, columns).GetName(), copy + " [4] " + of + " Margin");
    // Placeholders answer themselves.
    const Column holder("P", "", 0, TRUE, TRUE, FALSE);
    // The same body means that no new column was made.
    EXPECT_EQ(DuplicateCalculation(holder, ids, columns).GetBody(), holder.GetBody());
}

TEST_F(ColumnMapTest, DuplicatesTakeOverTheirQueryColumnsOrCopyThePlaceHolder) {
    const Column amount = DataCol("Amount");
    AtQCol* pColumn = NewQueryColumn("Amount");
    ColumnMap::Instance().Register(amount.GetId(), pColumn);
    const Column copy = DuplicateColumn(amount);
    // The query column changes hands: the copy's id now leads to it and the original's id leads
    // nowhere.
    EXPECT_EQ(ColumnMap::Instance().GetItem(copy.GetId()), pColumn);
    EXPECT_EQ(ColumnMap::Instance().GetItem(amount.GetId()), nullptr);

    const Column unnamed("", "Pick a region", 3, TRUE, TRUE, TRUE);
    const ColumnInfoVisitor info(DuplicateColumn(unnamed));
    EXPECT_TRUE(info.IsPlaceHolder());
    // A placeholder without a name answers its prompt text as its name, and the duplicate keeps
    // that.
    EXPECT_EQ(info.GetName(), "Pick a region");
    EXPECT_TRUE(info.IsPlaceHolderOption());
}

TEST_F(ColumnMapTest, QueryColumnsForPlaceHoldersFollowTheirPattern) {
    const Column amount = DataCol("Amount");
    AtQCol* pPattern = NewQueryColumn("Template");
    pPattern->SetSort(QColSort::Descending, 1);
    std::unique_ptr<AtQCol> pMade(MakeQueryColumn(amount, pPattern));
    // The sort order comes from the pattern, while the expression comes from the column: its name
    // is Amount and not Template.
    EXPECT_EQ(pMade->GetSortOrder(), QColSort::Descending);
    EXPECT_EQ(pMade->GetExpression()->GetName(), "Amount");
    // The pointers must differ, as the query column owns an expression separate from the column's.
    EXPECT_NE(pMade->GetExpression(), amount.GetExpression());

    std::unique_ptr<AtQCol> pDescribed(MakeDescribedQueryColumn(2, "REGION", "Pick a region"));
    EXPECT_TRUE(pDescribed->IsDescribedColumn());
    pDescribed->SetMultiValued(TRUE);
    const ColumnInfoVisitor info(MakeColumnForQueryColumn(pDescribed.get()));
    EXPECT_TRUE(info.IsPlaceHolder());
    // This follows from SetMultiValued above, which has to be called before the column is made.
    EXPECT_FALSE(info.IsSingleValued());
    EXPECT_EQ(info.GetPromptText(), "Pick a region");
}

// ---------------------------------------------------------------- the sort list

TEST_F(ColumnMapTest, SortListAnswersForIdsWithoutEntry) {
    MetaQuerySortList list;
    EXPECT_EQ(list.GetDirection(9), 0);
    EXPECT_TRUE(list.IsAscending(9));
    // An id without an entry answers TRUE to both questions, so neither one alone shows that a
    // column is sorted.
    EXPECT_TRUE(list.IsDescending(9));
    list.Append(1, 1);
    const LONG nCount = list.GetChangeCount();
    list.RemoveEntry(9);
    // Removing an entry that does not exist is not a change and must not raise the count.
    EXPECT_EQ(list.GetChangeCount(), nCount);
    EXPECT_EQ(list.IndexOf(9), -1);
}

TEST_F(ColumnMapTest, SortListMovesCountOnlyWhenSomethingMoves) {
    MetaQuerySortList list;
    list.Append(1, 1);
    list.Append(2, 0);
    list.Append(3, 2);
    LONG nCount = list.GetChangeCount();
    // Entry 1 already stands directly before entry 2, so nothing moves and nothing is counted.
    list.MoveBefore(1, 2);
    EXPECT_EQ(list.GetChangeCount(), nCount);
    // Entry 1 is sorted and entry 2, with direction 0, is not, so 3 lands between them.
    list.MoveToEndOfSorted(3);
    EXPECT_EQ(SortIds(list), (std::vector<LONG>{1, 3, 2}));
    EXPECT_EQ(list.GetChangeCount(), nCount + 1);
    // A target of -1 moves the entry to the front.
    list.MoveBefore(2, -1);
    EXPECT_EQ(SortIds(list), (std::vector<LONG>{2, 1, 3}));
    list.MoveAfter(2, 3);
    EXPECT_EQ(SortIds(list), (std::vector<LONG>{1, 3, 2}));
}

TEST_F(ColumnMapTest, SortingALevelPutsItAfterTheLevelBeforeIt) {
    GroupingModel model;
    MetaQuerySortList list;
    // The list is given a pointer to the model, which is declared first and therefore destroyed
    // after the list.
    list.SetModels(&model, nullptr);
    const Column a = DataCol("A"), b = DataCol("B"), c = DataCol("C");
    for (const Column& column : {a, b, c}) {
        model.AddItem(GroupingItem(column));
        list.Append(column.GetId(), 0);
    }
    // C is the first level and has none before it, so sorting it brings it to the front. B becomes
    // the level after C, so sorting it puts it behind C and ahead of the ungrouped A.
    model.GroupColumn(model.GetItem(c.GetId()));
    list.Sort(c.GetId(), 2);
    EXPECT_EQ(SortIds(list), (std::vector<LONG>{c.GetId(), a.GetId(), b.GetId()}));
    model.GroupColumn(model.GetItem(b.GetId()));
    list.Sort(b.GetId(), 1);
    EXPECT_EQ(SortIds(list), (std::vector<LONG>{c.GetId(), b.GetId(), a.GetId()}));
    EXPECT_EQ(list.GetDirection(c.GetId()), 2);
    // A sorted entry keeps its direction.
    list.Sort(c.GetId(), 1);
    EXPECT_EQ(list.GetDirection(c.GetId()), 2);
}
