// The Database page of the User Classes dialog on the toolkit (over
// DatabasePageModel of dialogs/catalog/model/UserClassPages.h): whether the
// class asks for its database logon at run time or uses a stored user id
// and password, and its isolation level. A stored password is never shown:
// its field stays empty until another is typed, and a typed one must be
// confirmed before the page or the class may change.
#pragma once

#include <wx/panel.h>

#include "UserClassAccessPages.h"
#include "dialogs/catalog/model/UserClassPages.h"

class wxRadioButton;

class DatabasePage : public wxPanel {
public:
    DatabasePage(wxWindow* pParent, catdlg::IDatabasePageEnvironment& env, catdlg::DatabaseLogonNeeds needs,
                 const ClassChooserFactory& makeChooser);
    void Load(AtUserProfile* pProfile);
    wxChoice* Chooser() const { return m_pChooser; }
    // Leaving the page or the class: false (with the message shown and the
    // focus on the field to mend) keeps both.
    bool CanLeave();

private:
    void UpdateControls();

    catdlg::IDatabasePageEnvironment& m_env;
    catdlg::DatabaseLogonNeeds m_needs;
    catdlg::DatabasePageModel m_model;
    bool m_bLoading = false;
    wxChoice* m_pChooser = nullptr;
    wxRadioButton* m_pAsk = nullptr;
    wxRadioButton* m_pStored = nullptr;
    wxTextCtrl* m_pUser = nullptr;
    wxTextCtrl* m_pPassword = nullptr;
    wxTextCtrl* m_pConfirm = nullptr;
    wxRadioButton* m_pDefault = nullptr;
    wxRadioButton* m_pChosen = nullptr;
    wxChoice* m_pLevel = nullptr;
};

enum UserClassDatabaseControlId {
    kDatabaseComboId = 10802,
    kDatabaseAskId = 10716,
    kDatabaseStoredId = 10717,
    kDatabaseUserId = 10718,
    kDatabasePasswordId = 10719,
    kDatabaseConfirmId = 10720,
    kDatabaseDefaultLevelId = 10725,
    kDatabaseChosenLevelId = 10726,
    kDatabaseLevelId = 10728,
};
