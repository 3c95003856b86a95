// Text frames and title frames: their stored forms, the texts their
// segments give for a row and a page, the flags, the size modes a new parent
// gives, editing, and the prompt visitors.
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextRPT.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/RepRemovePromptVisitor.h"
#include "layout/model/TextSystemValues.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "layout/model/tests/TextFrameTestSupport.h"

#include "AtFilePickListPrompt.h"
#include "AtQCol.h"
#include "query/mediators/QMedList.h"
#include "AtTypeInPrompt.h"
#include "BuildNumbers.h"
#include "ZelArchiveTestSupport.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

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

// The AtFrame part of an object like the frame, as the frame form lays it
// out (its own fixtures are the report objects'), without the class record.
Bytes FramePartLike(AtRepObj& object) {
    // A plain frame that takes every size mode.
    struct AnyModeFrame : AtFrame {
        BOOL IsHorizontalModeAllowed(int) override { return TRUE; }
        BOOL IsVerticalModeAllowed(int) override { return TRUE; }
    } frame;
    // The modes are copied through setters, which is why the local frame has to allow all of them:
    // a text frame may hold a mode that a plain frame would not take.
    frame.SetName(object.GetName());
    frame.SetSize(object.GetSize());
    frame.SetHorizontalMode(object.GetHorizontalMode());
    frame.SetVerticalMode(object.GetVerticalMode());
    frame.SetHeightOnly(object.GetHeight());
    frame.SetWidthOnly(object.GetWidth());
    frame.SetFormatRole(object.GetFormatRole());
    frame.SetBorder(object.GetBorder(nullptr, FALSE));
    frame.SetPattern(object.GetPattern(nullptr, FALSE));
    // The expected part comes from storing a real AtFrame and cutting its class record off the
    // front. Tests built on it therefore check what text frames add, and not the frame form
    // itself.
    const Bytes whole = zeltest::StoreObject(&frame);
    const Bytes record = ClassRecord("AtFrame", 0);
    return Bytes(whole.begin() + static_cast<std::ptrdiff_t>(record.size()), whole.end());
}

// A font by hand: face, weight, point size, underline, strike-out, char
// set, out and clip precision, quality, pitch and family, colour, italic.
Bytes FontBytes(const AtFont& font) {
    // Written field by field instead of through the font's own storing code, so that a change in
    // its order or widths shows up. The italic byte comes last.
    return Cat({Str(font.GetFaceName().GetString()), Word(font.GetWeight()),
                Word(static_cast<WORD>(font.GetPointSize())), Byte(font.GetUnderline()), Byte(font.GetStrikeOut()),
                Byte(font.GetCharSet()), Byte(font.GetOutPrecision()), Byte(font.GetClipPrecision()),
                Byte(font.GetQuality()), Byte(font.GetPitchAndFamily()), DWord(font.GetColor()),
                Byte(font.GetItalic())});
}

// The default reads the bytes as a report of the current build. Passing another build makes the
// reader take the same bytes for a report of that build.
template <class T>
std::unique_ptr<T> Read(const Bytes& bytes, WORD wBuild = ZEL_CURRENT_BUILD) {
    return laytest::ReadReportObject<T>(bytes, wBuild);
}

// The starting text tells a call that writes nothing from one that writes an empty text: the first
// returns "untouched", the second "".
CString TextOf(AtTextFr& frame, DWORD dwKey = 0, InRepObj* pInstance = nullptr) {
    CString text = "untouched";
    frame.BuildText(text, dwKey, pInstance);
    return text;
}

// Supplies the fake layout and text services. Their font is made bold before a test body runs,
// which is where the bold fonts and the weight 700 expected below come from.
class TextFrame : public ::testing::Test {
protected:
    TextFrame() { services.font.SetBold(); }
    laytest::FakeServices layout;
    laytest::FakeTextServices services;
};

// ---- stored forms ----

