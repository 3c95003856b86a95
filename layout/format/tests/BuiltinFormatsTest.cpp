// The built-in formats behind the named formats, the section chosen for a
// value, the locale settings they follow and the predefined pattern lists.
#include "layout/format/AtDataFormat.h"
#include "layout/format/BuiltinFormats.h"
#include "layout/format/FormatLocale.h"
#include "layout/format/PredefinedPatterns.h"

#include "NlsInfo.h"
#include "ZelPreferences.h"
#include "ZelProduct.h"
#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using formattest::CodesOf;
using formattest::TextsOf;

namespace {

// Checks the table of built-in formats, the locale settings and the predefined pattern lists
// against expected token codes and pattern texts. Each test runs between filling and freeing the
// table, and Entry hands out one section of one table entry. The current locale is shared state: a
// test replaces it with SetFormatLocale and then calls RebuildLocaleFormats where it expects the
// table to follow, while the pattern builders are checked straight after the locale is set. A
// derived fixture runs the same machinery in multi-byte mode, which it switches on before the
// table is filled.
class BuiltinFormatsTest : public formattest::FormatLocaleTest {
protected:
    // The base fixture goes first, so the table is filled after any locale set-up done there.
    void SetUp() override {
        FormatLocaleTest::SetUp();
        InitBuiltinFormats();
    }
    void TearDown() override {
        // Reverse order of SetUp: the table goes before the base fixture winds down.
        FreeBuiltinFormats();
        FormatLocaleTest::TearDown();
    }

    // The index must be one that the filled table holds, 0 to kBuiltinFormatCount - 1. The
    // reference points into the table, so it must not be kept across FreeBuiltinFormats.
    static const AtDataFormatUnit& Entry(int nIndex, int nSection = FORMAT_SECTION_POSITIVE) {
        const AtDataFormat* pFormat = GetBuiltinFormat(nIndex);
        EXPECT_NE(pFormat, nullptr) << nIndex;
        return pFormat->GetSection(nSection);
    }
};

TEST_F(BuiltinFormatsTest, TheTableHoldsValidFormats) {
    for (int i = 0; i < kBuiltinFormatCount; ++i) {
        const AtDataFormat* pFormat = GetBuiltinFormat(i);
        // Stops the test on a null entry, since the next check dereferences the pointer.
        ASSERT_NE(pFormat, nullptr) << i;
        EXPECT_TRUE(pFormat->IsValid()) << i << " " << pFormat->GetPatternText(FALSE).GetString();
    }
    // The count is one past the last entry. It and -1 answer null, so a caller can probe an index
    // without checking its range first.
    EXPECT_EQ(GetBuiltinFormat(kBuiltinFormatCount), nullptr);
    EXPECT_EQ(GetBuiltinFormat(-1), nullptr);
    // A missing value shows an empty text: one empty quoted literal.
    EXPECT_EQ(CodesOf(Entry(3, FORMAT_SECTION_MISSING)), std::vector<int>{8});
    EXPECT_EQ(TextsOf(Entry(3, FORMAT_SECTION_MISSING)), std::vector<std::string>{""});
    // The SQL forms escape their separators, so no locale changes them.
    EXPECT_EQ(CodesOf(Entry(22)), (std::vector<int>{30, 9, 26, 9, 20, 7, 32, 9, 24, 9, 34, 7, 35}));
    // The fifth section of the SQL interval is dropped.
    EXPECT_EQ(GetBuiltinFormat(23)->GetPatternText(FALSE), CString("d hh\\:mm\\:ss.sss;-d hh\\:mm\\:ss.sss;;"));

    // TearDown frees once more after this, so freeing an already empty table has to be harmless.
    FreeBuiltinFormats();
    // A plain lookup does not refill a freed table; it just answers null. Filling on demand
    // belongs to GetEffectiveUnit, as the next test shows.
    EXPECT_EQ(GetBuiltinFormat(0), nullptr);
}

// The section that formats a value: named formats by kind, database type
// and scale; every other format its own.
TEST_F(BuiltinFormatsTest, EffectiveUnitFollowsTypeAndScale) {
    // One lookup: the format's kind and name, the database type and scale of the value, and the
    // index of the table entry that must answer.
    struct Case {
        int nKind;
        const char* lpszPattern;
        int nType;
        int nScale;
        int nEntry;
    };
    // For General numbers the scale moves the entry: type 5 with scale 2 gives entry 3 and with
    // scale 7 entry 6, type 11 with scale 4 gives 5, and type 4 with scale -1 gives 1. Types 7 and
    // 8 share entry 7 whatever scale is tried here. The kind counts too: type 1 gives entry 2
    // under kind 0 but entry 0 under kind 1.
    const Case cases[] = {
        {0, "General", 5, 2, 3},  {0, "General", 5, 7, 6},  {0, "General", 4, -1, 1}, {0, "General", 11, 4, 5},
        {0, "General", 7, 0, 7},  {0, "General", 8, 3, 7},  {0, "General", 1, 0, 2},  {1, "General", 1, 0, 0},
        {2, "General", 12, 0, 8}, {3, "General", 13, 0, 9}, {4, "General", 14, 0, 10}, {5, "General", 15, 0, 11},
        {6, "General", 0, 0, 0},  {0, "BRN_SQL", 5, 0, 13}, {0, "BRN_SQL", 6, 9, 18}, {0, "BRN_SQL", 8, 0, 19},
        {0, "BRN_SQL", 2, 0, 14}, {1, "BRN_SQL", 1, 0, 12}, {4, "BRN_SQL", 14, 0, 22}, {6, "BRN_SQL", 0, 0, 12},
        {0, "Currency", 5, 2, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lpszPattern) + " kind " + std::to_string(c.nKind) + " type " +
                     std::to_string(c.nType) + " scale " + std::to_string(c.nScale));
        const AtDataFormat format(c.nKind, FALSE, c.lpszPattern);
        // Addresses are compared, not tokens, so a copy of the right section or an equal section
        // of another entry would fail.
        for (int section = 0; section < FORMAT_SECTION_COUNT; ++section)
            EXPECT_EQ(&format.GetEffectiveUnit(section, c.nType, c.nScale), &Entry(c.nEntry, section));
        // A section number outside 0 to 3 answers the format's own positive.
        EXPECT_EQ(&format.GetEffectiveUnit(7, c.nType, c.nScale), &format.GetSection(FORMAT_SECTION_POSITIVE));
    }
    // General numbers of the floating types have no tokens: the free form.
    EXPECT_EQ(AtDataFormat(0, FALSE, "General").GetEffectiveUnit(0, 7, 0).GetTokenCount(), 0);

