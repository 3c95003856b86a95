// Page navigation over a fake report of rows of pages with panels.
#include "ViewPageTable.h"

#include <gtest/gtest.h>

namespace {

// Pages are numbered row * 10 + panel; `rows` rows of `panels` panels.
class GridFormatter : public IViewPageFormatter {
public:
    GridFormatter(int rows, int panels) : m_rows(rows), m_panels(panels) {}
    // With no rows the answer is -1, the value for no page.
    int FormatFirst() override { ++formatted; return m_rows > 0 ? 0 : -1; }
    // The division drops the panel, so the next row begins at its panel 0: from page 11 it gives
    // (1 + 1) * 10 = 20.
    int FormatNextDown(int base) override { ++formatted; return (base / 10 + 1) * 10; }
    int FormatNextAcross(int base) override { ++formatted; return base + 1; }
    bool HasMoreDown(int page) const override { return page / 10 + 1 < m_rows; }
    bool HasMoreAcross(int page) const override { return page % 10 + 1 < m_panels; }
    // Says yes as many times as budget counts, then no: a budget of 3 allows three steps.
    bool Continue() override { return --budget >= 0; }
    int formatted = 0;
    int budget = 1000;

private:
    int m_rows;
    int m_panels;
};

}  // namespace

TEST(ViewPageTable, StepsThroughRowsAndPanels) {
    GridFormatter grid(3, 2);
    ViewPageTable pages(grid, true);
    // Before the first page is formatted there is nothing to go back to.
    EXPECT_FALSE(pages.PreviousPage());
    ASSERT_TRUE(pages.FormatFirstPage());
    EXPECT_EQ(0, pages.Current());
    EXPECT_EQ(2, grid.formatted);  // page layout formats the row's panels at once
    EXPECT_FALSE(pages.PreviousPage());
    EXPECT_FALSE(pages.PreviousPanel());

    EXPECT_TRUE(pages.NextPanel());
    EXPECT_EQ(1, pages.Current());
    EXPECT_FALSE(pages.NextPanel());
    EXPECT_TRUE(pages.NextPage());  // the panel stays
    EXPECT_EQ(11, pages.Current());
    EXPECT_TRUE(pages.LastPage());
    EXPECT_EQ(21, pages.Current());
    EXPECT_FALSE(pages.NextPage());
    EXPECT_EQ(21, pages.Current());
    // Three rows of two panels, each formatted once.
    EXPECT_EQ(6, grid.formatted);

    EXPECT_TRUE(pages.GoToPage(0));  // formatted rows are not formatted again
    EXPECT_EQ(1, pages.Current());
    EXPECT_TRUE(pages.PreviousPanel());
    EXPECT_EQ(0, pages.Current());
    EXPECT_EQ(6, grid.formatted);
}

TEST(ViewPageTable, GoToStopsAtTheEndAndWhenCancelled) {
    GridFormatter grid(5, 1);
    ViewPageTable pages(grid, false);
    pages.FormatFirstPage();
    // A row past the end stops at the last one and still counts as a move. Asking for the row
    // already shown does not, nor does a negative one.
    EXPECT_TRUE(pages.GoToPage(99));
    EXPECT_EQ(4, pages.Row());
    EXPECT_FALSE(pages.GoToPage(4));
    EXPECT_FALSE(pages.GoToPage(-1));

    GridFormatter slow(50, 1);
    slow.budget = 3;
    ViewPageTable cancelled(slow, false);
    cancelled.FormatFirstPage();
    EXPECT_TRUE(cancelled.GoToPage(40));
    // Row 0 comes from FormatFirstPage, and the three allowed steps add rows 1 to 3.
    EXPECT_EQ(3, cancelled.Row());  // the rows reached stay

    GridFormatter empty(0, 1);
    ViewPageTable none(empty, true);
    EXPECT_FALSE(none.FormatFirstPage());
    EXPECT_EQ(-1, none.Current());
    EXPECT_FALSE(none.NextPage());
    EXPECT_FALSE(none.NextPanel());
}

TEST(ViewPageTable, PanelBeyondTheNewRowShowsNothing) {
    // Row 0 has three panels, row 1 only one.
    class Ragged : public GridFormatter {
    public:
        Ragged() : GridFormatter(2, 3) {}
        // Pages 0 and 1 have a right neighbour, page 2 has none, and page 10 stands alone in its
        // row.
        bool HasMoreAcross(int page) const override { return page < 10 && page % 10 + 1 < 3; }
    } ragged;
    ViewPageTable pages(ragged, true);
    pages.FormatFirstPage();
    pages.NextPanel();
    pages.NextPanel();
    EXPECT_TRUE(pages.NextPage());
    // The move to row 1 succeeds, but panel 2 does not exist there. The panel number is kept, so
    // it takes two steps back, through the absent panel 1, to reach page 10.
    EXPECT_EQ(-1, pages.Current());
    EXPECT_TRUE(pages.PreviousPanel());
    EXPECT_TRUE(pages.PreviousPanel());
    EXPECT_EQ(10, pages.Current());
}
