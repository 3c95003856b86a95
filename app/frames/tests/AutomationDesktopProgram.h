// What the window tests of the desktop program driven over a session bus
// share: a bus of the test's own, the program as the shell starts it (its
// automation with it) on the command line the test gives, over the sample
// database, catalog and two form reports, its dialogs recorded and
// answered by the test, and the calls of a second process
// (zel_bus_call_client, one connection for a run of calls).
#pragma once

#include <gtest/gtest.h>

#include <glib.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProductServices.h"
#include "ReportDocumentUi.h"
#include "SampleCatalog.h"
#include "SampleCatalogSession.h"
#include "SampleDatabase.h"
#include "SampleFormReport.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "SavedFormReport.h"
#include "ZelRunProgram.h"
#include "app/AppInstance.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "automation/AppAutoStartup.h"
#include "automation/SessionBusAutomation.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace zeltest {

// The dialogs the program shows are recorded and answered by the test's
// handlers (cancelled without one): nobody sits at the virtual screen.
class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog&, const std::string& name) override {
        asked.push_back(name);
        auto handler = handlers.find(name);
        return handler != handlers.end() ? handler->second() : wxID_CANCEL;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& a : asked) n += a == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> asked;
    std::map<std::string, std::function<int()>> handlers;
};

// A session bus of the test's own, up before the program starts so that
// the program's automation takes its names on it.
struct TestBus {
    std::string address;
    int nDaemon = 0;
    std::string why;
    TestBus() {
        gchar* pDaemon = g_find_program_in_path("dbus-daemon");
        const std::string program = pDaemon != nullptr ? pDaemon : "dbus-daemon";
        g_free(pDaemon);
        const zeltest::ProgramRun daemon =
            zeltest::RunProgram({program, "--session", "--fork", "--print-address=1", "--print-pid=1"});
        const size_t nLine = daemon.out.find('\n');
        if (daemon.status != 0 || nLine == std::string::npos) {
            why = "no session bus: " + daemon.err;
            return;
        }
        address = daemon.out.substr(0, nLine);
        nDaemon = std::stoi(daemon.out.substr(nLine + 1));
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    ~TestBus() {
        if (nDaemon > 0) kill(nDaemon, SIGTERM);
    }
};

struct AutomationDesktopProgram {
    TestBus bus;
    BrnTestDb sqlite;
    std::filesystem::path folder;
    std::string userReport;
    std::string clientReport;
    std::string why;
    AnsweringRunner runner;
    DesktopAppWindows windows;
    LocalInstanceChannel instances;
    DesktopPrinterDevice printer;
    HeadlessCatalogSessionUi sessionUi;
    // The parts the shipped program starts with, its automation among them.
    ProgramAutomation automation;
    std::unique_ptr<CZelApp> app;
    bool bStarted = false;

    // The program started with the arguments; "%USER%" stands for the
    // user's report.
    explicit AutomationDesktopProgram(std::vector<std::string> args) {
        if (!bus.why.empty()) {
            why = bus.why;
            return;
        }
        folder = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "automation-windows";
        std::filesystem::create_directories(folder);
        setenv("ZEL_SECURITY_FILE", (folder / "security.txt").c_str(), 1);
        setenv("ZEL_SITE_KEY_FILE", (folder / "site.key").c_str(), 1);
        if (!sqlite.Create("SQLite", why)) return;
        const zeltest::ProgramRun job = zeltest::RunProgram(
            {std::string(ZEL_TEST_BIN_DIR) + "/zelsample", "--answer", "2021", sqlite.connect, folder.string()});
        if (job.status != 0) {
            why = "the main job failed: " + job.err;
            return;
        }
        userReport = (folder / "regions.zmr").string();
        clientReport = (folder / "clients.zmr").string();
        InstallProductServices();
        const std::string catalog = (folder / SAMPLE_CATALOG_FILE).string();
        if (!SaveFormReport(catalog, sqlite.connect, userReport, why) ||
            !SaveFormReport(catalog, sqlite.connect, clientReport, why))
            return;
        windows.SetModalRunner(&runner);
        LogonDialogAnswer logon;
        logon.ok = true;
        logon.userClass = "User";
        logon.connect = true;
        sessionUi.logonAnswers.push_back(logon);
        app = std::make_unique<CZelApp>(APP_START_NORMAL, AppParts{windows, instances, printer, sessionUi,
                                                                   windows.Reports(), nullptr, &automation});
        for (std::string& arg : args)
            if (arg == "%USER%") arg = userReport;
        bStarted = app->InitInstance(args) != FALSE;
    }
    ~AutomationDesktopProgram() {
        if (app) app->ExitInstance();
        app.reset();
        sqlite.Destroy();
    }
};

// One line of the client's input: path, method, arguments.
inline std::string CallLine(const std::string& path, const std::string& method, const std::string& arguments) {
    return path + "\t" + method + "\t" + arguments + "\n";
}
const char* const kInvoke = "org.zelvorant.Dispatch.Invoke";
inline std::string Invoke(const std::string& path, int nDispid, int nFlags, const std::string& arguments = "@av []") {
    return CallLine(path, kInvoke,
                    "(" + std::to_string(nDispid) + ", uint16 " + std::to_string(nFlags) + ", " + arguments + ")");
}
inline std::string CreateApplication() {
    return CallLine(kSessionBusFactoryPath, "org.zelvorant.ClassFactory.CreateInstance",
                    std::string("('") + AUTO_APPLICATION_PROGID + "',)");
}
constexpr int kMethod = 1;
constexpr int kGet = 2;
constexpr int kPut = 4;

// The calls in a second process, one answer line each, while this one runs
// its windows; what the client wrote to its standard error goes to pErr.
inline std::vector<std::string> ClientCalls(const std::string& address, const std::string& calls,
                                            std::string* pErr = nullptr) {
    std::atomic<bool> bDone{false};
    zeltest::ProgramRun run;
    std::thread client([&] {
        run = zeltest::RunProgram(
            {std::string(ZEL_TEST_BIN_DIR) + "/zel_bus_call_client", address, kSessionBusWellKnownName}, calls);
        bDone = true;
    });
    ZelWxPumpUntil([&] { return bDone.load(); }, 120000);
    client.join();
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (pErr != nullptr) *pErr = run.err;
    return lines;
}

}  // namespace zeltest
