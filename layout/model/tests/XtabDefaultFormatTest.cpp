// Crosstab default formats: the stored form of an entry through its gates,
// and what a frame records from its children and applies to them.
#include "layout/model/AtRect.h"
#include "layout/model/XtabDefaultFormat.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"

#include "BuildNumbers.h"
#include "ZelArchiveTestSupport.h"

#include "LayoutModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zeltest::Byte;
using zeltest::Bytes;
using zeltest::Cat;
using zeltest::ClassRecord;
using zeltest::DWord;
using zeltest::Str;
using zeltest::Word;

// One side of a border: 2 + 2 + 4 + 2 = 10 bytes, so the four sides in an entry take 40.
Bytes LineBody(WORD style, WORD width) { return Cat({Word(style), Word(width), DWord(0), Word(0)}); }

// An entry with a border of style 1 (width 3) all round, no font, no
// pattern, text "General", flags 0x21, level 2, role 3; then the parts that
// the build has.
Bytes EntryBytes(bool bConditions, bool bSize) {
    // The two zero words after the four sides are the null font and null pattern. Role is a single
    // byte, while flags and level take four each.
    Bytes out = Cat({ClassRecord("XtabDefaultFormat", 0), ClassRecord("AtBorder", 0), LineBody(1, 3), LineBody(1, 3),
                     LineBody(1, 3), LineBody(1, 3), Word(0), Word(0), Str("General"), DWord(0x21), DWord(2), Byte(3)});
    // An empty list of conditions, stored as its count of 0.
    if (bConditions) out = Cat({out, Word(0)});
    // Width, height, horizontal mode, vertical mode and sample rows: 4 + 4 + 2 + 2 + 4 = 16 bytes
    // at the very end. The damage test below counts back from the end, so a change here moves its
    // offset.
    if (bSize) out = Cat({out, DWord(120), DWord(40), Word(0), Word(3), DWord(15)});
    return out;
}

// Reads one entry as a report of the given build. The leftover count catches a gate that reads too
// little; a gate that reads too much runs off the end and throws, and that exception passes
// through to the caller.
std::unique_ptr<XtabDefaultFormat> ReadEntry(const Bytes& bytes, WORD wBuild) {
    zeltest::TestReport report(wBuild);
    zeltest::ReportBeingRead loading(&report);
    std::unique_ptr<XtabDefaultFormat> pEntry;
    const ULONGLONG nLeft =
        zeltest::LoadBytesLeft(bytes, [&](MFCArchive& ar) { pEntry.reset(ReadTypedOwnedObject<XtabDefaultFormat>(ar)); });
    EXPECT_EQ(nLeft, 0u);
    return pEntry;
}

TEST(XtabDefaultFormat, StoredFormIsLaidOutAsWrittenAndReadsBack) {
    XtabDefaultFormat entry;
    AtBorder border;
    // Only the style is chosen here. The expected bytes hold width 3 for it, so that width comes
    // from the border class and not from the test.
    border.SetAll(1, 0);
    entry.SetBorder(&border);
    entry.SetText("General");
    entry.SetTextFlags(0x21);
    entry.SetLevel(2);
    entry.SetRole(3);
    entry.SetWidth(120);
    entry.SetHeight(40);
    // The modes are given two different values, neither of them the default of 2, so swapped or
    // skipped fields would show in the bytes.
    entry.SetHorizontalMode(0);
    entry.SetVerticalMode(3);
    entry.SetSampleRows(15);
    const Bytes bytes = zeltest::StoreObject(&entry);
    EXPECT_EQ(bytes, EntryBytes(true, true));
    auto pRead = ReadEntry(bytes, ZEL_CURRENT_BUILD);
    ASSERT_NE(pRead, nullptr);
    ASSERT_NE(pRead->GetBorder(), nullptr);
    EXPECT_EQ(pRead->GetBorder()->GetSide(0).GetStyle(), 1);
    EXPECT_EQ(pRead->GetFont(), nullptr);
    EXPECT_EQ(pRead->GetPattern(), nullptr);
    // Storing the entry again also covers the fields not looked at one by one, such as the flags,
    // size, modes and sample rows.
    EXPECT_EQ(zeltest::StoreObject(pRead.get()), bytes);
}

