/*
 * Asks for one value, a low and a high value, or a list, depending on the layout. The dialog
 * builds the fields and reads their text, while ValueEntryModel supplies the labels and initial
 * texts and judges the input. Each text change asks the model whether OK may be enabled, and TryOk
 * lets the model accept or refuse before the dialog ends.
 */
#include "expreditor/ValueEntryDialog.h"

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/Edits.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }
}  // namespace

ValueEntryDialog::ValueEntryDialog(wxWindow* pParent, int valueKind, const CString& title,
                                   const CString& description, ValueEntryLayout layout, const CString& firstInitial,
                                   const CString& secondInitial, char decimalSeparator)
    : CZelDialog(pParent, static_cast<UINT>(layout), Wx(title)),
      m_model(valueKind, layout, firstInitial, secondInitial, decimalSeparator) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, ID_VALUE_ENTRY_TITLE, Wx(title)), 0, wxALL, 6);
    if (!description.IsEmpty())
        sizer->Add(new wxStaticText(this, ID_VALUE_ENTRY_DESCRIPTION, Wx(description)), 0, wxLEFT | wxRIGHT, 6);
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, ID_VALUE_ENTRY_FIRST_LABEL, ZelGetString(m_model.GetFirstLabelId())), 0,
              wxALIGN_CENTER_VERTICAL);
    if (layout == ValueEntryLayout::List) {
        m_pFirst = new wxTextCtrl(this, ID_VALUE_ENTRY_LIST, Wx(m_model.GetInitialText(0)), wxDefaultPosition,
                                  wxSize(220, 100), wxTE_MULTILINE);
    } else {
        m_pFirst = MakeEdit(layout == ValueEntryLayout::Range ? ID_VALUE_ENTRY_LOW : ID_VALUE_ENTRY_SINGLE,
                            m_model.GetInitialText(0));
    }
    grid->Add(m_pFirst, 1, wxEXPAND);
    if (layout == ValueEntryLayout::Range) {
        grid->Add(new wxStaticText(this, ID_VALUE_ENTRY_SECOND_LABEL, ZelGetString(m_model.GetSecondLabelId())), 0,
                  wxALIGN_CENTER_VERTICAL);
        m_pSecond = MakeEdit(ID_VALUE_ENTRY_HIGH, m_model.GetInitialText(1));
        grid->Add(m_pSecond, 1, wxEXPAND);
    }
    sizer->Add(grid, 1, wxEXPAND | wxALL, 6);
    wxStdDialogButtonSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL);
    // The button exists only once the sizer above has been created, so it cannot be looked up
    // earlier.
    m_pOk = static_cast<wxButton*>(FindWindow(wxID_OK));
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
    // The second field is null except in the Range layout. Since the handlers are bound after the
    // fields are filled, UpdateOk is called once below to set the button's first state.
    for (wxTextCtrl* edit : {m_pFirst, m_pSecond})
        if (edit) edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
    UpdateOk();
}

// The value kind picks the control: 2 gets a numeric edit, 4 to 7 a masked one, and the others
// plain text. The List layout does not come here; its field is plain multi-line text for every
// kind.
wxTextCtrl* ValueEntryDialog::MakeEdit(wxWindowID id, const CString& initial) {
    switch (m_model.GetValueKind()) {
    case 2: return new CNumEdit(this, id, true, true, Wx(initial));
    case 4:
    case 5:
    case 6:
    case 7: {
        auto* edit = new CPicEdit(this, id);
        edit->SetMaskText(ValueEntryModel::MaskOf(m_model.GetValueKind()));
        edit->SetData(std::string(initial.GetString()));
        return edit;
    }
    default: return new wxTextCtrl(this, id, Wx(initial), wxDefaultPosition, wxSize(220, -1));
    }
}

// A missing field reads as empty text, so the model can be given two texts in every layout.
CString ValueEntryDialog::Read(const wxTextCtrl* pEdit) const {
    return pEdit ? CString(pEdit->GetValue().utf8_string().c_str()) : CString();
}

bool ValueEntryDialog::IsOkEnabled() const { return m_model.IsOkEnabled(Read(m_pFirst), Read(m_pSecond)); }

void ValueEntryDialog::UpdateOk() {
    if (m_pOk) m_pOk->Enable(IsOkEnabled());
}

void ValueEntryDialog::OnInitDialog() {
    CZelDialog::OnInitDialog();
    // A range whose low value is already filled in starts at the high field; otherwise the first
    // field gets the focus.
    wxTextCtrl* focus = m_model.GetLayout() == ValueEntryLayout::Range && !m_model.GetInitialText(0).IsEmpty()
                            ? m_pSecond
                            : m_pFirst;
    if (!focus) return;
    focus->SetFocus();
    focus->SelectAll();
    if (m_model.GetLayout() == ValueEntryLayout::List) {
        focus->ShowPosition(focus->GetLastPosition());
        // This also removes the selection made by SelectAll, so typing adds to the list instead of
        // replacing it.
        focus->SetInsertionPointEnd();
    }
}

// Only Accepted ends the dialog. An invalid list line brings a message and Refused ends quietly;
// both leave the dialog open with its texts for correction.
bool ValueEntryDialog::TryOk() {
    switch (m_model.Accept(Read(m_pFirst), Read(m_pSecond))) {
    case ValueEntryModel::OkResult::Accepted:
        if (IsModal())
            EndModal(wxID_OK);
        else
            SetReturnCode(wxID_OK);
        return true;
    case ValueEntryModel::OkResult::InvalidLine: ZelMessageBoxById(IDS_EXPR_VALUE_LIST_INVALID, MB_OK | MB_ICONEXCLAMATION); return false;
    case ValueEntryModel::OkResult::Refused: return false;
    }
    return false;
}
