// Scrolling a list's band window over a fake of 10,000 rows: line, window
// and jump sequences, the coordinate window's rebases, the thumb estimate
// and its scale, columns across, and the drag edges.
#include "ListScrollModel.h"

#include "ProcessController.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Rows keyed 0..count-1, each `height` high unless listed otherwise.
class FakeRows : public IListBandSource {
public:
    explicit FakeRows(uint64_t count, int height = 40) : m_count(count), m_height(height) {}

    std::optional<ListBandRow> PreviousBand(const ListBand& band) override {
        return band.key == 0 ? std::nullopt : Row(band.key - 1);
    }
    std::optional<ListBandRow> NextBand(const ListBand& band) override {
        return band.key + 1 >= m_count ? std::nullopt : Row(band.key + 1);
    }
    std::optional<ListBandRow> FirstBand() override { return m_count ? Row(0) : std::nullopt; }
    std::optional<ListBandRow> LastBand(bool& foundLast) override {
        foundLast = m_count > 0;
        return m_count ? Row(m_count - 1) : std::nullopt;
    }
    std::optional<ListBandRow> BandAt(uint64_t rowKey) override {
        sawJumpController = IsProcessControllerKind(ProcessControllerInfo(1, TRUE, TRUE, FALSE, nullptr, 0));
        if (missing.count(rowKey) || rowKey >= m_count) {
            return std::nullopt;
        }
        return Row(rowKey);
    }
    uint64_t AvailableRowCount() const override { return available ? available : m_count; }
    bool IsFetchComplete() const override { return complete; }
    uint64_t RowKeyAtPosition(uint64_t position) override { return position; }

    uint64_t available = 0;
    bool complete = true;
    std::set<uint64_t> missing;
    bool sawJumpController = false;

private:
    std::optional<ListBandRow> Row(uint64_t key) const { return ListBandRow{key, m_height}; }
    uint64_t m_count;
    int m_height;
};

// A body of 400 units under 20 units of column titles, 500 wide.
const CRect kBody(0, 20, 500, 420);

ListScrollModel Filled(FakeRows& rows) {
    ListScrollModel list(rows, kBody, 0, 0, {});
    list.Fill();
    return list;
}

uint64_t HeadKey(const ListScrollModel& list) { return list.Bands().front().key; }
uint64_t TailKey(const ListScrollModel& list) { return list.Bands().back().key; }
int ShownBottom(const ListScrollModel& list) {
    return list.ShownTop(list.Bands().back()) + list.Bands().back().height;
}

}  // namespace

TEST(ListScrollModel, FirstWindowAndThumbEstimate) {
    FakeRows rows(10000);
    ListScrollModel list = Filled(rows);
    EXPECT_EQ(10u, list.Bands().size());
    EXPECT_EQ(0, list.VerticalBar().min);
    EXPECT_EQ(10000, list.VerticalBar().max);
    EXPECT_EQ(0, list.VerticalBar().pos);

    // A fetch still running leaves room for a fifth more rows plus one.
    FakeRows running(10000);
    running.complete = false;
    EXPECT_EQ(12001, Filled(running).VerticalBar().max);

    // Past 2^31 rows the positions are scaled.
    FakeRows huge(3000000000ull);
    ListScrollModel big = Filled(huge);
    EXPECT_EQ(2u, big.Scale());
    EXPECT_EQ(2147483647, big.VerticalBar().max);
    big.OnVScroll(4, 1200000000);  // the lower half: the row ends at the bottom
    EXPECT_EQ(2400000000u, TailKey(big));
    EXPECT_EQ(kBody.bottom, ShownBottom(big));

    // All rows in one window: no range.
    FakeRows few(5);
    ListScrollModel small = Filled(few);
    EXPECT_EQ(0, small.VerticalBar().max);
}

TEST(ListScrollModel, LineDownRebasesBeforeTheSixteenBitEdge) {
    FakeRows rows(10000);
    ListScrollModel list = Filled(rows);
    for (uint64_t step = 1; step <= 9990; ++step) {
        list.OnVScroll(1, 0);
        ASSERT_EQ(step, HeadKey(list));
        // The rows on screen never jump: the head is at the body's top.
        ASSERT_EQ(kBody.top, list.ShownTop(list.Bands().front()));
        ASSERT_LE(list.Bands().back().Bottom(), ListScrollModel::kHighest - kBody.Height());
    }
    // 400,000 units through a window of 32,767: a dozen rebases.
    EXPECT_GE(list.Rebases(), 12);
    EXPECT_LE(list.Rebases(), 13);
    EXPECT_EQ(9999u, TailKey(list));
    EXPECT_EQ(9999, list.VerticalBar().max);  // the end's key position
    EXPECT_EQ(9999, list.VerticalBar().pos);

    // Past the end nothing moves.
    list.OnVScroll(1, 0);
    EXPECT_EQ(9990u, HeadKey(list));
}

