// The picture buttons' rules: the cell of each state, the check box's
// tracked press, the radio group's repaints and the split button.
#include "controls/model/BitmapButtonRules.h"

#include <gtest/gtest.h>

namespace {

// The table lists the cells in order of precedence. With all three flags set the down cell 1 wins
// over focus and disabled, so a reordering of those checks shows up in the first case. Focus in
// turn outranks disabled, and a cell of -1 counts as absent and passes the choice on.
TEST(BitmapButtonRulesTest, PushButtonCellsByState) {
    const ButtonCells cells = ButtonCells::WithDefaults(0);  // up 0, down 1, focus 2, disabled 3
    ButtonCells noDown = cells;
    noDown.down = -1;
    // Each case refers to its cell table instead of copying it, so cells and noDown have to
    // outlive the loop.
    struct Case {
        const ButtonCells& cells;
        bool selected, focused, disabled;
        int cell;
    };
    for (const Case& c : {
             Case{cells, true, true, true, 1},
             Case{cells, false, false, false, 0},
             Case{cells, false, true, true, 2},     // disabled with the focus: the focus cell
             Case{cells, false, false, true, 3},
             Case{noDown, true, true, false, 2},    // pushed without a down cell: focus
             Case{noDown, true, false, false, 0},   // ... else up
             Case{noDown, true, false, true, 3},    // ... or disabled
         })
        EXPECT_EQ(PushButtonCell(c.cells, c.selected, c.focused, c.disabled), c.cell)
            << c.selected << c.focused << c.disabled;
}

TEST(BitmapButtonRulesTest, CheckAndRadioCellsAndTheirDefaults) {
    // The two -1 arguments ask for defaults counted from the first cell: down is 6 + 1 = 7,
    // pressed 6 + 4 = 10 and mixed 6 + 5 = 11. The 20 is taken as given.
    const ButtonCells cells = ButtonCells::WithDefaults(6, -1, -1, 20);
    EXPECT_EQ(cells.down, 7);
    EXPECT_EQ(cells.disabled, 20);
    EXPECT_EQ(cells.pressed, 10);
    EXPECT_EQ(cells.mixed, 11);
    // Each call drops the flag that won before, which fixes the ranking: disabled, then pressed,
    // then checked.
    EXPECT_EQ(CheckBoxCell(cells, true, true, true), 20);
    EXPECT_EQ(CheckBoxCell(cells, false, true, true), 10);
    EXPECT_EQ(CheckBoxCell(cells, false, false, true), 7);
    // The third flag outranks the fourth, so a chosen button shows 7 even while the mixed flag is
    // set.
    EXPECT_EQ(RadioButtonCell(cells, false, false, true, true), 7);
    EXPECT_EQ(RadioButtonCell(cells, false, false, false, true), 11);
    EXPECT_EQ(RadioButtonCell(cells, false, false, false, false), 6);
}

TEST(BitmapButtonRulesTest, ACheckBoxFlipsOnlyOnAReleaseInsideAfterATrackedPress) {
    CheckBoxTracking box;
    EXPECT_TRUE(box.Press(true, false, false));
    EXPECT_TRUE(box.Move(false));   // out: the pressed face goes
    EXPECT_FALSE(box.Move(false));  // no change, no repaint
    box.Release(false);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_FALSE(box.Press(true, true, false));  // Shift held: no tracking
    // The refused press left nothing to track, so even a release inside keeps the box unchecked.
    box.Release(true);
    EXPECT_FALSE(box.IsChecked());
    box.Press(true, false, false);
    box.Release(true);
    EXPECT_TRUE(box.IsChecked());
    // The focus arriving by an arrow key checks an unchecked box only.
    EXPECT_FALSE(box.FocusByArrowKey(true));
    box.SetCheck(false);
    EXPECT_TRUE(box.FocusByArrowKey(true));
    EXPECT_TRUE(box.IsChecked());
}

// A width list must have one entry for each id, else no range is attached; the widths themselves
// may differ. A null list skips this check.
TEST(BitmapButtonRulesTest, RadioRangesInEitherOrderAndWidthsThatMustMatch) {
    const std::vector<unsigned> ids{10, 11, 12};
    EXPECT_EQ(RadioGroupState::AttachRange(10, 12, nullptr), ids);
    EXPECT_EQ(RadioGroupState::AttachRange(12, 10, nullptr), ids);
    const std::vector<int> two{16, 16};
    EXPECT_TRUE(RadioGroupState::AttachRange(10, 12, &two).empty());
    const std::vector<int> three{16, 20, 16};
    EXPECT_EQ(RadioGroupState::AttachRange(10, 12, &three), ids);
}

TEST(BitmapButtonRulesTest, SelectRepaintsTheOldAndTheNewButtonOrEveryButtonAfterMixed) {
    RadioGroupState group;
    const std::vector<int> values{10, 11, 12};
    // Makes 10 current, so that the next call selects it again and names it once, not as both old
    // and new button.
    group.Select(10, values);
    RadioGroupState::Repaint repaint = group.Select(10, values);  // already current
    EXPECT_EQ(repaint.values, std::vector<int>{10});
    repaint = group.Select(12, values);
    EXPECT_EQ(repaint.values, (std::vector<int>{10, 12}));
    group.SetMixed(true);
    // Leaving the mixed state needs more than the usual pair repainted, and the selection itself
    // ends that state.
    repaint = group.Select(11, values);
    EXPECT_TRUE(repaint.everyButtonWithErase);
    EXPECT_FALSE(group.IsMixed());
    EXPECT_EQ(group.GetCurrent(), 11);
}

TEST(BitmapButtonRulesTest, SplitButtonPicturesAndHalves) {
    EXPECT_TRUE(IsSplitArrowPart(23, 23));  // the split itself is the arrow
    EXPECT_FALSE(IsSplitArrowPart(22, 23));
    // Disabled beats both pressed flags. The arrow's flag is enough alone, while the main half
    // needs the second and third flags together: with the second alone the picture stays normal.
    EXPECT_EQ(SplitButtonPicture(true, true, true, false), SplitPicture::kDisabled);
    EXPECT_EQ(SplitButtonPicture(false, true, true, false), SplitPicture::kMainPressed);
    EXPECT_EQ(SplitButtonPicture(false, true, false, true), SplitPicture::kArrowPressed);
    EXPECT_EQ(SplitButtonPicture(false, false, false, false), SplitPicture::kNormal);
    EXPECT_EQ(SplitButtonPicture(false, false, false, true), SplitPicture::kArrowPressed);
    EXPECT_EQ(SplitButtonPicture(false, true, false, false), SplitPicture::kNormal);
}

}  // namespace
