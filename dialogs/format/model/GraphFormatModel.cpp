/*
 * Keeps the chart format page as a table of control states beside the working chart options. An
 * event method writes the choice into m_items, brings the affected GraphControl entries in line
 * and, where the preview depends on it, calls InvalidatePreview. ShowPage switches between the
 * seven sub-pages by hiding all control groups, filling one and showing it. CollectGroupLabels
 * decides whether series and slices are named by the groups or by the series names, so it has to
 * run before either list is filled. PaintPreview builds a new chart from fixed sample values and
 * the current options on each call.
 */
#include "dialogs/format/model/GraphFormatModel.h"

#include "EnvHelpers.h"
#include "StringUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "charts/AtGraph.h"
#include "charts/TDGChart.h"
#include "dialogs/format/model/GraphFontModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace fmtdlg {

namespace {

// Maps button index to chart kind: index 4 is kind 8 and index 7 is kind 5. The two numberings are
// easily mixed up: IsPie and UpdateStyleChecks test the index, SampleOf and PaintPreview the kind.
constexpr int kKindOrder[kGraphKindButtons] = {1, 2, 3, 4, 8, 14, 13, 5, 6, 7, 10, 11, 9, 12};
// Palette indexes in the order of the colour list. The riser colour array stores these keys, not
// the list entries.
constexpr int kRiserKeys[kGraphRiserKeys] = {9, 10, 11, 12, 13, 14, 1, 2, 3, 4, 5, 6, 8};
// The page buttons by sub-page 0 to 6.
constexpr int kPageButtons[7] = {IDC_GRAPH_PAGE_X_TITLE, IDC_GRAPH_PAGE_Y_TITLE, IDC_GRAPH_PAGE_TITLE,
                                 IDC_GRAPH_PAGE_X_AXIS,  IDC_GRAPH_PAGE_Y_AXIS,  IDC_GRAPH_PAGE_LEGEND,
                                 IDC_GRAPH_PAGE_KIND};
// The control groups, first and last id.
constexpr std::pair<int, int> kGroups[] = {
    {IDC_GRAPH_XAXIS_GROUP, IDC_GRAPH_XAXIS_FONT}, {IDC_GRAPH_YAXIS_GROUP, IDC_GRAPH_DIVISIONS},
    {IDC_GRAPH_SERIES_GROUP, IDC_GRAPH_SERIES_COLOR}, {IDC_GRAPH_TEXT_GROUP, IDC_GRAPH_TEXT_FONT},
    {IDC_GRAPH_KIND_GROUP, IDC_GRAPH_SLICE}};
// The caption string of sub-pages 0 to 2, and their text items.
constexpr UINT kCaptions[3] = {IDS_GRAPH_CAPTION_X_TITLE, IDS_GRAPH_CAPTION_Y_TITLE, IDS_GRAPH_CAPTION_TITLE};
constexpr int kTextItems[3] = {GRAPH_TEXT_X_TITLE, GRAPH_TEXT_Y_TITLE, GRAPH_TEXT_TITLE};
// The largest number of labels the lists collect.
constexpr int kMostLabels = 256;

// Takes the button index; indexes 0 and 1 are kinds 1 and 2.
bool IsPie(int nIndex) { return nIndex == 0 || nIndex == 1; }
// The flag works in reverse: set, it hides the labels.
bool LabelsShown(const AtGraphAxis& axis) { return axis.GetFlag(1) == 0; }

CString Formatted(const char* pFormat, double value) {
    char buffer[64];
    // A very large number printed with %f needs more than 64 characters; snprintf then cuts the
    // text and still terminates it.
    std::snprintf(buffer, sizeof buffer, pFormat, value);
    return CString(buffer);
}

// The argument's type picks the overload, so a %d format needs an int and a %f format a double.
CString Formatted(const char* pFormat, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pFormat, value);
    return CString(buffer);
}

// The sample values of the preview by kind: series, groups, values.
struct Sample {
    int nSeries;
    int nGroups;
    // Must hold nSeries * nGroups numbers, for example 2 * 8 = 16 for kind 5, because PaintPreview
    // hands the chart a bare pointer without a count.
    std::vector<double> values;
};

Sample SampleOf(int nKind) {
    switch (nKind) {
        case 11: return {4, 3, {1200, 300, 750, 1720, 425, 725, 1530, 650, 925, 1950, 956, 1285}};
        case 12: return {4, 3, {10, 10, 3, 40, 30, 6, 15, 70, 2, 30, 90, 4}};
        case 5:
            return {2, 8, {100, 50, 200, 80, 120, 100, 100, 70, 300, 30, 150, 50, 250, 80, 300, 20}};
        default: return {3, 4, {300, 425, 650, 956, 750, 725, 925, 1285, 1200, 1700, 1530, 1950}};
    }
}

}  // namespace

int GraphKindAt(int nIndex) { return nIndex >= 0 && nIndex < kGraphKindButtons ? kKindOrder[nIndex] : kKindOrder[0]; }

// An unknown kind yields index 0 and is therefore treated as a pie on this page.
int GraphKindIndex(int nKind) {
    for (int i = 0; i < kGraphKindButtons; ++i)
        if (kKindOrder[i] == nKind) return i;
    return 0;
}

