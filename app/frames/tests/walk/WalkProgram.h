// The program the menu walk drives: started as the shell starts it (the
// desktop windows, the catalog dialogs, the printer) on the report the main
// job saves, its catalog over the job's SQLite database. Its start is
// answered (the database definition added, the logon for the creator class
// with the database connected, the order year 2021); from then on every
// dialog shows and is closed with Escape. Programs and documents it starts
// are recorded, never started.
#pragma once

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProductServices.h"
#include "ZelRunProgram.h"
#include "app/AppInstance.h"
#include "app/AppToolCommands.h"
#include "app/CatalogSession.h"
#include "app/ZelApp.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopCatalogSessionUi.h"
#include "app/frames/AppCommands.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/tests/ProgramAnswers.h"
#include "app/frames/tests/RecordingStarter.h"
#include "app/frames/tests/walk/WalkInput.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace walk {

// What the program asked to start instead of starting it.
using RecordingStarter = ::RecordingStarter;

// The logon of the start: the creator class, connected to the database; -1
// for any other dialog.
inline int AnswerLogon(wxDialog& dialog, const std::string& name) {
    if (name != "logon") return -1;
    auto* pClass = dynamic_cast<wxComboBox*>(dialog.FindWindow(kLogonClassId));
    auto* pConnect = dynamic_cast<wxCheckBox*>(dialog.FindWindow(kLogonConnectId));
    if (pClass == nullptr || pConnect == nullptr) return wxID_CANCEL;
    pClass->SetValue(AtCatalogAdmin::CreatorName().GetString());
    pConnect->SetValue(true);
    return wxID_OK;
}

struct WalkProgram {
    BrnTestDb sqlite;
    std::filesystem::path folder;
    std::string report;
    std::string catalog;
    std::string why;
    EscapingRunner runner;
    RecordingStarter starter;
    DesktopAppWindows windows;
    LocalInstanceChannel instances;
    DesktopPrinterDevice printer;
    std::unique_ptr<DesktopCatalogSessionUi> sessionUi;
    std::unique_ptr<CZelApp> app;
    bool bStarted = false;
    bool bEnded = false;

    WalkProgram() {
        folder = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "walk";
        std::filesystem::create_directories(folder);
        setenv("ZEL_SECURITY_FILE", (folder / "security.txt").c_str(), 1);
        setenv("ZEL_SITE_KEY_FILE", (folder / "site.key").c_str(), 1);
        InstallProductServices();
        if (!sqlite.Create("SQLite", why)) return;
        const zeltest::ProgramRun job = zeltest::RunProgram(
            {std::string(ZEL_TEST_BIN_DIR) + "/zelsample", "--answer", "2021", sqlite.connect, folder.string()});
        if (job.status != 0) {
            why = "the main job failed (" + std::to_string(job.status) + "): " + job.err;
            return;
        }
        report = (folder / "sample-report.zmr").string();
        catalog = (folder / "sample.cat").string();
        runner.answers = [](wxDialog& dialog, const std::string& name) -> int {
            if (name == "message") return wxID_YES;  // the job's database definition, added here
            if (name == "run-prompts") return AnswerOrderYearPrompt(dialog);
            return AnswerLogon(dialog, name);
        };
        windows.SetModalRunner(&runner);
        SetAppProgramStarter(&starter);
        sessionUi = std::make_unique<DesktopCatalogSessionUi>(
            windows, [this] { return windows.GetMainWindow(); },
            [this](const std::string& text) { windows.ShowCatalogText(text); });
        app = std::make_unique<CZelApp>(APP_START_NORMAL,
                                        AppParts{windows, instances, printer, *sessionUi, windows.Reports()});
        bStarted = app->InitInstance({"-NoSplash", report}) != FALSE;
    }
    ~WalkProgram() {
        if (app && !bEnded) app->ExitInstance();
        app.reset();
        SetAppProgramStarter(nullptr);
        sqlite.Destroy();
    }
    WalkProgram(const WalkProgram&) = delete;
    WalkProgram& operator=(const WalkProgram&) = delete;
};

}  // namespace walk
