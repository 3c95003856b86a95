#include "ZelvorantEntries.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "app/AppInstance.h"
#include "app/CatalogSessionUi.h"
#include "app/ZelApp.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopCatalogSessionUi.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "automation/AppAutoStartup.h"
#include "automation/BatchRun.h"
#include "app/ApplicationServices.h"

#include <iostream>

// The application as the shell sees it: made with the run mode, run over
// the command line, destroyed. The program's own forms of the windows, the
// other instance, the printer and the catalog dialogs stand behind it.
class ZelShellApplication {
public:
    explicit ZelShellApplication(int runMode) : m_runMode(runMode) {}

    int Run(int argc, char** argv);
    static int IsFirstInstance();

private:
    int m_runMode = 0;
};

int ZelShellApplication::Run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    DesktopAppWindows windows;
    LocalInstanceChannel instances;
    DesktopPrinterDevice printer;
    DesktopCatalogSessionUi sessionUi(
        windows, [&windows] { return windows.GetMainWindow(); },
        [&windows](const std::string& text) { windows.ShowCatalogText(text); });
    ProgramAutomation automation;
    CZelApp app(m_runMode, AppParts{windows, instances, printer, sessionUi, windows.Reports(), nullptr, &automation});
    // The shut-down runs however the start ended, also when a step raised.
    struct ExitOnLeave {
        CZelApp& app;
        bool bDone = false;
        ~ExitOnLeave() {
            if (bDone) return;
            try {
                app.ExitInstance();
            } catch (const CException&) {
            }
        }
    } exitOnLeave{app};
    if (app.InitInstance(args)) windows.RunMessageLoop();
    exitOnLeave.bDone = true;
    const int rc = app.ExitInstance();
    // Without a display nothing ran: a failure, not a finished session.
    return windows.IsDisplayUnavailable() ? 1 : rc;
}

int ZelShellApplication::IsFirstInstance() {
    // Another instance holding the lock is no reason to stop here: the
    // application's start finds it too and hands it this start's file.
    return 1;
}

namespace {

// The entries are the library's boundary: an error raised below them is
// reported here (standard error) and answered as -1, never let through to
// the shell program.
template <class Fn>
int Guarded(Fn fn) {
    try {
        return fn();
    } catch (const CException& e) {
        std::fprintf(stderr, "zelvorant: %s\n", e.GetErrorMessageText().GetString());
    }
    return -1;
}

}  // namespace

extern "C" {

// The start-up installs the services and the shut-down ends them.
void* ZelvorantCreateApplication(int runMode) { return new ZelShellApplication(runMode); }

int ZelvorantRunApplication(void* app, int argc, char** argv) {
    if (!app) return 1;
    const int rc = Guarded([&] { return static_cast<ZelShellApplication*>(app)->Run(argc, argv); });
    return rc < 0 ? 1 : rc;
}

int ZelvorantRunScript(const char* scriptPath, int nAnswers, const char* const* answers) {
    BatchRunRequest request;
    request.scriptPath = scriptPath != nullptr ? scriptPath : "";
    for (int i = 0; i < nAnswers; ++i) {
        std::pair<std::string, std::string> answer;
        if (answers[i] == nullptr || !ParseBatchAnswer(answers[i], answer)) return 1;
        request.answers.push_back(answer);
    }
    const int rc = Guarded([&] {
        InstallApplicationServices();
        return RunBatchScript(request, std::cerr);
    });
    return rc < 0 ? 1 : rc;
}

void ZelvorantDestroyApplication(void* app) { delete static_cast<ZelShellApplication*>(app); }

int ZelvorantIsFirstInstance() { return Guarded([] { return ZelShellApplication::IsFirstInstance(); }); }

}  // extern "C"
