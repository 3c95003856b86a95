/*
 * Edits the database logon and the first isolation level of one user class. The model holds the
 * state: the radio and level handlers change it and then call UpdateControls, which sets the
 * controls from it, while the text boxes write to it without a full update so that typing is not
 * disturbed. The host calls Load to show a class and CanLeave before it moves on; a false answer
 * means the user has been told why and the page must stay.
 */
#include "UserClassDatabasePage.h"

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtDbLogIn.h"

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

// The first isolation group; the second is kept by the model only.
constexpr int kFirstGroup = 0;

// Levels 2 to 6 map to the second to sixth text, and any other value falls back to the first:
// level 4 gives IDS_ISOLATION_LEVEL_1 + 3, level 9 gives IDS_ISOLATION_LEVEL_1. The six text ids
// must be consecutive.
UINT LevelText(int nLevel) { return IDS_ISOLATION_LEVEL_1 + static_cast<UINT>(nLevel >= 2 && nLevel <= 6 ? nLevel - 1 : 0); }

}  // namespace

DatabasePage::DatabasePage(wxWindow* pParent, catdlg::IDatabasePageEnvironment& env, catdlg::DatabaseLogonNeeds needs,
                           const ClassChooserFactory& makeChooser)
    : wxPanel(pParent), m_env(env), m_needs(needs) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    m_pChooser = makeChooser(this, pSizer);
    m_pAsk = new wxRadioButton(this, kDatabaseAskId, Text(IDS_USERCLASS_DB_ASK), wxDefaultPosition, wxDefaultSize,
                               wxRB_GROUP);
    m_pStored = new wxRadioButton(this, kDatabaseStoredId, Text(IDS_USERCLASS_DB_STORED));
    pSizer->Add(m_pAsk, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    pSizer->Add(m_pStored, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    auto* pGrid = new wxFlexGridSizer(2, wxSize(8, 4));
    auto addField = [this, pGrid](UINT nLabel, int nId, long style) {
        pGrid->Add(new wxStaticText(this, wxID_ANY, Text(nLabel)), 0, wxALIGN_CENTER_VERTICAL);
        auto* pEdit = new wxTextCtrl(this, nId, wxEmptyString, wxDefaultPosition, wxSize(200, -1), style);
        pGrid->Add(pEdit);
        return pEdit;
    };
    m_pUser = addField(IDS_USERCLASS_DB_USER, kDatabaseUserId, 0);
    m_pPassword = addField(IDS_USERCLASS_DB_PASSWORD, kDatabasePasswordId, wxTE_PASSWORD);
    m_pConfirm = addField(IDS_USERCLASS_DB_CONFIRM, kDatabaseConfirmId, wxTE_PASSWORD);
    pSizer->Add(pGrid, 0, wxLEFT | wxRIGHT | wxBOTTOM, 24);
    auto* pBox = new wxStaticBoxSizer(wxVERTICAL, this, Text(IDS_USERCLASS_DB_ISOLATION));
    // A second wxRB_GROUP starts a separate radio group, so choosing an isolation level does not
    // clear the logon choice above.
    m_pDefault = new wxRadioButton(pBox->GetStaticBox(), kDatabaseDefaultLevelId, Text(IDS_USERCLASS_DB_DEFAULT),
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pChosen = new wxRadioButton(pBox->GetStaticBox(), kDatabaseChosenLevelId, Text(IDS_USERCLASS_DB_LEVEL));
    m_pLevel = new wxChoice(pBox->GetStaticBox(), kDatabaseLevelId);
    pBox->Add(m_pDefault, 0, wxALL, 4);
    auto* pLevelRow = new wxBoxSizer(wxHORIZONTAL);
    pLevelRow->Add(m_pChosen, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    pLevelRow->Add(m_pLevel, 1);
    pBox->Add(pLevelRow, 0, wxEXPAND | wxALL, 4);
    pSizer->Add(pBox, 0, wxEXPAND | wxALL, 8);
    SetSizer(pSizer);

    m_pAsk->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        m_model.SetAskAtRunTime(true);
        UpdateControls();
    });
    m_pStored->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        m_model.SetAskAtRunTime(false);
        UpdateControls();
        m_pUser->SetFocus();
    });
    m_pUser->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // wxWidgets requires focus events to be skipped, or the native control misses its own
        // handling of the focus change.
        event.Skip();
        m_model.SetUserId(m_pUser->GetValue().utf8_string());
    });
    m_pPassword->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_bLoading) return;
        m_model.TypePassword(m_pPassword->GetValue().utf8_string());
        // A confirmation typed for the earlier password no longer counts. ChangeValue sends no
        // text event, so this clearing does not reach TypeConfirmation.
        m_pConfirm->ChangeValue(wxEmptyString);
        m_pConfirm->Enable(m_model.ConfirmationEnabled());
    });
    m_pConfirm->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_bLoading) m_model.TypeConfirmation(m_pConfirm->GetValue().utf8_string());
    });
    m_pDefault->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        m_model.UseDatabaseDefault(kFirstGroup);
        UpdateControls();
    });
    m_pChosen->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        const std::vector<int> levels = m_model.LevelChoices(kFirstGroup);
        // Choosing this button starts with the first level on offer. With none on offer the model
        // is unchanged, and UpdateControls sets the radio buttons back to what it holds.
        if (!levels.empty()) m_model.ChooseLevel(kFirstGroup, levels.front());
        UpdateControls();
    });
    m_pLevel->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // The box shows the levels in the order of LevelChoices, so its index is looked up in the
        // same list; an index outside it changes nothing.
        const std::vector<int> levels = m_model.LevelChoices(kFirstGroup);
        const int n = m_pLevel->GetSelection();
        if (n >= 0 && static_cast<size_t>(n) < levels.size()) m_model.ChooseLevel(kFirstGroup, levels[n]);
        UpdateControls();
    });
}

