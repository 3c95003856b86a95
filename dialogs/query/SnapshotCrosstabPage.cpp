/*
 * Presents a crosstab meta-query as three trees, for the column edge, the row edge and the cells,
 * and carries drags, totals clicks and button actions into it. A change goes through m_model or a
 * dialog into the meta-query, and Refill and ShowTotals then read the page back from there. The
 * cell level flags are loaded in OnSetActive and stored in OnKillActive, and the Advanced button
 * repeats both steps around its dialog. UpdateButtons follows the selection and whether the
 * crosstab is complete.
 */
#include "dialogs/query/SnapshotCrosstabPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <initializer_list>

#include "ColumnKinds.h"
#include "CrosstabMetaQuery.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/query/CrosstabDialogs.h"
#include "dialogs/query/model/AdvancedCrosstabModel.h"
#include "dialogs/query/model/CrosstabEdges.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// A missing body gives ColumnIds::Null, the same value the drop handler uses for a drop on no
// item.
LONG IdOf(ColumnImpl* pBody) { return pBody != nullptr ? Column(pBody).GetId() : ColumnIds::Null; }

// Whatever is neither edge falls through to the cells.
CrosstabList ListOf(CrosstabTree tree) {
    return tree == CrosstabTree::ColumnEdge ? CrosstabList::Columns
           : tree == CrosstabTree::RowEdge  ? CrosstabList::Rows
                                            : CrosstabList::Cells;
}

wxCheckBoxState BoxState(int nState) {
    // Mixed is tested first, so that the plain zero or nonzero test never decides it.
    return nState == kTotalsMixed ? wxCHK_UNDETERMINED : nState != 0 ? wxCHK_CHECKED : wxCHK_UNCHECKED;
}

// The state a click left a box in (a three-state box goes unchecked,
// checked, mixed, unchecked): the model takes the mixed state as unchecked.
int ClickedState(const wxCheckBox& box) {
    const wxCheckBoxState state = box.Get3StateValue();
    return state == wxCHK_UNDETERMINED ? kTotalsMixed : state == wxCHK_CHECKED ? 1 : 0;
}

}  // namespace

