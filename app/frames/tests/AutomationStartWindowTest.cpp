// The program as the session bus starts it for a client (-Automation): its
// windows are there but nobody sits at them, so no member waits on a modal
// dialog. A drill-through target whose filter drops a value is refused
// with the dropped value named, where a user would have been warned, and
// the About box is refused; a second process (zel_bus_call_client) calls.
//
// A program of its own: the command line is read once per process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AutomationDesktopProgram.h"
#include "ZelTextIds.h"
#include "app/frames/tests/WindowTestProgram.h"

namespace {

using zeltest::CreateApplication;
using zeltest::Invoke;
using zeltest::kMethod;

struct AutomatedProgram : zeltest::AutomationDesktopProgram {
    AutomatedProgram() : AutomationDesktopProgram({"-Automation"}) {}
};

class AutomationStartWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        WindowTestProgram<AutomatedProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<AutomatedProgram>::Get(), nullptr);
        ASSERT_TRUE(P().why.empty()) << P().why;
        ASSERT_TRUE(P().bStarted);
    }
    AutomatedProgram& P() { return *WindowTestProgram<AutomatedProgram>::Get(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<AutomatedProgram>::Ending);

}  // namespace

TEST_F(AutomationStartWindowTest, NoMemberWaitsOnADialogThatNobodyWouldAnswer) {
    ASSERT_FALSE(P().app->IsInteractive());
    const std::string catalog = (std::filesystem::path(P().clientReport).parent_path() / SAMPLE_CATALOG_FILE).string();
    std::string err;
    const std::vector<std::string> answers = zeltest::ClientCalls(
        P().bus.address,
        CreateApplication() + Invoke("$0", 20, kMethod, "[<'" + catalog + "'>]") +
            // 2: OpenDrillDownReport with a value the report has no column for.
            Invoke("$0", 23, kMethod,
                   "[<'" + P().clientReport + "'>, <'[\"Region Name\"=\"Pacific\" \"Colour\"=\"Red\"]'>]") +
            // 3: ShowAboutBox.
            Invoke("$0", 15, kMethod),
        &err);
    EXPECT_EQ(err, "");
    ASSERT_EQ(answers.size(), 4u) << ::testing::PrintToString(answers);
    EXPECT_EQ(answers[1], "ok (<true>,)");
    EXPECT_EQ(answers[2].rfind("error ", 0), 0u) << answers[2];
    EXPECT_NE(answers[2].find(std::string(kSessionBusErrorName) + ": " + std::to_string(IDS_DRILL_VALUES_DROPPED) + ": "),
              std::string::npos)
        << answers[2];
    EXPECT_NE(answers[2].find("Colour"), std::string::npos) << answers[2];
    EXPECT_NE(answers[3].find(std::to_string(IDS_AUTO_ABOUT_BOX_NO_USER) + ": "), std::string::npos) << answers[3];
    EXPECT_TRUE(P().runner.asked.empty()) << ::testing::PrintToString(P().runner.asked);
}
