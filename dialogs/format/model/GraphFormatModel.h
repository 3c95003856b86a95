// The graph format page without windows: the chart kind, the style flags,
// the title and axis texts and their fonts, the axis label switches, the
// value scale, the legend, custom series colours, the background colour and
// the exploded pie slices of the graph sheet's working chart options. Seven
// sub-pages share the page; the page shows one group of controls at a time.
//
// The page's controls are a table by control id (GraphControl): each step
// of the page sets the states the window then shows, so that the rules of
// the page are tested here and the window only mirrors the table.
//
//     GraphFormatPage page(graph, working, groupRows);
//     page.Init();
//     page.ClickKind(IDC_GRAPH_KIND_FIRST + 2);
//     if (page.TakesPreviewPaint()) page.PaintPreview(pDC, rect);
#pragma once

#include "CString.h"
#include "CollArrays.h"
#include "Geometry.h"
#include "wintypes.h"

#include <map>
#include <vector>

class AtGraph;
class AtGraphDataItems;
class CDC;

namespace fmtdlg {

class GraphFontState;

// The format page's template (its page value and help).
constexpr UINT kGraphFormatTemplate = 266;

enum GraphFormatControlId {
    IDC_GRAPH_TEXT_GROUP = 10215,
    IDC_GRAPH_TEXT_CAPTION = 10216,
    IDC_GRAPH_TEXT_EDIT = 10217,
    IDC_GRAPH_TEXT_FONT = 10218,
    IDC_GRAPH_XAXIS_GROUP = 10219,
    IDC_GRAPH_XAXIS_LABELS = 10220,
    IDC_GRAPH_XAXIS_FONT = 10221,
    IDC_GRAPH_YAXIS_GROUP = 10222,
    IDC_GRAPH_YAXIS_LABELS = 10223,
    IDC_GRAPH_YAXIS_FONT = 10224,
    IDC_GRAPH_MANUAL_SCALE = 10225,
    IDC_GRAPH_LOWER_CAPTION = 10226,
    IDC_GRAPH_UPPER_CAPTION = 10227,
    IDC_GRAPH_LOWER = 10228,
    IDC_GRAPH_UPPER = 10229,
    IDC_GRAPH_DIVISIONS_CAPTION = 10230,
    IDC_GRAPH_DIVISIONS = 10231,
    IDC_GRAPH_SERIES_GROUP = 10232,
    IDC_GRAPH_LEGEND = 10233,
    IDC_GRAPH_LEGEND_FONT = 10234,
    IDC_GRAPH_CUSTOM_COLORS = 10235,
    IDC_GRAPH_SERIES_CAPTION = 10236,
    IDC_GRAPH_SERIES = 10237,
    IDC_GRAPH_SERIES_COLOR = 10238,
    IDC_GRAPH_KIND_GROUP = 10239,
    IDC_GRAPH_KIND_FIRST = 10240,  // 10240 to 10253
    IDC_GRAPH_STYLE_FIRST = 10254, // 10254 to 10257: style flags 1 to 4
    IDC_GRAPH_BACKGROUND_CAPTION = 10258,
    IDC_GRAPH_BACKGROUND = 10259,
    IDC_GRAPH_EXPLODE = 10260,
    IDC_GRAPH_SLICE = 10261,
    IDC_GRAPH_PREVIEW = 10263,
    // The sub-page buttons.
    IDC_GRAPH_PAGE_TITLE = 10264,
    IDC_GRAPH_PAGE_KIND = 10265,
    IDC_GRAPH_PAGE_LEGEND = 10266,
    IDC_GRAPH_PAGE_X_TITLE = 10267,
    IDC_GRAPH_PAGE_Y_TITLE = 10268,
    IDC_GRAPH_PAGE_X_AXIS = 10269,
    IDC_GRAPH_PAGE_Y_AXIS = 10270,
};

constexpr int kGraphKindButtons = 14;
constexpr int kGraphRiserKeys = 13;
constexpr int kGraphBackgroundEntries = 15;

// The chart kind of a kind button's index (0 to 13) and back (0 when the
// kind is not offered).
int GraphKindAt(int nIndex);
int GraphKindIndex(int nKind);
// The riser colour key of a series colour entry (0 to 12).
int GraphRiserKeyAt(int nEntry);
// The sub-page a page button shows, and the button of a sub-page.
int GraphSubPageOf(int nButtonId);
int GraphPageButton(int nSubPage);

// One control's state as the page sets it.
struct GraphControl {
    bool bShown = true;
    bool bEnabled = true;
    bool bChecked = false;
    CString text;
    int nSelection = -1;
    std::vector<CString> entries;   // list and combo entries
    std::vector<COLORREF> colours;  // colour lists' entries
};

// The rows of the report page the sheet's view shows, for the group
// labels of the series and slice lists.
class IGraphGroupRows {
public:
    virtual ~IGraphGroupRows() = default;
    // The query's highest group level; 0 with no page shown or no groups.
    virtual int MaxGroupLevel() = 0;
    // The page's rows from the query's first, in order.
    virtual std::vector<DWORD> Rows() = 0;
    virtual bool IsGroupStart(int nLevel, DWORD dwRow) = 0;
    // The value of the grouped column of the level at the row, formatted
    // with the general format.
    virtual CString GroupLabel(int nLevel, DWORD dwRow) = 0;
};

class GraphFormatPage {
public:
    GraphFormatPage(AtGraph& graph, AtGraphDataItems& items, IGraphGroupRows& rows);