    // This pattern is not a name, so type 5 and scale 2 must not divert the lookup to the table.
    const AtDataFormat own(FORMAT_KIND_NUMBER, FALSE, "0.0;(0.0)");
    EXPECT_EQ(&own.GetEffectiveUnit(FORMAT_SECTION_NEGATIVE, 5, 2), &own.GetSection(FORMAT_SECTION_NEGATIVE));

    // Formatting before start-up filled the table fills it.
    FreeBuiltinFormats();
    const AtDataFormat general(FORMAT_KIND_NUMBER, FALSE, "General");
    // The codes are those of "0.00": one integer digit, the decimal point and the two decimals
    // that scale 2 asks for.
    EXPECT_EQ(CodesOf(general.GetEffectiveUnit(0, 5, 2)), (std::vector<int>{18, 11, 18, 18}));
    // The currency entry was not asked for above, yet it is there: the fill on demand covers more
    // than the entry in use.
    EXPECT_NE(GetBuiltinFormat(kBuiltinCurrency), nullptr);
}

TEST_F(BuiltinFormatsTest, CurrencyPatternFollowsTheLocale) {
    // The default locale writes negatives in brackets. The positive and zero sections then end in
    // "_)", which keeps the width of a closing bracket free so that the digits line up. The last
    // section, for missing values, is left empty.
    EXPECT_EQ(BuildCurrencyPattern(FALSE), CString("$#,##0.00_);($#,##0.00);$0.00_);"));
    // The position applies to the positive and zero sections: 0 puts the symbol before the number,
    // 1 after it, and 2 and 3 do the same with a blank between. The negative style places the
    // symbol on its own terms.
    struct Case {
        int nPosition;
        int nNegative;
        int nDigits;
        const char* lpszPattern;
    };
    // With position 0 and negative style 5 the symbol leads in "$#,##0.00" but trails in
    // "-#,##0.00$". Styles 4 and 11 use brackets, so only their rows carry "_)". Zero digits drop
    // the decimal point as well, as in "#,##0$", and the zero section has no grouping in any row.
    const Case cases[] = {
        {0, 5, 2, "$#,##0.00;-#,##0.00$;$0.00;"},
        {1, 8, 0, "#,##0$;-#,##0 $;0$;"},
        {2, 4, 1, "$ #,##0.0_);(#,##0.0$);$ 0.0_);"},
        {3, 10, 2, "#,##0.00 $;#,##0.00 $-;0.00 $;"},
        {3, 11, 2, "#,##0.00 $_);(#,##0.00 $);0.00 $_);"},
    };
    for (const Case& c : cases) {
        // A fresh locale for each case, so no setting is carried over from the case before.
        AtFormatLocale locale;
        locale.nCurrencyPosition = c.nPosition;
        locale.nNegativeCurrency = c.nNegative;
        locale.nDecimalDigits = c.nDigits;
        SetFormatLocale(locale);
        EXPECT_EQ(BuildCurrencyPattern(FALSE), CString(c.lpszPattern)) << c.nPosition << " " << c.nNegative;
    }
    // The localized form takes the locale's separators; the built-in entry
    // is always stored in the plain form.
    AtFormatLocale locale;
    locale.decimalSeparator = ",";
    locale.thousandsSeparator = ".";
    locale.currencySymbol = "EUR";
    locale.nCurrencyPosition = 3;
    locale.nNegativeCurrency = 8;
    SetFormatLocale(locale);
    EXPECT_EQ(BuildCurrencyPattern(TRUE), CString("#.##0,00 EUR;-#.##0,00 EUR;0,00 EUR;"));
    // The table is rebuilt while the locale still has comma and point swapped, which is what makes
    // the plain separators expected next meaningful.
    RebuildLocaleFormats();
    EXPECT_EQ(GetBuiltinFormat(kBuiltinCurrency)->GetPatternText(FALSE),
              CString("#,##0.00 EUR;-#,##0.00 EUR;0.00 EUR;"));
    // The E of EUR must not be taken for an exponent. Without a sign and a digit placeholder
    // behind it, it stays literal text.
    EXPECT_TRUE(GetBuiltinFormat(kBuiltinCurrency)->IsValid());
}

