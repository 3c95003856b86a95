// The attribute and object numbers of the charting engine and the record
// each attribute carries. Values are little-endian; "16-bit" records are
// arrays of signed 16-bit values.
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <optional>

namespace chartattr {

// Attributes.
constexpr SHORT kRedraw = 1;              // 16-bit: 1 asks for a fresh layout
constexpr SHORT kLegendAutoText = 3;      // 16-bit: 1 sizes the legend text itself
constexpr SHORT kXLabelsAutoText = 4;     // 16-bit: category-axis labels
constexpr SHORT kXyXLabelsAutoText = 6;   // 16-bit: X-axis labels of scatter and bubble
constexpr SHORT kYLabelsAutoText = 7;     // 16-bit: value-axis labels
constexpr SHORT kBarWidth = 10;           // 16-bit: riser width, percent of the group's slot
constexpr SHORT kRiserOutline = 12;       // 16-bit on layer 1: 0 draws risers without outline
constexpr SHORT kVariant = 16;            // 16-bit: the chart type's variant
constexpr SHORT kDepth = 21;              // 16-bit: draw with depth
constexpr SHORT kCategoryGrid = 37;       // 5 x 16-bit
constexpr SHORT kXScale = 39;             // 7 x 16-bit (scatter and bubble X axis)
constexpr SHORT kYScale = 40;             // 7 x 16-bit
constexpr SHORT kLineWidth = 58;          // 16-bit: line width in pixels (0 = thin)
constexpr SHORT kAxisSetting = 62;        // 32-bit: kept, not drawn
constexpr SHORT kXRange = 92;             // 16-bit 1, double upper, double lower
constexpr SHORT kYRange = 93;
constexpr SHORT kSeriesLineStyle = 96;    // {series, style}: 1 line, 2 line with markers
constexpr SHORT kLegendShown = 116;       // 16-bit
constexpr SHORT kXLabels = 117;           // 16-bit: 1 shown, 2 hidden (radar: 1 or 0)
constexpr SHORT kXyXLabels = 127;
constexpr SHORT kYLabels = 128;
constexpr SHORT kPieBorders = 191;        // 16-bit: 1 outlines the slices
constexpr SHORT kPieSize = 192;           // 16-bit: radius, percent of the room (0 = 80)
constexpr SHORT kPieLabelStyle = 196;     // 16-bit: 12 adds the value to a percent label
constexpr SHORT kPieLabelMode = 204;      // {-11, mode}: 0 none, 1 percent, 2 name
constexpr SHORT kExplodeSlice = 208;      // {slice, distance in percent of the radius}
constexpr SHORT kClearData = 209;         // no value: forgets the data
constexpr SHORT kPieHole = 210;           // 16-bit: hole, percent of the radius
constexpr SHORT kPieHoleShown = 211;      // 16-bit
constexpr SHORT kColorByGroup = 460;      // 16-bit: 1 colours risers by series, 0 by group
constexpr SHORT kFillStyle = 463;         // 32-bit: 0 solid
constexpr SHORT kColor = 464;             // 3 x 16-bit colour record
constexpr SHORT kFont = 476;              // font record (kFontRecordSize bytes)
constexpr SHORT kTextHeight = 482;        // 32-bit: height in the DC's logical units
constexpr SHORT kFontStyle = 483;         // 16-bit: 0 normal, 1 bold, 2 italic, 3 both
constexpr SHORT kChartType = 484;         // {major, minor}
constexpr SHORT kLineColor = 487;         // colour record of a line chart's series

// Objects.
constexpr SHORT kObjFrame = 2;           // layer 1: the chart's background
constexpr SHORT kObjTitle = 5;
constexpr SHORT kObjPlotArea = 6;        // layer 1: behind the risers
constexpr SHORT kObjLegendText = 9;
constexpr SHORT kObjRiser = 256;
constexpr SHORT kObjLineRiser = 258;
constexpr SHORT kObjXLabels = 272;       // category axis (radar: its labels)
constexpr SHORT kObjXTitle = 276;
constexpr SHORT kObjXyXLabels = 290;
constexpr SHORT kObjXyXTitle = 293;
constexpr SHORT kObjYLabels = 296;
constexpr SHORT kObjYTitle = 299;
constexpr SHORT kObjPieLabels = 338;
// Layer 2, object 1: the legend's box.
constexpr SHORT kObjLegendBox = 1;

constexpr int kFontRecordSize = 36;  // 32 bytes of face, pitch-and-family, 1, 16-bit 0
constexpr int kFontFaceSize = 32;

// How many value bytes the engine reads for an attribute (0 for one that
// takes no value); none for an attribute it does not know.
std::optional<size_t> RecordSize(SHORT nAttribute);

}  // namespace chartattr
