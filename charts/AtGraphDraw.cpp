// Graph drawing: the four ways a graph collects values from its query, and
// PlayGraphDraw, which makes the chart kind's wrapper and gives it data,
// labels, titles, fonts, colours and options.
#include "AtGraph.h"
#include "ChartFailures.h"
#include "GraphInstance.h"
#include "TDGChartKinds.h"

#include "StringUtils.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "layout/format/AtDataFormat.h"
#include "output/instances/InRepObj.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>
#include <cmath>

// A COLORREF holds red in its low byte, so 0x0000FF at index 12 is red and 0xFF0000 at index 9 is
// blue.
const COLORREF kGraphPalette[kGraphPaletteSize] = {
    0x010101, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

COLORREF GetRiserColor(int nIndex) {
    // The indexes 0, 7 and 15 are absent, so a riser given index 7 comes out black, not the
    // 0xC0C0C0 of the palette.
    static const int kKeys[] = {9, 10, 11, 12, 13, 14, 1, 2, 3, 4, 5, 6, 8};
    for (int key : kKeys) {
        if (key == nIndex) return kGraphPalette[key];
    }
    return 0;
}

namespace {

// The rows of a graph's range: its own query's rows when it has one, else
// the rows the enclosing instances answer for (the group or list around
// the graph).
class RowRange {
public:
    RowRange(AtGraph& graph, InRepObj* pInstance) : m_pInstance(pInstance) {
        // A mediator without a bound query does not count as the graph's own; the range then comes
        // from the enclosing instances.
        ReportQueryMediator* pOwn = graph.GetQueryMediator();
        if (pOwn != nullptr && pOwn->GetBoundQuery() != nullptr) m_pOwn = pOwn;
    }
    bool HasOwnQuery() const { return m_pOwn != nullptr; }
    bool First(DWORD& rdwRow) const {
        if (m_pOwn != nullptr) return m_pOwn->FetchFirstRow(rdwRow) != FALSE;
        // Without an own query the range starts at the row the instance was made for, which can
        // lie in the middle of its group; Rows walks back from there. With no instance either,
        // there is no first row and the range is empty.
        rdwRow = m_pInstance != nullptr ? m_pInstance->GetKey() : 0;
        return m_pInstance != nullptr;
    }
    bool Next(DWORD dwRow, DWORD& rdwNext) const {
        if (m_pOwn != nullptr) return m_pOwn->FetchNextRow(dwRow, rdwNext, FALSE) != FALSE;
        InFrame* pFrame = Frame();
        return pFrame != nullptr && pFrame->GetRowAfter(dwRow, rdwNext) != FALSE;
    }
    bool Previous(DWORD dwRow, DWORD& rdwPrevious) const {
        if (m_pOwn != nullptr) return m_pOwn->GetPreviousRow(dwRow, rdwPrevious) != FALSE;
        InFrame* pFrame = Frame();
        return pFrame != nullptr && pFrame->GetRowBefore(dwRow, rdwPrevious) != FALSE;
    }
    // Every row of the range from its first, in order (the query is
    // fetched to its end first).
    std::vector<DWORD> Rows() const {
        std::vector<DWORD> rows;
        DWORD dwRow = 0;
        if (!First(dwRow)) return rows;
        // Goes back to the start of the range: from row 12 with 10 and 11 before it, the loop ends
        // at 10. A previous row equal to the current one also ends it, so it cannot spin in place.
        for (DWORD dwPrevious = 0; Previous(dwRow, dwPrevious) && dwPrevious != dwRow;) dwRow = dwPrevious;
        if (m_pOwn != nullptr) {
            DWORD dwLast = 0;
            m_pOwn->FetchAllRows(dwLast);
        }
        rows.push_back(dwRow);
        // Only a higher row number continues the range. A next row that repeats or goes back ends
        // the loop, so the list is strictly ascending and the loop cannot run in a circle.
        for (DWORD dwNext = 0; Next(dwRow, dwNext) && dwNext > dwRow;) {
            dwRow = dwNext;
            rows.push_back(dwRow);
        }
        return rows;
    }

private:
    InFrame* Frame() const {
        if (m_pInstance == nullptr) return nullptr;
        // The instance itself if it is a frame, otherwise its parent. With neither, Next and
        // Previous find nothing and the range is the one starting row.
        if (InFrame* pFrame = m_pInstance->AsFrame()) return pFrame;
        return m_pInstance->GetParent() != nullptr ? m_pInstance->GetParent()->AsFrame() : nullptr;
    }

    InRepObj* m_pInstance;
    ReportQueryMediator* m_pOwn = nullptr;
};

// The chart's label arrays point into texts that outlive the calls.
std::vector<char*> LabelPointers(const std::vector<std::string>* pLabels) {
    std::vector<char*> pointers;
    if (pLabels == nullptr) return pointers;
    // The pointers borrow the strings' buffers, so the label vector must not change while the
    // chart calls use them. The cast only serves the char** parameters.
    for (const std::string& label : *pLabels) pointers.push_back(const_cast<char*>(label.c_str()));
    return pointers;
}

char** Labels(std::vector<char*>& pointers, const std::vector<std::string>* pLabels) {
    return pLabels == nullptr ? nullptr : pointers.data();
}

}  // namespace

std::unique_ptr<TDGChart> MakeGraphChart(int nKind) {
    // Kinds that share a wrapper are told apart later, in PlayGraphDraw: 1 and 2 by two pie
    // settings, 8 and 14 by the depth flag.
    switch (nKind) {
        case 1: case 2: return std::make_unique<TDGSinglePie>();
        case 5: return std::make_unique<TDGGantt>();
        case 6: case 7: case 9: case 13: return std::make_unique<TDGLine>();
        case 8: case 14: return std::make_unique<TDGArea>();
        case 10: return std::make_unique<TDGRadar>();
        case 11: return std::make_unique<TDGStock>();
        case 12: return std::make_unique<TDGBubble>();
        default: return std::make_unique<TDGBar>();
    }
}

namespace {

// Pies (1, 2) and the radar (10) get no axis titles and no value-axis scale; every other kind
// does, kinds out of the table included.
bool HasAxes(int nKind) { return nKind != 1 && nKind != 2 && nKind != 10; }

}  // namespace

// ---- values and labels ----

double AtGraph::ReadValue(const ReportQColMediator& column, DWORD dwRow) {
    CString text;
    column.GetValueText(dwRow, text, m_valueFormat);
    const CString& separator = PrefGetDecimalSeparator();
    // The value format writes a decimal point, so the first point is exchanged for the preferred
    // separator before the text is parsed: with a comma, 12.5 is handed on as 12,5.
    if (separator != "." && !separator.IsEmpty()) {
        std::string value = text.GetString();
        const size_t at = value.find('.');
        if (at != std::string::npos) value.replace(at, 1, separator.GetString());
        text = value.c_str();
    }
    return StringToDouble(text);
}

void AtGraph::ReadRowValues(int n, DWORD dwRow, std::vector<double>& values, size_t offset) {
    PutRowValues(n, dwRow, values, offset, false);
}

void AtGraph::AddRowValues(int n, DWORD dwRow, std::vector<double>& values, size_t offset) {
    PutRowValues(n, dwRow, values, offset, true);
}

void AtGraph::PutRowValues(int n, DWORD dwRow, std::vector<double>& values, size_t offset, bool bAdd) {
    // Column i of the chosen list always goes to slot offset + i, the same order GetSeriesNames
    // uses, so values and names match. If fewer than n columns are chosen, the remaining slots
    // keep what they held.
    const QMedList& chosen = m_pItems->GetColumns().GetChosen();
    POSITION pos = chosen.GetHeadPosition();
    for (int i = 0; i < n && pos != nullptr; ++i) {
        const ReportQColMediator* pColumn = chosen.MediatorAt(pos);
        chosen.GetNext(pos);
        // The vector is never grown here; the caller sizes it, and columns that would fall past
        // its end are dropped.
        if (offset + i >= values.size()) break;
        const double value = ReadValue(*pColumn, dwRow);
        values[offset + i] = bAdd ? values[offset + i] + value : value;
    }
}

std::vector<std::string> AtGraph::GetSeriesNames(int n) {
    // Replaces the stored names as well as returning them. The padding below goes only into the
    // returned list: with no column chosen and n = 1, the caller gets one empty name and the
    // stored list stays empty.
    CStringArray& names = m_pItems->GetLabels().GetSeriesNames();
    names.RemoveAll();
    std::vector<std::string> out;
    const QMedList& chosen = m_pItems->GetColumns().GetChosen();
    POSITION pos = chosen.GetHeadPosition();
    for (int i = 0; i < n && pos != nullptr; ++i) {
        const ReportQColMediator* pColumn = chosen.MediatorAt(pos);
        chosen.GetNext(pos);
        const CString name = pColumn->GetName();
        out.emplace_back(name.GetString());
        names.Add(name);
    }
    // A chart always gets a text per series.
    while (static_cast<int>(out.size()) < n) out.emplace_back();
    return out;
}

int AtGraph::ChosenCount(int nMost) {
    return std::min(static_cast<int>(m_pItems->GetColumns().GetChosen().GetCount()), nMost);
}

int AtGraph::ChartGroupLevel(ReportQueryMediator& mediator, int n) {
    // Takes the deepest level among the first n chosen columns that are bound: levels 1, 3 and 2
    // give 3. If that leaves 0, the query's deepest group level is used, which callers must still
    // expect to be 0.
    int nLevel = 0;
    const QMedList& chosen = m_pItems->GetColumns().GetChosen();
    POSITION pos = chosen.GetHeadPosition();
    for (int i = 0; i < n && pos != nullptr; ++i) {
        const ReportQColMediator* pColumn = chosen.MediatorAt(pos);
        chosen.GetNext(pos);
        if (pColumn->IsBound()) nLevel = std::max(nLevel, pColumn->GetLevel());
    }
    return nLevel != 0 ? nLevel : mediator.GetMaxGroupLevel();
}

CString AtGraph::GroupLabelAt(const ReportQColMediator& column, DWORD dwRow) {
    // Labels are meant for readers, so they use the general format of the column's data type, not
    // the format ReadValue parses.
    const DisplayValueFormat general(
        AtDataFormat(DataTypeToFormatType(column.GetDataType()), FALSE, GetGeneralFormatName(FALSE)));
    CString text;
    column.GetValueText(dwRow, text, general);
    return text;
}

// ---- the four collectors ----

void AtGraph::DrawSampleChart(TDGChart** ppSlot) {
    std::vector<std::string> series, groups;
    for (UINT id : {IDS_GRAPH_SAMPLE_SERIES_1, IDS_GRAPH_SAMPLE_SERIES_2, IDS_GRAPH_SAMPLE_SERIES_3,
                    IDS_GRAPH_SAMPLE_SERIES_4})
        series.emplace_back(ZelGetString(id));
    for (UINT id : {IDS_GRAPH_SAMPLE_GROUP_1, IDS_GRAPH_SAMPLE_GROUP_2, IDS_GRAPH_SAMPLE_GROUP_3})
        groups.emplace_back(ZelGetString(id));
    // Series-major, four series of three groups: the first series is 300, 360, 400, the second
    // 425, 625, 680.
    const std::vector<double> values = {300, 360, 400, 425, 625, 680, 650, 725, 880, 956, 1080, 1250};
    PlayGraphDraw(values, 4, 3, &series, &groups, ppSlot);
}

void AtGraph::DrawCurrentRowChart(ReportQueryMediator& mediator, InRepObj* pInstance, TDGChart** ppSlot) {
    const int n = ChosenCount(kMostGraphColumns);
    const std::vector<std::string> names = GetSeriesNames(n);
    const DWORD dwRow = pInstance != nullptr ? pInstance->GetKey() : 0;
    const int nLevel = ChartGroupLevel(mediator, n);
    std::vector<std::string> label;
    if (nLevel != 0) {
        QMedList grouped;
        mediator.GetGroupedColumns(grouped);
        // Levels count from 1 and the list from 0, so level 2 is found at index 1.
        POSITION pos = grouped.FindIndex(nLevel - 1);
        if (pos != nullptr) {
            const CString text = GroupLabelAt(*grouped.MediatorAt(pos), dwRow);
            CStringArray& labels = m_pItems->GetLabels().GetGroupLabels();
            labels.RemoveAll();
            labels.Add(text);
            label.emplace_back(text.GetString());
        }
    }
    std::vector<double> values(static_cast<size_t>(n), 0.0);
    ReadRowValues(n, dwRow, values, 0);
    // One group with each chosen column as a series. Without a grouped column the group label is
    // passed as null, so PlayGraphDraw has no label to use as the title.
    PlayGraphDraw(values, n, 1, &names, label.empty() ? nullptr : &label, ppSlot);
}

void AtGraph::DrawGroupedChart(ReportQueryMediator& mediator, InRepObj* pInstance, TDGChart** ppSlot) {
    QMedList grouped;
    mediator.GetGroupedColumns(grouped);
    // Returns before the slot is touched, so a chart already in it stays.
    if (grouped.IsEmpty()) return;
    const std::vector<DWORD> rows = RowRange(*this, pInstance).Rows();

    const int nKind = m_pItems->GetChartKind();
    // At least one series, even with no column chosen: it then has an empty name and zeros. A pie
    // shows a single column, with the groups as its slices.
    int n = std::clamp(ChosenCount(kMostGraphColumns), 1, kMostGraphColumns);
    if (nKind == 1 || nKind == 2) n = 1;
    const std::vector<std::string> names = GetSeriesNames(n);
    const int nLevel = ChartGroupLevel(mediator, n);
    // Level 0 takes the first grouped column for the labels; a level beyond the list takes the
    // last one.
    POSITION labelAt = grouped.FindIndex(std::max(nLevel - 1, 0));
    if (labelAt == nullptr) labelAt = grouped.GetTailPosition();
    const ReportQColMediator labelColumn = *grouped.MediatorAt(labelAt);

    // First pass: the groups, at most 256.
    int nGroups = 0;
    // Counting first lets the value block be sized once. The first row opens a group even if the
    // query reports no break there, as when the range starts inside a group. The test must stay
    // the same as in the second pass, or the blocks and labels no longer match the count.
    for (size_t r = 0; r < rows.size() && nGroups < kMostGraphGroups; ++r) {
        if (r == 0 || mediator.IsBreakAtLevel(nLevel, rows[r])) ++nGroups;
    }

    std::vector<double> values(static_cast<size_t>(nGroups) * n, 0.0);
    std::vector<std::string> groupLabels;
    CStringArray& storedLabels = m_pItems->GetLabels().GetGroupLabels();
    storedLabels.RemoveAll();

    // Second pass: each group's label, and the values of its rows that
    // break at the chart's level (in effect its first row).
    bool bAdded = false;
    int nBegun = 0;
    size_t block = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const DWORD dwRow = rows[r];
        if ((r == 0 || mediator.IsBreakAtLevel(nLevel, dwRow))) {
            // Reached only when the count was cut off at 256: the row that would open group 257
            // ends the collection.
            if (nBegun >= nGroups) break;
            const CString label = GroupLabelAt(labelColumn, dwRow);
            storedLabels.Add(label);
            groupLabels.emplace_back(label.GetString());
            // Each group owns n consecutive slots: with n = 3 the third group starts at slot 6.
            block = static_cast<size_t>(nBegun) * n;
            ++nBegun;
        }
        const int nBreak = mediator.GetGroupBreakLevel(dwRow);
        // A break level of 0 means no break, and a smaller number is an outer group, whose break
        // also starts a new group here. With nLevel 2, rows with break levels 1, 0, 3 and 2 add
        // only the first and the last.
        if (nBreak != 0 && nBreak <= nLevel) {
            AddRowValues(n, dwRow, values, block);
            bAdded = true;
        }
    }

    // Covers an empty range as well as rows without a fitting break. The stored labels and names
    // are replaced too, so they agree with the single empty value that is drawn.
    if (!bAdded) {
        // One group and one series, both labelled with an empty text.
        const std::vector<std::string> empty{std::string()};
        storedLabels.RemoveAll();
        storedLabels.Add(CString());
        CStringArray& storedNames = m_pItems->GetLabels().GetSeriesNames();
        storedNames.RemoveAll();
        storedNames.Add(CString());
        PlayGraphDraw({0.0}, 1, 1, &empty, &empty, ppSlot);
        return;
    }

    // The values were collected as one block of n per group (group-major).
    if (m_pItems->IsSwapped() && nGroups >= 1 && n > 1) {
        DrawTransposed(values, nGroups, n, groupLabels, names, ppSlot);
    } else if (n != nGroups || (n == 1 && rows.size() == 1)) {
        // The value columns are the series: the blocks are rearranged to one
        // row per column, which the chart reads series by series.
        DrawTransposed(values, nGroups, n, groupLabels, names, ppSlot);
    } else {
        // The groups are the series and the value columns the groups: the
        // blocks already are the series' rows.
        PlayGraphDraw(values, nGroups, n, &groupLabels, &names, ppSlot);
    }
}

