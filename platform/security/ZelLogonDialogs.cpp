#include "ZelLogonDialogs.h"

#include "ZelPasswordHash.h"
#include "ZelSecurityService.h"
#include "ZelSecurityStore.h"

#include <algorithm>
#include <atomic>

namespace {

ZelHeadlessLogonPrompter g_headless;
std::atomic<ZelLogonPrompter*> g_prompter{nullptr};

void ResetLogonOutputs(int* namespaceHandle, int* userClassId, BOOL* classChosen) {
    *namespaceHandle = -1;
    *userClassId = -1;
    *classChosen = FALSE;
}

// True when the handle holds a logon to `namespaceName` ("" matches any).
bool IsLoggedOnTo(int securityHandle, const std::string& namespaceName, ZelAuthHandleInfo& info) {
    if (AS_GetAuthHandleInfo(securityHandle, &info) != ZEL_AS_OK || info.state != ZEL_AUTH_LOGGED_ON) return false;
    return namespaceName.empty() || ZelSecNamesEqual(info.namespaceName, namespaceName);
}

int LogonWithDialog(int securityHandle, const std::string& namespaceName) {
    std::string target = namespaceName;
    if (target.empty()) {
        if (int code = AS_GetDefaultNamespace(securityHandle, target); code != ZEL_AS_OK) return code;
        if (target.empty()) return ZEL_AS_UNKNOWN_NAMESPACE;
    }
    std::string lastError;
    int code = ZEL_AS_LOGON_REFUSED;
    for (int attempt = 0; attempt < kZelLogonAttempts; ++attempt) {
        std::string user, password;
        int asked = ZelGetLogonPrompter().AskLogon(target, lastError, user, password);
        if (asked != ZEL_AS_OK) {
            ZelWipeText(password);
            AS_Logoff(securityHandle);
            return ZEL_AS_CANCELLED;
        }
        code = AS_Logon(securityHandle, target, user, password, nullptr);
        ZelWipeText(password);
        // Only a wrong user or password is worth asking again.
        if (code != ZEL_AS_LOGON_REFUSED) return code;
        AS_GetLastErrorMsg(securityHandle, lastError);
    }
    return code;
}

}  // namespace

int ZelHeadlessLogonPrompter::AskLogon(const std::string&, const std::string&, std::string&, std::string&) {
    return ZEL_AS_CANCELLED;
}
int ZelHeadlessLogonPrompter::ChooseUserClass(const std::vector<ZelUserClassChoice>&, int&) {
    return ZEL_AS_CANCELLED;
}
int ZelHeadlessLogonPrompter::AskDatabaseSignon(const std::string&, std::string&, std::string&) {
    return ZEL_AS_CANCELLED;
}
int ZelHeadlessLogonPrompter::AskPasswordChange(std::string&, std::string&) { return ZEL_AS_CANCELLED; }

void ZelSetLogonPrompter(ZelLogonPrompter* prompter) { g_prompter.store(prompter); }

ZelLogonPrompter& ZelGetLogonPrompter() {
    ZelLogonPrompter* prompter = g_prompter.load();
    return prompter ? *prompter : g_headless;
}

