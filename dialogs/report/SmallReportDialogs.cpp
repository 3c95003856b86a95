/*
 * Four small modal windows over the report models: each builds its controls in its constructor,
 * and the decisions (accepting, the possible kinds, the conflict result) are left to model objects
 * and functions. Three of them bind their own wxID_OK handler, which copies the controls into the
 * model or acts on the selected row, and closes through EndWith only when there is an answer. The
 * name conflict window has no such handler; its caller reads the controls through GetResult.
 * Strings cross between CString and wxString as UTF-8 through the helpers at the top.
 */
#include "dialogs/report/SmallReportDialogs.h"

#include "AtQCol.h"
#include "CollLists.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/report/model/NameConflict.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }
wxString Wx(const CString& s) { return wxString::FromUTF8(s.GetString()); }
// The buffer from utf8_str() is a temporary that lives only to the end of this expression, so the
// CString has to be built within it.
CString Cs(const wxString& s) { return CString(s.utf8_str().data()); }

// Ends a dialog shown modally; a dialog under a test keeps its code.
void EndWith(wxDialog& dialog, int code) {
    // EndModal is valid only inside a running modal loop; otherwise only the return code is set,
    // and the window isn't closed.
    if (dialog.IsModal())
        dialog.EndModal(code);
    else
        dialog.SetReturnCode(code);
}

// Call this last in a constructor: the fit measures the controls already in the sizer, and the
// wxID_OK button doesn't exist before it.
void AddButtons(wxDialog& dialog, wxBoxSizer* pSizer) {
    pSizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    dialog.SetSizerAndFit(pSizer);
}

}  // namespace

// ---- the older report ----

CReportUpgradeDialog::CReportUpgradeDialog(wxWindow* pParent, const wxString& message, const wxString& file)
    : CZelDialog(pParent, 953, Text(IDS_UPGRADE_CAPTION)) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(this, ID_UPGRADE_MESSAGE, message), 0, wxALL, 6);
    pSizer->Add(new wxStaticText(this, ID_UPGRADE_FILE, file), 0, wxLEFT | wxRIGHT, 6);
    // wxRB_GROUP starts the group and the next radio button joins it, so exactly one is on and
    // TryOk needs to read only this one.
    m_pAsCopy = new wxRadioButton(this, ID_UPGRADE_AS_COPY, Text(IDS_UPGRADE_AS_COPY), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    auto* pUpgrade = new wxRadioButton(this, ID_UPGRADE_TO_CURRENT, Text(IDS_UPGRADE_UPGRADE));
    m_pAsCopy->SetValue(true);
    m_pAskAgain = new wxCheckBox(this, ID_UPGRADE_ASK_AGAIN, Text(IDS_UPGRADE_ASK_AGAIN));
    m_pAskAgain->SetValue(true);
    pSizer->Add(m_pAsCopy, 0, wxALL, 6);
    pSizer->Add(pUpgrade, 0, wxLEFT | wxRIGHT, 6);
    pSizer->Add(m_pAskAgain, 0, wxALL, 6);
    AddButtons(*this, pSizer);
    // The handler doesn't call Skip, so the toolkit's default OK handling doesn't close the
    // window; a refused TryOk leaves it open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
}

bool CReportUpgradeDialog::TryOk() {
    // The controls are copied on every attempt, so after a refusal the next OK starts from the
    // restored check mark, not from the refused value.
    m_question.choice = m_pAsCopy->GetValue() ? REPORT_UPGRADE_AS_COPY : REPORT_UPGRADE_TO_CURRENT;
    m_question.askAgain = m_pAskAgain->GetValue() ? TRUE : FALSE;
    if (!m_question.Accept()) {
        // Not confirmed: the question stays on.
        m_pAskAgain->SetValue(true);
        m_pAskAgain->SetFocus();
        return false;
    }
    EndWith(*this, wxID_OK);
    return true;
}

// ---- the name conflict ----

CNameConflictDialog::CNameConflictDialog(wxWindow* pParent, const wxString& caption, const wxString& message)
    : CZelDialog(pParent, 486, caption) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(this, ID_CONFLICT_MESSAGE, message), 0, wxALL, 6);
    m_pChoice = new wxChoice(this, ID_CONFLICT_CHOICE);
    // The order of the rows is part of the contract: GetResult passes the bare index, 0 for
    // overwrite, 1 for skip, 2 for a new name.
    m_pChoice->Append(Text(IDS_NAME_CONFLICT_OVERWRITE));
    m_pChoice->Append(Text(IDS_NAME_CONFLICT_SKIP));
    m_pChoice->Append(Text(IDS_NAME_CONFLICT_NEW_NAME));
    m_pChoice->SetSelection(0);
    m_pAll = new wxCheckBox(this, ID_CONFLICT_ALL, Text(IDS_NAME_CONFLICT_ALL));
    pSizer->Add(m_pChoice, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    pSizer->Add(m_pAll, 0, wxALL, 6);
    AddButtons(*this, pSizer);
}

// Reads the live controls, so call it before the window is destroyed. It doesn't look at how the
// window was closed; the caller checks for Cancel. Skip with the box checked gives
// NameConflictResult(1, TRUE).
int CNameConflictDialog::GetResult() const {
    return NameConflictResult(m_pChoice->GetSelection(), m_pAll->GetValue() ? TRUE : FALSE);
}

// ---- Insert Other ----