void AtGraph::DrawRowsChart(ReportQueryMediator&, InRepObj* pInstance, TDGChart** ppSlot) {
    const int n = ChosenCount(kMostGraphColumns);
    std::vector<double> values(static_cast<size_t>(n), 0.0);
    const std::vector<std::string> names = GetSeriesNames(n);
    // The vector starts at zero and every row is added to it: rows (1, 10) and (2, 20) give the
    // totals 3 and 30.
    for (DWORD dwRow : RowRange(*this, pInstance).Rows()) AddRowValues(n, dwRow, values, 0);
    // One series whose groups are the value columns, named by them.
    PlayGraphDraw(values, 1, n, &names, &names, ppSlot);
}

void AtGraph::DrawTransposed(const std::vector<double>& values, int nGroups, int n,
                             const std::vector<std::string>& groupLabels, const std::vector<std::string>& seriesNames,
                             TDGChart** ppSlot) {
    std::vector<double> out(static_cast<size_t>(nGroups) * n, 0.0);
    for (int i = 0; i < n; ++i) {
        // Turns group-major into series-major. Two groups of three columns, 1 2 3 and 4 5 6,
        // become three series of two: 1 4, 2 5, 3 6.
        for (int j = 0; j < nGroups; ++j) out[static_cast<size_t>(i) * nGroups + j] = values[static_cast<size_t>(j) * n + i];
    }
    PlayGraphDraw(out, n, nGroups, &seriesNames, &groupLabels, ppSlot);
}

