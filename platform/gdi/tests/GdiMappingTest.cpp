// Mapping modes and their rounding, device capabilities, saved states,
// clipping, and the pixels that lines and fills set.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

using gditest::GdiTest;
using gditest::PixelAt;

namespace {

// Checks a drawing context by its answers and by the pixels it leaves. The coordinate tests run
// tables of cases through a shared helper, which puts one image context into a case's mapping,
// converts a point and compares both axes. The other tests build their contexts, change state
// through calls and read back return values, capabilities or single pixels. Results depend on call
// order, since mapping, colours, clip, current position and saved levels stay in the context
// between calls.
struct MappingCase {
    const char* what;
    int mode;
    POINT windowOrg, viewportOrg;
    SIZE windowExt, viewportExt;  // ignored outside MM_ANISOTROPIC
    // The direction of the test decides which of the two is the input and which the expected
    // result.
    POINT logical, device;
};

// Device = (logical - window origin) * viewport extent / window extent + viewport origin, rounded
// to the nearest pixel with halves going away from 0. With extents 100 and 38, 13 gives 4.94 and
// so 5, while -1 gives -0.38 and so 0. With origins, 200 becomes (200 - 100) * 38 / 100 + 10 = 48.
const MappingCase kToDevice[] = {
    {"text: identity", MM_TEXT, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {17, -4}, {17, -4}},
    {"text: origins", MM_TEXT, {5, 5}, {10, 0}, {0, 0}, {0, 0}, {0, 0}, {5, -5}},
    {"0.1 mm: below half a pixel", MM_ANISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {38, 38}, {1, 1}, {0, 0}},
    {"0.1 mm: above half a pixel", MM_ANISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {38, 38}, {2, 13}, {1, 5}},
    {"0.1 mm: negative", MM_ANISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {38, 38}, {-2, -1}, {-1, 0}},
    {"0.1 mm: a centimetre and more", MM_ANISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {38, 38}, {132, 50}, {50, 19}},
    {"0.1 mm at 200 %", MM_ANISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {76, 76}, {1, 13}, {1, 10}},
    {"half a pixel rounds away from 0", MM_ANISOTROPIC, {0, 0}, {0, 0}, {2, 2}, {1, 1}, {1, -1}, {1, -1}},
    {"one and a half pixels", MM_ANISOTROPIC, {0, 0}, {0, 0}, {2, 2}, {1, 1}, {3, -3}, {2, -2}},
    {"0.1 mm with origins", MM_ANISOTROPIC, {100, 50}, {10, 20}, {100, 100}, {38, 38}, {200, 150}, {48, 58}},
    {"0.1 mm at the window origin", MM_ANISOTROPIC, {100, 50}, {10, 20}, {100, 100}, {38, 38}, {100, 50}, {10, 20}},
    {"lometric: y grows upward", MM_LOMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, -100}, {38, 38}},
    {"lometric: an inch", MM_LOMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {254, -254}, {96, 96}},
};

// The way back needs its own table because rounding loses the original value: under extents 100
// and 38 the logical x of 2 maps to pixel 1, but pixel 1 maps back to 100 / 38 = 2.63, rounded to
// 3. The origins swap roles, so pixel 48 gives (48 - 10) * 100 / 38 + 100 = 200.
const MappingCase kToLogical[] = {
    {"text: origins", MM_TEXT, {5, 5}, {10, 0}, {0, 0}, {0, 0}, {0, 0}, {5, -5}},
    {"0.1 mm: one pixel", MM_ANISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {38, 38}, {3, 13}, {1, 5}},
    {"0.1 mm: negative", MM_ANISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {38, 38}, {-3, -26}, {-1, -10}},
    {"0.1 mm at 200 %", MM_ANISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {76, 76}, {1, 13}, {1, 10}},
    {"0.1 mm with origins", MM_ANISOTROPIC, {100, 50}, {10, 20}, {100, 100}, {38, 38}, {200, 150}, {48, 58}},
    {"lometric", MM_LOMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {103, -103}, {39, 39}},
};