D_Insert::D_Insert(wxWindow* pParent, IInsertOtherView& view, CObList& objects)
    : CZelDialog(pParent, 201, Text(IDS_INSERT_CAPTION)), m_view(view), m_objects(objects) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListBox(this, ID_INSERT_LIST, wxDefaultPosition, wxSize(240, 300));
    // Row n of the list stands for m_kinds[n], so the list must stay unsorted and be filled in
    // this order.
    m_kinds = InsertOtherKinds(view);
    for (UINT kind : m_kinds) m_pList->Append(Text(kind));
    if (!m_kinds.empty()) m_pList->SetSelection(0);
    pSizer->Add(m_pList, 1, wxEXPAND | wxALL, 6);
    AddButtons(*this, pSizer);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseSelected(); }, wxID_OK);
    // A double click chooses, as OK does.
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { ChooseSelected(); });
}

// With no row selected, as when the view offers no kinds, this returns IDCANCEL but leaves the
// window open. With a row selected the window always closes, and any answer other than IDOK closes
// it as cancelled.
int D_Insert::ChooseSelected() {
    const int n = m_pList->GetSelection();
    if (n == wxNOT_FOUND) return IDCANCEL;
    m_kind = m_kinds[static_cast<size_t>(n)];
    const int answer = ChooseInsertKind(m_view, m_kind, m_objects);
    EndWith(*this, answer == IDOK ? wxID_OK : wxID_CANCEL);
    return answer;
}

// ---- the placeholder of a report query column ----

D_TemplateEdit::D_TemplateEdit(wxWindow* pParent, AtQCol& column, AtQuery& query)
    : CZelDialog(pParent, 361, Text(IDS_PLACEHOLDER_CAPTION)),
      m_column(column),
      m_edit(TemplatePlaceholderEdit::FromColumn(column, query)),
      m_types(PlaceholderTypeChoices()) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    // Two columns filled left to right, so each label must be added right before its control.
    auto* pGrid = new wxFlexGridSizer(2, 4, 6);
    m_pName = new wxTextCtrl(this, ID_PLACEHOLDER_NAME, Wx(m_edit.name));
    m_pPrompt = new wxTextCtrl(this, ID_PLACEHOLDER_PROMPT, Wx(m_edit.prompt));
    m_pType = new wxChoice(this, ID_PLACEHOLDER_TYPE);
    for (size_t i = 0; i < m_types.size(); ++i) {
        m_pType->Append(Wx(m_types[i].second));
        // When no listed type matches the column's, nothing is selected, and TryOk relies on that
        // to keep the type.
        if (m_types[i].first == m_edit.type) m_pType->SetSelection(static_cast<int>(i));
    }
    pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_PLACEHOLDER_NAME)));
    pGrid->Add(m_pName, 1, wxEXPAND);
    pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_PLACEHOLDER_PROMPT)));
    pGrid->Add(m_pPrompt, 1, wxEXPAND);
    pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_PLACEHOLDER_TYPE)));
    pGrid->Add(m_pType, 1, wxEXPAND);
    pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 6);
    m_pOptional = new wxCheckBox(this, ID_PLACEHOLDER_OPTIONAL, Text(IDS_PLACEHOLDER_OPTIONAL));
    m_pMultiple = new wxCheckBox(this, ID_PLACEHOLDER_MULTIPLE, Text(IDS_PLACEHOLDER_MULTIPLE));
    m_pOption = new wxCheckBox(this, ID_PLACEHOLDER_OPTION, Text(IDS_PLACEHOLDER_OPTION));
    m_pOptional->SetValue(m_edit.optional != FALSE);
    m_pMultiple->SetValue(m_edit.multiple != FALSE);
    m_pOption->SetValue(m_edit.option != FALSE);
    for (wxCheckBox* p : {m_pOptional, m_pMultiple, m_pOption}) pSizer->Add(p, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    // What the query does with the placeholder locks what would break it.
    m_pType->Enable(!m_edit.typeLocked);
    m_pOptional->Enable(!m_edit.optionalLocked);
    m_pMultiple->Enable(!m_edit.multipleLocked);
    AddButtons(*this, pSizer);
    m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
    // No text event has reached the handler for the name loaded at construction, so the button's
    // first state is set here, after AddButtons has created it.
    UpdateOk();
}

void D_TemplateEdit::UpdateOk() {
    // CanAccept judges m_edit, not the text control, so the name has to be copied first.
    m_edit.name = Cs(m_pName->GetValue());
    if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(m_edit.CanAccept() != FALSE);
}

// Until ApplyTo, the edits here go only into m_edit, so a cancelled window has written none of
// them to the column.
bool D_TemplateEdit::TryOk() {
    m_edit.name = Cs(m_pName->GetValue());
    if (!m_edit.CanAccept()) return false;
    m_edit.prompt = Cs(m_pPrompt->GetValue());
    const int n = m_pType->GetSelection();
    // No selection (a boolean placeholder) keeps the column's type.
    m_edit.type = n == wxNOT_FOUND ? m_column.GetDescribedType() : m_types[static_cast<size_t>(n)].first;
    // A locked box is only disabled and still reports its value, so reading it back keeps what the
    // constructor loaded.
    m_edit.optional = m_pOptional->GetValue() ? TRUE : FALSE;
    m_edit.multiple = m_pMultiple->GetValue() ? TRUE : FALSE;
    m_edit.option = m_pOption->GetValue() ? TRUE : FALSE;
    m_edit.ApplyTo(m_column);
    EndWith(*this, wxID_OK);
    return true;
}