int GraphRiserKeyAt(int nEntry) { return nEntry >= 0 && nEntry < kGraphRiserKeys ? kRiserKeys[nEntry] : kRiserKeys[0]; }

int GraphSubPageOf(int nButtonId) {
    for (int i = 0; i < 7; ++i)
        if (kPageButtons[i] == nButtonId) return i;
    return -1;
}

int GraphPageButton(int nSubPage) { return nSubPage >= 0 && nSubPage < 7 ? kPageButtons[nSubPage] : 0; }

GraphFormatPage::GraphFormatPage(AtGraph& graph, AtGraphDataItems& items, IGraphGroupRows& rows)
    : m_graph(graph), m_items(items), m_rows(rows) {
    // Naming an entry with the index operator creates it in its default state. Going from the
    // first id to the last relies on the ids of a group being consecutive.
    for (const auto& [first, last] : kGroups)
        for (int id = first; id <= last; ++id) m_controls[id];
    for (int id = IDC_GRAPH_PAGE_TITLE; id <= IDC_GRAPH_PAGE_Y_AXIS; ++id) m_controls[id];
    m_controls[IDC_GRAPH_PREVIEW];
}

const GraphControl& GraphFormatPage::Control(int nId) const {
    // An unknown id gets this one hidden and disabled control. It is static because the method
    // returns a reference.
    static const GraphControl none = [] {
        GraphControl control;
        control.bShown = control.bEnabled = false;
        return control;
    }();
    auto it = m_controls.find(nId);
    return it != m_controls.end() ? it->second : none;
}

int GraphFormatPage::KindIndex() const { return GraphKindIndex(m_items.GetChartKind()); }

void GraphFormatPage::SetRange(int nFirst, int nLast, bool bShown, bool bEnabled) {
    for (int id = nFirst; id <= nLast; ++id) {
        At(id).bShown = bShown;
        At(id).bEnabled = bEnabled;
    }
}

void GraphFormatPage::HideAllGroups() {
    for (const auto& [first, last] : kGroups) SetRange(first, last, false, false);
}

void GraphFormatPage::Init() {
    GraphControl& background = At(IDC_GRAPH_BACKGROUND);
    background.colours.clear();
    // Entry k shows palette index 15 - k, so entry 0 is index 15; ShowPage reverses this to find
    // the selection.
    for (int k = 0; k < kGraphBackgroundEntries; ++k) background.colours.push_back(kGraphPalette[15 - k]);
    GraphControl& series = At(IDC_GRAPH_SERIES_COLOR);
    series.colours.clear();
    // Filled in the order of kRiserKeys, so that entry k of the list shows the colour that
    // SelectSeriesColor stores for k.
    for (int key : kRiserKeys) series.colours.push_back(kGraphPalette[key]);
    // Makes the first CollectGroupLabels read the rows anew.
    m_bLabelsCollected = false;
    ShowPage(6);
    // ShowPage does not touch the checks of the page buttons, so the opening page is marked here.
    for (int button : kPageButtons) At(button).bChecked = button == IDC_GRAPH_PAGE_KIND;
    // A graph without chart data starts with button index 3, which is kind 4. This follows
    // ShowPage because ClickKind looks at the current sub-page and adjusts controls that ShowPage
    // has set.
    if (!m_graph.HasChartData()) ClickKind(IDC_GRAPH_KIND_FIRST + 3);
    // Comes last because ShowPage disarms the preview; the first paint request is to be taken.
    m_bPreviewArmed = true;
}

// The event methods have already written their choices into m_items, so nothing is left to store.
bool GraphFormatPage::Accept() {
    HideAllGroups();
    return true;
}

int GraphFormatPage::TextItemOfSubPage() const {
    return m_nSubPage >= 0 && m_nSubPage <= 2 ? kTextItems[m_nSubPage] : -1;
}

void GraphFormatPage::ShowLabelSwitch(int nCheckId, int nFontId, bool bShown) {
    At(nCheckId).bChecked = bShown;
    At(nFontId).bEnabled = bShown;
}

void GraphFormatPage::FillScaleEdits() {
    const AtGraphAxis& axis = m_items.GetValueAxis();
    At(IDC_GRAPH_LOWER).text = Formatted("%f", axis.GetLowerBound());
    At(IDC_GRAPH_UPPER).text = Formatted("%f", axis.GetUpperBound());
    At(IDC_GRAPH_DIVISIONS).text = Formatted("%d", axis.GetDivisions());
}

// This and SliceListSource follow flags set by CollectGroupLabels, which therefore has to run
// first.
const CStringArray& GraphFormatPage::SeriesListSource() const {
    return m_bSeriesFromGroups ? m_items.GetLabels().GetGroupLabels() : m_items.GetLabels().GetSeriesNames();
}

const CStringArray& GraphFormatPage::SliceListSource() const {
    return m_bSlicesFromGroups ? m_items.GetLabels().GetGroupLabels() : m_items.GetLabels().GetSeriesNames();
}

