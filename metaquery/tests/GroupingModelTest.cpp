// The grouping and summary model: the reserved levels, filing, grouping,
// ungrouping, moving and associating, the summary states and defaults, and
// the visitors that place and convert items.
#include "ColumnMap.h"
#include "GroupingModel.h"
#include "GroupingVisitors.h"
#include "MetaQueryTestSupport.h"

using namespace mqtest;

namespace {

// Checks how GroupingModel files items under an ordered list of levels and moves them as columns
// are grouped, ungrouped, moved or removed. A test files columns through File, which hands the
// column back so its id can be used later, then drives the model and reads the result as column
// ids through Order and ItemsOf. The model starts with the levels -2 (report-wide), -4 (detail)
// and -3 (detail summaries), and grouped columns are inserted between -2 and -4. Both helpers keep
// the model's sequence, so the expected vectors check order as well as membership.
class GroupingModelTest : public MetaQueryTest {
protected:
    // The column ids of the level order.
    std::vector<LONG> Order() const {
        std::vector<LONG> ids;
        for (const GroupingItem& level : m_model.GetLevelOrder()) ids.push_back(level.GetColumnId());
        return ids;
    }
    std::vector<LONG> ItemsOf(LONG nLevel) const {
        std::vector<LONG> ids;
        for (const GroupingItem& item : m_model.GetLevelItems(GroupingItem(nLevel))) ids.push_back(item.GetColumnId());
        return ids;
    }
    Column File(const Column& column) {
        m_model.AddItem(GroupingItem(column));
        return column;
    }
    // sum ( column ): an automatic standard summary.
    Column SumOf(const Column& column, const char* name) { return Column(AggregateOf(TokId::Sum, column, name), "", FALSE); }
    // a + b: a fixed standard summary.
    Column PlusOf(const Column& a, const Column& b, const char* name) {
        // With no aggregate token the summary is not automatic, so it is filed among the detail
        // columns and stays there when a level is grouped.
        return Column(Calc(name, {ColTok(a), Tok(TokId::Plus), ColTok(b)}), "", FALSE);
    }
    // percentage ( column ): a summary that needs the detail rows.
    Column PercentOf(const Column& column, const char* name) {
        return Column(AggregateOf(TokId::Percentage, column, name), "", FALSE);
    }

    GroupingModel m_model;
};

}  // namespace

TEST_F(GroupingModelTest, ANewModelHoldsTheThreeReservedLevels) {
    EXPECT_EQ(Order(), (std::vector<LONG>{-2, -4, -3}));
    EXPECT_EQ(m_model.GetInnermostLevel().GetColumnId(), -2);
    // Both positions index the level order. Without groups they fall on -2 at index 0; with A and
    // B grouped they become 1 (A) and 2 (B).
    EXPECT_EQ(m_model.FirstGroupingLevel(), 0);
    EXPECT_EQ(m_model.InnermostLevelPosition(), 0);
    EXPECT_FALSE(m_model.HasDetailColumns());
    EXPECT_EQ(m_model.GetItem(-2), m_model.GetNamedLevelItem());
    // An unknown id yields a null item, which later tests use to show that a column was never
    // filed or has been removed.
    EXPECT_TRUE(m_model.GetItem(42).IsNull());
    // Items compare by column id, so one built from a bare id can stand in for the filed item in a
    // lookup.
    EXPECT_EQ(GroupingItem(7), GroupingItem(Column(7)));
}

TEST_F(GroupingModelTest, PlainColumnsAreFiledAtTheDetailLevel) {
    const Column a = File(DataCol("A"));
    // A column without an expression of its own is reset to the detail level.
    const Column p = File(Column("P", "", 0, TRUE, TRUE, FALSE));
    EXPECT_EQ(ItemsOf(-4), (std::vector<LONG>{a.GetId(), p.GetId()}));
    EXPECT_TRUE(m_model.HasDetailColumns());
    EXPECT_EQ(m_model.GetItem(a.GetId()).GetPlacement(), Placement::Fixed);
}

