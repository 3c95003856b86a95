// The base of the kinds with axes: the value (Y) axis, the axis titles and
// fonts, and the drawing of their text heights.
#include "ChartRecords.h"
#include "TDGChartKinds.h"

#include "platform/charting/ChartAttributes.h"

using namespace chartattr;

// Sends the axis text heights between set-up and DrawBody, because they can be scaled only once
// the environment exists. Without a loaded chart it still calls DrawBody, which closes the
// recording.
void TDGXYChart::Draw(CDC* pDC, const CRect& rect) {
    if (!SetupDrawEnvironment(pDC, rect)) return;
    if (m_loaded) {
        // All three are switched on first so that a label height of 0 returns to the engine's own
        // sizing, even if an earlier drawing switched it off. With m_yLabelHeight at 30, the Y
        // switch goes to 1, then 0, and then the height is sent.
        SetAttrSI(kXyXLabelsAutoText, 1);
        SetAttrSI(kXLabelsAutoText, 1);
        SetAttrSI(kYLabelsAutoText, 1);
        // Each height set, in field order; a label height turns its
        // object's own sizing off first.
        if (m_xyXTitleHeight != 0) SetObjectTextHeight(kObjXyXTitle, m_xyXTitleHeight);
        if (m_xyXLabelHeight != 0) {
            SetAttrSI(kXyXLabelsAutoText, 0);
            SetObjectTextHeight(kObjXyXLabels, m_xyXLabelHeight);
        }
        if (m_xTitleHeight != 0) SetObjectTextHeight(kObjXTitle, m_xTitleHeight);
        if (m_xLabelHeight != 0) {
            SetAttrSI(kXLabelsAutoText, 0);
            SetObjectTextHeight(kObjXLabels, m_xLabelHeight);
        }
        if (m_yTitleHeight != 0) SetObjectTextHeight(kObjYTitle, m_yTitleHeight);
        if (m_yLabelHeight != 0) {
            SetAttrSI(kYLabelsAutoText, 0);
            SetObjectTextHeight(kObjYLabels, m_yLabelHeight);
        }
    }
    DrawBody();
}

// The X axis title is the engine's groups title, so this and SetGroupsTitle overwrite each other,
// and empty text sends nothing.
void TDGXYChart::SetXAxisTitle(CString text) {
    SetGroupsTitle(text);
}

// HasValueXAxis picks both the engine object and the height field. The two must match, since Draw
// sends each field to its own object. The height is only stored here.
void TDGXYChart::SetXAxisTitleFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) {
    if (HasValueXAxis()) {
        m_xyXTitleHeight = nHeight;
        SetObjectFont(kObjXyXTitle, face, pitchAndFamily, nStyle);
    } else {
        m_xTitleHeight = nHeight;
        SetObjectFont(kObjXTitle, face, pitchAndFamily, nStyle);
    }
}

void TDGXYChart::SetXAxisLabelFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) {
    if (HasValueXAxis()) {
        m_xyXLabelHeight = nHeight;
        SetObjectFont(kObjXyXLabels, face, pitchAndFamily, nStyle);
    } else {
        m_xLabelHeight = nHeight;
        SetObjectFont(kObjXLabels, face, pitchAndFamily, nStyle);
    }
}

void TDGXYChart::ShowYAxisLabels(BOOL bShow) {
    SetAttrSI(kYLabels, bShow ? 1 : 2);
}

// The upper bound comes first, here and in the record.
void TDGXYChart::SetYAxisRange(double upper, double lower) {
    const std::array<BYTE, 18> range = ChartRangeRecord(upper, lower);
    SetAttrSI(kYRange, range.data());
}

// The linear form of SetYAxisScaleEx.
void TDGXYChart::SetYAxisScale(BOOL bGrid, BOOL bAutomatic, double upper, double lower, int nDivisions) {
    SetYAxisScaleEx(FALSE, bGrid, bAutomatic, upper, lower, nDivisions);
}

void TDGXYChart::SetYAxisScaleEx(BOOL bLogarithmic, BOOL bGrid, BOOL bAutomatic, double upper, double lower,
                                 int nDivisions) {
    const std::array<SHORT, 7> scale = ChartScaleRecord(bLogarithmic, bGrid, bAutomatic, nDivisions);
    SetAttrSI(kYScale, scale.data());
    // Bounds go out only for a manual scale: with bAutomatic set, upper and lower are ignored and
    // a range sent earlier is not replaced.
    if (!bAutomatic) SetYAxisRange(upper, lower);
}

void TDGXYChart::SetYAxisTitle(CString text) {
    if (!text.IsEmpty()) SetGraphY1AxisTitle(m_chart, text);
}

void TDGXYChart::SetYAxisTitleFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) {
    m_yTitleHeight = nHeight;
    SetObjectFont(kObjYTitle, face, pitchAndFamily, nStyle);
}

void TDGXYChart::SetYAxisLabelFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) {
    m_yLabelHeight = nHeight;
    SetObjectFont(kObjYLabels, face, pitchAndFamily, nStyle);
}

// Goes through the 32-bit call, unlike the 16-bit SetAttrSI; a wider long is cut to 32 bits.
void TDGXYChart::SetAttr62(long nValue) {
    const int32_t value = static_cast<int32_t>(nValue);
    SetGraphAttrSL(m_chart, 0, kAxisSetting, &value);
}

// Needs a loaded chart, because all but the heights goes to the engine at once. Settings made
// earlier for the grid, Y scale, labels, fonts and Y title are replaced, so callers make their own
// changes afterwards.
void TDGXYChart::ApplyCategoryDefaultLook(int nGridRecordFirst, double upper, double lower, int nDivisions,
                                          int nXTitleHeight) {
    const SHORT grid[5] = {static_cast<SHORT>(nGridRecordFirst), 0, 0, 0, 0};
    SetAttrSI(kCategoryGrid, grid);
    // The second TRUE asks for an automatic scale, so SetYAxisScaleEx does not send the bounds.
    SetYAxisScale(TRUE, TRUE, upper, lower, nDivisions);
    SetAttrSI(kXLabels, 1);
    ShowYAxisLabels(TRUE);
    SetXAxisLabelFont("Rmn", 0x12, 3, 20);
    SetYAxisLabelFont("Swiss", 0x22, 2, 30);
    SetYAxisTitle("Y Title");
    SetYAxisTitleFont("Rmn", 0x12, 3, 20);
    // The only height that differs between callers: 30 for area and bar charts, 40 for lines.
    SetXAxisTitleFont("Rmn", 0x12, 2, nXTitleHeight);
}
