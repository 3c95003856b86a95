// What every drawer of the engine draws with: the chart, its placement and
// the device context, with shapes in a colour, shaded faces for depth and
// the text of a text object in its font.
#pragma once

#include "ChartModel.h"
#include "ChartScale.h"

#include <string>
#include <vector>

struct ChartCanvas {
    CDC& dc;
    const ChartGraph& graph;
    const ChartDrawEnv& env;
    const ChartPlacement& place;

    void Fill(const RECT& rect, COLORREF color) const;
    // A filled polygon, outlined in the outline colour unless it is null.
    void Shape(const std::vector<POINT>& points, COLORREF fill, const COLORREF* pOutline) const;
    void Line(const std::vector<POINT>& points, COLORREF color, int nWidth = 0) const;
    // A box with depth: the front face, then the top and side faces going
    // back by (dx, -dy); no depth draws the front only.
    void Box(const RECT& front, COLORREF color, int dx, int dy) const;
    void Marker(POINT at, int nRadius, COLORREF color) const;

    // The logical height of a text object: the engine's own size (its
    // template height scaled to the chart) when its switch is on or no
    // height was set, else the height set.
    int TextHeight(SHORT object, SHORT switchAttribute) const;
    // Draws one line of text in the object's font; flags of DrawText.
    void Text(SHORT object, SHORT switchAttribute, const std::string& text, RECT rect, UINT flags,
              COLORREF color = RGB(0, 0, 0)) const;
    SIZE MeasureText(SHORT object, SHORT switchAttribute, const std::string& text) const;
    // The chart's unit for small distances: a thousandth of its height.
    int Unit(int thousandths) const;
};

COLORREF Lighter(COLORREF color, double amount);
COLORREF Darker(COLORREF color, double amount);
// The LOGFONT of a text object at a height (the chart faces "Swiss", "Rmn",
// "Modern" and "Script" become the faces the drawing layer knows).
LOGFONT ChartLogFont(const ChartTextObject& text, int height);
