// The list frame's layout and print pages without windows: the layout
// choice, the repeat-column entries and the print page's repeat list.
#include "dialogs/format/model/ListPagesModel.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"

#include "AtQCol.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fmtdlg;

namespace {

// The two words act as the binary digits of the entry number, the first word being the high one:
// entry 2 gives 1 and 0. Both directions are checked, so a frame's words and the list position
// cannot drift apart.
TEST(ListLayoutTest, EachEntryStandsForItsTwoLayoutWords) {
    const struct {
        int nEntry, nFirst, nSecond;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}};
    for (const auto& c : cases) {
        // Starting at -1, which no entry uses, shows up a word that LayoutWordsOf leaves
        // unwritten.
        int nFirst = -1, nSecond = -1;
        LayoutWordsOf(c.nEntry, nFirst, nSecond);
        EXPECT_EQ(nFirst, c.nFirst) << c.nEntry;
        EXPECT_EQ(nSecond, c.nSecond) << c.nEntry;
        EXPECT_EQ(LayoutEntryOf(c.nFirst, c.nSecond), c.nEntry);
    }
    EXPECT_EQ(LayoutEntries().size(), 4u);
}

TEST(ListLayoutTest, OnlyBreakingGroupsAreRepeatColumnsAndASwitchedOffBreakDropsTheChoice) {
    AtQCol region, line;
    region.SetName("Region");
    line.SetName("Line");
    const ReportQColMediator regionColumn(&region), lineColumn(&line);
    RepeatColumnChoice choice;
    // Without groups the list still holds the entry for no column, so position 0 is that entry and
    // real columns start at 1.
    choice.Fill({}, {}, ReportQColMediator());
    EXPECT_EQ(choice.Entries(), std::vector<CString>{ZelGetString(IDS_LIST_LAYOUT_NONE)});

    // Region breaks in both bands but is listed once, and Line qualifies through its footer word
    // alone. With the leading entry that makes three, and the column passed as the current choice
    // lands at 2.
    std::vector<GroupBandRow> headers{{regionColumn, 1}, {lineColumn, 0}};
    std::vector<GroupBandRow> footers{{lineColumn, 2}, {regionColumn, 2}};
    choice.Fill(headers, footers, lineColumn);
    ASSERT_EQ(choice.Entries().size(), 3u);
    EXPECT_EQ(choice.Entries()[1], "Region");
    EXPECT_EQ(choice.Entries()[2], "Line");
    EXPECT_EQ(choice.Selection(), 2);

    // Line's header word is already 0, so clearing its footer word leaves it no break at all.
    // Refill then drops the column and falls back to position 0 with nothing bound.
    footers[0].nBreakWord = 0;
    choice.Refill(headers, footers);
    EXPECT_EQ(choice.Entries().size(), 2u);
    EXPECT_EQ(choice.Selection(), 0);
    EXPECT_FALSE(choice.Chosen().IsBound());
}

TEST(ListPrintTest, TheRepeatListShowsEachColumnAndWritesItsRepeatValue) {
    AtListFr list(SIZE{1000, 300});
    AtRepObj* pFirst = fmtdlgtest::Box("Amount", 100, 40);
    AtRepObj* pSecond = fmtdlgtest::Box("Separator", 100, 40);
    pFirst->SetKindCode(1);
    list.AddColumn(pFirst, nullptr)->SetNameAndFixed("Amount", TRUE);
    list.AddColumn(pSecond, nullptr)->SetNameAndFixed("--", TRUE);
    std::vector<RepeatListEntry> entries = BuildRepeatList(list);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Amount");
    EXPECT_TRUE(entries[0].bRepeat);
    EXPECT_EQ(entries[1].text, "-- <Separator>");
    EXPECT_FALSE(entries[1].bRepeat);
    entries[0].bRepeat = false;
    entries[1].bRepeat = true;
    // Only the entries are passed, not the list frame, so each entry has to lead back to its own
    // object, and those objects must still exist here.
    ApplyRepeatList(entries);
    EXPECT_EQ(pFirst->GetKindCode(), 0);
    EXPECT_EQ(pSecond->GetKindCode(), 1);
}

}  // namespace