// ---- fonts ----

CString AtGraph::GetFontFace(const AtGraphText& text) {
    static const char* const kFaces[] = {"Swiss", "Rmn", "Swiss", "Modern", "Script"};
    return kFaces[text.GetFaceIndex()];
}

// The Windows pitch-and-family byte: the low bits 0x02 ask for variable pitch and the high half is
// the family, so face 1 gives 0x12, a roman font.
BYTE AtGraph::GetFontFamily(const AtGraphText& text) { return static_cast<BYTE>(0x02 + 0x10 * text.GetFaceIndex()); }

int AtGraph::GetFontStyle(const AtGraphText& text) {
    // The stored values are two flags, 16 and 32, which map to 2 and 1; both together, 48, give 3.
    // Any other value gives the plain 0.
    switch (text.GetStyle()) {
        case 16: return 2;
        case 32: return 1;
        case 48: return 3;
        default: return 0;
    }
}

// Linear in the stored size: size 2 gives 35 and size 6 gives 55.
int AtGraph::GetFontHeight(const AtGraphText& text) { return 5 * text.GetSize() + 25; }

void AtGraph::ApplyText(TDGChart& chart, int nItem, void (TDGChart::*set)(CString, BYTE, int, int)) {
    // The setter comes in as a member pointer, so every text of the chart gets its font arguments
    // worked out in the same way.
    const AtGraphText& text = m_pItems->GetText(nItem);
    (chart.*set)(GetFontFace(text), GetFontFamily(text), GetFontStyle(text), GetFontHeight(text));
}