TEST_F(TextFrame, TextFrameFormThroughTheArchive) {
    AtTextFr frame(SIZE{300, 40}, IDS_SYS_PAGE_NUMBER);
    frame.SetAlignment(1);
    const Bytes bytes = zeltest::StoreObject(&frame);
    // "Page \t": the literal before the tab, the page number, no trailer.
    const Bytes expected =
        Cat({ClassRecord("AtTextFr", 0), FramePartLike(frame), Word(2), ClassRecord("AtTextTxt", 0), Str("Page "),
             ClassRecord("AtTextSys", 0), Word(33512), Str(""), FontBytes(services.font), DWord(0), Word(1),
             Word(0x21)});
    // The comparison covers the whole stream, down to the last word: 0x21 is the alignment 1 set
    // above together with 0x20.
    EXPECT_EQ(bytes, expected);

    auto pRead = Read<AtTextFr>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetSegments().GetCount(), 2);
    EXPECT_EQ(pRead->GetTextFlags(), 0x21u);
    EXPECT_TRUE(pRead->GetFont().IsBold());
    EXPECT_EQ(TextOf(*pRead), CString("Page 1"));
    // Storing the object just read must give the same bytes again, so a field that is read but
    // dropped would show here.
    EXPECT_EQ(zeltest::StoreObject(pRead.get()), bytes);

    // Tries each proper prefix, from no bytes up to one byte short. The full length is left out
    // because it reads correctly, as shown above. The cut length is printed on failure to tell
    // which field was being read.
    for (size_t nCut = 0; nCut < bytes.size(); ++nCut) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nCut));
        EXPECT_THROW(Read<AtTextFr>(cut), CArchiveException) << nCut;
    }
    // A stream whose segment list holds another kind is refused.
    Bytes wrong = Cat({ClassRecord("AtTextFr", 0), FramePartLike(frame), Word(1), ClassRecord("AtSharedFormat", 0)});
    // The shared format is stored complete, and the font and closing words follow it as usual. The
    // stream thus does not run short, and the refusal has to come from the kind of the segment.
    wrong = Cat({wrong, zeltest::StoreBytes([](MFCArchive& ar) { AtDataFormat().Serialize(ar); }),
                 FontBytes(services.font), DWord(0), Word(1), Word(0x21)});
    EXPECT_THROW(Read<AtTextFr>(wrong), CArchiveException);
}

TEST_F(TextFrame, TitleFrameFormAndItsGate) {
    auto* pEntry = new laytest::FakeEntry("Region");
    // The title refers to the entry without owning it: the test deletes the entry itself at the
    // end. The frame takes its name from the entry's title text.
    AtTitleFr title(pEntry);
    EXPECT_EQ(title.GetName(), CString("Region"));
    EXPECT_EQ(title.GetTextFlags(), 0x01u);  // centred, several lines
    EXPECT_EQ(title.GetVerticalMode(), 2);
    // The name comes from the fake's runtime class, so the expected class record stays right if
    // the fake is renamed.
    const CString entryClass = laytest::FakeEntry::GetThisClass()->m_lpszClassName;
    const Bytes textPart = Cat({FramePartLike(title), Word(1), ClassRecord("AtTextColTitle", 0),
                                ClassRecord(entryClass.GetString(), 0), Str("Region"), FontBytes(services.font),
                                DWord(0), Word(1), Word(0x01)});
    const Bytes bytes = zeltest::StoreObject(&title);
    // The entry was written by the segment (object 10): a reference.
    EXPECT_EQ(bytes, Cat({ClassRecord("AtTitleFr", 0), textPart, Word(10)}));
    {
        auto pRead = Read<AtTitleFr>(bytes);
        ASSERT_NE(pRead, nullptr);
        ASSERT_NE(pRead->GetTitledEntry(), nullptr);
        EXPECT_EQ(pRead->GetTitledEntry()->GetTitleText(), CString("Region"));
        EXPECT_EQ(TextOf(*pRead), CString("Region"));
        // The entry read from the stream also belongs to the test. One delete is enough, because
        // the title's own entry is only a reference to the one its segment stored.
        delete pRead->GetTitledEntry();
    }
    // Build 15106: the report-object part of its day (pattern and border
    // inline, 16-bit size, one flag word), the font without its italic
    // byte, and nothing after the text-frame part.
    const Bytes oldLine = Cat({Word(0), Word(0), DWord(0), Word(0)});
    const Bytes oldTitle =
        Cat({ClassRecord("AtTitleFr", 0), Word(0), DWord(0), DWord(0xFFFFFF), oldLine, oldLine, oldLine, oldLine,
             Word(0), Word(0), Word(0), Word(0), Word(0), Word(0),  // alignment, no conditional formats
             Str("Old"), Word(200), Word(40), Word(0), Word(0), Word(0), DWord(20), Word(0), Word(0),
             Word(1), ClassRecord("AtTextTxt", 0), Str("Region"),
             Str("Arial"), Word(400), Word(10), Byte(0), Byte(0), Byte(0), Byte(0), Byte(0), Byte(0), Byte(0),
             DWord(0x0000FF), DWord(0x0000FF), Word(1), Word(0x01)});
    // One build below the constant is the last one without an entry reference at the end. Reading
    // such a reference here would run past the bytes given.
    auto pOld = Read<AtTitleFr>(oldTitle, ZEL_BUILD_TITLE_ENTRY - 1);
    ASSERT_NE(pOld, nullptr);
    EXPECT_EQ(pOld->GetName(), CString("Old"));
    EXPECT_EQ(pOld->GetWidth(), 200);
    EXPECT_EQ(pOld->GetFont().GetFaceName(), CString("Arial"));
    // The old font carries no italic byte, so the value has to be filled in as 0 rather than read
    // from the words that follow.
    EXPECT_EQ(pOld->GetFont().GetItalic(), 0);
    EXPECT_EQ(pOld->GetTitledEntry(), nullptr);
    // With no entry to point to, the title is its own anchor and has no owner. Its text still
    // appears, because the old form keeps it as a literal segment.
    EXPECT_EQ(pOld->GetAnchorObject(), pOld.get());
    EXPECT_EQ(pOld->GetTitleOwner(), nullptr);
    EXPECT_EQ(pOld->GetKindCode(), 2);
    EXPECT_EQ(TextOf(*pOld), CString("Region"));
    delete pEntry;
}