SnapshotCrosstabPage::SnapshotCrosstabPage(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery,
                                           SnapshotCrosstabPageSetup setup)
    : QuerySheetPage(pParent), m_runner(runner), m_metaQuery(metaQuery), m_model(metaQuery), m_setup(std::move(setup)) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pTrees = new wxBoxSizer(wxHORIZONTAL);
    // The position here becomes the index into m_trees, which Refill and the drop handler cast to
    // CrosstabTree; the order must match that enum.
    const std::array<std::pair<int, UINT>, 3> kTrees = {
        {{kSnapXtabColumnsId, IDS_XTAB_PAGE_COLUMNS}, {kSnapXtabRowsId, IDS_XTAB_PAGE_ROWS}, {kSnapXtabCellsId, IDS_XTAB_PAGE_CELLS}}};
    for (size_t n = 0; n < kTrees.size(); ++n) {
        auto* pColumn = new wxBoxSizer(wxVERTICAL);
        pColumn->Add(new wxStaticText(this, wxID_ANY, Text(kTrees[n].second)), 0, wxBOTTOM, 4);
        m_trees[n] = new CZelTreeCtrl<ColumnImpl>(this, kTrees[n].first, wxDefaultPosition, wxSize(170, 200));
        m_trees[n]->SetDragDropOptions(true, true, false, true, false);
        pColumn->Add(m_trees[n], 1, wxEXPAND);
        pTrees->Add(pColumn, 1, wxEXPAND | wxALL, 8);
    }
    pSizer->Add(pTrees, 1, wxEXPAND);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    m_pRowTotals = new wxCheckBox(this, kSnapXtabRowTotalsId, Text(IDS_XTAB_ROW_SUMMARIES), wxDefaultPosition,
                                  wxDefaultSize, wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
    m_pColumnTotals = new wxCheckBox(this, kSnapXtabColumnTotalsId, Text(IDS_XTAB_COLUMN_SUMMARIES), wxDefaultPosition,
                                     wxDefaultSize, wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
    m_pSummarization = new wxButton(this, kSnapXtabSummarizationId, Text(IDS_XTAB_SUMMARIZATION));
    m_pAdvanced = new wxButton(this, kSnapXtabAdvancedId, Text(IDS_XTAB_ADVANCED));
    m_pConvert = new wxButton(this, kSnapXtabConvertId, Text(IDS_XTAB_CONVERT));
    for (wxWindow* p : std::initializer_list<wxWindow*>{m_pRowTotals, m_pColumnTotals, m_pSummarization, m_pAdvanced,
                                                        m_pConvert})
        pRow->Add(p, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 8);
    pSizer->Add(pRow, 0, wxALL, 8);
    SetSizer(pSizer);

    // A mixed box ends unchecked, switching the totals off for every cell.
    m_pRowTotals->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // wx has already moved the box on when this runs. The model gets that state, and the box
        // then shows the model's answer: a click on a checked box arrives as mixed, which the
        // model takes as unchecked.
        m_pRowTotals->Set3StateValue(BoxState(m_model.ClickRowTotals(ClickedState(*m_pRowTotals))));
    });
    m_pColumnTotals->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_pColumnTotals->Set3StateValue(
            BoxState(m_model.ClickColumnTotals(ClickedState(*m_pColumnTotals))));
    });
    m_pSummarization->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const std::vector<LONG> cells = SelectedIds(CrosstabTree::Cells);
        if (cells.size() != 1) return;
        if (RunCrosstabSummarization(this, m_runner, m_metaQuery, m_metaQuery.GetColumn(cells.front()))) {
            m_metaQuery.SetModified(TRUE);
            ShowTotals();
        }
    });
    m_pAdvanced->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Writes the page's edge grouping and cell level flags into the meta-query first, so the
        // dialog starts from what the page shows.
        OnKillActive();
        if (RunAdvancedCrosstab(this, m_runner, m_metaQuery, AdvancedLaunch::FromCrosstabPage)) {
            m_metaQuery.SetModified(TRUE);
            // The dialog may have changed the meta-query, so the flags are loaded anew before the
            // trees and totals are read from it, in the same order as in OnSetActive.
            m_metaQuery.LoadCellLevelFlags();
            Refill();
            ShowTotals();
        }
        m_pSummarization->Disable();
    });
    m_pConvert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Marked before the callback, since the conversion can replace this meta-query by a list;
        // nothing here touches the page or the meta-query afterwards.
        m_metaQuery.SetModified(TRUE);
        if (m_setup.convertToList) m_setup.convertToList();
    });
    for (size_t n = 0; n < m_trees.size(); ++n) {
        CZelTreeCtrl<ColumnImpl>* pTree = m_trees[n];
        // A click in one tree leaves the others unselected; Summarization
        // is for one cell.
        pTree->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this, n](ZelTreeEvent& event) {
            for (size_t other = 0; other < m_trees.size(); ++other)
                if (other != n) m_trees[other]->Book().ClearSelection();
            // Put off until the click has been handled, so that UpdateButtons counts the selection
            // the click leaves behind.
            CallAfter([this] { UpdateButtons(); });
            event.Skip();
        });
        pTree->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) {
            CZelTreeCtrl<ColumnImpl>* pSource = nullptr;
            CZelTreeCtrl<ColumnImpl>* pTarget = nullptr;
            CrosstabTree source = CrosstabTree::Cells, target = CrosstabTree::Cells;
            // The event names only the source tree; the target is the tree whose window the source
            // reports as its drop target. Both can be the same tree, which is a reordering within
            // one list.
            for (size_t t = 0; t < m_trees.size(); ++t) {
                if (event.GetTree() == m_trees[t]) pSource = m_trees[t], source = static_cast<CrosstabTree>(t);
                if (event.GetTree() != nullptr && event.GetTree()->GetTargetWindow() == m_trees[t])
                    pTarget = m_trees[t], target = static_cast<CrosstabTree>(t);
            }
            if (pSource == nullptr || pTarget == nullptr) return;
            const LONG nDragged = IdOf(pSource->GetObject(event.GetItem()));
            std::vector<LONG> dragged = SelectedIds(source);
            // Dragging a selected item takes the whole selection along, dragging an unselected one
            // moves it alone: with 3 and 5 selected, dragging 5 moves both, dragging 7 moves only
            // 7.
            if (std::find(dragged.begin(), dragged.end(), nDragged) == dragged.end()) dragged = {nDragged};
            const TreeItem onto = pTarget->GetDropTargetItem();
            const LONG nTarget = onto != kNoTreeItem ? IdOf(pTarget->GetObject(onto)) : ColumnIds::Null;
            // Items dropped onto one of themselves stay put: 3 and 5 dropped on 5 in their own
            // tree end here.
            if (source == target && std::find(dragged.begin(), dragged.end(), nTarget) != dragged.end()) return;
            // Cells onto an edge, or edge items onto the cells, change nothing.
            if (m_model.Drop(source, target, dragged, nTarget).bHandled) CallAfter([this] { Refill(); });
        });
    }
}

