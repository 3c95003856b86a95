// Scatter and bubble risers on two value axes: a scatter series is its
// (x, y) pairs; a bubble is one series of (x, y, size).
#include "ChartDrawers.h"

#include <algorithm>
#include <cmath>

void DrawXYRisers(const ChartCanvas& c) {
    const ChartGraph& g = c.graph;
    auto at = [&](double x, double y) {
        return POINT{ValueToPixel(c, c.place.xScale, x, true), ValueToPixel(c, c.place.valueScale, y, false)};
    };
    if (g.Kind() == ChartKind::scatter) {
        for (int row = 0; row < g.rows; ++row) {
            for (int col = 0; col + 1 < g.columns; col += 2) {
                const double x = g.Value(row, col), y = g.Value(row, col + 1);
                if (std::isfinite(x) && std::isfinite(y)) c.Marker(at(x, y), c.Unit(14), g.SeriesColor(row));
            }
        }
        return;
    }
    // Bubbles: the area follows the size; the largest first, so that small
    // ones stay in sight.
    double largest = 0.0;
    for (int row = 0; row < g.rows; ++row) {
        const double size = g.Value(row, 2);
        if (std::isfinite(size)) largest = std::max(largest, std::abs(size));
    }
    const RECT& p = c.place.plot;
    const int most = std::max(2, static_cast<int>(std::min(p.right - p.left, p.bottom - p.top) / 8));
    std::vector<int> order;
    for (int row = 0; row < g.rows; ++row) order.push_back(row);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::abs(g.Value(a, 2)) > std::abs(g.Value(b, 2));
    });
    for (int row : order) {
        const double x = g.Value(row, 0), y = g.Value(row, 1), size = g.Value(row, 2);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(size)) continue;
        const double share = largest > 0 ? std::sqrt(std::abs(size) / largest) : 1.0;
        c.Marker(at(x, y), std::max(2, static_cast<int>(std::lround(most * share))), g.SeriesColor(row));
    }
}