void DatabasePage::Load(AtUserProfile* pProfile) {
    m_model.Load(pProfile, m_needs, m_env);
    UpdateControls();
}

void DatabasePage::UpdateControls() {
    // The flag makes the password and confirmation handlers ignore text events while the boxes are
    // filled, so that values set here are not taken for typing.
    m_bLoading = true;
    const bool bLogon = m_model.LogonEnabled();
    m_pAsk->Enable(bLogon);
    m_pStored->Enable(bLogon);
    // When the logon part does not apply, both buttons are cleared rather than one being shown as
    // chosen.
    m_pAsk->SetValue(bLogon && m_model.AsksAtRunTime());
    m_pStored->SetValue(bLogon && !m_model.AsksAtRunTime());
    m_pUser->Enable(m_model.UserIdEnabled());
    m_pUser->ChangeValue(wxString::FromUTF8(m_model.UserId()));
    m_pPassword->Enable(m_model.PasswordEnabled());
    if (!m_model.PasswordEnabled()) m_pPassword->ChangeValue(wxEmptyString);
    m_pConfirm->Enable(m_model.ConfirmationEnabled());
    m_pConfirm->ChangeValue(wxString::FromUTF8(m_model.Confirmation()));

    const int nLevel = m_model.Level(kFirstGroup);
    // With AT_ISOLATION_NONE neither radio button is set, and the level box stays empty and
    // disabled.
    const bool bChosen = nLevel != AT_ISOLATION_DATABASE_DEFAULT && nLevel != AT_ISOLATION_NONE;
    m_pDefault->Enable(m_model.DefaultChoiceEnabled(kFirstGroup));
    m_pChosen->Enable(m_model.IsolationEnabled(kFirstGroup));
    m_pDefault->SetValue(nLevel == AT_ISOLATION_DATABASE_DEFAULT);
    m_pChosen->SetValue(bChosen);
    m_pLevel->Clear();
    if (bChosen) {
        for (int n : m_model.LevelChoices(kFirstGroup)) {
            m_pLevel->Append(Text(LevelText(n)));
            // The entry just added is the last one: with levels 2 and 4 on offer and 4 in force,
            // the count is 2 after the second Append and index 1 is selected.
            if (n == nLevel) m_pLevel->SetSelection(static_cast<int>(m_pLevel->GetCount()) - 1);
        }
    }
    m_pLevel->Enable(bChosen && m_model.IsolationEnabled(kFirstGroup));
    m_bLoading = false;
}

bool DatabasePage::CanLeave() {
    // The user id typed but not yet left counts.
    if (m_model.UserIdEnabled()) m_model.SetUserId(m_pUser->GetValue().utf8_string());
    // The check returns 0 when the page may be left, otherwise the id of the message to show.
    const UINT nMessage = m_model.CheckLeave();
    if (nMessage == 0) return true;
    ZelMessageBoxById(nMessage, MB_OK | MB_ICONSTOP);
    // The message also tells which box needs the user: a missing user id leads to that box, any
    // other message to an emptied confirmation.
    if (nMessage == IDS_USERCLASS_USER_ID_MISSING) {
        m_pUser->SetFocus();
    } else {
        m_pConfirm->ChangeValue(wxEmptyString);
        m_pConfirm->SetFocus();
    }
    return false;
}
