/*
 * Checks that the tool bar layout survives being written to a profile file and read back, and that
 * loading copes with missing, damaged and older records. SaveToolBarLayout writes a ToolBarSet,
 * and LoadToolBarLayout fills another and returns how many bars it now has. Tests either make that
 * round trip or write the file by hand and look at the loaded set. The fixture gives each test a
 * folder of its own and removes it afterwards.
 */
#include "services/toolbars/ToolBarLayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

using namespace toolbars;
namespace fs = std::filesystem;

namespace {

class ToolBarLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run side by side apart.
        folder = fs::temp_directory_path() / ("zel-toolbars-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left, so that a test
        // expecting no record finds none.
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = (folder / "programs.ini").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    fs::path folder;
    std::string file;
};

}  // namespace

TEST_F(ToolBarLayoutTest, NoRecordGivesTheBuiltInBars) {
    ToolBarSet set;
    // The file does not exist here; the result counts the bars made in place of loaded ones.
    EXPECT_EQ(LoadToolBarLayout(set, file), 3);
    EXPECT_EQ(set.CurrentBitmap(), kSmallBitmap);
    EXPECT_TRUE(set.ShowToolTips());
}

TEST_F(ToolBarLayoutTest, BarsSizeToolTipsAndLaunchItemsSurviveARestart) {
    ToolBarSet saved;
    saved.CreateDefaultBars();
    saved.ChooseSize(kLastSizeCommand);
    saved.SetShowToolTips(false);
    ToolBar& floating = saved.CreateNewBar("Mine", kFloating);
    floating.floatAt = ScreenPoint{120, 230};
    // Mixes the kinds of saved code: a strip image, a separator, a launch command and a box.
    floating.buttons = {41000, kSeparatorId, kFirstLaunchCommand, 120};
    LaunchItem item;
    // The comma must come back as part of the text and not end it.
    item.commandLine = "/usr/bin/tool, with comma";
    item.description = "Tool";
    item.iconFile = "tool.ico";
    item.flags = kLaunchRunsProgram;
    saved.LaunchItems()[kFirstLaunchCommand] = item;
    ASSERT_TRUE(SaveToolBarLayout(saved, file));

    ToolBarSet loaded;
    ASSERT_EQ(LoadToolBarLayout(loaded, file), 4);
    EXPECT_EQ(loaded.CurrentBitmap(), kLargeBitmap);
    EXPECT_FALSE(loaded.ShowToolTips());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.Bars()[i].name, saved.Bars()[i].name);
        EXPECT_EQ(loaded.Bars()[i].buttons, saved.Bars()[i].buttons) << i;
        EXPECT_EQ(loaded.Bars()[i].side, saved.Bars()[i].side);
        EXPECT_EQ(loaded.Bars()[i].bVisible, saved.Bars()[i].bVisible);
    }
    EXPECT_EQ(loaded.Bars()[3].floatAt.x, 120);
    EXPECT_EQ(loaded.Bars()[3].floatAt.y, 230);
    const LaunchItem& back = loaded.LaunchItems().at(kFirstLaunchCommand);
    EXPECT_EQ(back.commandLine, item.commandLine);
    EXPECT_EQ(back.description, "Tool");
    EXPECT_EQ(back.iconFile, "tool.ico");
    // Flags do not come back unchanged: loading adds kLaunchFromToolItems to what was saved.
    EXPECT_EQ(back.flags, kLaunchRunsProgram | kLaunchFromToolItems);
    EXPECT_TRUE(back.macroPath.empty());
}

TEST_F(ToolBarLayoutTest, DamagedEntriesAreSkippedAndOthersLoad) {
    const std::string bars = ZelGetString(IDS_SECTION_TOOL_BARS);
    // Codes from 4 up are image index plus 4. In "Left", 8 gives image 4 and 0 a separator; 999
    // names nothing, so the last 8 is never reached. 130 gives image 126, the first launch
    // command.
    Write("[" + bars + "]\r\n"
          "Short=10240,0,1\r\n"                     // values missing: skipped
          "NoButtons=10240,0,1,0,0,0\r\n"           // no button text: one separator
          "Left=5120,0,0,0,0,0;8,0,999,8\r\n"       // an unknown code ends the buttons
          "Twice=33280,0,1,0,0,0;130,130\r\n"       // a launch command stands once
          "Again=16640,0,1,0,0,0;130\r\n"
          "Empty=0,0,1,5,6,0;\r\n");
    ToolBarSet set;
    // Five of the six records load; "Short" makes no bar at all.
    ASSERT_EQ(LoadToolBarLayout(set, file), 5);
    EXPECT_EQ(set.Bars()[0].buttons, (std::vector<UINT>{kSeparatorId}));
    // With "NoButtons" checked and taken out, the indexes below start at "Left".
    set.Bars().erase(set.Bars().begin());
    EXPECT_EQ(set.Bars()[0].name, "Left");
    EXPECT_EQ(set.Bars()[0].side, kDockLeft);
    EXPECT_FALSE(set.Bars()[0].bVisible);
    EXPECT_EQ(set.Bars()[0].buttons, (std::vector<UINT>{ImageTable()[4], kSeparatorId}));
    // The command stands once over all bars, not just once per bar: "Twice" keeps one of its two,
    // and "Again" finds it taken and is left with a single separator.
    EXPECT_EQ(set.Bars()[1].buttons, (std::vector<UINT>{kFirstLaunchCommand}));
    EXPECT_EQ(set.Bars()[2].buttons, (std::vector<UINT>{kSeparatorId}));
    EXPECT_EQ(set.Bars()[2].side, kDockRight);
    EXPECT_EQ(set.Bars()[3].side, kFloating);
    EXPECT_EQ(set.Bars()[3].floatAt.x, 5);
    EXPECT_EQ(set.Bars()[3].buttons, (std::vector<UINT>{kSeparatorId}));
}

TEST_F(ToolBarLayoutTest, OldToolTipSettingIsReadOnceThenMoved) {
    // The setting stands in the options section here, and the tool bars section has one bar but no
    // tool tip entry of its own.
    Write("[" + std::string(ZelGetString(IDS_SECTION_OPTIONS)) + "]\r\n" + ZelGetString(IDS_PREF_TOOL_BAR_OPTION) +
          "=0\r\n[" + ZelGetString(IDS_SECTION_TOOL_BARS) + "]\r\nA=10240,0,1,0,0,0;4\r\n");
    ToolBarSet set;
    LoadToolBarLayout(set, file);
    EXPECT_FALSE(set.ShowToolTips());
    ASSERT_TRUE(SaveToolBarLayout(set, file));
    char buffer[16];
    // The default "gone" comes back only if the entry is no longer in the file, which shows that
    // saving removed it.
    ZelGetPrivateProfileString(ZelGetString(IDS_SECTION_OPTIONS), ZelGetString(IDS_PREF_TOOL_BAR_OPTION), "gone",
                               buffer, sizeof buffer, file.c_str());
    EXPECT_STREQ(buffer, "gone");
    ToolBarSet again;
    // With the old entry removed, the setting can now come only from where the save put it.
    LoadToolBarLayout(again, file);
    EXPECT_FALSE(again.ShowToolTips());
}