void GraphFormatPage::ShowPage(int n) {
    HideAllGroups();
    m_nSubPage = n;
    // An empty range, so that a number outside 0 to 6 shows nothing. The branches enable their
    // group while it is hidden, and the loop after them shows it.
    int nShowFirst = 0, nShowLast = -1;
    if (n >= 0 && n <= 2) {
        SetRange(IDC_GRAPH_TEXT_GROUP, IDC_GRAPH_TEXT_FONT, false, true);
        At(IDC_GRAPH_TEXT_CAPTION).text = CString(ZelGetString(kCaptions[n])) + ":";
        At(IDC_GRAPH_TEXT_EDIT).text = m_items.GetText(kTextItems[n]).GetText();
        nShowFirst = IDC_GRAPH_TEXT_GROUP, nShowLast = IDC_GRAPH_TEXT_FONT;
    } else if (n == 3) {
        // SetRange enables the whole group, so it must come before ShowLabelSwitch, which may
        // disable the font button again.
        SetRange(IDC_GRAPH_XAXIS_GROUP, IDC_GRAPH_XAXIS_FONT, false, true);
        ShowLabelSwitch(IDC_GRAPH_XAXIS_LABELS, IDC_GRAPH_XAXIS_FONT, LabelsShown(m_items.GetCategoryAxis()));
        nShowFirst = IDC_GRAPH_XAXIS_GROUP, nShowLast = IDC_GRAPH_XAXIS_FONT;
    } else if (n == 4) {
        SetRange(IDC_GRAPH_YAXIS_GROUP, IDC_GRAPH_DIVISIONS, false, true);
        ShowLabelSwitch(IDC_GRAPH_YAXIS_LABELS, IDC_GRAPH_YAXIS_FONT, LabelsShown(m_items.GetValueAxis()));
        // The edits are filled only for a manual scale; with an automatic one they and their
        // captions are disabled.
        if (m_items.GetValueAxis().IsManualScale()) {
            At(IDC_GRAPH_MANUAL_SCALE).bChecked = true;
            FillScaleEdits();
        } else {
            At(IDC_GRAPH_MANUAL_SCALE).bChecked = false;
            for (int id : {IDC_GRAPH_LOWER_CAPTION, IDC_GRAPH_UPPER_CAPTION, IDC_GRAPH_DIVISIONS_CAPTION, IDC_GRAPH_LOWER,
                           IDC_GRAPH_UPPER, IDC_GRAPH_DIVISIONS})
                At(id).bEnabled = false;
        }
        nShowFirst = IDC_GRAPH_YAXIS_GROUP, nShowLast = IDC_GRAPH_DIVISIONS;
    } else if (n == 5) {
        CollectGroupLabels();
        const CStringArray& names = SeriesListSource();
        GraphControl& list = At(IDC_GRAPH_SERIES);
        list.entries.assign(names.GetData(), names.GetData() + names.GetSize());
        list.nSelection = -1;
        CWordArray& indexes = m_items.GetRiserColorIndexes();
        const int nNames = static_cast<int>(names.GetSize());
        // Colours are kept only if they are in use and there is one per name. Otherwise the keys
        // are dealt out again in order, starting over after 13: the thirteenth name gets 8, the
        // fourteenth 9.
        if (indexes.GetSize() != nNames || !m_items.HasCustomRiserColors()) {
            indexes.RemoveAll();
            if (nNames == 0) m_items.SetCustomRiserColors(FALSE);
            for (int i = 0; i < nNames; ++i) indexes.Add(static_cast<WORD>(kRiserKeys[i % kGraphRiserKeys]));
        }
        SetRange(IDC_GRAPH_SERIES_GROUP, IDC_GRAPH_SERIES_COLOR, false, true);
        // Without names the box is shown unchecked, but the legend option itself is not changed.
        const bool bLegend = m_items.GetText(GRAPH_TEXT_LEGEND).IsShown() && nNames > 0;
        At(IDC_GRAPH_LEGEND).bChecked = bLegend;
        At(IDC_GRAPH_LEGEND_FONT).bEnabled = bLegend;
        const bool bCustom = m_items.HasCustomRiserColors() && nNames > 0;
        At(IDC_GRAPH_CUSTOM_COLORS).bChecked = bCustom;
        for (int id : {IDC_GRAPH_SERIES_CAPTION, IDC_GRAPH_SERIES, IDC_GRAPH_SERIES_COLOR}) At(id).bEnabled = bCustom;
        if (nNames > 0) {
            list.nSelection = 0;
            m_nSelectedSeries = 0;
            // Needs the entries and colour indexes filled above, since it looks up the colour of
            // the first series in them.
            SelectSeries(0);
        }
        nShowFirst = IDC_GRAPH_SERIES_GROUP, nShowLast = IDC_GRAPH_SERIES_COLOR;
    } else if (n == 6) {
        CollectGroupLabels();
        const CStringArray& names = SliceListSource();
        GraphControl& slices = At(IDC_GRAPH_SLICE);
        slices.entries.assign(names.GetData(), names.GetData() + names.GetSize());
        slices.nSelection = -1;
        CWordArray& words = m_items.GetExplodedSlices();
        // The stored marks count only while the pie is exploded and there is one per name.
        // Otherwise the array is refilled with a 0 for each name and the explosion is switched
        // off.
        if (m_items.IsExploded() && words.GetSize() == names.GetSize()) {
            for (INT_PTR i = 0; i < words.GetSize(); ++i)
                if (words[i] != 0) {
                    slices.nSelection = static_cast<int>(i);
                    break;
                }
        } else {
            words.RemoveAll();
            for (INT_PTR i = 0; i < names.GetSize(); ++i) words.Add(0);
            m_items.SetExploded(FALSE);
        }
        // Stops at the background list. The explode controls stay hidden and disabled unless the
        // pie branch at the end brings them back.
        SetRange(IDC_GRAPH_KIND_GROUP, IDC_GRAPH_BACKGROUND, false, true);
        if (!m_graph.CanSwapSeries()) {
            // Button indexes 11 and 7, kinds 11 and 5, are offered only for a graph whose series
            // can be swapped.
            At(IDC_GRAPH_KIND_FIRST + 11).bEnabled = false;
            At(IDC_GRAPH_KIND_FIRST + 7).bEnabled = false;
        } else {
            const CStringArray& counted =
                m_items.IsSwapped() ? m_items.GetLabels().GetGroupLabels() : m_items.GetLabels().GetSeriesNames();
            // Kind 11 also needs exactly three series. In a swapped chart the groups act as
            // series, so their labels are counted instead.
            if (counted.GetSize() != 3) At(IDC_GRAPH_KIND_FIRST + 11).bEnabled = false;
        }
        int nBackground = m_items.GetBackgroundColorIndex();
        // An index outside the palette counts as 15 and selects entry 0. A valid index whose entry
        // lies past the end of the list selects nothing.
        if (nBackground < 0 || nBackground > 15) nBackground = 15;
        const int nEntry = 15 - nBackground;
        At(IDC_GRAPH_BACKGROUND).nSelection = nEntry < kGraphBackgroundEntries ? nEntry : -1;
        for (int i = 0; i < kGraphKindButtons; ++i) At(IDC_GRAPH_KIND_FIRST + i).bChecked = i == KindIndex();
        m_bPreviewArmed = false;
        // Has to follow SetRange, which enabled all the style boxes, including those the current
        // kind does not use.
        UpdateStyleChecks();
        nShowFirst = IDC_GRAPH_KIND_GROUP, nShowLast = IDC_GRAPH_BACKGROUND;
    }
    for (int id = nShowFirst; id <= nShowLast; ++id) At(id).bShown = true;
    if (n == 6 && IsPie(KindIndex())) {
        At(IDC_GRAPH_EXPLODE).bShown = true;
        At(IDC_GRAPH_SLICE).bShown = true;
        UpdateExplodeControls();
    }
    // Makes TakesPreviewPaint turn down the next request.
    m_bPreviewArmed = false;
}