// ---- PlayGraphDraw ----

void AtGraph::ApplyAxisLabels(TDGChart& chart) {
    // Flag 1 is a hide flag: zero means the labels are shown. The font is set only for labels that
    // are shown.
    if (m_pItems->GetCategoryAxis().GetFlag(1) != 0) {
        chart.ShowXAxisLabels(FALSE);
    } else {
        chart.ShowXAxisLabels(TRUE);
        ApplyText(chart, GRAPH_TEXT_AXIS_LABELS, &TDGChart::SetXAxisLabelFont);
    }
    if (m_pItems->GetValueAxis().GetFlag(1) != 0) {
        chart.ShowYAxisLabels(FALSE);
    } else {
        chart.ShowYAxisLabels(TRUE);
        ApplyText(chart, GRAPH_TEXT_AXIS_LABELS, &TDGChart::SetYAxisLabelFont);
    }
}

void AtGraph::ApplyValueAxis(TDGChart& chart, int nKind) {
    const AtGraphStyleOption& style = m_pItems->GetStyle();
    const AtGraphAxis& axis = m_pItems->GetValueAxis();
    chart.ShowXAxisGrid(style.GetFlag(1) != 0);
    // Manual bounds count only if the upper one is above the lower: 0 to 100 is used, 50 to 50
    // falls back to automatic scaling. Kind 7 always scales automatically. The kind is the one
    // being drawn, so a single value stored as kind 7 arrives here as 3 and may use manual bounds.
    const BOOL bManual = nKind != 7 && axis.IsManualScale() && axis.GetUpperBound() - axis.GetLowerBound() > 0;
    // A damaged file may hold no divisions: the chart is given at least one.
    const int nDivisions = std::max(axis.GetDivisions(), AtGraphAxis::kFewestDivisions);
    // The last argument is one less than the number of divisions: 5 divisions are passed as 4.
    chart.SetYAxisScaleEx(nKind == 7, style.GetFlag(2) != 0, !bManual, axis.GetUpperBound(), axis.GetLowerBound(),
                          nDivisions - 1);
}

