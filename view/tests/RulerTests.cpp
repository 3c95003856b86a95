// The rulers' scales (tick places, lengths and unit numbers by unit and
// scale, scrolled or not), what they repaint when the view feeds them, and
// their painting on an image.
#include "Ruler.h"
#include "ViewMapping.h"
#include "ViewPrinterCache.h"

#include "GdiDC.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A ruler window of the size, its client origin at (100, 50) on the
// screen, recording what it is asked to repaint.
class FakeRulerSurface : public IRulerSurface {
public:
    FakeRulerSurface(int cx, int cy) : m_client{0, 0, cx, cy} {}
    RECT GetClientRect() const override { return m_client; }
    POINT ScreenToClient(POINT p) const override { return POINT{p.x - 100, p.y - 50}; }
    POINT ClientToScreen(POINT p) const override { return POINT{p.x + 100, p.y + 50}; }
    void Invalidate(const RECT* pRect) override {
        invalidated.push_back(pRect != nullptr ? *pRect : RECT{-1, -1, -1, -1});
    }
    void Update() override { ++updates; }

    std::vector<RECT> invalidated;  // {-1, -1, -1, -1}: the whole ruler
    int updates = 0;

private:
    RECT m_client;
};

bool IsWhole(const RECT& r) { return r.left == -1 && r.top == -1 && r.right == -1 && r.bottom == -1; }

struct TickCase {
    const char* name;
    int scale;
    bool inches;
    std::vector<RulerTick> firstTicks;
};

uint32_t PixelAt(const CDC& dc, int x, int y) {
    cairo_surface_t* surface = dc.GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x] & 0xFFFFFF;
}

bool IsDark(uint32_t pixel) { return ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60; }

}  // namespace

TEST(RulerTicks, PatternsByUnitAndScale) {
    const std::optional<int> none;
    const std::vector<TickCase> cases = {
        // 4 divisions of 10.5 pixels, 20 8 12 8, a number at every inch.
        {"inch at 42", 42, true, {{0, 20, 0}, {11, 8, none}, {21, 12, none}, {32, 8, none}, {42, 20, 1}, {53, 8, none}}},
        // The same pattern every 5 pixels; numbers at even inches only.
        {"inch at 20", 20, true, {{0, 20, 0}, {5, 8, none}, {10, 12, none}, {15, 8, none}, {20, 20, none}, {25, 8, none},
                                  {30, 12, none}, {35, 8, none}, {40, 20, 2}}},
        {"inch at 14", 14, true, {{0, 20, 0}, {14, 20, none}, {28, 20, 2}}},
        {"inch at 96", 96, true, {{0, 20, 0}, {12, 4, none}, {24, 8, none}, {36, 4, none}, {48, 12, none}, {60, 4, none},
                                  {72, 8, none}, {84, 4, none}, {96, 20, 1}}},
        // 96 pixels an inch in centimetres: 10 divisions of 3.78 pixels,
        // the half centimetre 8 pixels long, a number at every centimetre.
        {"centimetre at 96", 96, false, {{0, 20, 0}, {4, 4, none}, {8, 4, none}, {11, 4, none}, {15, 4, none}, {19, 8, none},
                                         {23, 4, none}, {26, 4, none}, {30, 4, none}, {34, 4, none}, {38, 20, 1}}},
        {"centimetre at 30", 30, false, {{0, 20, 0}, {6, 8, none}, {12, 20, 1}}},
        {"centimetre at 8", 8, false, {{0, 20, 0}, {3, 20, none}, {6, 20, 2}}},
    };
    for (const TickCase& c : cases) {
        const std::vector<RulerTick> ticks = ComputeRulerTicks(c.scale, 0, c.inches, 1000);
        ASSERT_GE(ticks.size(), c.firstTicks.size()) << c.name;
        for (size_t i = 0; i < c.firstTicks.size(); ++i) {
            EXPECT_EQ(c.firstTicks[i].position, ticks[i].position) << c.name << " tick " << i;
            EXPECT_EQ(c.firstTicks[i].length, ticks[i].length) << c.name << " tick " << i;
            EXPECT_EQ(c.firstTicks[i].label, ticks[i].label) << c.name << " tick " << i;
        }
    }
}

TEST(RulerTicks, NoneAtSevenPixelsAnInchOrLessAndNonePastTheEnd) {
    EXPECT_TRUE(ComputeRulerTicks(7, 0, true, 1000).empty());
    EXPECT_TRUE(ComputeRulerTicks(0, 0, false, 1000).empty());
    EXPECT_FALSE(ComputeRulerTicks(8, 0, true, 1000).empty());
    const std::vector<RulerTick> ticks = ComputeRulerTicks(42, 30, true, 200);
    EXPECT_EQ(30, ticks.front().position);
    EXPECT_LE(ticks.back().position, 30 + 200);  // 229.5 rounded
    EXPECT_GE(ticks.back().position, 30 + 200 - 11);
}

