// The list scrolling model over the bands of a real list instance: the
// grouped revenue list of the sample database (the revenue of each region
// and product line in 2021, with a header and a footer per region and a
// footer object) on SQLite. Scrolling line by line to the end and back
// shows every band once, in the order the band builders make them, also
// when the band source keeps little more than the window's bands; a jump
// to the middle of the bar shows the row at that position.
#include "output/instances/tests/engine/ListEngineTest.h"

#include "view/ListInstanceBandSource.h"
#include "view/ListScroller.h"
#include "view/ListScrollModel.h"

#include "output/instances/InListFr.h"
#include "output/instances/InListFrLayout.h"

#include "layout/model/AtListFr.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace sqlq;

namespace {

constexpr int kColumnWidth = 300;

class RevenueListScrolling : public insttest::ListEngineTest {
protected:
    void SetUp() override {
        ListEngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        CObList columns;
        m_pList = AddRevenueList(columns, kColumnWidth);
        ASSERT_NE(m_pList, nullptr);
        // The first page runs the query.
        m_pFirstPage.reset(static_cast<InListFr*>(
            m_pList->FormatListInstance(m_dc.get(), POINT{0, 0}, 0, nullptr, FORM_PAGE_FIRST, nullptr)));
        ASSERT_NE(m_pFirstPage, nullptr);
        m_pInstance = std::make_unique<InListFr>(m_dc.get(), m_pList, POINT{0, 0}, 0, nullptr);
        m_pSource = std::make_unique<ListInstanceBandSource>(*m_pList, m_dc.get(), *m_pInstance);
    }
    void TearDown() override {
        m_pSource.reset();
        m_pInstance.reset();
        m_pFirstPage.reset();
        ListEngineTest::TearDown();
    }

    static std::string Shape(const ListInst& band) { return BandShape(band); }
    std::string Shape(const ListBand& band) const {
        const ListInst* pBand = m_pSource->FindBand(band);
        return pBand != nullptr ? Shape(*pBand) : "unknown";
    }
    // Every band of the list, walked with the band builders alone.
    std::vector<std::string> AllBands() {
        InListFr inst(m_dc.get(), m_pList, POINT{0, 0}, 0, nullptr);
        ListBandSequence bands(*m_pList, m_dc.get(), inst);
        std::vector<std::string> all;
        for (std::unique_ptr<ListInst> pBand(bands.FirstBand(0)); pBand != nullptr;) {
            all.push_back(Shape(*pBand));
            int y = pBand->GetTop() + pBand->GetHeight();
            pBand.reset(bands.NextBand(y, *pBand));
        }
        return all;
    }
    ListScrollModel Model() {
        return ListScrollModel(*m_pSource, CRect(0, 0, 1600, 200), 0, 5, std::vector<int>(5, kColumnWidth));
    }

    void CheckToTheEndAndBack();

    AtListFr* m_pList = nullptr;
    size_t m_heldAfterWalk = 0;
    size_t m_windowAfterWalk = 0;
    std::unique_ptr<InListFr> m_pFirstPage;
    std::unique_ptr<InListFr> m_pInstance;
    std::unique_ptr<ListInstanceBandSource> m_pSource;
};

// Walks the window to the end and back a line at a time.
void RevenueListScrolling::CheckToTheEndAndBack() {
    const EngineRows rows = m_oracle.Rows(PlainRevenueSql(2021));
    ASSERT_GT(rows.size(), 10u);
    const std::vector<std::string> all = AllBands();
    ListScrollModel list = Model();
    list.Fill();
    ASSERT_FALSE(list.Bands().empty());
    ASSERT_LT(list.Bands().size(), all.size()) << "the window shows a part of the list";

    // The window's heads, one line at a time in the direction (0 up, 1
    // down), until the head stays.
    auto heads = [&](int nDirection) {
        std::vector<std::string> seen{Shape(list.Bands().front())};
        for (size_t n = 0; n <= all.size(); ++n) {
            list.OnVScroll(nDirection, 0);
            const std::string head = Shape(list.Bands().front());
            if (head == seen.back()) break;
            seen.push_back(head);
        }
        return seen;
    };
    // Down, the head moves one band at a time; at the end the window holds
    // the rest.
    std::vector<std::string> down = heads(1);
    for (size_t n = 1; n < list.Bands().size(); ++n) down.push_back(Shape(list.Bands()[n]));
    EXPECT_EQ(down, all);
    std::vector<std::string> rowBands;
    std::copy_if(down.begin(), down.end(), std::back_inserter(rowBands), [](const std::string& s) { return s[0] == 'R'; });
    ASSERT_EQ(rowBands.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rowBands[r], "R0 " + std::to_string(r));

    // And back up to the first band.
    std::vector<std::string> up = heads(0);
    std::reverse(up.begin(), up.end());
    ASSERT_LE(up.size(), all.size());
    EXPECT_EQ(up, std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(up.size())));
    EXPECT_EQ(up.front(), all.front());
    EXPECT_EQ(list.VerticalBar().pos, list.VerticalBar().min);
    m_heldAfterWalk = m_pSource->HeldBandCount();
    m_windowAfterWalk = list.Bands().size();
}

