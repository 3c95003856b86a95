// A single pie: the groups of the first series as slices, exploded slices
// pulled out, an optional hole, depth as a darker rim, labels outside.
#include "ChartAttributes.h"
#include "ChartDrawers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace chartattr;

namespace {

// Gives the outline of a slice between two angles: out along the outer arc, then back along the
// hole's arc, or to the centre when there is no hole.
std::vector<POINT> Wedge(double cx, double cy, double outer, double inner, double from, double to) {
    std::vector<POINT> points;
    // Each step covers at most two degrees, so a quarter slice takes about 45. At least two steps
    // keep a thin slice from shrinking to a single chord.
    const int steps = std::max(2, static_cast<int>(std::ceil((to - from) / (M_PI / 90))));
    auto put = [&](double r, double a) {
        points.push_back({static_cast<LONG>(std::lround(cx + r * std::cos(a))),
                          static_cast<LONG>(std::lround(cy + r * std::sin(a)))});
    };
    for (int i = 0; i <= steps; ++i) put(outer, from + (to - from) * i / steps);
    if (inner > 0) {
        // The inner arc runs backwards so that the polygon goes once around the ring segment
        // without crossing itself.
        for (int i = steps; i >= 0; --i) put(inner, from + (to - from) * i / steps);
    } else {
        points.push_back({static_cast<LONG>(std::lround(cx)), static_cast<LONG>(std::lround(cy))});
    }
    return points;
}

}  // namespace

void DrawPieChart(const ChartCanvas& c) {
    const ChartGraph& g = c.graph;
    std::vector<double> values;
    double total = 0.0;
    for (int col = 0; col < g.columns; ++col) {
        const double v = g.Value(0, col);
        // Missing, zero and negative values become 0 but keep their place, so that an index into
        // values is still the group's index for colour, label and explosion.
        values.push_back(std::isfinite(v) && v > 0 ? v : 0.0);
        total += values.back();
    }
    // Without a positive value there is nothing to divide the circle by.
    if (total <= 0) return;
    const RECT& p = c.place.plot;
    const bool labels = g.pieLabelMode != 0 && g.xLabelsShown;
    const int labelHeight = c.TextHeight(kObjPieLabels, 0);
    int labelRoom = 0;
    if (labels) {
        // Room is measured for the longest form of a label, the group name with a full percentage,
        // whichever form is shown later.
        for (int col = 0; col < g.columns; ++col)
            labelRoom = std::max<int>(labelRoom, c.MeasureText(kObjPieLabels, 0, g.GroupLabel(col) + " 100%").cx);
    }
    const int depth = g.depth ? std::max(2, static_cast<int>((p.bottom - p.top) / 20)) : 0;
    // Labels may stand on both sides, so their room is taken from each half of the width. The
    // height first gives up the depth, because the rim hangs below the slices.
    const double roomX = (p.right - p.left) / 2.0 - (labels ? labelRoom + c.Unit(15) : 0);
    const double roomY = (p.bottom - p.top - depth) / 2.0 - (labels ? labelHeight * 1.5 : 0);
    const double size = (g.pieSize > 0 ? g.pieSize : 80) / 100.0;
    // The size is a percentage of the free room, 80 when none is set. A flat 400 by 300 plot
    // without labels has 150 free and gives a radius of 120.
    const double radius = std::max(4.0, std::min(roomX, roomY) * size);
    const double hole = g.pieHoleShown ? radius * g.pieHole / 100.0 : 0.0;
    const double cx = (p.left + p.right) / 2.0, cy = (p.top + p.bottom - depth) / 2.0;
    const COLORREF border = RGB(0xFF, 0xFF, 0xFF);
    // Depth: the rim under the slices, then the slices on top.
    for (int pass = depth > 0 ? 0 : 1; pass < 2; ++pass) {
        // Starts at twelve o'clock. With y growing downwards, rising angles run clockwise.
        double angle = -M_PI / 2;
        for (int col = 0; col < g.columns; ++col) {
            // Values 1 and 3 have a total of 4 and take a quarter and three quarters of the
            // circle.
            const double sweep = 2 * M_PI * values[col] / total;
            if (sweep <= 0) continue;
            const auto exploded = g.explode.find(col);
            // The explosion is a percentage of the radius: 20 at radius 100 moves the slice 20 out
            // along its middle angle.
            const double pull = exploded == g.explode.end() ? 0.0 : radius * exploded->second / 100.0;
            const double mid = angle + sweep / 2;
            // The rim pass draws the same slices darker and lower by the depth, so only their
            // lower edge shows once the second pass has covered them.
            const double sx = cx + pull * std::cos(mid), sy = cy + pull * std::sin(mid) + (pass == 0 ? depth : 0);
            const COLORREF color = pass == 0 ? Darker(g.GroupColor(col), 0.35) : g.GroupColor(col);
            c.Shape(Wedge(sx, sy, radius, hole, angle, angle + sweep), color, g.pieBorders ? &border : nullptr);
            if (pass == 1 && labels) {
                char percent[32];
                std::snprintf(percent, sizeof percent, "%.0f%%", 100.0 * values[col] / total);
                std::string text = g.pieLabelMode == 1 ? std::string(percent) : g.GroupLabel(col);
                // Mode 1 shows the percentage, and style 12 puts the group name before it; other
                // modes show the name alone.
                if (g.pieLabelMode == 1 && g.pieLabelStyle == 12) text = g.GroupLabel(col) + " " + percent;
                const double lx = sx + (radius + c.Unit(20)) * std::cos(mid);
                // Labels below the middle clear the rim of a pie with depth.
                const double ly = sy + (radius + c.Unit(20)) * std::sin(mid) + (std::sin(mid) > 0 ? depth : 0);
                // The text starts or ends at the anchor point, so it always runs away from the
                // pie.
                const bool right = std::cos(mid) >= 0;
                const int x = static_cast<int>(std::lround(lx)), y = static_cast<int>(std::lround(ly));
                const RECT box = right ? RECT{x, y - labelHeight, x + labelRoom, y + labelHeight}
                                       : RECT{x - labelRoom, y - labelHeight, x, y + labelHeight};
                c.Text(kObjPieLabels, 0, text, box, (right ? DT_LEFT : DT_RIGHT) | DT_VCENTER);
            }
            angle += sweep;
        }
    }
}
