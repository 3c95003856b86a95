// The program started as `zelvorant <report file>` is, on the virtual X
// server the test runner starts (scripts/with-xvfb.sh): the report the main
// job saved opens in its window once the start is over, with its catalog
// (the logon answered by the session's headless form, the report's prompt
// by this test's dialog runner), no start-up choice is offered for it, the
// report goes on top of the recent files, and File > Exit ends the program.
//
// A program of its own: the command line is read once per process.
#include <gtest/gtest.h>

#include <wx/dialog.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProductServices.h"
#include "ZelProduct.h"
#include "ZelRunProgram.h"
#include "app/AppInstance.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/ProgramAnswers.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "WxToolkit.h"

namespace fs = std::filesystem;

namespace {

// Answers the report's prompt with the job's year and cancels the rest.
class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        return name == "run-prompts" ? AnswerOrderYearPrompt(dialog) : static_cast<int>(wxID_CANCEL);
    }
    std::vector<std::string> asked;
};

struct ReportStartProgram {
    BrnTestDb sqlite;
    fs::path folder;
    std::string report;
    std::string catalog;
    std::string why;
    AnsweringRunner runner;
    DesktopAppWindows windows;
    LocalInstanceChannel instances;
    DesktopPrinterDevice printer;
    HeadlessCatalogSessionUi sessionUi;
    std::unique_ptr<CZelApp> app;
    bool bStarted = false;
    int nExitCode = -1;

    ReportStartProgram() {
        folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "report-start";
        fs::create_directories(folder);
        setenv("ZEL_SECURITY_FILE", (folder / "security.txt").c_str(), 1);
        setenv("ZEL_SITE_KEY_FILE", (folder / "site.key").c_str(), 1);
        InstallProductServices();
        if (!sqlite.Create("SQLite", why)) return;
        // The main job writes the report and its catalog.
        const zeltest::ProgramRun job = zeltest::RunProgram(
            {std::string(ZEL_TEST_BIN_DIR) + "/zelsample", "--answer", "2021", sqlite.connect, folder.string()});
        if (job.status != 0) {
            why = "the main job failed: " + job.err;
            return;
        }
        report = (folder / "sample-report.zmr").string();
        catalog = (folder / "sample.zmc").string();
        windows.SetModalRunner(&runner);
        LogonDialogAnswer logon;
        logon.ok = true;
        logon.userClass = "User";
        logon.connect = true;
        sessionUi.logonAnswers.push_back(logon);
        app = std::make_unique<CZelApp>(APP_START_NORMAL,
                                        AppParts{windows, instances, printer, sessionUi, windows.Reports()});
        bStarted = app->InitInstance({"-NoSplash", report}) != FALSE;
    }
    ~ReportStartProgram() {
        if (app && nExitCode < 0) app->ExitInstance();
        app.reset();
        sqlite.Destroy();
    }
};

class ReportStartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        WindowTestProgram<ReportStartProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<ReportStartProgram>::Get(), nullptr);
        ASSERT_TRUE(P().why.empty()) << P().why;
        ASSERT_TRUE(P().bStarted);
    }
    ReportStartProgram& P() { return *WindowTestProgram<ReportStartProgram>::Get(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<ReportStartProgram>::Ending);

}  // namespace

TEST_F(ReportStartTest, TheReportOnTheCommandLineOpensInItsWindowAndExitEndsTheProgram) {
    ASSERT_TRUE(ZelWxPumpUntil([&] { return !P().windows.Reports().Windows().empty(); }, 20000));
    ChildFrame& window = *P().windows.Reports().Windows().front();
    ASSERT_TRUE(ZelWxPumpUntil([&] { return window.View().HasPage(); }, 10000));
    ZelWxPumpUntil([] { return false; }, 300);
    EXPECT_EQ(P().windows.Reports().Windows().size(), 1u);
    EXPECT_EQ(window.GetTitle().utf8_string(), "sample-report.zmr");
    EXPECT_EQ(fs::path(window.Document().GetPathName().GetString()), fs::path(P().report));
    ASSERT_NE(P().windows.GetMainFrame(), nullptr);
    EXPECT_EQ(P().windows.GetMainFrame()->GetTitle().utf8_string(),
              std::string(ZelGetProductName()) + " - [sample-report.zmr]");
    // The report's catalog came with it; a report on the command line is
    // no occasion for the start-up choice; its prompt was asked once.
    ASSERT_TRUE(P().app->Session().IsCatalogOpen());
    EXPECT_EQ(fs::path(P().app->Session().GetCatalogPath().GetString()), fs::path(P().catalog));
    EXPECT_EQ(std::count(P().runner.asked.begin(), P().runner.asked.end(), "startup-choice"), 0);
    EXPECT_EQ(std::count(P().runner.asked.begin(), P().runner.asked.end(), "run-prompts"), 1);
    // On top of the recent files, written at once.
    ASSERT_FALSE(P().app->GetRecentFiles().empty());
    EXPECT_EQ(P().app->GetRecentFiles().front(), P().report);
    EXPECT_EQ(FirstStoredRecentFile(), P().report);

    // File > Exit: the report window and the main frame go (the report is
    // unchanged: nothing is asked), then the shut-down.
    window.Document().SetModifiedFlag(FALSE);
    const std::size_t nAsked = P().runner.asked.size();
    P().windows.GetMainFrame()->RunCommand(ID_APP_EXIT);
    ASSERT_TRUE(ZelWxPumpUntil([&] { return P().windows.GetMainFrame() == nullptr; }, 10000));
    EXPECT_TRUE(P().windows.Reports().Windows().empty());
    EXPECT_EQ(P().runner.asked.size(), nAsked);
    P().nExitCode = P().app->ExitInstance();
    EXPECT_EQ(P().nExitCode, 0);
    EXPECT_FALSE(P().app->Session().IsCatalogOpen());
}