TEST_P(RevenueListScrolling, ToTheEndAndBackShowsEveryBandOnceInOrder) { CheckToTheEndAndBack(); }

// A source that keeps hardly more than the window's bands builds again
// what it let go, and the walk shows the same bands in the same order.
TEST_P(RevenueListScrolling, ASourceThatLetsBandsGoShowsTheSameWalk) {
    m_pSource = std::make_unique<ListInstanceBandSource>(*m_pList, m_dc.get(), *m_pInstance, 2);
    CheckToTheEndAndBack();
    EXPECT_LE(m_heldAfterWalk, m_windowAfterWalk + 2);
}

TEST_P(RevenueListScrolling, AJumpToTheMiddleShowsTheRowAtThatPosition) {
    const EngineRows rows = m_oracle.Rows(PlainRevenueSql(2021));
    ASSERT_GT(rows.size(), 10u);
    ListScrollModel list = Model();
    list.Fill();
    list.OnVScroll(7, 0);  // to the end: every row is fetched and counted
    ASSERT_EQ(list.Scale(), 1u);
    const int nMiddle = static_cast<int>(rows.size() / 2);
    list.OnVScroll(4, nMiddle);
    std::vector<std::string> shown;
    for (const ListBand& band : list.Bands()) shown.push_back(Shape(band));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "R0 " + std::to_string(nMiddle)), shown.end())
        << ::testing::PrintToString(shown);
    // The lower half: the row ends the window, after the header of the
    // region it opens (the band built for its position).
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "H1 " + std::to_string(nMiddle));
    EXPECT_EQ(shown.back(), "R0 " + std::to_string(nMiddle));
}

// The page's own list instance scrolled: the instance shows the window's
// bands at their places (from the body's top, one after the other), by
// lines, to the end and back to the start; the first and last rows shown
// follow.
TEST_P(RevenueListScrolling, TheScrollerHandsTheWindowsBandsToThePagesInstance) {
    const EngineRows rows = m_oracle.Rows(PlainRevenueSql(2021));
    ASSERT_GT(rows.size(), 10u);
    InListFr& page = *m_pFirstPage;
    ListScroller scroller(page, m_dc.get(), SIZE{40, 40});
    auto expectContiguous = [&] {
        ASSERT_GT(page.GetBandCount(), 0u);
        EXPECT_LE(page.GetBand(0)->GetTop(), 0);
        for (size_t n = 1; n < page.GetBandCount(); ++n)
            EXPECT_EQ(page.GetBand(n)->GetTop(), page.GetBand(n - 1)->GetTop() + page.GetBand(n - 1)->GetHeight());
    };
    expectContiguous();
    ASSERT_TRUE(scroller.FirstShownRowKey().has_value());
    EXPECT_EQ(*scroller.FirstShownRowKey(), 0u);
    // A line down: the window's head goes, the row after it shows first.
    ASSERT_TRUE(scroller.OnVScroll(1, 0));
    ASSERT_TRUE(scroller.OnVScroll(1, 0));
    expectContiguous();
    EXPECT_GE(*scroller.FirstShownRowKey(), 0u);
    // Thumb tracking moves nothing.
    EXPECT_FALSE(scroller.OnVScroll(5, 3));
    ASSERT_TRUE(scroller.OnVScroll(7, 0));
    expectContiguous();
    EXPECT_EQ(*scroller.LastShownRowKey(), rows.size() - 1);
    ASSERT_TRUE(scroller.OnVScroll(6, 0));
    EXPECT_EQ(*scroller.FirstShownRowKey(), 0u);
    EXPECT_FALSE(scroller.OnVScroll(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Engines, RevenueListScrolling, ::testing::Values("SQLite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
