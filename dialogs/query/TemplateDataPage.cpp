/*
 * Shows the columns of a list query in a tree and changes them through buttons, double clicks, the
 * Delete key and drags. Each tree item carries its column's body, from which SelectedIds gets the
 * ids that the model works on. Changes end in Refill, which rebuilds the tree from the meta-query
 * and then lets UpdateButtons ask the model what the new selection allows. Tree events that need
 * the final selection, or that lead to a rebuild, postpone that work with CallAfter until the
 * event is over.
 */
#include "dialogs/query/TemplateDataPage.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "AtExpr.h"
#include "ColumnKinds.h"
#include "ColumnVisitors.h"
#include "ListMetaQuery.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "dialogs/query/ListQueryPages.h"
#include "dialogs/query/PlaceholderColumnDialog.h"
#include "dialogs/query/model/PlaceholderColumnEdit.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// A null body gives ColumnIds::Null, the same value the drop handler uses for a drop without a
// target.
LONG IdOf(ColumnImpl* pBody) { return pBody != nullptr ? Column(pBody).GetId() : ColumnIds::Null; }

}  // namespace

// The runner and the meta-query are held by reference and must outlive the page. The conversion
// callback in setup may be empty; UpdateButtons then keeps the convert button disabled.
TemplateDataPage::TemplateDataPage(wxWindow* pParent, IWxModalRunner& runner, ListMetaQuery& metaQuery,
                                   TemplateDataPageSetup setup)
    : QuerySheetPage(pParent),
      m_runner(runner),
      m_metaQuery(metaQuery),
      m_model(metaQuery, setup.bListReport),
      m_setup(std::move(setup)) {
    auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
    m_pTree = new CZelTreeCtrl<ColumnImpl>(this, kTemplateColumnsId, wxDefaultPosition, wxSize(260, 220));
    // Drags start and end in this tree only.
    m_pTree->SetDragDropOptions(true, true, false, true, false);
    pSizer->Add(m_pTree, 1, wxEXPAND | wxALL, 8);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    // Buttons appear from top to bottom in the order of the calls to this helper.
    auto add = [&](int nId, UINT nText) {
        auto* pButton = new wxButton(this, nId, Text(nText));
        pButtons->Add(pButton, 0, wxEXPAND | wxBOTTOM, 4);
        return pButton;
    };
    m_pNewPlaceholder = add(kTemplateNewPlaceholderId, IDS_TEMPLATE_DATA_NEW_PLACEHOLDER);
    m_pNewCalculation = add(kTemplateNewCalculationId, IDS_TEMPLATE_DATA_NEW_CALCULATION);
    m_pEdit = add(kTemplateEditId, IDS_TEMPLATE_DATA_EDIT);
    m_pMark = add(kTemplateMarkId, IDS_QUERY_DATA_MARK);
    m_pRemove = add(kTemplateRemoveId, IDS_QUERY_DATA_REMOVE);
    m_pConvert = add(kTemplateConvertId, IDS_SNAPDATA_CONVERT);
    pSizer->Add(pButtons, 0, wxALL, 8);
    SetSizer(pSizer);

    m_pNewPlaceholder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewPlaceholder(); });
    m_pNewCalculation->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewCalculation(); });
    m_pEdit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditSelected(); });
    // Captures this alone and is copied into both handlers, so it does not depend on the
    // constructor's locals.
    auto toggle = [this] {
        m_model.ToggleMarks(SelectedIds());
        Refill();
    };
    m_pMark->Bind(wxEVT_BUTTON, [toggle](wxCommandEvent&) { toggle(); });
    m_pTree->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [toggle](ZelTreeEvent&) { toggle(); });
    m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); });
    m_pConvert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_metaQuery.SetModified(TRUE);
        if (m_setup.convertToCrosstab) m_setup.convertToCrosstab();
    });
    // The Delete key removes what the Remove button would.
    m_pTree->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // Other keys are skipped so that the tree still handles them, such as the arrow keys.
        // Delete stops here.
        if (event.GetKeyCode() != WXK_DELETE) {
            event.Skip();
            return;
        }
        m_metaQuery.SetModified(TRUE);
        // The button's state stands in for the model's answer, so the key cannot remove what the
        // button would not. This relies on UpdateButtons having run since the selection last
        // changed.
        if (m_pRemove->IsEnabled()) RemoveSelected();
    });
    m_pTree->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
        // The update waits until the tree has finished with the click, so that it reads the new
        // selection and not the old one. Skip lets the tree go on with the event; the handler for
        // the mouse release works the same way.
        CallAfter([this] { UpdateButtons(); });
        event.Skip();
    });
    m_pTree->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        CallAfter([this] { UpdateButtons(); });
        event.Skip();
    });
    m_pTree->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) {
        // A drop from this tree onto it: Ctrl held when the button went up copies.
        if (event.GetTree() != m_pTree || !m_pTree->CanDrop()) return;
        // The copy flag is read and then cleared at once, so it cannot carry over into the next
        // drag.
        const bool bCopy = m_pTree->GetCopyMode();
        m_pTree->SetCopyMode(false);
        const LONG nDragged = IdOf(m_pTree->GetObject(event.GetItem()));
        const TreeItem target = m_pTree->GetDropTargetItem();
        // A drop on no item gives the null id, which is passed to MoveColumns as the target.
        const LONG nTarget = target != kNoTreeItem ? IdOf(m_pTree->GetObject(target)) : ColumnIds::Null;
        std::vector<LONG> dragged = SelectedIds();
        // Dragging an item outside the selection takes that item alone. With {4, 5} selected,
        // dragging 5 takes both, while dragging 8 takes {8}.
        if (std::find(dragged.begin(), dragged.end(), nDragged) == dragged.end()) dragged = {nDragged};
        // A copy ignores the target. A move is carried out unless the target is among the moved
        // columns: {4, 5} dropped on 5 leaves the order as it was.
        m_metaQuery.SetModified(TRUE);
        if (bCopy)
            m_model.CopyColumns(dragged);
        else if (std::find(dragged.begin(), dragged.end(), nTarget) == dragged.end())
            m_model.MoveColumns(dragged, nTarget);
        // Refill replaces the tree's items, so it runs after the drop event, when the tree no
        // longer works with the dragged one.
        CallAfter([this] { Refill(); });
    });
    Refill();
}

