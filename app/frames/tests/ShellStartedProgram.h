// The desktop program as the shell starts it, for the window tests that walk
// a user's road: its own windows, dialogs and catalog dialogs, nothing
// answered in code. A test program holds one beside what it prepares (a
// database, a catalog) and starts it once that is in place.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppInstance.h"
#include "app/ZelApp.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopCatalogSessionUi.h"
#include "app/frames/DesktopPrinterDevice.h"

struct ShellStartedProgram {
    DesktopAppWindows windows;
    LocalInstanceChannel instances;
    DesktopPrinterDevice printer;
    DesktopCatalogSessionUi sessionUi{windows, [this] { return windows.GetMainWindow(); },
                                      [this](const std::string& text) { windows.ShowCatalogText(text); }};
    std::unique_ptr<CZelApp> app;

    ShellStartedProgram() = default;
    ShellStartedProgram(const ShellStartedProgram&) = delete;
    ShellStartedProgram& operator=(const ShellStartedProgram&) = delete;
    ~ShellStartedProgram() { Exit(); }

    // Starts the program with its command line (without the program's name).
    bool Start(const std::vector<std::string>& args) {
        app = std::make_unique<CZelApp>(APP_START_NORMAL,
                                        AppParts{windows, instances, printer, sessionUi, windows.Reports()});
        return app->InitInstance(args) != FALSE;
    }
    void Exit() {
        if (app) app->ExitInstance();
        app.reset();
    }

    // A folder of the test's own under its configuration home, which also
    // holds the program's security and site key files.
    static std::filesystem::path PrepareHome(const char* lpszName) {
        const std::filesystem::path folder = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / lpszName;
        std::filesystem::create_directories(folder);
        setenv("ZEL_SECURITY_FILE", (folder / "security.txt").c_str(), 1);
        setenv("ZEL_SITE_KEY_FILE", (folder / "site.key").c_str(), 1);
        return folder;
    }
};
