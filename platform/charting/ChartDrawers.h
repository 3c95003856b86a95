// The parts of one drawing: the placement of titles, legend and plot, the
// axes, the legend, and one drawer per kind of chart (or small family).
#pragma once

#include "ChartCanvas.h"

#include <functional>
#include <string>
#include <vector>

// ---- placement (ChartLayout.cpp) ----
// The layout pass: where the title, the legend and the plot go and the
// scales of the value axes.
void PlaceChart(CDC& dc, ChartGraph& graph, ChartDrawEnv& env);
// The drawing pass: background, title, axes, risers, legend.
void DrawChart(CDC& dc, const ChartGraph& graph, const ChartDrawEnv& env);

// ---- extents (ChartLayout.cpp) ----
struct ChartExtent {
    double low = 0.0, high = 0.0;
    bool any = false;
    void Add(double v);
    // Widens the range by a share of its span on either side (bubbles have room).
    void Pad(double share);
};
// The values the value axis (and the X axis of scatter and bubble) must hold.
ChartExtent ValueExtent(const ChartGraph& graph);
ChartExtent XyXExtent(const ChartGraph& graph);
// How many categories a category axis has: groups, or series for gantt.
int CategoryCount(const ChartGraph& graph);
std::string CategoryLabel(const ChartGraph& graph, int index);

// ---- axes (ChartAxes.cpp) ----
int ValueToPixel(const ChartCanvas& canvas, const ChartScale& scale, double value, bool alongX);
// The space value labels need beside (or below) the plot.
int ValueLabelRoom(const ChartCanvas& canvas, const ChartScale& scale, bool alongX, SHORT object, SHORT switchAttr);
void DrawPlotBack(const ChartCanvas& canvas);
void DrawValueAxis(const ChartCanvas& canvas, const ChartScale& scale, const ChartValueAxis& settings, bool alongX,
                   bool labels, SHORT object, SHORT switchAttr);
void DrawCategoryAxis(const ChartCanvas& canvas, bool alongX);
void DrawAxisTitles(const ChartCanvas& canvas);

// ---- legend (ChartLegend.cpp) ----
struct ChartLegendEntry {
    std::string label;
    COLORREF color;
};
std::vector<ChartLegendEntry> LegendEntries(const ChartGraph& graph);
SIZE MeasureLegend(const ChartCanvas& canvas, const std::vector<ChartLegendEntry>& entries);
void DrawLegend(const ChartCanvas& canvas, const std::vector<ChartLegendEntry>& entries);

// ---- drawers ----
void DrawBarRisers(const ChartCanvas& canvas);    // ChartDrawBars.cpp: side by side or stacked, either way up
void DrawGanttRisers(const ChartCanvas& canvas);  // ChartDrawBars.cpp
void DrawLineRisers(const ChartCanvas& canvas);   // ChartDrawLines.cpp: line and area
void DrawStockRisers(const ChartCanvas& canvas);  // ChartDrawStock.cpp
void DrawPieChart(const ChartCanvas& canvas);     // ChartDrawPie.cpp
void DrawRadarChart(const ChartCanvas& canvas);   // ChartDrawRadar.cpp
void DrawXYRisers(const ChartCanvas& canvas);     // ChartDrawXY.cpp: scatter and bubble

// The slot of category i of count along the plot: its start and width.
void CategorySlot(const ChartCanvas& canvas, int index, int count, bool alongX, int* pStart, int* pWidth);