TEST_F(GroupingModelTest, GroupingMakesTheInnermostLevelAndMovesItsAutomaticSummaries) {
    const Column a = File(DataCol("A")), b = File(DataCol("B"));
    const Column total = File(SumOf(a, "Total"));
    const Column fixed = File(PlusOf(a, b, "Fixed"));
    // With nothing grouped, -2 is also the innermost level, so the automatic sum lands there while
    // the fixed one does not.
    EXPECT_EQ(ItemsOf(-2), (std::vector<LONG>{total.GetId()}));
    const LONG nBefore = m_model.GetChangeCount();

    m_model.GroupColumn(m_model.GetItem(a.GetId()));
    EXPECT_GT(m_model.GetChangeCount(), nBefore);
    EXPECT_EQ(Order(), (std::vector<LONG>{-2, a.GetId(), -4, -3}));
    EXPECT_EQ(m_model.GetInnermostLevel().GetColumnId(), a.GetId());
    EXPECT_TRUE(m_model.GetItem(a.GetId()).IsGrouped());
    EXPECT_EQ(ItemsOf(a.GetId()), (std::vector<LONG>{total.GetId()}));
    // A has left the detail list because it is now a level itself; B and the fixed summary keep
    // their filing order.
    EXPECT_EQ(ItemsOf(-4), (std::vector<LONG>{b.GetId(), fixed.GetId()}));

    m_model.GroupColumn(m_model.GetItem(b.GetId()));
    EXPECT_EQ(Order(), (std::vector<LONG>{-2, a.GetId(), b.GetId(), -4, -3}));
    // The automatic total follows the innermost level: from -2 to A, and now from A to B.
    EXPECT_EQ(ItemsOf(b.GetId()), (std::vector<LONG>{total.GetId()}));
    EXPECT_EQ(m_model.FirstGroupingLevel(), 1);
    EXPECT_EQ(m_model.InnermostLevelPosition(), 2);
}

TEST_F(GroupingModelTest, UngroupableColumnsNeverBecomeLevels) {
    const Column blob = File(DataCol("Picture", 17));
    // Asserted first, so that a change in what counts as groupable stops the test here and is not
    // mistaken for a failure of GroupColumn.
    ASSERT_FALSE(m_model.GetItem(blob.GetId()).IsGroupable());
    m_model.GroupColumn(m_model.GetItem(blob.GetId()));
    EXPECT_EQ(Order(), (std::vector<LONG>{-2, -4, -3}));
    EXPECT_EQ(ItemsOf(-4), (std::vector<LONG>{blob.GetId()}));
}

TEST_F(GroupingModelTest, UngroupingTheInnermostLevelReturnsItsColumnsToTheDetailRows) {
    const Column a = File(DataCol("A")), b = File(DataCol("B")), c = File(DataCol("C"));
    m_model.GroupColumn(m_model.GetItem(a.GetId()));
    m_model.GroupColumn(m_model.GetItem(b.GetId()));
    m_model.AssociateColumn(m_model.GetItem(c.GetId()), m_model.GetItem(b.GetId()));
    EXPECT_EQ(ItemsOf(b.GetId()), (std::vector<LONG>{c.GetId()}));
    m_model.UngroupColumn(m_model.GetItem(b.GetId()));
    EXPECT_EQ(m_model.GetInnermostLevel().GetColumnId(), a.GetId());
    // The detail list was empty before this: A and B were levels and C sat under B. The order C, B
    // shows that the level's associated columns go back first and its own column after them.
    EXPECT_EQ(ItemsOf(-4), (std::vector<LONG>{c.GetId(), b.GetId()}));
    EXPECT_FALSE(m_model.IsLevel(GroupingItem(b.GetId())));
}

