// Bar risers (side by side or stacked, upright or lying, with or without
// depth) and the floating bars of gantt charts.
#include "ChartDrawers.h"

#include <algorithm>
#include <cmath>

namespace {

// The value bars stand on: 0, or the nearest end of the scale when 0 is
// outside it (always the lower end of a logarithmic scale).
double BaseOf(const ChartScale& scale) {
    if (scale.logarithmic) return scale.lower;
    return std::clamp(0.0, scale.lower, scale.upper);
}

// The rectangle of a bar across [from, to] of its slot and [a, b] of values.
RECT BarRect(const ChartCanvas& c, int slotStart, int slotWidth, double a, double b) {
    const bool horizontal = c.place.horizontal;
    const ChartScale& scale = c.place.valueScale;
    int p1 = ValueToPixel(c, scale, a, horizontal), p2 = ValueToPixel(c, scale, b, horizontal);
    if (p1 > p2) std::swap(p1, p2);
    if (horizontal) return RECT{p1, slotStart, p2, slotStart + slotWidth};
    return RECT{slotStart, p1, slotStart + slotWidth, p2};
}

}  // namespace

void DrawBarRisers(const ChartCanvas& c) {
    const ChartGraph& g = c.graph;
    const bool horizontal = c.place.horizontal;
    const bool stacked = g.minor == 12;
    const double base = BaseOf(c.place.valueScale);
    const int rows = std::max(1, g.rows);
    for (int col = 0; col < g.columns; ++col) {
        int start = 0, width = 0;
        CategorySlot(c, col, g.columns, !horizontal, &start, &width);
        const int inner = width * 8 / 10;
        const int innerStart = start + (width - inner) / 2;
        double up = 0.0, down = 0.0;
        // Lying bars list the first series at the top of their slot.
        for (int row = 0; row < g.rows; ++row) {
            const double v = g.Value(row, col);
            if (!std::isfinite(v)) continue;
            RECT bar;
            if (stacked) {
                const int barWidth = inner * g.barWidth / 100;
                const int barStart = innerStart + (inner - barWidth) / 2;
                double& edge = v >= 0 ? up : down;
                bar = BarRect(c, barStart, barWidth, base + edge, base + edge + v);
                edge += v;
            } else {
                const int slot = inner / rows;
                const int barWidth = std::max(1, slot * g.barWidth / 100);
                const int barStart = innerStart + row * slot + (slot - barWidth) / 2;
                bar = BarRect(c, barStart, barWidth, base, v);
            }
            const int depth = stacked || rows == 1 ? c.place.depthX : c.place.depthX / 2;
            c.Box(bar, g.RiserColor(row, col), depth, depth);
        }
    }
}

void DrawGanttRisers(const ChartCanvas& c) {
    const ChartGraph& g = c.graph;
    for (int row = 0; row < g.rows; ++row) {
        int start = 0, width = 0;
        CategorySlot(c, row, g.rows, false, &start, &width);
        const int barWidth = std::max(1, width * g.barWidth / 100);
        const int barStart = start + (width - barWidth) / 2;
        // Each pair of values is a start and a duration.
        for (int col = 0; col + 1 < g.columns; col += 2) {
            const double from = g.Value(row, col), length = g.Value(row, col + 1);
            if (!std::isfinite(from) || !std::isfinite(length)) continue;
            const RECT bar = BarRect(c, barStart, barWidth, from, from + length);
            const COLORREF color = col / 2 % 2 ? Lighter(g.SeriesColor(row), 0.35) : g.SeriesColor(row);
            c.Box(bar, color, c.place.depthX, c.place.depthY);
        }
    }
}