// Entries 0 to 11 and 24 follow the locale; the SQL entries stay.
TEST_F(BuiltinFormatsTest, RebuildFollowsTheLocale) {
    // Taken before the locale changes, to be compared after the rebuild.
    const CString sqlTime = GetBuiltinFormat(21)->GetPatternText(FALSE);
    AtFormatLocale locale;
    locale.b24HourClock = FALSE;
    locale.timeSeparator = ".";
    locale.shortDatePicture = "DD.MM.YYYY";
    SetFormatLocale(locale);
    RebuildLocaleFormats();
    // «hh.mmAM/PM;;;""»: no blank before AM/PM.
    EXPECT_EQ(CodesOf(Entry(9)), (std::vector<int>{32, 7, 24, 36}));
    // The flag comes from the AM/PM token that the 12-hour clock adds to the time entry.
    EXPECT_TRUE(Entry(9).IsTwelveHour());
    // Entry 10 joins the short date picture and the time. The picture was given in capitals, but
    // the text form writes the letters in lower case.
    EXPECT_EQ(GetBuiltinFormat(10)->GetPatternText(FALSE), CString("dd.mm.yyyy hh.mmam/pm;;;\"\""));
    // An interval takes the new time separator but no AM/PM marker, because it is a length of time
    // and not a time of day.
    EXPECT_EQ(GetBuiltinFormat(11)->GetPatternText(FALSE), CString("d hh.mm.ss.sss;;;\"\""));
    EXPECT_EQ(GetBuiltinFormat(21)->GetPatternText(FALSE), sqlTime);
}

// ---- locale settings ----

void SetIntl(UINT nKey, const std::optional<std::string>& value) {
    // A failed assertion leaves only this helper, not the test that called it; the test is still
    // marked as failed.
    ASSERT_TRUE(ZelProfileWrite(ZelGetProductIniPath().c_str(), ZelGetString(IDS_SECTION_INTERNATIONAL),
                                ZelGetString(nKey), value));
}

