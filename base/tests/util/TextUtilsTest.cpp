/*
 * Checks the text helpers that split, join, normalize and store strings, mostly through tables of
 * inputs and results. The date pattern test needs settings from the INI file and the preference
 * store, so it has a fixture that puts them back; the other tests need no such setup. The archive
 * tests write a string to a memory file, compare the bytes of its length header and read it back.
 */
#include "TextUtils.h"

#include "CFile.h"
#include "CollArrays.h"
#include "CollLists.h"
#include "NlsInfo.h"
#include "PrefStore.h"
#include "UtilTestSupport.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Items(const CStringList& list) {
    std::vector<std::string> out;
    // GetNext returns the current item and moves pos on; pos becomes null after the last one. An
    // empty list starts with null and gives an empty vector.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.push_back(list.GetNext(pos).Str());
    return out;
}

// Multi-byte mode as the INI file says, loaded afresh.
class TextUtilsNlsTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetProductIni("NLS INFO", "MULTIBYTE", nullptr);
        if (!m_dateKey.empty()) {
            // The store keeps the part texts it read: give it the defaults back.
            SetProductIni("NLS INFO", m_dateKey, " , , ,:,:,:");
            PrefCreate().LoadNlsDateNames();
            SetProductIni("NLS INFO", m_dateKey, nullptr);
        }
        ZelResetNlsInfo();
    }
    // Empty until the test has chosen a key, which tells TearDown whether there are date names to
    // undo.
    std::string m_dateKey;
};

TEST_F(TextUtilsNlsTest, FormatStringsReplacesDatePartsOnlyInMultiByteMode) {
    CStringList none;

    SetProductIni("NLS INFO", "MULTIBYTE", "off");
    // The setting is written first and reset second, so that the next use reads the new value.
    ZelResetNlsInfo();
    CString out;
    FormatStrings(out, IDS_FIRST_DATE_PATTERN, none);
    EXPECT_EQ(out, CString(ZelGetString(IDS_FIRST_DATE_PATTERN)));

    SetProductIni("NLS INFO", "MULTIBYTE", "ON");
    ZelResetNlsInfo();
    // The words after year, month and day, each one double-byte character,
    // for the character set of the default font.
    LOGFONT font{};
    GetDefaultLogFont(&font);
    // The key ends in the character set as a decimal number: set 128 would give "DATE_128".
    m_dateKey = "DATE_" + std::to_string(static_cast<int>(font.lfCharSet));
    SetProductIni("NLS INFO", m_dateKey, "\xE5\xB9\xB4,\xE6\x9C\x88,\xE6\x97\xA5,:,:,:");
    // Writing the INI entry is not enough, since the store works with the texts it has already
    // read.
    PrefCreate().LoadNlsDateNames();
    FormatStrings(out, IDS_FIRST_DATE_PATTERN, none);
    EXPECT_EQ(out, CString("\xE5\xB9\xB4-\xE6\x9C\x88-\xE6\x97\xA5"));  // yyyy-mm-dd

    // Other messages keep their letters.
    FormatStrings(out, IDS_SPAN_SECONDS, none);
    EXPECT_EQ(out, CString(ZelGetString(IDS_SPAN_SECONDS)));
}

TEST(TextUtilsTest, FormatStringsInsertsAndLeavesUnknownNumbersAlone) {
    CStringList inserts;
    inserts.AddTail(CString("C:\\x.zmr"));
    CString out;
    FormatStrings(out, IDS_FILE_NOT_WRITABLE, inserts);
    EXPECT_NE(out.Find("C:\\x.zmr"), -1);
    EXPECT_EQ(out.Find("%1"), -1);
    CString kept("kept");
    FormatStrings(kept, 65000, inserts);
    // For an unknown message number the output is left as it was, not emptied. A caller that
    // reuses a string still sees its old text.
    EXPECT_EQ(kept, CString("kept"));

    CStringList two;
    two.AddTail(CString("a"));
    two.AddTail(CString("b"));
    // Inserts are numbered from 1 and may be used in any order and more than once.
    FormatStringList(out, "%2-%1-%2", two);
    EXPECT_EQ(out, CString("b-a-b"));
}

