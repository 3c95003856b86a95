// The list layout editor's rows and interlocks without windows: the rows
// of a list without grouping and with four levels, buttons 3 and 4 against
// buttons 0 and 1 of a row, unchecking a group header, the detail row's
// button 4 pressed by a footer shown below a repeated header, unchecking
// the detail row, and the settings written back.
#include "view/ListLayoutEditor.h"

#include <gtest/gtest.h>

namespace {

using Kind = ListLayoutRow::Kind;

ListLayoutSettings Grouped(int nLevels) {
    ListLayoutSettings settings;
    settings.bFirstShown = settings.bSecondShown = settings.bDetailShown = settings.bLastShown = true;
    for (int n = 0; n < nLevels; ++n) {
        settings.headers.push_back({"Level" + std::to_string(n), true, false, false});
        settings.footers.push_back({"Level" + std::to_string(n), false, false, false});
    }
    return settings;
}

TEST(ListLayoutEditorTest, RowsIndentsAndTheRoomForTheScrollBar) {
    ListLayoutEditor plain(Grouped(0));
    ASSERT_EQ(plain.Rows().size(), 4u);
    EXPECT_EQ(plain.Rows()[2].GetKind(), Kind::Detail);
    for (int nIndex : {3, 4}) {
        EXPECT_FALSE(plain.Rows()[2].IsButtonPressed(nIndex)) << nIndex;
        EXPECT_FALSE(plain.Rows()[2].IsButtonEnabled(nIndex)) << nIndex;
    }
    EXPECT_EQ(plain.RightAreaWidth(), 25);

    ListLayoutEditor four(Grouped(4));
    ASSERT_EQ(four.Rows().size(), 12u);
    const std::vector<int> indents = {5, 5, 17, 29, 41, 53, 65, 53, 41, 29, 17, 5};
    for (size_t n = 0; n < indents.size(); ++n) EXPECT_EQ(four.Rows()[n].Indent(), indents[n]) << n;
    EXPECT_EQ(four.RightAreaWidth(), 43);
    EXPECT_EQ(ListLayoutEditor(Grouped(3)).RightAreaWidth(), 25);
}

TEST(ListLayoutEditorTest, ButtonsThreeAndFourLockButtonsZeroAndOne) {
    ListLayoutSettings settings = Grouped(1);
    settings.footers[0].bShown = true;
    ListLayoutEditor editor(settings);
    ListLayoutRow& detail = editor.DetailRow();
    const size_t nDetail = 3;
    ASSERT_EQ(editor.Rows()[nDetail].GetKind(), Kind::Detail);
    ASSERT_TRUE(detail.IsButtonEnabled(3));
    editor.OnButton(nDetail, 3);
    EXPECT_FALSE(detail.IsButtonEnabled(0));
    editor.OnButton(nDetail, 3);
    EXPECT_TRUE(detail.IsButtonEnabled(0));
    editor.OnButton(nDetail, 4);
    EXPECT_FALSE(detail.IsButtonEnabled(1));
    editor.OnButton(nDetail, 4);
    EXPECT_TRUE(detail.IsButtonEnabled(1));
}

TEST(ListLayoutEditorTest, GroupRowsDriveTheDetailRowsButtons) {
    ListLayoutEditor editor(Grouped(1));
    const size_t nHeader = 2, nFooter = 4;
    ListLayoutRow& header = editor.Row(nHeader);
    // Unchecking a group header releases and disables its button 2 only.
    editor.OnButton(nHeader, 2);
    ASSERT_TRUE(header.IsButtonPressed(2));
    editor.OnCheckBox(nHeader, false);
    EXPECT_FALSE(header.IsButtonPressed(2));
    EXPECT_FALSE(header.IsButtonEnabled(2));
    EXPECT_TRUE(header.IsButtonEnabled(0));

    // A repeated header shown, then its footer checked: detail button 4.
    editor.OnCheckBox(nHeader, true);
    editor.OnButton(nHeader, 2);
    ASSERT_FALSE(editor.DetailRow().IsButtonPressed(4));
    editor.OnCheckBox(nFooter, true);
    EXPECT_TRUE(editor.DetailRow().IsButtonPressed(4));

    // Unchecking the detail row releases its four buttons.
    editor.OnButton(3, 0);
    editor.OnCheckBox(3, false);
    for (int nIndex : {0, 1, 3, 4}) EXPECT_FALSE(editor.DetailRow().IsButtonPressed(nIndex)) << nIndex;

    ListLayoutSettings out = Grouped(1);
    editor.ApplySettings(out);
    EXPECT_FALSE(out.bDetailShown);
    EXPECT_TRUE(out.headers[0].bShown);
    EXPECT_TRUE(out.headers[0].bButton2);
    EXPECT_TRUE(out.footers[0].bShown);
}

TEST(ListLayoutEditorTest, TheEndRowsButtonsFollowTheirCheckBoxes) {
    ListLayoutSettings settings = Grouped(0);
    settings.bFirstButton1 = true;
    settings.bLastShown = false;
    settings.bLastButton0 = true;
    ListLayoutEditor editor(settings);
    EXPECT_TRUE(editor.Rows().front().IsButtonPressed(1));
    EXPECT_FALSE(editor.Rows().back().IsButtonPressed(0));
    EXPECT_FALSE(editor.Rows().back().IsButtonEnabled(0));
    editor.OnCheckBox(0, false);
    EXPECT_FALSE(editor.Rows().front().IsButtonPressed(1));
    EXPECT_FALSE(editor.Rows().front().IsButtonEnabled(1));
}

}  // namespace