TEST_F(BuiltinFormatsTest, LocaleSettingsComeFromTheInternationalSection) {
    const std::pair<UINT, const char*> values[] = {
        {IDS_KEY_CURRENCY_SYMBOL, "kr"}, {IDS_KEY_CURRENCY_POSITION, "3"}, {IDS_KEY_NEGATIVE_CURRENCY, "42"},
        {IDS_KEY_THOUSANDS_SEPARATOR, "'"}, {IDS_KEY_DATE_ORDER, "1"}, {IDS_KEY_24_HOUR_CLOCK, "0"},
        {IDS_KEY_SHORT_DATE, "dd'.'MM'.'yyyy"}, {IDS_KEY_LONG_DATE, "d 'de' MMMM"}, {IDS_KEY_LANGUAGE, "fra"},
    };
    // The values go through the profile as text, numbers and switches included, so reading them
    // back also covers their conversion.
    for (const auto& [key, value] : values) SetIntl(key, std::string(value));
    const AtFormatLocale locale = ReadFormatLocale();
    // The settings are already held in the locale object, so the keys can be undone before the
    // checks; later tests then do not meet them.
    for (const auto& [key, value] : values) SetIntl(key, std::nullopt);

    EXPECT_EQ(locale.currencySymbol, CString("kr"));
    EXPECT_EQ(locale.nCurrencyPosition, 3);
    EXPECT_EQ(locale.nNegativeCurrency, 0);  // out of range: the default
    EXPECT_EQ(locale.thousandsSeparator, CString("'"));
    EXPECT_EQ(locale.nDateOrder, 1);
    EXPECT_FALSE(locale.b24HourClock);
    // The quotes round the dots are dropped, as a dot needs none.
    EXPECT_EQ(locale.shortDatePicture, CString("dd.MM.yyyy"));
    // This run keeps its quotes, changed from single to double: a bare "de" would have its d read
    // as a day letter.
    EXPECT_EQ(locale.longDatePicture, CString("d \"de\" MMMM"));
    // The language code picks the letters text. Its first four characters are not part of the
    // letters, so the comparison starts at the fifth.
    EXPECT_EQ(locale.letters, CString(ZelGetString(IDS_DATE_LETTERS_FRA)).Mid(4));
    // No decimal separator was written to the section above, so the one from the preferences has
    // to come through.
    EXPECT_EQ(locale.decimalSeparator, PrefGetDecimalSeparator());
    EXPECT_EQ(locale.generalName, CString(ZelGetString(IDS_FORMAT_GENERAL_NAME)));
}

TEST_F(BuiltinFormatsTest, LocaleLetters) {
    AtFormatLocale locale;
    // Seven letters instead of six: the last one is the era letter.
    locale.letters = "ymdhmsg";
    SetFormatLocale(locale);
    EXPECT_EQ(GetLocaleLetter(LOCALE_LETTER_ERA, TRUE), 'g');
    EXPECT_EQ(GetLocaleLetter(LOCALE_LETTER_ERA, FALSE), '\0');  // the plain letters have no era
    // The third argument asks for the capital form of the letter.
    EXPECT_EQ(GetLocaleLetter(LOCALE_LETTER_DAY, FALSE, TRUE), 'D');
    // An index beyond the letters answers a null character instead of reading past the text.
    EXPECT_EQ(GetLocaleLetter(9, TRUE), '\0');
}

// ---- predefined patterns ----

// What a combo box of the format dialogs shows.
class RecordingCombo : public IPatternCombo {
public:
    CString GetEditText() const override { return m_edit; }
    void SetEditText(const CString& text) override { m_edit = text; }
    // The count tells a box that was left alone from one that was cleared and filled again with
    // the same items.
    void ResetContent() override {
        m_items.clear();
        ++m_nResets;
    }
    void AddString(const CString& text) override { m_items.push_back(text); }

    CString m_edit;
    std::vector<CString> m_items;
    int m_nResets = 0;
};