void SnapshotCrosstabPage::OnSetActive() {
    // Loaded before ShowTotals, so that the totals boxes are worked out from current flags.
    m_metaQuery.LoadCellLevelFlags();
    Refill();
    ShowTotals();
}

bool SnapshotCrosstabPage::OnKillActive() {
    // The counterpart of OnSetActive. It never refuses, so the user can leave even an incomplete
    // crosstab; completeness is enforced through the buttons instead.
    m_metaQuery.RebuildEdgeGrouping();
    m_metaQuery.StoreCellLevelFlags();
    return true;
}

// Gives column ids rather than bodies, because the model and the meta-query address columns by id.
std::vector<LONG> SnapshotCrosstabPage::SelectedIds(CrosstabTree tree) const {
    std::vector<ColumnImpl*> bodies;
    Tree(tree).GetSelectedObjects(bodies);
    std::vector<LONG> ids;
    for (ColumnImpl* pBody : bodies) ids.push_back(IdOf(pBody));
    return ids;
}

void SnapshotCrosstabPage::Refill() {
    for (size_t n = 0; n < m_trees.size(); ++n) {
        CZelTreeCtrl<ColumnImpl>& tree = *m_trees[n];
        tree.BeginRefill();
        for (LONG nId : CrosstabListIds(m_metaQuery, ListOf(static_cast<CrosstabTree>(n)))) {
            const Column column = m_metaQuery.GetColumn(nId);
            TreeInsertSpec insert;
            // The item carries the column's body, which GetObject and GetSelectedObjects hand back
            // and IdOf turns into an id again.
            insert.object = column.GetBody();
            insert.text = column.GetName().GetString();
            insert.draggable = true;
            tree.InsertItem(insert);
        }
        tree.EndRefill();
    }
    // New items mean a new selection, and a drop may have completed the crosstab or emptied an
    // edge, so the buttons are judged again after each refill.
    UpdateButtons();
}

void SnapshotCrosstabPage::ShowTotals() {
    m_pRowTotals->Set3StateValue(BoxState(m_model.GetRowTotalsState()));
    m_pColumnTotals->Set3StateValue(BoxState(m_model.GetColumnTotalsState()));
}

// The crosstab is complete with a row item and a cell: OK, the conversion
// and the advanced dialog need it.
void SnapshotCrosstabPage::UpdateButtons() {
    const bool bComplete = m_model.IsComplete();
    // Both callbacks of the setup are optional: without enableOk the sheet's OK is left alone, and
    // without convertToList the Convert button stays off even for a complete crosstab.
    if (m_setup.enableOk) m_setup.enableOk(bComplete);
    m_pConvert->Enable(bComplete && static_cast<bool>(m_setup.convertToList));
    m_pAdvanced->Enable(bComplete);
    // Matches the check in the button's handler, which does nothing unless exactly one cell is
    // selected.
    m_pSummarization->Enable(SelectedIds(CrosstabTree::Cells).size() == 1);
}

}  // namespace querydlg
