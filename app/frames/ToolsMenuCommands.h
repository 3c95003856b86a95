// The Tools menu of the main window: Options (the preferences dialog),
// Customize Tool Bars (the modeless customisation dialog), Macros (the
// macro file dialog), Import Web Query (the web-query library) and the
// external tools (app/ExternalTools.h, run as the application's commands). The
// frame's menu builder adds the menu and its command switch routes the
// commands here.
#pragma once

#include <vector>

#include "WxMenus.h"

class CMainFrame;
class CZelApp;
class IWxModalRunner;

// The menus' ids (below the toolkit's limit of menu ids) of the commands
// 39910 (Options), 40050 (Customize) and 40000 (Macros).
constexpr int ID_TOOLS_OPTIONS = 24910;
constexpr int ID_TOOLS_CUSTOMIZE = 24050;
constexpr int ID_TOOLS_MACROS = 24000;
// 40002 (Import Web Query).
constexpr int ID_TOOLS_IMPORT_WEB_QUERY = 24002;

// Appends the Tools menu (the frame's builder calls it just before it adds
// the Help menu).
void AddToolsMenu(std::vector<ZelMenuPopup>& menus);

bool IsToolsMenuCommand(int nCommand);
void RunToolsMenuCommand(int nCommand, CMainFrame& frame, CZelApp& app, IWxModalRunner& runner);
