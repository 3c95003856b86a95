/*
 * Puts two pages of radio buttons, check boxes and short text fields in front of their models. A
 * control's handler passes the command to the model and then copies the model's state back onto
 * the controls, since one choice may change or disable others. The panels keep no settings of
 * their own and hold the models by reference, so a model has to outlive the use of its panel. The
 * control ids tie the two sides together: the same number creates a control, finds it again and
 * names it to the model.
 */
#include "QueryAccessPages.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace querydlg {

namespace AC = AccessControl;
namespace DC = DataSourceControl;

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The page's controls by kind, for copying the model's states.
const int kRadios[] = {AC::Mode0, AC::Mode1, AC::Mode2, AC::Mode3};
// ShowSettings walks these four tables and looks up each id without a null check. An id listed
// here must be created in the AccessPagePanel constructor, with the control class its loop casts
// to.
const int kChecks[] = {AC::Option0, AC::Option1, AC::Option2, AC::Option3,
                       AC::Option4, AC::Option5, AC::Option6, AC::Option7};
const int kFields[] = {AC::Mode3Value, AC::Option2Value, AC::Option7Value};
const int kLabels[] = {AC::Mode3ValueLabel, AC::Option2ValueLabel, AC::Option7ValueLabel};

}  // namespace

AccessPagePanel::AccessPagePanel(wxWindow* pParent, AccessPageModel& model) : wxPanel(pParent), m_model(model) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto radio = [&](int nId, UINT nText, long nStyle) {
        auto* pButton = new wxRadioButton(this, nId, Text(nText), wxDefaultPosition, wxDefaultSize, nStyle);
        // The model is told first and the controls are refreshed after it, so what the user sees
        // is the model's answer, not just the click.
        pButton->Bind(wxEVT_RADIOBUTTON, [this, nId](wxCommandEvent&) {
            m_model.OnCommand(nId);
            ShowSettings();
        });
        return pButton;
    };
    auto check = [&](int nId, UINT nText) {
        auto* pBox = new wxCheckBox(this, nId, Text(nText));
        pBox->Bind(wxEVT_CHECKBOX, [this, nId](wxCommandEvent&) {
            m_model.OnCommand(nId);
            ShowSettings();
        });
        return pBox;
    };
    auto field = [&](int nId, int nChars) {
        auto* pField = new wxTextCtrl(this, nId, wxEmptyString, wxDefaultPosition, wxSize(80, -1));
        pField->SetMaxLength(static_cast<unsigned long>(nChars));
        // The text goes to the model when the field loses the focus, not at each key, so a
        // half-typed number is not judged. The refresh then shows what the model made of it. Skip
        // lets the toolkit finish its own focus handling, which a text control needs.
        pField->Bind(wxEVT_KILL_FOCUS, [this, nId, pField](wxFocusEvent& event) {
            m_model.OnKillFocus(nId, pField->GetValue().utf8_string());
            ShowSettings();
            event.Skip();
        });
        return pField;
    };
    auto row = [&](wxWindow* pFirst, wxWindow* pField, int nLabelId, UINT nLabel) {
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        pRow->Add(pFirst, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        pRow->Add(pField, 0, wxRIGHT, 4);
        pRow->Add(new wxStaticText(this, nLabelId, Text(nLabel)), 0, wxALIGN_CENTER_VERTICAL);
        return pRow;
    };
    // wxRB_GROUP starts the group, and the three radio buttons after it join because they lack the
    // style. They have to be created in this order, with no other group started between them.
    pSizer->Add(radio(AC::Mode0, IDS_ACCESS_MODE_DATABASE, wxRB_GROUP), 0, wxALL, 4);
    pSizer->Add(radio(AC::Mode1, IDS_ACCESS_MODE_SAVED, 0), 0, wxALL, 4);
    pSizer->Add(radio(AC::Mode2, IDS_ACCESS_MODE_SNAPSHOT, 0), 0, wxALL, 4);
    pSizer->Add(row(radio(AC::Mode3, IDS_ACCESS_MODE_SAMPLE, 0), field(AC::Mode3Value, AccessPageModel::kMode3Chars),
                    AC::Mode3ValueLabel, IDS_ACCESS_ROWS),
                0, wxALL, 4);
    pSizer->Add(check(AC::Option0, IDS_ACCESS_OPTION_INCREMENTAL), 0, wxALL, 4);
    pSizer->Add(check(AC::Option1, IDS_ACCESS_OPTION_SOURCE), 0, wxALL, 4);
    pSizer->Add(row(check(AC::Option2, IDS_ACCESS_OPTION_ROW_LIMIT),
                    field(AC::Option2Value, AccessPageModel::kOption2Chars), AC::Option2ValueLabel, IDS_ACCESS_ROWS),
                0, wxALL, 4);
    pSizer->Add(check(AC::Option3, IDS_ACCESS_OPTION_GOVERNOR), 0, wxALL, 4);
    pSizer->Add(check(AC::Option4, IDS_ACCESS_OPTION_BUILDER), 0, wxALL, 4);
    pSizer->Add(check(AC::Option5, IDS_ACCESS_OPTION_SOUND), 0, wxALL, 4);
    pSizer->Add(check(AC::Option6, IDS_ACCESS_OPTION_OUTER_JOINS), 0, wxALL, 4);
    pSizer->Add(row(check(AC::Option7, IDS_ACCESS_OPTION_TEXT_LIMIT),
                    field(AC::Option7Value, AccessPageModel::kOption7Chars), AC::Option7ValueLabel, IDS_ACCESS_BYTES),
                0, wxALL, 4);
    SetSizer(pSizer);
    // Started at the size its controls need: laid out at a panel's
    // default size first, the buttons would get negative sizes.
    Fit();
    // The model sets up its states before they are first copied; in the other order the controls
    // would show states from before the setup.
    m_model.OnInitDialog();
    ShowSettings();
}