// Conditions from 15900; size, modes and sample rows from 15968, and in a
// report of exactly build 15901.
TEST(XtabDefaultFormat, GatesOfConditionsAndSize) {
    // The two flags say which parts the build has; they shape both the bytes fed in and the values
    // expected.
    struct Case {
        WORD build;
        bool conditions, size;
    };
    // The size gate is not a simple threshold: build 15901 has the part, 15902 and 15950 do not,
    // and it returns at 15968. A gate written as "15901 or later" would fail on the rows in
    // between. The other gates are tried on their first build and on the one before it.
    const Case cases[] = {
        {ZEL_BUILD_DEFAULT_FORMAT_CONDITIONS - 1, false, false},
        {ZEL_BUILD_DEFAULT_FORMAT_CONDITIONS, true, false},
        {ZEL_BUILD_DEFAULT_FORMAT_EARLY_SIZE, true, true},
        {ZEL_BUILD_DEFAULT_FORMAT_EARLY_SIZE + 1, true, false},
        {15950, true, false},
        {ZEL_BUILD_DEFAULT_FORMAT_SIZE - 1, true, false},
        {ZEL_BUILD_DEFAULT_FORMAT_SIZE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        // The bytes end where the build's form ends, so a gate that is off by one build either
        // leaves bytes over or asks for more than there are.
        auto pRead = ReadEntry(EntryBytes(c.conditions, c.size), c.build);
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetText(), CString("General"));
        EXPECT_EQ(pRead->GetRole(), 3);
        EXPECT_EQ(pRead->GetLevel(), 2);
        // Without the size part: today's defaults.
        EXPECT_EQ(pRead->GetWidth(), c.size ? 120 : 0);
        EXPECT_EQ(pRead->GetHeight(), c.size ? 40 : 0);
        EXPECT_EQ(pRead->GetHorizontalMode(), c.size ? 0 : 2);
        EXPECT_EQ(pRead->GetVerticalMode(), c.size ? 3 : 2);
        EXPECT_EQ(pRead->GetSampleRows(), c.size ? 15 : 0);
    }
}

TEST(XtabDefaultFormat, DamagedEntriesAreRefused) {
    const Bytes bytes = EntryBytes(true, true);
    // Tries every third length, beginning with no bytes at all and stopping short of the whole
    // entry, which would be read without error.
    for (size_t n = 0; n < bytes.size(); n += 3) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_THROW(ReadEntry(cut, ZEL_CURRENT_BUILD), CArchiveException) << n;
    }
    Bytes negative = bytes;
    // The size part is the last 16 bytes and starts with the width, lowest byte first, so its
    // fourth byte lies 13 from the end. The width 120, stored as 78 00 00 00, becomes 78 00 00 FF,
    // which is -16777096 as a signed number. The length is unchanged, so the refusal is due to the
    // value and not to missing bytes.
    negative[negative.size() - 13] = 0xFF;  // the width's top byte
    EXPECT_THROW(ReadEntry(negative, ZEL_CURRENT_BUILD), CArchiveException);
}

// ---- recording and applying ----

class DefaultFormatRules : public ::testing::Test {
protected:
    // Declared before the frame, so the services exist when the frame is built and are still there
    // when it is destroyed.
    laytest::FakeServices services;
    laytest::ListFrame frame;
};

// The link is on and both size and border change, so only the missing role can account for the
// empty table.
TEST_F(DefaultFormatRules, ObjectsWithoutRoleRecordNothing) {
    AtRect* pCell = frame.Add(new AtRect);
    pCell->SetDefaultFormatLink(TRUE);
    pCell->SetSize(SIZE{10, 10});
    AtBorder border;
    border.SetAll(3, 0);
    pCell->SetBorder(border);
    EXPECT_TRUE(frame.GetDefaultFormats().IsEmpty());
}

TEST_F(DefaultFormatRules, SizeChangeCreatesTheEntryOfTheRole) {
    AtRect* pCell = frame.Add(new AtRect);
    pCell->SetFormatRole(3);
    pCell->SetDefaultFormatLink(TRUE);
    // Role and link are set before this call because the size change itself makes the entry;
    // AddDefaultFormat is not called here.
    pCell->SetSize(SIZE{120, 40});
    // The cell's level is not set in this test, and its entry is found under level 0.
    XtabDefaultFormat* pEntry = frame.FindDefaultFormat(3, 0);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->GetWidth(), 120);
    EXPECT_EQ(pEntry->GetHeight(), 40);
    // Recording a size also sets the mode of that direction to 0, where an entry without a
    // recorded size has 2.
    EXPECT_EQ(pEntry->GetHorizontalMode(), 0);
    EXPECT_EQ(pEntry->GetVerticalMode(), 0);

    // Later changes update that entry, not a new one.
    AtBorder border;
    border.SetAll(4, 0x00FF00);
    pCell->SetBorder(border);
    // The pointer taken above is used again below, which is sound only because the entry is
    // changed in place; one entry in the table confirms that.
    ASSERT_EQ(frame.GetDefaultFormats().GetCount(), 1);
    ASSERT_NE(pEntry->GetBorder(), nullptr);
    EXPECT_TRUE(pEntry->GetBorder()->IsEqual(border));
    AtPattrn pattern;
    pattern.Set(1, 0x123456, 0);
    pCell->SetPattern(pattern);
    ASSERT_NE(pEntry->GetPattern(), nullptr);
    EXPECT_EQ(pEntry->GetPattern()->GetForeground(), 0x123456u);
}

