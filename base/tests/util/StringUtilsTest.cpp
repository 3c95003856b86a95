/*
 * Checks the small text helpers with tables of inputs and expected results: character classes,
 * trimming, comparing, quoting, escaping, replacing and decimal numbers. Texts are UTF-8, and many
 * cases hold a two-byte character to show that its bytes are neither split nor changed. The
 * decimal helpers depend on the user's separator, a global preference, so their tests use a
 * fixture that saves and restores it.
 */
#include "StringUtils.h"
#include "ZelPreferences.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Restores the decimal separator after each test.
class StringUtilsDecimalTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = PrefGetDecimalSeparator(); }
    // Runs after a failed assertion as well, so a comma set by one test does not reach the next.
    void TearDown() override { PrefSetDecimalSeparator(m_saved); }

private:
    CString m_saved;
};

TEST(StringUtilsTest, WhiteSpaceAndDigits) {
    for (int c = 0; c < 256; ++c) {
        // 9 to 13 are tab, line feed, vertical tab, form feed and carriage return; 32 is the
        // blank. No other byte value counts.
        const bool space = (c >= 9 && c <= 13) || c == 32;
        EXPECT_EQ(IsWhiteSpace(c) != 0, space) << c;
        EXPECT_EQ(IsDigit(c) != 0, c >= '0' && c <= '9') << c;
    }
    // A byte of a multi-byte character is never white space, signed or not.
    EXPECT_FALSE(IsWhiteSpace(static_cast<char>(0xA0)));
}

TEST(StringUtilsTest, TrimWhiteSpace) {
    struct Case { const char* text; const char* expected; } cases[] = {
        {"   ", ""}, {"\ta\n", "a"}, {"", ""}, {" a b ", "a b"}, {"\r\n\v\fx", "x"}, {"\xC3\xA4 ", "\xC3\xA4"},
    };
    for (const Case& c : cases) EXPECT_EQ(TrimWhiteSpace(c.text), CString(c.expected)) << c.text;
}

TEST(StringUtilsTest, PrefixAndMatch) {
    EXPECT_TRUE(IsPrefixNoCase("ab", "ABC"));
    EXPECT_TRUE(IsPrefixNoCase("abc", "ABC"));
    EXPECT_TRUE(IsPrefixNoCase("", "x"));
    EXPECT_FALSE(IsPrefixNoCase("abcd", "ABC"));
    EXPECT_FALSE(IsPrefixNoCase("b", "ABC"));
    // The lower-case and upper-case letters differ in their second byte, A4 against 84, so folding
    // ASCII letters alone would not match them.
    EXPECT_TRUE(IsPrefixNoCase("\xC3\xA4", "\xC3\x84x"));  // a-umlaut against A-umlaut

    EXPECT_TRUE(StringsMatch("Sales", "Sales", TRUE));
    EXPECT_FALSE(StringsMatch("Sales", "SALES", TRUE));
    EXPECT_TRUE(StringsMatch("Sales", "SALES", FALSE));
    EXPECT_TRUE(StringsMatch("\xC3\xA4", "\xC3\x84", FALSE));
    EXPECT_FALSE(StringsMatch("Sale", "Sales", FALSE));
}

TEST(StringUtilsTest, QuoteText) {
    EXPECT_EQ(QuoteText("abc"), CString("\"abc\""));
    EXPECT_EQ(QuoteText(""), CString("\"\""));
    CString withQuote("a\"b");
    CString quoted = QuoteText(withQuote);
    // Two enclosing quotes and one for the doubled inner quote: 3 characters become 6.
    EXPECT_EQ(quoted.GetLength(), withQuote.GetLength() + 3);
    EXPECT_EQ(quoted, CString("\"a\"\"b\""));
}

TEST(StringUtilsTest, HtmlAndUrlEscapes) {
    EXPECT_EQ(EscapeHtmlText("a&b<c>\"d'e"), CString("a&amp;b&lt;c&gt;&quot;d&#39;e"));
    EXPECT_EQ(EscapeHtmlText("\xC3\xA4 plain"), CString("\xC3\xA4 plain"));
    EXPECT_EQ(PercentEncodeText("A-z_0.9~"), CString("A-z_0.9~"));
    EXPECT_EQ(PercentEncodeText("a b&c=d/e?%"), CString("a%20b%26c%3Dd%2Fe%3F%25"));
    EXPECT_EQ(PercentEncodeText("M\xC3\xBCnchen"), CString("M%C3%BCnchen"));
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. The byte is encoded like any other reserved one.
    EXPECT_EQ(PercentEncodeText(CString("\0x", 2)), CString("%00x"));
}