// ---- the texts of a row and a page ----

TEST_F(TextFrame, SystemValuesForARowAndAPage) {
    services.bCatalogOpen = TRUE;
    services.catalog[IDS_SYS_CATALOG_PATH] = "/data/sample.cat";
    services.filters[IDS_SYS_DETAIL_FILTER] = "Year = 2021";
    struct Case {
        UINT kind;
        DWORD key;
        BOOL onPage;
        int down, across;
        DWORD total;
        const char* text;
    };
    const Case cases[] = {
        {IDS_SYS_ROW_NUMBER, 0, FALSE, 0, 0, 0, "1"},
        {IDS_SYS_ROW_NUMBER, 41, FALSE, 0, 0, 0, "42"},
        {IDS_SYS_PAGE_NUMBER, 0, FALSE, 0, 0, 0, "1"},
        {IDS_SYS_PAGE_NUMBER, 0, TRUE, 0, 0, 0, "1"},
        {IDS_SYS_PAGE_NUMBER, 0, TRUE, 0, 1, 0, "1b"},
        {IDS_SYS_PAGE_NUMBER, 0, TRUE, 4, 2, 0, "5c"},
        {IDS_SYS_PAGE_COUNT, 0, FALSE, 0, 0, 0, "??"},
        {IDS_SYS_PAGE_COUNT, 0, FALSE, 0, 0, 12, "12"},
        {IDS_SYS_CATALOG_PATH, 0, FALSE, 0, 0, 0, "/data/sample.cat"},
        {IDS_SYS_DATABASE_NAME, 0, FALSE, 0, 0, 0, "??"},
        {IDS_SYS_REPORT_PATH, 0, FALSE, 0, 0, 0, "/reports/sales.rep"},
        {IDS_SYS_REPORT_CATALOG, 0, FALSE, 0, 0, 0, "sample.cat"},
        {IDS_SYS_DETAIL_FILTER, 0, FALSE, 0, 0, 0, "Year = 2021"},
        {IDS_SYS_DRILL_FILTER, 0, FALSE, 0, 0, 0, ""},
        {40000, 0, FALSE, 0, 0, 0, ""},
    };
    // A stand-in for the text instance: only its presence matters here.
    auto* pInstance = reinterpret_cast<InRepObj*>(&services);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.text);
        // All four page values are written for each row, so nothing is left over from the row
        // before.
        services.bOnPage = c.onPage;
        services.pageDown = c.down;
        services.pageAcross = c.across;
        services.pageTotal = c.total;
        AtTextFr frame;
        frame.AddSegment(new AtTextSys(c.kind));
        // The instance is passed only for rows that lie on a page. Without one, the page number
        // row expects "1".
        EXPECT_EQ(TextOf(frame, c.key, c.onPage ? pInstance : nullptr), CString(c.text));
    }
    // The letters are digits in base 26 with "a" as zero: 26 is 1 * 26 + 0, which gives "ba" and
    // not "aa".
    EXPECT_EQ(FormatPageText(0, 26), CString("1ba"));
}

TEST_F(TextFrame, TheSignOnShowsItsUserNeverItsPassword) {
    AtTextFr frame(SIZE{100, 20}, IDS_SYS_DATABASE_USER);
    EXPECT_EQ(TextOf(frame), CString("User: ??"));  // no catalog open
    services.bCatalogOpen = TRUE;
    // The same frame is asked again after the catalog opens and now gives the user, so the value
    // is looked up when the text is built and not when the frame is made.
    const CString text = TextOf(frame);
    EXPECT_EQ(text, CString("User: scott"));
    EXPECT_EQ(text.Find("tiger"), -1);
    // Nor does it reach the stored report.
    const Bytes bytes = zeltest::StoreObject(&frame);
    // The bytes are searched as one string built from a range, so zero bytes inside the stream do
    // not end the search early. The user name is absent too: the stored segment holds its kind,
    // not the text it showed.
    const std::string stored(bytes.begin(), bytes.end());
    EXPECT_EQ(stored.find("tiger"), std::string::npos);
    EXPECT_EQ(stored.find("scott"), std::string::npos);
}

