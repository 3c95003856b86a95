// The desktop program driven by another program over a session bus of the
// test's own: the program starts as the shell starts it (its automation
// with it), the user's report on its command line; a second process
// (zel_bus_call_client, one connection for a run of calls) reaches the
// user's report through ActiveDocument, opens another report, shows it in a
// window of its own (a screenshot of the main frame goes to the test's
// output), opens its query dialog, and is refused with 24608 while a modal
// dialog of the program is up.
//
// A program of its own: the command line is read once per process.
#include <gtest/gtest.h>

#include <glib.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/image.h>

#include "ProductServices.h"
#include "ReportDocumentUi.h"
#include "SampleCatalog.h"
#include "SampleCatalogSession.h"
#include "SampleDatabase.h"
#include "SampleFormReport.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "ZelRunProgram.h"
#include "ZelTextIds.h"
#include "app/AppInstance.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "automation/AppAutoStartup.h"
#include "automation/SessionBusAutomation.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace fs = std::filesystem;

namespace {

// Saves the sample's grouped form report (it has a query) at path.
bool SaveFormReport(const std::string& catalog, const std::string& connect, const std::string& path, std::string& why) {
    SampleCatalogSession session;
    if (!session.Open(catalog, SqliteSampleDatabase(connect), why)) return false;
    SampleFormReport built;
    if (!BuildSampleFormReport(session.Catalog(), built, why)) return false;
    RecordingReportDocumentUi ui;
    ui.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, CString()});
    ui.saveWithDataAnswers.push_back(IDNO);
    CZelDoc::OpenContext context;
    context.pSession = &session.Session();
    context.pUi = &ui;
    CZelDoc document;
    if (!document.OnNewDocument(context)) {
        why = "no new report document";
        return false;
    }
    document.SetReport(built.pReport.release());
    document.SetReportLayout(TRUE);
    const BOOL bSaved = document.OnFileSave(context);
    document.OnCloseDocument();
    if (!bSaved) why = "the form report did not save";
    return bSaved != FALSE;
}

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

struct DesktopProgram {
    TestBus bus;
    BrnTestDb sqlite;
    fs::path folder;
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

    DesktopProgram() {
        if (!bus.why.empty()) {
            why = bus.why;
            return;
        }
        folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "automation-windows";
        fs::create_directories(folder);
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
        bStarted = app->InitInstance({"-NoSplash", userReport}) != FALSE;
    }
    ~DesktopProgram() {
        if (app) app->ExitInstance();
        app.reset();
        sqlite.Destroy();
    }
};

// One line of the client's input: path, method, arguments.
std::string CallLine(const std::string& path, const std::string& method, const std::string& arguments) {
    return path + "\t" + method + "\t" + arguments + "\n";
}
const char* const kInvoke = "org.zelvorant.Dispatch.Invoke";
std::string Invoke(const std::string& path, int nDispid, int nFlags, const std::string& arguments = "@av []") {
    return CallLine(path, kInvoke,
                    "(" + std::to_string(nDispid) + ", uint16 " + std::to_string(nFlags) + ", " + arguments + ")");
}
std::string CreateApplication() {
    return CallLine(kSessionBusFactoryPath, "org.zelvorant.ClassFactory.CreateInstance",
                    std::string("('") + AUTO_APPLICATION_PROGID + "',)");
}
constexpr int kMethod = 1;
constexpr int kGet = 2;
constexpr int kPut = 4;

class AutomationWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        WindowTestProgram<DesktopProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<DesktopProgram>::Get(), nullptr);
        ASSERT_TRUE(P().why.empty()) << P().why;
        ASSERT_TRUE(P().bStarted);
        // The user's report in its window, its page drawn.
        ASSERT_TRUE(ZelWxPumpUntil(
            [&] {
                ChildFrame* p = P().windows.Reports().FindByPath(P().userReport);
                return p != nullptr && p->View().HasPage();
            },
            30000))
            << "dialogs asked for: " << ::testing::PrintToString(P().runner.asked);
    }
    DesktopProgram& P() { return *WindowTestProgram<DesktopProgram>::Get(); }

    // The calls in a second process, one answer line each, while this one
    // runs its windows.
    std::vector<std::string> Client(const std::string& calls) {
        std::atomic<bool> bDone{false};
        zeltest::ProgramRun run;
        std::thread client([&] {
            run = zeltest::RunProgram(
                {std::string(ZEL_TEST_BIN_DIR) + "/zel_bus_call_client", P().bus.address, kSessionBusWellKnownName},
                calls);
            bDone = true;
        });
        ZelWxPumpUntil([&] { return bDone.load(); }, 120000);
        client.join();
        std::vector<std::string> lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (!run.err.empty()) ADD_FAILURE() << run.err;
        return lines;
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<DesktopProgram>::Ending);

}  // namespace

