// The selection's rectangle tracker on a plain pixel DC: the grid rounding,
// the handles a rectangle shows for its size and style, the mirrored hit
// codes of an inverted rectangle, and the resize as the window drives it
// (moves, button-up, Escape), with and without the grid.
#include "view/RectTracker.h"

#include "GdiDC.h"

#include <gtest/gtest.h>

namespace {

TEST(SnapToGridTest, RoundsHalfDownAndNeverAwayFromZero) {
    struct Case {
        int value;
        int grid;
        int expected;
    };
    const Case cases[] = {{14, 10, 10}, {15, 10, 10}, {16, 10, 20}, {-16, 10, -10}, {-14, 10, -10},
                          {0, 10, 0},   {20, 10, 20}, {7, 0, 7},    {11, 3, 12}};
    for (const Case& c : cases) EXPECT_EQ(SnapToGrid(c.value, c.grid), c.expected) << c.value << " on " << c.grid;
    RECT rect{14, 15, 16, 26};
    SnapRectToGrid(rect, 10);
    EXPECT_EQ(CRect(rect), CRect(10, 10, 20, 30));
}

class RectTrackerTest : public ::testing::Test {
protected:
    // One logical unit a pixel.
    std::unique_ptr<CDC> m_pDC = CDC::CreateImage(400, 400);
};

TEST_F(RectTrackerTest, HandlesFollowTheStyleAndTheSize) {
    const int s = CZelRectTracker::SharedHandleSize();
    ASSERT_EQ(s, 6);
    struct Case {
        UINT style;
        CRect rect;
        UINT mask;
    };
    const Case cases[] = {
        {kTrackGreyLine | kTrackResizeInside, CRect(0, 0, 100, 100), 0xFF},
        // Less than three handles and 5 pixels across: only side handles.
        {kTrackResizeInside, CRect(0, 0, 3 * s + 4, 100), 0xF0},
        {kTrackResizeInside, CRect(0, 0, 3 * s + 5, 100), 0xFF},
        {kTrackResizeInside, CRect(0, 0, 100, 3 * s + 4), 0xF0},
        {kTrackResizeInside | kTrackOnlyTopBottom, CRect(0, 0, 100, 100), 0x50},
        {kTrackResizeInside | kTrackOnlyLeftRight, CRect(0, 0, 100, 100), 0xA0},
        {kTrackResizeInside | kTrackOnlyTopBottom | kTrackOnlyLeftRight, CRect(0, 0, 100, 100), 0},
    };
    for (const Case& c : cases) {
        CZelRectTracker tracker(c.rect, c.style);
        EXPECT_EQ(tracker.GetHandleMask(c.rect), c.mask) << c.rect.Width() << "x" << c.rect.Height();
    }
    // A short side gives half its length as the handle size.
    CZelRectTracker small(CRect(0, 0, 8, 100), kTrackResizeInside);
    EXPECT_EQ(small.GetHandleSize(CRect(0, 0, 8, 100)), 4);
    CZelRectTracker outside(CRect(0, 0, 8, 100), kTrackResizeOutside);
    EXPECT_EQ(outside.GetHandleSize(CRect(0, 0, 8, 100)), s);
}

TEST_F(RectTrackerTest, HitTestsTheHandlesTheInsideAndMirrorsAnInvertedRectangle) {
    const CRect rect(100, 100, 200, 160);
    CZelRectTracker tracker(rect, kTrackGreyLine | kTrackResizeInside);
    struct Case {
        CPoint point;
        int hit;
    };
    const Case cases[] = {{{101, 101}, kHitTopLeft}, {{198, 101}, kHitTopRight}, {{198, 158}, kHitBottomRight},
                          {{101, 158}, kHitBottomLeft}, {{150, 101}, kHitTop},   {{198, 130}, kHitRight},
                          {{150, 158}, kHitBottom},   {{101, 130}, kHitLeft},    {{150, 130}, kHitMiddle},
                          {{90, 90}, kHitNothing},    {{300, 130}, kHitNothing}};
    for (const Case& c : cases) EXPECT_EQ(tracker.HitTest(c.point, *m_pDC), c.hit) << c.point.x << "," << c.point.y;
    EXPECT_EQ(tracker.GetCursorAt(CPoint(101, 101), *m_pDC), kCursorSizeNWSE);
    EXPECT_EQ(tracker.GetCursorAt(CPoint(150, 101), *m_pDC), kCursorSizeNS);
    EXPECT_EQ(tracker.GetCursorAt(CPoint(150, 130), *m_pDC), kCursorTrack);

    // The same rectangle with left and right swapped: the corner shown at
    // the top-left is the raw top-right handle, which normalises back.
    const CRect inverted(200, 100, 100, 160);
    CZelRectTracker mirrored(inverted, kTrackGreyLine | kTrackResizeInside);
    const int nRaw = mirrored.HitTestHandles(CPoint(101, 101), inverted);
    EXPECT_EQ(nRaw, kHitTopRight);
    EXPECT_EQ(CZelRectTracker::NormalizeHit(nRaw, inverted), kHitTopLeft);
    EXPECT_EQ(CZelRectTracker::NormalizeHit(kHitBottomLeft, CRect(0, 50, 10, 0)), kHitTopLeft);
    EXPECT_EQ(CZelRectTracker::NormalizeHit(kHitMiddle, inverted), kHitMiddle);
    EXPECT_EQ(mirrored.GetCursorAt(CPoint(101, 101), *m_pDC), kCursorSizeNWSE);
}

TEST_F(RectTrackerTest, AResizeMovesTheHandlesSidesAndEscapeRestoresTheRectangle) {
    const CRect start(100, 100, 200, 160);
    CZelRectTracker tracker(start, kTrackGreyLine | kTrackResizeInside);
    // The right handle: only the right side moves.
    ASSERT_TRUE(tracker.BeginTrack(CPoint(198, 130), *m_pDC));
    EXPECT_TRUE(tracker.IsTracking());
    tracker.TrackMove(CPoint(230, 150));
    ASSERT_NE(tracker.GetFocusRect(), nullptr);
    EXPECT_EQ(*tracker.GetFocusRect(), CRect(100, 100, 232, 160));
    EXPECT_TRUE(tracker.EndTrack(CPoint(238, 150), *m_pDC));
    EXPECT_EQ(tracker.Rect(), CRect(100, 100, 240, 160));
    EXPECT_EQ(tracker.GetFocusRect(), nullptr);

    // Escape in the middle of a resize.
    ASSERT_TRUE(tracker.BeginTrack(CPoint(101, 101), *m_pDC));
    tracker.TrackMove(CPoint(50, 40));
    tracker.CancelTrack();
    EXPECT_FALSE(tracker.IsTracking());
    EXPECT_EQ(tracker.Rect(), CRect(100, 100, 240, 160));

    // A press and release without a move changes nothing.
    ASSERT_TRUE(tracker.BeginTrack(CPoint(150, 130), *m_pDC));
    EXPECT_FALSE(tracker.EndTrack(CPoint(170, 130), *m_pDC));
    EXPECT_EQ(tracker.Rect(), CRect(100, 100, 240, 160));
    // Nothing hit: no track.
    EXPECT_FALSE(tracker.BeginTrack(CPoint(10, 10), *m_pDC));
}

TEST_F(RectTrackerTest, TheGridSnapsTheMovedSidesButNotAMove) {
    // Grid 27 logical units is 10 pixels at 100/270.
    GridSnap snap;
    snap.bSnap = true;
    snap.nGrid = 27;
    CZelRectTracker tracker(CRect(103, 103, 203, 163), kTrackGreyLine | kTrackResizeInside);
    tracker.SetGridSnap(snap);
    ASSERT_TRUE(tracker.BeginTrack(CPoint(201, 161), *m_pDC));  // bottom-right
    tracker.TrackMove(CPoint(244, 186));
    EXPECT_TRUE(tracker.EndTrack(CPoint(244, 186), *m_pDC));
    // The right and bottom sides land on the grid; left and top stay.
    EXPECT_EQ(tracker.Rect(), CRect(103, 103, 250, 190));

    ASSERT_TRUE(tracker.BeginTrack(CPoint(150, 150), *m_pDC));  // inside: a move
    tracker.TrackMove(CPoint(157, 154));
    EXPECT_TRUE(tracker.EndTrack(CPoint(157, 154), *m_pDC));
    EXPECT_EQ(tracker.Rect(), CRect(110, 107, 257, 194));
}

}  // namespace
