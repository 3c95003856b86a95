/*
 * Asks the user what a catalog session needs to know: logons, passwords, user classes, new
 * catalogs, upgrades and files. Small forms are built here from shared helpers, while the larger
 * ones go to the catalog dialogs, whose answers are copied into the session's own structures. Each
 * dialog takes its parent from m_parent at the time of the call and runs through m_runner under a
 * fixed name. In the forms built here, the caller's variables are written only after OK, so a
 * cancel leaves them as they were.
 */
#include "DesktopCatalogSessionUi.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "DialogSupport.h"
#include "FileLocationPreferences.h"
#include "PrefAccessors.h"
#include "PrefRecentLists.h"
#include "ZelLogonDialogs.h"
#include "ZelMessageBox.h"
#include "ZelSecurityCodes.h"
#include "ZelTextIds.h"
#include "WxFileDialog.h"
#include "WxModal.h"
#include "app/CatalogSession.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "dialogs/catalog/CatalogLogonDialog.h"
#include "dialogs/catalog/MasterCatalogDialog.h"
#include "dialogs/catalog/TablesWarningDialogs.h"
#include "dialogs/catalog/JoinsDialog.h"
#include "expreditor/JoinConditionPanel.h"
#include "dialogs/catalog/NewCatalogDialog.h"

namespace {

// A labelled field in a two-column grid; hidden fields take passwords.
wxTextCtrl* AddField(wxDialog& dialog, wxFlexGridSizer& grid, UINT nLabel, int nId, const std::string& value,
                     bool bHidden) {
    // The label must be added before its field: the grid fills row by row, so each call makes
    // exactly one row of two cells.
    grid.Add(new wxStaticText(&dialog, wxID_ANY, DialogText(nLabel)), 0, wxALIGN_CENTER_VERTICAL);
    auto* pField = new wxTextCtrl(&dialog, nId, DialogUtf8(value), wxDefaultPosition, wxSize(220, -1),
                                  bHidden ? wxTE_PASSWORD : 0);
    grid.Add(pField, 1, wxEXPAND);
    return pField;
}

// Two columns with a gap of 6 between rows and 8 between columns. Only the second column grows, so
// the labels keep their width and the fields take the rest.
wxFlexGridSizer* NewGrid() {
    auto* pGrid = new wxFlexGridSizer(2, 6, 8);
    pGrid->AddGrowableCol(1);
    return pGrid;
}

// Must be called after all other controls are in the sizer, because SetSizerAndFit measures the
// content to set the dialog's size and its minimum, and centring needs that size.
void Finish(wxDialog& dialog, wxBoxSizer* pSizer) {
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();
}

// The text goes out as UTF-8, matching DialogUtf8 on the way in, so names outside ASCII survive
// the round trip.
std::string Value(const wxTextCtrl* pField) { return pField->GetValue().utf8_string(); }

// A dialog of a user name (preset) and a password (asked empty) under a
// heading, with the reason of a refusal when there is one.
struct UserPasswordForm {
    UINT nTitle;
    const char* lpszName;  // the runner's name of the dialog
    UINT nUserLabel;
    int nUserId;
    UINT nPasswordLabel;
    int nPasswordId;
    std::string heading;
    std::string refused;
};

// Answers ZEL_AS_OK or ZEL_AS_CANCELLED. The user name is both input and output: it fills the
// field and is replaced on OK. The password is output only; a value the caller passes in is not
// shown.
int AskUserAndPassword(wxWindow* pParent, IWxModalRunner& runner, const UserPasswordForm& form, std::string& user,
                       std::string& password) {
    wxDialog dialog(pParent, wxID_ANY, DialogText(form.nTitle));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(&dialog, wxID_ANY, DialogUtf8(form.heading)), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* pRefused = new wxStaticText(&dialog, ID_SECURITY_REFUSED, DialogUtf8(form.refused));
    // A hidden control takes no room in a sizer, so a first attempt without a refusal has no gap
    // under the heading. This has to be settled before Finish measures the dialog.
    pRefused->Show(!form.refused.empty());
    pSizer->Add(pRefused, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    wxFlexGridSizer* pGrid = NewGrid();
    wxTextCtrl* pUser = AddField(dialog, *pGrid, form.nUserLabel, form.nUserId, user, false);
    wxTextCtrl* pPassword = AddField(dialog, *pGrid, form.nPasswordLabel, form.nPasswordId, "", true);
    pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);
    Finish(dialog, pSizer);
    if (runner.Run(dialog, form.lpszName) != wxID_OK) return ZEL_AS_CANCELLED;
    user = Value(pUser);
    password = Value(pPassword);
    return ZEL_AS_OK;
}

}  // namespace