TEST(StringUtilsTest, ReplaceAllAndRemoveFirst) {
    // In the first case the match at position 0 uses up two letters and one "a" is left, giving
    // "ba". The empty search needs its own handling, as it would match everywhere without moving
    // on.
    struct Case { const char* text; const char* search; const char* repl; const char* expected; } cases[] = {
        {"aaa", "aa", "b", "ba"},          // left to right, no overlap
        {"abcabc", "b", "bb", "abbcabbc"}, // a replacement holding the search text is not searched again
        {"abc", "", "x", "abc"},           // empty search: unchanged
        {"abc", "x", "y", "abc"},
        {"a.b.c", ".", "", "abc"},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        ReplaceAll(text, c.search, c.repl);
        EXPECT_EQ(text, CString(c.expected)) << c.text << " / " << c.search;
    }

    CString text("a-b-c");
    EXPECT_TRUE(RemoveFirst(text, "-"));
    EXPECT_EQ(text, CString("ab-c"));
    EXPECT_FALSE(RemoveFirst(text, "x"));
    CString empty;
    // An empty text simply reports that nothing was found.
    EXPECT_FALSE(RemoveFirst(empty, "x"));
}

TEST_F(StringUtilsDecimalTest, DecimalNumberText) {
    PrefSetDecimalSeparator(",");
    // Digits with at most one separator, and the empty text counts as valid. Signs, blanks and the
    // other separator are refused.
    struct Case { const char* text; bool expected; } cases[] = {
        {"", true}, {"12", true}, {"1,5", true}, {",5", true}, {"1,5,", false}, {"1.5", false}, {"-1", false}, {"1 ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDecimalNumberText(c.text) != 0, c.expected) << c.text;
}

TEST_F(StringUtilsDecimalTest, LocalizeDecimalPoints) {
    PrefSetDecimalSeparator(",");
    // The points that change stand between two digits. One at the start, after a letter or at the
    // end of a word stays, so ordinary sentences are not altered.
    struct Case { const char* text; const char* expected; } cases[] = {
        {"1.5", "1,5"}, {".5", ".5"}, {"a.5", "a.5"}, {"x = 1.5 + 2.25", "x = 1,5 + 2,25"}, {"1.2.3", "1,2,3"}, {"end.", "end."},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        LocalizeDecimalPoints(text);
        EXPECT_EQ(text, CString(c.expected)) << c.text;
    }
    PrefSetDecimalSeparator(".");
    CString text("1.5");
    LocalizeDecimalPoints(text);
    EXPECT_EQ(text, CString("1.5"));
}

TEST_F(StringUtilsDecimalTest, StringToDoubleReadsTheUserSeparatorWithoutTouchingTheLocale) {
    // A null locale only asks for the current one. The result is copied because a later setlocale
    // call may overwrite the returned text.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    PrefSetDecimalSeparator(",");
    EXPECT_DOUBLE_EQ(StringToDouble("1,5"), 1.5);
    // Leading blanks are skipped and reading stops at the first character that does not fit, here
    // the "x".
    EXPECT_DOUBLE_EQ(StringToDouble("  -2,25xyz"), -2.25);
    EXPECT_DOUBLE_EQ(StringToDouble("1.5"), 1.0);  // "." is no decimal point here
    EXPECT_DOUBLE_EQ(StringToDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(StringToDouble(nullptr), 0.0);
    PrefSetDecimalSeparator(".");
    EXPECT_DOUBLE_EQ(StringToDouble("3.75"), 3.75);
    EXPECT_EQ(before, std::string(std::setlocale(LC_NUMERIC, nullptr)));
    // What later code formats is unaffected.
    char buf[32];
    // printf takes its decimal point from LC_NUMERIC, so a locale left changed by StringToDouble
    // could show up here as "1,5".
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1.5");
}

TEST(StringUtilsTest, WriteStringToStream) {
    std::ostringstream out;
    WriteStringToStream(out, CString("ab\xC3\xA4"));
    EXPECT_EQ(out.str(), "ab\xC3\xA4");
}

}  // namespace
