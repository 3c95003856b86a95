/*
 * Ties the items of the Catalog menu and the two database buttons to the catalog session. Enabling
 * goes through a table that leads from the program's id to a catalog command, whose rule is then
 * asked about a freshly gathered session state. The database item has no fixed command, so its
 * rule, its text and its action come from GetDatabaseMenuItem instead. Running covers the commands
 * the session does itself and returns false for the rest.
 */
#include "CatalogMenu.h"

#include <wx/event.h>

#include <iterator>

#include "FrameCommands.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/CatalogCommands.h"
#include "app/CatalogSession.h"
#include "app/ZelApp.h"

namespace {

// The program's id of each item and the catalog command whose rule
// enables it.
struct CatalogItem {
    int nCommand;
    UINT nCatalogCommand;
};

// ID_CATALOG_DATABASE_ITEM is left out because its command changes with the session. The Connect
// and Disconnect buttons are listed here though the menu does not show them. An id added to the
// menu also needs an entry here, or it is not taken for a catalog command.
const CatalogItem kItems[] = {
    {ID_CATALOG_NEW_DIALOG, catalogcmd::ID_CATALOG_NEW},
    {ID_CATALOG_OPEN, catalogcmd::ID_CATALOG_OPEN},
    {ID_CATALOG_CLOSE, catalogcmd::ID_CATALOG_CLOSE},
    {ID_CATALOG_UPDATE_FROM_MASTER, catalogcmd::ID_CATALOG_UPDATE},
    {ID_CATALOG_CHANGE_USER_CLASS, catalogcmd::ID_CATALOG_CHANGE_USER_CLASS},
    {ID_CATALOG_CHANGE_PASSWORD, catalogcmd::ID_CHANGE_PASSWORD},
    {ID_CATALOG_PROPERTIES, catalogcmd::ID_CATALOG_PROPERTIES},
    {ID_CATALOG_TABLES, catalogcmd::ID_CATALOG_TABLES},
    {ID_CATALOG_JOINS, catalogcmd::ID_CATALOG_JOINS},
    {ID_CATALOG_FOLDERS, catalogcmd::ID_CATALOG_FOLDERS},
    {ID_CATALOG_USER_CLASSES_DIALOG, catalogcmd::ID_CATALOG_USER_CLASSES},
    {ID_CATALOG_DATABASES, catalogcmd::ID_CATALOG_DATABASES},
    {ID_CATALOG_CONTENTS_REPORT_DIALOG, catalogcmd::ID_CATALOG_CONTENTS_REPORT},
    {ID_CATALOG_GENERATE_REPORTS_DIALOG, catalogcmd::ID_CATALOG_GENERATE_REPORTS},
    {ID_CATALOG_CONNECT_BUTTON, catalogcmd::ID_TOOLBAR_CONNECT},
    {ID_CATALOG_DISCONNECT_BUTTON, catalogcmd::ID_TOOLBAR_DISCONNECT},
};

const CatalogItem* FindItem(int nCommand) {
    for (const CatalogItem& item : kItems)
        if (item.nCommand == nCommand) return &item;
    return nullptr;
}

}  // namespace

ZelMenuPopup CatalogMenu() {
    return {IDS_MENU_CATALOG,
            {{ID_CATALOG_NEW_DIALOG, IDS_MENU_CATALOG_NEW},
             {ID_CATALOG_OPEN, IDS_MENU_CATALOG_OPEN},
             {ID_CATALOG_CLOSE, IDS_MENU_CATALOG_CLOSE},
             {ID_CATALOG_UPDATE_FROM_MASTER, IDS_MENU_CATALOG_UPDATE},
             {0, 0},
             {ID_CATALOG_CHANGE_USER_CLASS, IDS_MENU_CATALOG_CHANGE_CLASS},
             {ID_CATALOG_DATABASE_ITEM, IDS_MENU_CONNECT},
             {ID_CATALOG_CHANGE_PASSWORD, IDS_MENU_CATALOG_CHANGE_PASSWORD},
             {0, 0},
             {ID_CATALOG_PROPERTIES, IDS_MENU_CATALOG_PROPERTIES},
             {ID_CATALOG_TABLES, IDS_MENU_CATALOG_TABLES},
             {ID_CATALOG_JOINS, IDS_MENU_CATALOG_JOINS},
             {ID_CATALOG_FOLDERS, IDS_MENU_CATALOG_FOLDERS},
             {ID_CATALOG_USER_CLASSES_DIALOG, IDS_MENU_USER_CLASSES},
             {ID_CATALOG_DATABASES, IDS_MENU_CATALOG_DATABASES},
             {0, 0},
             {ID_CATALOG_CONTENTS_REPORT_DIALOG, IDS_MENU_CATALOG_CONTENTS_REPORT},
             {ID_CATALOG_GENERATE_REPORTS_DIALOG, IDS_MENU_CATALOG_GENERATE_REPORTS}}};
}

bool IsCatalogMenuCommand(int nCommand) { return nCommand == ID_CATALOG_DATABASE_ITEM || FindItem(nCommand) != nullptr; }

bool IsCatalogMenuCommandEnabled(int nCommand, CZelApp& app) {
    // The state is gathered anew at each call, so the answer follows the session; an id that is
    // not in the table is answered as disabled.
    const CatalogCommandState state = GatherCommandState(app.Session());
    if (nCommand == ID_CATALOG_DATABASE_ITEM) return IsCatalogCommandEnabled(GetDatabaseMenuItem(state).command, state);
    const CatalogItem* pItem = FindItem(nCommand);
    return pItem != nullptr && IsCatalogCommandEnabled(pItem->nCatalogCommand, state);
}

void UpdateCatalogMenuItem(wxUpdateUIEvent& event, CZelApp& app) {
    if (event.GetId() != ID_CATALOG_DATABASE_ITEM) return;
    // The connected mark follows the environment before the item shows it.
    ReconcileDatabaseConnected(app.Session());
    // Taken after the reconcile, since a state gathered earlier could still carry the old mark.
    const DatabaseMenuItem item = GetDatabaseMenuItem(GatherCommandState(app.Session()));
    event.SetText(wxString::FromUTF8(ZelGetString(item.textId)));
}

// True says that the id was one of the session's, not that the action succeeded: nothing is
// checked here about its outcome.
bool RunCatalogSessionCommand(int nCommand, CZelApp& app) {
    CatalogSession& session = app.Session();
    switch (nCommand) {
    case ID_CATALOG_UPDATE_FROM_MASTER: session.OnCatalogUpdateFromMaster(); return true;
    case ID_CATALOG_CHANGE_USER_CLASS: session.OnChangeUserClass(); return true;
    case ID_CATALOG_CHANGE_PASSWORD: session.OnChangePassword(); return true;
    case ID_CATALOG_CONNECT_BUTTON: session.OnConnectDatabase(); return true;
    case ID_CATALOG_DISCONNECT_BUTTON: session.OnDisconnectDatabase(); return true;
    case ID_CATALOG_DATABASE_ITEM:
        // The same lookup that gives the item its text picks the action: when it yields
        // ID_CATALOG_DISCONNECT the session disconnects, and with any other command it connects.
        if (GetDatabaseMenuItem(GatherCommandState(session)).command == catalogcmd::ID_CATALOG_DISCONNECT)
            session.OnDisconnectDatabase();
        else
            session.OnConnectDatabase();
        return true;
    default: return false;
    }
}
