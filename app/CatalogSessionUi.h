// Everything the catalog session asks of a user: the logon dialog, the New
// Catalog dialog (a new catalog, or a distributed copy), the repair dialog of
// a master-catalog link, the format-upgrade dialog, questions and messages,
// the status-bar catalog text, and (as the security service's prompter) the
// security logon, the class choice, the database sign-on and the password
// change.
//
// The window layer implements it with real dialogs
// (app/frames/DesktopCatalogSessionUi.h). HeadlessCatalogSessionUi
// is the form without windows: it answers what it was told to answer (by
// default "cancelled" to every dialog and No to every question, so
// that nothing is ever granted without a user) and records each
// question, for tests and batch runs. No secret is ever recorded.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ZelLogonDialogs.h"
#include "wintypes.h"

class AtCatalogAdmin;
class CatFile;
class CatalogLogonInfo;

// Modes of the logon dialog.
constexpr int LOGON_DIALOG_AT_OPEN = 1;       // logon when opening or connecting
constexpr int LOGON_DIALOG_CHANGE_CLASS = 3;  // change of user class

// Forms of the New Catalog dialog.
constexpr int NEW_CATALOG_FORM_NEW = 0;
constexpr int NEW_CATALOG_FORM_COPY = 1;

struct LogonDialogAnswer {
    bool ok = false;
    // An OK was pressed, refused or not: the show box's choice counts.
    bool okPressed = false;
    // What the user typed, checked by the dialog; the session performs the
    // logon with it (the class made active with its password, the database
    // attached).
    std::string userClass, password, databaseUserId, databasePassword;
    bool makeDistributedCopy = false;  // check box "make a distributed copy"
    bool connect = false;              // check box "connect to the database"
    bool showNextTime = true;          // check box "show this dialog"
};

struct NewCatalogAnswer {
    bool ok = false;
    std::string path;
    std::string description;
};

struct FixMasterAnswer {
    bool ok = false;
    bool automaticUpdate = false;
    bool updateNow = false;
};

// Choices of the upgrade dialog: 1 keep the format, 2 upgrade.
struct UpgradeAnswer {
    bool ok = false;
    int choice = 0;
    int keepAsking = 1;  // stored as the upgrade option when the format is kept
};

class ICatalogSessionUi : public ZelLogonPrompter {
public:
    // The logon dialog over the request (its texts preset from it).
    virtual LogonDialogAnswer AskLogonDialog(const CatalogLogonInfo& request, int mode) = 0;
    // The New Catalog dialog: a new catalog or a distributed copy.
    virtual NewCatalogAnswer AskNewCatalog(int form, const std::string& initialPath,
                                           const std::string& description) = 0;
    // The New Catalog dialog that makes the catalog itself (its file, its
    // database, its tables, the kind of catalog; the joins dialog offered
    // when no joins were made), over the session's catalog, which is closed
    // on entry. presetPath: the file the catalog goes to (empty: the user
    // names it). True when the catalog was made: it is then open on its new
    // file with its creator class active.
    virtual bool RunNewCatalogDialog(CatFile& catalog, const std::string& presetPath) = 0;
    // The master catalog dialog of a distributed catalog whose master is
    // missing (state 0) or foreign (state 1), over the catalog's
    // administration (a master the user picks is stored there at once).
    // updateNow: a new master was taken, so the catalog updates from it.
    virtual FixMasterAnswer AskFixMaster(AtCatalogAdmin& admin, int state) = 0;
    virtual UpgradeAnswer AskUpgrade(const std::string& fileName, UINT textId) = 0;
    // The catalog file to open (the file dialog); false when cancelled.
    virtual bool AskCatalogToOpen(const std::string& initialFolder, std::string& path) = 0;
    // A message or question by text id with its two inserts; answers the
    // button (IDOK, IDYES, IDNO, ...).
    virtual int Message(UINT textId, UINT style, const std::string& insert1, const std::string& insert2) = 0;
    // A message of a ready text.
    virtual int MessageText(const std::string& text, UINT style) = 0;
    // The catalog pane of the status bar.
    virtual void ShowCatalogText(const std::string& text) = 0;
    // The recent-catalog list of the menu gains the catalog, opened with the
    // user class.
    virtual void RecordRecentCatalog(const std::string& path, const std::string& userClass) = 0;
};

// What the headless form was asked, in order.
struct SessionUiRecord {
    std::string kind;  // "logon", "new-catalog", "fix-master", "upgrade", "open-file", "message",
                       // "text", "security-logon", "choose-class", "signon", "password-change",
                       // "recent"
    int number = 0;    // the mode, form, state, text id or style
    std::string text;  // the inserts, path or offered names (never a secret)
};

class HeadlessCatalogSessionUi : public ICatalogSessionUi {
public:
    LogonDialogAnswer AskLogonDialog(const CatalogLogonInfo& request, int mode) override;
    NewCatalogAnswer AskNewCatalog(int form, const std::string& initialPath, const std::string& description) override;
    // Recorded as "new-catalog" of the new-catalog form; makes the catalog
    // through newCatalogMaker when a test set one, else nothing.
    bool RunNewCatalogDialog(CatFile& catalog, const std::string& presetPath) override;
    FixMasterAnswer AskFixMaster(AtCatalogAdmin& admin, int state) override;
    UpgradeAnswer AskUpgrade(const std::string& fileName, UINT textId) override;
    bool AskCatalogToOpen(const std::string& initialFolder, std::string& path) override;
    int Message(UINT textId, UINT style, const std::string& insert1, const std::string& insert2) override;
    int MessageText(const std::string& text, UINT style) override;
    void ShowCatalogText(const std::string& text) override;
    void RecordRecentCatalog(const std::string& path, const std::string& userClass) override;

    int AskLogon(const std::string& namespaceName, const std::string& lastError, std::string& user,
                 std::string& password) override;
    int ChooseUserClass(const std::vector<ZelUserClassChoice>& offered, int& chosenId) override;
    int AskDatabaseSignon(const std::string& databaseName, std::string& userId, std::string& password) override;
    int AskPasswordChange(std::string& oldPassword, std::string& newPassword) override;

    // Scripted answers, taken in order; when a queue is empty the dialog is
    // cancelled, a Yes/No question answers No and a message IDOK.
    std::deque<LogonDialogAnswer> logonAnswers;
    std::deque<NewCatalogAnswer> newCatalogAnswers;
    std::function<bool(CatFile& catalog, const std::string& presetPath)> newCatalogMaker;
    std::deque<FixMasterAnswer> fixMasterAnswers;
    std::deque<UpgradeAnswer> upgradeAnswers;
    std::deque<std::string> catalogsToOpen;
    std::deque<int> messageAnswers;
    struct SecurityLogon {
        std::string user, password;
    };
    std::deque<SecurityLogon> securityLogons;
    std::deque<std::string> classChoices;  // by name
    struct PasswordChange {
        std::string oldPassword, newPassword;
    };
    std::deque<PasswordChange> passwordChanges;

    std::vector<SessionUiRecord> asked;
    std::string statusText;

    // How many times something of that kind was asked.
    int Count(const std::string& kind) const;
};