TEST(ListScrollModel, LineUpRebasesBeforeTheSixteenBitEdge) {
    FakeRows rows(10000);
    ListScrollModel list = Filled(rows);
    list.OnVScroll(7, 0);
    const int before = list.Rebases();
    for (uint64_t head = 9989; head > 8000; --head) {
        list.OnVScroll(0, 0);
        ASSERT_EQ(head, HeadKey(list));
        ASSERT_EQ(kBody.top, list.ShownTop(list.Bands().front()));
        ASSERT_GE(list.Bands().front().top, kBody.Height() + ListScrollModel::kLowest);
        ASSERT_LE(list.Bands().size(), 11u);
    }
    EXPECT_GE(list.Rebases() - before, 2);
    list.OnVScroll(6, 0);
    const auto first = list.Bands();
    list.OnVScroll(0, 0);  // before the first row nothing moves
    EXPECT_EQ(0u, HeadKey(list));
    EXPECT_EQ(first.size(), list.Bands().size());
}

TEST(ListScrollModel, WindowAndJumpSequence) {
    struct Step {
        int code;
        int position;
        uint64_t head;
        uint64_t tail;
    };
    const Step steps[] = {
        // A window down keeps the old tail and the band above it: the band
        // that ends exactly at the window's height does not count as past it.
        {3, 0, 8, 18},
        {3, 0, 17, 27},
        {2, 0, 8, 18},      // a window up; a band that begins at the bottom edge stays
        {5, 5000, 8, 18},   // thumb tracking changes nothing
        {8, 0, 8, 18},      // nor does the end of a scroll
        {4, 1000, 1000, 1009},  // upper half: the row at the top
        {4, 8000, 7991, 8000},  // lower half: the row at the bottom
        {7, 0, 9990, 9999},     // the last rows, the last at the bottom
        {3, 0, 9990, 9999},     // at the end: only whole bands stay
        {6, 0, 0, 9},
        {2, 0, 0, 9},           // nothing before the first row
    };
    FakeRows rows(10000);
    ListScrollModel list = Filled(rows);
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "code " << s.code << " at " << s.position);
        list.OnVScroll(s.code, s.position);
        EXPECT_EQ(s.head, HeadKey(list));
        EXPECT_EQ(s.tail, TailKey(list));
        EXPECT_EQ(kBody.top, list.ShownTop(list.Bands().front()));
        EXPECT_EQ(0, list.ScrollOffset().y);
    }
}

TEST(ListScrollModel, WindowDownEdges) {
    // The last band ends above the body's bottom and none follows.
    FakeRows few(5);
    ListScrollModel small = Filled(few);
    small.OnVScroll(3, 0);
    EXPECT_EQ(0, small.Rebases());
    EXPECT_EQ(5u, small.Bands().size());

    // The end reached while filling: the last bands that fit whole stay,
    // the first of them at the top (bands of 70: five fit in 400).
    FakeRows rows(14, 70);
    ListScrollModel list = Filled(rows);  // rows 0..5, row 5 cut
    list.OnVScroll(3, 0);                  // rows 5..10, row 10 cut
    list.OnVScroll(3, 0);
    EXPECT_EQ(9u, HeadKey(list));
    EXPECT_EQ(13u, TailKey(list));
    EXPECT_LE(ShownBottom(list), kBody.bottom);

}

TEST(ListScrollModel, JumpToTheLastRowsShowsWholeBandsOnly) {
    FakeRows rows(100, 70);
    ListScrollModel list = Filled(rows);
    list.OnVScroll(7, 0);
    EXPECT_EQ(99u, TailKey(list));
    EXPECT_EQ(5u, list.Bands().size());  // 350 of 400: a sixth would be cut at the top
    EXPECT_EQ(kBody.top, list.ShownTop(list.Bands().front()));
}

TEST(ListScrollModel, JumpWithoutTargetBandKeepsTheWindow) {
    FakeRows rows(10000);
    rows.missing.insert(4000);
    ListScrollModel list = Filled(rows);
    list.OnVScroll(4, 1000);
    const auto before = list.Bands();
    const ListScrollBar bar = list.VerticalBar();
    list.OnVScroll(4, 4000);
    ASSERT_EQ(before.size(), list.Bands().size());
    EXPECT_EQ(before.front().key, HeadKey(list));
    EXPECT_EQ(bar.max, list.VerticalBar().max);
    EXPECT_EQ(bar.pos, list.VerticalBar().pos);
    // And the list goes on scrolling.
    list.OnVScroll(1, 0);
    EXPECT_EQ(1001u, HeadKey(list));
}

