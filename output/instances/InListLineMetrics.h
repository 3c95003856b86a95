// The list frame's measuring of grid lines and borders (see
// layout/model/AtListLineMetrics.h), on the drawing of lines and borders of
// PropertyDrawing.h. InstallInstanceServices installs it.
#pragma once

#include "layout/model/AtListLineMetrics.h"

class ListLineMetrics : public IListLineMetrics {
public:
    int LineLogicalWidthX(const CLine& line, CDC& dc) override;
    int BorderInsetWidthX(const AtBorder& border, CDC& dc, int nWidth) override;
};
