// The legend: a colour box and a name for each series (or for each group
// when the risers are coloured by group, and for each slice of a pie), in a
// column at the chart's right.
#include "ChartAttributes.h"
#include "ChartDrawers.h"

#include <algorithm>

using namespace chartattr;

std::vector<ChartLegendEntry> LegendEntries(const ChartGraph& g) {
    std::vector<ChartLegendEntry> entries;
    const ChartKind kind = g.Kind();
    // A pie always lists its groups, and the kinds excluded here always list their series. Only
    // bar, line and area follow the colouring: one series over four groups, with colorBySeries
    // left at -1, gives four entries named after the groups.
    const bool byGroup = kind == ChartKind::pie ||
                         (!g.ColorsBySeries() && kind != ChartKind::bubble && kind != ChartKind::scatter &&
                          kind != ChartKind::gantt && kind != ChartKind::stock && kind != ChartKind::radar);
    if (byGroup) {
        for (int c = 0; c < g.columns; ++c) entries.push_back({g.GroupLabel(c), g.GroupColor(c)});
    } else {
        for (int r = 0; r < g.rows; ++r) entries.push_back({g.SeriesLabel(r), g.SeriesColor(r)});
    }
    return entries;
}

namespace {

struct LegendMetrics {
    int line, box, gap, pad;
};

// Every size but the padding follows the text height: 20 gives a line of 30, a box of 15 and a gap
// of 10. Measuring and drawing both take their sizes from here, which keeps the two in step.
LegendMetrics MetricsOf(const ChartCanvas& c) {
    const int height = c.TextHeight(kObjLegendText, kLegendAutoText);
    return LegendMetrics{height * 3 / 2, std::max(2, height * 3 / 4), std::max(2, height / 2), c.Unit(15)};
}

}  // namespace

SIZE MeasureLegend(const ChartCanvas& c, const std::vector<ChartLegendEntry>& entries) {
    const LegendMetrics m = MetricsOf(c);
    int widest = 0;
    for (const ChartLegendEntry& entry : entries) {
        widest = std::max<int>(widest, c.MeasureText(kObjLegendText, kLegendAutoText, entry.label).cx);
    }
    // With a padding of 8 and lines of 30, three entries need a height of 106.
    return SIZE{2 * m.pad + m.box + m.gap + widest, 2 * m.pad + m.line * static_cast<LONG>(entries.size())};
}

void DrawLegend(const ChartCanvas& c, const std::vector<ChartLegendEntry>& entries) {
    const RECT& box = c.place.legend;
    if (box.right <= box.left || entries.empty()) return;
    const LegendMetrics m = MetricsOf(c);
    c.Fill(box, c.graph.legendColor);
    const COLORREF frame = RGB(0x80, 0x80, 0x80);
    // The right and bottom edges lie outside the rectangle, so the frame is drawn one unit inside
    // them.
    c.Line({{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1},
            {box.left, box.top}},
           frame);
    int y = box.top + m.pad;
    for (const ChartLegendEntry& entry : entries) {
        // Stops at the first entry whose full line would pass the bottom, so no entry is cut in
        // half.
        if (y + m.line > box.bottom) break;
        // Centres the colour box in its line: a box of 15 in a line of 30 starts 7 down.
        const int boxTop = y + (m.line - m.box) / 2;
        const COLORREF outline = Darker(entry.color, 0.45);
        c.Shape({{box.left + m.pad, boxTop}, {box.left + m.pad + m.box, boxTop}, {box.left + m.pad + m.box, boxTop + m.box},
                 {box.left + m.pad, boxTop + m.box}},
                entry.color, &outline);
        c.Text(kObjLegendText, kLegendAutoText, entry.label,
               RECT{box.left + m.pad + m.box + m.gap, y, box.right - m.pad, y + m.line}, DT_LEFT | DT_VCENTER);
        y += m.line;
    }
}
