// The snapshot crosstab page's rules: drops reorder a tree or move items
// between the edges (one changed column each, its id kept), cells and
// edge items never change places, a mixed totals box ends unchecked with
// the totals off, only row totals ask for a rebuild, and the crosstab is
// complete only with a row edge and cells.
#include <gtest/gtest.h>

#include <vector>

#include "Column.h"
#include "CrosstabMetaQuery.h"
#include "MetaQuerySession.h"
#include "dialogs/query/model/SnapshotCrosstabPageModel.h"

using querydlg::CrosstabTree;
using querydlg::SnapshotCrosstabPageModel;

namespace {

// Each test starts from one small crosstab: Region and City on the row edge, Year on the column
// edge, Amount as the only cell. The tests drop and click through the page model, then read the
// outcome back from the meta-query it works on.
class SnapshotCrosstabPageModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Position -1 appends, so the row edge reads Region, then City, the order the later checks
        // rely on.
        m_metaQuery.AddRowItem(m_region, -1);
        m_metaQuery.AddRowItem(m_city, -1);
        m_metaQuery.AddColumnItem(m_year, -1);
        m_metaQuery.AddCell(m_amount);
    }
    Column Placeholder(const char* lpszName, int nType) { return Column(lpszName, lpszName, nType, FALSE, TRUE, FALSE); }

    // Members are built in this order and destroyed in reverse: the session scope outlives the
    // columns and the meta-query, and the model comes last because its initializer takes the
    // meta-query.
    MetaQuerySessionScope m_session;
    Column m_region = Placeholder("Region", 3);
    Column m_city = Placeholder("City", 3);
    Column m_year = Placeholder("Year", 2);
    Column m_amount = Placeholder("Amount", 2);
    CrosstabMetaQuery m_metaQuery;
    SnapshotCrosstabPageModel m_model{m_metaQuery};
};

TEST_F(SnapshotCrosstabPageModelTest, AnEdgeMoveKeepsTheColumnAndReordersOrMovesItems) {
    // The last argument is the item to land before: City leaves {Region, City} and goes ahead of
    // Year, giving {Region} and {City, Year}.
    auto result = m_model.Drop(CrosstabTree::RowEdge, CrosstabTree::ColumnEdge, {m_city.GetId()}, m_year.GetId());
    ASSERT_TRUE(result.bHandled);
    EXPECT_EQ(m_metaQuery.GetRowItemIds(), std::vector<LONG>{m_region.GetId()});
    EXPECT_EQ(m_metaQuery.GetColumnItemIds(), (std::vector<LONG>{m_city.GetId(), m_year.GetId()}));
    // A move between edges is reported as one changed column, not as a removal plus an addition,
    // so City keeps its id.
    EXPECT_TRUE(result.changes.added.empty());
    EXPECT_TRUE(result.changes.removed.empty());
    ASSERT_EQ(result.changes.changed.size(), 1u);
    EXPECT_EQ(result.changes.changed.front().GetId(), m_city.GetId());
    EXPECT_TRUE(m_metaQuery.HasColumn(m_city.GetId()));

    result = m_model.Drop(CrosstabTree::ColumnEdge, CrosstabTree::ColumnEdge, {m_year.GetId()}, m_city.GetId());
    ASSERT_TRUE(result.bHandled);
    EXPECT_EQ(m_metaQuery.GetColumnItemIds(), (std::vector<LONG>{m_year.GetId(), m_city.GetId()}));
}

TEST_F(SnapshotCrosstabPageModelTest, CellsAndEdgeItemsNeverChangePlaces) {
    for (auto [source, target] : {std::pair{CrosstabTree::Cells, CrosstabTree::RowEdge},
                                  std::pair{CrosstabTree::Cells, CrosstabTree::ColumnEdge},
                                  std::pair{CrosstabTree::RowEdge, CrosstabTree::Cells}}) {
        // The dragged id belongs to the source tree, so the refusal comes from the pair of trees
        // and not from an unknown item.
        const LONG nId = source == CrosstabTree::Cells ? m_amount.GetId() : m_region.GetId();
        EXPECT_FALSE(m_model.Drop(source, target, {nId}, -1).bHandled);
    }
    EXPECT_EQ(m_metaQuery.GetRowItemIds(), (std::vector<LONG>{m_region.GetId(), m_city.GetId()}));
    EXPECT_EQ(m_metaQuery.GetCells().size(), 1u);
}

TEST_F(SnapshotCrosstabPageModelTest, AMixedTotalsBoxEndsUncheckedAndOnlyRowTotalsAskForARebuild) {
    EXPECT_EQ(m_model.ClickColumnTotals(1), 1);
    // Checked before the first click on the row totals, because the flag is expected to be set
    // after that click.
    EXPECT_FALSE(m_metaQuery.GetRebuildFlag());
    EXPECT_EQ(m_model.ClickColumnTotals(querydlg::kTotalsMixed), 0);
    EXPECT_EQ(m_model.GetColumnTotalsState(), 0);
    EXPECT_EQ(m_model.ClickRowTotals(querydlg::kTotalsMixed), 0);
    EXPECT_EQ(m_model.GetRowTotalsState(), 0);
    EXPECT_TRUE(m_metaQuery.GetRebuildFlag());
}

TEST_F(SnapshotCrosstabPageModelTest, CompleteOnlyWithARowEdgeAndCells) {
    EXPECT_TRUE(m_model.IsComplete());
    // Taking both row items empties the row edge while Amount stays in the cells, so the missing
    // row edge alone makes the crosstab incomplete; one item back is enough.
    m_model.Drop(CrosstabTree::RowEdge, CrosstabTree::ColumnEdge, {m_region.GetId(), m_city.GetId()}, -1);
    EXPECT_FALSE(m_model.IsComplete());
    m_model.Drop(CrosstabTree::ColumnEdge, CrosstabTree::RowEdge, {m_city.GetId()}, -1);
    EXPECT_TRUE(m_model.IsComplete());
}

}  // namespace
