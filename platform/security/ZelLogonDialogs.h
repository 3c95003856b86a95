// The common logon dialogs of the security service (Portalis): logging on to
// a namespace, choosing a user class, asking a database sign-on and changing
// the password. The dialogs themselves go through ZelLogonPrompter, so that
// this library holds no user-interface code; the GUI installs a prompter that
// shows real dialogs, and the headless one (the default) answers "cancelled"
// to every question, so that nothing is ever granted without a user.
#pragma once

#include "ZelSecurityCodes.h"

#include <string>
#include <vector>

struct ZelUserClassChoice {
    int id = -1;
    std::string name;
    std::string description;
};

class ZelLogonPrompter {
public:
    virtual ~ZelLogonPrompter() = default;
    // The user name and password for a namespace. `lastError` is the reason
    // the previous attempt was refused ("" the first time). ZEL_AS_OK with the
    // two texts, or ZEL_AS_CANCELLED.
    virtual int AskLogon(const std::string& namespaceName, const std::string& lastError, std::string& user,
                         std::string& password) = 0;
    // One of the offered classes: ZEL_AS_OK with its id, or ZEL_AS_CANCELLED.
    virtual int ChooseUserClass(const std::vector<ZelUserClassChoice>& offered, int& chosenId) = 0;
    // A database user id (preset with the known one) and password (always
    // asked empty). ZEL_AS_OK or ZEL_AS_CANCELLED.
    virtual int AskDatabaseSignon(const std::string& databaseName, std::string& userId, std::string& password) = 0;
    // The old and the new password. ZEL_AS_OK or ZEL_AS_CANCELLED.
    virtual int AskPasswordChange(std::string& oldPassword, std::string& newPassword) = 0;
};

// Answers ZEL_AS_CANCELLED to everything.
class ZelHeadlessLogonPrompter : public ZelLogonPrompter {
public:
    int AskLogon(const std::string&, const std::string&, std::string&, std::string&) override;
    int ChooseUserClass(const std::vector<ZelUserClassChoice>&, int&) override;
    int AskDatabaseSignon(const std::string&, std::string&, std::string&) override;
    int AskPasswordChange(std::string&, std::string&) override;
};

// The prompter in use; null puts the headless one back. Not owned.
void ZelSetLogonPrompter(ZelLogonPrompter* prompter);
ZelLogonPrompter& ZelGetLogonPrompter();

// How many times the logon dialog is offered again after a refusal.
inline constexpr int kZelLogonAttempts = 3;

// Logs on (mode ZEL_LOGON_MODE_SILENT) or lets the user choose a user class
// (ZEL_LOGON_MODE_SELECT). *securityHandle -1 is initialised first. When the
// handle is not logged on to `namespaceName` (any namespace when it is empty:
// the default one is asked then), the logon dialog is shown. In selection
// mode the classes offered are the user's classes among `classIds` (all the
// user's classes when classCount is 0; at most 64 ids). Fills the logon
// handle, the chosen class id (-1 none) and whether a class is chosen; a
// cancelled selection answers ZEL_AS_CANCELLED with *classChosen = 0 and
// keeps the logon. A refused or cancelled logon leaves -1, -1, 0.
int AS_CommonLogonEx(int* securityHandle, ZelAsInterfaceVersion version, DWORD options,
                     const std::string& namespaceName, int mode, int classCount, const int* classIds,
                     int* namespaceHandle, int* userClassId, BOOL* classChosen, void* parentWindow, int reserved);

// Mode ZEL_LOGON_MODE_SILENT: the stored sign-on of the logged-on user for
// the database (ZEL_AS_NOT_FOUND when there is none). Mode
// ZEL_LOGON_MODE_SELECT: the sign-on dialog. The texts change only on
// success; *resultWord (may be null) receives the result too.
int VAD_CommonLogonDatabaseEx(int securityHandle, const std::string& namespaceName, const std::string& databaseName,
                              int mode, std::string& userId, std::string& password, void* parentWindow,
                              int* resultWord);

// The password-change dialog of the logged-on user: ZEL_AS_OK,
// ZEL_AS_CANCELLED, or ZEL_AS_PASSWORD_REFUSED (AS_GetLastErrorMsg says why).
int VAD_CommonLogonChangePassword(int securityHandle);