TEST_F(DefaultFormatRules, WidthChangeUpdatesTheExistingEntry) {
    AtRect* pCell = frame.Add(new AtRect);
    pCell->SetFormatRole(2);
    pCell->SetSize(SIZE{90, 30});
    // Makes the entry directly, before the link is switched on, from the cell as it stands: width
    // 90.
    frame.AddDefaultFormat(pCell);
    XtabDefaultFormat* pEntry = frame.FindDefaultFormat(2, 0);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->GetWidth(), 90);
    pCell->SetDefaultFormatLink(TRUE);
    // With the link on, each setter carries its own direction into the entry: the width goes from
    // 90 to 95, then the height from 30 to 35.
    pCell->SetWidth(95);
    pCell->SetHeight(35);
    ASSERT_EQ(frame.GetDefaultFormats().GetCount(), 1);
    EXPECT_EQ(pEntry->GetWidth(), 95);
    EXPECT_EQ(pEntry->GetHeight(), 35);
    EXPECT_EQ(pEntry->GetHorizontalMode(), 0);
    EXPECT_EQ(pEntry->GetVerticalMode(), 0);
}

TEST_F(DefaultFormatRules, ApplySetsSizeBorderAndPatternAndSkipsWhatWasNotRecorded) {
    // Built by hand so that parts can be left out: it has a width, both modes and a pattern, but
    // no border or font. The getter returns a const list, hence the cast used to add it to the
    // frame's table.
    XtabDefaultFormat* pEntry = new XtabDefaultFormat;
    pEntry->SetRole(5);
    pEntry->SetHorizontalMode(0);
    pEntry->SetWidth(77);
    pEntry->SetVerticalMode(1);
    AtPattrn pattern;
    pattern.Set(2, 0, 0x0000FF);
    pEntry->SetPattern(&pattern);
    // No border recorded.
    const_cast<CObList&>(frame.GetDefaultFormats()).AddTail(pEntry);

    AtRect* pCell = frame.Add(new AtRect);
    pCell->SetFormatRole(5);
    // Unlike anything in the entry, so an overwritten border would be noticed.
    AtBorder own;
    own.SetAll(2, 0x111111);
    pCell->SetBorder(own);
    // Applying is the opposite direction to recording: the entry is found by the cell's role, and
    // its values are copied to the cell on this explicit call.
    frame.ApplyDefaultFormat(pCell);
    EXPECT_EQ(pCell->GetWidth(), 77);
    EXPECT_EQ(pCell->GetHorizontalMode(), 0);
    EXPECT_EQ(pCell->GetVerticalMode(), 1);
    EXPECT_EQ(pCell->GetPattern(nullptr, FALSE).GetBackground(), 0x0000FFu);
    // The border the entry never recorded stays the cell's own.
    EXPECT_TRUE(pCell->GetBorder(nullptr, FALSE).IsEqual(own));

    // Another role takes nothing.
    AtRect* pOther = frame.Add(new AtRect);
    pOther->SetFormatRole(6);
    pOther->SetSize(SIZE{5, 5});
    // The table holds an entry for role 5 alone, so role 6 finds none and the width stays 5
    // instead of becoming 77.
    frame.ApplyDefaultFormat(pOther);
    EXPECT_EQ(pOther->GetWidth(), 5);
}

TEST_F(DefaultFormatRules, ConditionsChangeUpdatesTheFirstEntryOfTheRoleWhateverItsLevel) {
    auto* pTitleLevel = new XtabDefaultFormat;
    pTitleLevel->SetRole(4);
    // The cell's own level is never set, so a search by role and level together would pass this
    // entry by. The count of 1 further down shows that no second entry was made for the cell.
    pTitleLevel->SetLevel(2);
    const_cast<CObList&>(frame.GetDefaultFormats()).AddTail(pTitleLevel);
    AtRect* pCell = frame.Add(new AtRect);
    pCell->SetFormatRole(4);
    pCell->SetDefaultFormatLink(TRUE);
    CObList formats;
    // Lives on the stack, which works because a CObList only holds pointers and does not delete
    // what they point to.
    laytest::FakeCondition condition("Big", "Bold", TRUE);
    formats.AddTail(&condition);
    pCell->SetConditionalFormats(formats);
    ASSERT_EQ(frame.GetDefaultFormats().GetCount(), 1);
    ASSERT_EQ(pTitleLevel->GetConditions().GetCount(), 1);
    // The cast checks that the recorded condition kept its class, and the style name that its
    // content came along.
    auto* pCopy = dynamic_cast<laytest::FakeCondition*>(pTitleLevel->GetConditions().GetHead());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetStyleName(), CString("Bold"));
}

TEST_F(DefaultFormatRules, ClearEmptiesTheTable) {
    AtRect* pCell = frame.Add(new AtRect);
    pCell->SetFormatRole(1);
    frame.AddDefaultFormat(pCell);
    // Adding does not look for an existing entry: the same cell added twice gives two entries of
    // role 1, unlike a change made through the link, which updates the one already there.
    frame.AddDefaultFormat(pCell);
    EXPECT_EQ(frame.GetDefaultFormats().GetCount(), 2);
    frame.ClearDefaultFormats();
    EXPECT_TRUE(frame.GetDefaultFormats().IsEmpty());
}

}  // namespace
