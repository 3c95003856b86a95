/*
 * Measures grid lines and border insets by handing both to the shared line and border drawing
 * helpers.
 */
#include "output/instances/InListLineMetrics.h"

#include "output/instances/PropertyDrawing.h"

#include "GdiDC.h"

int ListLineMetrics::LineLogicalWidthX(const CLine& line, CDC& dc) { return ::LineLogicalWidthX(line, dc); }

int ListLineMetrics::BorderInsetWidthX(const AtBorder& border, CDC& dc, int nWidth) {
    // Height stays zero because only width matters.
    RECT rect{0, 0, nWidth, 0};
    InsetByBorder(border, dc, rect);
    return nWidth - (rect.right - rect.left);
}
