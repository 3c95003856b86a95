// Values through display formats: numbers (rounding, grouping, exponents,
// percent, the sections of negative, zero and missing values), numeric
// texts, dates and times with names and the 12-hour clock, intervals, the
// named formats, and the day and time arithmetic underneath. Expected texts
// are written by hand.
#include "layout/format/FormatValueText.h"

#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "layout/format/AtDataFormat.h"
#include "layout/format/BuiltinFormats.h"
#include "layout/format/DisplayValueFormat.h"
#include "layout/format/FormatLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ErrorText() { return ZelGetString(IDS_INVALID_DATA_FORMAT); }

class FormatValueText : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = GetFormatLocale();
        SetFormatLocale(AtFormatLocale());
        PrefSetDecimalSeparator(".");
        InitBuiltinFormats();
        LoadDateNameLists();
    }
    void TearDown() override {
        FreeDateNameLists();
        FreeBuiltinFormats();
        PrefSetDecimalSeparator(".");
        SetFormatLocale(m_saved);
    }

    static std::string Number(const char* digits, int exponent, const char* pattern, int type = 0, int scale = 0) {
        CString out;
        FormatNumberText(digits, exponent, AtDataFormat(FORMAT_KIND_NUMBER, FALSE, pattern), type, scale, out);
        return std::string(out);
    }
    static std::string Float(const char* text, const char* pattern) {
        CString out;
        FormatFloatText(text, AtDataFormat(FORMAT_KIND_NUMBER, FALSE, pattern), 8, 0, out);
        return std::string(out);
    }
    static std::string DateTime(LONG date, LONG time, const char* pattern, int kind = FORMAT_KIND_DATETIME) {
        CString out;
        FormatDateTimeText(date, time, AtDataFormat(kind, FALSE, pattern), out);
        return std::string(out);
    }
    static std::string Interval(LONG days, LONG time, const char* pattern) {
        CString out;
        FormatIntervalText(days, time, AtDataFormat(FORMAT_KIND_INTERVAL, FALSE, pattern), out);
        return std::string(out);
    }

    AtFormatLocale m_saved;
};

struct NumberCase {
    const char* digits;
    int exponent;
    const char* pattern;
    std::string expected;
};

