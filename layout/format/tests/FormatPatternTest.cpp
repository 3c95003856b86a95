// Format patterns: each grammar's tokens and errors, the sections a pattern
// leaves out, the text form and the stored form.
#include "layout/format/AtDataFormat.h"
#include "layout/format/FormatLocale.h"

#include "BuildNumbers.h"
#include "ZelArchiveTestSupport.h"
#include "ZelTextIds.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using formattest::CodesOf;
using formattest::TextsOf;

namespace {

using FormatPatternTest = formattest::FormatLocaleTest;

// Runs patterns of each kind through the parser and compares token codes, literal texts, flags and
// counts with fixed expectations. Single sections are tested on AtDataFormatUnit and whole
// patterns on AtDataFormat, which splits the text at semicolons and derives sections left out. The
// text form is parsed again and the stored form read back, each to be compared with the format it
// came from. The locale set by a test decides the letters and separators of the localized form
// only.
struct SectionCase {
    int nKind;
    const char* lpszText;
    std::vector<int> codes;
    std::vector<std::string> texts;
    bool bValid;
};

// One positive section per case: the tokens each grammar makes, and the
// errors that leave the whole text as one literal.
TEST_F(FormatPatternTest, SectionsParseIntoTheirTokens) {
    // The same letters can give different tokens. "mm" is 26, the month, in "mm/dd/yy" but 24, the
    // minutes, in "hh:mm"; the date and time case has both, the second "mm" following the hours.
    // Neighbouring escaped characters join into one token, so "\-\-" gives a single 9 with the
    // text "--". A text is listed for each token that carries one: literals, quoted and escaped
    // runs, and the character after an underscore, as the ")" of code 42.
    const SectionCase cases[] = {
        // numbers
        {0, "0.00", {18, 11, 18, 18}, {}, true},
        {0, "#,##0.00", {16, 41, 16, 16, 18, 11, 18, 18}, {}, true},
        {0, "0.00E+00", {18, 11, 18, 18, 12, 18, 18}, {}, true},
        {0, "0e-0", {18, 15, 18}, {}, true},
        {0, "0E", {18, 7}, {"E"}, true},
        {0, "0E+x", {18, 7}, {"E+x"}, true},
        {0, "0%", {18, 7}, {"%"}, true},
        {0, "$#,##0_)", {7, 16, 41, 16, 16, 18, 42}, {"$", ")"}, true},
        {0, "0\\-\\-\"kg\"", {18, 9, 8}, {"--", "kg"}, true},
        {0, ",0", {7, 18}, {","}, true},           // no placeholder before the comma
        {0, "0.0.0", {18, 11, 18, 7, 18}, {"."}, true},  // one decimal point only
        {0, "\"\"", {8}, {""}, true},              // an empty quoted literal
        {0, "0\"kg", {7}, {"0\"kg"}, false},       // quote never closed
        {0, "0\\", {7}, {"0\\"}, false},           // trailing backslash
        {0, "0_", {7}, {"0_"}, false},             // trailing underscore
        {0, "Currency", {40}, {}, true},
        // strings
        {1, "Aa*", {5, 3}, {}, true},
        {1, "@|a(A*)", {1, 6, 2, 7, 4, 7}, {"(", ")"}, true},
        {1, "**", {7}, {"**"}, false},             // two rest tokens
        {1, "A*a*", {7}, {"A*a*"}, false},
        {1, "x", {7}, {"x"}, false},
        {1, "Currency", {7}, {"Currency"}, false},  // no money form for texts
        {1, "General", {38}, {}, true},
        // dates and times
        {3, "hh:mm", {32, 7, 24}, {":"}, true},
        {2, "mm/dd/yy", {26, 7, 20, 7, 29}, {"/", "/"}, true},
        {3, "h:mm:ss.sss", {31, 7, 24, 7, 34, 7, 35}, {":", ":", "."}, true},
        // a quote between seconds and milliseconds opens a quoted run, as it
        // would when the format's text is read again
        {3, "ss\"sssMmmm", {7}, {"ss\"sssMmmm"}, false},
        {3, "ss\"sss\"", {34, 8}, {"sss"}, true},
        {2, "MMMM D, YYYY", {28, 7, 19, 7, 30}, {" ", ", "}, true},
        {2, "dddd y", {22, 7, 37}, {" "}, true},
        {4, "yyyy\\-mm\\-dd hh\\:mm", {30, 9, 26, 9, 20, 7, 32, 9, 24}, {"-", "-", " ", ":"}, true},
        {3, "hh:mm AM/PM", {32, 7, 24, 7, 36}, {":", " "}, true},
        {3, "A/P", {36}, {}, true},
        {2, "yyy", {7}, {"yyy"}, false},
        {2, "ddddd", {7}, {"ddddd"}, false},
        {2, "mmmmm", {7}, {"mmmmm"}, false},
        {2, "dd?", {7}, {"dd?"}, false},           // unknown outside multi-byte mode
        {2, "BRN_SQL", {39}, {}, true},
        // intervals
        {5, "d.ddd", {19}, {}, true},
        {5, "d hh:mm:ss.sss", {19, 7, 32, 7, 24, 7, 34, 7, 35}, {" ", ":", ":", "."}, true},
        {5, "dd", {7}, {"dd"}, false},
        {5, "d y", {7}, {"d y"}, false},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(std::string("kind ") + std::to_string(c.nKind) + " «" + c.lpszText + "»");
        // The positive index is needed for the cases with names; in another section they would not
        // be recognized.
        AtDataFormatUnit unit(FORMAT_SECTION_POSITIVE);
        unit.SetText(c.nKind, FALSE, c.lpszText);
        // An invalid case expects a single code 7 with the whole text, so no tokens read before
        // the error may be left over.
        EXPECT_EQ(CodesOf(unit), c.codes);
        EXPECT_EQ(TextsOf(unit), c.texts);
        // The flag is a BOOL, an integer; the comparison turns it into a bool before it is
        // matched.
        EXPECT_EQ(unit.IsValid() != FALSE, c.bValid);
        // The kind is kept for invalid texts as well.
        EXPECT_EQ(unit.GetKind(), c.nKind);
    }
}

TEST_F(FormatPatternTest, NumberSectionsCountPlaceholdersAndGrouping) {
    AtDataFormatUnit unit(FORMAT_SECTION_POSITIVE);
    unit.SetText(FORMAT_KIND_NUMBER, FALSE, "#,##0.00");
    EXPECT_TRUE(unit.HasGrouping());
    // Both placeholder signs count: the three "#" and the "0" before the point make 4. The comma
    // adds none.
    EXPECT_EQ(unit.GetIntegerPlaceholders(), 4);
    EXPECT_EQ(unit.GetFractionPlaceholders(), 2);
    EXPECT_EQ(unit.GetExponentPlaceholders(), 0);

    // The same unit is parsed again, so the grouping flag and the counts of the earlier text must
    // be cleared.
    unit.SetText(FORMAT_KIND_NUMBER, FALSE, "0.0E+000%%");
    EXPECT_FALSE(unit.HasGrouping());
    EXPECT_EQ(unit.GetIntegerPlaceholders(), 1);
    EXPECT_EQ(unit.GetFractionPlaceholders(), 1);
    EXPECT_EQ(unit.GetExponentPlaceholders(), 3);
    // Each percent sign moves the value by two decimal places, so two signs make 4.
    EXPECT_EQ(unit.GetPercentScale(), 4);

    // An invalid section keeps none of what it counted.
    unit.SetText(FORMAT_KIND_NUMBER, FALSE, "#,##0.00\"");
    // The open quote comes last, after grouping and placeholders have been read, so the counts
    // must be taken back and not just left unset.
    EXPECT_FALSE(unit.IsValid());
    EXPECT_FALSE(unit.HasGrouping());
    EXPECT_EQ(unit.GetIntegerPlaceholders(), 0);
}

TEST_F(FormatPatternTest, TwelveHourFollowsTheAmPmToken) {
    AtDataFormatUnit unit(FORMAT_SECTION_POSITIVE);
    unit.SetText(FORMAT_KIND_TIME, FALSE, "h:mm a/p");
    EXPECT_TRUE(unit.IsTwelveHour());
    unit.SetText(FORMAT_KIND_TIME, FALSE, "hh:mm");
    // The unit still held an AM/PM token from the text before; parsing anew clears the flag.
    EXPECT_FALSE(unit.IsTwelveHour());
}

// Named formats are names only in the positive section.
TEST_F(FormatPatternTest, NamesCountOnlyInThePositiveSection) {
    AtDataFormatUnit negative(FORMAT_SECTION_NEGATIVE);
    negative.SetText(FORMAT_KIND_NUMBER, FALSE, "General");
    // The number grammar takes stray letters as literals, so the word is only required not to
    // become the name token, code 38.
    EXPECT_NE(CodesOf(negative), std::vector<int>{38});
    negative.SetText(FORMAT_KIND_STRING, FALSE, "General");
    // The string grammar has no such room for bare letters, and the same word makes the section
    // invalid.
    EXPECT_FALSE(negative.IsValid());
}

TEST_F(FormatPatternTest, MissingSectionsAreDerived) {
    AtDataFormat format(FORMAT_KIND_NUMBER, FALSE, "0.00");
    EXPECT_EQ(CodesOf(format.GetSection(0)), (std::vector<int>{18, 11, 18, 18}));
    // The derived negative section is the positive one behind a literal "-": 7 and then 18, 11,
    // 18, 18.
    EXPECT_EQ(CodesOf(format.GetSection(1)), (std::vector<int>{7, 18, 11, 18, 18}));
    EXPECT_EQ(TextsOf(format.GetSection(1)), std::vector<std::string>{"-"});
    // A derived zero section repeats the positive tokens without a sign.
    EXPECT_EQ(CodesOf(format.GetSection(2)), (std::vector<int>{18, 11, 18, 18}));
    // A missing value gets no derived text. The section is valid but has no tokens.
    EXPECT_TRUE(format.GetSection(3).IsValid());
    EXPECT_EQ(format.GetSection(3).GetTokenCount(), 0);
    // The flags record that the sections were derived, which their tokens alone do not tell.
    EXPECT_TRUE(format.IsNegativeAbsent() && format.IsZeroAbsent() && format.IsMissingAbsent());
    EXPECT_TRUE(format.IsValid());
    // Derived sections are written as empty, not as their tokens, so reading the text again
    // derives them afresh.
    EXPECT_EQ(format.GetPatternText(FALSE), CString("0.00;;;"));
    for (int i = 0; i < FORMAT_SECTION_COUNT; ++i) {
        EXPECT_EQ(format.GetSection(i).GetSectionIndex(), i);
        EXPECT_EQ(format.GetSection(i).GetKind(), FORMAT_KIND_NUMBER);
    }

    format.SetPattern(FORMAT_KIND_NUMBER, FALSE, "0;;");
    // Sections that are present but empty count as left out, just like those in "0.00" above.
    EXPECT_TRUE(format.IsNegativeAbsent() && format.IsZeroAbsent() && format.IsMissingAbsent());

    // Quoted and escaped semicolons stay inside their section; a fifth
    // section is dropped.
    format.SetPattern(FORMAT_KIND_NUMBER, FALSE, "0\\;;\"a;b\";\"zero\";\"none\";\"fifth\"");
    EXPECT_EQ(TextsOf(format.GetSection(0)), std::vector<std::string>{";"});
    EXPECT_EQ(TextsOf(format.GetSection(1)), std::vector<std::string>{"a;b"});
    EXPECT_EQ(TextsOf(format.GetSection(3)), std::vector<std::string>{"none"});
    // SetPattern starts the flags over: all three were set by the pattern before.
    EXPECT_FALSE(format.IsNegativeAbsent() || format.IsZeroAbsent() || format.IsMissingAbsent());
    // The sections come back with their escapes and quotes, without which the inner semicolons
    // would split them when read again.
    EXPECT_EQ(format.GetPatternText(FALSE), CString("0\\;;\"a;b\";\"zero\";\"none\""));
}

TEST_F(FormatPatternTest, AnEmptyPatternHasAnEmptyPositiveSection) {
    AtDataFormat format(FORMAT_KIND_NUMBER, FALSE, "");
    // Empty is not an error: the section is valid and has no tokens.
    EXPECT_TRUE(format.GetSection(0).IsValid());
    EXPECT_EQ(format.GetSection(0).GetTokenCount(), 0);
    // The rule for negatives still applies, so the sign is put before nothing and stands alone.
    EXPECT_EQ(CodesOf(format.GetSection(1)), std::vector<int>{7});
    EXPECT_EQ(TextsOf(format.GetSection(1)), std::vector<std::string>{"-"});
    EXPECT_TRUE(format.IsNegativeAbsent());
    EXPECT_EQ(format.GetSection(2).GetTokenCount(), 0);
    EXPECT_EQ(format.GetSection(3).GetTokenCount(), 0);
    EXPECT_EQ(format.GetPatternText(FALSE), CString(";;;"));
    // Without a positive section the others are not read at all.
    format.SetPattern(FORMAT_KIND_NUMBER, FALSE, ";\"neg\";\"zero\"");
    // The quoted texts are gone from the text form as well, so they were dropped and not merely
    // hidden.
    EXPECT_EQ(format.GetPatternText(FALSE), CString(";;;"));
}

TEST_F(FormatPatternTest, NamedFormatsLeaveTheOtherSectionsEmpty) {
    AtFormatLocale locale;
    locale.generalName = "Standard";
    locale.currencyName = "Waehrung";
    SetFormatLocale(locale);

    // The three sections after the name are dropped, as a named format takes its sections from
    // elsewhere.
    AtDataFormat general(FORMAT_KIND_NUMBER, FALSE, "General;0;0;0");
    EXPECT_EQ(CodesOf(general.GetSection(0)), std::vector<int>{38});
    for (int i = 1; i < FORMAT_SECTION_COUNT; ++i) EXPECT_EQ(general.GetSection(i).GetTokenCount(), 0);
    // They are empty but not absent: nothing was derived for them from the positive section.
    EXPECT_FALSE(general.IsNegativeAbsent() || general.IsZeroAbsent() || general.IsMissingAbsent());
    EXPECT_TRUE(general.IsGeneral());
    // A name is written without the three semicolons that other patterns carry.
    EXPECT_EQ(general.GetPatternText(FALSE), CString("General"));
    EXPECT_EQ(general.GetPatternText(TRUE), CString("Standard"));

    // The dialogs' form names the formats the locale's way.
    AtDataFormat currency(FORMAT_KIND_NUMBER, TRUE, "Waehrung");
    EXPECT_TRUE(currency.IsCurrency());
    // Read by the locale's name, written by the plain one, so the stored text does not depend on
    // the language.
    EXPECT_EQ(currency.GetPatternText(FALSE), CString("Currency"));
    // This name is the same in both forms, so the localized form must accept it unchanged.
    AtDataFormat sql(FORMAT_KIND_DATE, TRUE, "BRN_SQL");
    EXPECT_TRUE(sql.IsSqlFormat());
    EXPECT_FALSE(sql.IsGeneral() || sql.IsCurrency());
}

TEST_F(FormatPatternTest, FlagsFollowTheSections) {
    struct Case {
        int nKind;
        const char* lpszPattern;
        bool bValid;
        bool bPassThrough;
    };
    // Pass-through looks at the positive section alone, so "*;x" passes although its second
    // section makes the format invalid. A quoted star is literal text and does not pass. Validity
    // needs every section: "0;\"x" fails because of its second one.
    const Case cases[] = {
        {1, "*", true, true},   {1, "General", true, true}, {1, "BRN_SQL", true, true},
        {1, "A*", true, false}, {1, "*;x", false, true},    {0, "0", true, false},
        {0, "0;\"x", false, false}, {1, "\"*\"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszPattern);
        AtDataFormat format(c.nKind, FALSE, c.lpszPattern);
        EXPECT_EQ(format.IsValid() != FALSE, c.bValid);
        EXPECT_EQ(format.IsStringPassThrough() != FALSE, c.bPassThrough);
    }
    AtDataFormat empty;
    EXPECT_FALSE(empty.IsValid());  // never parsed
}

TEST_F(FormatPatternTest, SetSectionAndCopy) {
    AtDataFormat format(FORMAT_KIND_NUMBER, FALSE, "0.00");
    // Only the flag of the section being set is cleared; the negative one stays derived.
    format.SetSection(FORMAT_SECTION_ZERO, FALSE, "\"nil\"");
    EXPECT_FALSE(format.IsZeroAbsent());
    EXPECT_TRUE(format.IsNegativeAbsent());
    EXPECT_EQ(format.GetPatternText(FALSE), CString("0.00;;\"nil\";"));
    // The quote is never closed, and one bad section makes the whole format invalid.
    format.SetSection(FORMAT_SECTION_MISSING, FALSE, "\"x");
    EXPECT_FALSE(format.IsValid());
    const CString before = format.GetPatternText(FALSE);
    // Index 4 is one past the last section; the call must change nothing.
    format.SetSection(4, FALSE, "0");
    EXPECT_EQ(format.GetPatternText(FALSE), before);

    AtDataFormat copy(format);
    EXPECT_EQ(copy.GetPatternText(FALSE), before);
    EXPECT_FALSE(copy.IsValid());
    // Copying onto itself must not empty the sections before they are read.
    copy.Copy(copy);
    EXPECT_EQ(copy.GetPatternText(FALSE), before);
    AtDataFormat other(FORMAT_KIND_STRING, FALSE, "*");
    // The target held a number format with a broken section; the kind and flags have to be
    // replaced together with the sections.
    copy = other;
    EXPECT_EQ(copy.GetDataType(), FORMAT_KIND_STRING);
    EXPECT_TRUE(copy.IsStringPassThrough());
}

// The text form gives back a pattern that parses into the same tokens.
TEST_F(FormatPatternTest, TextFormRoundTrips) {
    struct Case {
        int nKind;
        const char* lpszPattern;
        const char* lpszText;
    };
    // The text form is a normal form, not the input: letters become lower case, "A/P" and "AM/PM"
    // share a token and come out as "am/pm", and the "d.ddd" of an interval shrinks to "d". Absent
    // sections show as bare semicolons.
    const Case cases[] = {
        {0, "#,##0.00_);(#,##0.00);\"zero\";\"n/a\"", "#,##0.00_);(#,##0.00);\"zero\";\"n/a\""},
        {0, "0.00E+00", "0.00E+00;;;"},
        {0, "0\\%", "0\\%;;;"},
        {3, "HH:MM A/P", "hh:mm am/pm;;;"},
        {2, "MMM D, YYYY", "mmm d, yyyy;;;"},
        {5, "d.ddd hh:mm", "d hh:mm;;;"},
        {1, "A*", "A*;;;"},
        {1, "General", "General"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszPattern);
        AtDataFormat format(c.nKind, FALSE, c.lpszPattern);
        const CString text = format.GetPatternText(FALSE);
        EXPECT_EQ(text, CString(c.lpszText));
        AtDataFormat again(c.nKind, FALSE, text);
        // All four sections are compared, so those derived on the second reading must match the
        // first derivation too.
        for (int i = 0; i < FORMAT_SECTION_COUNT; ++i) {
            EXPECT_EQ(CodesOf(again.GetSection(i)), CodesOf(format.GetSection(i)));
            EXPECT_EQ(TextsOf(again.GetSection(i)), TextsOf(format.GetSection(i)));
        }
    }
}

// The dialogs' form uses the locale's separators and letters; both forms
// parse into the same tokens.
TEST_F(FormatPatternTest, LocalizedFormUsesTheLocaleSeparatorsAndLetters) {
    // Comma and point change places here, so a form read with the wrong separators gives other
    // tokens instead of passing by chance.
    AtFormatLocale locale;
    locale.decimalSeparator = ",";
    locale.thousandsSeparator = ".";
    locale.letters = "amjhms";
    SetFormatLocale(locale);

    AtDataFormat number(FORMAT_KIND_NUMBER, FALSE, "#,##0.00");
    EXPECT_EQ(number.GetPatternText(TRUE), CString("#.##0,00;;;"));
    AtDataFormat numberLocal(FORMAT_KIND_NUMBER, TRUE, "#.##0,00");
    // "#.##0,00" read in the localized form gives the same codes as "#,##0.00" in the plain one,
    // the point now grouping and the comma marking the decimals.
    EXPECT_EQ(CodesOf(numberLocal.GetSection(0)), CodesOf(number.GetSection(0)));
    EXPECT_EQ(numberLocal.GetPatternText(FALSE), CString("#,##0.00;;;"));

    AtDataFormat date(FORMAT_KIND_DATE, FALSE, "dd/mm/yyyy");
    EXPECT_EQ(date.GetPatternText(TRUE), CString("jj/mm/aaaa;;;"));
    // Capitals are accepted for the locale's letters just as for the plain ones.
    AtDataFormat dateLocal(FORMAT_KIND_DATE, TRUE, "JJ/MM/AAAA");
    EXPECT_EQ(CodesOf(dateLocal.GetSection(0)), CodesOf(date.GetSection(0)));
    // The stored form does not know the local letters.
    AtDataFormat stored(FORMAT_KIND_DATE, FALSE, "jj/mm/aaaa");
    // In the plain form "j" is no date letter, so the section fails instead of being guessed at.
    EXPECT_FALSE(stored.IsValid());
}

TEST_F(FormatPatternTest, QuoteLiteralSection) {
    const std::pair<const char*, const char*> cases[] = {
        {"a;b", "a\\;b"},        {"say \"hi\";", "say \"hi\"\\;"}, {"\"open", "\"open\""},
        {"end\\", "end\\\\"},     {"x_", "x\\_"},                   {"a|b\\c", "a|b\\c"},
        {"", ""},
    };
    // The result must be able to stand before a semicolon. An open quote, a closing backslash or a
    // closing underscore would swallow that separator, so the quote is closed and the other two
    // are escaped. A semicolon already in the text is escaped, while "a|b\c" needs no change.
    for (const auto& [in, out] : cases) EXPECT_EQ(QuoteLiteralSection(in), CString(out)) << in;
}

TEST(FormatKinds, DataTypesMapToFormatKinds) {
    // Types 3 and 8 share kind 1. Types outside 2 to 8, negative ones included, fall to kind 6.
    const std::pair<int, int> cases[] = {{0, 6}, {1, 6}, {2, 0}, {3, 1}, {4, 2}, {5, 3},
                                         {6, 4}, {7, 5}, {8, 1}, {9, 6}, {-1, 6}};
    for (const auto& [type, kind] : cases) EXPECT_EQ(DataTypeToFormatType(type), kind) << type;
}

// ---- stored form ----

AtDataFormat ReadFormat(const zeltest::Bytes& bytes) {
    // Starts from a format that was never parsed, so whatever the result holds was set by reading.
    AtDataFormat format;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { format.Serialize(ar); });
    return format;
}

// Compares the counts and flags as well as the tokens, since the stored form carries them as
// separate values. A round trip could keep the tokens and still lose a percent scale.
void ExpectSameFormat(const AtDataFormat& a, const AtDataFormat& b) {
    EXPECT_EQ(a.GetDataType(), b.GetDataType());
    EXPECT_EQ(a.IsNegativeAbsent(), b.IsNegativeAbsent());
    EXPECT_EQ(a.IsZeroAbsent(), b.IsZeroAbsent());
    EXPECT_EQ(a.IsMissingAbsent(), b.IsMissingAbsent());
    EXPECT_EQ(a.IsValid(), b.IsValid());
    EXPECT_EQ(a.IsGeneral(), b.IsGeneral());
    for (int i = 0; i < FORMAT_SECTION_COUNT; ++i) {
        const AtDataFormatUnit& x = a.GetSection(i);
        const AtDataFormatUnit& y = b.GetSection(i);
        EXPECT_EQ(CodesOf(x), CodesOf(y));
        EXPECT_EQ(TextsOf(x), TextsOf(y));
        EXPECT_EQ(x.GetKind(), y.GetKind());
        EXPECT_EQ(x.GetSectionIndex(), y.GetSectionIndex());
        EXPECT_EQ(x.HasGrouping(), y.HasGrouping());
        EXPECT_EQ(x.IsValid(), y.IsValid());
        EXPECT_EQ(x.GetIntegerPlaceholders(), y.GetIntegerPlaceholders());
        EXPECT_EQ(x.GetFractionPlaceholders(), y.GetFractionPlaceholders());
        EXPECT_EQ(x.GetExponentPlaceholders(), y.GetExponentPlaceholders());
        EXPECT_EQ(x.GetPercentScale(), y.GetPercentScale());
        EXPECT_EQ(x.IsTwelveHour(), y.IsTwelveHour());
    }
}

TEST_F(FormatPatternTest, StoredFormRoundTrips) {
    // The string pattern "x" is invalid and must come back invalid with its text kept. The last
    // date pattern has a quoted empty text for missing values, which is different from an absent
    // section.
    const std::pair<int, const char*> cases[] = {
        {0, "#,##0.00_);(#,##0.00);\"zero\";\"n/a\""}, {0, "0.0E+00%"},   {3, "hh:mm AM/PM"},
        {1, "General"}, {1, "x"}, {5, "d hh:mm:ss.sss"}, {2, "dd/mm/yy;;;\"\""},
    };
    for (const auto& [kind, pattern] : cases) {
        SCOPED_TRACE(pattern);
        AtDataFormat format(kind, FALSE, pattern);
        const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { format.Serialize(ar); });
        ExpectSameFormat(ReadFormat(bytes), format);
    }
}

