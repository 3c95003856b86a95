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

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <wx/image.h>

#include "AutomationDesktopProgram.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "ZelTextIds.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/WindowTestProgram.h"

namespace fs = std::filesystem;

namespace {

using zeltest::CreateApplication;
using zeltest::Invoke;
using zeltest::kGet;
using zeltest::kMethod;
using zeltest::kPut;

// The user's program, its report on the command line.
struct DesktopProgram : zeltest::AutomationDesktopProgram {
    DesktopProgram() : AutomationDesktopProgram({"-NoSplash", "%USER%"}) {}
};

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
        std::string err;
        std::vector<std::string> lines = zeltest::ClientCalls(P().bus.address, calls, &err);
        if (!err.empty()) ADD_FAILURE() << err;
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
