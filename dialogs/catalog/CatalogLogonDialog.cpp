/*
 * Asks for the user class, database user id and passwords of a catalog sign-on and returns them as
 * one answer. The rules sit in CatalogLogonModel: the dialog passes each change to it and then
 * sets its controls from what the model allows. RunCatalogLogon starts the model, then either runs
 * OK unseen or puts the dialog up through the runner until it is accepted, finally refused or
 * cancelled. Model and dialog share one ICatalogLogonUi for messages and questions. The answer is
 * read from the model, not from the controls, so it is filled the same way on both roads.
 */
#include "CatalogLogonDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <optional>

#include "EnvHelpers.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/logon/CatalogLogonInfo.h"

namespace {

using namespace catdlg;

// Program texts are UTF-8; both helpers convert on the way into wxWidgets, and utf8_string() is
// the way back into the model.
wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

// The program's answers: message boxes, and the question about an ODBC
// driver the system's configuration marks as unsuitable before the user
// signs on through it.
class ProgramLogonUi : public ICatalogLogonUi {
public:
    void Message(UINT nTextId, UINT nStyle, const std::string& insert) override {
        ZelMessageBoxById(nTextId, nStyle, insert.c_str(), "");
    }
    bool ConfirmDatabaseDefinition(const std::string& code, const std::string& connection) override {
        return ConfirmOdbcDriverUse(code.c_str(), connection.c_str()) != FALSE;
    }
    // The caller stores the choice from the answer (CatalogLogonAnswer).
    void SetShowAtEveryOpen(bool) override {}
};

// Holds the model and the user interface by reference, so both must outlive it. It keeps no copy
// of the typed values, only the result that ended it.
class CatalogLogonDialog : public wxDialog {
public:
    CatalogLogonDialog(wxWindow* pParent, CatalogLogonModel& model, ICatalogLogonUi& ui)
        : wxDialog(pParent, wxID_ANY, Utf8(model.Caption())), m_model(model), m_ui(ui) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pGrid = new wxFlexGridSizer(2, 6, 8);
        pGrid->AddGrowableCol(1);
        // Label id 0 means there is no data source to name: the row is left out and the grid
        // begins with the user class.
        if (const LogonDataSource source = model.DataSource(); source.nLabel != 0) {
            Label(*pGrid, kLogonDataSourceLabelId, source.nLabel);
            auto* pName = new wxStaticText(this, kLogonDataSourceId, wxEmptyString);
            // The name as it stands: an "&" in it marks no key.
            pName->SetLabelText(Utf8(source.name));
            pGrid->Add(pName, 1, wxALIGN_CENTER_VERTICAL);
        }
        m_pClassLabel = Label(*pGrid, kLogonClassLabelId, IDS_LOGON_USER_CLASS);
        m_pClass = new wxComboBox(this, kLogonClassId, wxEmptyString, wxDefaultPosition, wxSize(220, -1), 0, nullptr,
                                  wxCB_READONLY);
        for (const std::string& name : model.Classes()) m_pClass->Append(Utf8(name));
        // A class name that is not in the list selects nothing; the box is then empty and
        // TakeControls leaves the model's class alone.
        m_pClass->SetStringSelection(Utf8(model.ClassName()));
        pGrid->Add(m_pClass, 1, wxEXPAND);
        m_pPasswordLabel = Label(*pGrid, kLogonClassPasswordLabelId, IDS_LOGON_CLASS_PASSWORD);
        m_pPassword = Field(*pGrid, kLogonClassPasswordId, true);
        m_pUserLabel = Label(*pGrid, kLogonDatabaseUserLabelId, IDS_LOGON_DATABASE_USER);
        // Both user id fields sit in the one cell; only the one in use shows.
        auto* pUserCell = new wxBoxSizer(wxHORIZONTAL);
        m_pUser = new wxTextCtrl(this, kLogonDatabaseUserId, Utf8(model.DatabaseUserId()), wxDefaultPosition,
                                 wxSize(220, -1));
        m_pAlternateUser = new wxTextCtrl(this, kLogonAlternateUserId, Utf8(model.DatabaseUserId()),
                                          wxDefaultPosition, wxSize(220, -1));
        pUserCell->Add(m_pUser, 1);
        pUserCell->Add(m_pAlternateUser, 1);
        pGrid->Add(pUserCell, 1, wxEXPAND);
        m_pUser->Show(!model.UsesAlternateUserIdControl());
        m_pAlternateUser->Show(model.UsesAlternateUserIdControl());
        m_pDatabasePasswordLabel = Label(*pGrid, kLogonDatabasePasswordLabelId, IDS_LOGON_DATABASE_PASSWORD);
        m_pDatabasePassword = Field(*pGrid, kLogonDatabasePasswordId, true);
        pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);
        m_pMaster = new wxCheckBox(this, kLogonMasterOptionId, Text(IDS_LOGON_MAKE_COPY));
        m_pConnect = new wxCheckBox(this, kLogonConnectId, Text(IDS_LOGON_CONNECT));
        m_pAlwaysShow = new wxCheckBox(this, kLogonAlwaysShowId, Text(IDS_LOGON_SHOW_NEXT_TIME));
        for (wxCheckBox* pBox : {m_pMaster, m_pConnect, m_pAlwaysShow}) pSizer->Add(pBox, 0, wxLEFT | wxRIGHT | wxTOP, 8);
        // A hidden box still exists, so TakeControls and UpdateControls can use it without asking
        // whether it shows.
        m_pMaster->Show(model.MasterOptionShown());
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        // Must follow the creation of all controls and of the button row: UpdateControls uses
        // every control pointer and looks up the OK button by its id.
        UpdateControls();
        BindHandlers();
        CentreOnParent();
    }

    // The values of the controls into the model: what the handlers keep up
    // while the user types, read once more at OK (a runner that answers
    // without showing the dialog sets the controls alone).
    void TakeControls() {
        const std::string chosen = m_pClass->GetValue().utf8_string();
        // The class goes first and only when it differs, because selecting a class asks for every
        // part again; done later, or for the same class, it could discard what the lines below
        // pass on.
        if (!chosen.empty() && chosen != m_model.ClassName()) m_model.SelectClass(chosen);
        m_model.TypeClassPassword(m_pPassword->GetValue().utf8_string());
        m_model.TypeDatabaseUserId(UserField().GetValue().utf8_string());
        m_model.TypeDatabasePassword(m_pDatabasePassword->GetValue().utf8_string());
        m_model.SetConnect(m_pConnect->GetValue());
        m_model.SetMasterOption(m_pMaster->GetValue());
        m_model.SetAlwaysShow(m_pAlwaysShow->GetValue());
    }

    // OK: accepted or the third refusal ends the dialog; a refusal before
    // that keeps it open with the class password selected for typing again.
    LogonOkResult PressOk() {
        // The controls are read before the model judges them, so a runner that set them without
        // any event is judged on the same values as a user.
        TakeControls();
        const LogonOkResult result = m_model.Ok(m_ui);
        if (result == LogonOkResult::TryAgain) {
            // A refusal can change what the model allows. UpdateControls leaves the text fields'
            // contents alone, so the user corrects the entry instead of starting over.
            UpdateControls();
            if (m_pPassword->IsEnabled()) {
                m_pPassword->SetFocus();
                m_pPassword->SelectAll();
            }
            return result;
        }
        // Set for a final result only. RunCatalogLogon relies on this to tell a dialog ended by
        // its own OK from one that was cancelled or answered by the runner.
        m_outcome = result;
        const int nCode = result == LogonOkResult::Accepted ? wxID_OK : wxID_CANCEL;
        // EndModal is valid only while the dialog runs modally; when a runner has not shown it,
        // just the return code is set.
        if (IsModal()) EndModal(nCode);
        else SetReturnCode(nCode);
        return result;
    }

    // What ended the dialog through its OK (none: cancelled, or answered
    // by a runner that did not press OK).
    const std::optional<LogonOkResult>& Outcome() const { return m_outcome; }