int AS_CommonLogonEx(int* securityHandle, ZelAsInterfaceVersion version, DWORD options,
                     const std::string& namespaceName, int mode, int classCount, const int* classIds,
                     int* namespaceHandle, int* userClassId, BOOL* classChosen, void* /*parentWindow*/,
                     int /*reserved*/) {
    if (!securityHandle || !namespaceHandle || !userClassId || !classChosen) return ZEL_AS_BAD_ARGUMENT;
    ResetLogonOutputs(namespaceHandle, userClassId, classChosen);
    if ((mode != ZEL_LOGON_MODE_SILENT && mode != ZEL_LOGON_MODE_SELECT) || classCount < 0 || classCount > 64 ||
        (classCount > 0 && !classIds))
        return ZEL_AS_BAD_ARGUMENT;
    if (*securityHandle == -1) {
        if (int code = AS_Init(version, securityHandle, options); code != ZEL_AS_OK) return code;
    } else if (version.high != ZelAsInterfaceVersion{}.high || options != kZelAsOptions) {
        return ZEL_AS_BAD_VERSION;
    }

    ZelAuthHandleInfo info;
    if (!IsLoggedOnTo(*securityHandle, namespaceName, info)) {
        if (int code = LogonWithDialog(*securityHandle, namespaceName); code != ZEL_AS_OK) return code;
        if (!IsLoggedOnTo(*securityHandle, namespaceName, info)) return ZEL_AS_NOT_LOGGED_ON;
    }
    *namespaceHandle = info.logonHandle;
    *userClassId = info.userClassId;
    *classChosen = info.userClassChosen ? TRUE : FALSE;
    if (mode == ZEL_LOGON_MODE_SILENT) return ZEL_AS_OK;

    std::vector<int> granted;
    if (int code = VAD_FindUserUserClassList(*securityHandle, info.logonHandle, 64, granted); code != ZEL_AS_OK)
        return code;
    std::vector<ZelUserClassChoice> offered;
    for (int id : granted) {
        if (classCount > 0 && std::find(classIds, classIds + classCount, id) == classIds + classCount) continue;
        ZelUserClassChoice choice;
        choice.id = id;
        if (VAD_FindUserClassInfo(*securityHandle, info.logonHandle, id, choice.name, choice.description) ==
            ZEL_AS_OK)
            offered.push_back(std::move(choice));
    }
    if (offered.empty()) return ZEL_AS_NOT_FOUND;
    int chosen = -1;
    int asked = ZelGetLogonPrompter().ChooseUserClass(offered, chosen);
    if (asked != ZEL_AS_OK) {
        *classChosen = FALSE;
        return ZEL_AS_CANCELLED;
    }
    bool isOffered = std::any_of(offered.begin(), offered.end(), [&](const auto& c) { return c.id == chosen; });
    if (!isOffered) return ZEL_AS_NOT_FOUND;
    if (int code = AS_ChooseUserClass(*securityHandle, chosen); code != ZEL_AS_OK) return code;
    *userClassId = chosen;
    *classChosen = TRUE;
    return ZEL_AS_OK;
}

int VAD_CommonLogonDatabaseEx(int securityHandle, const std::string& namespaceName, const std::string& databaseName,
                              int mode, std::string& userId, std::string& password, void* /*parentWindow*/,
                              int* resultWord) {
    auto answer = [&](int code) {
        if (resultWord) *resultWord = code;
        return code;
    };
    ZelAuthHandleInfo info;
    if (int code = AS_GetAuthHandleInfo(securityHandle, &info); code != ZEL_AS_OK) return answer(code);
    if (info.state == ZEL_AUTH_LOGGED_ON && !namespaceName.empty() &&
        !ZelSecNamesEqual(info.namespaceName, namespaceName))
        return answer(ZEL_AS_UNKNOWN_NAMESPACE);
    if (mode == ZEL_LOGON_MODE_SILENT) return answer(ZelFindStoredSignon(securityHandle, databaseName, userId, password));
    if (mode != ZEL_LOGON_MODE_SELECT) return answer(ZEL_AS_BAD_ARGUMENT);

    std::string askedUser = userId, askedPassword;
    int asked = ZelGetLogonPrompter().AskDatabaseSignon(databaseName, askedUser, askedPassword);
    if (asked != ZEL_AS_OK) {
        ZelWipeText(askedPassword);
        return answer(ZEL_AS_CANCELLED);
    }
    userId = askedUser;
    ZelWipeText(password);
    password = std::move(askedPassword);
    return answer(ZEL_AS_OK);
}

int VAD_CommonLogonChangePassword(int securityHandle) {
    ZelAuthHandleInfo info;
    if (int code = AS_GetAuthHandleInfo(securityHandle, &info); code != ZEL_AS_OK) return code;
    if (info.state != ZEL_AUTH_LOGGED_ON) return ZEL_AS_NOT_LOGGED_ON;
    std::string oldPassword, newPassword;
    int code = ZelGetLogonPrompter().AskPasswordChange(oldPassword, newPassword);
    if (code == ZEL_AS_OK) code = AS_ChangePassword(securityHandle, oldPassword, newPassword);
    else code = ZEL_AS_CANCELLED;
    ZelWipeText(oldPassword);
    ZelWipeText(newPassword);
    return code;
}
