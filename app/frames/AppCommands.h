// The application's commands beyond the File, Catalog and print commands of
// the main frame: Publish as HTML of the active report window, and the
// report, file, tools, launch and help commands of the application. The
// main frame offers each command here before its own.
#pragma once

#include "wintypes.h"

class ChildFrame;
class IProgramStarter;
class CZelApp;
class IWxModalRunner;
class wxWindow;

// The menus' ids (below the toolkit's limit of menu ids) of the
// application's commands 41084 (Report New), 40004 (the companion program),
// the external tools,
// 39940 (Snap to Grid), 40030, 40031 and 40032 (the support and
// documentation files) and 57666..57668 (help).
constexpr int ID_REPORT_NEW = 21084;
constexpr int ID_TOOLS_COMPANION = 20004;
constexpr int ID_TOOLS_SNAP_TO_GRID = 19940;
// The external tools 40006, 40005, 41035, 41047 and 41074 (the Tools menu).
constexpr int ID_TOOLS_EXTERNAL_FIRST = 20006;
constexpr int ID_TOOLS_EXTERNAL_SECOND = 20005;
constexpr int ID_TOOLS_PROGRAM = 21035;
constexpr int ID_TOOLS_FOLDER_PROGRAM = 21047;
constexpr int ID_TOOLS_SECOND_FOLDER_PROGRAM = 21074;
constexpr int ID_HELP_SUPPORT = 20030;
constexpr int ID_HELP_README = 20031;
constexpr int ID_HELP_RELEASE_NOTES = 20032;
constexpr int ID_HELP_INDEX = 27666;
constexpr int ID_HELP_FINDER = 27667;
constexpr int ID_HELP_USING = 27668;
// Context help (with Ctrl: the help index).
constexpr int ID_HELP_CONTEXT = 27669;

struct AppCommandContext {
    CZelApp& app;
    IWxModalRunner& runner;
    wxWindow* pMainWindow;
    ChildFrame* pActive;  // the active report window, null when none
};

bool IsAppCommand(int nCommand);
bool IsAppCommandEnabled(int nCommand, const AppCommandContext& context);
void RunAppCommand(int nCommand, const AppCommandContext& context);

// The help topic of a window or command (the print preview's Help button).
void ShowHelpContext(DWORD dwContext);
// Where programs and documents are started (ZelService<IProgramStarter>:
// not owned, null uninstalls; InstallApplicationServices installs the
// desktop's, tests record them).
void SetAppProgramStarter(IProgramStarter* pStarter);
// The starter the commands use; raises the not-built error when none is
// installed.
IProgramStarter& AppProgramStarter();