// A fixed moment whose month, 3, and minute, 45, differ, so that mixing up the two meanings of
// "mm" changes the result.
CTime FixedClock() { return CTime(2021, 3, 15, 13, 45, 7); }

TEST_F(TextFrame, DateAndTimeFollowTheirPatterns) {
    // The clock is set outside the fixture, so the old one is kept and put back at the end. The
    // checks between are EXPECT and not ASSERT, so a failed one does not skip the restoring call.
    const TextClock previous = SetTextClock(&FixedClock);
    AtTextFr frame;
    auto* pDate = new AtTextSys(IDS_SYS_CURRENT_DATE);
    auto* pTime = new AtTextSys(IDS_SYS_CURRENT_TIME);
    frame.AddSegment(pDate);
    frame.AddSegment(new AtTextTxt(" "));
    frame.AddSegment(pTime);
    // The patterns are set after the segments were added. The frame works with these very objects,
    // so the pointers stay good for changing it.
    pDate->SetText("yyyy-mm-dd");
    pTime->SetText("hh:mm:ss");
    EXPECT_EQ(TextOf(frame), CString("2021-03-15 13:45:07"));
    pDate->SetText("dd.mm.yyyy");
    EXPECT_EQ(TextOf(frame), CString("15.03.2021 13:45:07"));
    // The digits are hour, minute and second followed by three zeros: 13, 45, 07, 000.
    EXPECT_EQ(TimeInteger(FixedClock()), 134507000);
    SetTextClock(previous);
}

// A pick list whose test sets the values and how they pair.
class TestPickList : public AtFilePickListPrompt {
public:
    using AtPickListPrompt::SetUseValuesApart;
};

TEST_F(TextFrame, PromptAnswers) {
    auto* pPick = new TestPickList;
    pPick->SetName("Region");
    AtPromptHolder holder(pPick);
    CStringArray display, use;
    // Display texts and use values pair by position, so index 2 stands for "Pacific" and "PA".
    for (const char* p : {"North East", "Mid West", "Pacific"}) display.Add(p);
    for (const char* p : {"NE", "MW", "PA"}) use.Add(p);
    pPick->SetPickValues(display, use);
    pPick->SetUseValuesApart(TRUE);
    pPick->SetMultiSelect(TRUE);
    CUIntArray indexes;
    // Chosen out of list order on purpose: 2 before 0 must show as "Pacific, North East", in the
    // order of selection.
    indexes.Add(2);
    indexes.Add(0);
    pPick->SetSelectedIndexes(indexes);

    // The prompt can still be reached through pPick, and later changes to it appear in this
    // frame's text without building the frame again.
    AtTextFr frame(holder);
    EXPECT_EQ(frame.GetName(), CString(ZelInsertTexts(ZelGetString(IDS_PROMPT_TEXT_NAME), "Region").c_str()));
    EXPECT_EQ(frame.GetSize().cx, 0);
    EXPECT_EQ(TextOf(frame), CString("Region: Pacific, North East"));

    // Without separate use values, the selected values in order.
    pPick->SetUseValuesApart(FALSE);
    CStringArray selected;
    selected.Add("PA");
    selected.Add("NE");
    pPick->SetSelectedValues(selected);
    // The indexes are the same as before, yet the text now comes from the selected values, giving
    // "PA, NE" instead of the display texts.
    pPick->SetSelectedIndexes(indexes);
    EXPECT_EQ(TextOf(frame), CString("Region: PA, NE"));

    // A single-value list with use values: the display text of the first.
    pPick->SetMultiSelect(FALSE);
    pPick->SetUseValuesApart(TRUE);
    // Both indexes are still selected; with multiple selection off only the first, 2, is shown.
    EXPECT_EQ(TextOf(frame), CString("Region: Pacific"));

    // An empty holder shows nothing.
    AtTextFr empty;
    empty.AddSegment(new AtTextPrompt(AtPromptHolder()));
    empty.AddSegment(new AtTextPromptName(AtPromptHolder()));
    // The result is "" and not "untouched": a frame with segments writes its text even when they
    // all yield nothing, unlike a frame without segments.
    EXPECT_EQ(TextOf(empty), CString(""));
}

