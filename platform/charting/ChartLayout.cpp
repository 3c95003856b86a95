// The layout pass and the drawing pass of a chart: where its parts go and
// the order they are drawn in.
#include "ChartAttributes.h"
#include "ChartDrawers.h"

#include <algorithm>
#include <cmath>

using namespace chartattr;

// Widens both ends by the same share of the range, worked out before either end moves: 10 to 30
// with a share of 0.15 becomes 7 to 33. A single value has a range of 0 and stays as it is.
void ChartExtent::Pad(double share) {
    if (!any) return;
    const double room = (high - low) * share;
    low -= room;
    high += room;
}

// Skips NaN and infinities, so an empty cell, which Value() answers as NaN, leaves the extent
// alone. The first finite value sets both ends; until then "any" stays false and low and high mean
// nothing.
void ChartExtent::Add(double v) {
    if (!std::isfinite(v)) return;
    if (!any) low = high = v, any = true;
    low = std::min(low, v);
    high = std::max(high, v);
}

namespace {

bool HasAxes(ChartKind kind) {
    return kind != ChartKind::pie && kind != ChartKind::radar;
}

// Kind() also answers bar for type pairs it does not list, so major 5 with minor 12 counts as
// stacked as well.
bool IsStacked(const ChartGraph& g) {
    return g.Kind() == ChartKind::bar && g.minor == 12;
}

}  // namespace

// A Gantt chart has one category per row, because its columns hold the start and length pairs of
// the bars.
int CategoryCount(const ChartGraph& g) {
    return g.Kind() == ChartKind::gantt ? g.rows : g.columns;
}

std::string CategoryLabel(const ChartGraph& g, int index) {
    return g.Kind() == ChartKind::gantt ? g.SeriesLabel(index) : g.GroupLabel(index);
}

ChartExtent ValueExtent(const ChartGraph& g) {
    ChartExtent extent;
    switch (g.Kind()) {
        case ChartKind::gantt:
            for (int r = 0; r < g.rows; ++r) {
                // Columns go in pairs, start then length: start 5 and length 3 add 5 and 8. A
                // missing length makes the sum NaN, which Add() skips, while the start still
                // counts. A last column without a partner is left out.
                for (int c = 0; c + 1 < g.columns; c += 2) {
                    extent.Add(g.Value(r, c));
                    extent.Add(g.Value(r, c) + g.Value(r, c + 1));
                }
            }
            return extent;
        case ChartKind::scatter:
            // Even columns hold X and odd ones Y, so only the odd ones belong to the value axis;
            // XyXExtent() reads the even ones.
            for (int r = 0; r < g.rows; ++r)
                for (int c = 1; c < g.columns; c += 2) extent.Add(g.Value(r, c));
            return extent;
        case ChartKind::bubble:
            for (int r = 0; r < g.rows; ++r) extent.Add(g.Value(r, 1));
            return extent;
        default:
            break;
    }
    if (IsStacked(g)) {
        for (int c = 0; c < g.columns; ++c) {
            // Positive and negative values pile up separately on either side of zero: 3, -2 and 4
            // in one group give 7 and -2. As both sums start at 0, the extent of a stacked chart
            // with at least one group takes in zero.
            double up = 0, down = 0;
            for (int r = 0; r < g.rows; ++r) {
                const double v = g.Value(r, c);
                // One NaN added to a sum would make the whole sum NaN, so empty cells are left out
                // here and not by Add().
                if (std::isfinite(v)) (v >= 0 ? up : down) += v;
            }
            extent.Add(up);
            extent.Add(down);
        }
        return extent;
    }
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) extent.Add(g.Value(r, c));
    return extent;
}

ChartExtent XyXExtent(const ChartGraph& g) {
    ChartExtent extent;
    for (int r = 0; r < g.rows; ++r) {
        if (g.Kind() == ChartKind::bubble) {
            extent.Add(g.Value(r, 0));
        } else {
            for (int c = 0; c < g.columns; c += 2) extent.Add(g.Value(r, c));
        }
    }
    return extent;
}

