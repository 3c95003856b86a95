#include "UserClassesCommand.h"

#include "CatalogCommands.h"
#include "CatalogDocuments.h"
#include "CatalogSession.h"
#include "services/monitor/UsageMonitor.h"
#include "ZelApp.h"
#include "ZelMessageBox.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/NodeVisitors.h"
#include "data/sql/SqlEnvironment.h"
#include "dialogs/catalog/UserClassesDialog.h"
#include "dialogs/catalog/model/UserClasses.h"

namespace {

// The feature the usage monitor counts for the dialog.
constexpr int kUserClassesFeature = 9;

class DesktopUserClassesUi : public catdlg::IUserClassesUi {
public:
    explicit DesktopUserClassesUi(CZelApp& app) : m_app(app) {}
    void Message(UINT nTextId, UINT nStyle, const std::string& insert) override {
        ZelMessageBoxById(nTextId, MB_OK | nStyle, insert.empty() ? nullptr : insert.c_str());
    }
    bool IsDatabaseAttached() override {
        const SqlEnvironmentHandle env = GetSqlEnvironment();
        return !env.IsEmpty() && env->IsDatabaseAttached();
    }
    bool IsHotFileAttached() override {
        const SqlEnvironmentHandle env = GetSqlEnvironment();
        return !env.IsEmpty() && env->IsHotFileAttached();
    }
    bool IsApplicationConnected() override { return m_app.IsDatabaseConnected(); }
    void FetchPendingRowsAndDetach() override {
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

}  // namespace

bool IsUserClassesCommandEnabled(CZelApp& app) {
    return app.Session().IsCatalogOpen() &&
           IsCatalogCommandEnabled(ID_CATALOG_USER_CLASSES, GatherCommandState(app.Session()));
}

void RunUserClassesCommand(CZelApp& app, wxWindow* pParent, IWxModalRunner& runner) {
    if (!app.Session().IsCatalogOpen()) return;
    FeatureMonitor feature(kUserClassesFeature);
    MonitorScope scope(&feature);
    CatFile& catalog = app.Session().Catalog();
    DesktopUserClassesUi ui(app);
    RunUserClasses(pParent, runner, catalog, ui);
    auto* pAdmin = catalog.GetCatalogAdmin<AtCatalogAdmin>();
    CObject* pCatList = catalog.GetCatList<CObject>();
    if (pAdmin != nullptr && pCatList != nullptr) {
        RefreshFolderPermissionCache(catalog, *pCatList, *pAdmin);
        RefreshFolderSelectValuesCache(catalog, *pCatList, *pAdmin);
    }
}
