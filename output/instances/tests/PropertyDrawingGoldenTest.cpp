// The look of lines, borders and fill patterns: every line style and width
// at two zooms, every fill pattern of the screen and the printer set, and
// borders whose sides join (double lines meeting at corners) or do not;
// each compared with a golden image made once and looked at.
#include "output/instances/PropertyDrawing.h"

#include "InstanceTestSupport.h"

#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/CLine.h"

#include <gtest/gtest.h>

namespace {

using gditest::ExpectMatchesGolden;

class PropertyDrawingGoldenTest : public insttest::DrawingTest {};

// Per style a segment going right, one going left and one going down; the
// last row is style 0 with guides.
void DrawEveryLineStyle(CDC& dc) {
    for (int style = 1; style <= LINE_STYLE_MIXED; ++style) {
        CLine line;
        line.SetStyleAndColour(style, style <= LINE_STYLE_SOLID_LAST ? RGB(0, 0, 0)
                                      : style <= LINE_STYLE_DOUBLE_LAST ? RGB(0, 0, 0xC0)
                                                                       : RGB(0xC0, 0, 0));
        const int y = 20 + (style - 1) * 40;
        DrawLineSegment(dc, line, POINT{20, y}, POINT{380, y}, FALSE, FALSE, FALSE);
        DrawLineSegment(dc, line, POINT{760, y + 25}, POINT{420, y + 25}, FALSE, FALSE, FALSE);
        const int x = 830 + (style - 1) * 50;
        DrawLineSegment(dc, line, POINT{x, 20}, POINT{x, 440}, FALSE, FALSE, FALSE);
    }
    DrawLineSegment(dc, CLine(), POINT{20, 470}, POINT{760, 470}, FALSE, FALSE, TRUE);
}

TEST_F(PropertyDrawingGoldenTest, EveryLineStyleAndWidthAtZoom100) {
    auto pDC = insttest::TenthMmImage(520, 200, 100);
    DrawEveryLineStyle(*pDC);
    ExpectMatchesGolden(*pDC, "line-styles-zoom100", 0, 0);
}

TEST_F(PropertyDrawingGoldenTest, EveryLineStyleAndWidthAtZoom200) {
    auto pDC = insttest::TenthMmImage(1040, 400, 200);
    DrawEveryLineStyle(*pDC);
    ExpectMatchesGolden(*pDC, "line-styles-zoom200", 0, 0);
}

// Styles 0 to 13 in a row of 40-pixel cells, black on white and then in
// two colours; each cell's pattern starts at its corner.
void DrawEveryPattern(CDC& dc) {
    for (int row = 0; row < 2; ++row) {
        for (int style = 0; style <= PATTERN_STYLE_MIXED; ++style) {
            AtPattrn pattern;
            if (row == 0)
                pattern.Set(style, RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF));
            else
                pattern.Set(style, RGB(0xC0, 0, 0), RGB(0xFF, 0xFF, 0xC0));
            const int x = 4 + style * 44;
            const int y = 4 + row * 44;
            DrawPattern(dc, pattern, RECT{x, y, x + 40, y + 40}, x, y);
        }
    }
}

TEST_F(PropertyDrawingGoldenTest, EveryFillPatternOfTheScreenSet) {
    auto pDC = CDC::CreateImage(620, 92);
    DrawEveryPattern(*pDC);
    ExpectMatchesGolden(*pDC, "patterns-screen", 0, 0);
}

TEST_F(PropertyDrawingGoldenTest, EveryFillPatternOfThePrinterSet) {
    insttest::PrinterImage printer(620, 92);
    DrawEveryPattern(printer.DC());
    ExpectMatchesGolden(printer.DC(), "patterns-printer", 0, 0);
}

TEST_F(PropertyDrawingGoldenTest, BordersJoinWhereNeighbouringSidesAreTheSameLine) {
    auto pDC = insttest::TenthMmImage(700, 460, 200);
    struct Case {
        int top, right, bottom, left;
        COLORREF colour[4];
    };
    const COLORREF black = RGB(0, 0, 0), red = RGB(0xC0, 0, 0), blue = RGB(0, 0, 0xC0);
    const Case cases[] = {
        {8, 8, 8, 8, {black, black, black, black}},  // double all round: inner bars meet
        {6, 6, 6, 6, {blue, blue, blue, blue}},      // thin double all round
        {7, 4, 7, 7, {black, black, red, black}},    // joins only where the same
        {3, 3, 3, 3, {red, blue, red, blue}},        // same style, other colours
        {9, 9, 9, 9, {black, black, black, black}},  // dotted
        {10, 10, 10, 10, {blue, blue, blue, blue}},  // dashed
        {5, 0, 1, 0, {black, black, black, black}},  // some sides none
        {7, 1, 0, 8, {red, red, red, red}},          // mixed widths
    };
    int index = 0;
    for (const Case& c : cases) {
        AtBorder border;
        border.SetSide(BORDER_SIDE_TOP, c.top, c.colour[0]);
        border.SetSide(BORDER_SIDE_RIGHT, c.right, c.colour[1]);
        border.SetSide(BORDER_SIDE_BOTTOM, c.bottom, c.colour[2]);
        border.SetSide(BORDER_SIDE_LEFT, c.left, c.colour[3]);
        const int x = 20 + (index % 3) * 300;
        const int y = 20 + (index / 3) * 200;
        DrawBorder(*pDC, border, RECT{x, y, x + 260, y + 160}, FALSE, nullptr);
        ++index;
    }
    // A frame outline: style 0 drawn as guides, with its label.
    DrawBorder(*pDC, AtBorder(), RECT{620, 420, 880, 580}, TRUE, "Rectangle1");
    ExpectMatchesGolden(*pDC, "borders");
}

}  // namespace