TEST_F(FormatValueText, NumbersThroughPatterns) {
    const std::string error = ErrorText();
    const std::string many(128, '1');
    const NumberCase cases[] = {
        // rounding to the fraction placeholders, carrying into new digits
        {"12345", 2, "0.0", "123.5"},
        {"12345", 2, "0", "123"},
        {"99996", 2, "0.0", "1000.0"},
        {"999", 0, "0", "10"},
        {"19996", 3, "0", "2000"},
        {"6", -3, "0.00", "0.01"},
        {"6", -4, "0.00", "0.00"},
        {"-6", -4, "0.00", "-0.00"},
        {"5", -2, "0.0", "0.1"},
        // grouping and the placeholders that pad
        {"1234567", 6, "#,##0", "1,234,567"},
        {"1234567", 6, "#", "1234567"},
        {"5", 0, "0,000", "0,005"},
        {"5", 0, "???", "  5"},
        {"5", 0, "0_)", "5 "},
        {"5", -1, "#.00", ".50"},
        {"125", 1, ".00", error},
        {"5", -1, ".00", ".50"},
        // percent and exponents
        {"25", -1, "0%", "25%"},
        {"125", -1, "0.0%", "12.5%"},
        {"12345", 4, "0.00E+00", "1.23E+04"},
        {"12345", 4, "0.00E-00", "1.23E04"},
        {"12345", -4, "0.00E+00", "1.23E-04"},
        {"12345", -4, "0.00e-00", "1.23e-04"},
        {"1", 123, "0.0E+0", "1.0E+123"},
        {"9999", 2, "0.00E+00", "1.00E+03"},
        {"", 0, "0.00E+00", "0.00E+00"},
        {"-15", 3, "##0.0E+0", "-150.0E+1"},
        // sections of negative and zero values
        {"-15", 1, "0;(0)", "(15)"},
        {"-15", 1, "0", "-15"},
        {"", 0, "0.00", "0.00"},
        {"", 0, "0;-0;\"zero\"", "zero"},
        {"15", 1, "\"#\"0\" pieces\"", "#15 pieces"},
        // what a number cannot show
        {many.c_str(), 127, "0", error},
        {"5", 0, "0 A", "5 A"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(Number(c.digits, c.exponent, c.pattern), c.expected) << c.digits << " e" << c.exponent << " " << c.pattern;
    // A number handed to a format of another kind meets tokens it cannot show.
    CString out;
    FormatNumberText("5", 0, AtDataFormat(FORMAT_KIND_DATE, FALSE, "yyyy"), 4, 0, out);
    EXPECT_EQ(std::string(out), error);
}

TEST_F(FormatValueText, LocaleSeparatorsExceptInSqlLiterals) {
    AtFormatLocale locale;
    locale.decimalSeparator = ",";
    locale.thousandsSeparator = ".";
    SetFormatLocale(locale);
    PrefSetDecimalSeparator(",");
    EXPECT_EQ(Number("12345", 3, "#,##0.00"), "1.234,50");
    // The SQL-literal format of a scale-2 decimal.
    EXPECT_EQ(Number("12345", 3, "BRN_SQL", 6, 2), "1234.50");
    // Numeric texts are read with the locale's separators.
    EXPECT_EQ(Float("1.234,5", "0.00"), "1234,50");
}

TEST_F(FormatValueText, NamedFormatsChooseByTypeAndScale) {
    // General: by scale for integer and decimal types; free form for
    // floating types (a section without tokens writes nothing here).
    EXPECT_EQ(Number("12345", 2, "General", 5, 2), "123.45");
    EXPECT_EQ(Number("12345", 2, "General", 5, 0), "123");
    EXPECT_EQ(Number("12345", 2, "General", 5, 7), "1.23450E+2");
    EXPECT_EQ(Number("12345", 2, "General", 8, 0), "");
    EXPECT_EQ(Number("-12345", 2, "BRN_SQL", 6, 3), "-123.450");
    EXPECT_EQ(Number("-12345", 2, "General", 6, 1), "-123.5");
    // Currency: the money form, negative amounts in parentheses.
    EXPECT_EQ(Number("1234567", 3, "Currency", 6, 2), "$1,234.57 ");
    EXPECT_EQ(Number("-5", -1, "Currency", 6, 2), "($0.50)");
    EXPECT_EQ(Number("", 0, "Currency", 6, 2), "$0.00 ");
}

TEST_F(FormatValueText, NumericTexts) {
    const char* pattern = "0.000;(0.000);\"zero\"";
    const std::pair<const char*, const char*> cases[] = {
        {"123.4567", "123.457"}, {"  -0.0060", "(0.006)"}, {"1,234,567", "1234567.000"}, {"1.5E3", "1500.000"},
        {"2.5e-2", "0.025"},     {"0", "zero"},            {"", "zero"},                 {"-0.000", "(0.000)"},
        {"007", "7.000"},        {"100", "100.000"},       {" 12 E+1", "120.000"},
        // what cannot be read comes back as it stands
        {"12abc", "abc"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Float(text, pattern), expected) << text;
}

// An exact number's digits with its scale reach the text that writing the
// number out and reading it back gives, under every pair of separators:
// where the separators would read the text back otherwise, that reading
// stands.
TEST_F(FormatValueText, ScaledDigitsAsTheirTextReadsBack) {
    const char* digitTexts[] = {"0", "-0", "5", "-5", "7718", "-12345", "1000", "-100", "100200300400500600"};
    const int scales[] = {-3, -1, 0, 1, 2, 4, 20};
    const char* patterns[] = {"General", "#,##0.00;(#,##0.00);\"zero\"", "0.000E+00", "0%", "#.#;-#.#;;\"none\""};
    struct Separators {
        const char* decimal;
        const char* thousands;
    };
    const Separators separators[] = {{".", ","}, {",", "."}, {",", " "}, {".", ""}, {"", ","},
                                     {",", ","}, {".", "1"}, {"::", ":"}, {"5", ","}, {" ", "."}};
    for (const Separators& sep : separators) {
        AtFormatLocale locale;
        locale.decimalSeparator = sep.decimal;
        locale.thousandsSeparator = sep.thousands;
        SetFormatLocale(locale);
        PrefSetDecimalSeparator(sep.decimal);
        for (const char* pattern : patterns) {
            const DisplayValueFormat format(FORMAT_KIND_NUMBER, pattern);
            for (const char* digits : digitTexts)
                for (const int scale : scales)
                    for (const int type : {6, 11})
                        EXPECT_EQ(std::string(format.FormatScaledDigitText(digits, type, scale)),
                                  std::string(format.ISqlValueFormat::FormatScaledDigitText(digits, type, scale)))
                            << digits << " scale " << scale << " type " << type << " \"" << pattern << "\" decimal \""
                            << sep.decimal << "\" thousands \"" << sep.thousands << "\"";
        }
    }
}

struct DateCase {
    LONG date;
    LONG time;
    const char* pattern;
    std::string expected;
};

TEST_F(FormatValueText, DatesAndTimes) {
    const std::string error = ErrorText();
    const DateCase cases[] = {
        {20001231, 0, "dd-mmm-yy", "31-Dec-00"},
        {20240301, 0, "mmmm d, yyyy", "March 1, 2024"},
        {20240301, 0, "dddd dd/mm/y", "Friday 01/03/2024"},
        {18991231, 0, "ddd", "Sun"},
        {18991230, 0, "dddd", "Saturday"},
        {0, 235959999, "hh:mm:ss.sss", "23:59:59.999"},
        {0, 235959999, "h:mm am/pm", "11:59 PM"},
        {0, 500000, "h:mm AM/PM", "12:05 AM"},
        {0, 120000000, "h A/P", "12 PM"},
        {0, 90500000, "hh:mm", "09:05"},
        {0, 240000000, "hh:mm", "24:00"},
        {0, 240000000, "hh am/pm", error},
        {0, 240100000, "hh:mm", error},
        {20241301, 0, "mm", error},
        {20241301, 0, "mmm", error},
        {20240132, 0, "d", error},
        {20240301, 123456789, "yyyy\\-mm\\-dd hh\\:mm\\:ss.sss", "2024-03-01 12:34:56.789"},
        // A date before the year 0: the sign first, then the date's parts;
        // with a time the day before, counted back from midnight.
        {-20001231, 0, "yyyy\\-mm\\-dd", "-2000-12-31"},
        {-20001231, 10000000, "yyyy\\-mm\\-dd hh\\:mm", "-2000-12-30 23:00"},
        {123456789, 0, "y", "12345"},
        {123456789, 0, "yyyy", "2345"},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(DateTime(c.date, c.time, c.pattern), c.expected) << c.date << " " << c.time << " " << c.pattern;
    // The 12-hour clock's texts are the locale's.
    AtFormatLocale locale;
    locale.amText = "vorm.";
    locale.pmText = "nachm.";
    SetFormatLocale(locale);
    EXPECT_EQ(DateTime(0, 10000000, "h am/pm", FORMAT_KIND_TIME), "1 vorm.");
    EXPECT_EQ(DateTime(0, 130000000, "h am/pm", FORMAT_KIND_TIME), "1 nachm.");
}

TEST_F(FormatValueText, NamedDateFormats) {
    EXPECT_EQ(DateTime(20240301, 0, "General", FORMAT_KIND_DATE), "03/01/2024");
    EXPECT_EQ(DateTime(20240301, 0, "BRN_SQL", FORMAT_KIND_DATE), "2024-03-01");
    EXPECT_EQ(DateTime(0, 134500000, "BRN_SQL", FORMAT_KIND_TIME), "13:45:00.000");
    EXPECT_EQ(DateTime(20240301, 134500000, "BRN_SQL"), "2024-03-01 13:45:00.000");
    EXPECT_EQ(DateTime(0, 134500000, "General", FORMAT_KIND_TIME), "13:45");
    CString out;
    FormatIntervalText(-2, 0, AtDataFormat(FORMAT_KIND_INTERVAL, FALSE, "BRN_SQL"), out);
    EXPECT_EQ(std::string(out), "-2 00:00:00.000");
}

TEST_F(FormatValueText, Intervals) {
    const std::string error = ErrorText();
    const DateCase cases[] = {
        {3, 123456789, "d hh:mm:ss.sss", "3 12:34:56.789"},
        // minus one hour: days 0 and 01:00 through the negative section
        {-1, 230000000, "d hh:mm;-d hh:mm", "-0 01:00"},
        {-1, 230000000, "d hh:mm", "-0 01:00"},
        {-2, 0, "d hh:mm;(d hh:mm)", "(2 00:00)"},
        {0, 0, "d hh:mm;-d hh:mm;\"none\"", "none"},
        {1234567, 0, "d", "1,234,567"},
        {999, 0, "d", "999"},
        {1, 240100000, "d hh:mm", error},
        {1, 246000000, "d hh:mm", error},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(Interval(c.date, c.time, c.pattern), c.expected) << c.date << " " << c.time << " " << c.pattern;
}

TEST_F(FormatValueText, DayNumbersAndMilliseconds) {
    EXPECT_EQ(DateToDayNumber(18991231), 0);
    EXPECT_EQ(DateToDayNumber(19000101), 1);
    EXPECT_EQ(DateToDayNumber(18991230), -1);
    EXPECT_EQ(DateToDayNumber(19000301), 60);  // 1900 was no leap year
    EXPECT_EQ(DateToDayNumber(20000101), 36525);
    EXPECT_EQ(DateToDayNumber(20240301) - DateToDayNumber(20240228), 2);  // 2024 was one
    EXPECT_EQ(TimeToMilliseconds(235959999), 86399999);
    EXPECT_EQ(MillisecondsToTime(86399999), 235959999);
    EXPECT_EQ(MillisecondsToTime(3723004), 10203004);
    EXPECT_EQ(MillisecondsToTime(86400000), 0);
    EXPECT_EQ(MillisecondsToTime(-1), 0);
}

TEST_F(FormatValueText, NameListsComeFromTheResourcesAndAreEmptiedAtExit) {
    EXPECT_EQ(DateTime(20240101, 0, "mmm mmmm ddd dddd"), "Jan January Mon Monday");
    FreeDateNameLists();
    // Without names a name token cannot be shown.
    EXPECT_EQ(DateTime(20240101, 0, "mmm"), ErrorText());
}

TEST_F(FormatValueText, SystemDatePartsKeepTheTextWhenTheSystemCannot) {
    CString out = "before";
    FormatSystemDatePart(20241301, "dddd", out);
    EXPECT_EQ(std::string(out), "before");
    FormatSystemDatePart(20240301, "yyyy", out);
    EXPECT_EQ(std::string(out), "2024");
}

}  // namespace