// Cuts the frame up from the outside in: the title off the top, the legend off the right, then
// axis titles and labels, and what remains is the plot. Each step shrinks the rectangle the next
// one starts from, so their order decides the layout. The result stays in env.placement, where
// DrawChart() reads it.
void PlaceChart(CDC& dc, ChartGraph& g, ChartDrawEnv& env) {
    ChartPlacement& place = env.placement;
    // Starts from an empty placement, so that a title, legend or depth of an earlier pass cannot
    // linger.
    place = ChartPlacement();
    RECT frame = env.dest;
    // The destination may come with its edges in either order; the arithmetic below counts on left
    // before right and top before bottom.
    if (frame.left > frame.right) std::swap(frame.left, frame.right);
    if (frame.top > frame.bottom) std::swap(frame.top, frame.bottom);
    place.frame = frame;
    const ChartCanvas canvas{dc, g, env, place};
    const int margin = canvas.Unit(25);
    RECT room{frame.left + margin, frame.top + margin, frame.right - margin, frame.bottom - margin};

    if (!g.title.empty()) {
        const int height = canvas.TextHeight(kObjTitle, 0);
        place.title = RECT{room.left, room.top, room.right, room.top + height * 3 / 2};
        room.top = place.title.bottom + margin;
    }
    const ChartKind kind = g.Kind();
    if (g.legendShown) {
        const std::vector<ChartLegendEntry> entries = LegendEntries(g);
        const SIZE size = MeasureLegend(canvas, entries);
        // The legend gets at most two fifths of the width, so long names cannot crowd out the
        // plot: a room 500 wide allows 200.
        const int width = std::min<int>(size.cx, (room.right - room.left) * 2 / 5);
        // Centred vertically in the room under the title. A legend taller than the room starts at
        // its top and is cut at its bottom; DrawLegend() then leaves out the entries that do not
        // fit.
        const int top = room.top + std::max(0, static_cast<int>((room.bottom - room.top - size.cy) / 2));
        place.legend = RECT{room.right - width, top, room.right, std::min<LONG>(room.bottom, top + size.cy)};
        room.right = place.legend.left - margin;
    }
    place.horizontal = kind == ChartKind::gantt || (kind == ChartKind::bar && g.variant == 1);

    // The scales first: the axes' labels take room from the plot.
    ChartExtent values = ValueExtent(g);
    const bool includeZero = kind == ChartKind::bar || kind == ChartKind::area || kind == ChartKind::radar;
    // Widens the range so that bubbles centred on the lowest and highest values have space around
    // them; the X range below gets the same.
    if (kind == ChartKind::bubble) values.Pad(0.15);
    // Without a single finite value the scale is made from 0 to 1 instead of from an unset extent.
    place.valueScale = MakeChartScale(g.yAxis, values.any ? values.low : 0.0, values.any ? values.high : 1.0,
                                      includeZero);
    if (kind == ChartKind::scatter || kind == ChartKind::bubble) {
        ChartExtent xs = XyXExtent(g);
        if (kind == ChartKind::bubble) xs.Pad(0.15);
        place.xScale = MakeChartScale(g.xAxis, xs.any ? xs.low : 0.0, xs.any ? xs.high : 1.0, false);
    }
    // Pie and radar take all the remaining room, with no space for axis titles or labels, and
    // their depth offsets stay 0.
    if (!HasAxes(kind)) {
        place.plot = room;
        place.placed = true;
        return;
    }
    const int labelHeight = canvas.TextHeight(kObjXLabels, kXLabelsAutoText);
    const int gap = canvas.Unit(12);
    RECT plot = room;
    const bool xy = kind == ChartKind::scatter || kind == ChartKind::bubble;
    // The value axis's title goes above the plot, the other below it; lying
    // bars have their value axis below.
    const std::string& above = place.horizontal ? g.groupsTitle : g.y1Title;
    const std::string& below = place.horizontal ? g.y1Title : g.groupsTitle;
    // The text object supplies the title's height here, so it has to change sides together with
    // the text chosen above.
    const SHORT belowObject = place.horizontal ? kObjYTitle : (xy ? kObjXyXTitle : kObjXTitle);
    const SHORT aboveObject = place.horizontal ? kObjXTitle : kObjYTitle;
    if (!above.empty()) {
        const int height = canvas.TextHeight(aboveObject, 0) * 3 / 2;
        place.topTitle = RECT{plot.left, plot.top, plot.right, plot.top + height};
        plot.top += height;
    }
    plot.top += labelHeight * 2 / 3;
    if (!below.empty()) {
        const int height = canvas.TextHeight(belowObject, 0) * 3 / 2;
        place.bottomTitle = RECT{plot.left, plot.bottom - height, plot.right, plot.bottom};
        plot.bottom -= height;
    }
    if (xy) {
        if (g.xyXLabelsShown) plot.bottom -= canvas.TextHeight(kObjXyXLabels, kXyXLabelsAutoText) + gap;
        if (g.yLabelsShown)
            plot.left += ValueLabelRoom(canvas, place.valueScale, false, kObjYLabels, kYLabelsAutoText) + gap;
    } else if (place.horizontal) {
        if (g.yLabelsShown) plot.bottom -= canvas.TextHeight(kObjYLabels, kYLabelsAutoText) + gap;
        if (g.xLabelsShown) {
            int widest = 0;
            for (int i = 0; i < CategoryCount(g); ++i)
                widest = std::max<int>(widest, canvas.MeasureText(kObjXLabels, kXLabelsAutoText, CategoryLabel(g, i)).cx);
            // Long category names get at most a third of the plot's width: of 300 they may take
            // 100, plus the gap.
            plot.left += std::min(widest, (plot.right - plot.left) / 3) + gap;
        }
    } else {
        if (g.xLabelsShown) plot.bottom -= labelHeight + gap;
        if (g.yLabelsShown)
            plot.left += ValueLabelRoom(canvas, place.valueScale, false, kObjYLabels, kYLabelsAutoText) + gap;
    }
    plot.right -= canvas.Unit(10);
    if (g.depth) {
        // Depth is a 25th of the plot's width but at least 2, so a plot 500 wide gives 20. The
        // same amount goes right and up, and the plot shrinks by it on both sides so that the back
        // stays within the room.
        place.depthX = std::max(2, static_cast<int>((plot.right - plot.left) / 25));
        place.depthY = place.depthX;
        plot.right -= place.depthX;
        plot.top += place.depthY;
    }
    // In a very small rectangle the deductions can exceed the space; the plot still keeps a width
    // and height of at least 1.
    if (plot.right <= plot.left) plot.right = plot.left + 1;
    if (plot.bottom <= plot.top) plot.bottom = plot.top + 1;
    place.plot = plot;
    // The plot's sides are final only now, so the titles are lined up with them here. The top
    // title keeps its left edge, which lies further out over the value labels.
    place.bottomTitle.left = plot.left;
    place.bottomTitle.right = place.topTitle.right = plot.right;
    place.placed = true;
}

