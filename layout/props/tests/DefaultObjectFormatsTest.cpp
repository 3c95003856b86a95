// The preferences' default formats of new report objects: the object texts
// of the programs INI file parsed, changed through the preference cycle.
#include "layout/props/DefaultObjectFormats.h"

#include "PrefStore.h"
#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Checks the default borders, patterns and font given to new report objects, which come from one
// section of the preferences INI file. The tests share the single store behind PrefCreate, so the
// fixture resets it before and after each test. The reset deletes the section first and only then
// marks everything pending and cancels, so that the cancel finds no stored text to go back to.
// Reading the file directly, beside the getters, tells a value that is merely held from one that
// is saved.
class DefaultObjectFormatsTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        ZelProfileDeleteSection(File().c_str(), ZelGetString(IDS_SECTION_DEFAULT_OBJECT_FORMATS));
        PrefCreate().SetAllPending(1);
        PrefCreate().ProcessPending(FALSE);
    }
    static std::string File() {
        return std::string(PrefCreate().GetIniFileForSection(IDS_SECTION_DEFAULT_OBJECT_FORMATS));
    }
    static std::optional<std::string> Stored(UINT nId) {
        return ZelProfileRead(File().c_str(), ZelGetString(IDS_SECTION_DEFAULT_OBJECT_FORMATS), ZelGetString(nId));
    }
};

TEST_F(DefaultObjectFormatsTest, TheDefaultTextsParse) {
    const AtBorder& rectangle = PrefGetDefaultBorder(DefaultBorderKind::Rectangle);
    for (int side = 0; side < BORDER_SIDE_COUNT; ++side) EXPECT_EQ(rectangle.GetSide(side).GetStyle(), 1);
    EXPECT_EQ(PrefGetDefaultBorder(DefaultBorderKind::Object).GetSide(BORDER_SIDE_TOP).GetStyle(), LINE_STYLE_NONE);
    EXPECT_EQ(PrefGetDefaultBorder(DefaultBorderKind::TitleFrame).GetSide(BORDER_SIDE_BOTTOM).GetStyle(), 1);
    EXPECT_EQ(PrefGetDefaultPattern(DefaultPatternKind::ListFrame).GetBackground(), RGB(255, 255, 255));
    EXPECT_EQ(PrefGetDefaultFont().GetPointSize(), 10);
    EXPECT_EQ(CString(PrefGetDefaultFont().GetFaceName()), "Arial");
}

TEST_F(DefaultObjectFormatsTest, SettersGoThroughThePendingCycle) {
    AtBorder red;
    red.SetAll(2, RGB(200, 0, 0));
    // With FALSE the new border is only held: the getter answers it at once while the file still
    // has no key, so a cancel can bring the earlier style back.
    PrefSetDefaultBorder(DefaultBorderKind::ListFrame, &red, FALSE);
    EXPECT_TRUE(PrefGetDefaultBorder(DefaultBorderKind::ListFrame).IsEqual(red));
    EXPECT_FALSE(Stored(IDS_PREF_LIST_FRAME_BORDER).has_value());
    PrefCreate().ProcessPending(FALSE);  // the dialog's Cancel
    EXPECT_EQ(PrefGetDefaultBorder(DefaultBorderKind::ListFrame).GetSide(BORDER_SIDE_LEFT).GetStyle(), LINE_STYLE_NONE);

    AtPattrn yellow;
    yellow.Set(1, RGB(255, 255, 0), RGB(255, 255, 255));
    PrefSetDefaultPattern(DefaultPatternKind::TextFrame, &yellow, TRUE);
    EXPECT_EQ(Stored(IDS_STYLE_KEY_PATTERN), std::optional<std::string>(std::string(yellow.ToText())));
    // A second store does not have the first one's values in memory, so an equal text shows that
    // the pattern went through the file.
    APref fresh;  // a later start reads it back
    fresh.Exchange(IDS_STYLE_KEY_PATTERN, FALSE);
    EXPECT_EQ(fresh.GetText(IDS_STYLE_KEY_PATTERN), yellow.ToText());
    PrefSetDefaultFont(nullptr, TRUE);  // nothing to copy: nothing changes
    EXPECT_EQ(PrefGetDefaultFont().GetPointSize(), 10);
}

TEST_F(DefaultObjectFormatsTest, ADamagedTextKeepsWhatDoesNotRead) {
    ZelProfileWrite(File().c_str(), ZelGetString(IDS_SECTION_DEFAULT_OBJECT_FORMATS),
                    ZelGetString(IDS_PREF_OBJECT_PATTERN), std::string("7,1,2"));
    // The text has three of the seven fields a pattern needs. Style 7 would be good by itself, but
    // a pattern is taken whole or not at all.
    PrefCreate().Exchange(IDS_PREF_OBJECT_PATTERN, FALSE);
    EXPECT_EQ(PrefGetDefaultPattern(DefaultPatternKind::Object).GetStyle(), PATTERN_STYLE_NONE);
}

}  // namespace