// Does two jobs: the two source flags are worked out again on each call, since they depend on the
// kind and the swap, while the labels are read from the rows only after m_bLabelsCollected was
// cleared.
void GraphFormatPage::CollectGroupLabels() {
    m_bSlicesFromGroups = false;
    m_bSeriesFromGroups = false;
    // For the current row, or without groups, both flags stay false and the series names fill both
    // lists.
    if (m_items.IsCurrentRow()) return;
    const int nMaxLevel = m_rows.MaxGroupLevel();
    if (nMaxLevel == 0) return;
    const int nKind = m_items.GetChartKind();
    // With a single series, or for the pie kinds 1 and 2, the groups name both the slices and the
    // coloured series.
    if (m_items.GetLabels().GetSeriesNames().GetSize() == 1 || nKind == 1 || nKind == 2) {
        m_bSlicesFromGroups = m_bSeriesFromGroups = true;
    } else if (m_items.IsSwapped()) {
        // In a swapped chart the groups take the place of the series, so they name the legend
        // entries and the series names are left to the slices.
        m_bSeriesFromGroups = true;
    } else {
        m_bSlicesFromGroups = true;
    }
    if (m_bLabelsCollected) return;

    const QMedList& chosen = m_items.GetColumns().GetChosen();
    // The lower bound of 1 protects the division below when no column is chosen.
    const int n = std::clamp(static_cast<int>(chosen.GetCount()), 1, kMostLabels);
    int nLevel = 0;
    for (POSITION pos = chosen.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = chosen.MediatorAt(pos);
        chosen.GetNext(pos);
        // Finds the deepest level among the bound chosen columns; a new label starts wherever that
        // level's group changes.
        if (pColumn->IsBound()) nLevel = std::max(nLevel, pColumn->GetLevel());
    }
    // With no level found, the deepest group level of the rows is used.
    if (nLevel == 0) nLevel = nMaxLevel;

    CStringArray& labels = m_items.GetLabels().GetGroupLabels();
    labels.RemoveAll();
    // The limit is shared among the chosen columns: 5 columns leave 256 / 5 = 51 labels.
    const INT_PTR nMost = kMostLabels / n;
    const std::vector<DWORD> rows = m_rows.Rows();
    for (size_t r = 0; r < rows.size() && labels.GetSize() < nMost; ++r) {
        // The first row opens a group whatever IsGroupStart would say of it, so any rows at all
        // give at least one label.
        if (r == 0 || m_rows.IsGroupStart(nLevel, rows[r])) labels.Add(m_rows.GroupLabel(nLevel, rows[r]));
    }
    m_bLabelsCollected = true;
}