TEST_F(GroupingModelTest, MovingLevelsKeepsTheInnermostLevelLast) {
    const Column a = File(DataCol("A")), b = File(DataCol("B")), c = File(DataCol("C"));
    for (const Column& column : {a, b, c}) m_model.GroupColumn(m_model.GetItem(column.GetId()));
    const LONG nCount = m_model.GetChangeCount();
    // Moving a level onto itself must leave even the change count alone, so that it does not pass
    // for an edit.
    m_model.MoveLevel(m_model.GetItem(b.GetId()), m_model.GetItem(b.GetId()));
    EXPECT_EQ(m_model.GetChangeCount(), nCount);
    // Outward: before the target; the innermost level's predecessor takes over.
    m_model.MoveLevel(m_model.GetItem(c.GetId()), m_model.GetItem(a.GetId()));
    EXPECT_EQ(Order(), (std::vector<LONG>{-2, c.GetId(), a.GetId(), b.GetId(), -4, -3}));
    EXPECT_EQ(m_model.GetInnermostLevel().GetColumnId(), b.GetId());
    // Inward: after the target, which was innermost.
    m_model.MoveLevel(m_model.GetItem(c.GetId()), m_model.GetItem(b.GetId()));
    EXPECT_EQ(Order(), (std::vector<LONG>{-2, a.GetId(), b.GetId(), c.GetId(), -4, -3}));
    EXPECT_EQ(m_model.GetInnermostLevel().GetColumnId(), c.GetId());
    EXPECT_GT(m_model.GetChangeCount(), nCount);
    // A level named as the new innermost level moves, it does not stand twice.
    m_model.MoveLevel(m_model.GetItem(a.GetId()), GroupingItem::Null());
    // A null target means the innermost place: A, B, C becomes B, C, A, with A taken out of its
    // old position.
    EXPECT_EQ(Order(), (std::vector<LONG>{-2, b.GetId(), c.GetId(), a.GetId(), -4, -3}));
}

TEST_F(GroupingModelTest, AssociatingWithAnItemThatIsNoLevelUsesTheInnermostLevel) {
    const Column a = File(DataCol("A")), b = File(DataCol("B")), c = File(DataCol("C"));
    m_model.GroupColumn(m_model.GetItem(a.GetId()));
    // B is an ordinary detail column here, so the request falls back to A, the innermost level.
    m_model.AssociateColumn(m_model.GetItem(c.GetId()), m_model.GetItem(b.GetId()));
    EXPECT_EQ(ItemsOf(a.GetId()), (std::vector<LONG>{c.GetId()}));
    m_model.AssociateColumn(m_model.GetItem(c.GetId()), m_model.GetNamedLevelItem());
    EXPECT_EQ(ItemsOf(-2), (std::vector<LONG>{c.GetId()}));
    m_model.MakeDetail(m_model.GetItem(c.GetId()));
    // C comes after B although both were detail columns before, because a returning column is
    // appended.
    EXPECT_EQ(ItemsOf(-4), (std::vector<LONG>{b.GetId(), c.GetId()}));
}

TEST_F(GroupingModelTest, AnAutomaticSummaryWaitsReportWideForItsColumnToBeGrouped) {
    const Column a = File(DataCol("A")), b = File(DataCol("B"));
    const Column total(SumOf(b, "Total"));
    GroupingItem item(total);
    SetAssociationVisitor place(m_model.GetItem(a.GetId()), Placement::Automatic, TRUE);
    item.Accept(place);
    m_model.AddItem(item);
    // Placed at the association, which is no level: nothing files it.
    EXPECT_TRUE(m_model.GetItem(total.GetId()).IsNull());
    // The item was never filed, so associating it has no effect: the check of level -2 further
    // down finds only the second summary.
    m_model.AssociateColumn(GroupingItem(total.GetId()), m_model.GetNamedLevelItem());

    GroupingItem waiting(SumOf(b, "Waiting"));
    waiting.Accept(place);
    // This must follow the visitor, which has just placed the item at A. Without it AddItem would
    // find no level to file under, as with the first summary. The cast is unchecked and relies on
    // a sum being held as a SummaryItem.
    static_cast<SummaryItem*>(waiting.GetItem())->SetLevel(m_model.GetNamedLevelItem());
    m_model.AddItem(waiting);
    EXPECT_EQ(ItemsOf(-2), (std::vector<LONG>{waiting.GetColumnId()}));
    m_model.GroupColumn(m_model.GetItem(a.GetId()));
    EXPECT_EQ(ItemsOf(a.GetId()), (std::vector<LONG>{waiting.GetColumnId()}));
    EXPECT_TRUE(ItemsOf(-2).empty());
}

