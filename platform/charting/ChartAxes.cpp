// The plot's back, the value axes with their grid lines and labels, the
// category axis, and the axis titles.
#include "ChartAttributes.h"
#include "ChartDrawers.h"

#include <algorithm>
#include <cmath>

using namespace chartattr;

namespace {

// The greys get lighter from axis to grid to minor grid, so the finer lines stay behind the
// coarser ones to the eye.
constexpr COLORREF kAxisColor = RGB(0x40, 0x40, 0x40);
constexpr COLORREF kGridColor = RGB(0xC8, 0xC8, 0xC8);
constexpr COLORREF kMinorGridColor = RGB(0xE6, 0xE6, 0xE6);

}  // namespace

// Pixel rows grow downwards, so upright values are taken off the bottom edge. With a fraction of
// 0.25, a plot from 100 to 500 across gives 200, and one from 50 to 250 down gives 250 - 50 = 200.
int ValueToPixel(const ChartCanvas& c, const ChartScale& scale, double value, bool alongX) {
    const RECT& p = c.place.plot;
    const double f = scale.Fraction(value);
    if (alongX) return p.left + static_cast<int>(std::lround(f * (p.right - p.left)));
    return p.bottom - static_cast<int>(std::lround(f * (p.bottom - p.top)));
}

// Both edges come from the whole length rather than from a rounded slot width, so neighbouring
// slots meet and the last one ends at the plot's edge: 100 pixels for 3 categories give 0-33,
// 33-66 and 66-100.
void CategorySlot(const ChartCanvas& c, int index, int count, bool alongX, int* pStart, int* pWidth) {
    const RECT& p = c.place.plot;
    const int length = alongX ? p.right - p.left : p.bottom - p.top;
    const int n = std::max(1, count);
    // The product is formed in 64 bits so that a long plot with many categories cannot overflow an
    // int.
    const int start = static_cast<int>(static_cast<long long>(length) * index / n);
    const int end = static_cast<int>(static_cast<long long>(length) * (index + 1) / n);
    // Across: the first category at the left; down: the first at the top.
    *pStart = (alongX ? p.left : p.top) + start;
    *pWidth = end - start;
}

// The room needed at right angles to the axis: one line of text below an axis running across, the
// widest tick label beside an upright one, and 0 there when the scale has no ticks.
int ValueLabelRoom(const ChartCanvas& c, const ChartScale& scale, bool alongX, SHORT object, SHORT switchAttr) {
    if (alongX) return c.TextHeight(object, switchAttr);
    int widest = 0;
    for (double tick : scale.ticks) {
        widest = std::max<int>(widest, c.MeasureText(object, switchAttr, scale.Label(tick)).cx);
    }
    return widest;
}

// Has to run before the grid and the axes, which are drawn on top of these areas. Depth shifts the
// back wall right by dx and up by dy; the slightly darker floor and left side join it to the front
// edges.
void DrawPlotBack(const ChartCanvas& c) {
    const RECT& p = c.place.plot;
    const int dx = c.place.depthX, dy = c.place.depthY;
    if (dx > 0) {
        // The back wall and the floor of a chart with depth.
        c.Fill(RECT{p.left + dx, p.top - dy, p.right + dx, p.bottom - dy}, c.graph.plotColor);
        c.Shape({{p.left, p.bottom}, {p.left + dx, p.bottom - dy}, {p.right + dx, p.bottom - dy}, {p.right, p.bottom}},
                Darker(c.graph.plotColor, 0.12), &kGridColor);
        c.Shape({{p.left, p.top}, {p.left + dx, p.top - dy}, {p.left + dx, p.bottom - dy}, {p.left, p.bottom}},
                Darker(c.graph.plotColor, 0.06), &kGridColor);
    } else {
        c.Fill(p, c.graph.plotColor);
    }
}

