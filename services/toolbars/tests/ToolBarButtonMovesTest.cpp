/*
 * Checks moving and removing buttons on the bars of a ToolBarSet, including what happens to
 * separators, launch items and emptied bars. The fixture makes the built-in bars plus one own bar,
 * and tests address bars and buttons by index. MoveBarButton and RemoveBarButton edit the set in
 * place and return false when nothing was changed. Questions to the user go to a recording
 * presenter, which gives the answers queued by the test.
 */
#include "services/toolbars/ToolBarButtonMoves.h"

#include <gtest/gtest.h>

#include "ZelMessageBox.h"

using namespace toolbars;

namespace {

class ButtonMovesTest : public ::testing::Test {
protected:
    void SetUp() override {
        set.CreateDefaultBars();
        // The count before the new bar is added is the index that bar will get.
        mine = set.Bars().size();
        ToolBar& bar = set.CreateNewBar("Mine", kDockTop);
        bar.buttons = {41084, 57601};
    }
    ToolBarSet set;
    size_t mine = 0;
    ZelRecordingPresenter boxes;
    // Holds the address of boxes, so it is declared after it and is destroyed first.
    ZelScopedMessagePresenter presenter{&boxes};
};

TEST_F(ButtonMovesTest, AButtonMovesWithinItsBarAndToAnother) {
    // The target position counts in the list as it stands before the move: 2 is the gap behind the
    // second button, so 41084 ends up last.
    ASSERT_TRUE(MoveBarButton(set, mine, 0, mine, 2));
    EXPECT_EQ(set.Bars()[mine].buttons, (std::vector<UINT>{57601, 41084}));
    // Dropped where it stands: nothing changes.
    EXPECT_FALSE(MoveBarButton(set, mine, 0, mine, 0));
    // Gap 1 lies directly behind button 0, so taking the button out and putting it back there
    // gives the same list.
    EXPECT_FALSE(MoveBarButton(set, mine, 0, mine, 1));
    const size_t nBefore = set.Bars()[0].buttons.size();
    // After the first move 41084 stands at index 1 of the own bar.
    ASSERT_TRUE(MoveBarButton(set, mine, 1, 0, 0));
    EXPECT_EQ(set.Bars()[0].buttons.front(), 41084u);
    EXPECT_EQ(set.Bars()[0].buttons.size(), nBefore + 1);
    EXPECT_EQ(set.Bars()[mine].buttons, std::vector<UINT>{57601});
}

TEST_F(ButtonMovesTest, ABarClosedToCustomizingNeitherGivesNorTakes) {
    set.Bars()[0].nGroupFlags |= kGroupClosedToCustomizing;
    const std::vector<UINT> kept = set.Bars()[0].buttons;
    // The flag blocks the bar as source, as target and for removal; a refused move must leave both
    // bars untouched.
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
    // The separator left as filler cannot be removed in turn, so a built-in bar never becomes
    // empty this way.
    EXPECT_FALSE(RemoveBarButton(set, 0, 0));

    // The own bar holds two buttons, so this first removal asks nothing. The next would empty the
    // bar and asks: Cancel keeps bar and button, OK deletes the whole bar. The single recorded box
    // below shows that the first removal was silent.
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

namespace {

constexpr UINT S = kSeparatorId;

struct BoxMove {
    const char* what;
    std::vector<UINT> buttons;
    size_t nButton;
    size_t nBefore;  // past the end: removed off every bar
    std::vector<UINT> after;
};

// A box moves and goes with its separators; a menu button and a plain
// button never take one along.
TEST_F(ButtonMovesTest, ABoxMovesAndGoesWithItsSeparators) {
    // Larger than any index in the table, so it cannot be mistaken for a real position.
    const size_t kOff = 99;
    // Positions count before the move. In "box to the right", 120 leaves with one separator,
    // giving 41000, S, 41001, 41002; put before 41002 it gets a separator on both sides. At the
    // front or end of a bar the outer separator is left out, and one already in place is used
    // again.
    const BoxMove moves[] = {
        {"box to the left", {41000, S, 41001, S, 120, S, 41002}, 4, 2, {41000, S, 120, S, 41001, S, 41002}},
        {"box to the front", {41000, S, 120, S, 41002}, 2, 0, {120, S, 41000, S, 41002}},
        {"box to the right", {41000, S, 120, S, 41001, 41002}, 2, 5, {41000, S, 41001, S, 120, S, 41002}},
        {"first box to the right", {119, S, 120, S, 41000}, 0, 4, {120, S, 119, S, 41000}},
        {"box to the end", {41000, S, 120, S, 41002}, 2, 5, {41000, S, 41002, S, 120}},
        {"box onto a separator", {41000, S, 41001, S, 120}, 4, 1, {41000, S, 120, S, 41001}},
        {"side box to the left", {41000, 41001, S, 41078}, 3, 1, {41000, S, 41078, S, 41001}},
        {"box removed", {41000, S, 120, S, 41002}, 2, kOff, {41000, S, 41002}},
        {"last box removed", {41000, S, 120}, 2, kOff, {41000}},
        {"box without separators removed", {41000, 120, 41002}, 1, kOff, {41000, 41002}},
        {"box alone removed", {120, S}, 0, kOff, {S}},
        {"menu button to the left", {41000, S, 41001, 296}, 3, 0, {296, 41000, S, 41001}},
        {"menu button removed", {41000, S, 315, S, 41001}, 2, kOff, {41000, S, S, 41001}},
        {"plain button removed", {41000, S, 41001, S}, 2, kOff, {41000, S, S}},
    };
    for (const BoxMove& move : moves) {
        SCOPED_TRACE(move.what);
        set.Bars()[0].buttons = move.buttons;
        ASSERT_TRUE(move.nBefore == kOff ? RemoveBarButton(set, 0, move.nButton)
                                         : MoveBarButton(set, 0, move.nButton, 0, move.nBefore));
        EXPECT_EQ(set.Bars()[0].buttons, move.after);
    }
}

// A box taken to another bar gets separators there and leaves one of its
// own behind; a launch button keeps its item when moved and loses it when
// removed.
TEST_F(ButtonMovesTest, ABoxTakenToAnotherBarAndALaunchButtonsItem) {
    set.Bars()[0].buttons = {41000, S, 120, S, 41002};
    // Position 1 lies between 41084 and 57601, neither of which is a separator, so two are added
    // there.
    ASSERT_TRUE(MoveBarButton(set, 0, 2, mine, 1));
    EXPECT_EQ(set.Bars()[0].buttons, (std::vector<UINT>{41000, S, 41002}));
    EXPECT_EQ(set.Bars()[mine].buttons, (std::vector<UINT>{41084, S, 120, S, 57601}));

    set.LaunchItems()[kFirstLaunchCommand] = LaunchItem{};
    set.Bars()[0].buttons = {41000, kFirstLaunchCommand};
    ASSERT_TRUE(MoveBarButton(set, 0, 1, mine, 0));
    EXPECT_EQ(set.LaunchItems().count(kFirstLaunchCommand), 1u);
    EXPECT_EQ(set.Bars()[mine].buttons.front(), kFirstLaunchCommand);
    ASSERT_TRUE(RemoveBarButton(set, mine, 0));
    EXPECT_EQ(set.LaunchItems().count(kFirstLaunchCommand), 0u);
}

}  // namespace