TEST_F(BuiltinFormatsTest, FillPatternComboKeepsTheEditText) {
    RecordingCombo combo;
    combo.m_edit = "0.0";
    // An old item is needed to see whether a call clears the list.
    combo.m_items = {"old"};
    // Section 4 is the first one out of range, so neither the list nor the reset count may change.
    FillPatternCombo(combo, FORMAT_KIND_NUMBER, 4);
    EXPECT_EQ(combo.m_items, std::vector<CString>{"old"});
    EXPECT_EQ(combo.m_nResets, 0);

    // This section is in range but has no predefined patterns. The old list must still go, or the
    // box would offer patterns of another section.
    FillPatternCombo(combo, FORMAT_KIND_STRING, FORMAT_SECTION_NEGATIVE);
    EXPECT_TRUE(combo.m_items.empty());
    EXPECT_EQ(combo.m_nResets, 1);
    EXPECT_EQ(combo.m_edit, CString("0.0"));

    FillPatternCombo(combo, FORMAT_KIND_NUMBER, FORMAT_SECTION_POSITIVE);
    EXPECT_EQ(combo.m_items, BuildPredefinedPatterns(FORMAT_KIND_NUMBER, FORMAT_SECTION_POSITIVE));
    EXPECT_EQ(combo.m_edit, CString("0.0"));
}

TEST_F(BuiltinFormatsTest, NumberListsWithTheDefaultLocale) {
    // The order matters, since the lists are compared element by element: the two names come
    // first, then currency, plain numbers, the exponent form and percentages.
    const std::vector<CString> positive = {
        ZelGetString(IDS_FORMAT_GENERAL_NAME), ZelGetString(IDS_FORMAT_CURRENCY_NAME), "$#,##0_)", "$#,##0.00_)", "0",
        "0_)", "#,##0", "#,##0_)", "0.00", "0.00_)", "#,##0.00", "#,##0.00_)", "0.00E+00", "0%", "0.00%"};
    AtFormatLocale locale;
    // The names come from the string resources on both sides, so the comparison holds in whatever
    // language those are.
    locale.generalName = ZelGetString(IDS_FORMAT_GENERAL_NAME);
    locale.currencyName = ZelGetString(IDS_FORMAT_CURRENCY_NAME);
    SetFormatLocale(locale);
    EXPECT_EQ(BuildPredefinedPatterns(FORMAT_KIND_NUMBER, FORMAT_SECTION_POSITIVE), positive);
    // The two names are missing, since a name counts only in the positive section, which leaves 13
    // of the 15 entries. The rest pair up by position: "0" with "-0", and "0_)" with "(0)". The
    // exponent form is offered without a sign.
    const std::vector<CString> negative = {"($#,##0)", "($#,##0.00)", "-0", "(0)", "-#,##0", "(#,##0)", "-0.00",
                                           "(0.00)", "-#,##0.00", "(#,##0.00)", "0.00E+00", "-0%", "-0.00%"};
    EXPECT_EQ(BuildPredefinedPatterns(FORMAT_KIND_NUMBER, FORMAT_SECTION_NEGATIVE), negative);
    // The zeros are quoted, so they are fixed texts and not digit placeholders.
    EXPECT_EQ(BuildPredefinedPatterns(FORMAT_KIND_NUMBER, FORMAT_SECTION_ZERO),
              (std::vector<CString>{"\"0\"", "\"0.00\""}));
    EXPECT_EQ(BuildPredefinedPatterns(FORMAT_KIND_STRING, FORMAT_SECTION_MISSING).size(), 3u);
    EXPECT_EQ(BuildPredefinedPatterns(FORMAT_KIND_INTERVAL, FORMAT_SECTION_MISSING).size(), 4u);
    EXPECT_TRUE(BuildPredefinedPatterns(FORMAT_KIND_DATE, 5).empty());
}

TEST_F(BuiltinFormatsTest, DateListFollowsTheDateOrder) {
    AtFormatLocale locale;
    locale.dateSeparator = "/";
    locale.shortDatePicture = "M/d/yyyy";
    locale.longDatePicture = "dddd, MMMM dd, yyyy";
    SetFormatLocale(locale);
    const std::vector<CString> dates = BuildPredefinedPatterns(FORMAT_KIND_DATE, FORMAT_SECTION_POSITIVE);
    // The short and long pictures arrive in the format letters, "M/d/yyyy" as "m/d/yyyy". The
    // entry "mmm/dd/yy" combines the locale's date separator with date order 0, month before day
    // before year.
    const std::vector<CString> expected = {locale.generalName, "m/d/yyyy", "mmm/dd/yy", "mmm-yy", "dd-mmm",
                                           "dddd, mmmm dd, yyyy"};
    EXPECT_EQ(dates, expected);
    locale.nDateOrder = 3;  // no order entry
    SetFormatLocale(locale);
    // Six entries become five; the missing order costs its own entry and nothing else.
    EXPECT_EQ(BuildPredefinedPatterns(FORMAT_KIND_DATE, FORMAT_SECTION_POSITIVE).size(), dates.size() - 1);
}