// The stored layout: 16-bit values throughout, sections first, then the
// kind and the three absent flags.
TEST_F(FormatPatternTest, StoredFormLayout) {
    AtDataFormat format(FORMAT_KIND_NUMBER, FALSE, "0%");
    // The zero kind would not show a misplaced field by itself; the percent scale and the text
    // give the first section values that do.
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { format.Serialize(ar); });
    // Positive: 2 codes (18, 7), 1 text "%", kind 0, section 0, grouping 0,
    // valid 1, placeholders 1 0 0, percent 2, twelve-hour 0.
    const zeltest::Bytes positive = {2, 0, 18, 0, 7, 0, 1, 0, 1, '%', 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    // Guards the iterator arithmetic below against a result that is too short. In the expected
    // bytes each number has its low byte first, so 18 is 18, 0. The text is a length byte of 1
    // followed by "%". The one percent sign is stored as scale 2.
    ASSERT_GE(bytes.size(), positive.size() + 8);
    EXPECT_EQ(zeltest::Bytes(bytes.begin(), bytes.begin() + static_cast<long>(positive.size())), positive);
    // The last four values: kind 0, then 1 for each of the absent flags, since "0%" gives only a
    // positive section.
    EXPECT_EQ(zeltest::Bytes(bytes.end() - 8, bytes.end()), (zeltest::Bytes{0, 0, 1, 0, 1, 0, 1, 0}));
}

