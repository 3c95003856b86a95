// The tabbed dialog's rows, its first page and its page switch.
#include "dialogs/format/model/TabHost.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using fmtdlg::ITabPage;
using fmtdlg::TabHostModel;
using fmtdlg::TabRows;
using fmtdlg::TabSpec;

namespace {

struct FakePage : ITabPage {
    bool bAccept = true;
    int nAsked = 0;
    bool CanAccept() override {
        ++nAsked;
        return bAccept;
    }
};

// A host whose pages are recorded: made and dropped in order.
struct Host {
    explicit Host(std::vector<TabSpec> tabs, int nInitial = 0, int* pStore = nullptr)
        : model(std::move(tabs), nInitial, pStore) {
        // The pages outlive the model, which drops its last page when it goes.
        model.SetPageMaker(
            [this](int nId) {
                made.push_back(nId);
                pages[nId] = std::make_unique<FakePage>();
                return pages[nId].get();
            },
            [this](ITabPage* pPage) {
                for (auto& [nId, pOwned] : pages)
                    if (pOwned.get() == pPage) dropped.push_back(nId);
            });
    }
    std::map<int, std::unique_ptr<FakePage>> pages;
    std::vector<int> made;
    std::vector<int> dropped;
    TabHostModel model;
};

// Four tabs 40 wide and 20 high in one row at y 10.
std::vector<TabSpec> OneRow() {
    return {{1, CRect(0, 10, 40, 30)}, {2, CRect(40, 10, 80, 30)}, {3, CRect(80, 10, 120, 30)}, {4, CRect(120, 10, 160, 30)}};
}

TEST(TabRowsTest, TopEdgesLessThanTenApartShareARowEachOrderedByLeftEdge) {
    TabRows rows;
    rows.Build({{1, CRect(50, 0, 90, 20)}, {2, CRect(0, 9, 40, 29)}, {3, CRect(0, 10, 40, 30)}, {4, CRect(0, 40, 40, 60), false}});
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Row(0), (std::vector<int>{2, 1}));  // 9 apart: one row, by left edge
    EXPECT_EQ(rows.Row(1), (std::vector<int>{3}));     // 10 apart: a row of its own
    EXPECT_EQ(rows.RowOf(4), -1);                      // hidden: in no row
}

TEST(TabRowsTest, ARearRowBroughtToTheFrontTakesTheFrontPlaceAndTheOthersMoveBack) {
    const std::vector<TabSpec> tabs{{1, CRect(0, 40, 40, 60)}, {2, CRect(40, 40, 80, 60)}, {3, CRect(0, 20, 50, 40)}};
    TabRows rows;
    rows.Build(tabs);
    const CRect frame(0, 100, 300, 300);
    auto before = rows.Place(tabs, frame);
    EXPECT_EQ(before[1], CRect(0, 80, 40, 100));
    EXPECT_EQ(before[2], CRect(40, 80, 80, 100));
    EXPECT_EQ(before[3], CRect(10, 60, 60, 80));
    rows.MoveToFront(1);
    auto after = rows.Place(tabs, frame);
    // 10 left and one tab height down for the row gained; the old front row
    // 10 right and one height up.
    EXPECT_EQ(after[3], CRect(0, 80, 50, 100));
    EXPECT_EQ(after[1], CRect(10, 60, 50, 80));
    EXPECT_EQ(TabRows::RearFrame(frame, 1, 20), CRect(10, 80, 310, 280));
}

TEST(TabHostTest, TheFirstPageIsTheInitialOneElseTheRememberedOneElseTheFirstEnabledTab) {
    struct Case {
        int nInitial;
        int nRemembered;
        std::vector<int> disabled;
        int nExpected;  // 0: the dialog cancels itself
    };
    const Case cases[] = {
        {3, 2, {}, 3},
        {3, 2, {3}, 2},         // initial tab disabled: the remembered page
        {3, 2, {3, 2}, 1},      // and the remembered disabled: the first enabled
        {0, 0, {1}, 2},         // nothing asked: the first enabled, left to right
        {0, 9, {}, 1},          // a remembered id that is no page
        {0, 0, {1, 2, 3, 4}, 0},
    };
    for (const Case& c : cases) {
        int nStore = c.nRemembered;
        Host host(OneRow(), c.nInitial, &nStore);
        for (int nId : c.disabled) host.model.EnableTab(nId, false);
        const bool bStarted = host.model.Start();
        EXPECT_EQ(bStarted, c.nExpected != 0) << c.nInitial;
        EXPECT_EQ(host.model.CurrentPageId(), c.nExpected) << c.nInitial;
        EXPECT_EQ(host.made, c.nExpected != 0 ? std::vector<int>{c.nExpected} : std::vector<int>{});
        if (bStarted) {
            EXPECT_EQ(nStore, c.nExpected);
        }
    }
}