// Draws from back to front: minor grid, grid, axis line, then tick marks with their labels. alongX
// means that the values run across, so the grid lines stand upright. Without labels the tick marks
// go too, but grid and axis line stay.
void DrawValueAxis(const ChartCanvas& c, const ChartScale& scale, const ChartValueAxis& settings, bool alongX,
                   bool labels, SHORT object, SHORT switchAttr) {
    const RECT& p = c.place.plot;
    const int dx = c.place.depthX, dy = c.place.depthY;
    const int gap = c.Unit(12);
    const int labelHeight = c.TextHeight(object, switchAttr);
    if (settings.grid) {
        for (double minor : scale.minorTicks) {
            const int at = ValueToPixel(c, scale, minor, alongX);
            // Minor lines lie on the back wall only, while the main lines below also run from the
            // axis along the floor or side wall. Without depth dx and dy are 0 and that first
            // stretch shrinks to a point.
            if (alongX) c.Line({{at + dx, p.top - dy}, {at + dx, p.bottom - dy}}, kMinorGridColor);
            else c.Line({{p.left + dx, at - dy}, {p.right + dx, at - dy}}, kMinorGridColor);
        }
        for (double tick : scale.ticks) {
            const int at = ValueToPixel(c, scale, tick, alongX);
            if (alongX) c.Line({{at, p.bottom}, {at + dx, p.bottom - dy}, {at + dx, p.top - dy}}, kGridColor);
            else c.Line({{p.left, at}, {p.left + dx, at - dy}, {p.right + dx, at - dy}}, kGridColor);
        }
    }
    // Drawn after the grid, since a tick at the start of the scale puts a grid line in the same
    // place.
    if (alongX) c.Line({{p.left, p.bottom}, {p.right, p.bottom}}, kAxisColor);
    else c.Line({{p.left, p.top}, {p.left, p.bottom}}, kAxisColor);
    if (!labels) return;
    for (double tick : scale.ticks) {
        const int at = ValueToPixel(c, scale, tick, alongX);
        const std::string text = scale.Label(tick);
        if (alongX) {
            c.Line({{at, p.bottom}, {at, p.bottom + gap / 2}}, kAxisColor);
            // The box is far wider than a label and centred on the tick, so the text is centred
            // without being held to a width: a text height of 12 gives 2400 to each side and a box
            // 15 high.
            c.Text(object, switchAttr, text, RECT{at - 200 * labelHeight, p.bottom + gap, at + 200 * labelHeight,
                                                  p.bottom + gap + labelHeight * 5 / 4},
                   DT_CENTER | DT_TOP);
        } else {
            c.Line({{p.left - gap / 2, at}, {p.left, at}}, kAxisColor);
            // The box reaches one text height above and below the tick, so vertical centring puts
            // the label level with it; its right edge stays a gap away from the axis.
            c.Text(object, switchAttr, text, RECT{c.place.frame.left, at - labelHeight, p.left - gap, at + labelHeight},
                   DT_RIGHT | DT_VCENTER);
        }
    }
}

// The places come from CategorySlot, so grid lines and labels share the same slot edges. With no
// categories the loop does nothing and just the axis line is drawn.
void DrawCategoryAxis(const ChartCanvas& c, bool alongX) {
    const ChartGraph& g = c.graph;
    const RECT& p = c.place.plot;
    const int count = CategoryCount(g);
    const int gap = c.Unit(12);
    const int labelHeight = c.TextHeight(kObjXLabels, kXLabelsAutoText);
    for (int i = 0; i < count; ++i) {
        int start = 0, width = 0;
        CategorySlot(c, i, count, alongX, &start, &width);
        // The first slot begins at the plot's own edge and needs no line; 4 categories give 3
        // lines between them.
        if (g.categoryGrid && i > 0) {
            if (alongX) c.Line({{start, p.bottom}, {start + c.place.depthX, p.bottom - c.place.depthY},
                                {start + c.place.depthX, p.top - c.place.depthY}}, kGridColor);
            else c.Line({{p.left, start}, {p.left + c.place.depthX, start - c.place.depthY},
                         {p.right + c.place.depthX, start - c.place.depthY}}, kGridColor);
        }
        // Skips only the label: the grid line above is drawn whether or not labels are shown.
        if (!g.xLabelsShown) continue;
        const std::string label = CategoryLabel(g, i);
        if (alongX) {
            // Unlike a value label, this one gets just the width of its slot, so its box does not
            // overlap the neighbours'.
            c.Text(kObjXLabels, kXLabelsAutoText, label,
                   RECT{start, p.bottom + gap, start + width, p.bottom + gap + labelHeight * 5 / 4}, DT_CENTER | DT_TOP);
        } else {
            c.Text(kObjXLabels, kXLabelsAutoText, label, RECT{c.place.frame.left, start, p.left - gap, start + width},
                   DT_RIGHT | DT_VCENTER);
        }
    }
    if (alongX) c.Line({{p.left, p.bottom}, {p.right, p.bottom}}, kAxisColor);
    else c.Line({{p.left, p.top}, {p.left, p.bottom}}, kAxisColor);
}

// The titles change places with the axes: in a horizontal chart the values run across, so their
// title goes to the bottom and the category title to the top. Scatter and bubble charts use the
// same title text through another text object, which has its own font settings.
void DrawAxisTitles(const ChartCanvas& c) {
    const ChartGraph& g = c.graph;
    const bool xy = g.Kind() == ChartKind::scatter || g.Kind() == ChartKind::bubble;
    const SHORT xTitle = xy ? kObjXyXTitle : kObjXTitle;
    if (c.place.horizontal) {
        c.Text(xTitle, 0, g.groupsTitle, c.place.topTitle, DT_LEFT | DT_VCENTER);
        c.Text(kObjYTitle, 0, g.y1Title, c.place.bottomTitle, DT_CENTER | DT_VCENTER);
    } else {
        c.Text(kObjYTitle, 0, g.y1Title, c.place.topTitle, DT_LEFT | DT_VCENTER);
        c.Text(xTitle, 0, g.groupsTitle, c.place.bottomTitle, DT_CENTER | DT_VCENTER);
    }
}