    // The page starts: the colour lists, the kind sub-page; a graph without
    // chart data becomes kind 4.
    void Init();
    // Leaving the page: every control of the five groups hidden and
    // disabled; always accepted.
    bool Accept();

    const GraphControl& Control(int nId) const;
    int SubPage() const { return m_nSubPage; }
    int KindIndex() const;
    int SelectedSeries() const { return m_nSelectedSeries; }
    bool IsPreviewArmed() const { return m_bPreviewArmed; }
    // How often the preview was invalidated (each asks the window to paint).
    int PreviewInvalidations() const { return m_nInvalidations; }

    // ---- the controls' events ----
    void ClickPageButton(int nButtonId);
    void EditText(const CString& text);  // 10217 changed
    void ClickCategoryLabels();
    void ClickValueLabels();
    void ClickManualScale();
    void EditScale(int nEditId, const CString& text);  // 10228, 10229, 10231
    void ScaleEditLeft();                              // their focus lost
    void ClickLegend();
    void ClickCustomColors();
    void SelectSeries(int nEntry);
    void SelectSeriesColor(int nEntry);
    void ClickKind(int nButtonId);
    void ClickStyle(int nButtonId);
    void SelectBackground(int nEntry);
    void ClickExplode();
    void SelectSlice(int nEntry);
    // The text item a font button edits (10218, 10221, 10224, 10234; -1
    // for any other id).
    int FontItemOf(int nButtonId) const;
    // After the font dialog closed with OK: the item takes its values when
    // it reports a change.
    void TakeFont(int nButtonId, const GraphFontState& font);

    // ---- painting ----
    // A paint of the page: true when the preview is to be drawn now; a
    // paint with the preview disarmed draws none and arms it.
    bool TakesPreviewPaint();
    // The preview of the current kind over the fixed sample data; false
    // when the chart could not be made (the page stays usable).
    bool PaintPreview(CDC* pDC, const CRect& rect);

    // ---- the steps of the page, named as the page's rules name them ----
    void ShowPage(int nSubPage);
    void SelectKind(int nIndex);
    void UpdateStyleChecks();
    void UpdateExplodeControls();
    void CollectGroupLabels();
    bool ShowsGroupLabelsInSeries() const { return m_bSeriesFromGroups; }
    bool ShowsGroupLabelsInSlices() const { return m_bSlicesFromGroups; }

private:
    GraphControl& At(int nId) { return m_controls[nId]; }
    void SetRange(int nFirst, int nLast, bool bShown, bool bEnabled);
    void HideAllGroups();
    void InvalidatePreview() { ++m_nInvalidations; }
    void FillScaleEdits();
    void ShowLabelSwitch(int nCheckId, int nFontId, bool bShown);
    const CStringArray& SeriesListSource() const;
    const CStringArray& SliceListSource() const;
    int TextItemOfSubPage() const;

    AtGraph& m_graph;
    AtGraphDataItems& m_items;
    IGraphGroupRows& m_rows;
    std::map<int, GraphControl> m_controls;
    int m_nSubPage = 6;
    int m_nSelectedSeries = 0;
    bool m_bScaleEdited = false;
    bool m_bPreviewArmed = false;
    bool m_bLabelsCollected = false;
    bool m_bSlicesFromGroups = false;
    bool m_bSeriesFromGroups = false;
    int m_nInvalidations = 0;
};

}  // namespace fmtdlg
