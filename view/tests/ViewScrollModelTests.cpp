// Scroll sequences of page layout, bar state on resizes, and where the
// bars and page buttons go.
#include "ViewScrollModel.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// 1000 x 3000 pixels in a 400 x 500 page area with 16-pixel bars:
// ranges 616 across (600 + the vertical bar) and 2516 down.
ViewScrollModel Tall() {
    auto screen = CDC::CreateScreenInformation();
    ViewScrollModel model(CSize(16, 16));
    model.SetClientSize(CSize(400, 500));
    model.SetScrollSizes(*screen, MM_TEXT, CSize(1000, 3000));
    return model;
}

}  // namespace

TEST(ViewScrollModel, StepsAndRanges) {
    ViewScrollModel model = Tall();
    EXPECT_TRUE(model.HorizontalNeeded());
    EXPECT_TRUE(model.VerticalNeeded());
    EXPECT_EQ(616, model.Horizontal().max);
    EXPECT_EQ(2516, model.Vertical().max);
    EXPECT_EQ(CSize(100, 300), model.PageStep());  // a tenth of the total
    EXPECT_EQ(CSize(10, 30), model.LineStep());    // a tenth of the page

    // MM_LOMETRIC on the 96-dpi screen: heights come out positive.
    auto screen = CDC::CreateScreenInformation();
    EXPECT_TRUE(model.SetScrollSizes(*screen, MM_LOMETRIC, CSize(2540, 2540), CSize(254, 254)));
    EXPECT_EQ(CSize(960, 959), model.TotalDevice());  // the screen is 286 mm of 1080 pixels high
    EXPECT_EQ(CSize(96, 96), model.PageStep());
    EXPECT_EQ(CSize(9, 9), model.LineStep());
    EXPECT_NE(MM_LOMETRIC, screen->GetMapMode());  // the DC is given back as it was
    EXPECT_FALSE(model.SetScrollSizes(*screen, MM_LOMETRIC, CSize(-5, 2540)));
    EXPECT_EQ(0, model.TotalDevice().cx);
}

TEST(ViewScrollModel, ScrollSequence) {
    struct Step {
        bool vertical;
        int code;
        int pos;
        bool scrolls;
        CPoint after;
    };
    const Step steps[] = {
        {true, SB_LINEDOWN, 0, true, {0, 30}},
        {true, SB_PAGEDOWN, 0, true, {0, 330}},
        {true, SB_BOTTOM, 0, true, {0, 2516}},  // INT_MAX clamped to the range
        {true, SB_LINEDOWN, 0, false, {0, 2516}},
        {true, SB_THUMBTRACK, 100, false, {0, 2516}},  // dragging does not scroll
        {true, SB_ENDSCROLL, 0, false, {0, 2516}},
        {true, SB_THUMBPOSITION, 100, true, {0, 100}},
        {false, SB_PAGEDOWN, 0, true, {100, 100}},
        {false, SB_BOTTOM, 0, true, {616, 100}},
        {false, SB_TOP, 0, true, {0, 100}},
        {true, SB_TOP, 0, true, {0, 0}},
        {true, SB_LINEUP, 0, false, {0, 0}},
        {true, SB_PAGEUP, 0, false, {0, 0}},
    };
    ViewScrollModel model = Tall();
    model.TakeScrolled();
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "code " << s.code << (s.vertical ? " down" : " across"));
        const CPoint before = model.DevicePosition();
        const bool scrolled = s.vertical ? model.OnVScroll(s.code, s.pos) : model.OnHScroll(s.code, s.pos);
        EXPECT_EQ(s.scrolls, scrolled);
        EXPECT_EQ(s.after, model.DevicePosition());
        EXPECT_EQ(before - model.DevicePosition(), model.TakeScrolled());  // the contents move the other way
    }
}