void GraphFormatPage::SelectKind(int nIndex) {
    const int nCurrent = KindIndex();
    // A click on the current kind ends here and so keeps its style flags, which a real change
    // resets.
    if (nIndex == nCurrent || nIndex < 0 || nIndex >= kGraphKindButtons) return;
    // Going from a pie to another kind or back makes the next CollectGroupLabels read the labels
    // again.
    if (IsPie(nIndex) != IsPie(nCurrent)) m_bLabelsCollected = false;
    m_items.SetChartKind(kKindOrder[nIndex]);
    m_items.GetStyle().Reset();
    for (int i = 0; i < kGraphKindButtons; ++i) At(IDC_GRAPH_KIND_FIRST + i).bChecked = i == nIndex;
    // Must be set before the preview is invalidated, or TakesPreviewPaint could turn down the
    // paint that shows the new kind.
    m_bPreviewArmed = true;
    InvalidatePreview();
}

void GraphFormatPage::UpdateStyleChecks() {
    const AtGraphStyleOption& style = m_items.GetStyle();
    // Boxes count from 0 and style flags from 1, so box 0 shows flag 1.
    for (int i = 0; i < 4; ++i) At(IDC_GRAPH_STYLE_FIRST + i).bChecked = style.GetFlag(i + 1) != 0;
    const int nIndex = KindIndex();
    // This default, the first two boxes, holds for most kinds. Pies have just the fourth, button
    // indexes 2 and 3 all four, and index 10 none.
    bool enabled[4] = {true, true, false, false};
    if (IsPie(nIndex)) enabled[0] = enabled[1] = false, enabled[3] = true;
    else if (nIndex == 2 || nIndex == 3) enabled[2] = enabled[3] = true;
    else if (nIndex == 10) enabled[0] = enabled[1] = false;
    for (int i = 0; i < 4; ++i) At(IDC_GRAPH_STYLE_FIRST + i).bEnabled = enabled[i];
    // A pie has no axis titles and no value axis.
    for (int id : {IDC_GRAPH_PAGE_X_TITLE, IDC_GRAPH_PAGE_Y_TITLE, IDC_GRAPH_PAGE_Y_AXIS}) At(id).bEnabled = !IsPie(nIndex);
    // Stays available for pies too, because the category label switch decides whether PaintPreview
    // gives the slices data labels.
    At(IDC_GRAPH_PAGE_X_AXIS).bEnabled = true;
    // Index 11 is kind 11, for which PaintPreview shows no legend either.
    At(IDC_GRAPH_PAGE_LEGEND).bEnabled = nIndex != 11;
}

void GraphFormatPage::UpdateExplodeControls() {
    const CWordArray& words = m_items.GetExplodedSlices();
    GraphControl& slice = At(IDC_GRAPH_SLICE);
    // With no slices there is nothing to explode, so both controls are disabled.
    if (words.GetSize() == 0) {
        At(IDC_GRAPH_EXPLODE).bEnabled = false;
        slice.bEnabled = false;
        return;
    }
    At(IDC_GRAPH_EXPLODE).bEnabled = true;
    At(IDC_GRAPH_EXPLODE).bChecked = m_items.IsExploded() != FALSE;
    if (m_items.IsExploded()) {
        slice.bEnabled = true;
        // Entry 0 is selected unless a marked slice is found below.
        slice.nSelection = 0;
        for (INT_PTR i = 0; i < words.GetSize(); ++i)
            if (words[i] != 0) {
                slice.nSelection = static_cast<int>(i);
                break;
            }
    } else {
        slice.bEnabled = false;
    }
}

// ---- events

void GraphFormatPage::ClickPageButton(int nButtonId) {
    const int n = GraphSubPageOf(nButtonId);
    if (n < 0) return;
    for (int button : kPageButtons) At(button).bChecked = button == nButtonId;
    // A click on the button of the current page restores the checks but does not build the page
    // again.
    if (n != m_nSubPage) ShowPage(n);
}

void GraphFormatPage::EditText(const CString& text) {
    const int nItem = TextItemOfSubPage();
    if (nItem < 0) return;
    At(IDC_GRAPH_TEXT_EDIT).text = text;
    AtGraphText& item = m_items.GetText(nItem);
    if (item.GetText() != text) item.SetText(text);
    InvalidatePreview();
}

void GraphFormatPage::ClickCategoryLabels() {
    AtGraphAxis& axis = m_items.GetCategoryAxis();
    axis.SetFlag(1, axis.GetFlag(1) != 0 ? 0 : 1);
    axis.UpdateMask();
    ShowLabelSwitch(IDC_GRAPH_XAXIS_LABELS, IDC_GRAPH_XAXIS_FONT, LabelsShown(axis));
    InvalidatePreview();
}

