// The Catalog menu of the main window: its items, each enabled by the
// catalog commands' rules (app/CatalogCommands.h), the database item that
// reads Connect or Disconnect as the session stands, and the commands the
// catalog session runs itself (Update from the master catalog, Change User
// Class, Connect, Disconnect, Change Password). The administration dialogs
// are run by the main frame.
#pragma once

#include <vector>

#include "WxMenus.h"

class CZelApp;
class wxUpdateUIEvent;

// The program's ids of the items the session runs (below the toolkit's
// limit of menu ids).
constexpr int ID_CATALOG_UPDATE_FROM_MASTER = 20114;
constexpr int ID_CATALOG_CHANGE_USER_CLASS = 20115;
// Connect or Disconnect, as the session stands.
constexpr int ID_CATALOG_DATABASE_ITEM = 20116;
constexpr int ID_CATALOG_CHANGE_PASSWORD = 20118;
constexpr int ID_CATALOG_DATABASES = 20119;
// The tool bar's own Connect and Disconnect buttons.
constexpr int ID_CATALOG_CONNECT_BUTTON = 20105;
constexpr int ID_CATALOG_DISCONNECT_BUTTON = 20110;

ZelMenuPopup CatalogMenu();

// Whether the id is one of the Catalog menu's or the catalog buttons'.
bool IsCatalogMenuCommand(int nCommand);
// The catalog command's rule for the session as it stands.
bool IsCatalogMenuCommandEnabled(int nCommand, CZelApp& app);
// The database item's text follows the session; the others keep theirs.
void UpdateCatalogMenuItem(wxUpdateUIEvent& event, CZelApp& app);
// Runs the commands the session runs itself; false for the others (the
// administration dialogs, which the main frame runs).
bool RunCatalogSessionCommand(int nCommand, CZelApp& app);