TEST_F(TextFrame, SegmentsJoinWithNothingBetween) {
    AtTextFr frame;
    EXPECT_EQ(TextOf(frame), CString("untouched"));  // no segments: left alone
    EXPECT_EQ(frame.GetValueType(), 6);
    EXPECT_EQ(frame.GetText(), CString());
    EXPECT_TRUE(frame.IsConstantText());
    frame.AddSegment(new AtTextTxt("Total"));
    // A label segment adds nothing to the text and leaves the frame constant.
    frame.AddSegment(new AtTextLbl);
    frame.AddSegment(new AtTextTxt(" sales"));
    EXPECT_EQ(TextOf(frame), CString("Total sales"));
    EXPECT_EQ(frame.GetValueType(), 6);
    EXPECT_TRUE(frame.IsConstantText());
    // One segment whose text depends on the row is enough to end the constant state. A row number
    // does not count as a page count.
    frame.AddSegment(new AtTextSys(IDS_SYS_ROW_NUMBER));
    EXPECT_FALSE(frame.IsConstantText());
    EXPECT_FALSE(frame.ShowsPageCount());

    // The date segment gives the value type and the pattern text.
    AtTextFr dated;
    dated.AddSegment(new AtTextTxt("As of "));
    auto* pDate = new AtTextSys(IDS_SYS_CURRENT_DATE);
    pDate->SetText("yyyy");
    dated.AddSegment(pDate);
    // The literal before the date has no say in the type, although a frame of literals alone gives
    // 6.
    EXPECT_EQ(dated.GetValueType(), 2);
    EXPECT_EQ(dated.GetText(), CString("yyyy"));
    dated.AddSegment(new AtTextSys(IDS_SYS_CURRENT_TIME));
    EXPECT_EQ(dated.GetValueType(), 6);  // they differ
}