// Works from the placement PlaceChart() left and moves nothing itself. Later parts paint over
// earlier ones: background, title, plot with its risers, and the legend last.
void DrawChart(CDC& dc, const ChartGraph& g, const ChartDrawEnv& env) {
    const ChartPlacement& place = env.placement;
    const ChartCanvas canvas{dc, g, env, place};
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(place.frame);
    canvas.Fill(place.frame, g.frameColor);
    if (!g.title.empty()) {
        canvas.Text(kObjTitle, 0, g.title, place.title, DT_CENTER | DT_VCENTER);
    }
    const ChartKind kind = g.Kind();
    switch (kind) {
        case ChartKind::pie: DrawPieChart(canvas); break;
        case ChartKind::radar: DrawRadarChart(canvas); break;
        default: {
            const bool xy = kind == ChartKind::scatter || kind == ChartKind::bubble;
            DrawPlotBack(canvas);
            DrawValueAxis(canvas, place.valueScale, g.yAxis, place.horizontal, g.yLabelsShown, kObjYLabels,
                          kYLabelsAutoText);
            if (xy) {
                DrawValueAxis(canvas, place.xScale, g.xAxis, true, g.xyXLabelsShown, kObjXyXLabels,
                              kXyXLabelsAutoText);
            } else {
                DrawCategoryAxis(canvas, !place.horizontal);
            }
            DrawAxisTitles(canvas);
            // Clipping can only be narrowed, so the risers get a saved state of their own;
            // restoring it gives the legend, which lies outside the plot, the whole frame again.
            const int inner = dc.SaveDC();
            // The area is extended up and right by the depth. A clip rectangle leaves out its
            // right and bottom edges, hence the 1: a plot ending at 100 needs 101 for a line at
            // 100 to show.
            dc.IntersectClipRect(place.plot.left, place.plot.top - place.depthY, place.plot.right + place.depthX + 1,
                                 place.plot.bottom + 1);
            switch (kind) {
                case ChartKind::line: case ChartKind::area: DrawLineRisers(canvas); break;
                case ChartKind::stock: DrawStockRisers(canvas); break;
                case ChartKind::gantt: DrawGanttRisers(canvas); break;
                case ChartKind::scatter: case ChartKind::bubble: DrawXYRisers(canvas); break;
                default: DrawBarRisers(canvas); break;
            }
            dc.RestoreDC(inner);
            break;
        }
    }
    if (g.legendShown) {
        // Built by the same function that PlaceChart() measured with, so the entries match the box
        // reserved for them.
        DrawLegend(canvas, LegendEntries(g));
    }
    dc.RestoreDC(saved);
}
