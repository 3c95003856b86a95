/*
 * Builds the main frame's menus as plain data, popup by popup from left to right, in a fresh list
 * for each call. One flag picks the set: with a report, the File popup gains the commands that
 * need a document, and a Window popup takes the place of the View popup built here. The Catalog
 * and Tools popups come from other modules, and no command is enabled or run here.
 */
#include "FrameCommands.h"

#include "AppCommands.h"
#include "CatalogMenu.h"
#include "HtmlPublishDialogs.h"
#include "PrintCommands.h"
#include "ToolsMenuCommands.h"
#include "ZelTextIds.h"

std::vector<ZelMenuPopup> MainFrameMenus(bool bWithReport) {
    std::vector<ZelMenuPopup> menus;
    ZelMenuPopup file{IDS_MENU_FILE,
                      {{ID_FILE_NEW, IDS_MENU_FILE_NEW}, {ID_REPORT_NEW, IDS_MENU_REPORT_NEW}, {ID_FILE_OPEN, IDS_MENU_FILE_OPEN}}};
    // These items go in between Open and the part of the File popup that both sets share, so the
    // order of the push_back calls is the order on screen.
    if (bWithReport) {
        file.items.push_back({ID_FILE_CLOSE, IDS_MENU_FILE_CLOSE});
        // An entry of two zeros has neither command nor text; it parts two groups.
        file.items.push_back({0, 0});
        file.items.push_back({ID_FILE_SAVE, IDS_MENU_FILE_SAVE});
        file.items.push_back({ID_FILE_SAVE_AS, IDS_MENU_FILE_SAVE_AS});
        file.items.push_back({ID_FILE_SEND_MAIL, IDS_MENU_FILE_SEND_MAIL});
        file.items.push_back({0, 0});
        file.items.push_back({ID_FILE_PRINT, IDS_MENU_FILE_PRINT});
        file.items.push_back({ID_FILE_PRINT_DIRECT, IDS_MENU_FILE_PRINT_DIRECT});
        file.items.push_back({ID_FILE_PRINT_PREVIEW, IDS_MENU_FILE_PRINT_PREVIEW});
        file.items.push_back({ID_FILE_PRINT_SETUP, IDS_MENU_FILE_PRINT_SETUP});
        file.items.push_back({0, 0});
        file.items.push_back({ID_FILE_PUBLISH_HTML, IDS_MENU_FILE_PUBLISH_HTML});
        file.items.push_back({ID_FILE_PROPERTIES, IDS_MENU_FILE_PROPERTIES});
    }
    file.items.push_back({0, 0});
    file.items.push_back({ID_TOOLS_COMPANION, IDS_MENU_TOOLS_COMPANION});
    file.items.push_back({ID_TOOLS_SNAP_TO_GRID, IDS_MENU_TOOLS_SNAP_TO_GRID});
    file.items.push_back({0, 0});
    file.items.push_back({ID_APP_EXIT, IDS_MENU_FILE_EXIT});
    // The popup is copied into the list, so items added to the local one after this line would not
    // show.
    menus.push_back(file);
    menus.push_back(CatalogMenu());
    // Without a report the main window's View menu holds its bars; a report
    // window's View menu holds them after the view's own items.
    if (!bWithReport) menus.push_back({IDS_MENU_VIEW, {{ID_VIEW_STATUS_BAR, IDS_MENU_VIEW_STATUS_BAR, true}}});
    if (bWithReport) menus.push_back({IDS_MENU_WINDOW, {{ID_NEXT_PANE, IDS_MENU_WINDOW_NEXT}}});
    // It works on the list built so far, so its place in the sequence matters: after Window,
    // before Help.
    AddToolsMenu(menus);
    menus.push_back({IDS_MENU_HELP,
                     {{ID_HELP_INDEX, IDS_MENU_HELP_INDEX},
                      {ID_HELP_FINDER, IDS_MENU_HELP_FINDER},
                      {ID_HELP_USING, IDS_MENU_HELP_USING},
                      {ID_HELP_CONTEXT, IDS_MENU_HELP_CONTEXT},
                      {0, 0},
                      {ID_HELP_README, IDS_MENU_HELP_README},
                      {ID_HELP_RELEASE_NOTES, IDS_MENU_HELP_RELEASE_NOTES},
                      {ID_HELP_SUPPORT, IDS_MENU_HELP_SUPPORT},
                      {0, 0},
                      {ID_APP_ABOUT, IDS_MENU_HELP_ABOUT}}});
    return menus;
}
