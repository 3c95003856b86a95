// The catalog session's dialogs in the program's windows: the format
// upgrade of an older catalog, the repair of a distributed copy's master
// link, the New Catalog dialog (a new catalog or a distributed copy), the
// logon dialog
// of a catalog (its user class, the class password, the database user id
// and password, and the copy, connect and show-again boxes), the security
// service's logon, its choice of user class, the database sign-on and the
// password change, the catalog file dialog, and the messages as the
// toolkit's message boxes. Each dialog runs through the modal runner:
// "logon", "security-logon", "choose-class", "signon", "password-change",
// "open-catalog", and the catalog dialogs' "catalog-upgrade" (their upgrade
// choice, dialogs/catalog/TablesWarningDialogs.h), "master-catalog"
// (the catalog dialogs' master catalog dialog) and "new-catalog".
//
// A password is typed into a hidden field, is never preset and is never
// shown, logged or put into a message. The logon dialog is the catalog
// dialogs' (dialogs/catalog/CatalogLogonDialog.h, its control ids there):
// a class or password that the catalog refuses is told and the dialog
// stays, at most three tries in all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CatalogSessionUi.h"
#include "dialogs/catalog/CatalogLogonDialog.h"

class IWxModalRunner;
class wxWindow;

// The control ids tests set.
constexpr int ID_SECURITY_USER = 11030;
constexpr int ID_SECURITY_PASSWORD = 11031;
constexpr int ID_SECURITY_REFUSED = 11032;
constexpr int ID_CHOOSE_CLASS_LIST = 11040;
constexpr int ID_SIGNON_USER = 11050;
constexpr int ID_SIGNON_PASSWORD = 11051;
constexpr int ID_PASSWORD_OLD = 11060;
constexpr int ID_PASSWORD_NEW = 11061;
constexpr int ID_PASSWORD_CONFIRM = 11062;
constexpr int ID_NEW_CATALOG_PATH = 11090;
constexpr int ID_NEW_CATALOG_DESCRIPTION = 11091;

class DesktopCatalogSessionUi : public ICatalogSessionUi {
public:
    // parent: the window the dialogs belong to (may answer null);
    // showCatalogText: the status bar's catalog pane.
    DesktopCatalogSessionUi(IWxModalRunner& runner, std::function<wxWindow*()> parent,
                            std::function<void(const std::string&)> showCatalogText)
        : m_runner(runner), m_parent(std::move(parent)), m_showCatalogText(std::move(showCatalogText)) {}

    LogonDialogAnswer AskLogonDialog(const CatalogLogonInfo& request, int mode) override;
    NewCatalogAnswer AskNewCatalog(int form, const std::string& initialPath, const std::string& description) override;
    // The catalog dialogs' New Catalog dialog ("new-catalog"), then the
    // joins dialog when the new tables got no joins.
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

private:
    IWxModalRunner& m_runner;
    std::function<wxWindow*()> m_parent;
    std::function<void(const std::string&)> m_showCatalogText;
};
