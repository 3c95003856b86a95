/*
 * Two dialogs over a PromptManager: an entry list with command buttons, and a tree of the
 * cascade's entries. The first keeps no entries of its own: a command or a drag goes to m_list,
 * then Refill and UpdateButtons copy the resulting names, selection and button states back into
 * the controls. The tree is filled once, in its constructor, and m_items ties each entry index to
 * its tree item so that a selected item can be traced back to the manager's entry. Both end
 * through EndPromptDialog when OK is pressed, so they also work when not run modally.
 */
#include "PromptManagementDialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "PromptDialogSupport.h"
#include "PromptManager.h"
#include "ZelTextIds.h"

namespace {

// Bytes that are not valid UTF-8 give an empty string here, not an error.
wxString Utf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

}  // namespace

PromptManagementDialog::PromptManagementDialog(wxWindow* pParent, PromptManager& manager, bool bEditing)
    : wxDialog(pParent, wxID_ANY, wxString()), m_manager(manager), m_list(manager, bEditing ? TRUE : FALSE),
      m_bEditing(bEditing) {
    // The title can only be set in the body, since the caption comes from m_list; an id of 0 means
    // it has none and the general title is used.
    const UINT nCaption = m_list.GetCaptionId();
    SetTitle(PromptDialogText(nCaption != 0 ? nCaption : IDS_PROMPT_MANAGE_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    m_pNames = new wxListBox(this, ID_PROMPT_MANAGE_LIST, wxDefaultPosition, wxSize(240, 160), 0, nullptr, wxLB_SINGLE);
    pRow->Add(m_pNames, 1, wxEXPAND | wxRIGHT, 8);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    // The type named on the first pair settles the element type for the bare braces after it, so
    // it must stay on the first entry.
    for (const auto& [nId, nText] : {std::pair<int, UINT>{ID_PROMPT_MANAGE_NEW, IDS_PROMPT_MANAGE_NEW},
                                    {ID_PROMPT_MANAGE_EDIT, IDS_PROMPT_MANAGE_EDIT},
                                    {ID_PROMPT_MANAGE_DELETE, IDS_PROMPT_MANAGE_DELETE},
                                    {ID_PROMPT_MANAGE_CASCADE, IDS_PROMPT_MANAGE_CASCADE}})
        pButtons->Add(new wxButton(this, nId, PromptDialogText(nText)), 0, wxEXPAND | wxBOTTOM, 4);
    pRow->Add(pButtons, 0);
    pSizer->Add(pRow, 1, wxEXPAND | wxALL, 8);
    m_pUsage = new wxStaticText(this, ID_PROMPT_MANAGE_USAGE, wxString(), wxDefaultPosition, wxSize(360, -1));
    pSizer->Add(m_pUsage, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* pLabel = new wxStaticText(this, ID_PROMPT_MANAGE_LABEL,
                                    m_bEditing ? PromptDialogText(IDS_PROMPT_MANAGE_ORDER_LABEL) : wxString());
    pSizer->Add(pLabel, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(pSizer);
    CentreOnParent();
    // Needs the controls above to exist already: UpdateButtons looks the buttons up by id and uses
    // the result unchecked.
    Refill();
    UpdateButtons();
    // Bound without an id, so the clicks of the child buttons, OK and Cancel included, rise to
    // this one handler.
    Bind(wxEVT_BUTTON, &PromptManagementDialog::OnButton, this);
    m_pNames->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        m_list.Select(m_pNames->GetSelection());
        UpdateButtons();
    });
    m_pNames->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        if (!m_bEditing) RunCommand(wxID_OK);
    });
    // The order list: an entry dragged onto another moves there.
    if (m_bEditing) {
        // Bound on the list itself because mouse events, unlike button clicks, do not travel up to
        // the dialog.
        m_pNames->Bind(wxEVT_LEFT_DOWN, &PromptManagementDialog::OnListMouseDown, this);
        m_pNames->Bind(wxEVT_LEFT_UP, &PromptManagementDialog::OnListMouseUp, this);
    }
}

// Rebuilds the list box from m_list, whose positions must match the box's, since selections and
// drags are passed on as plain indexes. Setting the selection from code raises no wxEVT_LISTBOX,
// so this does not call back into Select.
void PromptManagementDialog::Refill() {
    m_pNames->Clear();
    for (const CString& name : m_list.GetNames()) m_pNames->Append(Utf8(name));
    if (m_list.GetSelection() >= 0) m_pNames->SetSelection(m_list.GetSelection());
}

void PromptManagementDialog::UpdateButtons() {
    const PromptManagementButtons buttons = m_list.UpdateButtons();
    FindWindow(wxID_OK)->Enable(buttons.ok != FALSE);
    wxWindow* pEdit = FindWindow(ID_PROMPT_MANAGE_EDIT);
    pEdit->Enable(buttons.edit != FALSE);
    // The working prompt a catalog prompt reference: it is only viewed.
    const UINT nEdit = m_manager.IsWorkingPromptCatalogReference() ? IDS_PROMPT_MANAGE_VIEW_REFERENCE : buttons.editCaption;
    pEdit->SetLabel(PromptDialogText(nEdit));
    FindWindow(ID_PROMPT_MANAGE_DELETE)->Enable(buttons.remove != FALSE);
    FindWindow(ID_PROMPT_MANAGE_DELETE)->Show(buttons.removeShown != FALSE);
    FindWindow(ID_PROMPT_MANAGE_CASCADE)->Enable(buttons.cascade != FALSE);
    m_pUsage->SetLabel(Utf8(buttons.usage));
}