// The tree is rebuilt on each activation, so changes made to the columns while another page was in
// front show up here.
void TemplateDataPage::OnSetActive() { Refill(); }

std::vector<LONG> TemplateDataPage::SelectedIds() const {
    std::vector<ColumnImpl*> bodies;
    m_pTree->GetSelectedObjects(bodies);
    std::vector<LONG> ids;
    // An item without a body is not left out: it adds ColumnIds::Null to the result.
    for (ColumnImpl* pBody : bodies) ids.push_back(IdOf(pBody));
    return ids;
}

void TemplateDataPage::Refill() {
    // The inserts have to stay between BeginRefill and EndRefill, and the buttons are updated
    // after EndRefill, when the tree is complete.
    m_pTree->BeginRefill();
    std::vector<LONG> ids;
    m_metaQuery.GetColumnIds(ids);
    for (LONG nId : ids) {
        const Column column = m_metaQuery.GetColumn(nId);
        TreeInsertSpec insert;
        // This pointer is what SelectedIds and the drop handler later turn back into an id;
        // without it the item would count as the null column.
        insert.object = column.GetBody();
        insert.text = column.GetName().GetString();
        insert.draggable = true;
        // A marked column gets a frame in the report made from the template.
        insert.bold = m_metaQuery.IsMarked(nId) != FALSE;
        m_pTree->InsertItem(insert);
    }
    m_pTree->EndRefill();
    UpdateButtons();
}

