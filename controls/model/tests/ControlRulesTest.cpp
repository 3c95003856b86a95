// The windowless rules of the dialog controls: help contexts, numeric
// input, pick-list order, list moves and copies, combo steps, tree drops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "controls/model/DialogHelp.h"
#include "controls/model/ListEntries.h"
#include "controls/model/NumericInput.h"
#include "controls/model/PickListOrder.h"
#include "controls/model/TreeDragRules.h"

namespace {

// A context of 0 stands for no popup. Other ids are kept in the low bits with the top bit set:
// 1234 is 0x4D2 and gives 0x800004D2. Dialog topics are offset by 0x20000 instead.
TEST(DialogHelp, ButtonsGetNoPopupAndOtherControlsTheirContext) {
    for (int id : {1, 2, 9, 1038, 0x3021, 0x3020, 0xE146}) EXPECT_EQ(ZelControlHelpContext(id), 0u) << id;
    EXPECT_EQ(ZelControlHelpContext(1234), 0x800004D2u);
    EXPECT_EQ(ZelDialogHelpTopic(1120), 0x20000u + 1120);
    EXPECT_TRUE(ZelIsHelpCommand(9));
    EXPECT_TRUE(ZelIsHelpCommand(1038));
    // Id 1 has no popup either, yet it is no help command, so the two checks can't replace each
    // other.
    EXPECT_FALSE(ZelIsHelpCommand(1));
}

// Whether a character is admitted depends on the text already there and the caret. A minus needs
// position 0 and a text without one, so it fails at 1 in "12" and at 0 in "-1". The separator is
// the one passed in, a comma here, which is why a point is refused even with decimals allowed.
TEST(NumericInput, NumEditAdmitsDigitsOneSignAtTheStartAndOneSeparator) {
    struct Case {
        char32_t c;
        const char* text;
        int selStart;
        bool decimals, negatives, accepted;
    } cases[] = {
        {U'7', "", 0, false, false, true},     {U'\b', "12", 2, false, false, true},
        {U'-', "", 0, false, true, true},      {U'-', "12", 1, false, true, false},
        {U'-', "-1", 0, false, true, false},   {U'-', "", 0, false, false, false},
        {U',', "12", 2, true, false, true},    {U',', "1,2", 3, true, false, false},
        {U',', "12", 2, false, false, false},  {U'.', "12", 2, true, false, false},
        {U'a', "", 0, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumEditAcceptsChar(c.c, c.text, c.selStart, ',', c.decimals, c.negatives), c.accepted)
            << static_cast<int>(c.c) << " in '" << c.text << "'";
}

TEST(NumericInput, FloatValueValidatesRangeAndNumbers) {
    FloatEditValue value;
    value.minimum = 0;
    value.maximum = 10;
    EXPECT_EQ(value.Validate("7.5"), FloatEditValue::kValid);
    EXPECT_EQ(value.Validate("11"), FloatEditValue::kOutOfRange);
    EXPECT_EQ(value.Validate("-1"), FloatEditValue::kOutOfRange);
    EXPECT_EQ(value.Validate("abc"), FloatEditValue::kNotANumber);
    EXPECT_EQ(value.Validate(""), FloatEditValue::kNotANumber);
    EXPECT_EQ(value.Validate("5x"), FloatEditValue::kNotANumber);
    // The range is judged on the leading number before the rest of the text: 50 is above 10, so
    // "50x" is out of range, while the 5 of "5x" fits and the trailing x makes it no number.
    EXPECT_EQ(value.Validate("50x"), FloatEditValue::kOutOfRange);
    // A text that does not validate yields 0, not its leading 5.
    EXPECT_FLOAT_EQ(value.ValueOf("5x"), 0.0f);
    EXPECT_FLOAT_EQ(value.ValueOf("2.25"), 2.25f);
}

// The value remembers the most decimals it has shown: after 1.125 the number 4 is written with
// three, as "4.000". The order of the TextOf calls therefore matters.
TEST(NumericInput, FloatValueDecimalsOnlyGrowAndStepsClamp) {
    FloatEditValue value;
    std::string text;
    ASSERT_TRUE(value.TextOf(2.5f, text));
    EXPECT_EQ(text, "2.5");
    ASSERT_TRUE(value.TextOf(1.125f, text));
    EXPECT_EQ(text, "1.125");
    ASSERT_TRUE(value.TextOf(4.0f, text));
    EXPECT_EQ(text, "4.000");
    value.minimum = 0;
    value.maximum = 3;
    // The same 4.0 was written a moment ago; now it lies above the maximum of 3 and is refused.
    EXPECT_FALSE(value.TextOf(4.0f, text));
    value.step = 0.5f;
    // 2.0 + 3 × 0.5 = 3.5 is cut to the maximum 3, and 1.0 - 4 × 0.5 = -1 in the next line is
    // raised to the minimum 0.
    EXPECT_FLOAT_EQ(value.Stepped(2.0f, 3), 3.0f);
    EXPECT_FLOAT_EQ(value.Stepped(1.0f, -4), 0.0f);
    EXPECT_FLOAT_EQ(value.Stepped(1.0f, 1), 1.5f);
}

// The second argument is the step, and a position counts as near an end when one more step would
// reach past it: 999 needs the reset, 998 does not.
TEST(NumericInput, SpinResetsNearTheEndsOfItsRange) {
    EXPECT_FALSE(SpinNeedsReset(kSpinBasePosition, 1));
    EXPECT_TRUE(SpinNeedsReset(0, 1));
    EXPECT_TRUE(SpinNeedsReset(999, 1));
    EXPECT_FALSE(SpinNeedsReset(998, 1));
}

// Takes the values by copy because PickListSort orders them in place.
std::vector<CString> Sorted(int type, std::vector<CString> values) {
    PickListSort(values, type);
    return values;
}

TEST(PickListOrder, ValuesSortByTheirColumnsType) {
    using V = std::vector<CString>;
    // Compared as numbers: as text, "10" would come before "2".
    EXPECT_EQ(Sorted(kPickListNumber, V{"10", "9", "2.5", "-1", "2"}), (V{"-1", "2", "2.5", "9", "10"}));
    // Compared character by character, so "10" comes before "9" because '1' is below '9'.
    EXPECT_EQ(Sorted(kPickListCharacter, V{"9", "10", "b", "A"}), (V{"10", "9", "A", "b"}));
    // The parts of a date compare as numbers: months 05 and 5 are equal, so day 7 goes before day
    // 17.
    EXPECT_EQ(Sorted(kPickListDate, V{"2021-5-17", "2021-05-7", "2020-12-31"}),
              (V{"2020-12-31", "2021-05-7", "2021-5-17"}));
    // The hour compares as a number, 9 before 10, and equal seconds are decided by the fraction.
    EXPECT_EQ(Sorted(kPickListTime, V{"10:00:00.50", "9:59:59.90", "10:00:00.25"}),
              (V{"9:59:59.90", "10:00:00.25", "10:00:00.50"}));
    EXPECT_EQ(Sorted(kPickListDateTime, V{"2021-05-07 10:00:00", "2021-05-07 9:30:00", "2021-05-06 23:00:00"}),
              (V{"2021-05-06 23:00:00", "2021-05-07 9:30:00", "2021-05-07 10:00:00"}));
    // The days decide first and as numbers: 2 days 23 hours is shorter than 10 days 1 hour.
    EXPECT_EQ(Sorted(kPickListInterval, V{"10 01:00:00", "2 23:00:00"}), (V{"2 23:00:00", "10 01:00:00"}));
}

TEST(PickListOrder, DatesWithoutSeparatorsAndNullsAndOtherTypes) {
    // No separator: year and month read 0, then the whole text as a number.
    EXPECT_LT(PickListCompareTexts(kPickListDate, "20210507", "2021-01-01"), 0);
    // Neither text has a separator, so year and month tie at 0 and the whole numbers 19 and 20
    // decide.
    EXPECT_LT(PickListCompareTexts(kPickListDate, "19", "20"), 0);
    // An unknown type makes values equal instead of falling back to a text comparison.
    EXPECT_EQ(PickListCompareTexts(99, "a", "b"), 0);
    // The comparison functions below take two pointers and no type; they get the type from this
    // scope, which must be alive while they run.
    PickListCompareScope scope(kPickListNumber);
    CString one = "1";
    // A null operand compares as equal, so it is never read.
    EXPECT_EQ(PickListCompare(&one, nullptr), 0);
    // The values compare as numbers too: 2 is below 10, whereas as text "10" would come first.
    CNameValuePair a{"Same", "2"}, b{"same", "10"};
    EXPECT_LT(PickListComparePairs(&a, &b), 0);  // names equal as numbers (0): values decide
}

TEST(PickListOrder, ReserveKeepsTheText) {
    CString text = "SELECT";
    ReserveStringBuffer(text);
    EXPECT_EQ(text, CString("SELECT"));
    // Appending shows that the length was kept as well: a length grown with the buffer would put
    // the " *" far behind the word.
    text += " *";
    EXPECT_EQ(text, CString("SELECT *"));
}

// Builds one entry for each character. The mask is read at the same index, so it must be at least
// as long as the text; '*' selects the entry. The data counts from 1, so B in "ABC" carries 2.
std::vector<ListEntry> Entries(const char* texts, const char* selected) {
    std::vector<ListEntry> entries;
    for (int i = 0; texts[i] != '\0'; ++i) entries.push_back({std::string(1, texts[i]), i + 1, selected[i] == '*'});
    return entries;
}

// Writes an asterisk after each selected entry, so one string checks order and selection together.
std::string Texts(const std::vector<ListEntry>& entries) {
    std::string out;
    for (const ListEntry& entry : entries) out += entry.text + (entry.selected ? "*" : "");
    return out;
}

// The index counts gaps in the list as it was before the move. For index 4, B and D both stand in
// front of the gap, so the block lands at 4 - 2 = 2 among the remaining A, C, E and gives ACBDE.
// Both -1 and 5, the count, mean the end.
TEST(ListEntries, MovedEntriesEndAsOneBlockAtTheGap) {
    struct Case {
        int index;
        const char* expected;
    } cases[] = {{-1, "ACEB*D*"}, {0, "B*D*ACE"}, {2, "AB*D*CE"}, {5, "ACEB*D*"}, {4, "ACB*D*E"}};
    for (const Case& c : cases) {
        std::vector<ListEntry> entries = Entries("ABCDE", " * * ");
        ListMoveSelected(entries, c.index);
        EXPECT_EQ(Texts(entries), c.expected) << c.index;
    }
    std::vector<ListEntry> entries = Entries("ABC", " * ");
    ListMoveSelected(entries, -1);
    EXPECT_EQ(entries[2].data, 2);  // the item data travels with its entry
}

TEST(ListEntries, CopiesSkipDuplicatesUnlessAllowedAndKeepTheSource) {
    const std::vector<ListEntry> source = Entries("XBY", "***");
    std::vector<ListEntry> target = Entries("AB", "* ");
    // B is already in the target and is skipped; X and Y go in at index 1 in source order. The
    // copies end up selected and A loses its selection.
    ListCopyFromSource(target, source, 1, false);
    EXPECT_EQ(Texts(target), "AX*Y*B");
    std::vector<ListEntry> again = Entries("AB", "  ");
    // Index -1 appends, and with duplicates allowed a second B is added.
    ListCopyFromSource(again, source, -1, true);
    EXPECT_EQ(Texts(again), "ABX*B*Y*");
    EXPECT_EQ(Texts(source), "X*B*Y*");
}

TEST(ListEntries, GapsAndEntriesUnderPoints) {
    EXPECT_EQ(ListEntryUnderPoint(-1, 16, 0), -1);
    // 35 / 16 is row 2, and with entry 3 at the top that is entry 5.
    EXPECT_EQ(ListEntryUnderPoint(35, 16, 3), 5);
    // y 20 on entry 1 (16..31), upper half: the gap before entry 1.
    ListDropGap gap = ListDropGapAt(20, 16, 0, 5);
    EXPECT_EQ(gap.index, 1);
    EXPECT_FALSE(gap.after);
    // Entry 0 covers 0 to 15, so y 12 is past its middle at 8. The gap is again 1, and only the
    // after flag tells from which side it was reached.
    gap = ListDropGapAt(12, 16, 0, 5);  // lower half of entry 0
    EXPECT_EQ(gap.index, 1);
    EXPECT_TRUE(gap.after);
    // Five entries of 16 end at 80, so the point is past the last one. The answer -1 is the index
    // that the move and copy functions take as the end.
    gap = ListDropGapAt(80, 16, 0, 5);
    EXPECT_EQ(gap.index, -1);
    EXPECT_TRUE(gap.after);
}

// The last argument steps up when true. From no selection a step down enters at 0; a step past
// either end answers -1, so the result has to be checked before it is used as an index.
TEST(ListEntries, ComboStepsAndSingleSelection) {
    EXPECT_EQ(ComboStepSelection(-1, 3, false), 0);
    EXPECT_EQ(ComboStepSelection(-1, 3, true), -1);
    EXPECT_EQ(ComboStepSelection(0, 3, true), -1);
    EXPECT_EQ(ComboStepSelection(2, 3, false), -1);
    EXPECT_EQ(ComboStepSelection(1, 3, true), 0);
    // Two negative answers to keep apart: -1 for nothing selected, -2 for more than one.
    EXPECT_EQ(ListSingleSelection({false, false}), -1);
    EXPECT_EQ(ListSingleSelection({false, true}), 1);
    EXPECT_EQ(ListSingleSelection({true, false, true}), -2);
}

TEST(TreeDragRules, DropsOnItselfItsParentOrDescendantsAreRefused) {
    TreeItemBook tree;
    // Only the addresses are used, as the identity of the objects; the integers are never read.
    int a, b, c, d;
    const TreeItem ia = tree.InsertItem({&a, nullptr, "a"});
    // Parents are looked up by object, so a must be in the book before b, or b would land at the
    // root. The tree is a with child b and grandchild c, and d beside a.
    const TreeItem ib = tree.InsertItem({&b, &a, "b"});
    const TreeItem ic = tree.InsertItem({&c, &b, "c"});
    const TreeItem id = tree.InsertItem({&d, nullptr, "d"});
    EXPECT_TRUE(TreeDropRefused(tree, true, true, ib, ib));
    EXPECT_TRUE(TreeDropRefused(tree, true, true, ib, ia));
    EXPECT_TRUE(TreeDropRefused(tree, true, true, ib, ic));
    EXPECT_FALSE(TreeDropRefused(tree, true, true, ib, id));
    EXPECT_TRUE(TreeDropRefused(tree, false, false, ib, kNoTreeItem));
    // The drop on the descendant c that was refused above passes once the first flag is false.
    EXPECT_FALSE(TreeDropRefused(tree, false, true, ib, ic));
    TreeItemBook single;
    const TreeItem only = single.InsertItem({&a, nullptr, "a"});
    EXPECT_TRUE(TreeDropRefused(single, true, true, only, kNoTreeItem));
    // Close to the top the position wins over the item handed in: y 4 means before every item,
    // although d is given.
    EXPECT_EQ(TreeDropPosition(tree, id, 4, 60), kTreeItemFirst);
    // With no item under the point and y 70 beyond the 60, the drop goes to the last root item.
    EXPECT_EQ(TreeDropPosition(tree, kNoTreeItem, 70, 60), id);
    EXPECT_EQ(TreeDropPosition(tree, ic, 30, 60), ic);
}

// Answers 1 for down, 0 for up and -1 for no scroll, so 0 must not be read as "nothing". At 205
// the point is 5 below the area, within the 16, and scrolls on one tick in three; at 230 it is 30
// below and scrolls each time.
TEST(TreeDragRules, ScrollEveryThirdTickJustOutsideAndEveryTickFarther) {
    int tick = 0;
    std::vector<int> near, far, above;
    for (int i = 0; i < 6; ++i) near.push_back(TreeScrollDirection(205, 0, 200, 16, tick));
    EXPECT_EQ(near, (std::vector<int>{1, -1, -1, 1, -1, -1}));
    // The calls advance the counter they are given; without this reset the next run would start in
    // the middle of a cycle.
    tick = 0;
    for (int i = 0; i < 3; ++i) far.push_back(TreeScrollDirection(230, 0, 200, 16, tick));
    EXPECT_EQ(far, (std::vector<int>{1, 1, 1}));
    tick = 0;
    for (int i = 0; i < 3; ++i) above.push_back(TreeScrollDirection(-3, 0, 200, 16, tick));
    EXPECT_EQ(above, (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(TreeScrollDirection(100, 0, 200, 16, tick), -1);
}

}  // namespace

#include <cstring>

#include "controls/model/FontCache.h"
#include "controls/model/ListLayout.h"

namespace {

// The structure is zeroed first and at most LF_FACESIZE - 1 characters are copied, so the face
// name stays terminated whatever its length.
LOGFONT Font(const char* face, LONG height) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

TEST(FontCache, OneFontPerDistinctLogicalFont) {
    ZelFontCache cache;
    LOGFONT a = Font("Arial", -13);
    LOGFONT wide = a;
    wide.lfWidth = 20;  // width, escapement and orientation do not count
    wide.lfEscapement = 900;
    CFont& first = GetCachedFont(cache, a);
    // Addresses are compared, not attributes: a match has to return the very same CFont object.
    EXPECT_EQ(&GetCachedFont(cache, wide), &first);
    LOGFONT bold = a;
    bold.lfWeight = 700;
    EXPECT_NE(&GetCachedFont(cache, bold), &first);
    EXPECT_NE(&GetCachedFont(cache, Font("Arial", -16)), &first);
    EXPECT_NE(&GetCachedFont(cache, Font("Times New Roman", -13)), &first);
    // Four fonts for six requests: the first one, bold, the height -16 and the other face. The
    // wide variant and the repeated requests add none.
    EXPECT_EQ(cache.GetCount(), 4u);
    // A face name that fills its whole field still compares within it.
    LOGFONT full = a;
    // This leaves no terminating zero in the field, so the comparison must stop at LF_FACESIZE by
    // itself.
    std::memset(full.lfFaceName, 'x', LF_FACESIZE);
    LOGFONT same = full;
    EXPECT_TRUE(ZelLogFontsMatch(full, same));
}

TEST(ListLayout, TheExtentShrinksOnlyWhenTheWidestGoes) {
    // The arguments are the current extent, the width of the deleted entry and the remaining
    // widths. Removing 80 leaves 120 standing; removing 120 falls back to the widest remaining
    // entry, 80, or to 0 for an empty list.
    EXPECT_EQ(ListExtentAfterDelete(120, 80, {120, 60}), 120);
    EXPECT_EQ(ListExtentAfterDelete(120, 120, {80, 60}), 80);
    EXPECT_EQ(ListExtentAfterDelete(120, 120, {}), 0);
}

TEST(ListLayout, BandListsFitTheirAreaAndScrollWhenTooHigh) {
    // The widest band gives 120 and the heights add up to 30 + 40 = 70. The first result is 140 ×
    // 88, so it starts at (300 - 140) / 2 = 80 and (200 - 88) / 2 = 56. In the second, the area is
    // 80 high: the list gets 80 - 16 = 64, its width becomes 140 + 16 = 156, and it starts at 10 +
    // (300 - 156) / 2 = 82.
    const std::vector<BandSize> bands = {{100, 30}, {0, 0, true}, {120, 40}};
    // 120 + 2 × 10 wide, 70 + 18 high, centred in 300 × 200.
    EXPECT_EQ(BandListFitToArea(bands, 10, CRect(0, 0, 300, 200), 16), CRect(80, 56, 220, 144));
    // Too high: the area's height − 16 and a scroll bar's width more.
    EXPECT_EQ(BandListFitToArea(bands, 10, CRect(10, 10, 310, 90), 16), CRect(82, 18, 238, 82));
    // Never wider than the area.
    EXPECT_EQ(BandListFitToArea(bands, 10, CRect(0, 0, 100, 200), 16).Width(), 100);
}

}  // namespace

#include "controls/model/PickerRules.h"

namespace {

TEST(PickerRules, ColoursSizesStylesAndPatterns) {
    EXPECT_EQ(PickerColourIndex(RGB(128, 0, 0)), 1);
    EXPECT_EQ(PickerColourIndex(RGB(1, 1, 1)), -1);
    const std::vector<std::string> sizes = ScalableFontSizes();
    ASSERT_EQ(sizes.size(), 122u);
    // The first entry that starts with the text wins, so a typed "1" stops at "10".
    EXPECT_EQ(FindEntryByPrefix(sizes, "1", false), 4);  // "10"
    EXPECT_EQ(FindEntryByPrefix({"Arial", "Courier"}, "cou", true), 1);
    EXPECT_EQ(FindEntryByPrefix({"Arial"}, "cou", true), -1);
    std::vector<std::string> raster;
    // Sizes are inserted in numeric order and the second 10 is dropped; text order would put "10"
    // before "8".
    for (int points : {10, 8, 12, 10}) InsertFontSize(raster, points);
    EXPECT_EQ(raster, (std::vector<std::string>{"8", "10", "12"}));
    // (16 - 3) × 72 / 96 = 9.75, which rounds to 10 points.
    EXPECT_EQ(BitmapFontPointSize(16, 3, 96), 10);
    const std::vector<DWORD> styles = {FontStyleData(400, false), FontStyleData(400, true), FontStyleData(700, false),
                                       FontStyleData(700, true)};
    EXPECT_EQ(FindFontStyle(styles, 700, 1), 3);
    EXPECT_EQ(FindFontStyle(styles, 400, 0), 0);
    // No style has the weight 900. The answer is the first entry, not the nearest weight, 700 at
    // index 2.
    EXPECT_EQ(FindFontStyle(styles, 900, 0), 0);
    const std::vector<int> codes = {0, 1, 2, 1};
    EXPECT_EQ(PatternEntryToSelect(codes, 1, 0), 3);  // the last one wins
    // Codes found in no entry fall back on the last argument.
    EXPECT_EQ(PatternEntryToSelect(codes, 13, 2), 2);
    EXPECT_EQ(PatternEntryToSelect(codes, 9, 2), 2);
    // Unlike the search by prefix, this one passes over "10".
    EXPECT_EQ(FindEntryExact({"10", "1"}, "1"), 1);
}

}  // namespace

#include "ZelTextIds.h"
#include "controls/model/FilterMenu.h"

namespace {

// Reduces a menu to the text ids of its submenus in display order, so one comparison checks both
// choice and order.
std::vector<UINT> Operators(const FilterMenuSpec& menu) {
    std::vector<UINT> ids;
    for (const FilterSubMenu& sub : menu.subMenus) ids.push_back(sub.textId);
    return ids;
}

TEST(FilterMenu, TheOperatorsFollowTheTypeAndTheNumberOfValues) {
    FilterMenuOptions two{2, 2};
    FilterMenuSpec menu = BuildFilterMenuSpec(two);
    EXPECT_EQ(Operators(menu), (std::vector<UINT>{IDS_FILTER_MENU_IN_LIST, IDS_FILTER_MENU_NOT_IN_LIST,
                                                  IDS_FILTER_MENU_BETWEEN, IDS_FILTER_MENU_NOT_BETWEEN}));
    EXPECT_EQ(menu.subMenus[2].items.front().commandId, 40625u);  // between the two selected values
    EXPECT_EQ(BuildFilterMenuSpec({2, 3}).subMenus.size(), 2u);    // three values: in-list only
    // The answer is a set of bits: 7 lacks the 8 that type 4 has in its 15, and that bit holds the
    // comparisons. An unknown type such as 9 gets no group at all.
    EXPECT_EQ(FilterMenuGroups(3, 1), 7);                           // a text: never the comparisons
    EXPECT_EQ(FilterMenuGroups(4, 1), 15);
    EXPECT_EQ(FilterMenuGroups(9, 1), 0);
    FilterMenuSpec one = BuildFilterMenuSpec({4, 1});
    // Stops the test here on a wrong count, since the next check indexes the third submenu.
    ASSERT_EQ(one.subMenus.size(), 10u);
    // Between on one value offers no selected-value item.
    EXPECT_EQ(one.subMenus[2].items.front().textId, IDS_FILTER_TYPE_DATE);
    EXPECT_EQ(one.finalItem.commandId, kFilterMenuFinalCommand);
}

TEST(FilterMenu, SourcesHideAndTwoColumnsGiveOnlyTheFinalItem) {
    FilterMenuOptions title{2, 1};
    title.hideSelectedValues = true;
    title.pickListAllowed = true;
    FilterMenuSpec menu = BuildFilterMenuSpec(title);
    ASSERT_FALSE(menu.subMenus.empty());
    EXPECT_EQ(menu.subMenus[0].items.size(), 2u);
    EXPECT_EQ(menu.subMenus[0].items[0].textId, IDS_FILTER_TYPE_NUMBER);
    EXPECT_EQ(menu.subMenus[0].items[1].commandId, 40647u);
    FilterMenuOptions crosstab{2, 1};
    crosstab.pickListAllowed = true;
    // Hiding the pick list wins over allowing it, so two items remain here as well.
    crosstab.hidePickList = true;
    EXPECT_EQ(BuildFilterMenuSpec(crosstab).subMenus[0].items.size(), 2u);
    FilterMenuOptions columns{2, 0};
    columns.columnCount = 2;
    EXPECT_TRUE(BuildFilterMenuSpec(columns).subMenus.empty());
    FilterMenuValues values;
    values.Add("'a'");
    values.Add(std::nullopt);
    values.Add("'a'");
    values.Add(std::nullopt);
    values.Add("'A'");
    // Equal values count once and so do the two nulls, while case matters: 'a', null and 'A' make
    // three.
    EXPECT_EQ(values.GetCount(), 3);
}

}  // namespace

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "controls/model/FileAccess.h"

namespace {

TEST(FileAccess, MissingFilesAndFoldersFreeAndLockedFiles) {
    // The process id in the name keeps test runs that overlap from sharing a folder.
    const std::filesystem::path base = std::filesystem::temp_directory_path() / ("zel-file-access-" + std::to_string(getpid()));
    std::filesystem::create_directories(base);
    const std::string file = (base / "report.zmr").string();
    // The folder exists and only the file is missing; the next check has no folder either and must
    // get the other answer.
    EXPECT_EQ(GetFileAccessState(file.c_str()), kFileNotFound);
    EXPECT_EQ(GetFileAccessState((base / "missing" / "report.zmr").c_str()), kFilePathNotFound);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the probe.
    std::ofstream(file) << "data";
    EXPECT_EQ(GetFileAccessState(file.c_str()), kFileFree);
    {
        // Another holder's lock: in use, and the probe leaves it alone.
        const int holder = open(file.c_str(), O_RDONLY);
        ASSERT_GE(holder, 0);
        // A flock belongs to the open file description, not to the process, so the probe's own
        // open of the file meets this lock even from within the same test.
        ASSERT_EQ(flock(holder, LOCK_EX), 0);
        EXPECT_EQ(GetFileAccessState(file.c_str()), kFileInUse);
        EXPECT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);  // still ours
        // Closing the only descriptor releases the lock, which is why the file reads as free again
        // below.
        close(holder);
    }
    EXPECT_EQ(GetFileAccessState(file.c_str()), kFileFree);
    EXPECT_EQ(GetFileAccessState(base.c_str()), kFileInUse);  // a folder opens for reading only
    EXPECT_EQ(GetFileAccessState(""), kFileNotFound);
    std::filesystem::remove_all(base);
}

}  // namespace

namespace {

TEST(ListEntries, TheReservedTemplateStaysOnlyOnTheOwnFolderPage) {
    // The name is compared without folder and extension and regardless of case, so NORMAL.zmt
    // matches "Normal". The refusal needs both the match and the true flag; the next two lines
    // each take one of them away.
    EXPECT_FALSE(TemplateMayBeDeleted("/t/NORMAL.zmt", "Normal", true));
    EXPECT_TRUE(TemplateMayBeDeleted("/t/Normal.zmt", "Normal", false));
    EXPECT_TRUE(TemplateMayBeDeleted("/t/Sales.zmt", "Normal", true));
}

}  // namespace
