/*
 * Shows one placeholder column in a modal dialog and hands back an edited copy. The constructor
 * turns the column into a PlaceholderColumnEdit, fills the controls from it and disables those
 * whose settings are locked. While the user types, only the name flows back into the edit, because
 * it alone decides whether OK is enabled. The other controls are read once, on OK, when the edit
 * makes the new column. The caller's column is never changed, and Cancel yields nothing.
 */
#include "PlaceholderColumnDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>
#include <vector>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/DialogEnd.h"
#include "dialogs/query/model/PlaceholderColumnEdit.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }
// Text goes to and from CString as UTF-8 in both directions, so names and prompts with accented
// letters survive the round trip.
CString Cs(const wxString& text) { return CString(text.utf8_string().c_str()); }

class PlaceholderColumnDialog : public wxDialog {
public:
    PlaceholderColumnDialog(wxWindow* pParent, const Column& placeholder, const MetaQuery* pMetaQuery)
        : wxDialog(pParent, wxID_ANY, Text(IDS_PLACEHOLDER_CAPTION)),
          m_original(placeholder),
          m_edit(PlaceholderColumnEdit::FromColumn(placeholder, pMetaQuery)),
          m_types(PlaceholderTypeChoices()) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pGrid = new wxFlexGridSizer(2, 4, 6);
        pGrid->AddGrowableCol(1);
        m_pName = new wxTextCtrl(this, kPlaceholderNameId, Wx(m_edit.name), wxDefaultPosition, wxSize(240, -1));
        m_pPrompt = new wxTextCtrl(this, kPlaceholderPromptId, Wx(m_edit.prompt));
        m_pType = new wxChoice(this, kPlaceholderTypeId);
        // A type the choices do not offer shows the first one, as type 0.
        m_pType->SetSelection(0);
        // Rows are appended in the order of m_types, so a row number is also an index into
        // m_types; TryOk relies on this. If the third entry matches the edit's type, row 2 is
        // selected. The control must therefore stay unsorted.
        for (size_t i = 0; i < m_types.size(); ++i) {
            m_pType->Append(Wx(m_types[i].second));
            if (m_types[i].first == m_edit.type) m_pType->SetSelection(static_cast<int>(i));
        }
        const std::pair<UINT, wxWindow*> rows[] = {
            {IDS_PLACEHOLDER_NAME, m_pName}, {IDS_PLACEHOLDER_PROMPT, m_pPrompt}, {IDS_PLACEHOLDER_TYPE, m_pType}};
        for (const auto& [nLabel, pControl] : rows) {
            pGrid->Add(new wxStaticText(this, wxID_ANY, Text(nLabel)), 0, wxALIGN_CENTER_VERTICAL);
            pGrid->Add(pControl, 1, wxEXPAND);
        }
        pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);
        m_pOptional = new wxCheckBox(this, kPlaceholderOptionalId, Text(IDS_PLACEHOLDER_OPTIONAL));
        m_pMultiple = new wxCheckBox(this, kPlaceholderMultipleId, Text(IDS_PLACEHOLDER_MULTIPLE));
        m_pOption = new wxCheckBox(this, kPlaceholderOptionId, Text(IDS_PLACEHOLDER_OPTION));
        m_pOptional->SetValue(m_edit.optional);
        m_pMultiple->SetValue(m_edit.multiple);
        m_pOption->SetValue(m_edit.option);
        for (wxCheckBox* p : {m_pOptional, m_pMultiple, m_pOption}) pSizer->Add(p, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
        // What the meta-query does with the placeholder locks what would break it.
        m_pType->Enable(!m_edit.typeLocked);
        // A disabled box still shows and returns its value, so TryOk reads a locked setting back
        // unchanged.
        m_pOptional->Enable(!m_edit.optionalLocked);
        m_pMultiple->Enable(!m_edit.multipleLocked);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialogWith(*this, wxID_CANCEL); }, wxID_CANCEL);
        // The text handler runs only on a change, so the first state of OK is set here; a new
        // placeholder without a name starts with OK disabled.
        UpdateOk();
        CentreOnParent();
    }

    const std::optional<Column>& Result() const { return m_result; }

private:
    void UpdateOk() {
        m_edit.name = Cs(m_pName->GetValue());
        if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(m_edit.CanAccept());
    }

    // Asks CanAccept again before anything is stored, because the handler answers every wxID_OK
    // command and not just a click on an enabled button. A refused name leaves the dialog open and
    // m_result empty.
    void TryOk() {
        m_edit.name = Cs(m_pName->GetValue());
        if (!m_edit.CanAccept()) return;
        m_edit.prompt = Cs(m_pPrompt->GetValue());
        const int n = m_pType->GetSelection();
        // Row 1 gives the type number of m_types[1], not the number 1. With no row selected the
        // type is 0.
        m_edit.type = n == wxNOT_FOUND ? 0 : m_types[static_cast<size_t>(n)].first;
        m_edit.optional = m_pOptional->GetValue();
        m_edit.multiple = m_pMultiple->GetValue();
        m_edit.option = m_pOption->GetValue();
        // Must be set before the dialog ends: the caller takes wxID_OK to mean that there is a
        // result.
        m_result = m_edit.MakeColumn(m_original);
        EndDialogWith(*this, wxID_OK);
    }

    // A copy of the column as it was handed in. MakeColumn gets it together with the edit, so the
    // new column can keep what the dialog does not show, such as the id.
    const Column m_original;
    PlaceholderColumnEdit m_edit;
    std::vector<std::pair<int, CString>> m_types;
    std::optional<Column> m_result;
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pPrompt = nullptr;
    wxChoice* m_pType = nullptr;
    wxCheckBox* m_pOptional = nullptr;
    wxCheckBox* m_pMultiple = nullptr;
    wxCheckBox* m_pOption = nullptr;
};

}  // namespace

std::optional<Column> RunPlaceholderColumnDialog(wxWindow* pParent, IWxModalRunner& runner, const Column& placeholder,
                                                 const MetaQuery* pMetaQuery) {
    PlaceholderColumnDialog dialog(pParent, placeholder, pMetaQuery);
    if (runner.Run(dialog, "placeholder-column") != wxID_OK) return std::nullopt;
    return dialog.Result();
}

}  // namespace querydlg