// Every pattern a dialog offers parses in the dialog's form, for every kind
// and section.
void ExpectEveryPredefinedPatternParses(const AtFormatLocale& locale) {
    // The locale stays set after the call, so a test that goes on building patterns gets them for
    // this locale.
    SetFormatLocale(locale);
    for (int kind = FORMAT_KIND_NUMBER; kind <= FORMAT_KIND_OTHER; ++kind) {
        for (int section = 0; section < FORMAT_SECTION_COUNT; ++section) {
            for (const CString& pattern : BuildPredefinedPatterns(kind, section)) {
                SCOPED_TRACE(std::string("kind ") + std::to_string(kind) + " section " + std::to_string(section) +
                             " «" + pattern.GetString() + "»");
                // The text goes in as a positive section whatever section it was offered for. For
                // the other sections this only makes a format to work on, and its own validity is
                // not looked at.
                AtDataFormat format(kind, TRUE, pattern);
                if (section == FORMAT_SECTION_POSITIVE) {
                    EXPECT_TRUE(format.IsValid());
                } else {
                    // The pattern is parsed again under its real section index, because the index
                    // changes what is accepted: "General" is a name only in the positive section.
                    format.SetSection(section, TRUE, pattern);
                    EXPECT_TRUE(format.GetSection(section).IsValid());
                }
            }
        }
    }
}

// A locale with letters and separators of its own, on the 12-hour clock.
AtFormatLocale FrenchLocale() {
    AtFormatLocale french;
    french.decimalSeparator = ",";
    french.thousandsSeparator = ".";
    french.dateSeparator = ".";
    // In the order year, month, day, hour, minute, second. Here "a" is the year letter, and it
    // also begins the AM/PM marker, so the two must be kept apart.
    french.letters = "amjhms";
    french.shortDatePicture = "dd.MM.yyyy";
    french.longDatePicture = "dddd d MMMM yyyy";
    french.b24HourClock = FALSE;
    french.nCurrencyPosition = 3;
    french.nNegativeCurrency = 8;
    french.currencySymbol = "EUR";
    return french;
}

TEST_F(BuiltinFormatsTest, EveryPredefinedPatternParses) {
    ExpectEveryPredefinedPatternParses(AtFormatLocale{});
    // Here the point groups thousands and also separates dates, and the comma is the decimal sign,
    // so a pattern built with the plain separators would be misread.
    ExpectEveryPredefinedPatternParses(FrenchLocale());
}

TEST_F(BuiltinFormatsTest, LocalizeDateLetters) {
    AtFormatLocale locale;
    locale.letters = "amjhms";
    SetFormatLocale(locale);
    // Capital letters of the picture come out in lower case along with the change of letter: "MM"
    // gives "mm" and "yyyy" gives "aaaa".
    EXPECT_EQ(LocalizeDateLetters("dd/MM/yyyy"), CString("jj/mm/aaaa"));
    // Both protected d's survive, the quoted one and the escaped one, while the bare d becomes
    // "j".
    EXPECT_EQ(LocalizeDateLetters("d \"de\" MMMM \\d AM/PM"), CString("j \"de\" mmmm \\d AM/PM"));
    // The "a" of the marker is no year, although it looks the same as this locale's year letter.
    EXPECT_EQ(LocalizeDateLetters("h:mm a/p"), CString("h:mm a/p"));
}

// ---- multi-byte mode ----

