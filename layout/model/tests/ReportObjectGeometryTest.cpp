// The size setters of report objects, the allowed size modes, hidden flags,
// page-position suppression and measuring content.
#include "layout/model/AtRect.h"

#include "LayoutModelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A kind that allows every size mode (as text frames do) and measures to a
// given size.
class ContentObject : public AtRect {
public:
    // The base class refuses modes above 1 without any error, so without these overrides Prepare
    // could not put an object into mode 2 or 3.
    BOOL IsHorizontalModeAllowed(int) override { return TRUE; }
    BOOL IsVerticalModeAllowed(int) override { return TRUE; }
    // Stands in for real measuring: it counts the calls, notes the row asked for and answers with
    // the preset extent, so tests can check both the resulting size and how often content was
    // measured.
    void GetExtent(CDC*, DWORD dwRow, BOOL, BOOL, SIZE& rSize) override {
        ++measured;
        rows.push_back(dwRow);
        rSize = extent;
    }
    // Zero in both directions means the content measures nothing, which is the case that leads to
    // the default size.
    SIZE extent{0, 0};
    int measured = 0;
    std::vector<DWORD> rows;
};

// The state before a setter runs. Mode 0 is a fixed size and mode 3 takes the size from the
// content, where a size of 0 means not measured yet.
struct Start {
    int h, v, width, height;
};

// The order matters. The mode setters clear the size of their direction, so the sizes come last,
// and they go through the "Only" setters because SetWidth and SetHeight would change the modes or
// clear the other direction.
void Prepare(ContentObject& object, const Start& s) {
    object.SetHorizontalMode(s.h);
    object.SetVerticalMode(s.v);
    object.SetWidthOnly(s.width);
    object.SetHeightOnly(s.height);
}