// Scrolled on, the scale is the unscrolled one moved by the offset: the
// phase of the pattern and the numbers stay with their units.
TEST(RulerTicks, AScrolledViewKeepsPhaseAndUnitNumbers) {
    for (const auto& [scale, inches] : std::vector<std::pair<int, bool>>{{42, true}, {96, false}, {20, true}, {113, false}}) {
        const std::vector<RulerTick> whole = ComputeRulerTicks(scale, 0, inches, 20000);
        for (int offset : {-1, -21, -42, -43, -250, -1007, -5000}) {
            std::vector<RulerTick> expected;
            const double spacing = (inches ? scale : scale / 2.54) / (scale < 55 ? (inches ? 4 : 2) : (inches ? 8 : 10));
            for (size_t k = 0; k < whole.size(); ++k) {
                if (k * spacing + offset <= 0) continue;  // before the ruler's start
                RulerTick t = whole[k];
                t.position += offset;
                if (t.position >= 600) break;
                expected.push_back(t);
            }
            std::vector<RulerTick> got = ComputeRulerTicks(scale, offset, inches, 600);
            ASSERT_GE(got.size(), expected.size()) << scale << " at " << offset;
            got.resize(expected.size());
            EXPECT_EQ(expected, got) << scale << (inches ? " in" : " cm") << " at offset " << offset;
        }
    }
}

TEST(Ruler, SettersRepaintOnlyOnAChange) {
    FakeRulerSurface surface(400, 23);
    CTopRuler ruler(surface, 23);
    EXPECT_EQ(42, ruler.GetScale());
    ruler.SetScale(42);
    ruler.SetOffset(0);
    ruler.SetScreenOrigin(100);  // client 0, as before
    EXPECT_TRUE(surface.invalidated.empty());
    ruler.SetScale(96);
    ruler.SetOffset(-30);
    ruler.SetScreenOrigin(123);
    ASSERT_EQ(3u, surface.invalidated.size());
    for (const RECT& r : surface.invalidated) EXPECT_TRUE(IsWhole(r));
    EXPECT_EQ(3, surface.updates);
    EXPECT_EQ(23, ruler.GetScreenOrigin());
    // The unit choice repaints later, with the next update.
    ruler.SetUnitInches(false);
    EXPECT_EQ(4u, surface.invalidated.size());
    EXPECT_EQ(3, surface.updates);
    ruler.SetUnitInches(false);
    EXPECT_EQ(4u, surface.invalidated.size());
}

TEST(Ruler, TheCursorMarkRepaintsItsOldAndNewStrips) {
    FakeRulerSurface topSurface(400, 23), leftSurface(23, 300);
    CTopRuler top(topSurface, 23);
    CLeftRuler left(leftSurface, 23);
    top.SetCursorMark(100 + 40);
    EXPECT_EQ(40, top.GetCursorMark());
    top.SetCursorMark(100 + 70);
    ASSERT_EQ(4u, topSurface.invalidated.size());
    EXPECT_TRUE(CRect(39, 0, 41, 23) == topSurface.invalidated[2]);
    EXPECT_TRUE(CRect(69, 0, 71, 23) == topSurface.invalidated[3]);

    // The mouse over a ruler moves its own mark only; the view moves both.
    left.OnRulerMouse(0, 5, 80);
    EXPECT_EQ(80, left.GetCursorMark());
    EXPECT_EQ(70, top.GetCursorMark());
    EXPECT_TRUE(CRect(0, 79, 23, 81) == leftSurface.invalidated.back());
    TrackRulerCursor(top, left, POINT{100 + 12, 50 + 34});
    EXPECT_EQ(12, top.GetCursorMark());
    EXPECT_EQ(34, left.GetCursorMark());
}

TEST(Ruler, LabelFontFromTheThicknessAndACutFace) {
    FakeRulerSurface surface(400, 23);
    CTopRuler ruler(surface, 23);
    ruler.SetLabelFont(std::string(40, 'F'));
    ASSERT_NE(nullptr, ruler.GetLabelFont());
    const LOGFONT& font = ruler.GetLabelFont()->GetLogFont();
    EXPECT_EQ(-12, font.lfHeight);  // 9 points on the 96-dpi screen
    EXPECT_EQ(std::string(31, 'F'), std::string(font.lfFaceName));
    ruler.SetLabelFont("Arial");
    EXPECT_STREQ("Arial", ruler.GetLabelFont()->GetLogFont().lfFaceName);
}