TEST(TextUtilsTest, ReplaceDateMarker) {
    // A whole run of the marker becomes one replacement, so "yyyy" turns into a single "Y". With
    // an empty replacement the first run is removed and the later "yy" stays.
    struct Case { const char* text; const char* marker; const char* repl; const char* expected; } cases[] = {
        {"yyyy-mm-dd", "y", "Y", "Y-mm-dd"},
        {"dd.mm.yyyy", "m", "M", "dd.M.yyyy"},
        {"no marker", "q", "Q", "no marker"},
        {"yyyy yy", "y", "", " yy"},           // only the first run
        {"mmdd", "m", "M", "M"},               // the run takes every letter that follows
        {"\xC3y", "y", "Y", "\xC3y"},          // follows a lead byte
    };
    for (const Case& c : cases) {
        CString text(c.text);
        ReplaceDateMarker(text, c.marker, c.repl);
        EXPECT_EQ(text, CString(c.expected)) << c.text;
    }
}

TEST(TextUtilsTest, Splitting) {
    CStringList list;
    SplitToStringList("a,,b", list, ",");
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b"}));
    list.RemoveAll();
    // Each character of "; " separates on its own and empty pieces are dropped, which is why the
    // blanks around "a" and "b" vanish as well.
    SplitToStringList(" a; b ;", list, "; ");
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b"}));
    list.RemoveAll();
    SplitToStringList("", list, ",");
    EXPECT_TRUE(list.IsEmpty());

    CStringArray array;
    // An old entry shows that the array is replaced and not added to: two items are expected, not
    // three.
    array.Add(CString("old"));
    SplitToStringArray("x|y", array, "|");
    ASSERT_EQ(array.GetSize(), 2);
    EXPECT_EQ(array[0], CString("x"));
    EXPECT_EQ(array[1], CString("y"));

    // A caret before the separator keeps it as text and is itself removed. Unlike
    // SplitToStringList, empty pieces are kept, so "a," gives two items and an empty text gives
    // one.
    struct Case { const char* text; std::vector<std::string> expected; } cases[] = {
        {"a^,b,c", {"a,b", "c"}},
        {"", {""}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a^,^,b", {"a,,b"}},
        {"^,", {","}},
    };
    for (const Case& c : cases) {
        CStringList pieces;
        SplitAtUnescapedSeparator(c.text, pieces, ",");
        EXPECT_EQ(Items(pieces), c.expected) << c.text;
    }

    // Takes what lies between the first and the last delimiter, so delimiters further inside
    // remain. With fewer than two of them the whole text comes back.
    EXPECT_EQ(TextBetweenDelimiters("\"abc\"", '"'), CString("abc"));
    EXPECT_EQ(TextBetweenDelimiters("abc", '"'), CString("abc"));
    EXPECT_EQ(TextBetweenDelimiters("ab\"c", '"'), CString("ab\"c"));
    EXPECT_EQ(TextBetweenDelimiters("x\"\"y", '"'), CString(""));
    EXPECT_EQ(TextBetweenDelimiters("\"a\"b\"", '"'), CString("a\"b"));
}

TEST(TextUtilsTest, LineBreaksAndControlCharacters) {
    CString out;
    NormalizeLineBreaks("a\nb\rc\r\n", out);
    EXPECT_EQ(out, CString("a\r\nb\r\nc\r\n"));
    // Read as a lone CR, a CR LF pair and a lone LF: three breaks. A pair counts once, so text
    // that is already normalized does not grow.
    NormalizeLineBreaks("\r\r\n\n", out);
    EXPECT_EQ(out, CString("\r\n\r\n\r\n"));

    CString text("one\\ntwo\\n");
    ExpandNewlineEscapes(text);
    EXPECT_EQ(text, CString("one\r\ntwo\r\n"));
    // The backslash is the last character, so there is no following letter to look at and it
    // stays.
    CString lone("end\\");
    ExpandNewlineEscapes(lone);
    EXPECT_EQ(lone, CString("end\\"));

    EXPECT_EQ(TrimTrailingWhiteSpace(" a \t\n"), CString(" a"));
    EXPECT_EQ(TrimLeadingWhiteSpace(" \va "), CString("a "));
    // Tabs and line breaks are removed without a blank in their place, while the ordinary blank is
    // kept.
    RemoveControlCharacters("a\tb c\r\n", out);
    EXPECT_EQ(out, CString("ab c"));
}

TEST(TextUtilsTest, ParseNextInteger) {
    const char* cursor = "3,-1,5";
    EXPECT_EQ(ParseNextInteger(&cursor), 3);
    EXPECT_EQ(ParseNextInteger(&cursor), -1);
    EXPECT_EQ(ParseNextInteger(&cursor), 5);
    // Null marks the end of the text. The return value cannot do so, since -1 may also be a number
    // that was read, as in the second call.
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(ParseNextInteger(&cursor), -1);
    EXPECT_EQ(ParseNextInteger(nullptr), -1);
    const char* big = "99999999999999999999,x";
    // Too many digits for an int still give a positive result, and the cursor moves past the comma
    // to the "x".
    EXPECT_GT(ParseNextInteger(&big), 0);
    EXPECT_EQ(ParseNextInteger(&big), 0);  // no digits: atoi's 0
}

TEST(TextUtilsTest, EndsWithTrailByte) {
    // Asks whether the first n bytes end exactly with a complete multi-byte character. Plain ASCII
    // endings, cut characters and lengths beyond the text all answer FALSE.
    EXPECT_FALSE(EndsWithTrailByte("ab", 2));
    EXPECT_FALSE(EndsWithTrailByte("a", 1));
    EXPECT_TRUE(EndsWithTrailByte("a\xC3\xA4", 3));        // ends with a whole two-byte character
    EXPECT_FALSE(EndsWithTrailByte("a\xC3\xA4", 2));       // cuts it
    EXPECT_TRUE(EndsWithTrailByte("\xE5\xB9\xB4x", 3));    // a whole three-byte character
    EXPECT_FALSE(EndsWithTrailByte("ab", 5));              // beyond the text
}

TEST(TextUtilsTest, ArchiveStringForm) {
    // Up to 254 the length is a single byte. After FF it follows as two bytes, low byte first: 300
    // is 0x012C, stored as 2C 01. After FF FF FF it takes four bytes: 70000 is 0x00011170, stored
    // as 70 11 01 00.
    struct Case { int length; std::vector<BYTE> header; } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {300, {0xFF, 0x2C, 0x01}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},  // never the wide-character marker
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        CMemFile file;
        CString text(std::string(static_cast<size_t>(c.length), 'x'));
        EXPECT_TRUE(WriteArchiveString(file, text));
        // The file holds the header and one byte per character, with no closing zero.
        ASSERT_EQ(file.GetLength(), c.header.size() + static_cast<size_t>(c.length)) << c.length;
        file.SeekToBegin();
        std::vector<BYTE> header(c.header.size());
        file.Read(header.data(), static_cast<UINT>(header.size()));
        EXPECT_EQ(header, c.header) << c.length;
        file.SeekToBegin();
        // Old content shows that reading replaces the string, which matters most for length 0.
        CString back("junk");
        EXPECT_TRUE(ReadArchiveString(file, back));
        EXPECT_EQ(back, text);
    }
}