TEST(TabHostTest, SwitchingAsksTheCurrentPageAndIgnoresTheCurrentHiddenAndDisabledTabs) {
    std::vector<TabSpec> tabs = OneRow();
    tabs[3].bVisible = false;
    int nStore = 0;
    Host host(tabs, 1, &nStore);
    host.model.EnableTab(3, false);
    ASSERT_TRUE(host.model.Start());
    EXPECT_FALSE(host.model.SelectPage(1));  // the current one
    EXPECT_FALSE(host.model.SelectPage(4));  // hidden
    EXPECT_FALSE(host.model.SelectPage(3));  // disabled
    EXPECT_EQ(host.pages[1]->nAsked, 0);
    host.pages[1]->bAccept = false;
    EXPECT_FALSE(host.model.SelectPage(2));
    EXPECT_EQ(host.model.CurrentPageId(), 1);
    EXPECT_TRUE(host.dropped.empty());
    host.pages[1]->bAccept = true;
    EXPECT_TRUE(host.model.SelectPage(2));
    EXPECT_EQ(host.dropped, std::vector<int>{1});
    EXPECT_EQ(host.model.CurrentPageId(), 2);
    EXPECT_EQ(nStore, 2);
}

TEST(TabHostTest, ArrowsWrapInTheRowAndUpDownOnlyAlternateBetweenTheFirstTwoRows) {
    const std::vector<TabSpec> tabs{{1, CRect(0, 60, 40, 80)},  {2, CRect(40, 60, 80, 80)}, {3, CRect(80, 60, 120, 80)},
                                    {4, CRect(0, 40, 40, 60)},  {5, CRect(40, 40, 80, 60)}, {6, CRect(0, 20, 40, 40)}};
    Host host(tabs, 3);
    ASSERT_TRUE(host.model.Start());
    EXPECT_EQ(host.model.NeighbourTab(3, 1, 0), 1);
    EXPECT_EQ(host.model.NeighbourTab(1, -1, 0), 3);
    // The third tab of the front row goes to the last tab of the shorter row 1.
    EXPECT_EQ(host.model.NeighbourTab(3, 0, -1), 5);
    ASSERT_TRUE(host.model.SelectPage(5));
    EXPECT_EQ(host.model.Rows().Row(0), (std::vector<int>{4, 5}));
    EXPECT_EQ(host.model.NeighbourTab(5, 0, 1), 2);  // back to the old front row, never row 2
}

TEST(TabHostTest, APageThatCannotBeMadeLeavesTheCurrentPage) {
    int nStore = 0;
    Host host(OneRow(), 1, &nStore);
    ASSERT_TRUE(host.model.Start());
    auto make = [&host](int nId) -> ITabPage* {
        if (nId == 3) throw std::runtime_error("no page 3");
        host.pages[nId] = std::make_unique<FakePage>();
        return host.pages[nId].get();
    };
    host.model.SetPageMaker(make, [&host](ITabPage* pPage) {
        for (auto& [nId, pOwned] : host.pages)
            if (pOwned.get() == pPage) host.dropped.push_back(nId);
    });
    EXPECT_THROW(host.model.SelectPage(3), std::runtime_error);
    EXPECT_EQ(host.model.CurrentPageId(), 1);
    EXPECT_EQ(host.model.CurrentPage(), host.pages[1].get());
    EXPECT_TRUE(host.dropped.empty());
    EXPECT_EQ(nStore, 1);
    EXPECT_TRUE(host.model.SelectPage(2));
    EXPECT_EQ(host.dropped, std::vector<int>{1});
}

}  // namespace