// One context serves a whole table, so both origins are set for each case, even when 0; otherwise
// those of the case before would shift the result.
void Apply(CDC& dc, const MappingCase& c) {
    // The mode comes first because extents are refused outside the anisotropic mode. Set before
    // it, they would be lost and the case would run with the extents of the previous mode.
    dc.SetMapMode(c.mode);
    dc.SetWindowExt(c.windowExt.cx, c.windowExt.cy);
    dc.SetViewportExt(c.viewportExt.cx, c.viewportExt.cy);
    dc.SetWindowOrg(c.windowOrg.x, c.windowOrg.y);
    dc.SetViewportOrg(c.viewportOrg.x, c.viewportOrg.y);
}

}  // namespace

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class GdiMappingTest : public GdiTest {};

// Maps each case's point one way and expects the other.
template <size_t N>
void ExpectMapping(const MappingCase (&cases)[N], bool bToDevice) {
    auto dc = CDC::CreateImage(960, 540);  // 254 x 143 mm at 96 dpi
    for (const MappingCase& c : cases) {
        Apply(*dc, c);
        // A copy, since the conversion overwrites the point in place and the table is constant.
        POINT p = bToDevice ? c.logical : c.device;
        bToDevice ? dc->LPtoDP(&p) : dc->DPtoLP(&p);
        const POINT& expected = bToDevice ? c.device : c.logical;
        EXPECT_EQ(p.x, expected.x) << c.what;
        EXPECT_EQ(p.y, expected.y) << c.what;
    }
}

TEST_F(GdiMappingTest, LogicalToDeviceRoundsAsTheFrameworkDoes) {
    ExpectMapping(kToDevice, true);
}

TEST_F(GdiMappingTest, DeviceToLogicalRoundsAsTheFrameworkDoes) {
    ExpectMapping(kToLogical, false);
}