void GraphFormatPage::ClickValueLabels() {
    AtGraphAxis& axis = m_items.GetValueAxis();
    axis.SetFlag(1, axis.GetFlag(1) != 0 ? 0 : 1);
    axis.UpdateMask();
    ShowLabelSwitch(IDC_GRAPH_YAXIS_LABELS, IDC_GRAPH_YAXIS_FONT, LabelsShown(axis));
    InvalidatePreview();
}

void GraphFormatPage::ClickManualScale() {
    AtGraphAxis& axis = m_items.GetValueAxis();
    axis.SetManualScale(axis.IsManualScale() ? 0 : 1);
    const bool bManual = axis.IsManualScale() != FALSE;
    // Switching to a manual scale puts the axis's current bounds and divisions into the edits as a
    // starting point.
    if (bManual) FillScaleEdits();
    At(IDC_GRAPH_MANUAL_SCALE).bChecked = bManual;
    // Relies on the ids from the lower caption to the divisions edit being consecutive.
    for (int id = IDC_GRAPH_LOWER_CAPTION; id <= IDC_GRAPH_DIVISIONS; ++id) At(id).bEnabled = bManual;
    InvalidatePreview();
}

void GraphFormatPage::EditScale(int nEditId, const CString& text) {
    AtGraphAxis& axis = m_items.GetValueAxis();
    // SetBounds takes the upper bound first, then the lower; the bound not being edited is passed
    // through unchanged.
    if (nEditId == IDC_GRAPH_LOWER) axis.SetBounds(axis.GetUpperBound(), StringToDouble(text.GetString()));
    else if (nEditId == IDC_GRAPH_UPPER) axis.SetBounds(StringToDouble(text.GetString()), axis.GetLowerBound());
    else if (nEditId == IDC_GRAPH_DIVISIONS) axis.SetDivisions(std::atoi(text.GetString()));
    else return;
    At(nEditId).text = text;
    // The axis has the value already, but the preview waits until ScaleEditLeft finds this flag,
    // so it is not redrawn at each keystroke.
    m_bScaleEdited = true;
}

void GraphFormatPage::ScaleEditLeft() {
    if (!m_bScaleEdited) return;
    m_bScaleEdited = false;
    InvalidatePreview();
}

void GraphFormatPage::ClickLegend() {
    AtGraphText& legend = m_items.GetText(GRAPH_TEXT_LEGEND);
    legend.SetShown(legend.IsShown() ? 0 : 1);
    At(IDC_GRAPH_LEGEND).bChecked = legend.IsShown() != FALSE;
    At(IDC_GRAPH_LEGEND_FONT).bEnabled = legend.IsShown() != FALSE;
    InvalidatePreview();
}

void GraphFormatPage::ClickCustomColors() {
    At(IDC_GRAPH_SERIES).nSelection = At(IDC_GRAPH_SERIES).entries.empty() ? -1 : 0;
    At(IDC_GRAPH_SERIES_COLOR).nSelection = 0;
    m_nSelectedSeries = 0;
    // No new preview is asked for, because PaintPreview does not use the riser colours.
    m_items.SetCustomRiserColors(!m_items.HasCustomRiserColors());
    const bool bCustom = m_items.HasCustomRiserColors() != FALSE;
    At(IDC_GRAPH_CUSTOM_COLORS).bChecked = bCustom;
    for (int id : {IDC_GRAPH_SERIES_CAPTION, IDC_GRAPH_SERIES, IDC_GRAPH_SERIES_COLOR}) At(id).bEnabled = bCustom;
}

void GraphFormatPage::SelectSeries(int nEntry) {
    GraphControl& list = At(IDC_GRAPH_SERIES);
    if (list.entries.empty() || nEntry < 0 || static_cast<size_t>(nEntry) >= list.entries.size()) return;
    list.nSelection = nEntry;
    m_nSelectedSeries = nEntry;
    const CWordArray& indexes = m_items.GetRiserColorIndexes();
    if (nEntry < indexes.GetSize()) {
        // Translates the stored palette key back into a list entry: key 14 is entry 5. A key that
        // is not in the list selects entry 0.
        int nColour = 0;
        for (int k = 0; k < kGraphRiserKeys; ++k)
            if (kRiserKeys[k] == indexes[nEntry]) {
                nColour = k;
                break;
            }
        At(IDC_GRAPH_SERIES_COLOR).nSelection = nColour;
    }
    m_bPreviewArmed = false;
}

void GraphFormatPage::SelectSeriesColor(int nEntry) {
    if (nEntry < 0 || nEntry >= kGraphRiserKeys) nEntry = 0;
    At(IDC_GRAPH_SERIES_COLOR).nSelection = nEntry;
    CWordArray& indexes = m_items.GetRiserColorIndexes();
    // Stores the palette key and not the entry: entry 6 is written as 1. The size check covers the
    // case of no series at all.
    if (m_nSelectedSeries < indexes.GetSize()) indexes[m_nSelectedSeries] = static_cast<WORD>(kRiserKeys[nEntry]);
    m_bPreviewArmed = false;
}

