/*
 * Follows international settings from the INI file into PrefLocaleSettings, with their defaults,
 * length limit, cleaned date patterns and date part texts. A test writes its keys first, then
 * loads them into a new APref and compares what GetLocale returns. The multi-byte switch lives
 * outside the store, so it is reset whenever the file behind it changes, in SetUp, TearDown and
 * SetMultiByte. The splitting of date names and the date part letters are also checked directly,
 * without an INI file.
 */
#include "PrefLocale.h"

#include "NlsInfo.h"
#include "PrefStore.h"
#include "UtilTestSupport.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Each test reads its own product INI file (a config folder of its own) into
// a store of its own.
class PrefLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        // Copied into a string, since the pointer from getenv may no longer hold after setenv.
        if (previous != nullptr) m_previousConfig = previous;
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        // Drops what was known from another configuration folder, so the switch is read from this
        // test's own file.
        ZelResetNlsInfo();
    }
    void TearDown() override {
        if (m_previousConfig) setenv("XDG_CONFIG_HOME", m_previousConfig->c_str(), 1);
        // Keeps a multi-byte setting of this test from reaching the next one.
        ZelResetNlsInfo();
    }
    static void SetIntl(UINT nKey, const char* value) {
        SetProductIni(ZelGetString(IDS_SECTION_INTERNATIONAL), ZelGetString(nKey), value);
    }
    static void SetMultiByte() {
        SetProductIni("NLS INFO", "MULTIBYTE", "ON");
        // Without this reset the new value in the file could go unnoticed. The assertion below
        // proves that the switch is really on.
        ZelResetNlsInfo();
        ASSERT_TRUE(IsMultiByteEnabled());
    }

    TempFolder m_folder;
    // Empty when the variable was not set, which is not the same as set to an empty text.
    std::optional<std::string> m_previousConfig;
};

TEST_F(PrefLocaleTest, MissingKeysGiveTheDefaults) {
    APref prefs;
    prefs.LoadLocaleDefaults();
    const PrefLocaleSettings& locale = prefs.GetLocale();
    EXPECT_EQ(locale.amText, "AM");
    EXPECT_EQ(locale.currencySymbol, "$");
    EXPECT_EQ(locale.nCurrencyDigits, 2);
    EXPECT_EQ(locale.dateSeparator, "-");
    EXPECT_EQ(locale.listSeparator, ",");
    EXPECT_EQ(locale.nUse24HourClock, 1);
    // The year flag and the date pattern default independently: the flag is 0 although the pattern
    // shows four year digits.
    EXPECT_EQ(locale.nFourDigitYear, 0);
    EXPECT_EQ(locale.shortDatePattern, "mm/dd/yyyy");
    EXPECT_EQ(locale.longDatePattern, "mm/dd/yyyy");
    // One letter for each of year, month, day, hour, minute and second; month and minute share the
    // "m".
    EXPECT_EQ(locale.localizedLetters, "ymdhms");
}

TEST_F(PrefLocaleTest, ValuesAreReadCutAndCleaned) {
    SetIntl(IDS_KEY_LANGUAGE, "deu");  // looked up in upper case
    SetIntl(IDS_KEY_CURRENCY_SYMBOL, "EUR");
    SetIntl(IDS_KEY_DATE_ORDER, "1");
    SetIntl(IDS_KEY_LIST_SEPARATOR, ";");
    SetIntl(IDS_KEY_FOUR_DIGIT_YEAR, "1");
    // Quotes around the dots go away in the short date. In the long date below, the quoted word
    // stays quoted but gets double quotes.
    SetIntl(IDS_KEY_SHORT_DATE, "dd'.'mm'.'yyyy");
    SetIntl(IDS_KEY_LONG_DATE, "dddd, 'den' d. mmmm");
    // Longer than the limit, so the load has to cut it.
    SetIntl(IDS_KEY_AM_TEXT, std::string(40, 'a').c_str());
    APref prefs;
    prefs.LoadLocaleDefaults();
    const PrefLocaleSettings& locale = prefs.GetLocale();
    EXPECT_EQ(locale.language, "DEU");
    // German letters take the place of the base ones for year and day: "j" for "y" and "t" for
    // "d". Only the first six are compared.
    EXPECT_EQ(locale.localizedLetters.Left(6), "jmthms");
    EXPECT_EQ(locale.currencySymbol, "EUR");
    EXPECT_EQ(locale.nDateOrder, 1);
    EXPECT_EQ(locale.listSeparator, ";");
    EXPECT_EQ(locale.nFourDigitYear, 1);
    EXPECT_EQ(locale.shortDatePattern, "dd.mm.yyyy");
    EXPECT_EQ(locale.longDatePattern, "dddd, \"den\" d. mmmm");
    EXPECT_EQ(locale.amText.GetLength(), kLocaleValueLimit);
}

