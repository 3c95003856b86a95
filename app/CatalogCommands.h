// The catalog commands of the application and when each is enabled: Open,
// Close, Update, the user-class change, Connect and Disconnect (menu and tool
// bar), the password change and the catalog administration commands. The
// enable rules read a snapshot of the session (CatalogCommandState), so that
// they are plain decisions; the menu item that alternates between Connect and
// Disconnect is a model too (DatabaseMenuItem). Reconciling the connected
// mark with the environment is a step of its own (ReconcileDatabaseConnected),
// never a side effect of asking whether a command is enabled.
#pragma once

#include "wintypes.h"

class CatalogSession;

// Command ids (in a namespace of their own: the windows' menus have
// program ids of the same names).
namespace catalogcmd {
constexpr UINT ID_CATALOG_OPEN = 39980;
constexpr UINT ID_CATALOG_UPDATE = 39981;
constexpr UINT ID_CATALOG_CONNECT = 39982;
constexpr UINT ID_CATALOG_CHANGE_USER_CLASS = 39983;
constexpr UINT ID_CATALOG_FOLDERS = 39984;
constexpr UINT ID_CATALOG_NEW = 39985;
constexpr UINT ID_CATALOG_USER_CLASSES = 39986;
constexpr UINT ID_CATALOG_PROPERTIES = 39987;
constexpr UINT ID_CATALOG_TABLES = 39988;
constexpr UINT ID_CATALOG_CONTENTS_REPORT = 39990;
constexpr UINT ID_CATALOG_JOINS = 39991;
constexpr UINT ID_CATALOG_DATABASES = 39992;
constexpr UINT ID_CATALOG_GENERATE_REPORTS = 39993;
constexpr UINT ID_CATALOG_DISCONNECT = 39904;
constexpr UINT ID_CHANGE_PASSWORD = 39939;
constexpr UINT ID_CATALOG_CLOSE = 40028;
constexpr UINT ID_TOOLBAR_CONNECT = 41027;
constexpr UINT ID_TOOLBAR_DISCONNECT = 41028;
}  // namespace catalogcmd

struct CatalogCommandState {
    bool catalogOpen = false;
    bool openedReadOnly = false;
    bool hasAdmin = false;
    bool canEditCatalog = false;      // admin, creator logged on, and no master or editing allowed
    bool anyDocument = false;         // the document template holds a report
    bool mayCreateReports = false;    // governor entry 12 of the active class
    bool mayModifyFolders = false;    // governor entry 13
    bool mayModifyUserClasses = false;
    bool creatorLoggedOn = false;
    bool newCatalogDisabled = false;  // the preference that turns Catalog > New off
    bool hasMaster = false;
    bool securityLoggedOn = false;
    int matchingClasses = 0;          // the logged-on user's classes in the catalog
    int profileCount = 0;             // the catalog's user classes
    bool hasDatabaseObject = false;
    bool environmentExists = false;
    bool databaseLayerReady = false;
    bool databaseAttached = false;
    bool connected = false;           // the session's connected mark
};

CatalogCommandState GatherCommandState(CatalogSession& session);
bool IsCatalogCommandEnabled(UINT nCommand, const CatalogCommandState& state);

// The Catalog menu's database item: Connect or Disconnect, with its text.
struct DatabaseMenuItem {
    UINT command;
    UINT textId;
};
DatabaseMenuItem GetDatabaseMenuItem(const CatalogCommandState& state);

// Brings the session's connected mark in line with the environment: set
// while a database is attached; cleared while none is, unless the class
// connects on demand (minimized connect time).
void ReconcileDatabaseConnected(CatalogSession& session);
