/*
 * Checks the fixed tables and the ToolBarSet built on them: saved button codes, bar ids, built-in
 * bars, dropped commands, launch items and button sizes. A set hands out bar ids and launch
 * commands from fixed ranges, so the tests fill a range to its end and then free part of it. Bar
 * ids follow the order of the bars and are renumbered on deletion. Dropping a command adapts it to
 * the side of the bar and adds separators where a box needs them.
 */
#include "services/toolbars/ToolBarSet.h"

#include <gtest/gtest.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"

using namespace toolbars;

namespace {
constexpr UINT S = kSeparatorId;
}

TEST(ToolBarTables, ImageTableAndButtonCodesRoundTrip) {
    ASSERT_EQ(ImageTable().size(), 163u);
    EXPECT_EQ(FindImageIndex(41084), 0);
    EXPECT_EQ(FindImageIndex(40052), 126);
    EXPECT_EQ(FindImageIndex(41050), 159);
    // The page commands past the first 160, on the Query row of the list.
    EXPECT_EQ(FindImageIndex(39966), 160);
    EXPECT_EQ(FindImageIndex(40608), 162);
    EXPECT_EQ(FindImageIndex(12345), -1);
    // Every strip command and every box reads back from its code, except the
    // filter button's image, which reads as the filter menu button.
    for (UINT command : ImageTable()) {
        const UINT back = CommandOfButtonCode(ButtonCode(command));
        EXPECT_EQ(back, command == 41037 ? 296u : command) << command;
    }
    for (UINT command : {119u, 120u, 121u, 296u, 315u}) EXPECT_EQ(CommandOfButtonCode(ButtonCode(command)), command);
    // Codes that name nothing end a bar's buttons.
    for (int code : {-1, 167, 499, 500, 502, 505}) EXPECT_EQ(CommandOfButtonCode(code), 0u) << code;
}

TEST(ToolBarSet, DefaultBarsTakeContiguousIdsAndDeletingShiftsThem) {
    ToolBarSet set;
    ASSERT_EQ(set.CreateDefaultBars(), 3);
    ASSERT_EQ(set.Bars().size(), 3u);
    EXPECT_EQ(set.Bars()[0].nId, kFirstBarId);
    EXPECT_EQ(set.Bars()[2].nId, kFirstBarId + 2);
    EXPECT_EQ(set.Bars()[0].name, ZelGetString(IDS_TOOLBAR_MAIN));
    EXPECT_FALSE(set.Bars()[2].bVisible);
    EXPECT_EQ(set.Bars()[2].side, kDockLeft);

    while (set.Bars().size() < 20) set.CreateNewBar("Bar " + std::to_string(set.Bars().size()), kDockTop);
    // Ids run from 59399 to 59418, which is room for exactly 20 bars.
    EXPECT_EQ(set.Bars().back().nId, kLastBarId);
    EXPECT_EQ(set.FreeBarId(), 0u);
    // With no id free the bar is still added, but with id 0, so the set now holds 21 bars. Callers
    // must check the id.
    EXPECT_EQ(set.CreateNewBar("one too many", kFloating).nId, 0u);

    ASSERT_TRUE(set.DeleteBar(0));
    EXPECT_EQ(set.Bars()[0].nId, kFirstBarId);
    // The bar at index 18 had the last id and moves down by one. That frees the last id for the
    // bar that had been left with 0.
    EXPECT_EQ(set.Bars()[18].nId, kLastBarId - 1);
    EXPECT_EQ(set.Bars()[19].nId, kLastBarId);
    EXPECT_FALSE(set.DeleteBar(99));
}

TEST(ToolBarSet, BuiltInByNameAndResetKeepsTheId) {
    ToolBarSet set;
    set.CreateNewBar("mine", kDockTop);
    ToolBar& copy = set.CreateNewBar(ZelGetString(IDS_TOOLBAR_FORMAT), kDockBottom);
    copy.buttons = {41000};
    // A bar counts as built-in by its name, not its position: the first bar matches none, and the
    // second matches entry 1 of the table.
    EXPECT_EQ(set.FindBuiltInBar(set.Bars()[0]), -1);
    EXPECT_EQ(set.FindBuiltInBar(copy), 1);
    EXPECT_FALSE(set.ResetBuiltInBar(0));
    // Brings back the commands of the matching table entry, while the id still follows the bar's
    // place in the set.
    ASSERT_TRUE(set.ResetBuiltInBar(1));
    EXPECT_EQ(set.Bars()[1].nId, kFirstBarId + 1);
    EXPECT_EQ(set.Bars()[1].buttons, BuiltInBars()[1].commands);
}