void AtGraph::ApplyRiserColors(TDGChart& chart) {
    const CWordArray& indexes = m_pItems->GetRiserColorIndexes();
    // Without the custom flag or without any stored index, no riser is touched and the chart keeps
    // its own colours.
    if (!m_pItems->HasCustomRiserColors() || indexes.GetSize() == 0) return;
    // The count is announced before the colours are set; entry i of the list then colours riser i.
    chart.CreateRisers(static_cast<int>(indexes.GetSize()));
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i) {
        chart.SetRiserColor(static_cast<int>(i), GetRiserColor(indexes[i]), TRUE);
    }
}

BOOL AtGraph::PlayGraphDraw(const std::vector<double>& valuesIn, int nSeries, int nGroups,
                            const std::vector<std::string>* pSeriesLabels,
                            const std::vector<std::string>* pGroupLabels, TDGChart** ppSlot) {
    // Fails before anything is deleted, so an old chart in the slot survives this case.
    if (ppSlot == nullptr || !m_pItems) return FALSE;
    const int nStored = m_pItems->GetChartKind();
    const AtGraphStyleOption& style = m_pItems->GetStyle();
    std::vector<double> values = valuesIn;
    // Makes the size exactly series times groups, filling up with zeros or cutting off, because
    // the branches below index by those counts. Negative counts are taken as 0.
    values.resize(static_cast<size_t>(std::max(nSeries, 0)) * std::max(nGroups, 0), 0.0);

    // From here nKind picks the wrapper and the data layout, while nStored keeps the kind the user
    // chose for details such as the depth flag.
    int nKind = nStored;
    if (nSeries == 1 && nGroups == 1) {
        // One value: lines and areas cannot show it; it draws as a bar of 0.
        if (nKind == 6 || nKind == 7 || nKind == 8) nKind = 3;
        else if (nKind == 13 || nKind == 14) nKind = 4;
        if (nKind != nStored) values[0] = 0.0;
    }
    // These kinds get no values below zero. For kinds 3 and 4 that holds only with style flag 4,
    // which also changes their chart type below.
    if (nKind == 1 || nKind == 2 || nKind == 8 || nKind == 14 || ((nKind == 3 || nKind == 4) && style.GetFlag(4) != 0)) {
        for (double& value : values) {
            // Written as a negated test because every comparison with a NaN is false; a plain
            // value < 0 would let it through.
            if (!(value >= 0.0)) value = 0.0;  // negative or not a number
        }
    }

    // The slot owns its chart. It is cleared right after the delete, so it never holds a dangling
    // pointer if making the new chart throws.
    delete *ppSlot;
    *ppSlot = nullptr;
    std::unique_ptr<TDGChart> made = MakeGraphChart(nKind);
    // The reference stays valid after the release below, since the slot then holds the same
    // object.
    TDGChart& chart = *made;
    *ppSlot = made.release();

    std::vector<char*> seriesPointers = LabelPointers(pSeriesLabels);
    std::vector<char*> groupPointers = LabelPointers(pGroupLabels);
    char** ppSeries = Labels(seriesPointers, pSeriesLabels);
    char** ppGroups = Labels(groupPointers, pGroupLabels);
    const int nSeriesLabels = pSeriesLabels != nullptr ? static_cast<int>(pSeriesLabels->size()) : 0;
    const int nGroupLabels = pGroupLabels != nullptr ? static_cast<int>(pGroupLabels->size()) : 0;
    // The common path: load the template, then data and labels. Label counts are held to the
    // smaller of chart size and list length, so the chart is never told of more texts than the
    // arrays hold. A failed load skips the rest and is caught by the IsLoaded check after the
    // switch.
    auto common = [&](int nS, int nG, const double* pValues) {
        if (!chart.LoadTemplate(nS, nG)) return false;
        chart.SetData(pValues);
        chart.SetGroupLabels(std::min(nG, nGroupLabels), ppGroups);
        chart.SetSeriesLabels(std::min(nS, nSeriesLabels), ppSeries);
        return true;
    };

    switch (nKind) {
        case 1: case 2: {
            if (!common(nSeries, nGroups, values.data())) break;
            if (nStored == 2) {
                chart.SetPieAttr210(30);
                chart.SetPieAttr192(70);
            }
            // A pie has no axes, so the category axis's hide flag controls its slice labels
            // instead, and style flag 4 chooses between the two label modes.
            if (m_pItems->GetCategoryAxis().GetFlag(1) == 0) {
                if (style.GetFlag(4) != 0) {
                    chart.SetDataLabels(1);
                    chart.SetPieAttr196(12);
                } else {
                    chart.SetDataLabels(2);
                }
                ApplyText(chart, GRAPH_TEXT_AXIS_LABELS, &TDGChart::SetDataLabelFont);
            } else {
                chart.SetDataLabels(0);
            }
            if (m_pItems->IsExploded()) {
                const CWordArray& slices = m_pItems->GetExplodedSlices();
                for (INT_PTR i = 0; i < slices.GetSize(); ++i) {
                    // The list is indexed by slice and any nonzero entry pulls its slice out: 0,
                    // 1, 0 moves only the second one.
                    if (slices[i] != 0) chart.ExplodeSlice(static_cast<int>(i), 30);
                }
            }
            break;
        }
        case 5: {
            // Pairs of (start, end) per series; the chart takes (start,
            // duration). An odd last group is dropped.
            const int m = nGroups % 2 != 0 ? nGroups - 1 : nGroups;
            std::vector<double> spans(static_cast<size_t>(nSeries) * std::max(m, 0), 0.0);
            for (int i = 0; i < nSeries; ++i) {
                for (int j = 0; j < m; ++j) {
                    double value = values[static_cast<size_t>(i) * nGroups + j];
                    // The start is read from the untouched input, which keeps its stride of
                    // nGroups while the output uses m. Groups 10, 25, 40, 60 become 10, 15, 40,
                    // 20.
                    if (j % 2 == 1) value -= values[static_cast<size_t>(i) * nGroups + j - 1];
                    spans[static_cast<size_t>(i) * m + j] = value;
                }
            }
            if (!common(nSeries, m, spans.data())) break;
            chart.SetAttr460(1);
            break;
        }
        case 6: case 7: case 9: case 13: {
            if (!common(nSeries, nGroups, values.data())) break;
            if (nSeries > 1) chart.SetAttr460(1);
            const int nLines = nSeries == 1 ? 1 : nGroups;
            for (int i = 0; i < nLines; ++i) chart.SetSeriesLineStyle(i, nStored == 9 ? 1 : 2);
            if (nStored == 13) chart.SetDepthFlag(TRUE);
            break;
        }
        case 8: case 14: {
            if (!common(nSeries, nGroups, values.data())) break;
            if (nSeries > 1) chart.SetAttr460(1);
            if (nStored == 14) chart.SetDepthFlag(TRUE);
            break;
        }
        case 10: {
            if (nGroups == 1) {
                // One group: one series around as many spokes as there are
                // series.
                if (!chart.LoadTemplate(1, nSeries)) break;
                // No rearranging is needed: one value per series is already a run of nSeries
                // numbers, which now reads as one series. Only the two label lists change places.
                chart.SetData(values.data());
                chart.SetGroupLabels(std::min(nSeries, nSeriesLabels), ppSeries);
                chart.SetSeriesLabels(std::min(1, nGroupLabels), ppGroups);
            } else {
                // The result can be ignored because nothing else follows in this branch and a
                // failed load is caught after the switch.
                common(nSeries, nGroups, values.data());
            }
            break;
        }
        case 11: {
            common(nSeries, nGroups, values.data());
            break;
        }
        case 12: {
            // Three values per bubble: x, y and size.
            auto bubbles = [&](int nBubbles, auto valueAt) {
                std::vector<double> xyz(static_cast<size_t>(nBubbles) * 3, 0.0);
                for (int k = 0; k < nBubbles; ++k) {
                    const std::array<double, 3> bubble = valueAt(k);
                    std::copy(bubble.begin(), bubble.end(), xyz.begin() + static_cast<std::ptrdiff_t>(k) * 3);
                }
                return xyz;
            };
            // With one series each group becomes a bubble of its own, spaced evenly along x, its
            // value serving as both height and size: 5 and 8 give (10, 5, 5) and (20, 8, 8). The
            // group labels therefore name the chart's series.
            if (nSeries == 1) {
                const std::vector<double> xyz =
                    bubbles(nGroups, [&](int k) { return std::array<double, 3>{10.0 * (k + 1), values[k], values[k]}; });
                if (!chart.LoadTemplate(nGroups, 3)) break;
                chart.SetData(xyz.data());
                chart.SetGroupLabels(std::min(1, nSeriesLabels), ppSeries);
                chart.SetSeriesLabels(std::min(nGroups, nGroupLabels), ppGroups);
                break;
            }
            // More than three groups: the first three of each series are
            // its x, y and size.
            const std::vector<double> xyz = bubbles(nSeries, [&](int k) {
                const double* pRow = values.data() + static_cast<size_t>(k) * nGroups;
                // Missing coordinates are made up: one group gives y and size from the same value,
                // two give y and size. The second series with values 7 and 3 becomes (20, 7, 3).
                if (nGroups == 1) return std::array<double, 3>{10.0 * (k + 1), pRow[0], pRow[0]};
                if (nGroups == 2) return std::array<double, 3>{10.0 * (k + 1), pRow[0], pRow[1]};
                return std::array<double, 3>{pRow[0], pRow[1], pRow[2]};
            });
            if (!chart.LoadTemplate(nSeries, 3)) break;
            chart.SetData(xyz.data());
            chart.SetGroupLabels(std::min(nGroups, nGroupLabels), ppGroups);
            chart.SetSeriesLabels(std::min(nSeries, nSeriesLabels), ppSeries);
            break;
        }
        default: {
            // The chart type is set before common loads the template; the other settings of this
            // branch follow the load.
            if (style.GetFlag(4) != 0) chart.SetChartType(2, 12, 0);
            if (!common(nSeries, nGroups, values.data())) break;
            if (nSeries > 1) chart.SetAttr460(1);
            if (nSeries == 1 || nGroups == 1) chart.ClearAttr12();
            if (nSeries == 1) chart.SetBarAttr10(90);
            if (nStored == 4) chart.SetDepthFlag(TRUE);
            break;
        }
    }

    // The one check for every branch. The chart that failed stays in the slot, so a caller has to
    // go by the result and not by whether the slot is filled.
    if (!chart.IsLoaded()) {
        // Never a box while drawing: the instance falls back to its
        // placeholder picture.
        ReportChartFailure("Failed to Draw the Chart in PlayGraphDraw()");
        return FALSE;
    }

    ApplyAxisLabels(chart);
    chart.SetBackgroundColor(kGraphPalette[m_pItems->GetBackgroundPaletteIndex()]);

    CString title = m_pItems->GetText(GRAPH_TEXT_TITLE).GetText();
    // Only an empty title or the default single space is replaced; a typed title always wins.
    if (title.IsEmpty() || title == " ") {
        // In current-row mode the title is the label of the row's group, if there is one.
        if (m_pItems->IsCurrentRow() && pGroupLabels != nullptr && !pGroupLabels->empty()) {
            title = (*pGroupLabels)[0].c_str();
        } else if (nGroups > 1 && nSeries == 1 && pSeriesLabels != nullptr && pGroupLabels != nullptr &&
                   pSeriesLabels != pGroupLabels && !pSeriesLabels->empty()) {
            // A single series over several groups is titled with its name. The pointer comparison
            // leaves out DrawRowsChart, which passes one list for both labels: its first column's
            // name would be wrong as the title of all the totals.
            title = (*pSeriesLabels)[0].c_str();
        }
    }
    chart.SetTitle(title);
    ApplyText(chart, GRAPH_TEXT_TITLE, &TDGChart::SetTitleFont);

    if (HasAxes(nKind)) {
        chart.SetGroupsTitle(m_pItems->GetText(GRAPH_TEXT_X_TITLE).GetText());
        chart.SetYAxisTitle(m_pItems->GetText(GRAPH_TEXT_Y_TITLE).GetText());
        ApplyText(chart, GRAPH_TEXT_X_TITLE, &TDGChart::SetXAxisTitleFont);
        ApplyText(chart, GRAPH_TEXT_X_TITLE, &TDGChart::SetYAxisTitleFont);
    }
    if (style.GetFlag(3) != 0) chart.SetAttr62(0);
    if (HasAxes(nKind)) ApplyValueAxis(chart, nKind);
    ApplyRiserColors(chart);
    // Kind 11 never shows a legend, whatever the option says. It is switched off explicitly in
    // that case.
    if (m_pItems->GetText(GRAPH_TEXT_LEGEND).IsShown() && nKind != 11) {
        ApplyText(chart, GRAPH_TEXT_LEGEND, &TDGChart::SetLegendFont);
        chart.ShowLegend(TRUE);
    } else {
        chart.ShowLegend(FALSE);
    }
    return TRUE;
}