TEST_F(TextFrame, SystemTextsSplitAtTheirTab) {
    struct Case {
        UINT id;
        int segments;
        bool leading, trailing;
    };
    // "Page \t" ends with its tab, "\t pages" begins with it, "\t" is both.
    const Case cases[] = {{IDS_SYS_PAGE_NUMBER, 2, true, false},
                          {IDS_SYS_PAGE_COUNT, 2, false, true},
                          {IDS_SYS_ROW_NUMBER, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AtTextFr frame(SIZE{10, 10}, c.id);
        const CObList& segments = frame.GetSegments();
        // Stops the row when the count is wrong, since the head and tail are used next. With one
        // segment, as for the row number, both checks look at the same object.
        ASSERT_EQ(segments.GetCount(), c.segments);
        EXPECT_EQ(segments.GetHead()->IsKindOf(AtTextTxt::GetThisClass()), c.leading);
        EXPECT_EQ(segments.GetTail()->IsKindOf(AtTextTxt::GetThisClass()), c.trailing);
    }
    AtTextFr rows(SIZE{10, 10}, IDS_SYS_ROW_NUMBER);
    EXPECT_EQ(rows.GetTextFlags() & TEXT_ALIGN_MASK, 2u);
}

// ---- flags, modes, parents ----

TEST_F(TextFrame, FlagsWord) {
    AtTextFr frame;
    EXPECT_EQ(frame.GetTextFlags(), 0x20u);
    frame.SetAlignment(0x12);  // another frame's whole flags word
    // The word passed in is added to what is there: 0x20 with 0x12 gives 0x32.
    EXPECT_EQ(frame.GetTextFlags(), 0x32u);
    frame.SetWordWrap(FALSE);
    // Turning word wrap off takes out 0x10 as well as 0x20, leaving only the alignment 2 of 0x32.
    EXPECT_EQ(frame.GetTextFlags(), 0x02u);
    frame.SetMultiLine(FALSE);
    EXPECT_TRUE(frame.IsSingleLine());
    AtTextFr sized(SIZE{50, 60});
    // A frame made with a size alone starts from 0x10, not from the 0x20 of the default
    // constructor.
    EXPECT_EQ(sized.GetTextFlags(), 0x10u);
    EXPECT_TRUE(sized.IsMultiLine());
    EXPECT_FALSE(sized.IsSingleLineLayout());
}

TEST_F(TextFrame, ModesAllowedAndAdaptingToParents) {
    laytest::FakeListFrame list;
    auto* pCell = list.Add(new AtTextFr(SIZE{10, 10}, CString("x")));
    // Under a list frame the cell refuses the horizontal modes 2 and 4 and takes 3, the mode that
    // adapting to a list gives further down.
    EXPECT_FALSE(pCell->IsHorizontalModeAllowed(2));
    EXPECT_TRUE(pCell->IsHorizontalModeAllowed(3));
    EXPECT_FALSE(pCell->IsHorizontalModeAllowed(4));
    EXPECT_TRUE(pCell->IsVerticalModeAllowed(2));

    // Differs from the plain list frame only in calling itself a form frame, so the modes below
    // follow from that answer.
    struct FormFrame : laytest::ListFrame {
        BOOL IsFormFrame() override { return TRUE; }
    } form;
    AtTextFr single(SIZE{80, 30}, CString("Name"));
    single.AdaptToParent(nullptr, &form);
    EXPECT_EQ(single.GetParent(), nullptr);  // put back
    EXPECT_EQ(single.GetHorizontalMode(), 2);
    EXPECT_EQ(single.GetVerticalMode(), 2);
    // Without a device context nothing can be measured, and the height is 100. The second call
    // passes one and gets the measured 17.
    EXPECT_EQ(single.GetHeight(), 100);
    int dc = 0;
    // The address of a local int stands in for a device context. It only has to be non-null, and
    // must not be used as a real one.
    single.AdaptToParent(reinterpret_cast<CDC*>(&dc), &form);
    EXPECT_EQ(single.GetHeight(), 17);
    // What gets measured is the general frame name text, not the "Name" this frame shows.
    EXPECT_EQ(services.measured, CString(ZelGetString(IDS_TEXT_FRAME_NAME)));

    AtTextFr multi(SIZE{80, 30});
    multi.AddSegment(new AtTextTxt("a"));
    multi.AdaptToParent(nullptr, &form);
    EXPECT_EQ(multi.GetVerticalMode(), 2);
    // A frame made without a text is treated as several lines: its height becomes 0 instead of a
    // measured line, and its horizontal mode 0 instead of 2.
    EXPECT_EQ(multi.GetHeight(), 0);
    EXPECT_EQ(multi.GetHorizontalMode(), 0);

    AtTextFr cell(SIZE{80, 30}, CString("c"));
    cell.AdaptToParent(nullptr, &list);
    EXPECT_EQ(cell.GetHorizontalMode(), 3);
    EXPECT_EQ(cell.GetVerticalMode(), 2);
}

TEST_F(TextFrame, FontIsMadeOnceAndMeasured) {
    AtTextFr frame;
    int dc = 0;
    CDC* pDC = reinterpret_cast<CDC*>(&dc);
    void* pFont = frame.GetGdiFont(pDC);
    EXPECT_EQ(pFont, &services.font);
    EXPECT_EQ(frame.GetAscent(), 11);
    EXPECT_EQ(frame.GetLineHeight(), 14);
    frame.GetGdiFont(pDC);
    // The second request is answered with the font already made. The count in the fake services is
    // what shows it, as the pointer would be the same either way.
    EXPECT_EQ(services.nFontsMade, 1);
    LOGFONT logFont{};
    int nPoints = 0;
    // Starts at a value other than the expected colour's, so that a call which leaves it unwritten
    // is more likely to be noticed.
    COLORREF colour = 1;
    EXPECT_EQ(frame.ResolveRowFormat(pDC, &logFont, &nPoints, &colour, nullptr, FALSE), pFont);
    EXPECT_EQ(nPoints, services.font.GetPointSize());
    EXPECT_EQ(logFont.lfWeight, 700);
    EXPECT_EQ(colour, services.font.GetColor());
    // Drops the font that was kept, so the next request has to make one: the count goes from 1 to
    // 2.
    frame.ResetFont();
    frame.GetGdiFont(pDC);
    EXPECT_EQ(services.nFontsMade, 2);
    // A font set from outside is made again too.
    AtFont bigger;
    bigger.SetFromLogFont(nullptr, logFont, 24, 0);
    frame.SetFont(bigger);
    frame.GetGdiFont(pDC);
    EXPECT_EQ(services.nFontsMade, 3);
}

// ---- editing and prompts ----

TEST_F(TextFrame, EditCommitKeepsSegmentsInTokenOrder) {
    // The pointers to the segments are kept to tell reused segments from new ones after the edit.
    AtTextFr frame;
    auto* pLiteral = new AtTextTxt("Sales ");
    auto* pRow = new AtTextSys(IDS_SYS_ROW_NUMBER);
    auto* pGone = new AtTextTxt("gone");
    frame.AddSegment(pLiteral);
    frame.AddSegment(pRow);
    frame.AddSegment(pGone);
    std::vector<TextEditToken> tokens;
    // The second argument is the row key, so the row number shows key 4 as "5". Literals can be
    // edited, while computed texts are only shown.
    frame.FillEditTokens(tokens, 4);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_TRUE(tokens[0].bEditable);
    EXPECT_FALSE(tokens[1].bEditable);
    EXPECT_EQ(tokens[1].text, CString("5"));
    // The user retypes the literal, moves the row number last and types.
    std::vector<TextEditToken> edited = {{pLiteral, "Row ", TRUE}, {nullptr, "no. ", TRUE}, {pRow, "5", FALSE}};
    // A token with a segment keeps that segment in its new place, and one without becomes a new
    // literal. pGone is named by no token and leaves the frame, so its pointer must not be used
    // from here on.
    frame.ApplyEditTokens(edited);
    EXPECT_EQ(TextOf(frame, 4), CString("Row no. 5"));
    EXPECT_EQ(frame.GetSegments().GetCount(), 3);
    // The same object as before the edit: the literal was changed in place and not replaced by a
    // new one.
    EXPECT_EQ(frame.GetSegments().GetHead(), pLiteral);

    // A title commit sets its entry's title, set by the user.
    laytest::FakeEntry entry("Old");
    AtTitleFr title(&entry);
    // The token names no segment, yet the text still reaches the entry, which is also marked as
    // titled by the user.
    title.ApplyEditTokens({{nullptr, "New", TRUE}});
    EXPECT_EQ(entry.title, CString("New"));
    EXPECT_TRUE(entry.bTitleUserSet);
}

TEST_F(TextFrame, PromptRemovalVisitorReplacesThePromptSegments) {
    auto* pPrompt = new AtTypeInPrompt;
    pPrompt->SetName("Year");
    AtPromptHolder holder(pPrompt);
    laytest::ListFrame report;
    auto* pText = report.Add(new AtTextFr(holder));
    auto* pOther = report.Add(new AtTextFr(SIZE{1, 1}, CString("keep")));

    CObList nothing;
    report.RemovePromptSegments(nothing);
    // Three segments make up the text of a prompt frame: the prompt's name, the literal ": " and
    // its answer. An empty list leaves them as they are.
    EXPECT_EQ(pText->GetSegments().GetCount(), 3);

    CObList prompts;
    // The list holds just the address of the holder on the stack and does not own it.
    prompts.AddTail(&holder);
    report.RemovePromptSegments(prompts);
    const CString removed = ZelGetString(IDS_REMOVED_PROMPT_TEXT);
    // Both the name and the answer are replaced, each by the same text, while the literal between
    // them stays.
    EXPECT_EQ(TextOf(*pText), removed + ": " + removed);
    EXPECT_EQ(TextOf(*pOther), CString("keep"));
}

}  // namespace