void AccessPagePanel::OnSetActive() {
    m_model.OnSetActive();
    ShowSettings();
}

// The controls are not refreshed here, since OnSetActive does that when the page comes back.
void AccessPagePanel::OnKillActive() { m_model.OnKillActive(); }

// Copies checked state, text and enabled state from the model to the controls. Setting a check box
// or radio button from code sends no command event, so this does not run the handlers again.
void AccessPagePanel::ShowSettings() {
    for (int nId : kRadios) {
        auto* pButton = static_cast<wxRadioButton*>(FindWindow(nId));
        pButton->SetValue(m_model.Control(nId).bChecked);
        pButton->Enable(m_model.Control(nId).bEnabled);
    }
    for (int nId : kChecks) {
        auto* pBox = static_cast<wxCheckBox*>(FindWindow(nId));
        pBox->SetValue(m_model.Control(nId).bChecked);
        pBox->Enable(m_model.Control(nId).bEnabled);
    }
    for (int nId : kFields) {
        auto* pField = static_cast<wxTextCtrl*>(FindWindow(nId));
        const wxString text = wxString::FromUTF8(m_model.Control(nId).text.c_str());
        // ChangeValue, unlike SetValue, sends no text event. Equal text is left alone so that the
        // caret and selection in the field stay where they are.
        if (pField->GetValue() != text) pField->ChangeValue(text);
        pField->Enable(m_model.Control(nId).bEnabled);
    }
    for (int nId : kLabels) FindWindow(nId)->Enable(m_model.Control(nId).bEnabled);
}

DataSourcePagePanel::DataSourcePagePanel(wxWindow* pParent, DataSourcePageModel& model)
    : wxPanel(pParent), m_model(model) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pChoice = new wxStaticText(this, DC::Choice, Text(IDS_DATA_SOURCE_CHOICE));
    // What may be chosen is asked once, as the page is made; ShowMode later updates just the
    // selected mode and the note.
    pChoice->Enable(m_model.IsChoiceEnabled());
    pSizer->Add(pChoice, 0, wxALL, 4);
    const UINT texts[] = {IDS_DATA_SOURCE_MODE_DATABASE, IDS_DATA_SOURCE_MODE_LOCAL, IDS_DATA_SOURCE_MODE_BOTH};
    for (int nMode = 0; nMode < 3; ++nMode) {
        // The ids are counted up from DC::Mode0, so the three mode ids must be consecutive and in
        // the order of the texts: mode 2 has the id DC::Mode0 + 2 and the third text.
        auto* pButton = new wxRadioButton(this, DC::Mode0 + nMode, Text(texts[nMode]), wxDefaultPosition,
                                          wxDefaultSize, nMode == 0 ? wxRB_GROUP : 0);
        pButton->Enable(m_model.IsModeAllowed(nMode));
        pButton->Bind(wxEVT_RADIOBUTTON, [this, nMode, pButton](wxCommandEvent&) {
            m_model.OnMode(nMode, pButton->GetValue());
            ShowMode();
        });
        pSizer->Add(pButton, 0, wxALL, 4);
    }
    pSizer->Add(new wxStaticText(this, DC::Note, Text(IDS_DATA_SOURCE_NOTE)), 0, wxALL, 4);
    SetSizer(pSizer);
    // Started at the size its controls need: laid out at a panel's
    // default size first, the buttons would get negative sizes.
    Fit();
    ShowMode();
}

// Exactly the button whose number equals the model's mode is set. If the model keeps its old mode
// after a click, this puts the selection back.
void DataSourcePagePanel::ShowMode() {
    for (int nMode = 0; nMode < 3; ++nMode)
        static_cast<wxRadioButton*>(FindWindow(DC::Mode0 + nMode))->SetValue(m_model.GetMode() == nMode);
    FindWindow(DC::Note)->Show(m_model.IsNoteShown());
}

}  // namespace querydlg
