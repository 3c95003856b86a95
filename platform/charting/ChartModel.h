// Inside the engine: what a chart knows (its type, data, texts, fonts,
// colours and axis settings) and the draw environment it is drawn through.
// The calls of ChartEngine.h fill a ChartGraph; the drawers read it.
#pragma once

#include "ChartEngine.h"
#include "ChartRecordLog.h"
#include "ChartScale.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The kinds of chart the engine draws, from the chart type.
enum class ChartKind { bar, line, area, pie, radar, stock, bubble, scatter, gantt };

// One text object: its font and how high it is drawn.
struct ChartTextObject {
    std::string face = "Swiss";
    BYTE pitchAndFamily = 0x22;
    int style = 0;            // 1 bold, 2 italic, 3 both
    int defaultHeight = 40;   // engine units (the template's)
    int height = 0;           // logical units, 0 = not set (attribute 482)
};

struct ChartGraph {
    uint32_t key = 0;
    std::array<BYTE, kGraphDataInfoSize> info{};
    std::string templateName;
    bool templateLoaded = false;

    int major = 2;
    int minor = 8;
    int variant = 0;

    int rows = 0;      // series (the data-information record, or the highest data row)
    int risers = 0;    // the risers made (CreateRisers); colours may be set for more than are drawn
    int columns = 0;   // groups (the data-information record, or the highest data column)
    std::map<std::pair<int, int>, double> data;
    std::string title, seriesTitle, groupsTitle, y1Title;
    std::map<int, std::string> seriesLabels, groupLabels;

    bool legendShown = true;
    std::map<SHORT, bool> autoText;      // attributes 3, 4, 6, 7
    bool depth = false;
    bool xLabelsShown = true;            // 117 (127 for scatter and bubble)
    bool xyXLabelsShown = true;
    bool yLabelsShown = true;            // 128
    bool categoryGrid = false;           // 37
    ChartValueAxis xAxis, yAxis;
    int barWidth = 70;                   // percent of a series' slot
    bool riserOutline = true;
    int colorBySeries = -1;              // 460: 1 by series, 0 by group, -1 by series when there are several
    int lineWidth = 0;
    int32_t axisSetting = 0;
    std::map<int, int> seriesLineStyle;  // 96
    bool pieBorders = true;
    int pieSize = 0;
    int pieLabelStyle = 0;
    int pieLabelMode = 2;
    std::map<int, int> explode;          // slice -> distance
    int pieHole = 0;
    bool pieHoleShown = false;
    COLORREF frameColor = RGB(255, 255, 255);
    COLORREF plotColor = RGB(255, 255, 255);
    COLORREF legendColor = RGB(255, 255, 255);
    std::map<int, COLORREF> seriesColors, groupColors;
    std::map<SHORT, ChartTextObject> texts;

    ChartRecordLog log;

    ChartKind Kind() const;
    double Value(int row, int column) const;
    std::string SeriesLabel(int row) const;
    std::string GroupLabel(int column) const;
    ChartTextObject& Text(SHORT object) { return texts[object]; }
    // Whether the text object's height is the engine's (auto) or the one set.
    bool IsAutoText(SHORT switchAttribute) const;
    // The colour of a riser: by series, or by group when colouring by group.
    bool ColorsBySeries() const { return colorBySeries < 0 ? rows > 1 : colorBySeries != 0; }
    COLORREF RiserColor(int row, int column) const;
    COLORREF SeriesColor(int row) const;
    COLORREF GroupColor(int column) const;
};

// Rectangles of one drawing, in the DC's logical units (PlaceDefaultElements).
struct ChartPlacement {
    RECT frame{};
    RECT title{};
    RECT legend{};
    RECT plot{};      // the risers' area inside the axes
    RECT topTitle{};     // the axis title above the plot (the value axis's; lying bars: the categories')
    RECT bottomTitle{};  // the axis title below the plot
    int depthX = 0;   // how far depth goes back, right and up
    int depthY = 0;
    ChartScale valueScale;  // the value axis (the Y axis of scatter and bubble)
    ChartScale xScale;      // the X axis of scatter and bubble
    bool horizontal = false;  // categories down the left, values across
    bool placed = false;
};

struct ChartDrawEnv {
    CDC* dc = nullptr;
    SHORT port = kPortDeviceContext;
    RECT dest{};
    bool hasDest = false;
    bool procsSet = false;
    bool inDrawing = false;
    ChartPlacement placement;
};

// The default colours of risers, by index.
COLORREF DefaultRiserColor(int index);