// The view's zoom reaches the rulers through its prepared DC: the scale
// doubles at 200 percent, the offset is the page origin in pixels plus the
// viewport origin.
TEST(Ruler, FollowsTheViewsZoomAndScroll) {
    FakeRulerSurface topSurface(400, 23), leftSurface(23, 300);
    CTopRuler top(topSurface, 23);
    CLeftRuler left(leftSurface, 23);
    auto screen = CDC::CreateScreenInformation();
    ViewPrinterDefaults defaults;
    defaults.hasDefaultPrinter = true;
    SetReportMapping(*screen, 100, defaults);
    screen->SetViewportOrg(-40, 15);
    UpdateRulersFromDC(top, left, *screen, POINT{254, 127}, POINT{123, 73});
    // A report inch on the screen, and where the page origin lies.
    POINT inch[2] = {{0, 0}, {254, 254}};
    screen->LPtoDP(inch, 2);
    const int scale100 = top.GetScale();
    EXPECT_NEAR(inch[1].x - inch[0].x, scale100, 1);
    EXPECT_NEAR(inch[1].y - inch[0].y, left.GetScale(), 1);
    EXPECT_NEAR(scale100 - 40, top.GetOffset(), 1);
    EXPECT_NEAR(left.GetScale() / 2 + 15, left.GetOffset(), 1);
    EXPECT_EQ(23, top.GetScreenOrigin());
    EXPECT_EQ(23, left.GetScreenOrigin());

    SetReportMapping(*screen, 200, defaults);
    UpdateRulersFromDC(top, left, *screen, POINT{254, 127}, POINT{123, 73});
    EXPECT_NEAR(2 * scale100, top.GetScale(), 2);
    EXPECT_NEAR(2 * scale100 - 40, top.GetOffset(), 2);
    // At 200 percent an inch has 8 divisions.
    const std::vector<RulerTick> ticks = ComputeRulerTicks(top.GetScale(), 0, true, 1000);
    EXPECT_EQ(top.GetScale(), ticks[8].position);
    EXPECT_EQ(1, ticks[8].label);
}

TEST(Ruler, PaintsTicksLabelsBorderAndMark) {
    FakeRulerSurface surface(200, 23);
    CTopRuler ruler(surface, 23);
    ruler.SetLabelFont("Arial");
    ruler.SetCursorMark(100 + 150);
    auto image = CDC::CreateImage(200, 23);
    RulerColours colours;
    ruler.DoPaint(*image, colours);
    // The inch tick at 42 runs from 3 pixels above the bottom 20 pixels up;
    // the quarter tick at 11 is 8 long.
    EXPECT_TRUE(IsDark(PixelAt(*image, 42, 19)));
    EXPECT_TRUE(IsDark(PixelAt(*image, 42, 2)));
    EXPECT_FALSE(IsDark(PixelAt(*image, 42, 21)));
    EXPECT_TRUE(IsDark(PixelAt(*image, 11, 14)));
    EXPECT_FALSE(IsDark(PixelAt(*image, 11, 6)));
    // The number 1 beside the inch tick.
    int labelPixels = 0;
    for (int x = 44; x < 52; ++x)
        for (int y = 0; y < 14; ++y) labelPixels += IsDark(PixelAt(*image, x, y)) ? 1 : 0;
    EXPECT_GT(labelPixels, 4);
    // The border: lit left and top, shaded bottom.
    EXPECT_EQ(0xFFFFFFu, PixelAt(*image, 0, 21));
    EXPECT_EQ(0xA0A0A0u, PixelAt(*image, 100, 22));
    // The mark: dots of the face changed by 0xC0C0C0.
    const uint32_t mark = (colours.face ^ RGB(0xC0, 0xC0, 0xC0)) & 0xFFFFFF;
    int markPixels = 0;
    for (int y = 1; y < 22; ++y) markPixels += PixelAt(*image, 150, y) == mark ? 1 : 0;
    EXPECT_GE(markPixels, 8);

    // At 7 pixels an inch: the border and the mark only.
    ruler.SetScale(7);
    auto bare = CDC::CreateImage(200, 23);
    ruler.DoPaint(*bare, colours);
    for (int x = 1; x < 199; ++x)
        if (x != 150) {
            EXPECT_EQ(colours.face & 0xFFFFFF, PixelAt(*bare, x, 10)) << x;
        }
}