// The catalog dialogs' logon dialog. It checks what was typed; the session
// performs the logon with the answer (the class made active, the database
// attached), whatever road asked.
LogonDialogAnswer DesktopCatalogSessionUi::AskLogonDialog(const CatalogLogonInfo& request, int mode) {
    // The mode is handed on below as a plain int, so both sets of constants must have the same
    // values. A change to one of the compared values stops the build here instead of opening the
    // dialog in the wrong mode.
    static_assert(LOGON_DIALOG_AT_OPEN == catdlg::kLogonAtOpen && LOGON_DIALOG_CHANGE_CLASS == catdlg::kLogonChangeClass);
    catdlg::CatalogLogonSetup setup;
    setup.mode = mode;
    // A request without a catalog leaves the path and the recent class at their defaults.
    // Otherwise the class last recorded for this catalog's path is offered.
    if (const CatFile* pCatalog = request.GetCatalog()) {
        setup.catalogPath = pCatalog->GetPathName().GetString();
        setup.recentClass = PrefFindRecentCatalog(RecentCatalogPath(*pCatalog).c_str()).GetString();
    }
    const AtCatalogAdmin* pAdmin = request.GetCatalogAdmin();
    // A request without an administrator counts as not distributed.
    setup.distributed = pAdmin != nullptr && pAdmin->IsDistributed();
    setup.connectPreference = PrefGetLogonOption() != 0;
    // The preference says whether to show the dialog and the setup asks whether it is skipped, so
    // the sense is turned round: a stored 0 gives true.
    setup.logonSkipped = PrefGetShowLogonDialog() == 0;
    const CatalogLogonAnswer shown = RunCatalogLogon(m_parent(), m_runner, request, setup);
    // Copied field by field because the dialog and the session use different types, and some names
    // differ: masterOption becomes makeDistributedCopy and alwaysShow becomes showNextTime. A new
    // field in either type has to be added here by hand.
    LogonDialogAnswer answer;
    answer.ok = shown.ok;
    answer.okPressed = shown.okPressed;
    answer.userClass = shown.userClass;
    answer.password = shown.password;
    answer.databaseUserId = shown.databaseUserId;
    answer.databasePassword = shown.databasePassword;
    answer.makeDistributedCopy = shown.masterOption;
    answer.connect = shown.connect;
    answer.showNextTime = shown.alwaysShow;
    return answer;
}

// Asks until there is a path or the user cancels; a cancel gives a default-made answer. The form
// number changes only the title.
NewCatalogAnswer DesktopCatalogSessionUi::AskNewCatalog(int form, const std::string& initialPath,
                                                        const std::string& description) {
    // These live outside the loop so that a new round starts from what was typed. With the path
    // left empty and "Sales" as description, the message appears and the next dialog opens with
    // "Sales" still filled in.
    std::string path = initialPath, text = description;
    for (;;) {
        wxDialog dialog(m_parent(), wxID_ANY,
                        DialogText(form == NEW_CATALOG_FORM_COPY ? IDS_NEW_CATALOG_COPY_TITLE : IDS_NEW_CATALOG_TITLE));
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        wxFlexGridSizer* pGrid = NewGrid();
        wxTextCtrl* pPath = AddField(dialog, *pGrid, IDS_NEW_CATALOG_PATH, ID_NEW_CATALOG_PATH, path, false);
        wxTextCtrl* pText = AddField(dialog, *pGrid, IDS_NEW_CATALOG_DESCRIPTION, ID_NEW_CATALOG_DESCRIPTION, text, false);
        pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);
        Finish(dialog, pSizer);
        if (m_runner.Run(dialog, "new-catalog") != wxID_OK) return NewCatalogAnswer{};
        path = Value(pPath);
        text = Value(pText);
        if (!path.empty()) return NewCatalogAnswer{true, path, text};
        ZelMessageBoxById(IDS_NEW_CATALOG_NEEDS_PATH, MB_ICONEXCLAMATION);
    }
}

