// Line and area risers: one line (or filled area) per series through the
// centres of the groups, with markers and with ribbons for depth.
#include "ChartAttributes.h"
#include "ChartDrawers.h"

#include <algorithm>
#include <cmath>

using namespace chartattr;

namespace {

// Splits one series into stretches of neighbouring finite values, in pixels. The values 3, 5,
// missing, 4 give one run of two points and one of a single point.
std::vector<std::vector<POINT>> SeriesRuns(const ChartCanvas& c, int row) {
    // A missing value breaks the line.
    std::vector<std::vector<POINT>> runs(1);
    for (int col = 0; col < c.graph.columns; ++col) {
        const double v = c.graph.Value(row, col);
        if (!std::isfinite(v)) {
            // Starting a new run only after a filled one keeps leading or repeated gaps from
            // piling up empty runs. A gap at the end, or a series without values, still leaves one
            // empty run, which DrawLineRisers skips.
            if (!runs.back().empty()) runs.emplace_back();
            continue;
        }
        int start = 0, width = 0;
        CategorySlot(c, col, c.graph.columns, true, &start, &width);
        runs.back().push_back({start + width / 2, ValueToPixel(c, c.place.valueScale, v, false)});
    }
    return runs;
}

}  // namespace

void DrawLineRisers(const ChartCanvas& c) {
    const ChartGraph& g = c.graph;
    const bool area = g.Kind() == ChartKind::area;
    const int dx = c.place.depthX, dy = c.place.depthY;
    const ChartScale& scale = c.place.valueScale;
    // Areas stand on 0, or on the nearest end of the scale when 0 lies outside: a scale from 20 to
    // 100 gives 20. A logarithmic scale has no 0 and uses its lower end.
    const double baseValue = scale.logarithmic ? scale.lower : std::clamp(0.0, scale.lower, scale.upper);
    const int base = ValueToPixel(c, scale, baseValue, false);
    // The last series first, so that the first stays in front.
    for (int row = g.rows - 1; row >= 0; --row) {
        const COLORREF color = g.SeriesColor(row);
        const COLORREF outline = Darker(color, 0.45);
        for (const std::vector<POINT>& run : SeriesRuns(c, row)) {
            if (run.empty()) continue;
            // The ribbons go back from each segment by (dx, -dy) and are drawn first, so that the
            // front of an area covers their near edges.
            if (dx > 0) {
                for (size_t i = 0; i + 1 < run.size(); ++i) {
                    c.Shape({run[i], run[i + 1], {run[i + 1].x + dx, run[i + 1].y - dy}, {run[i].x + dx, run[i].y - dy}},
                            Lighter(color, 0.25), &outline);
                }
            }
            if (area) {
                std::vector<POINT> shape = run;
                // Two points on the base, under the last and then the first value, close the area.
                // In the opposite order the outline would cross itself.
                shape.push_back({run.back().x, base});
                shape.push_back({run.front().x, base});
                // The wall at the right end of the run, from the last value down to the base, is
                // the one side that shows when depth goes right and up.
                if (dx > 0) {
                    c.Shape({run.back(), {run.back().x + dx, run.back().y - dy}, {run.back().x + dx, base - dy},
                             {run.back().x, base}},
                            Darker(color, 0.3), &outline);
                }
                c.Shape(shape, color, &outline);
                continue;
            }
            // With depth the ribbon stands for the line, so the plain line and its markers are
            // drawn only when flat.
            if (dx == 0) c.Line(run, color, std::max(0, g.lineWidth));
            const auto style = g.seriesLineStyle.find(row);
            // A series without a stored style gets markers, just as style 2 does; other styles
            // show the line alone.
            const bool markers = style == g.seriesLineStyle.end() || style->second == 2;
            if (markers && dx == 0) {
                for (const POINT& point : run) c.Marker(point, c.Unit(12), color);
            }
        }
    }
}