TEST_F(GdiMappingTest, ExtentsChangeOnlyInAnisotropicModeAndKeepThroughTheSwitch) {
    auto dc = CDC::CreateImage(100, 100);
    // The setter returns the previous extents, so a width of 0 can only mean refusal; the getter
    // then confirms that the 1 is still there.
    EXPECT_EQ(dc->SetWindowExt(100, 100).cx, 0);  // MM_TEXT refuses
    EXPECT_EQ(dc->GetWindowExt().cx, 1);
    EXPECT_EQ(dc->SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    EXPECT_EQ(dc->GetWindowExt().cx, 1);  // the extents of the mode before
    dc->SetWindowExt(100, 100);
    // One zero is enough to refuse the pair, although the 5 beside it would be valid.
    EXPECT_EQ(dc->SetViewportExt(0, 5).cx, 0);  // 0 refused
    dc->SetViewportExt(38, 38);
    // A size has no position, so it is scaled without origins and keeps its sign: -200 * 38 / 100
    // = -76.
    SIZE size{100, -200};
    dc->LPtoDP(&size);
    EXPECT_EQ(size.cx, 38);
    EXPECT_EQ(size.cy, -76);
    // An unknown mode returns 0 instead of the previous mode and leaves the current one in place.
    EXPECT_EQ(dc->SetMapMode(99), 0);
    EXPECT_EQ(dc->GetMapMode(), MM_ANISOTROPIC);
}

TEST_F(GdiMappingTest, TenthMillimetreMappingFollowsThePixelsPerCentimetreAndZoom) {
    auto screen = CDC::CreateScreenInformation();
    SetTenthMillimetreMapping(*screen);
    EXPECT_EQ(screen->GetViewportExt().cx, 38);  // 10 * 1920 / 508
    EXPECT_EQ(screen->GetViewportExt().cy, 38);  // 10 * 1080 / 286
    // The zoom replaces the earlier mapping and does not build on it. Doubling before or after
    // rounding gives the same 76 here (75.6 or 2 * 38), so this value does not tell the two apart.
    SetTenthMillimetreMapping(*screen, 200);
    EXPECT_EQ(screen->GetViewportExt().cx, 76);
    auto printer = CDC::CreateReferencePrinter();
    SetTenthMillimetreMapping(*printer);
    // The axes are rounded separately, 236.1 down and 236.6 up, so the same resolution gives
    // extents that differ by one.
    EXPECT_EQ(printer->GetViewportExt().cx, 236);  // 10 * 5100 / 216
    EXPECT_EQ(printer->GetViewportExt().cy, 237);  // 10 * 6600 / 279
}

TEST_F(GdiMappingTest, DeviceCapabilitiesOfEachKindOfContext) {
    struct Caps {
        const char* what;
        std::unique_ptr<CDC> dc;
        int technology, horzRes, vertRes, horzSize, vertSize, dpi;
        bool output;
    };
    // Millimetres are pixels * 25.4 / dpi, rounded to nearest: 1080 pixels at 96 dpi are 285.75,
    // hence 286. The printer's paper is given in tenths of a millimetre and goes the other way:
    // 2970 * 600 / 254 = 7015.7, hence 7016 pixels.
    Caps cases[] = {
        {"screen", CDC::CreateScreenInformation(), DT_RASDISPLAY, 1920, 1080, 508, 286, 96, false},
        {"reference printer", CDC::CreateReferencePrinter(), DT_RASPRINTER, 5100, 6600, 216, 279, 600, false},
        {"A4 landscape printer", CDC::CreateReferencePrinter(2970, 2100), DT_RASPRINTER, 7016, 4961, 297, 210, 600,
         false},
        {"image", CDC::CreateImage(800, 600), DT_RASDISPLAY, 800, 600, 212, 159, 96, true},
        {"recording", CDC::CreateRecording(400, 300), DT_METAFILE, 400, 300, 106, 79, 96, true},
    };
    for (const Caps& c : cases) {
        EXPECT_EQ(c.dc->GetDeviceCaps(TECHNOLOGY), c.technology) << c.what;
        EXPECT_EQ(c.dc->GetDeviceCaps(HORZRES), c.horzRes) << c.what;
        EXPECT_EQ(c.dc->GetDeviceCaps(VERTRES), c.vertRes) << c.what;
        EXPECT_EQ(c.dc->GetDeviceCaps(HORZSIZE), c.horzSize) << c.what;
        EXPECT_EQ(c.dc->GetDeviceCaps(VERTSIZE), c.vertSize) << c.what;
        EXPECT_EQ(c.dc->GetDeviceCaps(LOGPIXELSX), c.dpi) << c.what;
        EXPECT_EQ(c.dc->GetDeviceCaps(LOGPIXELSY), c.dpi) << c.what;
        EXPECT_EQ(c.dc->HasOutput(), c.output) << c.what;
    }
    // These indexes follow the order of the table above; a row inserted before them would check
    // the wrong context.
    EXPECT_TRUE(cases[1].dc->IsPrinting());
    EXPECT_TRUE(cases[4].dc->IsMetafile());
    EXPECT_FALSE(cases[3].dc->IsMetafile());
}

TEST_F(GdiMappingTest, RestoreDcBringsBackMappingColoursObjectsAndClip) {
    auto dc = CDC::CreateImage(100, 100);
    const CPen pen(PS_DOT, 0, RGB(0x7D, 0x7D, 0x7D));
    const CBrush brush(RGB(255, 0, 0));
    const CPen* stockPen = dc->GetCurrentPen();
    EXPECT_EQ(dc->SaveDC(), 1);
    dc->SetMapMode(MM_LOMETRIC);
    dc->SetTextColor(RGB(1, 2, 3));
    dc->SetBkColor(RGB(4, 5, 6));
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    // The bottom is negative because y grows upward in this mode. Ten tenths of a millimetre are
    // about 4 pixels, so the rectangle at 50 tested after the last restore is visible only if this
    // clip is gone.
    dc->IntersectClipRect(0, 0, 10, -10);
    EXPECT_EQ(dc->SaveDC(), 2);
    // Changed after the second save, so the first restore undoes this origin alone and leaves the
    // metric mode, which was already set when level 2 was saved.
    dc->SetWindowOrg(7, 7);
    EXPECT_TRUE(dc->RestoreDC(-1));
    EXPECT_EQ(dc->GetWindowOrg().x, 0);
    EXPECT_EQ(dc->GetMapMode(), MM_LOMETRIC);
    EXPECT_TRUE(dc->RestoreDC(-1));
    EXPECT_EQ(dc->GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc->GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc->GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc->GetBkMode(), OPAQUE);
    EXPECT_EQ(dc->GetCurrentPen(), stockPen);
    EXPECT_TRUE(dc->RectVisible(RECT{50, 50, 60, 60}));
    EXPECT_FALSE(dc->RestoreDC(-1));  // nothing saved
    EXPECT_FALSE(dc->RestoreDC(0));

    // Restoring to a numbered level drops the levels above it.
    dc->SaveDC();
    // Level 1 holds black, while the two levels saved next hold this colour. Getting black back
    // shows that level 1 was restored, and the failing restore after it that no level is left.
    dc->SetTextColor(RGB(9, 9, 9));
    dc->SaveDC();
    dc->SaveDC();
    EXPECT_TRUE(dc->RestoreDC(1));
    EXPECT_EQ(dc->GetTextColor(), RGB(0, 0, 0));
    EXPECT_FALSE(dc->RestoreDC(-1));
}

TEST_F(GdiMappingTest, ClippingLimitsDrawingAndVisibility) {
    auto dc = CDC::CreateImage(40, 40);
    // Intersecting can only shrink the clip, so a saved state is needed to widen it again further
    // down.
    dc->SaveDC();
    EXPECT_EQ(dc->IntersectClipRect(10, 10, 20, 20), SIMPLEREGION);
    EXPECT_TRUE(dc->RectVisible(RECT{15, 15, 30, 30}));
    EXPECT_FALSE(dc->RectVisible(RECT{20, 0, 40, 40}));  // right edge excluded
    RECT box;
    dc->GetClipBox(&box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 20);
    dc->FillRect(RECT{0, 0, 40, 40}, CBrush(RGB(0, 0, 255)));
    // Pixels read as 0xRRGGBB, the reverse of the byte order RGB() packs, so blue is 0x0000FF
    // here. Untouched pixels of a new image are white.
    EXPECT_EQ(PixelAt(*dc, 10, 10), 0x0000FFu);
    EXPECT_EQ(PixelAt(*dc, 19, 19), 0x0000FFu);
    EXPECT_EQ(PixelAt(*dc, 20, 20), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*dc, 9, 15), 0xFFFFFFu);
    // This rectangle does not meet the clip of 10 to 20, so the intersection is empty and even the
    // whole image counts as invisible.
    EXPECT_EQ(dc->IntersectClipRect(30, 30, 35, 35), NULLREGION);
    EXPECT_FALSE(dc->RectVisible(RECT{0, 0, 40, 40}));
    dc->RestoreDC(-1);
    EXPECT_TRUE(dc->RectVisible(RECT{30, 30, 35, 35}));
    dc->FillRect(RECT{30, 30, 31, 31}, CBrush(RGB(255, 0, 0)));
    EXPECT_EQ(PixelAt(*dc, 30, 30), 0xFF0000u);
}