namespace {

// ---- columns, formats, merging ----

class TextFrameColumns : public TextFrame {
protected:
    // The columns are members of the fixture, so they outlive the frames and lists of each test,
    // which are given only their addresses.
    TextFrameColumns() : m_number(SQL_NUMBER_TYPE, "AMOUNT", 8), m_text(SQL_TEXT_TYPE, "NAME", 20) {}
    static constexpr int SQL_NUMBER_TYPE = 8;   // a double
    static constexpr int SQL_TEXT_TYPE = 1;     // a character column
    AtQCol m_number;
    AtQCol m_text;
};

TEST_F(TextFrameColumns, ColumnsOfSegmentsAreCollectedAndRemoved) {
    AtTextFr frame;
    frame.AddSegment(new AtTextVal(ReportQColMediator(&m_number)));
    frame.AddSegment(new AtTextTxt(" / "));
    frame.AddSegment(new AtTextVal(ReportQColMediator(&m_text)));
    frame.AddSegment(new AtTextVal(ReportQColMediator(&m_number)));
    QMedList columns;
    frame.CollectColumnMediators(columns, FALSE, 0);
    // The number column is used by two segments but counted once with a last argument of 0. With
    // 1, each use counts, which gives 3.
    EXPECT_EQ(columns.GetCount(), 2);
    QMedList all;
    frame.CollectColumnMediators(all, FALSE, 1);
    EXPECT_EQ(all.GetCount(), 3);
    // Two different columns are in use, so there is no sole one and the mediator comes back
    // unbound.
    EXPECT_FALSE(frame.GetSoleColumnMediator().IsBound());

    QMedList removed;
    removed.AddQCol(&m_number);
    CObList second;
    // Without deleting: affected, nothing goes.
    EXPECT_TRUE(frame.RemoveColumnReferences(removed, second, FALSE));
    EXPECT_EQ(frame.GetSegments().GetCount(), 4);
    // Deleting: the two number segments go; the frame keeps segments.
    EXPECT_FALSE(frame.RemoveColumnReferences(removed, second, TRUE));
    EXPECT_EQ(frame.GetSegments().GetCount(), 2);
    QMedList names;
    names.AddQCol(&m_text);
    frame.RemoveColumnReferences(names, second, TRUE);
    AtTextFr empty;
    empty.AddSegment(new AtTextVal(ReportQColMediator(&m_text)));
    // The only segment goes, so the frame ends up empty and the result is TRUE, the opposite of
    // the frame above that kept two.
    EXPECT_TRUE(empty.RemoveColumnReferences(names, second, TRUE));
    EXPECT_TRUE(empty.GetSegments().IsEmpty());
}

TEST_F(TextFrameColumns, CopyFormatTakesFontAndFlags) {
    AtTextFr source;
    source.SetBold();
    source.SetAlignment(0x12);
    AtTextFr target;
    AtFont plain;
    // The fixture's font is bold, so the target is given a plain one first. Otherwise the bold
    // check would hold without any copying.
    target.SetFont(plain);
    target.CopyFormat(source);
    EXPECT_TRUE(target.IsBold());
    EXPECT_EQ(target.GetTextFlags(), 0x32u);
}

TEST_F(TextFrameColumns, MergingAndTitleTexts) {
    laytest::ListFrame report;
    auto* pFirst = report.Add(new AtTextFr(SIZE{1, 1}, CString("B")));
    AtTextFr other(SIZE{1, 1}, CString("A"));
    other.AddSegment(new AtTextSys(IDS_SYS_ROW_NUMBER));
    pFirst->MergeSegmentsFrom(other, TRUE);
    // TRUE puts the other segments in front: "A", the row number 7 for key 6, then "B". FALSE,
    // used next, puts them at the end.
    EXPECT_EQ(TextOf(*pFirst, 6), CString("A7B"));
    pFirst->MergeSegmentsFrom(other, FALSE);
    EXPECT_EQ(TextOf(*pFirst, 6), CString("A7BA7"));
    // The other frame's segments are copies.
    EXPECT_EQ(other.GetSegments().GetCount(), 2);

    // The frame begins with the literal "A", so the title text takes its place as the leading
    // text.
    pFirst->SetTitleText("Z");
    CString leading;
    ASSERT_TRUE(pFirst->GetLeadingText(leading));
    EXPECT_EQ(leading, CString("Z"));
    AtTextFr dated(SIZE{1, 1}, IDS_SYS_ROW_NUMBER);
    dated.SetTitleText("No. ");
    // This frame had only a row number, so the title text is put in front of it as a new literal.
    EXPECT_EQ(TextOf(dated, 0), CString("No. 1"));
    CString literal = "x";
    // Overwrites the "x" passed in, and takes the literal text only: the row number is left out.
    dated.CopyLiteralText(literal);
    EXPECT_EQ(literal, CString("No. "));
}

}  // namespace