// Reports of builds before the sections were stored hold the pattern text,
// and their sections hold five separator texts instead of the grouping.
TEST_F(FormatPatternTest, OlderReportsStoreThePatternText) {
    // Writes a section in the old layout with its codes and texts left empty, so a reader that
    // relied on them would end up with no tokens.
    auto writeOldUnit = [](MFCArchive& ar, int nSection, const char* lpszSecond) {
        ar.WriteWord(WORD(0));  // no codes
        ar.WriteWord(WORD(0));  // no texts
        ar.WriteWord(WORD(0));  // kind
        ar.WriteWord(static_cast<WORD>(nSection));
        // Only the second of the five texts matters to the test; it stands where the grouping flag
        // is stored now.
        for (const char* lpsz : {"", lpszSecond, "", "", ""}) ar.WriteString(lpsz);
        for (int i = 0; i < 6; ++i) ar.WriteWord(WORD(0));  // valid ... twelve-hour
    };
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        for (int i = 0; i < FORMAT_SECTION_COUNT; ++i) writeOldUnit(ar, i, i == 0 ? "," : "");
        // After the four sections come the pattern text and the kind, with no absent flags behind
        // them.
        ar.WriteString(CString("#,##0.00;(#,##0.00)"));
        ar.WriteWord(WORD(FORMAT_KIND_NUMBER));
    });
    // One build below the change, the newest one that still has the old layout.
    zeltest::TestReport report(ZEL_BUILD_FORMAT_GROUPING_FLAG - 1);
    // Makes this the report being read until the end of the test, so the single section further
    // down is read in the old layout too.
    zeltest::ReportBeingRead loading(&report);
    AtDataFormat format;
    const ULONGLONG nLeft = zeltest::LoadBytesLeft(bytes, [&](MFCArchive& ar) { format.Serialize(ar); });
    // Nothing left over shows that the old layout was read to its exact end; a wrong field would
    // leave bytes or run short.
    EXPECT_EQ(nLeft, 0u);
    // The stored sections had no tokens, so equality with a freshly parsed format means the
    // pattern text was parsed again.
    ExpectSameFormat(format, AtDataFormat(FORMAT_KIND_NUMBER, FALSE, "#,##0.00;(#,##0.00)"));

    // A section alone: the second separator text says grouping.
    AtDataFormatUnit unit;
    zeltest::LoadBytes(zeltest::StoreBytes([&](MFCArchive& ar) { writeOldUnit(ar, 2, ","); }),
                       [&](MFCArchive& ar) { unit.Serialize(ar); });
    EXPECT_TRUE(unit.HasGrouping());
    // The index comes from the bytes and not from the place of the section in a format, since this
    // one was read alone.
    EXPECT_EQ(unit.GetSectionIndex(), 2);
}

TEST_F(FormatPatternTest, DamagedStoredFormsAreRefused) {
    AtDataFormat format(FORMAT_KIND_NUMBER, FALSE, "#,##0.00;\"neg\"");
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { format.Serialize(ar); });
    // Every cut of the stored form ends in an archive error, never a crash.
    for (size_t n = 0; n < bytes.size(); n += 3) {
        // The cuts start at zero bytes and grow by three, so they end inside 16-bit values and
        // inside texts as well as between them.
        const zeltest::Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        // A new format for each cut, so no attempt starts from what a failed one left behind.
        AtDataFormat read;
        EXPECT_THROW(zeltest::LoadBytes(cut, [&](MFCArchive& ar) { read.Serialize(ar); }), CArchiveException) << n;
    }
    // A count far beyond the bytes is refused before anything is made of it.
    zeltest::Bytes huge = bytes;
    // The first two bytes are the number of codes, low byte first: FF and 7F make 32767, while the
    // bytes that follow hold far fewer.
    huge[0] = 0xFF;
    huge[1] = 0x7F;
    AtDataFormat read;
    EXPECT_THROW(zeltest::LoadBytes(huge, [&](MFCArchive& ar) { read.Serialize(ar); }), CArchiveException);
}

}  // namespace
