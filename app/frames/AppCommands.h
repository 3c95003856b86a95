// The application's commands beyond the File, Catalog and print commands of
// the main frame: Publish as HTML of the active report window, and the
// report, file, tools, launch and help commands of the application. The
// main frame offers each command here before its own.
#pragma once

class ChildFrame;
class CZelApp;
class IWxModalRunner;
class wxWindow;

struct AppCommandContext {
    CZelApp& app;
    IWxModalRunner& runner;
    wxWindow* pMainWindow;
    ChildFrame* pActive;  // the active report window, null when none
};

bool IsAppCommand(int nCommand);
bool IsAppCommandEnabled(int nCommand, const AppCommandContext& context);
// Whether the command shows a check mark, and which.
bool GetAppCommandCheck(int nCommand, bool& rbChecked);
void RunAppCommand(int nCommand, const AppCommandContext& context);