TEST(ToolBarSet, DroppedCommandsTakeTheirFormAndSeparators) {
    struct Case {
        DockSide side;
        std::vector<UINT> buttons;
        UINT command;
        size_t index;
        std::vector<UINT> expected;
    };
    // In the first case 120 lands on a left bar, so it becomes its side form 41078 and gets a
    // separator on both sides; the second case goes the other way. In the sixth a separator
    // already stands before index 2, so one is added behind the box only. Menu buttons get none,
    // command 0 drops a separator, and index 7 past the end appends.
    const Case cases[] = {
        {kDockLeft, {41000, 41001}, 120, 1, {41000, S, 41078, S, 41001}},
        {kDockTop, {41000, 41001}, 41078, 1, {41000, S, 120, S, 41001}},
        {kDockTop, {41000, 41001}, 296, 1, {41000, 296, 41001}},
        {kDockTop, {41000, 41001}, 315, 0, {315, 41000, 41001}},
        {kDockTop, {41000, 41001}, 120, 2, {41000, 41001, S, 120}},  // appended: no trailing separator
        {kDockTop, {41000, S, 41001}, 120, 2, {41000, S, 120, S, 41001}},
        {kFloating, {41000}, 119, 0, {41077, S, 41000}},
        {kDockTop, {41000}, 0, 1, {41000, S}},
        {kDockTop, {41000}, 41001, 7, {41000, 41001}},
    };
    for (const Case& c : cases) {
        ToolBarSet set;
        ToolBar& bar = set.CreateNewBar("b", c.side);
        bar.buttons = c.buttons;
        ASSERT_TRUE(set.DropCommand(bar, c.command, c.index));
        EXPECT_EQ(bar.buttons, c.expected) << c.command << " at " << c.index;
    }
}

TEST(ToolBarSet, NewLaunchItemTakesTheNextFreeCommandAndDeletingTheBarFreesIt) {
    ToolBarSet set;
    ToolBar& bar = set.CreateNewBar("b", kDockTop);
    // The command stands for "a new item" and is not itself put on the bar: the first free launch
    // command takes its place and is then in use.
    ASSERT_TRUE(set.DropCommand(bar, kNewLaunchItemCommand, 0));
    EXPECT_EQ(bar.buttons.front(), kFirstLaunchCommand);
    EXPECT_EQ(set.FreeLaunchCommand(), kFirstLaunchCommand + 1);
    // Takes the other 29 commands, so that all 30 are in use and the next drop must fail without
    // touching the bar.
    for (UINT c = kFirstLaunchCommand + 1; c <= kLastLaunchCommand; ++c) set.LaunchItems()[c] = LaunchItem{};
    const auto before = bar.buttons;
    EXPECT_FALSE(set.DropCommand(bar, kNewLaunchItemCommand, 0));
    EXPECT_EQ(bar.buttons, before);
    ASSERT_TRUE(set.DeleteBar(0));
    // The items added by hand stand on no bar and remain, so the free command is the one whose
    // button went with the bar.
    EXPECT_EQ(set.FreeLaunchCommand(), kFirstLaunchCommand);
}

TEST(ToolBarSet, SizeCommandsAndToolTips) {
    ToolBarSet set;
    set.CreateDefaultBars();
    EXPECT_EQ(set.CurrentSize().nImageWidth, 16);
    EXPECT_TRUE(set.ChooseSize(kLastSizeCommand));
    EXPECT_EQ(set.CurrentBitmap(), kLargeBitmap);
    EXPECT_EQ(set.CurrentSize().nImageHeight, 24);
    // False tells the caller that the command is not a size command; the size stays as it was.
    EXPECT_FALSE(set.ChooseSize(12345));
    set.SetCurrentBitmap(999);  // a damaged layout's bitmap is refused
    EXPECT_EQ(set.CurrentBitmap(), kLargeBitmap);
    set.SetShowToolTips(false);
    // The switch reaches bars that already exist, not just ones created later.
    for (const ToolBar& bar : set.Bars()) EXPECT_EQ(bar.nGroupFlags & kGroupToolTips, 0u);
}
