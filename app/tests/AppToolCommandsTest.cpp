// The tools and help commands without windows: the routing of help
// requests to the help pages, the companion program's command line, the
// external tools and Snap to Grid.
#include <gtest/gtest.h>

#include "ZelProduct.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AppToolCommands.h"
#include "ExternalTools.h"
#include "HelpPages.h"
#include "PrefAccessors.h"
#include "PrefStore.h"
#include "ZelProduct.h"
#include "ZelMessageBox.h"
#include "ZelRegistry.h"
#include "ZelStrings.h"
#include "ProgramLauncher.h"
#include "ZelTextIds.h"

namespace fs = std::filesystem;

namespace {

class RecordingStarter : public IProgramStarter {
public:
    bool StartCommand(const std::string& command) override {
        commands.push_back(command);
        return bStarts;
    }
    bool StartCommandWithError(const std::string& command, int& rError) override {
        rError = bStarts ? 0 : 13;
        return StartCommand(command);
    }
    bool bStarts = true;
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

// The five external tools, each found where its rule looks: the query tool
// beside the program or in the system folders, the viewer by the viewer
// registry, the administrator by either of its names along the search
// places, the designer in the tool folder and the browser in its own folder
// or else the tool folder. A command is offered only while its program is
// there (the last three as the start found them); the starts are argument
// vectors with the program quoted, and what fails is told.
TEST(AppToolCommandsTest, TheExternalToolsAreFoundOfferedAndStartedByTheirRules) {
    const fs::path folder = fs::temp_directory_path() / ("zel-tools-" + std::to_string(getpid()));
    const fs::path windows = folder / "system", tools = folder / "my tools", second = folder / "second";
    for (const fs::path& f : {windows / "system32", tools, second, folder / "bin"}) fs::create_directories(f);
    auto program = [](const fs::path& path) {
        std::ofstream(path) << "#!/bin/sh\n";
        chmod(path.c_str(), 0755);
        return path.string();
    };
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    const char* lpszWindows = std::getenv("ZEL_WINDOWS_FOLDER");
    const std::string oldWindows = lpszWindows != nullptr ? lpszWindows : "";
    const std::string programFolder = ZelGetProgramFolder();
    setenv("PATH", (folder / "bin").c_str(), 1);
    setenv("ZEL_WINDOWS_FOLDER", windows.c_str(), 1);
    ZelSetProgramFolder((folder / "bin").string());
    PrefWriteStringById(IDS_KEY_TOOL_FOLDER, "", IDS_SECTION_INSTALLATION);
    PrefWriteStringById(IDS_KEY_SECOND_TOOL_FOLDER, "", IDS_SECTION_INSTALLATION);
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter scope(&boxes);
    RecordingStarter starter;

    ExternalTools none;
    none.CheckAvailability();
    for (UINT nCommand : {APP_CMD_EXTERNAL_TOOL_FIRST, APP_CMD_TOOL_PROGRAM, APP_CMD_FOLDER_TOOL,
                          APP_CMD_SECOND_FOLDER_TOOL}) {
        SCOPED_TRACE(nCommand);
        EXPECT_FALSE(none.IsEnabled(nCommand));
        EXPECT_FALSE(none.Run(starter, nCommand));
    }
    EXPECT_FALSE(ExternalTools::IsToolCommand(APP_CMD_COMPANION));
    EXPECT_TRUE(GetToolPath41047().IsEmpty());

    EXPECT_FALSE(none.IsEnabled(APP_CMD_EXTERNAL_TOOL_SECOND));
    const std::string query = program(windows / "system32" / "zelquerytool");
    // The other name of the administrator, along the search path.
    const std::string admin = program(folder / "bin" / "zeladministrator");
    const std::string designer = program(tools / "zeldesign");
    const std::string browser = program(second / "zelbrowse");
    PrefWriteStringById(IDS_KEY_TOOL_FOLDER, (tools.string() + "/").c_str(), IDS_SECTION_INSTALLATION);
    EXPECT_EQ(GetToolFolder(), CString((tools.string() + "/").c_str()));
    EXPECT_EQ(GetToolPath41047(), CString(designer.c_str()));
    // Without its own folder the browser is looked for in the tool folder.
    EXPECT_EQ(GetToolPath41074(), CString((tools / "zelbrowse").c_str()));
    PrefWriteStringById(IDS_KEY_SECOND_TOOL_FOLDER, second.c_str(), IDS_SECTION_INSTALLATION);
    EXPECT_EQ(GetToolPath41074(), CString(browser.c_str()));

    ExternalTools found;
    found.CheckAvailability();
    for (UINT nCommand : {APP_CMD_EXTERNAL_TOOL_FIRST, APP_CMD_TOOL_PROGRAM, APP_CMD_FOLDER_TOOL,
                          APP_CMD_SECOND_FOLDER_TOOL})
        EXPECT_TRUE(found.IsEnabled(nCommand)) << nCommand;
    EXPECT_EQ(found.GetExternalToolPath1(), CString(query.c_str()));
    for (UINT nCommand : {APP_CMD_EXTERNAL_TOOL_FIRST, APP_CMD_TOOL_PROGRAM, APP_CMD_FOLDER_TOOL,
                          APP_CMD_SECOND_FOLDER_TOOL})
        EXPECT_TRUE(found.Run(starter, nCommand)) << nCommand;
    EXPECT_EQ(starter.commands, (std::vector<std::string>{"\"" + query + "\"", "\"" + admin + "\"",
                                                          "\"" + designer + "\"", "\"" + browser + "\""}));
    // Each start is split as the program starter splits it: one program,
    // blanks and all, and no argument.
    EXPECT_EQ(ZelSplitCommandLine(CString(starter.commands[2].c_str())), std::vector<std::string>{designer});
    EXPECT_TRUE(boxes.Boxes().empty());

    // The viewer: the command the viewer registry names.
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetString(IDS_VIEWER_KEY), ZelGetString(IDS_VIEWER_NAME),
                                  browser.c_str()));
    EXPECT_TRUE(found.IsEnabled(APP_CMD_EXTERNAL_TOOL_SECOND));
    EXPECT_EQ(found.GetExternalToolPath2(), CString((std::string(ZelGetString(IDS_VIEWER_COMMAND)) + " \"" + browser + "\"").c_str()));

