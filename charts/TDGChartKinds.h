// The chart kinds: each fixes the engine's chart type and template and gives
// the wrapper's operations their meaning for its kind. TDGXYChart is the
// base of the kinds with axes; the radar and the pie stand on TDGChart.
#pragma once

#include "TDGChart.h"

class TDGXYChart : public TDGChart {
public:
    void Draw(CDC* pDC, const CRect& rect) override;
    void ShowXAxisLabels(BOOL bShow) override = 0;
    void SetXAxisTitle(CString text) override;
    void SetXAxisTitleFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) override;
    void SetXAxisLabelFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) override;
    void ShowYAxisLabels(BOOL bShow) override;
    void SetYAxisRange(double upper, double lower) override;
    void SetYAxisScale(BOOL bGrid, BOOL bAutomatic, double upper, double lower, int nDivisions) override;
    void SetYAxisTitle(CString text) override;
    void SetYAxisTitleFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) override;
    void SetYAxisLabelFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) override;
    void SetYAxisScaleEx(BOOL bLogarithmic, BOOL bGrid, BOOL bAutomatic, double upper, double lower,
                         int nDivisions) override;
    void SetAttr62(long nValue) override;

protected:
    // Scatter and bubble: their X axis is a value axis (objects 290, 293).
    virtual bool HasValueXAxis() const { return false; }
    // The font steps of the default look of the category kinds.
    void ApplyCategoryDefaultLook(int nGridRecordFirst, double upper, double lower, int nDivisions,
                                  int nXTitleHeight);

    int m_xyXTitleHeight = 0;   // object 293
    int m_xyXLabelHeight = 0;   // object 290
    int m_xTitleHeight = 0;     // object 276
    int m_xLabelHeight = 0;     // object 272
    int m_yTitleHeight = 0;     // object 299
    int m_yLabelHeight = 0;     // object 296
};

// Category kinds: area, bar, gantt, line, stock.
class TDGCategoryChart : public TDGXYChart {
public:
    void ShowXAxisLabels(BOOL bShow) override;
    void ShowXAxisGrid(BOOL bGrid) override;

protected:
    // The default look of the area and bar charts.
    void ApplyBarDefaultLook();
};

class TDGArea : public TDGCategoryChart {
public:
    TDGArea();
    void ApplyDefaultLook() override;
};

class TDGBar : public TDGCategoryChart {
public:
    TDGBar();
    void ShowXAxisGrid(BOOL bGrid) override;
    void SetBarAttr10(int nValue) override;
    void ApplyDefaultLook() override;
};

class TDGGantt : public TDGCategoryChart {
public:
    TDGGantt();
};

class TDGLine : public TDGCategoryChart {
public:
    TDGLine();
    void SetLineAttr58(int nValue) override;
    void SetSeriesLineStyle(int nSeries, int nStyle) override;
    void ApplyDefaultLook() override;
};

class TDGStock : public TDGCategoryChart {
public:
    TDGStock();
};

// Value-axis kinds on X: bubble and scatter.
class TDGValueXYChart : public TDGXYChart {
public:
    void ShowXAxisLabels(BOOL bShow) override;
    void ShowXAxisGrid(BOOL bGrid) override;
    void SetXAxisScale(BOOL bGrid, BOOL bAutomatic, double upper, double lower, int nDivisions) override;
    void ApplyDefaultLook() override {}

protected:
    bool HasValueXAxis() const override { return true; }
};

class TDGBubble : public TDGValueXYChart {
public:
    TDGBubble();
};

class TDGScatter : public TDGValueXYChart {
public:
    TDGScatter();
};

class TDGRadar : public TDGChart {
public:
    TDGRadar();
    void Draw(CDC* pDC, const CRect& rect) override;
    void SetDataLabels(int nMode) override;
    void SetDataLabelFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) override;
    void ApplyDefaultLook() override;

private:
    int m_labelHeight = 0;  // object 272
};

class TDGSinglePie : public TDGChart {
public:
    TDGSinglePie();
    void Draw(CDC* pDC, const CRect& rect) override;
    void SetDataLabels(int nMode) override;
    void SetDataLabelFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) override;
    void ExplodeSlice(int nSlice, int nDistance) override;
    void SetPieAttr210(int nValue) override;
    void SetPieAttr192(int nValue) override;
    void SetPieAttr196(int nValue) override;
    void SetPieAttr191(int nValue) override;
    void ApplyDefaultLook() override;

private:
    int m_labelHeight = 0;  // object 338
};