TEST_F(GroupingModelTest, SummaryDefaultsFollowWhetherDetailRowsExist) {
    const Column a = File(DataCol("A"));
    const Column share = File(PercentOf(a, "Share"));
    ASSERT_TRUE(m_model.GetItem(share.GetId()).IsDetailSummary());
    // A was the only detail column, so grouping it leaves no detail rows for the percentage to
    // need.
    m_model.GroupColumn(m_model.GetItem(a.GetId()));
    // The detail rows are gone: the detail summary becomes a standard one.
    m_model.Refresh(ColumnChangeSet());
    EXPECT_TRUE(m_model.GetItem(share.GetId()).IsStandardSummary());
    // A detail column again: it needs the detail rows once more.
    m_model.Refresh(ColumnChangeSet::Added(DataCol("B")));
    EXPECT_TRUE(m_model.GetItem(share.GetId()).IsDetailSummary());
}

TEST_F(GroupingModelTest, AChangedExpressionSwitchesTheSummaryStateOnRefresh) {
    const Column a = File(DataCol("A")), b = File(DataCol("B"));
    Column total = File(SumOf(a, "Total"));
    ASSERT_TRUE(m_model.GetItem(total.GetId()).IsAutomatic());
    // The sum of A becomes A + B, the same shape PlusOf builds, so the summary should stop being
    // automatic.
    total.SetExpression(Calc("Total", {ColTok(a), Tok(TokId::Plus), ColTok(b)}));
    m_model.Refresh(ColumnChangeSet::Changed(total));
    const GroupingItem item = m_model.GetItem(total.GetId());
    EXPECT_FALSE(item.IsAutomatic());
    EXPECT_EQ(item.GetParent().GetColumnId(), -2);  // the level stays until it is reset
}

TEST_F(GroupingModelTest, RemovingAGroupedColumnUngroupsItFirst) {
    const Column a = File(DataCol("A")), b = File(DataCol("B"));
    m_model.GroupColumn(m_model.GetItem(a.GetId()));
    m_model.AssociateColumn(m_model.GetItem(b.GetId()), m_model.GetItem(a.GetId()));
    // Ungrouping has to come before the removal: B is filed under A and would otherwise be left
    // beneath a level that no longer exists.
    m_model.Refresh(ColumnChangeSet::Removed(a));
    EXPECT_EQ(Order(), (std::vector<LONG>{-2, -4, -3}));
    EXPECT_TRUE(m_model.GetItem(a.GetId()).IsNull());
    EXPECT_EQ(ItemsOf(-4), (std::vector<LONG>{b.GetId()}));
}

TEST_F(GroupingModelTest, TheVisitorsConvertOnlyWhatTheirKindSays) {
    const Column a = File(DataCol("A"));
    const Column total = File(SumOf(a, "Total"));
    const Column share = File(PercentOf(a, "Share"));
    ChangeToDetailVisitor toDetail(m_model);
    m_model.Accept(toDetail);
    // The sum stays a standard summary even though the detail visitor has passed over it; the
    // percentage is what the second visitor converts.
    EXPECT_TRUE(m_model.GetItem(total.GetId()).IsStandardSummary());
    ChangeToStandardVisitor toStandard(m_model);
    m_model.Accept(toStandard);
    EXPECT_TRUE(m_model.GetItem(share.GetId()).IsStandardSummary());

    // An automatic detail summary is placed at the detail-summary level,
    // whatever the association says.
    GroupingItem detail(PercentOf(a, "Again"));
    SetAssociationVisitor place(m_model.GetItem(a.GetId()), Placement::Automatic, FALSE);
    detail.Accept(place);
    // The association names A, yet the parent is -3, so the kind of summary outweighs the
    // requested level.
    EXPECT_EQ(detail.GetParent().GetColumnId(), -3);
    EXPECT_EQ(detail.GetPlacement(), Placement::Automatic);
}

TEST_F(GroupingModelTest, ACopyOfTheModelSharesItsItems) {
    const Column a = File(DataCol("A"));
    GroupingModel copy;
    copy = m_model;
    copy.GroupColumn(copy.GetItem(a.GetId()));
    // The item itself is shared, the lists are not.
    EXPECT_TRUE(m_model.GetItem(a.GetId()).IsGrouped());
    // The copy's grouping marks the shared item as grouped while this model gains no level. A copy
    // is therefore no independent snapshot of item state.
    EXPECT_EQ(Order(), (std::vector<LONG>{-2, -4, -3}));
}