    // A start that fails: told with the system's number for the two
    // external tools, not for the others.
    starter.bStarts = false;
    starter.commands.clear();
    EXPECT_FALSE(found.Run(starter, APP_CMD_EXTERNAL_TOOL_SECOND));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("13"), std::string::npos) << boxes.Boxes()[0].text;
    EXPECT_FALSE(found.Run(starter, APP_CMD_FOLDER_TOOL));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    starter.bStarts = true;

    // The administrator gone since the start: still offered, told missing.
    fs::remove(admin);
    EXPECT_TRUE(found.IsEnabled(APP_CMD_TOOL_PROGRAM));
    starter.commands.clear();
    EXPECT_FALSE(found.Run(starter, APP_CMD_TOOL_PROGRAM));
    EXPECT_TRUE(starter.commands.empty());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(boxes.Boxes()[1].text.find("zeladmin"), std::string::npos) << boxes.Boxes()[1].text;

    ZelRegDeleteTree(HKEY_LOCAL_MACHINE, ZelGetString(IDS_VIEWER_KEY));
    PrefWriteStringById(IDS_KEY_TOOL_FOLDER, "", IDS_SECTION_INSTALLATION);
    PrefWriteStringById(IDS_KEY_SECOND_TOOL_FOLDER, "", IDS_SECTION_INSTALLATION);
    setenv("PATH", oldPath.c_str(), 1);
    if (lpszWindows != nullptr) setenv("ZEL_WINDOWS_FOLDER", oldWindows.c_str(), 1);
    else unsetenv("ZEL_WINDOWS_FOLDER");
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