TEST_F(AutomationWindowsTest, AClientSeesTheUsersReportShowsItsOwnInAWindowAndOpensItsQueryDialog) {
    const int nQueryDialogs = P().runner.Count("query-dialog");
    const std::vector<std::string> answers = Client(
        CreateApplication() +
        // 1, 2: ActiveDocument is the user's report.
        Invoke("$0", 3, kGet) + Invoke("$1", 4, kGet) +
        // 3: OpenReport of another report; 4 to 7: Visible before and after
        // its put, and the window's state.
        Invoke("$0", 21, kMethod, "[<'" + P().clientReport + "'>]") + Invoke("$3", 7, kGet) +
        Invoke("$3", 7, kPut, "[<true>]") + Invoke("$3", 7, kGet) + Invoke("$3", 8, kGet) +
        // 8: QueryDialog (answers FALSE whatever the dialog ended with).
        Invoke("$3", 40, kMethod) +
        // 9, 10: the active report is now the client's.
        Invoke("$0", 3, kGet) + Invoke("$9", 4, kGet));
    ASSERT_EQ(answers.size(), 11u) << ::testing::PrintToString(answers);
    EXPECT_EQ(answers[0].rfind("ok ", 0), 0u) << answers[0];
    EXPECT_NE(answers[1].find("objectpath"), std::string::npos) << answers[1];
    EXPECT_EQ(answers[2], "ok (<'" + P().userReport + "'>,)");
    EXPECT_NE(answers[3].find("objectpath"), std::string::npos) << answers[3];
    EXPECT_EQ(answers[4], "ok (<false>,)");
    EXPECT_EQ(answers[5].rfind("ok ", 0), 0u) << answers[5];
    EXPECT_EQ(answers[6], "ok (<true>,)");
    EXPECT_TRUE(answers[7] == "ok (<int16 1>,)" || answers[7] == "ok (<int16 2>,)") << answers[7];
    EXPECT_EQ(answers[8], "ok (<false>,)");
    EXPECT_EQ(P().runner.Count("query-dialog"), nQueryDialogs + 1) << ::testing::PrintToString(P().runner.asked);
    EXPECT_EQ(answers[10], "ok (<'" + P().clientReport + "'>,)");

    // The client's report has a window of its own beside the user's, its
    // page drawn: the main frame as the user sees it.
    ChildFrame* pWindow = P().windows.Reports().FindByPath(P().clientReport);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->View().HasPage());
    EXPECT_EQ(P().windows.Reports().Windows().size(), 2u);
    CMainFrame& frame = *P().windows.GetMainFrame();
    frame.SetSize(800, 600);
    ZelWxPump(300);
    frame.Refresh();
    frame.Update();
    ZelWxPump(300);
    wxImage shot;
    ASSERT_TRUE(ZelCaptureWindow(frame, shot));
    const fs::path picture = fs::current_path() / "automation-shown-report.png";
    ASSERT_TRUE(shot.SaveFile(picture.string(), wxBITMAP_TYPE_PNG));
    std::cout << "screenshot of the shown report: " << picture.string() << std::endl;
    RecordProperty("screenshot", picture.string());
    // The report's page is drawn in its view: far from one plain colour.
    wxImage view;
    ASSERT_TRUE(ZelCaptureWindow(pWindow->View(), view));
    std::map<unsigned, int> colours;
    for (int y = 0; y < view.GetHeight(); y += 2)
        for (int x = 0; x < view.GetWidth(); x += 2)
            ++colours[(view.GetRed(x, y) << 16) | (view.GetGreen(x, y) << 8) | view.GetBlue(x, y)];
    EXPECT_GT(colours.size(), 3u);

    // Hidden again, the report leaves its window (the client keeps it) and
    // the user's report stays.
    const std::vector<std::string> hidden =
        Client(CreateApplication() + Invoke("$0", 3, kGet) + Invoke("$1", 7, kPut, "[<false>]") +
               Invoke("$1", 7, kGet) + Invoke("$1", 8, kGet) + Invoke("$1", 4, kGet));
    ASSERT_EQ(hidden.size(), 6u) << ::testing::PrintToString(hidden);
    EXPECT_EQ(hidden[3], "ok (<false>,)");
    EXPECT_EQ(hidden[4], "ok (<int16 -1>,)");
    EXPECT_EQ(hidden[5], "ok (<'" + P().clientReport + "'>,)");
    ZelWxPump(200);
    EXPECT_EQ(P().windows.Reports().FindByPath(P().clientReport), nullptr);
    EXPECT_NE(P().windows.Reports().FindByPath(P().userReport), nullptr);
}

TEST_F(AutomationWindowsTest, ACallWhileAModalDialogIsUpIsRefusedWith24608) {
    // The About box the user opened: while it is up a client's call is
    // refused and its members may be called again once it is closed.
    std::vector<std::string> during;
    P().runner.handlers["about"] = [&] {
        during = Client(CreateApplication() + Invoke("$0", 43, kMethod, "[<'" + P().clientReport + "'>]") +
                        Invoke("$0", 36, kMethod));
        return wxID_OK;
    };
    P().windows.ShowAboutBox();
    P().runner.handlers.erase("about");
    ASSERT_EQ(during.size(), 3u) << ::testing::PrintToString(during);
    EXPECT_EQ(during[1].rfind("error ", 0), 0u) << during[1];
    EXPECT_NE(during[1].find(kSessionBusErrorName), std::string::npos) << during[1];
    EXPECT_NE(during[1].find(std::to_string(IDS_AUTOMATION_BUSY)), std::string::npos) << during[1];
    // The last error number is the refusal's.
    EXPECT_EQ(during[2], "ok (<int16 " + std::to_string(IDS_AUTOMATION_BUSY) + ">,)");
    // Afterwards the same call goes through.
    const std::vector<std::string> after =
        Client(CreateApplication() + Invoke("$0", 43, kMethod, "[<'" + P().clientReport + "'>]"));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[1].find("objectpath"), std::string::npos) << after[1];
}