namespace {

// Every single damaged byte of a frame holding each segment kind reads
// through or is refused with the archive's error, in today's form and in
// that of the oldest reports; nothing is left half-built (the sanitizers
// watch for leaks and stray reads).
TEST_F(TextFrame, DamagedFramesAreRefusedWithTheArchivesError) {
    AtTextFr frame(SIZE{200, 40}, IDS_SYS_PAGE_NUMBER);
    auto* pShared = new AtSharedFormat(0, "0.00");
    frame.AddSegment(new AtTextXVal(ReportQColMediator(), pShared));
    frame.AddSegment(new AtTextRPT);
    frame.AddSegment(new AtTextVal);
    frame.AddSegment(new AtTextLbl);
    frame.AddSegment(new AtTextPrompt(AtPromptHolder()));
    frame.AddSegment(new AtTextPromptName(AtPromptHolder()));
    const Bytes bytes = zeltest::StoreObject(&frame);
    // The undamaged bytes must read first. Otherwise the refusals counted below would say nothing
    // about the damage.
    ASSERT_NE(Read<AtTextFr>(bytes), nullptr);
    int nRefused = 0;
    // The bytes are in the current form for both builds, so the older reader meets fields that are
    // out of step even where the damage is slight.
    for (WORD wBuild : {ZEL_CURRENT_BUILD, ZEL_BUILD_FIRST_REPORT}) {
        for (size_t n = 0; n < bytes.size(); ++n) {
            // Three values per position: the lowest, the highest and the next one up. The cast
            // wraps 0xFF + 1 round to 0x00.
            for (BYTE by : {BYTE{0x00}, BYTE{0xFF}, static_cast<BYTE>(bytes[n] + 1)}) {
                Bytes damaged = bytes;
                damaged[n] = by;
                try {
                    // A new report for each attempt, so that nothing from a failed read is carried
                    // into the next.
                    zeltest::TestReport report(wBuild);
                    zeltest::ReportBeingRead loading(&report);
                    std::unique_ptr<AtTextFr> pRead;
                    zeltest::LoadBytes(damaged,
                                       [&](MFCArchive& ar) { pRead.reset(ReadTypedOwnedObject<AtTextFr>(ar)); });
                } catch (CArchiveException&) {
                    // This handler has to stand before the one for CException, its base class,
                    // which would otherwise catch these as well and count them as failures.
                    ++nRefused;
                } catch (CException&) {
                    ADD_FAILURE() << "byte " << n << " = " << int(by) << " build " << wBuild
                                  << ": not the archive's error";
                }
            }
        }
    }
    // Damage that only changes a value may read through, so no exact count is asked for. At least
    // one refusal shows that the reader does check its input.
    EXPECT_GT(nRefused, 0);
}

}  // namespace