private:
    // Each call fills the next cell of the two-column grid, so a label has to be added directly
    // before its field. The dialog owns the control as its parent; the returned pointer serves to
    // enable and disable it.
    wxStaticText* Label(wxFlexGridSizer& grid, int nId, UINT nText) {
        auto* pLabel = new wxStaticText(this, nId, Text(nText));
        grid.Add(pLabel, 0, wxALIGN_CENTER_VERTICAL);
        return pLabel;
    }
    wxTextCtrl* Field(wxFlexGridSizer& grid, int nId, bool bHidden) {
        auto* pField = new wxTextCtrl(this, nId, wxEmptyString, wxDefaultPosition, wxSize(220, -1),
                                      bHidden ? wxTE_PASSWORD : 0);
        grid.Add(pField, 1, wxEXPAND);
        return pField;
    }
    // The user id field in use, asked of the model at each call, while the constructor decides
    // once which of the two shows.
    wxTextCtrl& UserField() { return m_model.UsesAlternateUserIdControl() ? *m_pAlternateUser : *m_pUser; }

    void BindHandlers() {
        m_pClass->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
            // Another class asks every part again: the fields show the
            // record's texts for it (the passwords empty).
            m_model.SelectClass(m_pClass->GetValue().utf8_string());
            // ChangeValue sends no text event, unlike SetValue: clearing a field here does not
            // come back to the model as typing, and one UpdateControls at the end covers all three
            // fields.
            m_pPassword->ChangeValue(wxEmptyString);
            UserField().ChangeValue(Utf8(m_model.DatabaseUserId()));
            m_pDatabasePassword->ChangeValue(wxEmptyString);
            UpdateControls();
        });
        m_pPassword->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            m_model.TypeClassPassword(m_pPassword->GetValue().utf8_string());
            UpdateControls();
        });
        // Both fields are bound, each handler holding its own pointer, so whichever one shows
        // reports the user id to the model.
        for (wxTextCtrl* pUser : {m_pUser, m_pAlternateUser})
            pUser->Bind(wxEVT_TEXT, [this, pUser](wxCommandEvent&) {
                m_model.TypeDatabaseUserId(pUser->GetValue().utf8_string());
                UpdateControls();
            });
        m_pDatabasePassword->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            m_model.TypeDatabasePassword(m_pDatabasePassword->GetValue().utf8_string());
            UpdateControls();
        });
        // The box is set again from the model after the click, so what it shows is the model's
        // decision and not merely the click.
        m_pMaster->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            m_model.SetMasterOption(m_pMaster->GetValue());
            UpdateControls();
        });
        m_pConnect->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            m_model.SetConnect(m_pConnect->GetValue());
            UpdateControls();
        });
        // No refresh follows, unlike the other two boxes: the controls keep their state until the
        // next UpdateControls.
        m_pAlwaysShow->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.SetAlwaysShow(m_pAlwaysShow->GetValue()); });
        // The event is not skipped, so wxDialog's own OK handling, which would close the dialog,
        // does not run. That is what lets PressOk keep it open after a refusal.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOk(); }, wxID_OK);
    }

    // Every control from the model's rules.
    void UpdateControls() {
        const bool bClass = m_model.ClassEnabled();
        m_pClass->Enable(bClass);
        m_pClassLabel->Enable(bClass);
        const bool bPassword = m_model.ClassPasswordEnabled();
        m_pPassword->Enable(bPassword);
        m_pPasswordLabel->Enable(bPassword);
        const bool bUser = m_model.DatabaseUserIdEnabled();
        UserField().Enable(bUser);
        m_pUserLabel->Enable(bUser);
        const bool bDatabasePassword = m_model.DatabasePasswordEnabled();
        m_pDatabasePassword->Enable(bDatabasePassword);
        m_pDatabasePasswordLabel->Enable(bDatabasePassword);
        // SetValue on a check box sends no event, so the handlers that call UpdateControls are not
        // entered again from here.
        m_pConnect->SetValue(m_model.Connect());
        m_pConnect->Enable(m_model.IsConnectEnabled());
        m_pMaster->SetValue(m_model.MasterOption());
        m_pMaster->Enable(m_model.MasterOptionEnabled());
        m_pAlwaysShow->SetValue(m_model.AlwaysShow());
        m_pAlwaysShow->Enable(m_model.AlwaysShowEnabled());
        if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(m_model.OkEnabled());
    }

    CatalogLogonModel& m_model;
    ICatalogLogonUi& m_ui;
    // The controls are child windows, destroyed along with the dialog; these pointers must not be
    // deleted.
    wxStaticText* m_pClassLabel = nullptr;
    wxComboBox* m_pClass = nullptr;
    wxStaticText* m_pPasswordLabel = nullptr;
    wxTextCtrl* m_pPassword = nullptr;
    wxStaticText* m_pUserLabel = nullptr;
    wxTextCtrl* m_pUser = nullptr;
    wxTextCtrl* m_pAlternateUser = nullptr;
    wxStaticText* m_pDatabasePasswordLabel = nullptr;
    wxTextCtrl* m_pDatabasePassword = nullptr;
    wxCheckBox* m_pMaster = nullptr;
    wxCheckBox* m_pConnect = nullptr;
    wxCheckBox* m_pAlwaysShow = nullptr;
    std::optional<LogonOkResult> m_outcome;
};

}  // namespace

