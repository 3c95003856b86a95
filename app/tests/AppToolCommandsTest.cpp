// The tools and help commands without windows: the routing of help
// requests to the help pages, the companion program's command line and
// Snap to Grid.
#include <gtest/gtest.h>

#include "ZelProduct.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AppToolCommands.h"
#include "HelpPages.h"
#include "PrefAccessors.h"
#include "ZelProduct.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

namespace fs = std::filesystem;

namespace {

class RecordingStarter : public IProgramStarter {
public:
    bool StartCommand(const std::string& command) override {
        commands.push_back(command);
        return true;
    }
    bool OpenDocument(const std::string& document) override {
        documents.push_back(document);
        return true;
    }
    std::vector<std::string> commands;
    std::vector<std::string> documents;
};

TEST(AppToolCommandsTest, HelpRequestsAreRoutedToTheFinderToPopUpsOrToNoHelp) {
    const struct {
        DWORD dwData;
        UINT nCommand;
        std::optional<HelpCall> expected;
    } cases[] = {
        // The window-level ids open the finder, 0x20004 stays a topic.
        {0x20002, ZEL_HELP_CONTEXT, HelpCall{0, ZEL_HELP_FINDER}},
        {0x20007, ZEL_HELP_CONTEXT, HelpCall{0, ZEL_HELP_FINDER}},
        {0x20004, ZEL_HELP_CONTEXT, HelpCall{0x20004, ZEL_HELP_CONTEXT}},
        // Topics without help.
        {0x20394, ZEL_HELP_CONTEXT, std::nullopt},
        {0x27806, ZEL_HELP_CONTEXT, std::nullopt},
        // A command id asked as a topic is a pop-up; five ids stand for
        // others.
        {0x10077, ZEL_HELP_CONTEXT, HelpCall{0x1A025, ZEL_HELP_CONTEXTPOPUP}},
        {0x1013B, ZEL_HELP_CONTEXT, HelpCall{0x1A05A, ZEL_HELP_CONTEXTPOPUP}},
        {0x10500, ZEL_HELP_CONTEXT, HelpCall{0x10500, ZEL_HELP_CONTEXTPOPUP}},
        {0x80000005, ZEL_HELP_CONTEXT, HelpCall{0x80000005, ZEL_HELP_CONTEXTPOPUP}},
        {0x5E801, ZEL_HELP_CONTEXT, HelpCall{0x5E801, ZEL_HELP_CONTEXTPOPUP}},
        // The print preview's topic is a command's (0x1xxxx), a pop-up; a
        // request that is no topic keeps its command.
        {0x1E109, ZEL_HELP_CONTEXT, HelpCall{0x1E109, ZEL_HELP_CONTEXTPOPUP}},
        {0x30001, ZEL_HELP_CONTEXT, HelpCall{0x30001, ZEL_HELP_CONTEXT}},
        {0x10077, ZEL_HELP_INDEX, HelpCall{0x1A025, ZEL_HELP_INDEX}},
    };
    for (const auto& c : cases) EXPECT_EQ(RouteHelpCall(c.dwData, c.nCommand), c.expected) << std::hex << c.dwData;
    EXPECT_EQ(HelpPageOfCall(HelpCall{0x1E109, ZEL_HELP_CONTEXTPOPUP}), "print");
    EXPECT_EQ(HelpPageOfCall(HelpCall{0, ZEL_HELP_FINDER}), kHelpIndexPage);
}

// The help pages beside the program open in the desktop's browser through
// xdg-open (a fake on the search path records what it was given): the
// index from the Help menu, a dialog's own page from its Help button; a
// page that is not installed is told and nothing opens.
TEST(AppToolCommandsTest, HelpOpensTheProgramsOwnPagesThroughXdgOpen) {
    const fs::path folder = fs::temp_directory_path() / ("zel-help-" + std::to_string(getpid()));
    fs::create_directories(folder / "help");
    fs::create_directories(folder / "bin");
    const std::string record = (folder / "opened.txt").string();
    {
        std::ofstream fake(folder / "bin" / "xdg-open");
        fake << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << record << "'\n";
    }
    fs::permissions(folder / "bin" / "xdg-open", fs::perms::owner_all);
    for (const char* lpszPage : {"index", "options"}) std::ofstream(folder / "help" / (std::string(lpszPage) + ".html")) << "<html></html>";
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", ((folder / "bin").string() + ":" + oldPath).c_str(), 1);
    const std::string oldProgram = ZelGetProgramFolder();
    ZelSetProgramFolder(folder.string());
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter scope(&boxes);
    DesktopProgramStarter starter;
    auto opened = [&](size_t nLines) {
        std::vector<std::string> lines;
        for (int n = 0; n < 100 && lines.size() < nLines; ++n) {
            lines.clear();
            std::ifstream in(record);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() < nLines) usleep(50000);
        }
        return lines;
    };
    RunHelpCommand(starter, APP_CMD_HELP_FINDER, false);
    EXPECT_EQ(opened(2), (std::vector<std::string>{"1", "file://" + (folder / "help" / "index.html").string()}));
    ProgramHelpPages help;
    help.ShowDialogPage("options", 0x201F5);
    EXPECT_EQ(opened(4), (std::vector<std::string>{"1", "file://" + (folder / "help" / "index.html").string(), "1",
                                                    "file://" + (folder / "help" / "options.html").string()}));
    // Not installed: told, nothing opens; a name that would leave the
    // folder is the index's.
    help.ShowDialogPage("print", 0x20000);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find((folder / "help" / "print.html").string()), std::string::npos);
    EXPECT_EQ(HelpPageFile("../../etc/passwd"), (folder / "help" / "index.html").string());
    usleep(200000);
    EXPECT_EQ(opened(5).size(), 4u);
    ZelSetProgramFolder(oldProgram);
    setenv("PATH", oldPath.c_str(), 1);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

TEST(AppToolCommandsTest, TheCompanionProgramGetsABlankAndItsArgumentOrIsToldMissing) {
    const fs::path folder = fs::temp_directory_path() / ("zel-companion-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter scope(&boxes);
    RecordingStarter starter;
    setenv("PATH", folder.c_str(), 1);
    // The program's own folder holds the product's companion program: the
    // search begins in an empty one here.
    const std::string programFolder = ZelGetProgramFolder();
    ZelSetProgramFolder(folder.string());
    EXPECT_FALSE(IsCompanionProgramAvailable());
    EXPECT_FALSE(RunCompanionProgram(starter, "-open x"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    const fs::path program = folder / "zelmacro";
    std::ofstream(program) << "#!/bin/sh\n";
    chmod(program.c_str(), 0755);
    EXPECT_TRUE(IsCompanionProgramAvailable());
    EXPECT_TRUE(RunCompanionProgram(starter, "-open x"));
    EXPECT_TRUE(RunCompanionProgram(starter, nullptr));
    EXPECT_EQ(starter.commands, (std::vector<std::string>{program.string() + " -open x", program.string() + " "}));
    setenv("PATH", oldPath.c_str(), 1);
    ZelSetProgramFolder(programFolder);
    fs::remove_all(folder);
}

TEST(AppToolCommandsTest, SnapToGridTogglesAndIsWrittenAtOnce) {
    const bool bBefore = IsSnapToGridOn();
    ToggleSnapToGrid();
    EXPECT_NE(IsSnapToGridOn(), bBefore);
    // Written at once: nothing left pending for the preferences dialog.
    EXPECT_FALSE(PrefCreate().IsPending(IDS_PREF_SNAP_TO_GRID));
    ToggleSnapToGrid();
    EXPECT_EQ(IsSnapToGridOn(), bBefore);
}

}  // namespace
