/*
 * Takes a snapshot of the session's state and decides from it which catalog commands are enabled.
 * GatherCommandState reads the session, the SQL environment and the active user class once;
 * IsCatalogCommandEnabled and GetDatabaseMenuItem then work on that copy alone, so neither changes
 * the session. ReconcileDatabaseConnected is the one function here that writes to the session, and
 * its result shows only in a snapshot taken after it.
 */
#include "CatalogCommands.h"

#include <vector>

#include "CatalogDocuments.h"
#include "CatalogSession.h"
#include "PrefAccessors.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/SqlEnvironment.h"

// The ids are the catalog's own here.
using namespace catalogcmd;

// Fills the snapshot from the outside in and returns early where a level is absent. Fields not
// reached keep their false or zero defaults, so with no catalog open the rules see hasAdmin false
// and profileCount 0.
CatalogCommandState GatherCommandState(CatalogSession& session) {
    CatalogCommandState state;
    state.securityLoggedOn = session.Security().IsLoggedOn();
    state.anyDocument = session.Documents().HasDocuments();
    state.newCatalogDisabled = PrefGetRestrictedMode() != 0;
    state.connected = session.IsDatabaseConnected();
    SqlEnvironmentHandle env = GetSqlEnvironment();
    state.environmentExists = !env.IsEmpty();
    if (state.environmentExists) {
        state.databaseLayerReady = env->IsUsable() != FALSE;
        state.databaseAttached = env->IsDatabaseAttached() != FALSE;
    }
    if (!session.IsCatalogOpen()) return state;
    CatFile& catalog = session.Catalog();
    state.catalogOpen = true;
    state.openedReadOnly = catalog.IsOpenedReadOnly() != FALSE;
    AtRoot* pRoot = catalog.GetRoot();
    state.hasDatabaseObject = pRoot != nullptr && pRoot->GetDatabase() != nullptr;
    AtCatalogAdmin* pAdmin = catalog.GetCatalogAdmin();
    if (pAdmin == nullptr) return state;
    state.hasAdmin = true;
    state.hasMaster = pAdmin->HasMasterCatalog() != FALSE;
    state.creatorLoggedOn = pAdmin->IsCreatorLoggedOn() != FALSE;
    state.profileCount = pAdmin->GetCount();
    const AtGovernor& governor = pAdmin->GetActiveProfile()->GetGovernor();
    state.mayCreateReports = governor.CanCreateNewReports() != FALSE;
    state.mayModifyFolders = governor.CanAddOrModifyFolders() != FALSE;
    state.mayModifyUserClasses = governor.CanAddOrModifyUserClasses() != FALSE;
    // The creator may edit a catalog that has no master. With a master the preference must also be
    // 1; any other value leaves this false even for the creator.
    state.canEditCatalog = state.creatorLoggedOn && (!state.hasMaster || PrefGetCatalogEditOption() == 1);
    if (state.securityLoggedOn) {
        std::vector<int> ids;
        state.matchingClasses = session.Security().GetMatchingUserClasses(pAdmin, 256, ids);
    }
    return state;
}

bool IsCatalogCommandEnabled(UINT nCommand, const CatalogCommandState& s) {
    const bool bEditable = s.catalogOpen && !s.openedReadOnly;
    switch (nCommand) {
    case ID_CATALOG_OPEN: return !s.catalogOpen;
    case ID_CATALOG_CLOSE: return s.catalogOpen;
    case ID_CATALOG_UPDATE: return s.catalogOpen && s.hasMaster && !s.anyDocument && !s.openedReadOnly;
    case ID_CATALOG_NEW: return !s.catalogOpen && !s.newCatalogDisabled;
    case ID_CATALOG_PROPERTIES: return bEditable && s.hasAdmin;
    case ID_CATALOG_TABLES: return bEditable && s.canEditCatalog && !s.anyDocument;
    case ID_CATALOG_JOINS: return bEditable && s.canEditCatalog;
    case ID_CATALOG_FOLDERS: return bEditable && !s.anyDocument && s.mayCreateReports && s.mayModifyFolders;
    case ID_CATALOG_USER_CLASSES: return bEditable && s.hasAdmin && (s.mayModifyUserClasses || s.creatorLoggedOn);
    case ID_CATALOG_CONTENTS_REPORT:
    case ID_CATALOG_GENERATE_REPORTS: return s.catalogOpen;
    // The controller edits database definitions, not the catalog: it stays
    // open to a read-only catalog only for looking.
    case ID_CATALOG_DATABASES: return true;
    case ID_CATALOG_CHANGE_USER_CLASS:
        if (!s.catalogOpen) return s.securityLoggedOn;
        // A change needs somewhere to go: one class gives 1 > 1 and stays disabled, two enable it.
        // Under a security logon only the classes matched to that user count, not the whole
        // catalog's.
        return s.securityLoggedOn ? s.matchingClasses > 1 : s.profileCount > 1;
    case ID_CATALOG_DISCONNECT: return s.catalogOpen && s.hasDatabaseObject;
    case ID_CATALOG_CONNECT: return s.catalogOpen && s.hasDatabaseObject && s.environmentExists && s.databaseLayerReady;
    // The tool bar has a button for each direction, so these rules test the connected mark. The
    // menu rules above leave it out because GetDatabaseMenuItem already picks the one item to
    // show.
    case ID_TOOLBAR_DISCONNECT: return s.connected && s.catalogOpen && s.hasDatabaseObject;
    case ID_TOOLBAR_CONNECT:
        return !s.connected && s.catalogOpen && s.hasDatabaseObject && s.environmentExists && s.databaseLayerReady;
    case ID_CHANGE_PASSWORD: return true;
    default: return false;
    }
}

DatabaseMenuItem GetDatabaseMenuItem(const CatalogCommandState& s) {
    if (s.connected) return {ID_CATALOG_DISCONNECT, IDS_MENU_DISCONNECT};
    return {ID_CATALOG_CONNECT, IDS_MENU_CONNECT};
}

void ReconcileDatabaseConnected(CatalogSession& session) {
    SqlEnvironmentHandle env = GetSqlEnvironment();
    // The handle is tested first because it may be empty; no environment counts as not attached.
    const bool bAttached = !env.IsEmpty() && env->IsDatabaseAttached();
    if (!session.IsDatabaseConnected() && bAttached) session.SetDatabaseConnected(true);
    // A class that minimizes connect time keeps its mark while detached, since its connection is
    // made when a query needs it.
    if (session.IsDatabaseConnected() && !bAttached && session.GetConnectTimePolicy() != CONNECT_MINIMIZE_TIME)
        session.SetDatabaseConnected(false);
}