TEST_F(GdiMappingTest, LinesAndRectanglesSetTheFrameworksPixels) {
    auto dc = CDC::CreateImage(40, 40);
    const CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    dc->SelectObject(&red);
    dc->MoveTo(2, 2);
    dc->LineTo(10, 2);  // pixels 2..9
    EXPECT_EQ(PixelAt(*dc, 2, 2), 0xFF0000u);
    EXPECT_EQ(PixelAt(*dc, 9, 2), 0xFF0000u);
    // The end point is left out but becomes the current position. This has to be checked now,
    // because the next line starts at (10, 2) and sets it.
    EXPECT_EQ(PixelAt(*dc, 10, 2), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*dc, 5, 1), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*dc, 5, 3), 0xFFFFFFu);
    dc->LineTo(10, 8);  // pixels (10, 2..7)
    EXPECT_EQ(PixelAt(*dc, 10, 7), 0xFF0000u);
    EXPECT_EQ(PixelAt(*dc, 10, 8), 0xFFFFFFu);

    const CPen dotted(PS_DOT, 0, RGB(0x7D, 0x7D, 0x7D));
    dc->SelectObject(&dotted);
    dc->MoveTo(0, 20);
    dc->LineTo(8, 20);
    // The dots begin at the line's start, here on an even column. The gaps do not show whether
    // they were skipped or painted, as both the image and the background colour are white.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(PixelAt(*dc, x, 20), x % 2 == 0 ? 0x7D7D7Du : 0xFFFFFFu) << x;
    }

    // The rectangle's outline on its edges, the right and bottom ones
    // inside; the brush fills the rest.
    const CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    const CBrush green(RGB(0, 255, 0));
    dc->SelectObject(&black);
    dc->SelectObject(&green);
    dc->Rectangle(20, 20, 30, 30);
    EXPECT_EQ(PixelAt(*dc, 20, 20), 0x000000u);
    EXPECT_EQ(PixelAt(*dc, 29, 29), 0x000000u);
    EXPECT_EQ(PixelAt(*dc, 25, 25), 0x00FF00u);
    EXPECT_EQ(PixelAt(*dc, 30, 25), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*dc, 25, 30), 0xFFFFFFu);
}

