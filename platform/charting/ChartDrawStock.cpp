// High-low-close risers: series in threes (high, low, close); each group
// gets a line from low to high with a tick at the close.
#include "ChartDrawers.h"

#include <algorithm>
#include <cmath>

void DrawStockRisers(const ChartCanvas& c) {
    const ChartGraph& g = c.graph;
    // Rounds up, so an incomplete last set is drawn too: four series make two sets, the second
    // with a high only.
    const int sets = std::max(1, (g.rows + 2) / 3);
    const int width = std::max(1, g.lineWidth);
    for (int col = 0; col < g.columns; ++col) {
        int start = 0, slot = 0;
        CategorySlot(c, col, g.columns, true, &start, &slot);
        for (int set = 0; set < sets; ++set) {
            // The middle of this set's share of the slot: in a slot 60 wide, two sets stand at 15
            // and 45 from its start.
            const int x = start + slot * (2 * set + 1) / (2 * sets);
            const int tick = std::max(2, slot / (4 * sets));
            const double high = g.Value(3 * set, col);
            // A low or close without a series of its own falls back on the high, which gives a
            // line of no length or a tick at the high.
            const double low = 3 * set + 1 < g.rows ? g.Value(3 * set + 1, col) : high;
            const double close = 3 * set + 2 < g.rows ? g.Value(3 * set + 2, col) : high;
            const COLORREF color = g.SeriesColor(3 * set);
            if (std::isfinite(high) && std::isfinite(low)) {
                c.Line({{x, ValueToPixel(c, c.place.valueScale, low, false)},
                        {x, ValueToPixel(c, c.place.valueScale, high, false)}},
                       color, width);
            }
            // The close is tested on its own, so its tick appears even when the high or low is
            // missing.
            if (std::isfinite(close)) {
                const int y = ValueToPixel(c, c.place.valueScale, close, false);
                c.Line({{x, y}, {x + tick, y}}, color, width);
            }
        }
    }
}