// Returns the entered values only when the model accepted them. With a null pUi the program's own
// message boxes are used, for the length of this call.
CatalogLogonAnswer RunCatalogLogon(wxWindow* pParent, IWxModalRunner& runner, const CatalogLogonInfo& request,
                                   const CatalogLogonSetup& setup, ICatalogLogonUi* pUi) {
    ProgramLogonUi programUi;
    ICatalogLogonUi& ui = pUi != nullptr ? *pUi : programUi;
    CatalogLogonModel model(request, setup);
    CatalogLogonAnswer answer;
    if (!model.Start(ui)) return answer;
    // Stands for "not accepted" until an OK says otherwise. Cancelling leaves it unchanged, and
    // the check further down then returns without user id or passwords.
    LogonOkResult result = LogonOkResult::TryAgain;
    if (model.OkAtStart()) {
        // Nothing is missing for the active class: OK runs unseen.
        result = model.Ok(ui);
    } else {
        CatalogLogonDialog dialog(pParent, model, ui);
        for (;;) {
            const int nCode = runner.Run(dialog, "logon");
            // Looked at before the return code: an accepted OK also returns wxID_OK, and going on
            // to PressOk would run the model's OK a second time for one press.
            if (dialog.Outcome()) {
                result = *dialog.Outcome();
                break;
            }
            // Any other code without an outcome is a cancel.
            if (nCode != wxID_OK) break;
            // A runner that answers without showing: its OK counts as the
            // button's, and a refusal asks it again.
            result = dialog.PressOk();
            // On TryAgain the loop runs the same dialog object again, with its controls as they
            // were left. A runner that keeps answering OK with refused values ends here at the
            // third refusal.
            if (result != LogonOkResult::TryAgain) break;
        }
    }
    // These two are filled for a refused or cancelled sign-on as well, since the caller stores the
    // show-again choice from the answer. Cancelling after one counted attempt gives okPressed true
    // and ok unset.
    answer.okPressed = model.Attempts() > 0;
    answer.alwaysShow = model.AlwaysShow();
    if (result != LogonOkResult::Accepted) return answer;
    const CatalogLogonInfo& values = model.Values();
    answer.ok = true;
    answer.userClass = values.GetUserClassName().GetString();
    answer.password = values.GetUserClassPassword().GetString();
    answer.databaseUserId = values.GetDatabaseUserId().GetString();
    answer.databasePassword = values.GetDatabasePassword().GetString();
    answer.masterOption = model.MasterOption();
    answer.connect = model.Connect();
    return answer;
}
