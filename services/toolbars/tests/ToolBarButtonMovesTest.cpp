#include "services/toolbars/ToolBarButtonMoves.h"

#include <gtest/gtest.h>

#include "ZelMessageBox.h"

using namespace toolbars;

namespace {

class ButtonMovesTest : public ::testing::Test {
protected:
    void SetUp() override {
        set.CreateDefaultBars();
        mine = set.Bars().size();
        ToolBar& bar = set.CreateNewBar("Mine", kDockTop);
        bar.buttons = {41084, 57601};
    }
    ToolBarSet set;
    size_t mine = 0;
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter presenter{&boxes};
};

TEST_F(ButtonMovesTest, AButtonMovesWithinItsBarAndToAnother) {
    ASSERT_TRUE(MoveBarButton(set, mine, 0, mine, 2));
    EXPECT_EQ(set.Bars()[mine].buttons, (std::vector<UINT>{57601, 41084}));
    // Dropped where it stands: nothing changes.
    EXPECT_FALSE(MoveBarButton(set, mine, 0, mine, 0));
    EXPECT_FALSE(MoveBarButton(set, mine, 0, mine, 1));
    const size_t nBefore = set.Bars()[0].buttons.size();
    ASSERT_TRUE(MoveBarButton(set, mine, 1, 0, 0));
    EXPECT_EQ(set.Bars()[0].buttons.front(), 41084u);
    EXPECT_EQ(set.Bars()[0].buttons.size(), nBefore + 1);
    EXPECT_EQ(set.Bars()[mine].buttons, std::vector<UINT>{57601});
}

TEST_F(ButtonMovesTest, ABarClosedToCustomizingNeitherGivesNorTakes) {
    set.Bars()[0].nGroupFlags |= kGroupClosedToCustomizing;
    const std::vector<UINT> kept = set.Bars()[0].buttons;
    EXPECT_FALSE(MoveBarButton(set, 0, 0, mine, 0));
    EXPECT_FALSE(MoveBarButton(set, mine, 0, 0, 0));
    EXPECT_FALSE(RemoveBarButton(set, 0, 0));
    EXPECT_EQ(set.Bars()[0].buttons, kept);
    EXPECT_EQ(set.Bars()[mine].buttons.size(), 2u);
}

TEST_F(ButtonMovesTest, TheLastButtonOfABuiltInBarLeavesASeparatorAndOfOwnBarsAsksFirst) {
    set.Bars()[0].buttons = {41084};
    ASSERT_TRUE(RemoveBarButton(set, 0, 0));
    EXPECT_EQ(set.Bars()[0].buttons, std::vector<UINT>{kSeparatorId});
    EXPECT_FALSE(RemoveBarButton(set, 0, 0));

    ASSERT_TRUE(RemoveBarButton(set, mine, 0));
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(RemoveBarButton(set, mine, 0));
    EXPECT_EQ(set.Bars().size(), mine + 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("Mine"), std::string::npos);
    boxes.Answer(IDOK);
    ASSERT_TRUE(RemoveBarButton(set, mine, 0));
    EXPECT_EQ(set.Bars().size(), mine);
}

}  // namespace
