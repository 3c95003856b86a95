// The application's command line: every switch in any case after "-" or
// "/", the later of two contrary switches winning, and arguments that are
// not switches.
#include "app/AppCommandLine.h"

#include <gtest/gtest.h>

#include "ZelAppSwitches.h"

namespace {

// Checks the command-line parser by table: a Case pairs an argument list with an Expected whose
// member defaults describe a start without arguments, so a row names just the fields its switches
// change. The loop parses a row and compares the whole set of fields, which makes a switch that
// disturbs a foreign field fail too. Two further tests cover what the table leaves out: the
// printer parts of a print-to call with the list of unknown switches, and the helpers that tell a
// switch from a file and look it up.
struct Expected {
    int shellCommand = APP_FILE_NEW;
    bool splash = true;
    bool embedded = false;
    bool automated = false;
    bool userControlOff = false;
    bool macro = false;
    bool clg = false;
    // 0 when neither switch is given, 1 after SI and 2 after MI, so "-SI" followed by "-MI" ends
    // at 2.
    int instance = 0;
    // 0 for an ordinary start, 1 to register and 2 to unregister; the last of the two switches
    // decides.
    int registration = 0;
    const char* file = "";
};

struct Case {
    std::vector<std::string> args;
    Expected expected;
};

TEST(AppCommandLineTest, SwitchesSetTheirFieldsAndTheLaterOfTwoWins) {
    const Case cases[] = {
        {{}, {}},
        {{"/RegServer"}, {.registration = 1}},
        {{"-REGSERVER"}, {.registration = 1}},
        {{"/regserver"}, {.registration = 1}},
        {{"-RegServer", "/UnregServer"}, {.registration = 2}},
        {{"/unregserver", "-regServer"}, {.registration = 1}},
        {{"-SI", "-MI"}, {.instance = 2}},
        {{"/mi", "/si"}, {.instance = 1}},
        {{"report.zmr"}, {.shellCommand = APP_FILE_OPEN, .file = "report.zmr"}},
        {{"-Embedding", "report.zmr"},
         {.shellCommand = APP_FILE_OPEN, .splash = false, .embedded = true, .userControlOff = true,
          .file = "report.zmr"}},
        {{"/Automation"}, {.splash = false, .automated = true, .userControlOff = true}},
        {{"-nosplash"}, {.splash = false}},
        {{"-p", "report.zmr"}, {.shellCommand = APP_FILE_PRINT, .file = "report.zmr"}},
        {{"/PT", "report.zmr", "printer", "driver", "port"},
         {.shellCommand = APP_FILE_PRINT_TO, .file = "report.zmr"}},
        {{"-DDE"}, {.shellCommand = APP_FILE_DDE, .userControlOff = true}},
        {{"-m", "run.zmm"}, {.shellCommand = APP_FILE_OPEN, .macro = true, .file = "run.zmm"}},
        {{"-clg", "42"}, {.shellCommand = APP_FILE_OPEN, .clg = true, .file = "42"}},
        // A switch that names nothing is ignored and never becomes the file.
        {{"-NoSuchSwitch"}, {}},
        {{"/Bogus", "report.zmr"}, {.shellCommand = APP_FILE_OPEN, .file = "report.zmr"}},
        // An absolute path is a file, not a switch.
        {{"/home/user/report.zmr"}, {.shellCommand = APP_FILE_OPEN, .file = "/home/user/report.zmr"}},
    };
    for (const Case& c : cases) {
        // The joined arguments name the row in a failure message, since the expectations below are
        // the same lines for the whole table.
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const CZelCommandLineInfo info = CZelCommandLineInfo::Parse(c.args);
        const Expected& e = c.expected;
        EXPECT_EQ(info.m_nShellCommand, e.shellCommand);
        EXPECT_EQ(info.m_bShowSplash, e.splash);
        EXPECT_EQ(info.m_bRunEmbedded, e.embedded);
        EXPECT_EQ(info.m_bRunAutomated, e.automated);
        EXPECT_EQ(info.m_bUserControlOff, e.userControlOff);
        EXPECT_EQ(info.m_bRunMacro, e.macro);
        EXPECT_EQ(info.m_bClg, e.clg);
        EXPECT_EQ(info.m_nInstanceSetting, e.instance);
        EXPECT_EQ(info.m_nRegistration, e.registration);
        EXPECT_EQ(info.m_strFileName, e.file);
    }
}

TEST(AppCommandLineTest, PrintToKeepsPrinterDriverAndPortAndUnknownSwitchesAreListed) {
    // After "/pt" the next four arguments are taken by position as file, printer, driver and port.
    // "-Whatever" comes fifth, so it is read as a switch again and listed without its dash, in the
    // case it was typed.
    const CZelCommandLineInfo info =
        CZelCommandLineInfo::Parse({"/pt", "r.zmr", "Office", "cups", "ipp", "-Whatever"});
    EXPECT_EQ(info.m_strPrinterName, "Office");
    EXPECT_EQ(info.m_strDriverName, "cups");
    EXPECT_EQ(info.m_strPortName, "ipp");
    EXPECT_EQ(info.m_unknownSwitches, std::vector<std::string>{"Whatever"});
}

TEST(AppCommandLineTest, SwitchArgumentsAreTold) {
    std::string name;
    EXPECT_TRUE(ZelIsSwitchArgument("-m", name));
    EXPECT_EQ(name, "m");
    EXPECT_TRUE(ZelIsSwitchArgument("/Embedding", name));
    EXPECT_EQ(name, "Embedding");
    // A second dash, a dash with no name behind it and a path with a further slash are all
    // refused; name is checked just after calls that return true.
    EXPECT_FALSE(ZelIsSwitchArgument("--run-mode", name));
    EXPECT_FALSE(ZelIsSwitchArgument("-", name));
    EXPECT_FALSE(ZelIsSwitchArgument("/tmp/a.zmr", name));
    EXPECT_FALSE(ZelIsSwitchArgument("a.zmr", name));
    EXPECT_EQ(ZelFindAppSwitch("pT"), ZelAppSwitch::PrintTo);
    // The lookup needs the whole name: "pts" is one letter longer than "pt" and finds nothing
    // instead of the nearest match.
    EXPECT_EQ(ZelFindAppSwitch("pts"), ZelAppSwitch::None);
}

}  // namespace