TEST_F(GdiMappingTest, PatternBrushTakesTheDcColoursFromTheBrushOrigin) {
    auto dc = CDC::CreateImage(16, 16);
    // A single set pixel at the pattern's top-left.
    const CBrush pattern = CBrush::Pattern({0x80, 0, 0, 0, 0, 0, 0, 0});
    // Set bits of the pattern take the text colour and clear bits the background colour, both read
    // from the context when the fill is made.
    dc->SetTextColor(RGB(0, 0, 255));
    dc->SetBkColor(RGB(255, 255, 0));
    dc->FillRect(RECT{0, 0, 16, 16}, pattern);
    EXPECT_EQ(PixelAt(*dc, 0, 0), 0x0000FFu);
    EXPECT_EQ(PixelAt(*dc, 8, 8), 0x0000FFu);
    EXPECT_EQ(PixelAt(*dc, 1, 0), 0xFFFF00u);
    // The pattern repeats every 8 pixels from this origin, so its set pixel falls on (3, 2) and
    // (11, 10). Pixel (0, 0) now shows the pattern's column 5, row 6, which is clear.
    dc->SetBrushOrg(3, 2);
    dc->FillRect(RECT{0, 0, 16, 16}, pattern);
    EXPECT_EQ(PixelAt(*dc, 3, 2), 0x0000FFu);
    EXPECT_EQ(PixelAt(*dc, 11, 10), 0x0000FFu);
    EXPECT_EQ(PixelAt(*dc, 0, 0), 0xFFFF00u);
}

TEST_F(GdiMappingTest, ContextsWithoutOutputMeasureButDrawNothing) {
    auto printer = CDC::CreateReferencePrinter();
    // The two drawing calls have no result to check; they need only return without harm on a
    // context that has no surface to show.
    printer->FillRect(RECT{0, 0, 100, 100}, CBrush(RGB(0, 0, 0)));
    printer->Rectangle(0, 0, 10, 10);
    SIZE size{};
    EXPECT_TRUE(printer->GetTextExtentPoint("Region", -1, &size));
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
}

