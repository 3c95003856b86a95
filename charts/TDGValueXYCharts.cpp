// The kinds whose X axis is a value axis: bubble and scatter.
#include "ChartRecords.h"
#include "TDGChartKinds.h"

#include "platform/charting/ChartAttributes.h"

using namespace chartattr;

void TDGValueXYChart::ShowXAxisLabels(BOOL bShow) {
    SetAttrSI(kXyXLabels, bShow ? 1 : 2);
}

void TDGValueXYChart::ShowXAxisGrid(BOOL bGrid) {
    // Hiding the grid sends nothing: the template's X axis stays as it is.
    if (!bGrid) return;
    const std::array<SHORT, 7> scale = ChartScaleRecord(false, true, true, 0);
    SetAttrSI(kXScale, scale.data());
}

void TDGValueXYChart::SetXAxisScale(BOOL bGrid, BOOL bAutomatic, double upper, double lower, int nDivisions) {
    const std::array<SHORT, 7> scale = ChartScaleRecord(false, bGrid, bAutomatic, nDivisions);
    SetAttrSI(kXScale, scale.data());
    if (!bAutomatic) {
        const std::array<BYTE, 18> range = ChartRangeRecord(upper, lower);
        SetAttrSI(kXRange, range.data());
    }
}

TDGBubble::TDGBubble() {
    SetChartType(5, 17, 0);
    m_templateName = "TBUBBLE_3TF";
}

TDGScatter::TDGScatter() {
    SetChartType(5, 3, 1);
    m_templateName = "TSCATTER_3TF";
}