// ---- the placeholder ----

GdiMetafile AtGraph::MakePlaceholderPicture() {
    auto dc = CDC::CreateRecording(90, 90);
    const CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    const CPen* pOldPen = dc->SelectObject(&pen);
    // An L of two axes with its corner at (15, 72); both bars below stand on that line, 36 and 18
    // units high.
    dc->MoveTo(15, 18);
    dc->LineTo(15, 72);
    dc->LineTo(90, 72);
    // The old pen goes back before the local one is destroyed; the font below is handled the same
    // way before the recording is closed.
    dc->SelectObject(pOldPen);
    dc->FillRect(RECT{30, 36, 45, 72}, CBrush(0x0000FF));
    dc->FillRect(RECT{60, 54, 75, 72}, CBrush(0xFF0000));
    LOGFONT font{};
    // A negative height asks GDI for the character height, not the cell height.
    font.lfHeight = -10;
    font.lfItalic = TRUE;
    font.lfWeight = FW_BOLD;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "System");
    const CFont italic(font);
    const CFont* pOldFont = dc->SelectObject(&italic);
    dc->SetTextColor(0xFF00FF);
    dc->SetBkMode(TRANSPARENT);
    RECT text{10, 77, 80, 90};
    dc->DrawText(std::string(ZelGetString(IDS_GRAPH_ENGINE_MISSING)), &text, DT_CENTER | DT_VCENTER);
    dc->SelectObject(pOldFont);
    return dc->CloseRecording();
}

void AtGraph::DrawPlaceholder(InRepObj* pInstance) {
    const GraphInstanceOps& ops = GetGraphInstanceOps();
    // The picture is made only when there is an instance and a function to take it; otherwise the
    // call does nothing.
    if (pInstance != nullptr && ops.setPicture != nullptr) ops.setPicture(pInstance, MakePlaceholderPicture());
}
