/*
 * Checks the logic behind the customize dialog: the button categories with their list items, and
 * the customizer that adds, shows, resets and deletes bars. Categories are rows of commands, which
 * ButtonListOf turns into items whose data number leads back to the command. The customizer works
 * directly on the ToolBarSet it is given and keeps a selected index that must follow each change
 * to the bar list. Its messages are recorded instead of shown.
 */
#include "services/toolbars/ToolBarCustomizer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

using namespace toolbars;

namespace {

TEST(ButtonCategories, TheLastRowHoldsEveryButtonOfTheOthers) {
    const auto rows = ButtonCategories();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().nNameId, static_cast<UINT>(IDS_TBCUST_CATEGORY_FILE));
    const auto& all = rows.back().commands;
    // Stops one short of the end, since the last row is the one being compared against.
    for (size_t row = 0; row + 1 < rows.size(); ++row)
        for (UINT command : rows[row].commands)
            EXPECT_NE(std::find(all.begin(), all.end(), command), all.end()) << command;
    EXPECT_NE(std::find(all.begin(), all.end(), kCategorySeparator), all.end());
    // Vertical alternatives and launch commands are in no category.
    for (UINT command : {41037u, 41050u, 41076u, 41077u, 41078u, 40052u, 40081u})
        EXPECT_EQ(std::find(all.begin(), all.end(), command), all.end()) << command;
}

TEST(ButtonCategories, ListItemsCarryListCodesOrImageIndexesAndReadBack) {
    // The format row: the three boxes come as their list codes.
    const std::vector<ButtonListItem> format = ButtonListOf(4);
    std::vector<int> data;
    for (const ButtonListItem& item : format) data.push_back(item.nData);
    // List codes are a numbering of their own. The bar list saves the boxes as 1, 2 and 3, and 500
    // and 502 name nothing there, so the two kinds of code must not be mixed.
    for (int code : {500, 501, 502}) EXPECT_NE(std::find(data.begin(), data.end(), code), data.end()) << code;
    for (const ButtonListItem& item : ButtonListOf(ButtonCategories().size() - 1)) {
        EXPECT_EQ(CommandOfListData(item.nData), item.nCommand == kCategorySeparator ? kCategorySeparator : item.nCommand);
        EXPECT_FALSE(item.tip.IsEmpty());
        EXPECT_FALSE(ButtonPromptOf(item.nData).IsEmpty());
    }
    // 33995 is kSeparatorId, which the list reads as the category's own separator.
    EXPECT_EQ(CommandOfListData(33995), kCategorySeparator);
    EXPECT_EQ(CommandOfListData(503), 296u);
    // The File row's first button: the tip after the text's line feed.
    const std::vector<ButtonListItem> file = ButtonListOf(0);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file[0].nCommand, 41084u);
    const std::string text = ZelGetString(IDS_TBCUST_BUTTON_REPORT_NEW);
    // Without a line feed find gives npos, and npos + 1 wraps to 0, so the whole text would be
    // compared.
    EXPECT_EQ(std::string(file[0].tip.GetString()), text.substr(text.find('\n') + 1));
    // The ten rows end at index 9; an index past them gives an empty list.
    EXPECT_TRUE(ButtonListOf(10).empty());
    // The Query row offers the query's access and retrieval switch and the
    // report's macro and picture pages.
    std::vector<UINT> query;
    for (const ButtonListItem& item : ButtonListOf(5)) query.push_back(item.nCommand);
    for (UINT command : {39966u, 41041u, 40607u, 40608u})
        EXPECT_NE(std::find(query.begin(), query.end(), command), query.end()) << command;
}

class CustomizerTest : public ::testing::Test {
protected:
    void SetUp() override { set.CreateDefaultBars(); }
    ToolBarSet set;
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter presenter{&boxes};
};