// The result tells whether the catalog was made. The joins dialog follows only when the first
// dialog asks for it, and its outcome is not looked at: leaving it still returns true.
bool DesktopCatalogSessionUi::RunNewCatalogDialog(CatFile& catalog, const std::string& presetPath) {
    BOOL bNeedsJoins = FALSE;
    if (!RunNewCatalog(m_parent(), m_runner, catalog, presetPath.c_str(), PrefGetCatalogDirectory(), &bNeedsJoins))
        return false;
    if (bNeedsJoins) RunJoinsDialog(m_parent(), m_runner, catalog, MakeJoinConditionEditorFactory(m_runner));
    return true;
}

// Besides the OK itself, the answer tells the session whether automatic updating is on and whether
// the master was changed.
FixMasterAnswer DesktopCatalogSessionUi::AskFixMaster(AtCatalogAdmin& admin, int state) {
    // The catalog dialogs' master catalog dialog; a master taken there is
    // what the catalog updates from now.
    const MasterCatalogAnswer answer = RunMasterCatalog(m_parent(), m_runner, admin, state);
    return FixMasterAnswer{answer.ok, answer.automaticUpdate, answer.masterChanged};
}

UpgradeAnswer DesktopCatalogSessionUi::AskUpgrade(const std::string& fileName, UINT textId) {
    // The catalog dialogs' upgrade choice: opening as it is comes first,
    // and never asking again is confirmed.
    int nChoice = 0;
    // Both values go in as presets and come back as the user's choice. A cancel drops them and
    // returns the default-made answer.
    BOOL bAskAgain = TRUE;
    if (!RunCatalogUpgrade(m_parent(), m_runner, fileName.c_str(), ZelGetString(textId), nChoice, bAskAgain))
        return UpgradeAnswer{};
    // A BOOL may hold any nonzero number, so it is brought to exactly 1 or 0 for the answer.
    return UpgradeAnswer{true, nChoice, bAskAgain ? 1 : 0};
}

// Writes the path only when a file was chosen, so after false the caller still has its old value.
bool DesktopCatalogSessionUi::AskCatalogToOpen(const std::string& initialFolder, std::string& path) {
    ZelFileDialogRequest request;
    request.title = ZelGetString(IDS_CATALOG_OPEN_TITLE);
    request.filter = ZelGetString(IDS_FILTER_CATALOGS);
    request.folder = initialFolder;
    ZelFileDialogAnswer answer;
    if (!ZelRunFileDialog(m_parent(), request, m_runner, "open-catalog", answer)) return false;
    path = answer.path;
    return true;
}

// Both inserts are passed even when empty, as empty strings and never as null.
int DesktopCatalogSessionUi::Message(UINT textId, UINT style, const std::string& insert1,
                                     const std::string& insert2) {
    return ZelMessageBoxById(textId, style, insert1.c_str(), insert2.c_str());
}

int DesktopCatalogSessionUi::MessageText(const std::string& text, UINT style) {
    return ZelMessageBoxText(text.c_str(), style);
}

// The callback is optional. Calling an empty std::function throws, so without one the text is
// dropped.
void DesktopCatalogSessionUi::ShowCatalogText(const std::string& text) {
    if (m_showCatalogText) m_showCatalogText(text);
}

// What is recorded here is what AskLogonDialog later looks up to preset the user class.
void DesktopCatalogSessionUi::RecordRecentCatalog(const std::string& path, const std::string& userClass) {
    PrefRecordRecentCatalog(path.c_str(), userClass.c_str());
}

// One call is one attempt: the caller asks again after a refusal and passes the reason in
// lastError. An empty reason leaves form.refused empty, which hides that line.
int DesktopCatalogSessionUi::AskLogon(const std::string& namespaceName, const std::string& lastError,
                                      std::string& user, std::string& password) {
    UserPasswordForm form{IDS_SECURITY_LOGON_TITLE, "security-logon", IDS_SECURITY_USER, ID_SECURITY_USER,
                          IDS_SECURITY_PASSWORD, ID_SECURITY_PASSWORD,
                          ZelInsertTexts(ZelGetString(IDS_SECURITY_NAMESPACE), namespaceName.c_str()), ""};
    // Why the last attempt was refused, in the service's own words.
    if (!lastError.empty()) form.refused = ZelInsertTexts(ZelGetString(IDS_SECURITY_REFUSED), lastError.c_str());
    return AskUserAndPassword(m_parent(), m_runner, form, user, password);
}

