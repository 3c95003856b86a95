// AtGraph: the report object that shows a chart of its query's data. A
// frame that never holds children: everything that makes the chart (kind,
// texts, axes, colours, the query columns that feed it) lives in its one
// owned AtGraphDataItems.
//
// Formatting a graph makes its chart instance (GraphInstance.h), collects
// values from the query in one of four ways (a fixed sample when there is
// no data, the row being formatted, one block per group of a grouped query,
// column totals over an ungrouped query) and fills one chart wrapper of the
// chart kind (PlayGraphDraw), which the instance draws into its picture.
// Without the charting engine the instance shows a placeholder picture.
// Nothing here shows a box: formatting runs while pages are painted,
// printed or published; failures go to the chart failure log
// (ChartFailures.h) and the instance falls back to the placeholder.
//
// Stored form: the frame part (the report-object part, then the frame's
// default-format list; before build 15896 the report-object part alone),
// then the chart options as one object record.
//
// User-interface thread only.
#pragma once

#include "AtGraphDataItems.h"

#include "GdiDC.h"

#include "layout/format/DisplayValueFormat.h"
#include "layout/model/AtFrame.h"

#include <memory>
#include <string>
#include <vector>

class InRepObj;
class TDGChart;

// The chart palette (COLORREF values) the colour indexes index.
extern const COLORREF kGraphPalette[kGraphPaletteSize];
// The colour of a riser colour index: the palette colour of the indexes
// 9 to 14, 1 to 6 and 8; black for any other.
COLORREF GetRiserColor(int nIndex);

// The wrapper of a chart kind (kinds out of the table draw as bars).
std::unique_ptr<TDGChart> MakeGraphChart(int nKind);

// The value columns and groups that reach one chart at most.
constexpr int kMostGraphColumns = 256;
constexpr int kMostGraphGroups = 256;

// The page of the graph's property sheet that a newly placed graph opens on:
// its data.
constexpr int kGraphSheetDataPage = 10022;

class AtGraph : public AtFrame {
    DECLARE_SERIAL(AtGraph)
public:
    // Before reading: no chart options until Serialize reads them.
    AtGraph();
    // A graph being inserted: its chart options new, the charting engine
    // started (a failed start is told and retried at the next graph).
    struct NewGraph {};
    explicit AtGraph(NewGraph);
    ~AtGraph() override;

    void Serialize(MFCArchive& ar) override;

    // ---- AtRepObj and AtFrame operations a graph changes ----
    BOOL HasBackground() override { return FALSE; }
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    BOOL PromptForQuery(IReportViewState* pView, const RECT& rect, AtFrame* pParent) override;
    BOOL RemoveColumnReferences(const QMedList& removed, CObList& changed, BOOL bFlag) override;
    using AtFrame::CollectColumnMediators;
    void CollectColumnMediators(QMedList& list, BOOL bConditions, int nReserved) override;
    void Accept(ReportObjectVisitor& visitor) override;
    BiDirReportObjectIter* CreateChildIterator() override;
    void ResetBorder() override;
    void ResetPattern() override {}
    void SetGroupAssociation(BOOL bLevel, const ReportQColMediator& column) override;
    void SetColumnAssociation(int, int) override {}
    void RemapReferencesDeep(ReportColumnRemap& map) override;
    void RemapColumnsForQuery(ReportColumnFanOut& map, int nReserved) override;
    // Nothing is ever added to a graph: FALSE, and the objects stay the
    // caller's, in its list.
    BOOL InsertObjects(CObList& objects, BOOL bFlag) override;

    // ---- the chart options ----
    AtGraphDataItems* GetDataItems() const { return m_pItems.get(); }
    // Takes the options (a new graph's, or the property sheet's copy).
    void SetDataItems(AtGraphDataItems* pItems) { m_pItems.reset(pItems); }
    // The data-page-first flag before clearing it.
    BOOL TakeDataPageFirst();

    // ---- the query ----
    BOOL IsGrouped();
    BOOL HasColumnContext();
    BOOL CanSwapSeries();
    // Appends the query's columns to the lists: numeric ones to the
    // available list (and to the chosen list unless they carry a described
    // type), the others to the other list.
    void FillColumnsFromQuery(ReportQueryMediator* pMediator);
    BOOL RefreshColumnLists(ReportQueryMediator& mediator);
    void PruneChosenColumns();
    BOOL HasChartData();

    // ---- drawing (see AtGraphDraw.cpp) ----
    // Values: series count times group count, series-major. Labels: one
    // text per series and per group, or none. The chart is made into the
    // slot (an old one deleted); FALSE when it could not be loaded.
    BOOL PlayGraphDraw(const std::vector<double>& values, int nSeries, int nGroups,
                       const std::vector<std::string>* pSeriesLabels, const std::vector<std::string>* pGroupLabels,
                       TDGChart** ppSlot);
    void DrawSampleChart(TDGChart** ppSlot);
    void DrawCurrentRowChart(ReportQueryMediator& mediator, InRepObj* pInstance, TDGChart** ppSlot);
    void DrawGroupedChart(ReportQueryMediator& mediator, InRepObj* pInstance, TDGChart** ppSlot);
    void DrawRowsChart(ReportQueryMediator& mediator, InRepObj* pInstance, TDGChart** ppSlot);
    void DrawTransposed(const std::vector<double>& values, int nGroups, int n,
                        const std::vector<std::string>& groupLabels, const std::vector<std::string>& seriesNames,
                        TDGChart** ppSlot);
    // The placeholder picture, drawn without the engine.
    static GdiMetafile MakePlaceholderPicture();
    void DrawPlaceholder(InRepObj* pInstance);

    // The names of the first n chosen columns, also kept as the labels'
    // series names.
    std::vector<std::string> GetSeriesNames(int n);
    void ReadRowValues(int n, DWORD dwRow, std::vector<double>& values, size_t offset);
    void AddRowValues(int n, DWORD dwRow, std::vector<double>& values, size_t offset);

    // The font arguments of a text item.
    static CString GetFontFace(const AtGraphText& text);
    static BYTE GetFontFamily(const AtGraphText& text);
    static int GetFontStyle(const AtGraphText& text);
    static int GetFontHeight(const AtGraphText& text);
    // A group label: the column's value at the row in the general format.
    static CString GroupLabelAt(const ReportQColMediator& column, DWORD dwRow);

private:
    double ReadValue(const ReportQColMediator& column, DWORD dwRow);
    // The values of the first n chosen columns at the row, stored or added
    // from the offset on.
    void PutRowValues(int n, DWORD dwRow, std::vector<double>& values, size_t offset, bool bAdd);
    int ChosenCount(int nMost);
    int ChartGroupLevel(ReportQueryMediator& mediator, int n);
    void ApplyText(TDGChart& chart, int nItem, void (TDGChart::*set)(CString, BYTE, int, int));
    void ApplyAxisLabels(TDGChart& chart);
    void ApplyValueAxis(TDGChart& chart, int nKind);
    void ApplyRiserColors(TDGChart& chart);

    std::unique_ptr<AtGraphDataItems> m_pItems;
    int m_dataPageFirst = 1;
    // Every chart value is read as text through the format of SQL literals.
    DisplayValueFormat m_valueFormat;
};
