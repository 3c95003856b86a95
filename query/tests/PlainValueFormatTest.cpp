// Values of fetched rows as plain texts: numbers from their digits and
// decimal exponent, dates, times and intervals in one fixed form.
#include <gtest/gtest.h>

#include "QueryPlainValueFormat.h"

namespace {

// The exponent is the place of the first digit, not a shift of the whole number: "12345" with 2
// gives 123.45, "3" with 4 is padded to 30000, and "101" with -3 becomes 0.00101. No digits means
// zero, whatever the exponent.
TEST(PlainValueFormat, NumbersAreWrittenInDecimalWithAPoint) {
    struct Case {
        const char* digits;
        int nExponent;
        const char* text;
    };
    const Case cases[] = {
        {"3", 4, "30000"},      {"12345", 2, "123.45"}, {"5", -2, "0.05"},  {"-125", 0, "-1.25"},
        {"7", 0, "7"},          {"", -2, "0"},          {"-4", 1, "-40"},   {"101", -1, "0.101"}, {"101", -3, "0.00101"},
    };
    const QueryPlainValueFormat format;
    for (const Case& c : cases)
        EXPECT_EQ(std::string(format.FormatNumberText(c.digits, c.nExponent, 0, 0)), c.text)
            << c.digits << "e" << c.nExponent;
}

// Dates are packed as yyyymmdd and times as hhmmss plus three digits of milliseconds, so 10203000
// reads as 01:02:03. Zero milliseconds are dropped, and a zero part is left out unless both are
// zero.
TEST(PlainValueFormat, DatesTimesAndIntervalsHaveOneForm) {
    const QueryPlainValueFormat format;
    EXPECT_EQ(std::string(format.FormatDateTimeText(20210304, 0)), "2021-03-04");
    EXPECT_EQ(std::string(format.FormatDateTimeText(0, 134501000)), "13:45:01");
    EXPECT_EQ(std::string(format.FormatDateTimeText(20211231, 235959250)), "2021-12-31 23:59:59.250");
    EXPECT_EQ(std::string(format.FormatDateTimeText(0, 0)), "00:00:00");
    EXPECT_EQ(std::string(format.FormatIntervalText(3, 10203000)), "3 01:02:03");
}

}  // namespace
