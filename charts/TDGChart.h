// The wrapper of one chart of the charting engine. A caller creates one of
// the chart kinds (TDGChartKinds.h), loads the kind's template with the
// numbers of series and groups, passes data, titles, labels, fonts, colours
// and options, draws once into a device context (or, in metafile mode, into
// a recording whose picture it then takes) and deletes the object.
//
// Every setter goes straight to the engine; the object keeps only what
// drawing needs (the chart type, the depth flag, the text heights).
// Failures never show a box (ChartFailures.h): a load that fails answers
// FALSE, a drawing that cannot be set up draws nothing.
#pragma once

#include "platform/charting/ChartEngine.h"

#include "CString.h"
#include "Geometry.h"

#include <array>
#include <memory>

class TDGChart {
public:
    TDGChart();
    virtual ~TDGChart();
    TDGChart(const TDGChart&) = delete;
    TDGChart& operator=(const TDGChart&) = delete;

    // ---- virtual operations ----
    virtual void Draw(CDC* pDC, const CRect& rect);
    virtual void SetDataLabels(int) {}
    virtual void SetDataLabelFont(CString, BYTE, int, int) {}
    virtual void ExplodeSlice(int, int) {}
    virtual void SetPieAttr210(int) {}
    virtual void SetPieAttr192(int) {}
    virtual void SetPieAttr196(int) {}
    virtual void SetPieAttr191(int) {}
    virtual void SetBarAttr10(int) {}
    virtual void ShowXAxisLabels(BOOL) {}
    virtual void ShowXAxisGrid(BOOL) {}
    virtual void SetXAxisScale(BOOL, BOOL, double, double, int) {}
    virtual void SetXAxisTitle(CString) {}
    virtual void SetXAxisTitleFont(CString, BYTE, int, int) {}
    virtual void SetXAxisLabelFont(CString, BYTE, int, int) {}
    virtual void ShowYAxisLabels(BOOL) {}
    virtual void SetYAxisRange(double, double) {}
    virtual void SetYAxisScale(BOOL, BOOL, double, double, int) {}
    virtual void SetYAxisTitle(CString) {}
    virtual void SetYAxisTitleFont(CString, BYTE, int, int) {}
    virtual void SetYAxisLabelFont(CString, BYTE, int, int) {}
    virtual void SetYAxisScaleEx(BOOL, BOOL, BOOL, double, double, int) {}
    virtual void SetLineAttr58(int) {}
    virtual void SetSeriesLineStyle(int, int) {}
    virtual void SetAttr62(long) {}
    virtual void ApplyDefaultLook() {}

    // ---- the chart ----
    BOOL LoadTemplate(int nSeries, int nGroups);
    void SetChartType(int nMajor, int nMinor, int nVariant);
    // Series count times group count values, series-major.
    void SetData(const double* pValues);
    void SetTitle(CString text);
    void SetSeriesTitle(CString text);
    void SetGroupsTitle(CString text);
    void SetSeriesLabels(int nCount, char** ppLabels);
    void SetGroupLabels(int nCount, char** ppLabels);
    void SetTitleFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight);
    void SetLegendFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight);
    void SetObjectFont(int nObject, CString face, BYTE pitchAndFamily, int nStyle);
    // Drawing only: the height in engine units scaled to the environment.
    void SetObjectTextHeight(int nObject, int nHeight);
    void SetBackgroundColor(COLORREF color);
    void SetRiserColor(int nIndex, COLORREF color, BOOL bBySeries);
    void ShowLegend(BOOL bShow);
    void SetDepthFlag(BOOL bDepth) { m_depth = bDepth ? 1 : 0; }
    void SetMetafileMode(BOOL bMetafile) { m_metafileMode = bMetafile ? 1 : 0; }
    // The picture of the last drawing in metafile mode (empty before); the
    // object keeps its own until it is deleted.
    GdiMetafile GetMetafile() const { return m_metafile; }
    BOOL IsLoaded() const { return m_loaded != 0; }
    void CreateRisers(int nCount);
    void SetAttr460(int nValue);
    void ClearAttr12();

    // What tests and the format dialog's preview look at.
    GraphPtr GetEngineChart() const { return m_chart; }
    const std::array<BYTE, kGraphDataInfoSize>& GetDataInfo() const { return m_dataInfo; }
    int GetMajorType() const { return m_major; }
    int GetMinorType() const { return m_minor; }
    int GetVariant() const { return m_variant; }
    const CString& GetTemplateName() const { return m_templateName; }
    BOOL GetDepthFlag() const { return m_depth; }

protected:
    // Makes the draw environment on the DC (or on a new recording in
    // metafile mode) for the rectangle; FALSE when the engine refuses it.
    BOOL SetupDrawEnvironment(CDC* pDC, const CRect& rect);
    // The drawing proper, after the kind's own text heights.
    void DrawBody();
    void SetAttrSI(int nAttribute, int nValue);
    void SetAttrSI(int nAttribute, const void* pRecord);

    int m_major = 2;
    int m_minor = 8;
    int m_variant = 0;
    int m_depth = 0;
    int m_titleHeight = 0;
    int m_legendHeight = 0;
    int m_loaded = 0;
    CString m_templateName = "default.tdl";
    GraphPtr m_chart = nullptr;
    int m_series = 0;
    int m_groups = 0;
    std::array<BYTE, kGraphDataInfoSize> m_dataInfo{};
    DrawEnvPtr m_env = nullptr;
    CDC* m_pDC = nullptr;
    std::unique_ptr<CDC> m_recording;
    int m_metafileMode = 1;
    GdiMetafile m_metafile;
};

// Copies the built-in template of the name into an engine memory file and
// has the engine read it into the chart; FALSE (with the failing step's
// number reported) when a step fails.
BOOL LoadTemplateResource(GraphPtr hChart, int nCode, const CString& templateName);