// Each case starts from a known state, applies one setter and checks all four values, so side
// effects on the other direction show up as well. A measured size depends on the other dimension,
// so changing one side drops a content size on the other.
TEST(ReportObjectGeometry, SetterMatrix) {
    struct Case {
        const char* what;
        Start start;
        std::function<void(AtRepObj&)> set;
        int h, v, width, height;
    };
    // The two directions are not symmetric. With a content height, SetWidth(11) on width 10 clears
    // the height from 20 to 0, but SetWidth(10) changes nothing and SetWidth(0) keeps the height.
    // With a content width, SetHeight(20) clears the width even though the height was already 20.
    const Case cases[] = {
        {"SetSize fixes both", {1, 3, 10, 20}, [](AtRepObj& o) { o.SetSize(SIZE{5, 6}); }, 0, 0, 5, 6},
        {"SetWidth with a content height clears it", {0, 3, 10, 20}, [](AtRepObj& o) { o.SetWidth(11); }, 0, 3, 11, 0},
        {"SetWidth unchanged keeps a content height", {0, 3, 10, 20}, [](AtRepObj& o) { o.SetWidth(10); }, 0, 3, 10, 20},
        {"SetWidth 0 keeps a content height", {0, 3, 10, 20}, [](AtRepObj& o) { o.SetWidth(0); }, 0, 3, 0, 20},
        {"SetWidth fixes the horizontal mode", {1, 0, 10, 20}, [](AtRepObj& o) { o.SetWidth(12); }, 0, 0, 12, 20},
        {"SetHeight with a content width clears it even unchanged", {3, 0, 10, 20},
         [](AtRepObj& o) { o.SetHeight(20); }, 3, 0, 0, 20},
        {"SetHeight fixes the vertical mode", {0, 1, 10, 20}, [](AtRepObj& o) { o.SetHeight(7); }, 0, 0, 10, 7},
        {"SetHorizontalMode clears the width", {0, 0, 10, 20}, [](AtRepObj& o) { o.SetHorizontalMode(1); }, 1, 0, 0, 20},
        {"SetVerticalMode clears the height", {0, 0, 10, 20}, [](AtRepObj& o) { o.SetVerticalMode(3); }, 0, 3, 10, 0},
        {"SetWidthOnly keeps the mode", {3, 0, 10, 20}, [](AtRepObj& o) { o.SetWidthOnly(9); }, 3, 0, 9, 20},
        {"SetHeightOnly keeps the mode", {0, 3, 10, 20}, [](AtRepObj& o) { o.SetHeightOnly(9); }, 0, 3, 10, 9},
        {"ClearFixedModes turns 1 into 0", {1, 1, 10, 20}, [](AtRepObj& o) { o.ClearFixedModes(); }, 0, 0, 10, 20},
        {"ClearFixedModes keeps 3", {3, 2, 10, 20}, [](AtRepObj& o) { o.ClearFixedModes(); }, 3, 2, 10, 20},
        {"ResetAutoSize clears content sizes", {3, 3, 10, 20}, [](AtRepObj& o) { o.ResetAutoSize(); }, 3, 3, 0, 0},
        {"ResetAutoSize keeps other sizes", {1, 2, 10, 20}, [](AtRepObj& o) { o.ResetAutoSize(); }, 1, 2, 10, 20},
        {"SetBorder clears content sizes", {0, 3, 10, 20}, [](AtRepObj& o) { o.SetBorder(AtBorder()); }, 0, 3, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentObject object;
        Prepare(object, c.start);
        c.set(object);
        EXPECT_EQ(object.GetHorizontalMode(), c.h);
        EXPECT_EQ(object.GetVerticalMode(), c.v);
        EXPECT_EQ(object.GetWidth(), c.width);
        EXPECT_EQ(object.GetHeight(), c.height);
    }
}

// NeedsAutoSize looks at the width first if that is content sized, and at the height only
// otherwise. For modes 3 and 3 with size 4 by 0 it answers FALSE, although the height is missing.
// ResetAutoSizeForPrint answers TRUE when at least one direction is content sized and sets those
// sizes to 0.
TEST(ReportObjectGeometry, NeedsAndResetForPrint) {
    struct Case {
        Start start;
        BOOL needs, resetAnswer;
        int width, height;
    };
    const Case cases[] = {
        {{3, 0, 0, 5}, TRUE, TRUE, 0, 5},   {{3, 3, 4, 0}, FALSE, TRUE, 0, 0},  // the width decides first
        {{0, 3, 4, 0}, TRUE, TRUE, 4, 0},   {{0, 3, 4, 6}, FALSE, TRUE, 4, 0},
        {{1, 2, 0, 0}, FALSE, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        ContentObject object;
        Prepare(object, c.start);
        // Ask before resetting. In the case with height 6 the answer is FALSE now, but the reset
        // clears that height, and the question would then get a different answer.
        EXPECT_EQ(object.NeedsAutoSize(), c.needs);
        EXPECT_EQ(object.ResetAutoSizeForPrint(), c.resetAnswer);
        EXPECT_EQ(object.GetWidth(), c.width);
        EXPECT_EQ(object.GetHeight(), c.height);
    }
}

// The base allows 0 and 1 in both directions; 1 vertically not inside a list
// frame.
TEST(ReportObjectGeometry, BaseModesAllowed) {
    AtRect rect;
    // Runs one past mode 3, so a value above the modes used elsewhere in these tests is seen to be
    // refused too.
    for (int mode = 0; mode <= 4; ++mode) {
        EXPECT_EQ(rect.IsHorizontalModeAllowed(mode), mode <= 1) << mode;
        EXPECT_EQ(rect.IsVerticalModeAllowed(mode), mode <= 1) << mode;
    }
    // A size other than 0 is needed to notice a mode that was wrongly accepted, since setting a
    // mode clears the width.
    rect.SetSize(SIZE{10, 10});
    rect.SetHorizontalMode(3);  // refused: nothing changes
    EXPECT_EQ(rect.GetHorizontalMode(), 0);
    EXPECT_EQ(rect.GetWidth(), 10);
}

TEST(ReportObjectGeometry, ContentThatMeasuresNothingGetsTheDefaultSize) {
    ContentObject object;
    // Both directions are content sized and both sizes are missing, so one call has to fill in the
    // two defaults.
    Prepare(object, {3, 3, 0, 0});
    object.ComputeAutoSize(nullptr, nullptr);
    EXPECT_EQ(object.GetWidth(), DEFAULT_MEASURED_WIDTH);
    EXPECT_EQ(object.GetHeight(), DEFAULT_MEASURED_HEIGHT);
    // Measured once without a query, at row 0.
    EXPECT_EQ(object.rows, std::vector<DWORD>{0});
    // Nothing more is measured while the sizes stand.
    object.ComputeAutoSize(nullptr, nullptr);
    EXPECT_EQ(object.measured, 1);
}

// The content measures 33 by 44, but only the height is in mode 3. The height becomes 44, while
// the fixed width stays 12 and the measured 33 is dropped.
TEST(ReportObjectGeometry, OnlyTheContentDirectionIsMeasured) {
    ContentObject object;
    object.extent = SIZE{33, 44};
    Prepare(object, {0, 3, 12, 0});
    object.ComputeAutoSize(nullptr, nullptr);
    EXPECT_EQ(object.GetWidth(), 12);
    EXPECT_EQ(object.GetHeight(), 44);
}

// ---- hidden flags and suppression ----

TEST(ReportObjectVisibility, HiddenFlagsFollowTheLayout) {
    laytest::FakeServices services;
    laytest::FakeReportFrame report;
    AtRect* pRect = report.Add(new AtRect);
    AtRect* pHeader = report.Add(new AtRect);
    // The frame identifies its page header by this pointer. The header is otherwise an ordinary
    // rectangle, so the different answers come from this assignment alone.
    report.pPageHeader = pHeader;
    struct Case {
        AtRect* pObject;
        BOOL hidden, screen, expected;
    };
    const Case cases[] = {
        {pRect, TRUE, TRUE, TRUE},     {pRect, TRUE, FALSE, TRUE},     {pRect, FALSE, TRUE, FALSE},
        {pRect, FALSE, FALSE, FALSE},  {pHeader, FALSE, TRUE, TRUE},   // never shown in screen layout
        {pHeader, FALSE, FALSE, FALSE}, {pHeader, TRUE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        // SetHidden(TRUE) hides the object in both layouts. The layout is switched afterwards, and
        // IsHidden answers for the layout in force when it is called.
        c.pObject->SetHidden(c.hidden);
        report.bScreen = c.screen;
        EXPECT_EQ(c.pObject->IsHidden(), c.expected) << (c.pObject == pHeader) << c.hidden << c.screen;
    }
}

// The down mask is tested against the current page bit and the across mask against the current
// panel bit. A shared bit in either one hides the object, and a mask of 0 suppresses nothing. For
// example, middle and last combined hide the object on the last page, while first alone leaves it
// visible on a middle page. No query is created here, so suppression works without one.
TEST(ReportObjectVisibility, PagePositionSuppression) {
    laytest::FakeServices services;
    laytest::FakeReportFrame report;
    AtRect* pRect = report.Add(new AtRect);
    struct Case {
        WORD down, across, page, panel;
        BOOL hidden;
    };
    const Case cases[] = {
        {0, 0, SUPPRESS_FIRST, SUPPRESS_FIRST, FALSE},
        {SUPPRESS_FIRST, 0, SUPPRESS_FIRST, 0, TRUE},
        {SUPPRESS_FIRST, 0, SUPPRESS_MIDDLE, 0, FALSE},
        {SUPPRESS_MIDDLE | SUPPRESS_LAST, 0, SUPPRESS_LAST, 0, TRUE},
        {0, SUPPRESS_LAST, SUPPRESS_LAST, SUPPRESS_LAST, TRUE},
        {0, SUPPRESS_LAST, 0, SUPPRESS_FIRST, FALSE},
    };
    // One rectangle and one frame serve all cases, so each pass sets both masks and both position
    // bits and nothing carries over from the case before.
    for (const Case& c : cases) {
        pRect->SetDownSuppression(c.down);
        pRect->SetAcrossSuppression(c.across);
        report.currentPageBit = c.page;
        report.currentPanelBit = c.panel;
        DWORD dwRow = 0;
        EXPECT_EQ(pRect->IsConditionallyHidden(&dwRow), c.hidden) << c.down << " " << c.across;
    }
}

}  // namespace
