/*
 * Answers the drawers' questions about a chart from what was stored in it, and supplies a default
 * wherever nothing was set. The type numbers become a kind, which steers both layout and drawing.
 * Labels, colours and cells are looked up by zero-based index in sparse maps, and a lookup never
 * adds an entry, so asking does not change the chart.
 */
#include "ChartModel.h"

#include <cmath>
#include <limits>

ChartKind ChartGraph::Kind() const {
    switch (major) {
        case 1: return ChartKind::area;
        case 2: return ChartKind::bar;
        case 3: return ChartKind::line;
        case 4: return ChartKind::pie;
        case 5:
            switch (minor) {
                case 3: return ChartKind::scatter;
                case 5: return ChartKind::stock;
                case 13: return ChartKind::radar;
                case 17: return ChartKind::bubble;
                case 19: return ChartKind::gantt;
                default: return ChartKind::bar;
            }
        default: return ChartKind::bar;
    }
}

double ChartGraph::Value(int row, int column) const {
    const auto found = data.find({row, column});
    // NaN marks an empty cell, as distinct from a stored 0; callers have to test for it before
    // adding up.
    return found == data.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
}

std::string ChartGraph::SeriesLabel(int row) const {
    const auto found = seriesLabels.find(row);
    return found == seriesLabels.end() ? "Series " + std::to_string(row + 1) : found->second;
}

std::string ChartGraph::GroupLabel(int column) const {
    const auto found = groupLabels.find(column);
    return found == groupLabels.end() ? "Group " + std::to_string(column + 1) : found->second;
}

bool ChartGraph::IsAutoText(SHORT switchAttribute) const {
    const auto found = autoText.find(switchAttribute);
    // A switch that was never set counts as on.
    return found == autoText.end() || found->second;
}

COLORREF DefaultRiserColor(int index) {
    static const COLORREF colors[] = {
        RGB(0x1F, 0x5A, 0xA6), RGB(0xD9, 0x53, 0x19), RGB(0x3A, 0x9B, 0x3A), RGB(0xE8, 0xB0, 0x1E),
        RGB(0x7E, 0x4B, 0xA8), RGB(0x2B, 0xA8, 0xB5), RGB(0xC2, 0x2F, 0x6A), RGB(0x8C, 0x6D, 0x31),
        RGB(0x5E, 0x8E, 0xD8), RGB(0xF0, 0x8A, 0x5C), RGB(0x7F, 0xC9, 0x7F), RGB(0x99, 0x99, 0x99),
    };
    constexpr int count = static_cast<int>(sizeof colors / sizeof colors[0]);
    // Colours repeat after the twelfth, and the second step keeps negative indexes in range: 13
    // gives 1, and -1 gives 11.
    return colors[((index % count) + count) % count];
}

COLORREF ChartGraph::SeriesColor(int row) const {
    const auto found = seriesColors.find(row);
    return found == seriesColors.end() ? DefaultRiserColor(row) : found->second;
}

COLORREF ChartGraph::GroupColor(int column) const {
    const auto found = groupColors.find(column);
    return found == groupColors.end() ? DefaultRiserColor(column) : found->second;
}

COLORREF ChartGraph::RiserColor(int row, int column) const {
    return ColorsBySeries() ? SeriesColor(row) : GroupColor(column);
}
