// The category kinds: area, bar, gantt, line and stock.
#include "ChartRecords.h"
#include "TDGChartKinds.h"

#include "platform/charting/ChartAttributes.h"

using namespace chartattr;

// The engine's switch takes 1 for shown and 2 for hidden, not 0.
void TDGCategoryChart::ShowXAxisLabels(BOOL bShow) {
    SetAttrSI(kXLabels, bShow ? 1 : 2);
}

void TDGCategoryChart::ShowXAxisGrid(BOOL bGrid) {
    const SHORT grid[5] = {static_cast<SHORT>(bGrid ? 1 : 5), 0, 0, 0, 0};
    SetAttrSI(kCategoryGrid, grid);
}

// The automatic scale keeps the bounds 1000 and 0 from being sent as a range.
void TDGCategoryChart::ApplyBarDefaultLook() {
    ApplyCategoryDefaultLook(5, 1000.0, 0.0, 4, 30);
    SetDepthFlag(TRUE);
    // Takes effect at the next load (an area chart becomes stacked bars).
    SetChartType(2, 12, 0);
}

// The constructor only notes the type and template name; nothing reaches the engine until
// LoadTemplate.
TDGArea::TDGArea() {
    SetChartType(1, 4, 0);
    m_templateName = "TDEFAULT_3TF";
}

void TDGArea::ApplyDefaultLook() {
    ApplyBarDefaultLook();
}

TDGBar::TDGBar() {
    SetChartType(2, 8, 0);
    m_templateName = "TDEFAULT_3TF";
}

// A bar keeps 5 in the first word and switches the grid with the next two: shown sends 5, 1, 1, 0,
// 0, where the base class sends 1, 0, 0, 0, 0.
void TDGBar::ShowXAxisGrid(BOOL bGrid) {
    const SHORT flag = bGrid ? 1 : 0;
    const SHORT grid[5] = {5, flag, flag, 0, 0};
    SetAttrSI(kCategoryGrid, grid);
}

void TDGBar::SetBarAttr10(int nValue) {
    SetAttrSI(kBarWidth, nValue);
}

void TDGBar::ApplyDefaultLook() {
    ApplyBarDefaultLook();
}

TDGGantt::TDGGantt() {
    SetChartType(5, 19, 0);
    m_templateName = "TGANTT_3TF";
}

TDGLine::TDGLine() {
    SetChartType(3, 0, 0);
    m_templateName = "TLINE_3TF";
}

void TDGLine::SetLineAttr58(int nValue) {
    SetAttrSI(kLineWidth, nValue);
}

// Both numbers are clamped, not wrapped: a series of 40000 goes out as 32767.
void TDGLine::SetSeriesLineStyle(int nSeries, int nStyle) {
    const SHORT record[2] = {ChartWord(nSeries), ChartWord(nStyle)};
    SetAttrSI(kSeriesLineStyle, record);
}

// Unlike the bar look, this leaves the depth flag and the chart type as they are.
void TDGLine::ApplyDefaultLook() {
    ApplyCategoryDefaultLook(1, 0.0, 0.0, 0, 40);
}

TDGStock::TDGStock() {
    SetChartType(5, 5, 2);
    m_templateName = "THLC_3TF";
}