TEST(ViewScrollModel, ResizeKeepsPositionsInRange) {
    ViewScrollModel model = Tall();
    model.OnVScroll(SB_BOTTOM, 0);
    model.OnHScroll(SB_BOTTOM, 0);
    // Larger: the vertical range shrinks and the position follows.
    model.SetClientSize(CSize(400, 2000));
    EXPECT_EQ(1016, model.Vertical().max);
    EXPECT_EQ(1016, model.DevicePosition().y);
    // Wider than the total: no horizontal bar, position 0, the vertical
    // range grows by the bar once more.
    model.SetClientSize(CSize(1200, 2000));
    EXPECT_FALSE(model.HorizontalNeeded());
    EXPECT_EQ(0, model.DevicePosition().x);
    EXPECT_EQ(1016, model.Vertical().max);
    EXPECT_FALSE(model.OnHScroll(SB_LINEDOWN, 0));

    // Too small for bars: disabled, and nothing scrolls.
    model.SetClientSize(CSize(10, 300));
    EXPECT_FALSE(model.Vertical().enabled);
    EXPECT_FALSE(model.OnScrollBy(CSize(0, 10)));
    // No area at all: no update whatever.
    ViewScrollModel fresh(CSize(16, 16));
    fresh.SetClientSize(CSize(400, 500));
    fresh.SetClientSize(CSize(0, 500));
    EXPECT_TRUE(fresh.Vertical().enabled);
}

TEST(ViewScrollModel, ScrollToPositionAndPrepareDC) {
    ViewScrollModel model = Tall();
    auto screen = CDC::CreateScreenInformation();
    model.ScrollToPosition(*screen, CPoint(5000, 200));
    EXPECT_EQ(CPoint(616, 200), model.DevicePosition());

    auto dc = CDC::CreateImage(100, 100);
    model.PrepareDC(*dc);
    EXPECT_EQ(CPoint(-616, -200), dc->GetViewportOrg());
    auto printer = CDC::CreateReferencePrinter();
    model.PrepareDC(*printer);
    EXPECT_EQ(MM_TEXT, printer->GetMapMode());
    EXPECT_EQ(CPoint(0, 0), printer->GetViewportOrg());  // printing keeps no scroll offset
}

TEST(ViewScrollModel, BarAndButtonPlaces) {
    const CRect inner = InnerClientRect(CRect(0, 0, 500, 400), 17);
    EXPECT_EQ(CRect(0, 0, 484, 384), inner);
    const ScrollBarRects bars = PlaceScrollBars(inner, 17);
    EXPECT_EQ(CRect(484, 17, 501, 367), bars.vertical);
    EXPECT_EQ(CRect(17, 384, 467, 401), bars.horizontal);
    const auto buttons = PageButtonRects(inner);
    EXPECT_EQ(CRect(484, 0, 500, 17), buttons[0]);    // previous page
    EXPECT_EQ(CRect(484, 367, 500, 384), buttons[1]);  // next page
    EXPECT_EQ(CRect(0, 384, 17, 400), buttons[2]);    // previous panel
    EXPECT_EQ(CRect(467, 384, 484, 400), buttons[3]);  // next panel
}

TEST(ViewScrollModel, ResizeMovesOnlyWhatChanged) {
    PageLayoutPlacement placement;
    EXPECT_EQ(6, placement.Place(CRect(0, 0, 484, 384), 17));
    EXPECT_EQ(0, placement.Place(CRect(0, 0, 484, 384), 17));
    // Taller: the vertical bar grows and the bottom row moves; the
    // previous-page button stays.
    EXPECT_EQ(5, placement.Place(CRect(0, 0, 484, 484), 17));
    EXPECT_EQ(CRect(484, 0, 500, 17), placement.Buttons()[0]);

    EXPECT_EQ(CRect(0, 0, 516, 400), CalcOutsideWindowRect(CRect(0, 0, 500, 400), CSize(300, 900), CSize(16, 16)));
    EXPECT_EQ(CRect(0, 0, 516, 416), CalcOutsideWindowRect(CRect(0, 0, 500, 400), CSize(900, 900), CSize(16, 16)));
    EXPECT_EQ(CRect(0, 0, 500, 400), CalcOutsideWindowRect(CRect(0, 0, 500, 400), CSize(500, 400), CSize(16, 16)));
}