TEST_F(CustomizerTest, NewBarsNeedAFreshNameAndHoldOneSeparator) {
    ToolBarCustomizer customizer(set);
    // Switched off so that the check of the new bar's flag below cannot pass merely by taking over
    // the set's setting.
    set.SetShowToolTips(false);
    EXPECT_EQ(customizer.AddBar("", 1), ToolBarCustomizer::NewBar::EmptyName);
    const std::string taken = ZelGetString(IDS_TOOLBAR_MAIN);
    // Differs from the built-in name in case alone, so the clash shows that names are compared
    // without regard to case.
    std::string upper = taken;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_EQ(customizer.AddBar(upper, 1), ToolBarCustomizer::NewBar::NameTaken);
    // Both refusals put up one message, and the second quotes the name as typed.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(boxes.Boxes()[1].text.find(upper), std::string::npos);
    EXPECT_EQ(set.Bars().size(), 3u);

    // 2 is the radio choice that DockSideOfChoice turns into kFloating.
    ASSERT_EQ(customizer.AddBar("Mine", 2), ToolBarCustomizer::NewBar::Made);
    ASSERT_EQ(set.Bars().size(), 4u);
    const ToolBar& bar = set.Bars().back();
    EXPECT_EQ(bar.side, kFloating);
    EXPECT_EQ(bar.buttons, std::vector<UINT>{kSeparatorId});
    EXPECT_NE(bar.nGroupFlags & kGroupToolTips, 0u);
    // The selection moves to the new bar, which stands at index 3 behind the three built-in ones.
    EXPECT_EQ(customizer.Selected(), 3);
    EXPECT_FALSE(customizer.IsSelectedBuiltIn());
}

TEST_F(CustomizerTest, ShowHideResetAndDeleteFollowTheSelection) {
    ToolBarCustomizer customizer(set);
    EXPECT_EQ(customizer.Selected(), 0);
    EXPECT_TRUE(customizer.IsSelectedBuiltIn());
    EXPECT_EQ(customizer.ShowButtonTextId(), static_cast<UINT>(IDS_TBCUST_HIDE));
    // Hiding keeps the bar in the list. The button text names what the next press would do, so it
    // turns to Show.
    customizer.ToggleSelected();
    EXPECT_FALSE(set.Bars()[0].bVisible);
    EXPECT_FALSE(customizer.BarList()[0].bChecked);
    EXPECT_EQ(customizer.ShowButtonTextId(), static_cast<UINT>(IDS_TBCUST_SHOW));

    // Emptied by hand so that the refill by the reset can be seen; the bar keeps its id.
    set.Bars()[0].buttons.clear();
    ASSERT_TRUE(customizer.ResetSelected());
    EXPECT_FALSE(set.Bars()[0].buttons.empty());
    EXPECT_EQ(set.Bars()[0].nId, kFirstBarId);

    // Deleting the last of three rows moves the selection up from 2 to 1. Deleting row 0 leaves it
    // at 0, which is now the bar that followed. When no bar is left it becomes -1, and delete and
    // reset then refuse.
    customizer.Select(2);
    ASSERT_TRUE(customizer.DeleteSelected());
    EXPECT_EQ(customizer.Selected(), 1);
    customizer.Select(0);
    ASSERT_TRUE(customizer.DeleteSelected());
    EXPECT_EQ(customizer.Selected(), 0);
    ASSERT_TRUE(customizer.DeleteSelected());
    // The only bar gone: nothing is selected.
    EXPECT_EQ(customizer.Selected(), -1);
    EXPECT_FALSE(customizer.DeleteSelected());
    EXPECT_FALSE(customizer.ResetSelected());
    EXPECT_TRUE(customizer.BarList().empty());
}

TEST(DockChoice, RadioOrderIsLeftTopFloatingRightBottom) {
    EXPECT_EQ(DockSideOfChoice(0), kDockLeft);
    EXPECT_EQ(DockSideOfChoice(1), kDockTop);
    EXPECT_EQ(DockSideOfChoice(2), kFloating);
    EXPECT_EQ(DockSideOfChoice(3), kDockRight);
    EXPECT_EQ(DockSideOfChoice(4), kDockBottom);
}

}  // namespace