TEST(TextUtilsTest, ArchiveStringRefusesLengthsBeyondTheFile) {
    // The header announces 0x7FFFFFFF bytes, over two billion, but only two follow. The read has
    // to fail and leave an empty text, not the two bytes or the old "junk".
    const BYTE damaged[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'};
    CMemFile file;
    file.Write(damaged, sizeof damaged);
    file.SeekToBegin();
    CString text("junk");
    EXPECT_FALSE(ReadArchiveString(file, text));
    EXPECT_TRUE(text.IsEmpty());
    CMemFile empty;
    EXPECT_FALSE(ReadArchiveString(empty, text));
}

TEST(TextUtilsTest, FormatTimeSpanTextRoundsBeforeFormatting) {
    // A span of days is rounded by adding half an hour: 1 day 23:40 becomes 2 days 0:10. One of
    // hours gets half a minute: 1:59:45 becomes 2:00:15. Shorter spans are shown as they are.
    struct Case { CTimeSpan span; UINT format; CTimeSpan shown;
    } cases[] = {
        {CTimeSpan(1, 23, 40, 0), IDS_SPAN_DAYS, CTimeSpan(2, 0, 10, 0)},
        {CTimeSpan(0, 1, 59, 45), IDS_SPAN_HOURS, CTimeSpan(0, 2, 0, 15)},
        {CTimeSpan(0, 0, 5, 59), IDS_SPAN_MINUTES, CTimeSpan(0, 0, 5, 59)},
        {CTimeSpan(0, 0, 0, 7), IDS_SPAN_SECONDS, CTimeSpan(0, 0, 0, 7)},
    };
    for (const Case& c : cases) {
        CString out;
        FormatTimeSpanText(c.span, out);
        // The expected text is made with the same message pattern, so the check does not depend on
        // its wording.
        EXPECT_EQ(out, c.shown.Format(ZelGetString(c.format))) << c.span.GetTotalSeconds();
    }
}

TEST(TextUtilsTest, CurrentTimeTexts) {
    CTime now = GetCurrentTimeOrEpoch();
    EXPECT_GT(now.GetTime(), 0);
    CString year = FormatCurrentTime("%Y");
    EXPECT_EQ(year.GetLength(), 4);
    // A result too long for the formatting buffer comes back empty, not cut off.
    EXPECT_TRUE(FormatCurrentTime(std::string(200, 'x').c_str()).IsEmpty());  // does not fit
}

}  // namespace