void PromptManagementDialog::MoveEntry(int nFrom, int nTo) {
    m_list.MoveName(nFrom, nTo);
    Refill();
    UpdateButtons();
}

// Carries out a command by its control id, for the buttons and for a double click alike. The list
// commands fall through to the refresh at the end, as they may change names or selection; OK and
// unknown ids return before it.
void PromptManagementDialog::RunCommand(int nId) {
    switch (nId) {
        case ID_PROMPT_MANAGE_NEW:
            m_list.New();
            break;
        case ID_PROMPT_MANAGE_EDIT:
            m_list.Edit();
            break;
        case ID_PROMPT_MANAGE_DELETE:
            m_list.Delete();
            break;
        case ID_PROMPT_MANAGE_CASCADE:
            m_list.Cascade();
            break;
        case wxID_OK:
            // Accept runs before the dialog ends, so its work is done by the time the caller gets
            // the return code.
            m_list.Accept();
            m_bAccepted = true;
            EndPromptDialog(*this, wxID_OK);
            return;
        default:
            return;
    }
    Refill();
    UpdateButtons();
}

void PromptManagementDialog::OnButton(wxCommandEvent& event) {
    if (event.GetId() == wxID_CANCEL) {
        // Skipping hands Cancel to wxDialog's own handling, which closes the dialog; m_bAccepted
        // is left as it was.
        event.Skip();
        return;
    }
    RunCommand(event.GetId());
}

void PromptManagementDialog::OnListMouseDown(wxMouseEvent& event) {
    m_nPressed = m_pNames->HitTest(event.GetPosition());
    // Without Skip the list box would not get the press and could not select the entry.
    event.Skip();
}

void PromptManagementDialog::OnListMouseUp(wxMouseEvent& event) {
    const int nReleased = m_pNames->HitTest(event.GetPosition());
    // Released past the last entry: the entry goes last.
    const int nTo = nReleased != wxNOT_FOUND ? nReleased : static_cast<int>(m_pNames->GetCount()) - 1;
    if (m_nPressed != wxNOT_FOUND && nTo >= 0 && nTo != m_nPressed) {
        MoveEntry(m_nPressed, nTo);
    } else {
        event.Skip();
    }
    // The same value as wxNOT_FOUND, so a release with no press before it moves nothing.
    m_nPressed = -1;
}

PromptCascadeDialog::PromptCascadeDialog(wxWindow* pParent, PromptManager& manager)
    : wxDialog(pParent, wxID_ANY, PromptDialogText(IDS_PROMPT_CASCADE_TITLE)), m_manager(manager) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    m_pTree = new wxTreeCtrl(this, ID_PROMPT_CASCADE_TREE, wxDefaultPosition, wxSize(300, 200),
                             wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
    pSizer->Add(m_pTree, 1, wxEXPAND | wxALL, 8);
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    pButtons->Add(new wxButton(this, ID_PROMPT_CASCADE_VIEW, PromptDialogText(IDS_PROMPT_CASCADE_VIEW)), 0, wxRIGHT, 8);
    pButtons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 8);
    pButtons->Add(new wxButton(this, wxID_CANCEL), 0);
    pSizer->Add(pButtons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(pSizer);
    CentreOnParent();
    // A parent entry comes before its children; siblings are sorted by name.
    const wxTreeItemId root = m_pTree->AddRoot(wxString());
    const auto& cascade = m_manager.GetCascadeList();
    // Sized before the loop because items are stored by the entry's index, not in the order of
    // insertion.
    m_items.resize(cascade.size());
    for (const auto& pEntry : cascade) {
        const int nParent = pEntry->parentIndex;
        // An entry with parentIndex 0 goes under m_items[0] once that is filled; a negative, out
        // of range or not yet inserted parent puts it at the top level, under the hidden root.
        const wxTreeItemId parent =
            nParent >= 0 && nParent < static_cast<int>(m_items.size()) && m_items[nParent].IsOk() ? m_items[nParent] : root;
        const wxTreeItemId item = m_pTree->AppendItem(parent, Utf8(pEntry->name));
        if (pEntry->index >= 0 && pEntry->index < static_cast<int>(m_items.size())) m_items[pEntry->index] = item;
        // Sorting changes the order shown but leaves the item ids valid, so m_items still matches
        // the entries' indexes afterwards.
        m_pTree->SortChildren(parent);
    }
    m_pTree->ExpandAll();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ViewSelected(); }, ID_PROMPT_CASCADE_VIEW);
    // OK does what Cancel does: the cascade ends.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndPromptDialog(*this, wxID_CANCEL); }, wxID_OK);
}

// Gives an invalid item for an index out of range, so the result needs an IsOk test.
wxTreeItemId PromptCascadeDialog::ItemOf(int nIndex) const {
    return nIndex >= 0 && nIndex < static_cast<int>(m_items.size()) ? m_items[nIndex] : wxTreeItemId();
}

// Searches m_items for the selected item, since its position there is the index EditCascadeEntry
// takes; the sorted place in the tree would not do. Does nothing when no item is selected.
void PromptCascadeDialog::ViewSelected() {
    const wxTreeItemId selected = m_pTree->GetSelection();
    if (!selected.IsOk()) return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == selected) {
            m_manager.EditCascadeEntry(static_cast<int>(i));
            m_pTree->SelectItem(selected);
            return;
        }
    }
}