TEST_F(PrefLocaleTest, UnknownLanguageGivesTheBaseLetters) {
    SetIntl(IDS_KEY_LANGUAGE, "XYZ");
    APref prefs;
    prefs.LoadLocaleDefaults();
    EXPECT_EQ(prefs.GetLocale().localizedLetters, "ymdhms");
}

TEST_F(PrefLocaleTest, MultiByteCutsTheShortDateBeforeItsParenthesis) {
    SetMultiByte();
    SetIntl(IDS_KEY_SHORT_DATE, "yy/mm/dd (ddd)");
    APref prefs;
    prefs.LoadLocaleDefaults();
    // The blank before the parenthesis is cut off too.
    EXPECT_EQ(prefs.GetLocale().shortDatePattern, "yy/mm/dd");
    // The part texts start as a blank after the date parts, ":" after the time parts.
    EXPECT_EQ(prefs.GetLocale().partTexts[0], " ");
    EXPECT_EQ(prefs.GetLocale().partTexts[5], ":");
}

TEST_F(PrefLocaleTest, DateNamesValueSplitsIntoThePartTexts) {
    struct Case {
        const char* value;
        const char* parts[6];
    };
    // Pieces fill the parts from the front, but the last piece goes to the last part. So "Y1,S2"
    // sets parts 0 and 5, and "only" sets just part 5. With seven pieces the rest stays together
    // as "f,g". The row that starts with "E" changes nothing.
    const Case cases[] = {
        {"E,ignored", {"y", "m", "d", "h", "n", "s"}},
        {"Y1,S2", {"Y1", "m", "d", "h", "n", "S2"}},
        {"a,b,c,d,e,f", {"a", "b", "c", "d", "e", "f"}},
        {"a,b,c,d,e,f,g", {"a", "b", "c", "d", "e", "f,g"}},
        {"only", {"y", "m", "d", "h", "n", "only"}},
    };
    for (const Case& c : cases) {
        // The array is both input and output; its starting letters show which parts were left
        // alone.
        CString parts[6] = {"y", "m", "d", "h", "n", "s"};
        SplitDatePartTexts(c.value, parts);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(parts[i], c.parts[i]) << c.value << " part " << i;
    }
}

TEST_F(PrefLocaleTest, DateNamesAreReadFromTheDefaultFontsCharacterSet) {
    SetMultiByte();
    LOGFONT font{};
    GetDefaultLogFont(&font);
    // The key ends in the character set number of the default font, for example DATE_0 for number
    // 0. Asking for the font here keeps the test independent of the machine's font.
    SetProductIni("NLS INFO", "DATE_" + std::to_string(static_cast<int>(font.lfCharSet)), "Y,M,D,H,N,S");
    APref prefs;
    prefs.LoadNlsDateNames();
    EXPECT_EQ(prefs.GetLocale().partTexts[1], "M");
    EXPECT_EQ(prefs.GetLocale().partTexts[5], "S");
}

TEST_F(PrefLocaleTest, DatePartLetters) {
    EXPECT_EQ(PrefGetDatePartLetter(1, 0, 1), 'M');
    EXPECT_EQ(PrefGetDatePartLetter(0, 0, 0), 'y');
    // Part numbers run from 0 to 5, and a number outside gives character 0 instead of a letter.
    EXPECT_EQ(PrefGetDatePartLetter(6, 0, 0), 0);
    EXPECT_EQ(PrefGetDatePartLetter(-1, 1, 0), 0);
}

}  // namespace
