/*
 * Holds the built-in templates as text and applies such text, built-in or supplied by a caller, to
 * a chart. After the header, each line is a key, a space and its integers, and the reader takes
 * one line at a time. It works on a copy of the chart, so text with a bad line changes nothing.
 */
#include "ChartTemplates.h"
#include "ChartAttributes.h"

#include <charconv>
#include <map>
#include <string>

using namespace chartattr;

namespace {

// The newline is part of the match, so a first line that merely begins with these words is
// refused.
constexpr std::string_view kHeader = "ZELCHART TEMPLATE 1\n";

// Text heights in engine units: thousandths of the chart's height.
#define ZEL_CHART_TEXTS \
    "text 5 60\ntext 9 34\ntext 272 32\ntext 276 38\ntext 290 32\ntext 293 38\ntext 296 32\ntext 299 38\n" \
    "text 338 34\n"

// The views point at string literals, so what a lookup returns stays valid for the whole run.
// Names match exactly, including case.
const std::map<std::string_view, std::string_view>& Templates() {
    static const std::map<std::string_view, std::string_view> templates = {
        {"default.tdl", "ZELCHART TEMPLATE 1\ntype 2 8 0\nlegend 1\ngrid 1\n" ZEL_CHART_TEXTS},
        {"TDEFAULT_3TF", "ZELCHART TEMPLATE 1\ntype 2 8 0\nlegend 1\ngrid 1\n" ZEL_CHART_TEXTS},
        {"TLINE_3TF", "ZELCHART TEMPLATE 1\ntype 3 0 0\nlegend 1\ngrid 1\nlinewidth 2\n" ZEL_CHART_TEXTS},
        {"TPIE_3TF", "ZELCHART TEMPLATE 1\ntype 4 0 0\nlegend 1\ngrid 0\n" ZEL_CHART_TEXTS},
        {"TRADAR_3TF", "ZELCHART TEMPLATE 1\ntype 5 13 0\nlegend 1\ngrid 1\nlinewidth 2\n" ZEL_CHART_TEXTS},
        {"THLC_3TF", "ZELCHART TEMPLATE 1\ntype 5 5 2\nlegend 0\ngrid 1\nlinewidth 2\n" ZEL_CHART_TEXTS},
        {"TBUBBLE_3TF", "ZELCHART TEMPLATE 1\ntype 5 17 0\nlegend 1\ngrid 1\n" ZEL_CHART_TEXTS},
        {"TSCATTER_3TF", "ZELCHART TEMPLATE 1\ntype 5 3 1\nlegend 1\ngrid 1\n" ZEL_CHART_TEXTS},
        {"TGANTT_3TF", "ZELCHART TEMPLATE 1\ntype 5 19 0\nlegend 1\ngrid 1\n" ZEL_CHART_TEXTS},
    };
    return templates;
}

#undef ZEL_CHART_TEXTS

// Reads exactly count integers, with spaces allowed before each one. For a count of 3, both "2 8"
// and "2 8 0 1" fail: the first runs out of digits, the second leaves text over. Values read
// before a failure stay written.
bool ParseInts(std::string_view text, int* values, int count) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (int i = 0; i < count; ++i) {
        while (p < end && *p == ' ') ++p;
        const auto [next, error] = std::from_chars(p, end, values[i]);
        if (error != std::errc()) return false;
        p = next;
    }
    return p == end;
}

}  // namespace

std::optional<std::string_view> FindChartTemplate(std::string_view name) {
    const auto found = Templates().find(name);
    if (found == Templates().end()) return std::nullopt;
    return found->second;
}

bool ReadChartTemplate(std::string_view text, ChartGraph& graph) {
    if (text.substr(0, kHeader.size()) != kHeader) {
        return false;
    }
    ChartGraph read = graph;
    text.remove_prefix(kHeader.size());
    while (!text.empty()) {
        const size_t lineEnd = text.find('\n');
        const std::string_view line = text.substr(0, lineEnd);
        // A last line without a newline is still read, and the text then becomes empty, which ends
        // the loop.
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        const size_t space = line.find(' ');
        // A blank line has no space either, so it makes the whole template bad.
        if (space == std::string_view::npos) return false;
        const std::string_view key = line.substr(0, space);
        const std::string_view rest = line.substr(space + 1);
        int v[3] = {0, 0, 0};
        // A known key with bad numbers fails its condition, falls through the remaining branches
        // and ends in the final refusal, just as an unknown key does.
        if (key == "type" && ParseInts(rest, v, 3)) {
            read.major = v[0], read.minor = v[1], read.variant = v[2];
        } else if (key == "legend" && ParseInts(rest, v, 1)) {
            read.legendShown = v[0] != 0;
        } else if (key == "grid" && ParseInts(rest, v, 1)) {
            read.yAxis.grid = v[0] != 0;
            read.xAxis.grid = v[0] != 0;
        } else if (key == "linewidth" && ParseInts(rest, v, 1)) {
            read.lineWidth = v[0];
        } else if (key == "text" && ParseInts(rest, v, 2) && v[1] > 0) {
            read.Text(static_cast<SHORT>(v[0])).defaultHeight = v[1];
        } else {
            return false;
        }
    }
    // The chart keeps its own log across the load. The move comes after the last refusal, so a
    // failed read leaves the log in place, and before the assignment that replaces the chart.
    read.log = std::move(graph.log);
    graph = std::move(read);
    return true;
}