TEST(ListScrollModel, JumpRunsUnderTheActivityController) {
    FakeRows rows(10000);
    ListScrollModel list = Filled(rows);
    list.OnVScroll(4, 3000);
    EXPECT_TRUE(rows.sawJumpController);
    EXPECT_TRUE(IsProcessControllerKind(ProcessControllerInfo(0, TRUE, TRUE, FALSE, nullptr, 0)));
}

TEST(ListScrollModel, EmptyListIgnoresEveryNotification) {
    FakeRows none(0);
    ListScrollModel list = Filled(none);
    for (int code = 0; code <= 8; ++code) {
        list.OnVScroll(code, 10);
    }
    EXPECT_TRUE(list.Bands().empty());
    EXPECT_EQ(0, list.VerticalBar().max);
}

TEST(ListScrollModel, ColumnsAcross) {
    struct Step {
        int code;
        int position;
        int first;
        int offsetX;
    };
    // Six columns, five shown: 100, 600, 100, 100, 100 in a body 500 wide.
    const Step steps[] = {
        {1, 0, 1, -100},
        {3, 0, 2, -700},  // column 1 alone is wider than the body
        {2, 0, 1, -100},
        {7, 0, 5, -100},  // the last column is not shown: no scroll
        {0, 0, 4, -900},
        {6, 0, 0, 0},
        {0, 0, 0, 0},     // before the first column nothing moves
        {3, 0, 1, -100},
        {4, 3, 3, -800},
        {5, 0, 3, -800},
    };
    FakeRows rows(100);
    ListScrollModel list(rows, kBody, 0, 6, {100, 600, 100, 100, 100});
    list.Fill();
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "code " << s.code);
        list.OnHScroll(s.code, s.position);
        EXPECT_EQ(s.first, list.FirstVisibleColumn());
        EXPECT_EQ(s.offsetX, list.ScrollOffset().x);
    }
    // A scroll across moves the header and titles with the columns.
    ASSERT_FALSE(list.PixelScrolls().empty());
    EXPECT_TRUE(list.PixelScrolls().back().fromListTop);

    list.SetFirstVisibleColumn(99);
    EXPECT_EQ(0, list.FirstVisibleColumn());  // 5 is not shown: back to 0
    list.SetFirstVisibleColumn(2);
    EXPECT_EQ(2, list.FirstVisibleColumn());
    EXPECT_EQ(-700, list.ScrollOffset().x);
}

TEST(ListScrollModel, DragEdges) {
    FakeRows rows(10000);
    ListScrollModel list(rows, kBody, 0, 3, {100, 100, 100});
    list.Fill();
    const CSize client(500, 440);
    const CSize bar(16, 16);
    auto at = [&](int x, int y) { return list.GetAutoScrollDirection(CPoint(x, y), client, bar, true, true); };
    EXPECT_FALSE(at(-1, 100));
    EXPECT_FALSE(at(250, 441));
    EXPECT_FALSE(at(5, 100));      // at the first column nothing is left
    ASSERT_TRUE(at(495, 100));
    EXPECT_FALSE(at(495, 100)->vertical);
    EXPECT_EQ(1, at(495, 100)->direction);
    EXPECT_FALSE(at(250, 5));      // at the first row nothing is above
    ASSERT_TRUE(at(250, 435));
    EXPECT_TRUE(at(250, 435)->vertical);
    EXPECT_EQ(1, at(250, 435)->direction);
    EXPECT_FALSE(at(250, 200));    // away from the edges: the timer stops
    list.OnVScroll(3, 0);
    ASSERT_TRUE(at(250, 5));
    EXPECT_EQ(0, at(250, 5)->direction);
    EXPECT_FALSE(list.GetAutoScrollDirection(CPoint(250, 5), client, bar, true, false));
}

TEST(ListScrollModel, AutoScrollTicksUntilThePointLeavesTheEdges) {
    FakeRows rows(10000);
    ListScrollModel list = Filled(rows);
    const CSize client(500, 440);
    const CSize bar(16, 16);
    EXPECT_TRUE(list.AutoScrollTick(CPoint(250, 435), client, bar, false, true));
    EXPECT_TRUE(list.AutoScrollTick(CPoint(250, 435), client, bar, false, true));
    EXPECT_EQ(2u, HeadKey(list));
    EXPECT_TRUE(list.AutoScrollTick(CPoint(250, 3), client, bar, false, true));
    EXPECT_EQ(1u, HeadKey(list));
    EXPECT_FALSE(list.AutoScrollEnded());
    // Released away from the edges: the next tick ends it.
    EXPECT_FALSE(list.AutoScrollTick(CPoint(250, 200), client, bar, false, true));
    EXPECT_TRUE(list.AutoScrollEnded());
    EXPECT_EQ(1u, HeadKey(list));
}