TEST_F(GdiMappingTest, HatchBrushesDrawTheirLinesOverWhatIsThereWhenTransparent) {
    auto dc = CDC::CreateImage(16, 16);
    // A red ground tells gaps that are left alone from gaps painted in the white background
    // colour.
    dc->FillRect(RECT{0, 0, 16, 16}, CBrush(RGB(255, 0, 0)));
    const CBrush cross = CBrush::Hatch(HS_DIAGCROSS, RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    dc->FillRect(RECT{0, 0, 8, 16}, cross);
    // Within each 8 x 8 tile the lines cover x = y and x + y = 7, so (0, 0) and (7, 0) are on them
    // and (1, 0) is not.
    EXPECT_EQ(PixelAt(*dc, 0, 0), 0x000000u);  // on both diagonals
    EXPECT_EQ(PixelAt(*dc, 7, 0), 0x000000u);
    EXPECT_EQ(PixelAt(*dc, 1, 0), 0xFF0000u);  // left as it was
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(RGB(255, 255, 255));
    dc->FillRect(RECT{8, 0, 16, 16}, cross);
    EXPECT_EQ(PixelAt(*dc, 8, 0), 0x000000u);
    EXPECT_EQ(PixelAt(*dc, 9, 0), 0xFFFFFFu);  // the background colour
    // The same on a recorded picture, which draws the lines pixel by pixel.
    auto recording = CDC::CreateRecording(8, 8);
    recording->SetBkMode(TRANSPARENT);
    recording->FillRect(RECT{0, 0, 8, 8}, cross);
    auto played = CDC::CreateImage(8, 8);
    played->FillRect(RECT{0, 0, 8, 8}, CBrush(RGB(255, 0, 0)));
    // The target has the recording's size, so recorded pixels land one to one and the same
    // positions can be checked.
    played->PlayMetaFile(recording->CloseRecording(), RECT{0, 0, 8, 8});
    EXPECT_EQ(PixelAt(*played, 0, 0), 0x000000u);
    EXPECT_EQ(PixelAt(*played, 1, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(*played, 3, 3), 0x000000u);
}

TEST_F(GdiMappingTest, ExcludedRectanglesAreLeftOutOfTheClip) {
    auto dc = CDC::CreateImage(40, 40);
    dc->SaveDC();
    // What remains is a frame around a hole, no longer one rectangle, hence the complex region.
    // The hole covers pixels 10 to 19, with 20 outside it.
    EXPECT_EQ(dc->ExcludeClipRect(10, 10, 20, 20), COMPLEXREGION);
    EXPECT_FALSE(dc->RectVisible(RECT{12, 12, 18, 18}));
    // Partly in the hole is still visible, as the part from 20 to 25 sticks out.
    EXPECT_TRUE(dc->RectVisible(RECT{15, 15, 25, 25}));
    dc->FillRect(RECT{0, 0, 40, 40}, CBrush(RGB(0, 0, 255)));
    EXPECT_EQ(PixelAt(*dc, 9, 10), 0x0000FFu);
    EXPECT_EQ(PixelAt(*dc, 10, 10), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*dc, 19, 19), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*dc, 20, 20), 0x0000FFu);
    // An intersection inside the excluded rectangle leaves nothing.
    EXPECT_EQ(dc->IntersectClipRect(12, 12, 18, 18), NULLREGION);
    EXPECT_FALSE(dc->RectVisible(RECT{0, 0, 40, 40}));
    dc->RestoreDC(-1);
    EXPECT_TRUE(dc->RectVisible(RECT{12, 12, 18, 18}));
    // Paints a pixel of the former hole, to show that the restore reopened it for drawing as well
    // as for the visibility test.
    dc->FillRect(RECT{10, 10, 11, 11}, CBrush(RGB(255, 0, 0)));
    EXPECT_EQ(PixelAt(*dc, 10, 10), 0xFF0000u);
}