// The chosen row is used as an index into the offered classes, so the list has to keep their
// order; the list box is made without sorting for that reason. A class "Clerk" described as
// "Orders only" appears as "Clerk - Orders only", and one without a description by its name alone.
int DesktopCatalogSessionUi::ChooseUserClass(const std::vector<ZelUserClassChoice>& offered, int& chosenId) {
    wxDialog dialog(m_parent(), wxID_ANY, DialogText(IDS_CHOOSE_CLASS_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pList = new wxListBox(&dialog, ID_CHOOSE_CLASS_LIST, wxDefaultPosition, wxSize(280, 160));
    for (const ZelUserClassChoice& choice : offered)
        pList->Append(DialogUtf8(choice.description.empty() ? choice.name : choice.name + " - " + choice.description));
    // The first class is preselected so that OK alone gives a valid answer; an empty list has no
    // row to select.
    if (!offered.empty()) pList->SetSelection(0);
    pSizer->Add(pList, 1, wxEXPAND | wxALL, 8);
    Finish(dialog, pSizer);
    if (m_runner.Run(dialog, "choose-class") != wxID_OK) return ZEL_AS_CANCELLED;
    const int nChosen = pList->GetSelection();
    // No selection is reported as -1, as it is with an empty list, and counts as a cancel. The
    // test comes before the cast, which would turn -1 into a huge index.
    if (nChosen < 0 || nChosen >= static_cast<int>(offered.size())) return ZEL_AS_CANCELLED;
    chosenId = offered[static_cast<size_t>(nChosen)].id;
    return ZEL_AS_OK;
}

// Uses the same form as AskLogon but with no reason line, so a repeated question looks like the
// first one.
int DesktopCatalogSessionUi::AskDatabaseSignon(const std::string& databaseName, std::string& userId,
                                               std::string& password) {
    const UserPasswordForm form{IDS_SIGNON_TITLE, "signon", IDS_LOGON_DATABASE_USER, ID_SIGNON_USER,
                          IDS_LOGON_DATABASE_PASSWORD, ID_SIGNON_PASSWORD,
                          ZelInsertTexts(ZelGetString(IDS_SIGNON_DATABASE), databaseName.c_str()), ""};
    return AskUserAndPassword(m_parent(), m_runner, form, userId, password);
}

// Repeats until the new password and its confirmation agree or the user cancels. Every round
// builds a fresh dialog with three empty fields, so after a mismatch the old password has to be
// typed again too. The caller's strings are written only on a match.
int DesktopCatalogSessionUi::AskPasswordChange(std::string& oldPassword, std::string& newPassword) {
    for (;;) {
        wxDialog dialog(m_parent(), wxID_ANY, DialogText(IDS_PASSWORD_CHANGE_TITLE));
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        wxFlexGridSizer* pGrid = NewGrid();
        wxTextCtrl* pOld = AddField(dialog, *pGrid, IDS_PASSWORD_OLD, ID_PASSWORD_OLD, "", true);
        wxTextCtrl* pNew = AddField(dialog, *pGrid, IDS_PASSWORD_NEW, ID_PASSWORD_NEW, "", true);
        wxTextCtrl* pConfirm = AddField(dialog, *pGrid, IDS_PASSWORD_CONFIRM, ID_PASSWORD_CONFIRM, "", true);
        pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);
        Finish(dialog, pSizer);
        if (m_runner.Run(dialog, "password-change") != wxID_OK) return ZEL_AS_CANCELLED;
        if (Value(pNew) == Value(pConfirm)) {
            oldPassword = Value(pOld);
            newPassword = Value(pNew);
            return ZEL_AS_OK;
        }
        // A mistyped new password is asked again.
        ZelMessageBoxById(IDS_PASSWORD_MISMATCH, MB_ICONEXCLAMATION);
    }
}
