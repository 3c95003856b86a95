/*
 * Stands in for a user at the screen by replaying scripted answers from queues, one queue per kind
 * of dialog. A call first appends a record to the shared log and only then looks for an answer, so
 * a cancelled dialog still leaves its trace in call order. Answers are consumed from the front,
 * which means a test must queue them in the order the session will ask. Status-bar text is the
 * exception: it bypasses the log and just overwrites the last value.
 */
#include "CatalogSessionUi.h"

#include <algorithm>

#include "ZelMessageBox.h"
#include "catalog/logon/CatalogLogonInfo.h"

namespace {

// The value is moved out before the pop, because popping destroys the element that front() refers
// to. With an empty queue the fallback is returned; for the answer structs that is a default one,
// whose ok is false.
template <class T>
T Take(std::deque<T>& queue, T fallback = T()) {
    if (queue.empty()) return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

LogonDialogAnswer HeadlessCatalogSessionUi::AskLogonDialog(const CatalogLogonInfo& request, int mode) {
    asked.push_back({"logon", mode, std::string(request.GetUserClassName().GetString())});
    return Take(logonAnswers);
}

NewCatalogAnswer HeadlessCatalogSessionUi::AskNewCatalog(int form, const std::string& initialPath,
                                                         const std::string& description) {
    asked.push_back({"new-catalog", form, initialPath + "|" + description});
    return Take(newCatalogAnswers);
}

bool HeadlessCatalogSessionUi::RunNewCatalogDialog(CatFile& catalog, const std::string& presetPath) {
    asked.push_back({"new-catalog", NEW_CATALOG_FORM_NEW, presetPath + "|"});
    // Calling an empty std::function throws, hence the test first. The record has the same kind as
    // that of AskNewCatalog, so Count adds the two together.
    return newCatalogMaker ? newCatalogMaker(catalog, presetPath) : false;
}

FixMasterAnswer HeadlessCatalogSessionUi::AskFixMaster(AtCatalogAdmin&, int state) {
    asked.push_back({"fix-master", state, ""});
    return Take(fixMasterAnswers);
}

UpgradeAnswer HeadlessCatalogSessionUi::AskUpgrade(const std::string& fileName, UINT textId) {
    asked.push_back({"upgrade", static_cast<int>(textId), fileName});
    return Take(upgradeAnswers);
}

bool HeadlessCatalogSessionUi::AskCatalogToOpen(const std::string& initialFolder, std::string& path) {
    asked.push_back({"open-file", 0, initialFolder});
    // Emptiness is tested here because Take would return an empty string, which could not be told
    // from a scripted path. On a cancel the caller's path stays untouched.
    if (catalogsToOpen.empty()) return false;
    path = Take(catalogsToOpen);
    return true;
}

int HeadlessCatalogSessionUi::Message(UINT textId, UINT style, const std::string& insert1,
                                      const std::string& insert2) {
    asked.push_back({"message", static_cast<int>(textId), insert1 + "|" + insert2});
    // The low four bits of the style hold the button set and the icon flags lie above them:
    // MB_YESNO | MB_ICONQUESTION is 0x24, masked to 4, so the fallback is IDNO. A scripted answer
    // is returned without a check against the buttons.
    const bool bYesNo = (style & 0x0F) == MB_YESNO || (style & 0x0F) == MB_YESNOCANCEL;
    return Take(messageAnswers, bYesNo ? IDNO : IDOK);
}

int HeadlessCatalogSessionUi::MessageText(const std::string& text, UINT style) {
    asked.push_back({"text", static_cast<int>(style), text});
    return IDOK;
}

void HeadlessCatalogSessionUi::ShowCatalogText(const std::string& text) { statusText = text; }

void HeadlessCatalogSessionUi::RecordRecentCatalog(const std::string& path, const std::string& userClass) {
    asked.push_back({"recent", 0, path + "|" + userClass});
}

int HeadlessCatalogSessionUi::AskLogon(const std::string& namespaceName, const std::string& lastError,
                                       std::string& user, std::string& password) {
    asked.push_back({"security-logon", 0, namespaceName + "|" + lastError});
    if (securityLogons.empty()) return ZEL_AS_CANCELLED;
    const SecurityLogon logon = Take(securityLogons);
    user = logon.user;
    password = logon.password;
    return ZEL_AS_OK;
}

int HeadlessCatalogSessionUi::ChooseUserClass(const std::vector<ZelUserClassChoice>& offered, int& chosenId) {
    std::string names;
    for (const ZelUserClassChoice& c : offered) names += (names.empty() ? "" : ",") + c.name;
    asked.push_back({"choose-class", static_cast<int>(offered.size()), names});
    if (classChoices.empty()) return ZEL_AS_CANCELLED;
    const std::string wanted = Take(classChoices);
    // Names match without regard to case and the first match wins. A scripted name that is not
    // among the offered classes is still used up, and the call then counts as cancelled with
    // chosenId unchanged.
    const auto it = std::find_if(offered.begin(), offered.end(), [&](const ZelUserClassChoice& c) {
        return CString(c.name.c_str()).CompareNoCase(wanted.c_str()) == 0;
    });
    if (it == offered.end()) return ZEL_AS_CANCELLED;
    chosenId = it->id;
    return ZEL_AS_OK;
}

int HeadlessCatalogSessionUi::AskDatabaseSignon(const std::string& databaseName, std::string& userId,
                                                std::string& password) {
    (void)userId;
    (void)password;
    asked.push_back({"signon", 0, databaseName});
    return ZEL_AS_CANCELLED;
}

int HeadlessCatalogSessionUi::AskPasswordChange(std::string& oldPassword, std::string& newPassword) {
    asked.push_back({"password-change", 0, ""});
    if (passwordChanges.empty()) return ZEL_AS_CANCELLED;
    const PasswordChange change = Take(passwordChanges);
    oldPassword = change.oldPassword;
    newPassword = change.newPassword;
    return ZEL_AS_OK;
}

int HeadlessCatalogSessionUi::Count(const std::string& kind) const {
    return static_cast<int>(std::count_if(asked.begin(), asked.end(),
                                          [&](const SessionUiRecord& r) { return r.kind == kind; }));
}
