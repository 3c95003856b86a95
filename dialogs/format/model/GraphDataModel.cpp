/*
 * Runs the choice of chart columns on the graph sheet's working options. The constructor first
 * brings the option lists in line with the query and then copies them into m_available and
 * m_chosen. Add and Remove change m_chosen alone, and Accept writes it back, while range and swap
 * choices go straight into m_items. SelectAvailable and SelectChosen set the move button that Add
 * and Remove check, so a selection has to come before a move. Add, Remove and ChooseRange ask
 * CanSwap again, because they can make a swap possible or rule it out.
 */
#include "dialogs/format/model/GraphDataModel.h"

#include "charts/AtGraph.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>

namespace fmtdlg {

namespace {

// The query columns' data-type class of numbers.
constexpr int kNumberType = 2;

// Copies the mediators by value, so that moves on the page leave the option lists alone until
// Accept.
std::vector<ReportQColMediator> ToVector(const QMedList& list) {
    std::vector<ReportQColMediator> columns;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        columns.push_back(*list.MediatorAt(pos));
        list.GetNext(pos);
    }
    return columns;
}

// Returns the indexes ascending, without duplicates and within the list: {3, 0, 3, -1, 7} with
// four entries becomes {0, 3}. Remove depends on this order.
std::vector<int> InRange(std::vector<int> indexes, size_t nCount) {
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::erase_if(indexes, [nCount](int i) { return i < 0 || static_cast<size_t>(i) >= nCount; });
    return indexes;
}

}  // namespace

GraphDataPage::GraphDataPage(AtGraph* pGraph, AtGraphDataItems& items, ReportQueryMediator* pMediator)
    : m_pGraph(pGraph), m_items(items) {
    const bool bChosen = RefreshFromQuery(pMediator);
    // A false bChosen may just mean that nothing is charted yet; the lists are disabled only when
    // there is also no numeric column to offer.
    if (!bChosen && m_items.GetColumns().GetAvailable().IsEmpty()) {
        m_bListsEnabled = false;
    } else {
        m_items.GetColumns().PruneChosen();
        m_available = ToVector(m_items.GetColumns().GetAvailable());
        m_chosen = ToVector(m_items.GetColumns().GetChosen());
        // CanSwap counts m_chosen, so the copy above has to be made first.
        m_bSwapEnabled = !m_items.IsCurrentRow() && CanSwap();
    }
    // The current row outranks a swap: the pictures show it whatever the swap flag says.
    if (m_items.IsCurrentRow()) m_pictures = GraphPictureMode::CurrentRow;
    else if (m_items.IsSwapped()) m_pictures = GraphPictureMode::Swapped;
    else if (m_pGraph != nullptr && m_pGraph->CanSwapSeries()) m_pictures = GraphPictureMode::Swappable;
    else m_pictures = GraphPictureMode::Plain;
    EnableMoveButton(0);
}

// Returns true only when a chosen column is left after the lists were rebuilt and pruned.
bool GraphDataPage::RefreshFromQuery(ReportQueryMediator* pMediator) {
    AtGraphQCols& lists = m_items.GetColumns();
    QMedList columns;
    if (pMediator != nullptr && pMediator->GetBoundQuery() != nullptr) pMediator->GetColumns(columns);
    if (columns.IsEmpty()) {
        lists.Clear();
        return false;
    }
    // The chosen list is not emptied here, so that the earlier choice survives and PruneChosen can
    // check it against the new columns.
    lists.GetAvailable().RemoveAll();
    lists.GetOther().RemoveAll();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = columns.MediatorAt(pos);
        columns.GetNext(pos);
        (pColumn->GetDataType() == kNumberType ? lists.GetAvailable() : lists.GetOther()).AddColumn(*pColumn);
    }
    if (lists.GetAvailable().IsEmpty()) {
        lists.GetChosen().RemoveAll();
        return false;
    }
    lists.PruneChosen();
    return !lists.GetChosen().IsEmpty();
}

int GraphDataPage::RangeEntry() const { return m_items.IsCurrentRow() ? 0 : 1; }

bool GraphDataPage::IsSwapChecked() const { return m_bSwapEnabled && m_items.IsSwapped(); }

UINT GraphDataPage::LeftPicture(GraphPictureMode mode) {
    switch (mode) {
        case GraphPictureMode::CurrentRow: return 192;
        case GraphPictureMode::Plain: return 191;
        // Swappable and Swapped share the left picture and differ in the right one, 228 against
        // 226.
        default: return 227;
    }
}

UINT GraphDataPage::RightPicture(GraphPictureMode mode) {
    switch (mode) {
        case GraphPictureMode::CurrentRow: return 194;
        case GraphPictureMode::Plain: return 193;
        case GraphPictureMode::Swappable: return 228;
        default: return 226;
    }
}

