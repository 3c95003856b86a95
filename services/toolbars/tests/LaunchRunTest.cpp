/*
 * Checks the decision taken when a launch button is pressed: edit the item, start its program or
 * report a missing target. DecideLaunch only returns an action and a target, so nothing is started
 * here.
 */
#include "services/toolbars/LaunchRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace toolbars;
namespace fs = std::filesystem;

TEST(LaunchRun, EditsUndefinedItemsAndChecksTheTargetBeforeRunningIt) {
    // The process id in the name keeps test runs at the same time off each other's file.
    const fs::path program = fs::temp_directory_path() / ("zel-launch-" + std::to_string(::getpid()));
    std::ofstream(program) << "#!/bin/sh\n";
    LaunchItem item;
    item.commandLine = program.string() + " --flag";
    item.flags = kLaunchRunsProgram;
    LaunchItem macro;
    macro.macroPath = (fs::temp_directory_path() / "zel-no-such-macro.zmc").string();
    macro.flags = 0x0040;
    LaunchItem undefined;

    struct Case {
        const LaunchItem* item;
        bool ctrl;
        LaunchAction expected;
    };
    const Case cases[] = {
        {nullptr, false, LaunchAction::EditItem},
        {&undefined, false, LaunchAction::EditItem},
        {&item, true, LaunchAction::EditItem},
        {&item, false, LaunchAction::StartProgram},
        {&macro, false, LaunchAction::ReportMissingTarget},
    };
    for (const Case& c : cases) EXPECT_EQ(DecideLaunch(c.item, c.ctrl).action, c.expected);
    // The existence check looks past " --flag" to the program file, yet the target handed back
    // keeps the arguments.
    EXPECT_EQ(DecideLaunch(&item, false).target, item.commandLine);
    EXPECT_EQ(DecideLaunch(&macro, false).target, macro.macroPath);
    fs::remove(program);
}