void GraphFormatPage::ClickKind(int nButtonId) {
    const int nIndex = nButtonId - IDC_GRAPH_KIND_FIRST;
    if (nIndex < 0 || nIndex >= kGraphKindButtons) return;
    // Comes first because UpdateStyleChecks and CollectGroupLabels read the kind back from
    // m_items.
    SelectKind(nIndex);
    UpdateStyleChecks();
    if (IsPie(nIndex)) {
        // Init can get here as well as a click, so the controls are shown only if the kind
        // sub-page is open.
        At(IDC_GRAPH_EXPLODE).bShown = At(IDC_GRAPH_SLICE).bShown = m_nSubPage == 6;
        CollectGroupLabels();
        UpdateExplodeControls();
    } else {
        for (int id : {IDC_GRAPH_EXPLODE, IDC_GRAPH_SLICE}) At(id).bShown = At(id).bEnabled = false;
    }
}

void GraphFormatPage::ClickStyle(int nButtonId) {
    // Turns the button into a style flag from 1 to 4; other ids are dropped below.
    const int nFlag = nButtonId - IDC_GRAPH_STYLE_FIRST + 1;
    if (nFlag < 1 || nFlag > 4) return;
    AtGraphStyleOption& style = m_items.GetStyle();
    style.SetFlag(nFlag, style.GetFlag(nFlag) != 0 ? 0 : 1);
    At(nButtonId).bChecked = style.GetFlag(nFlag) != 0;
    InvalidatePreview();
}

void GraphFormatPage::SelectBackground(int nEntry) {
    if (nEntry < 0 || nEntry >= kGraphBackgroundEntries) return;
    const COLORREF colour = At(IDC_GRAPH_BACKGROUND).colours[static_cast<size_t>(nEntry)];
    int nIndex = 15;
    bool bFound = false;
    // Looks the entry's colour up in the palette. The loop does not stop at a match, so if two
    // indexes had the same colour the last one would be stored.
    for (int i = 0; i < kGraphPaletteSize; ++i)
        if (kGraphPalette[i] == colour) nIndex = i, bFound = true;
    m_items.SetBackgroundColorIndex(bFound ? nIndex : 15);
    At(IDC_GRAPH_BACKGROUND).nSelection = nEntry;
    InvalidatePreview();
}

void GraphFormatPage::ClickExplode() {
    GraphControl& slice = At(IDC_GRAPH_SLICE);
    if (m_items.IsExploded()) {
        m_items.SetExploded(FALSE);
        At(IDC_GRAPH_EXPLODE).bChecked = false;
        slice.bEnabled = false;
        slice.nSelection = -1;
        CWordArray& words = m_items.GetExplodedSlices();
        // Clears the marks too, so that switching the explosion on again does not bring back an
        // old slice.
        for (INT_PTR i = 0; i < words.GetSize(); ++i) words[i] = 0;
    } else {
        // Marks no slice yet; that is left to SelectSlice.
        m_items.SetExploded(TRUE);
        At(IDC_GRAPH_EXPLODE).bChecked = true;
        slice.bEnabled = true;
    }
}

void GraphFormatPage::SelectSlice(int nEntry) {
    CWordArray& words = m_items.GetExplodedSlices();
    // Clearing all marks first leaves one exploded slice at most. An entry out of range leaves
    // none.
    for (INT_PTR i = 0; i < words.GetSize(); ++i) words[i] = 0;
    if (nEntry >= 0 && nEntry < words.GetSize()) {
        words[nEntry] = 1;
        At(IDC_GRAPH_SLICE).nSelection = nEntry;
    }
    InvalidatePreview();
}

int GraphFormatPage::FontItemOf(int nButtonId) const {
    switch (nButtonId) {
        // The X and Y titles share one font item, so a font chosen on either sub-page applies to
        // both. The labels of the two axes share theirs in the same way.
        case IDC_GRAPH_TEXT_FONT: return m_nSubPage == 2 ? GRAPH_TEXT_TITLE : GRAPH_TEXT_X_TITLE;
        case IDC_GRAPH_XAXIS_FONT:
        case IDC_GRAPH_YAXIS_FONT: return GRAPH_TEXT_AXIS_LABELS;
        case IDC_GRAPH_LEGEND_FONT: return GRAPH_TEXT_LEGEND;
        default: return -1;
    }
}

void GraphFormatPage::TakeFont(int nButtonId, const GraphFontState& font) {
    const int nItem = FontItemOf(nButtonId);
    if (nItem < 0) return;
    // TakeInto returns true only when the font dialog changed something, so an untouched dialog
    // causes no repaint.
    if (font.TakeInto(m_items.GetText(nItem))) InvalidatePreview();
}

// ---- painting

bool GraphFormatPage::TakesPreviewPaint() {
    // A disarmed preview declines a single request and arms itself again, so the one after it is
    // taken.
    if (m_bPreviewArmed) return true;
    m_bPreviewArmed = true;
    return false;
}

