/*
 * Runs the User Classes dialog over the session's open catalog, then brings the open reports and
 * the folder caches in line with the result. RunUserClassesCommand builds three adapters on its
 * stack: one shows messages and handles the connection, one answers the Database page from the SQL
 * environment, and one runs the expression editor for the Filters page. The dialog only borrows
 * them, so they have to live until it has returned.
 */
#include "UserClassesCommand.h"

#include "CatalogCommands.h"
#include "CatalogDocuments.h"
#include "CatalogSession.h"
#include "services/monitor/UsageMonitor.h"
#include "ZelApp.h"
#include "ZelMessageBox.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "catalog/logon/NodeVisitors.h"
#include "data/sql/SqlEnvironment.h"
#include "AtExpr.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/catalog/UserClassAccessPages.h"
#include "dialogs/catalog/UserClassesDialog.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "dialogs/catalog/model/UserClasses.h"

namespace {

// The feature the usage monitor counts for the dialog.
constexpr int kUserClassesFeature = 9;

class DesktopUserClassesUi : public catdlg::IUserClassesUi {
public:
    explicit DesktopUserClassesUi(CZelApp& app) : m_app(app) {}
    void Message(UINT nTextId, UINT nStyle, const std::string& insert) override {
        // The button is fixed at OK, and nStyle adds the rest of the style. An empty insert goes
        // on as a null pointer, not as an empty string.
        ZelMessageBoxById(nTextId, MB_OK | nStyle, insert.empty() ? nullptr : insert.c_str());
    }
    bool IsDatabaseAttached() override {
        // The handle is fetched anew on each call, so the answer follows the environment of the
        // moment. An empty handle counts as not attached, and the && keeps it from being
        // dereferenced.
        const SqlEnvironmentHandle env = GetSqlEnvironment();
        return !env.IsEmpty() && env->IsDatabaseAttached();
    }
    bool IsHotFileAttached() override {
        const SqlEnvironmentHandle env = GetSqlEnvironment();
        return !env.IsEmpty() && env->IsHotFileAttached();
    }
    // Asks the application, not the SQL environment, so the answer can differ from
    // IsDatabaseAttached.
    bool IsApplicationConnected() override { return m_app.IsDatabaseConnected(); }
    void FetchPendingRowsAndDetach() override {
        // Fetching comes before the detach because rows still pending could not be read once the
        // connection is gone. It happens even without an SQL environment; only the detach needs
        // one.
        m_app.Session().Documents().FetchAllRows();
        const SqlEnvironmentHandle env = GetSqlEnvironment();
        if (!env.IsEmpty()) env->Detach();
    }
    void Reattach() override {
        const SqlEnvironmentHandle env = GetSqlEnvironment();
        if (!env.IsEmpty()) env->Reattach(nullptr, TRUE);
    }

private:
    CZelApp& m_app;
};

// The Database page's view of the connection: the SQL environment's
// isolation features, and whether the second isolation level is in use
// (settings-state entry 23).
class SqlDatabasePageEnvironment : public catdlg::IDatabasePageEnvironment {
public:
    bool IsDatabaseAttached() override {
        const SqlEnvironmentHandle env = GetSqlEnvironment();
        return !env.IsEmpty() && env->IsDatabaseAttached();
    }
    bool HasFeature(int nFeature) override {
        const SqlEnvironmentHandle env = GetSqlEnvironment();
        // Without an environment every feature reads as missing.
        return !env.IsEmpty() && env->GetFeature(nFeature);
    }
    bool SecondLevelInUse() override { return IsSettingStateOn(kSecondIsolationEntry) != FALSE; }

private:
    static constexpr int kSecondIsolationEntry = 23;
};

// The Filters page's editor: a filter expression of the catalog's items,
// an emptied editor meaning no filter.
class FilterExpressionEditor : public catdlg::IClassFilterEditor {
public:
    explicit FilterExpressionEditor(IWxModalRunner& runner) : m_runner(runner) {}
    bool EditFilter(wxWindow* pParent, const AtExpr* pCurrent, AtCatList*, std::unique_ptr<AtExpr>& rResult) override {
        ExpressionEditorSetup setup;
        setup.expression = pCurrent;
        setup.kind = AtExpr::KindFilter;
        setup.context.hasCatalog = TRUE;
        setup.caption = ZelGetString(IDS_USERCLASS_FILTER_TITLE);
        setup.emptyAllowed = TRUE;
        CExpressionEditorDlg dialog(pParent, m_runner, setup);
        // Any result but wxID_OK leaves rResult as it was, so the caller can tell a cancelled edit
        // from an emptied filter, which returns true.
        if (m_runner.Run(dialog, "user-class-filter") != wxID_OK) return false;
        rResult = dialog.GetExpression();
        return true;
    }

private:
    IWxModalRunner& m_runner;
};

}  // namespace

bool IsUserClassesCommandEnabled(CZelApp& app) {
    // The open test comes first so that the command state is gathered only for a session with a
    // catalog.
    return app.Session().IsCatalogOpen() &&
           IsCatalogCommandEnabled(catalogcmd::ID_CATALOG_USER_CLASSES, GatherCommandState(app.Session()));
}

void RunUserClassesCommand(CZelApp& app, wxWindow* pParent, IWxModalRunner& runner) {
    if (!app.Session().IsCatalogOpen()) return;
    FeatureMonitor feature(kUserClassesFeature);
    // Holds a pointer to feature, so it must be declared after it and end before it.
    MonitorScope scope(&feature);
    CatFile& catalog = app.Session().Catalog();
    DesktopUserClassesUi ui(app);
    SqlDatabasePageEnvironment database;
    FilterExpressionEditor filterEditor(runner);
    UserClassesPages pages;
    pages.database = &database;
    pages.filterEditor = &filterEditor;
    // What the catalog's database asks for at logon decides which logon
    // fields the Database page offers.
    const CatalogLogonInfo logon(&catalog, nullptr);
    // Comparing with FALSE gives real bool values, since brace initialisation rejects narrowing an
    // int to bool.
    pages.logonNeeds = catdlg::DatabaseLogonNeeds{logon.AsksDatabaseUser() != FALSE, logon.AsksDatabasePassword() != FALSE};
    // Kept classes may limit the active one differently: the open reports
    // run again under it; otherwise they only let go of what their catalog
    // references resolved to.
    if (RunUserClasses(pParent, runner, catalog, ui, pages))
        app.Session().Documents().ReapplyUserClass();
    else
        app.Session().Documents().RequeryCatalogDocuments();
    // Fetched only after the dialog, whatever its result. If either the admin or the list is null,
    // both caches stay as they are.
    auto* pAdmin = catalog.GetCatalogAdmin<AtCatalogAdmin>();
    CObject* pCatList = catalog.GetCatList<CObject>();
    if (pAdmin != nullptr && pCatList != nullptr) {
        RefreshFolderPermissionCache(catalog, *pCatList, *pAdmin);
        RefreshFolderSelectValuesCache(catalog, *pCatList, *pAdmin);
    }
}