// Multi-byte mode on (the national-language section says so) for the length
// of a test, with era letters and date-part words of a double-byte language.
class FormatMultiByteTest : public BuiltinFormatsTest {
protected:
    void SetUp() override {
        // Before the base SetUp, so that the table is already filled in multi-byte mode.
        SetMultiByte(std::string("ON"));
        BuiltinFormatsTest::SetUp();
        AtFormatLocale locale;
        locale.letters = "ymdhmsg";
        locale.dateSeparator = "/";
        const char* parts[6] = {"\xE5\xB9\xB4", "\xE6\x9C\x88", "\xE6\x97\xA5", "\xE6\x99\x82", "\xE5\x88\x86", "\xE7\xA7\x92"};
        for (int i = 0; i < 6; ++i) locale.dateParts[i] = parts[i];
        // After the base SetUp, which could otherwise replace this locale. The table is not
        // rebuilt here; a test that needs it to follow does that itself.
        SetFormatLocale(locale);
    }
    void TearDown() override {
        // The table is freed while the mode is still on, and only then is the setting taken back.
        BuiltinFormatsTest::TearDown();
        SetMultiByte(std::nullopt);
    }
    static void SetMultiByte(const std::optional<std::string>& value) {
        ASSERT_TRUE(ZelProfileWrite(ZelGetProductIniPath().c_str(), "NLS INFO", "MULTIBYTE", value));
        // The profile is changed behind the cached language information, so that is reset for the
        // new value to count.
        ZelResetNlsInfo();
    }
};

TEST_F(FormatMultiByteTest, DateSectionsShowTheLanguagesCharacters) {
    // Without the mode the characters below would be unknown and every later check would fail for
    // the wrong reason.
    ASSERT_TRUE(IsMultiByteEnabled());
    // The text passed below is split before "dd": a hex escape runs on over hex digits, and d is
    // one.
    AtDataFormatUnit unit(FORMAT_SECTION_POSITIVE);
    // gg yyyy年mm月dd日
    unit.SetText(FORMAT_KIND_DATE, TRUE, "gg yyyy\xE5\xB9\xB4mm\xE6\x9C\x88" "dd\xE6\x97\xA5");
    EXPECT_TRUE(unit.IsValid());
    // Code 44 is the two-letter era, and each bare date character becomes a quoted literal, code
    // 8, although the text has no quotes.
    EXPECT_EQ(CodesOf(unit), (std::vector<int>{44, 7, 30, 8, 26, 8, 20, 8}));
    EXPECT_EQ(TextsOf(unit), (std::vector<std::string>{" ", "\xE5\xB9\xB4", "\xE6\x9C\x88", "\xE6\x97\xA5"}));
    // Written back, the characters stand in quotes, so the text no longer depends on the mode to
    // be read.
    EXPECT_EQ(unit.GetPatternText(TRUE), CString("gg yyyy\"\xE5\xB9\xB4\"mm\"\xE6\x9C\x88\"dd\"\xE6\x97\xA5\""));
    // The era letter is the locale's in both forms; three of it are no token.
    unit.SetText(FORMAT_KIND_DATE, FALSE, "g yy");
    // One letter gives code 43 where two gave 44.
    EXPECT_EQ(CodesOf(unit), (std::vector<int>{43, 7, 29}));
    unit.SetText(FORMAT_KIND_DATE, TRUE, "ggg");
    EXPECT_FALSE(unit.IsValid());
}

TEST_F(FormatMultiByteTest, EveryPredefinedPatternParses) {
    AtFormatLocale locale = GetFormatLocale();
    ExpectEveryPredefinedPatternParses(locale);
    // Ordinary mode offers six date patterns in the date order test; multi-byte mode adds many
    // more.
    EXPECT_GT(BuildPredefinedPatterns(FORMAT_KIND_DATE, FORMAT_SECTION_POSITIVE).size(), 20u);
}

// A currency symbol that is a lone backslash is escaped.
TEST_F(FormatMultiByteTest, BackslashCurrencySymbolIsEscaped) {
    AtFormatLocale locale = GetFormatLocale();
    locale.currencySymbol = "\\";
    SetFormatLocale(locale);
    // Each pair of backslashes in the source is one in the pattern, so the symbol appears as an
    // escape and the character it protects. A lone one would escape the "#" behind it.
    EXPECT_EQ(BuildCurrencyPattern(FALSE), CString("\\\\#,##0.00_);(\\\\#,##0.00);\\\\0.00_);"));
    RebuildLocaleFormats();
    EXPECT_TRUE(GetBuiltinFormat(kBuiltinCurrency)->IsValid());
    // Parsing takes the escape off again, so the token holds the single backslash to be shown.
    EXPECT_EQ(TextsOf(Entry(kBuiltinCurrency)).front(), "\\");
}

}  // namespace
