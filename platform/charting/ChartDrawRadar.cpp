// A radar: one spoke per group, the value scale out along every spoke, one
// closed line per series.
#include "ChartAttributes.h"
#include "ChartDrawers.h"

#include <algorithm>
#include <cmath>

using namespace chartattr;

void DrawRadarChart(const ChartCanvas& c) {
    const ChartGraph& g = c.graph;
    const int spokes = g.columns;
    // The angles divide by the number of spokes, and closing a series line needs a first point.
    if (spokes < 1) return;
    const RECT& p = c.place.plot;
    const int labelHeight = c.TextHeight(kObjXLabels, kXLabelsAutoText);
    int labelRoom = 0;
    if (g.xLabelsShown) {
        for (int col = 0; col < spokes; ++col)
            labelRoom = std::max<int>(labelRoom, c.MeasureText(kObjXLabels, kXLabelsAutoText, g.GroupLabel(col)).cx);
    }
    // Leaves room for the widest label on both sides and for label height above and below; a
    // radius of at least 4 keeps a crowded plot from turning the radar inside out.
    const double radius = std::max(4.0, std::min((p.right - p.left) / 2.0 - labelRoom - c.Unit(20),
                                                 (p.bottom - p.top) / 2.0 - labelHeight * 1.5));
    const double cx = (p.left + p.right) / 2.0, cy = (p.top + p.bottom) / 2.0;
    const ChartScale& scale = c.place.valueScale;
    // Turns a spoke and a share of the radius into a pixel: 0 is the centre, 1 the rim. Spoke 0
    // points straight up, and of four spokes, spoke 1 points right.
    auto point = [&](int spoke, double fraction) {
        const double a = -M_PI / 2 + 2 * M_PI * spoke / spokes;
        return POINT{static_cast<LONG>(std::lround(cx + radius * fraction * std::cos(a))),
                     static_cast<LONG>(std::lround(cy + radius * fraction * std::sin(a)))};
    };
    const COLORREF grid = RGB(0xC8, 0xC8, 0xC8);
    if (g.yAxis.grid) {
        for (double tick : scale.ticks) {
            std::vector<POINT> ring;
            // Going on to s equal to spokes wraps round to spoke 0 and closes the ring. The clamp
            // holds ticks beyond the scale at the centre or the rim.
            for (int s = 0; s <= spokes; ++s) ring.push_back(point(s % spokes, std::clamp(scale.Fraction(tick), 0.0, 1.0)));
            c.Line(ring, grid);
        }
    }
    for (int s = 0; s < spokes; ++s) {
        c.Line({point(s, 0), point(s, 1)}, RGB(0x80, 0x80, 0x80));
        if (!g.xLabelsShown) continue;
        const POINT end = point(s, 1);
        const double a = -M_PI / 2 + 2 * M_PI * s / spokes;
        const int gap = c.Unit(20);
        const int x = end.x + static_cast<int>(std::lround(gap * std::cos(a)));
        const int y = end.y + static_cast<int>(std::lround(gap * std::sin(a)));
        const double cosine = std::cos(a);
        RECT box;
        UINT flags = DT_VCENTER;
        // Near the vertical a label is centred on its spoke, in a box twice as wide; elsewhere it
        // starts or ends at the spoke and runs outwards.
        if (std::abs(cosine) < 0.2) box = RECT{x - labelRoom, y - labelHeight, x + labelRoom, y + labelHeight}, flags |= DT_CENTER;
        else if (cosine > 0) box = RECT{x, y - labelHeight, x + labelRoom, y + labelHeight}, flags |= DT_LEFT;
        else box = RECT{x - labelRoom, y - labelHeight, x, y + labelHeight}, flags |= DT_RIGHT;
        c.Text(kObjXLabels, kXLabelsAutoText, g.GroupLabel(s), box, flags);
    }
    for (int row = 0; row < g.rows; ++row) {
        std::vector<POINT> line;
        for (int s = 0; s < spokes; ++s) {
            const double v = g.Value(row, s);
            // A missing value goes to the centre instead of breaking the line, so the line keeps
            // one point for each spoke.
            line.push_back(point(s, std::isfinite(v) ? std::clamp(scale.Fraction(v), 0.0, 1.0) : 0.0));
        }
        line.push_back(line.front());
        c.Line(line, g.SeriesColor(row), std::max(1, g.lineWidth));
        // Stops before the last point, which repeats the first, so that its marker is not drawn
        // twice.
        for (size_t i = 0; i + 1 < line.size(); ++i) c.Marker(line[i], c.Unit(10), g.SeriesColor(row));
    }
}
