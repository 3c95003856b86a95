// The masked picture edit's engine: masks with literals and escapes, typing
// that skips literals, case conversion, insert mode, selections, keys.
#include "controls/model/PicMask.h"

#include <gtest/gtest.h>

namespace {

// Adds refused characters to pBeeps without resetting it, so the caller starts the count at zero.
// Takes the text byte by byte and therefore suits ASCII only.
void Type(PicMask& mask, const std::string& text, int* pBeeps = nullptr) {
    for (char c : text) {
        // Every character comes after the key-down of its key.
        mask.OnKeyDown(PicMask::Key::Other, false, false);
        // The cast keeps a byte above 127 from turning into a negative value where char is signed.
        const PicMask::Outcome outcome = mask.OnChar(static_cast<unsigned char>(c));
        if (pBeeps != nullptr && outcome.beep) ++*pBeeps;
    }
}

TEST(PicMask, PhoneMaskShowsLiteralsAndTypingSkipsThem) {
    PicMask mask;
    mask.SetMaskText("(999) 999-9999");
    EXPECT_EQ(mask.GetDisplayText(), "(   )    -    ");
    EXPECT_EQ(mask.GetSelectionStart(), 1);  // the caret on the first digit
    int beeps = 0;
    // After the third digit the next one belongs at position 6, behind ") ", and after the sixth
    // at position 10, behind the hyphen; none of the literals has to be typed.
    Type(mask, "5551234567", &beeps);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(mask.GetDisplayText(), "(555) 123-4567");
    EXPECT_EQ(mask.GetDataString(false), "5551234567");
    // The mask is full: a further digit has nowhere to go.
    Type(mask, "8", &beeps);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(mask.GetDisplayText(), "(555) 123-4567");
}

// A slash takes the next character as a literal and occupies no position itself, so the seven
// characters of "/9/9-99" make five positions, the last two of them editable.
TEST(PicMask, EscapedPlaceholderLettersAreLiterals) {
    PicMask mask;
    mask.SetMaskText("/9/9-99");
    ASSERT_EQ(mask.GetMaskLength(), 5);
    EXPECT_FALSE(mask.IsPlaceholder(0));
    EXPECT_FALSE(mask.IsPlaceholder(1));
    EXPECT_FALSE(mask.IsPlaceholder(2));
    EXPECT_TRUE(mask.IsPlaceholder(3));
    EXPECT_TRUE(mask.IsPlaceholder(4));
    EXPECT_EQ(mask.GetDisplayText(), "99-  ");
}

// A refused character beeps and leaves the prompt, so the stored value 0 in those rows is never
// compared. L and U convert instead of refusing: 'Q' is stored as 'q' under L, 'q' as 'Q' under U.
TEST(PicMask, PlaceholderClassesAndCaseConversion) {
    struct Case {
        const char* mask;
        char typed;
        bool admitted;
        char stored;
    } cases[] = {
        {"9", '7', true, '7'},  {"9", 'a', false, 0},   {"A", 'q', true, 'q'}, {"A", '1', false, 0},
        {"N", '1', true, '1'},  {"N", '-', false, 0},   {"L", 'Q', true, 'q'}, {"U", 'q', true, 'Q'},
        {"U", '5', false, 0},   {"X", '#', true, '#'},
    };
    for (const Case& c : cases) {
        // A new mask for each row puts the caret back on position 0 with nothing typed.
        PicMask mask;
        mask.SetMaskText(c.mask);
        const PicMask::Outcome outcome = mask.OnChar(static_cast<unsigned char>(c.typed));
        EXPECT_EQ(!outcome.beep, c.admitted) << c.mask << " " << c.typed;
        if (c.admitted) EXPECT_EQ(mask.GetDisplayText(), std::string(1, c.stored)) << c.mask;
        else EXPECT_EQ(mask.GetDisplayText(), " ") << c.mask;
    }
}

TEST(PicMask, SetDataTakesFormattedAndBareTexts) {
    PicMask mask;
    mask.SetMaskText("9999-99-99");
    mask.SetData("2021-05-07");
    EXPECT_EQ(mask.GetDisplayText(), "2021-05-07");
    mask.SetData("20210507");
    EXPECT_EQ(mask.GetDisplayText(), "2021-05-07");
    // The refused x still uses up its position: 2 and 0 fill positions 0 and 1, position 2 stays
    // empty, and 1 goes to position 3.
    mask.SetData("20x1");  // a refused character keeps its prompt
    EXPECT_EQ(mask.GetDisplayText(), "20 1-  -  ");
    // With true the empty positions at the end are cut off, but the gap inside is kept, so the 1
    // does not slide into the place of the x.
    EXPECT_EQ(mask.GetDataString(true), "20 1");
    // Position 10 is the length of the mask, one past its last position, so nothing can be set
    // there.
    EXPECT_FALSE(mask.SetDataAt("1", 10));
    // From position 5 on, 06 fills 5 and 6, the hyphen at 7 is skipped and 11 fills 8 and 9.
    EXPECT_TRUE(mask.SetDataAt("0611", 5));
    EXPECT_EQ(mask.GetDisplayText(), "20 1-06-11");
}

TEST(PicMask, InsertModeWithTheLastPositionFilledRefuses) {
    PicMask mask;
    mask.insertAllowed = true;
    mask.SetMaskText("999");
    mask.OnKeyDown(PicMask::Key::Insert, false, false);
    EXPECT_TRUE(mask.insertMode);
    // The Insert key has no character of its own: the next key's flag ends.
    Type(mask, "1");  // "1  "
    mask.SetSelection(0, 0);
    Type(mask, "2");  // pushes: "21 "
    EXPECT_EQ(mask.GetDisplayText(), "21 ");
    mask.SetSelection(0, 0);
    Type(mask, "3");
    EXPECT_EQ(mask.GetDisplayText(), "321");
    mask.SetSelection(0, 0);
    int beeps = 0;
    // Inserting would push the 1 out of the last position, so the character is refused rather than
    // data lost.
    Type(mask, "4", &beeps);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(mask.GetDisplayText(), "321");
}

TEST(PicMask, SelectionOfLiteralsOnlyRefusesTyping) {
    PicMask mask;
    mask.SetMaskText("(999) 999-9999");
    // The end is exclusive: 4 to 6 covers positions 4 and 5, both literals, so there is no place
    // for the digit.
    mask.SetSelection(4, 6);  // ") "
    EXPECT_TRUE(mask.OnChar(U'1').beep);
    EXPECT_EQ(mask.GetDisplayText(), "(   )    -    ");
}

// The selection takes in 1, 2, the hyphen and 3. The 9 goes to position 0 and the remaining 4
// moves up behind it to position 1, across the hyphen, which keeps its place.
TEST(PicMask, TypingOverASelectionReplacesIt) {
    PicMask mask;
    mask.SetMaskText("99-99");
    mask.SetData("1234");
    mask.SetSelection(0, 4);  // "12-3"
    mask.OnChar(U'9');
    EXPECT_EQ(mask.GetDisplayText(), "94-  ");
}

// An index below or above the predefined masks returns false and leaves the display as mask 3 made
// it.
TEST(PicMask, SetMaskOutsideThePredefinedKeepsTheOldMask) {
    PicMask mask;
    EXPECT_TRUE(mask.SetMask(3));
    EXPECT_EQ(mask.GetDisplayText(), "   -  -    ");
    EXPECT_FALSE(mask.SetMask(7));
    EXPECT_FALSE(mask.SetMask(-1));
    EXPECT_EQ(mask.GetDisplayText(), "   -  -    ");
}

// The gap closes across the hyphen: removing the 2 lets 3456 move up to "134-56 ", and removing
// the 3 then gives "145-6  ". Backspace moves the caret back by one, Delete leaves it where it is.
TEST(PicMask, BackspaceAndDeleteCloseTheGap) {
    PicMask mask;
    mask.SetMaskText("999-999");
    mask.SetData("123456");
    mask.SetSelection(2, 2);  // behind "12"
    mask.OnKeyDown(PicMask::Key::Backspace, false, false);
    EXPECT_EQ(mask.GetDisplayText(), "134-56 ");
    EXPECT_EQ(mask.GetSelectionStart(), 1);
    // The key's WM_CHAR never types anything.
    EXPECT_FALSE(mask.OnChar(U'\b').beep);
    mask.SetSelection(1, 1);
    mask.OnKeyDown(PicMask::Key::Delete, false, false);
    EXPECT_EQ(mask.GetDisplayText(), "145-6  ");
    EXPECT_EQ(mask.GetSelectionStart(), 1);
    // Shift+Delete copies, then clears.
    const PicMask::Outcome outcome = mask.OnKeyDown(PicMask::Key::Delete, true, false);
    EXPECT_TRUE(outcome.copy);
    // Nothing was selected, only a caret stood at 1, and still the whole entry is cleared; the
    // literal remains.
    EXPECT_EQ(mask.GetDisplayText(), "   -   ");
}

// The editable positions are 1, 2 and 5. End goes behind the last one, to 6, and Right from 2
// jumps over the two literals to 5. Left with Shift is not handled here but passed on.
TEST(PicMask, ArrowsSkipLiteralsAndHomeEndGoToTheEditableEnds) {
    PicMask mask;
    mask.SetMaskText("(99)-9");
    mask.OnKeyDown(PicMask::Key::End, false, false);
    EXPECT_EQ(mask.GetSelectionStart(), 6);
    mask.SetSelection(2, 2);
    mask.OnKeyDown(PicMask::Key::Right, false, false);
    EXPECT_EQ(mask.GetSelectionStart(), 5);
    mask.OnKeyDown(PicMask::Key::Left, false, false);
    EXPECT_EQ(mask.GetSelectionStart(), 2);
    mask.OnKeyDown(PicMask::Key::Home, false, false);
    EXPECT_EQ(mask.GetSelectionStart(), 1);
    EXPECT_TRUE(mask.OnKeyDown(PicMask::Key::Left, true, false).passOn);
}

TEST(PicMask, AutoTabLeavesAfterTheLastPosition) {
    PicMask mask;
    mask.autoTab = true;
    mask.SetMaskText("99");
    EXPECT_FALSE(mask.OnChar(U'1').nextControl);
    EXPECT_TRUE(mask.OnChar(U'2').nextControl);
    mask.SetSelection(0, 0);
    // With autoTab set, Left at the very start asks for the previous control.
    EXPECT_TRUE(mask.OnKeyDown(PicMask::Key::Left, false, false).previousControl);
}

TEST(PicMask, PromptCharacterReplacesTheEmptyPositionsOnly) {
    PicMask mask;
    mask.SetMaskText("99:99");
    mask.SetData("1");
    mask.SetPromptChar(U'_');
    EXPECT_EQ(mask.GetDisplayText(), "1_:__");
    // The prompt is for display only: the data still holds spaces for the three empty positions,
    // and with false they are kept.
    EXPECT_EQ(mask.GetDataString(false), "1   ");
    // Zero is no valid prompt and leaves the underscore in force.
    mask.SetPromptChar(0);
    EXPECT_EQ(mask.GetPromptChar(), U'_');
}

TEST(PicMask, AnyCharacterPositionsHoldMultiByteCharacters) {
    PicMask mask;
    mask.SetMaskText("XX-X");
    // Two, three and one bytes of UTF-8 fill one position each. The literal is split before the a
    // because it is a hex digit and would otherwise be read as part of the escape \xAC.
    mask.SetData("\xC3\xA9\xE2\x82\xAC" "a");
    EXPECT_EQ(mask.GetDisplayText(), "\xC3\xA9\xE2\x82\xAC-a");
    EXPECT_EQ(mask.GetDataString(false), "\xC3\xA9\xE2\x82\xAC" "a");
}

TEST(PicMask, FocusSelectsAllUnlessByMouse) {
    PicMask mask;
    mask.SetMaskText("(99)");
    mask.OnSetFocus(false);
    EXPECT_EQ(mask.GetSelectionStart(), 0);
    EXPECT_EQ(mask.GetSelectionEnd(), 4);
    // A click places a caret on the first editable position, while focus by other means selects
    // all four positions, literals included.
    mask.OnSetFocus(true);
    EXPECT_EQ(mask.GetSelectionStart(), 1);
    EXPECT_FALSE(mask.HasSelection());
}

}  // namespace