bool GraphFormatPage::PaintPreview(CDC* pDC, const CRect& rect) {
    ZelWaitCursorScope wait;
    const int nKind = m_items.GetChartKind();
    const Sample sample = SampleOf(nKind);

    // Group texts: the four sample series texts (kind 5: each followed by
    // an empty text); series texts: the three sample group texts.
    std::vector<std::string> groupTexts;
    for (UINT id = IDS_GRAPH_SAMPLE_SERIES_1; id <= IDS_GRAPH_SAMPLE_SERIES_4; ++id) {
        groupTexts.emplace_back(ZelGetString(id));
        // Doubles the four texts to eight, matching the eight groups of the kind 5 sample.
        if (nKind == 5) groupTexts.emplace_back();
    }
    std::vector<std::string> seriesTexts;
    for (UINT id = IDS_GRAPH_SAMPLE_GROUP_1; id <= IDS_GRAPH_SAMPLE_GROUP_3; ++id)
        seriesTexts.emplace_back(ZelGetString(id));
    // The pointers lead into the strings themselves, so the text vectors must be complete before
    // this is called and must not change while the chart uses them.
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (std::string& text : texts) list.push_back(text.data());
        return list;
    };
    std::vector<char*> groupPointers = pointers(groupTexts);
    std::vector<char*> seriesPointers = pointers(seriesTexts);

    const AtGraphStyleOption& style = m_items.GetStyle();
    const bool bCategoryLabels = LabelsShown(m_items.GetCategoryAxis());
    std::unique_ptr<TDGChart> pChart = MakeGraphChart(nKind);
    if ((nKind == 3 || nKind == 4) && style.GetFlag(4) != 0) pChart->SetChartType(2, 12, 0);
    // On failure nothing has been drawn yet, and the caller learns it from the false result.
    if (!pChart->LoadTemplate(sample.nSeries, sample.nGroups)) return false;
    if (nKind == 1 || nKind == 2) {
        if (nKind == 2) {
            pChart->SetPieAttr210(40);
            pChart->SetPieAttr192(50);
        }
        // With category labels on, style flag 4 chooses between label modes 1 and 2; with them off
        // the slices get mode 0.
        if (bCategoryLabels && style.GetFlag(4) != 0) {
            pChart->SetDataLabels(1);
            pChart->SetPieAttr196(12);
        } else if (bCategoryLabels) {
            pChart->SetDataLabels(2);
        } else {
            pChart->SetDataLabels(0);
        }
        // The sample explodes its first slice, whichever slice is marked in the options.
        if (m_items.IsExploded()) pChart->ExplodeSlice(0, 30);
    } else if (nKind == 6 || nKind == 7 || nKind == 9 || nKind == 13) {
        for (int i = 0; i < sample.nSeries; ++i) pChart->SetSeriesLineStyle(i, nKind == 9 ? 1 : 2);
    }

    pChart->SetMetafileMode(FALSE);
    pChart->SetData(sample.values.data());
    if (nKind == 4 || nKind == 13 || nKind == 14) pChart->SetDepthFlag(TRUE);
    pChart->SetBackgroundColor(kGraphPalette[m_items.GetBackgroundPaletteIndex()]);
    pChart->SetTitle(m_items.GetText(GRAPH_TEXT_TITLE).GetText());
    pChart->SetSeriesTitle("Row Title");
    pChart->SetGroupsTitle("X Title");
    const int nGroupTexts = static_cast<int>(groupPointers.size());
    const int nSeriesTexts = static_cast<int>(seriesPointers.size());
    // The samples of these two kinds have four series of three groups instead of three of four, so
    // the two sets of texts change places.
    if (nKind == 11 || nKind == 12) {
        pChart->SetSeriesLabels(nGroupTexts, groupPointers.data());
        pChart->SetGroupLabels(nSeriesTexts, seriesPointers.data());
    } else {
        pChart->SetSeriesLabels(nSeriesTexts, seriesPointers.data());
        pChart->SetGroupLabels(nGroupTexts, groupPointers.data());
    }
    // Kinds 1, 2 and 10 keep the fixed groups title set above; the others replace it with the
    // user's titles.
    if (nKind != 1 && nKind != 2 && nKind != 10) {
        pChart->SetGroupsTitle(m_items.GetText(GRAPH_TEXT_X_TITLE).GetText());
        pChart->SetYAxisTitle(m_items.GetText(GRAPH_TEXT_Y_TITLE).GetText());
    }
    pChart->ShowXAxisGrid(style.GetFlag(1) != 0);
    // Chosen to hold the sample values, whose largest are 90 for kind 12, 300 for kind 5 and 1950
    // for the rest.
    const double upper = nKind == 12 ? 100.0 : (nKind == 5 ? 400.0 : 2000.0);
    // Of the user's scale only the manual switch reaches the preview; the bounds and divisions
    // entered on the page do not, as the sample values are fixed.
    pChart->SetYAxisScaleEx(nKind == 7, style.GetFlag(2) != 0, nKind == 7 || !m_items.GetValueAxis().IsManualScale(),
                            upper, 0.0, 3);
    if (style.GetFlag(3) != 0) pChart->SetAttr62(0);
    pChart->ShowXAxisLabels(bCategoryLabels);
    pChart->ShowYAxisLabels(LabelsShown(m_items.GetValueAxis()));
    pChart->ShowLegend(m_items.GetText(GRAPH_TEXT_LEGEND).IsShown() && nKind != 11);
    // Only the size of rect is used; the chart is drawn from the origin of the device context.
    pChart->Draw(pDC, CRect(0, 0, rect.Width(), rect.Height()));
    return true;
}

}  // namespace fmtdlg