void TemplateDataPage::UpdateButtons() {
    const TemplateDataButtons buttons = m_model.GetButtons(SelectedIds());
    m_pNewPlaceholder->Enable(buttons.bNewPlaceholder);
    m_pNewCalculation->Enable(buttons.bNewCalculation);
    m_pEdit->Enable(buttons.bEdit);
    m_pMark->Enable(buttons.bMark);
    m_pRemove->Enable(buttons.bRemove);
    // Conversion needs both the model's consent and a callback from the sheet.
    m_pConvert->Enable(buttons.bConvert && static_cast<bool>(m_setup.convertToCrosstab));
}

void TemplateDataPage::NewPlaceholder() {
    m_metaQuery.SetModified(TRUE);
    // The null column stands for a new placeholder, where EditSelected passes an existing one. An
    // empty result adds nothing.
    if (std::optional<Column> placeholder = RunPlaceholderColumnDialog(this, m_runner, GetNullColumn(), &m_metaQuery))
        m_model.AddPlaceholder(*placeholder);
    Refill();
}

void TemplateDataPage::NewCalculation() {
    m_metaQuery.SetModified(TRUE);
    ExpressionEditorSetup setup = MetaQueryEditorSetup(m_metaQuery, nullptr, true);
    setup.caption = ZelGetString(IDS_NEW_CALCULATION_CAPTION);
    setup.namingString = IDS_NEW_CALCULATION_CAPTION;
    setup.kind = AtExpr::KindCalculation;
    CNamedExpressionEditorDlg dialog(this, m_runner, setup, FALSE);
    if (m_runner.Run(dialog, "query-calculation") == wxID_OK)
        if (std::unique_ptr<AtExpr> pExpression = dialog.GetExpression()) {
            // The name is taken before the expression is moved, since pExpression is null
            // afterwards.
            const CString name = pExpression->GetName();
            m_model.AddCalculation(std::move(pExpression), name);
        }
    Refill();
}

// A placeholder in the placeholder dialog, a calculation in the definition
// editor; either way what uses the column follows the edit.
void TemplateDataPage::EditSelected() {
    const std::vector<LONG> selected = SelectedIds();
    // The edit needs exactly one column; with none or several selected nothing happens, and the
    // query is not marked as modified.
    if (selected.size() != 1) return;
    m_metaQuery.SetModified(TRUE);
    Column column = m_metaQuery.GetColumn(selected.front());
    const ColumnInfoVisitor info(column);
    // A column that is both a placeholder and a calculation goes to the expression editor. One
    // that is neither and has no expression opens no dialog.
    if (info.IsPlaceHolder() && !info.IsCalculation()) {
        // This dialog hands back a Column, which ReplacePlaceholder puts to use in the query. The
        // other branch sets a new expression on the column it already has.
        if (std::optional<Column> edited = RunPlaceholderColumnDialog(this, m_runner, column, &m_metaQuery))
            ReplacePlaceholder(m_metaQuery, *edited);
    } else if (column.GetExpression() != nullptr) {
        ExpressionEditorSetup setup = MetaQueryEditorSetup(m_metaQuery, nullptr, true);
        // The editor gets a plain pointer to the column's own expression. The column keeps that
        // expression until a confirmed result replaces it below.
        setup.expression = column.GetExpression();
        setup.caption = ZelGetString(IDS_DATADEF_CAPTION);
        setup.kind = column.GetExpression()->GetKind();
        CNamedExpressionEditorDlg dialog(this, m_runner, setup, FALSE);
        if (m_runner.Run(dialog, "query-edit-definition") == wxID_OK)
            if (std::unique_ptr<AtExpr> pExpression = dialog.GetExpression()) {
                // The kind is brought up to date while pExpression still points to the expression;
                // release() then gives it up to the column.
                pExpression->UpdateKind();
                column.SetExpression(pExpression.release());
            }
    }
    Refill();
}

// Shared by the Remove button and the Delete key. It makes no check of its own and leaves the
// decision to the model.
void TemplateDataPage::RemoveSelected() {
    m_model.Remove(SelectedIds());
    Refill();
}

}  // namespace querydlg