bool GraphDataPage::CanSwap() const {
    return m_chosen.size() >= 2 && m_pGraph != nullptr && (m_pGraph->IsGrouped() || m_pGraph->HasColumnContext()) &&
           !m_items.IsCurrentRow();
}

void GraphDataPage::SelectAvailable(const std::vector<int>& indexes) {
    if (!m_bListsEnabled) return;
    m_chosenSelection.clear();
    m_availableSelection = InRange(indexes, m_available.size());
    EnableMoveButton(IDC_GRAPH_ADD);
}

void GraphDataPage::SelectChosen(const std::vector<int>& indexes) {
    if (!m_bListsEnabled) return;
    m_availableSelection.clear();
    m_chosenSelection = InRange(indexes, m_chosen.size());
    EnableMoveButton(IDC_GRAPH_REMOVE);
}

bool GraphDataPage::IsChosen(const ReportQColMediator& column) const {
    return std::any_of(m_chosen.begin(), m_chosen.end(), [&](const ReportQColMediator& c) { return c == column; });
}

// Riser colours and exploded slices are stored by position, so after a change of columns they
// would belong to the wrong series or slice. Clearing the flags is enough: the format page
// rebuilds either array when it finds its flag off.
void GraphDataPage::DropCustomLook() {
    m_items.SetCustomRiserColors(FALSE);
    m_items.SetExploded(FALSE);
}

void GraphDataPage::Add() {
    if (!m_bListsEnabled || m_nMoveButton != IDC_GRAPH_ADD) {
        EnableMoveButton(0);
        return;
    }
    for (int i : m_availableSelection) {
        const ReportQColMediator& column = m_available[static_cast<size_t>(i)];
        // Checked against the growing list, so two selected entries that compare equal add one
        // column.
        if (IsChosen(column)) continue;
        m_chosen.push_back(column);
        DropCustomLook();
    }
    m_availableSelection.clear();
    // Adding can only make a swap possible. Over the current row CanSwap is false, and the picture
    // stays as it is.
    if (CanSwap()) {
        m_bSwapEnabled = true;
        m_pictures = m_items.IsSwapped() ? GraphPictureMode::Swapped : GraphPictureMode::Swappable;
    }
    EnableMoveButton(0);
}

void GraphDataPage::Remove() {
    if (!m_bListsEnabled || m_nMoveButton != IDC_GRAPH_REMOVE) {
        EnableMoveButton(0);
        return;
    }
    // Goes from the back so that the remaining indexes stay valid: {1, 3} on A, B, C, D erases D,
    // then B, and leaves A, C. From the front, index 3 would lie past the end after the first
    // erase.
    for (auto it = m_chosenSelection.rbegin(); it != m_chosenSelection.rend(); ++it) {
        m_chosen.erase(m_chosen.begin() + *it);
        DropCustomLook();
    }
    m_chosenSelection.clear();
    // With the current row charted the swap is already off, and its picture must not turn into the
    // plain one.
    if (!CanSwap() && !m_items.IsCurrentRow()) {
        m_items.SetSwapped(FALSE);
        m_bSwapEnabled = false;
        m_pictures = GraphPictureMode::Plain;
    }
    EnableMoveButton(0);
}

void GraphDataPage::ToggleSwap() {
    if (!m_bSwapEnabled) return;
    m_items.SetSwapped(!m_items.IsSwapped());
    m_pictures = m_items.IsSwapped() ? GraphPictureMode::Swapped : GraphPictureMode::Swappable;
    DropCustomLook();
}

void GraphDataPage::ChooseRange(int nEntry) {
    if (nEntry == 0) {
        m_items.SetCurrentRow(TRUE);
        m_items.SetSwapped(FALSE);
        m_bSwapEnabled = false;
        m_pictures = GraphPictureMode::CurrentRow;
    } else {
        // Must come before CanSwap, which refuses as long as the current row is set.
        m_items.SetCurrentRow(FALSE);
        m_bSwapEnabled = CanSwap();
        if (!m_bSwapEnabled) m_pictures = GraphPictureMode::Plain;
        else m_pictures = m_items.IsSwapped() ? GraphPictureMode::Swapped : GraphPictureMode::Swappable;
    }
    DropCustomLook();
}

void GraphDataPage::Accept() {
    QMedList& chosen = m_items.GetColumns().GetChosen();
    chosen.RemoveAll();
    CStringArray& names = m_items.GetLabels().GetSeriesNames();
    names.RemoveAll();
    // Columns and names are added in one pass, so the series name at an index belongs to the
    // chosen column at that index. With the lists disabled m_chosen is empty, and both come out
    // empty.
    for (const ReportQColMediator& column : m_chosen) {
        chosen.AddColumn(column);
        names.Add(column.GetName());
    }
}

}  // namespace fmtdlg
