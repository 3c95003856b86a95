// Raw values of every layout through a format: which text path each type
// takes, what it hands to the format's formatters, and the supporting
// conversions.
#include "data/values/SqlValueToText.h"

#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A format that shows what reached its formatters.
class TestFormat : public ISqlValueFormat {
public:
    BOOL IsValid() const override { return valid; }
    BOOL IsPlainText() const override { return plainText; }
    BOOL IsSqlLiteralFormat() const override { return sqlLiteral; }
    int GetDataType() const override { return dataType; }
    // Only the first section has tokens, so a test that leaves the list empty runs the conversion
    // without a pattern.
    std::vector<int> GetSectionTokens(int nSection, int, int) const override {
        return nSection == 0 ? tokens : std::vector<int>();
    }
    // Section 3 answers from its own list, which keeps the missing-value text apart from the
    // literals of a pattern.
    std::vector<CString> GetSectionLiterals(int nSection, int, int) const override {
        return nSection == 3 ? missing : literals;
    }
    // The letter and brackets show which formatter ran and with what. FormatScaledDigitText is not
    // overridden, so exact numbers arrive at FormatFloatText by way of the base class.
    CString FormatNumberText(const CString& digits, int nExponent, int, int) const override {
        return "N[" + digits + "|" + CString(std::to_string(nExponent)) + "]";
    }
    CString FormatFloatText(const CString& text, int, int) const override { return "F[" + text + "]"; }
    CString FormatDateTimeText(LONG date, LONG time) const override {
        return CString(("D[" + std::to_string(date) + "|" + std::to_string(time) + "]").c_str());
    }
    CString FormatIntervalText(LONG a, LONG b) const override {
        return CString(("I[" + std::to_string(a) + "|" + std::to_string(b) + "]").c_str());
    }

    BOOL valid = TRUE, plainText = FALSE, sqlLiteral = FALSE;
    // Neither 0 (number) nor 1 (text): a test that wants one of those routes has to set the type
    // itself.
    int dataType = 2;
    std::vector<int> tokens;
    std::vector<CString> literals, missing;
};

// The bytes as they lie in memory, in the machine's own order. The size of T becomes the value's
// length, so the type named in a call chooses the layout under test.
template <typename T> std::vector<BYTE> Bytes(T v) {
    std::vector<BYTE> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// The output starts filled, so a route that fails to empty it shows up in the comparison. An empty
// vector may have a null data(), which would mean a missing value; zero-length and missing values
// therefore call SqlValueToText directly.
std::string Text(SHORT type, const std::vector<BYTE>& value, const ISqlValueFormat& f, SHORT scale = 0,
                 SHORT precision = 0) {
    CString out = "not emptied";
    SqlValueToText(out, type, static_cast<WORD>(value.size()), scale, precision, value.data(), f);
    return std::string(out);
}

class SqlValueText : public ::testing::Test {
protected:
    // The separator is a preference outside the fixture, so it is set back on both sides of a
    // test; a "," left behind would change the float texts of the next one.
    void SetUp() override { PrefSetDecimalSeparator("."); }
    void TearDown() override { PrefSetDecimalSeparator("."); }
    TestFormat f;
};

TEST_F(SqlValueText, TextValuesAndTheirWhiteSpace) {
    const std::vector<BYTE> blanks(5, ' ');
    f.plainText = TRUE;
    // Plain text keeps one blank of an all-blank value; without plain text the same five blanks
    // give an empty text.
    EXPECT_EQ(Text(1, blanks, f), " ");
    const std::vector<BYTE> padded = {'a', 'b', ' ', '\t', ' '};
    EXPECT_EQ(Text(1, padded, f), "ab");
    f.sqlLiteral = TRUE;
    // The SQL literal flag wins over plain text, which is still on here: trailing white space
    // belongs to the literal and stays.
    EXPECT_EQ(Text(1, padded, f), "ab \t ");
    f.plainText = FALSE;
    f.sqlLiteral = FALSE;
    EXPECT_EQ(Text(1, blanks, f), "");
    f.dataType = 0;
    // A number format gets the text after trimming, through FormatFloatText.
    EXPECT_EQ(Text(1, padded, f), "F[ab]");
    f.dataType = 5;
    EXPECT_EQ(Text(1, padded, f), "ab");
    // VARCHAR: the count, then the text.
    std::vector<BYTE> varchar = {3, 0, 'x', 'y', 'z', 'q', 'q'};
    // The count 3 takes two bytes, low byte first, and ends the text before the two "q" bytes that
    // still lie within the length.
    EXPECT_EQ(Text(2, varchar, f), "xyz");
}

TEST_F(SqlValueText, IntegersGiveDigitsAndExponent) {
    // Trailing zeros go and the exponent is that of the leading digit: four digits, less one, less
    // scale 2 gives 1, so 12 reads as 1.2 times ten to the 1. A minus sign is not counted as a
    // digit.
    EXPECT_EQ(Text(4, Bytes<std::int16_t>(1200), f, 2), "N[12|1]");
    EXPECT_EQ(Text(4, Bytes<std::int16_t>(-305), f, 0), "N[-305|2]");
    EXPECT_EQ(Text(5, Bytes<std::int32_t>(7000000), f, 3), "N[7|3]");
    // The length decides how many bytes are read, not the type code: type 5 also takes a single
    // byte.
    EXPECT_EQ(Text(5, Bytes<std::int8_t>(-5), f), "N[-5|0]");
    const BYTE none = 0x7F;  // 0 bytes long: the value 0, whatever is there
    CString zero;
    SqlValueToText(zero, 5, 0, 0, 0, &none, f);
    EXPECT_EQ(std::string(zero), "N[|0]");
    // Zero hands over no digits, yet its exponent still follows the scale: one digit, less one,
    // less scale 1 gives -1.
    EXPECT_EQ(Text(5, Bytes<std::int32_t>(0), f, 1), "N[|-1]");
    // 8 bytes go the large-integer way.
    EXPECT_EQ(Text(5, Bytes<std::int64_t>(123456789012LL), f, 2), "F[1234567890.12]");
    EXPECT_EQ(Text(11, Bytes<std::int64_t>(-5), f, 3), "F[-0.005]");
    EXPECT_EQ(Text(11, Bytes<std::int64_t>(0), f), "F[]");
}

TEST_F(SqlValueText, DecimalsThroughTheirDigits) {
    // 0 in DECIMAL(5,0): empty before formatting; with scale 2 "0.00".
    const std::vector<BYTE> zero = {0x00, 0x00, 0x0C};
    EXPECT_EQ(Text(6, zero, f, 0, 5), "F[]");
    EXPECT_EQ(Text(6, zero, f, 2, 5), "F[0.00]");
    const std::vector<BYTE> negative = {0x00, 0x12, 0x34, 0x5D};  // -12345
    // Two digits a byte give 0012345, the last nibble D makes it negative, and scale 2 sets the
    // separator before "45".
    EXPECT_EQ(Text(6, negative, f, 2, 7), "F[-123.45]");
    // A precision below the stored digits keeps the last ones: 3 of 0012345 leaves 345, with the
    // sign.
    EXPECT_EQ(std::string(PackedDecimalToText(negative.data(), 4, 3)), "-345");
    EXPECT_EQ(std::string(PackedDecimalToText(zero.data(), 3, 5)), "0");
}

TEST_F(SqlValueText, FloatsWithAndWithoutPattern) {
    PrefSetDecimalSeparator(",");
    // Without tokens in the first section the float's text is returned directly and no formatter
    // is called.
    EXPECT_EQ(Text(7, Bytes<float>(1.5f), f), "1,5");
    f.sqlLiteral = TRUE;
    // An SQL literal keeps "." whatever separator the preference holds.
    EXPECT_EQ(Text(7, Bytes<float>(1.5f), f), "1.5");
    f.sqlLiteral = FALSE;
    EXPECT_EQ(Text(8, Bytes<double>(2.0), f), "2");
    // The scale divides a float as well: 1234.5 by 100 is 12.345.
    EXPECT_EQ(Text(8, Bytes<double>(1234.5), f, 2), "12,345");
    EXPECT_EQ(Text(8, Bytes<double>(1.23456789), f, 0, 3), "1,23");
    // One token is enough to send floats through FormatFloatText, with zero as the empty text and
    // the preference's separator already in place.
    f.tokens = {1};
    EXPECT_EQ(Text(8, Bytes<double>(0.0), f), "F[]");
    EXPECT_EQ(Text(8, Bytes<double>(0.25), f), "F[0,25]");
}

// A float's text is the one printf's "%.*g" gives, at every precision the
// conversions ask for.
TEST_F(SqlValueText, FloatTextsAreThoseOfPrintfsGeneralForm) {
    PrefSetDecimalSeparator(".");
    // The values sit around the switch to exponent form: 1e15 is "1e+15" at 15 digits but written
    // out at 17, and 1e-4 stays fixed where 1e-5 does not. The signed zero, the extremes of the
    // range and the non-finite values complete them.
    const double values[] = {0.0,     -0.0,   0.1,     1.0 / 3,  77.18,     -172.83,         1e-5,
                             1e-4,    1e15,   1e16,    1e21,     123456789012345678.0, 5e-324, 1.7976931348623157e308,
                             INFINITY, -INFINITY, NAN};
    for (const double value : values) {
        for (const int digits : {1, 6, 7, 15, 17}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.*g", digits, value);
            EXPECT_EQ(FloatToLocaleText(value, digits), expected) << value << " at " << digits;
        }
    }
}

TEST_F(SqlValueText, OtherTypesAndSpecialCases) {
    // The half a type does not carry is passed as 0: the time here, the date for type 13.
    EXPECT_EQ(Text(12, Bytes<LONG>(20200102), f), "D[20200102|0]");
    EXPECT_EQ(Text(13, Bytes<LONG>(101112000), f), "D[0|101112000]");
    std::vector<BYTE> stamp = Bytes<LONG>(20200102);
    const auto t = Bytes<LONG>(5);
    stamp.insert(stamp.end(), t.begin(), t.end());
    EXPECT_EQ(Text(14, stamp, f), "D[20200102|5]");
    // The same eight bytes as the timestamp; only the type code sends them to the interval
    // formatter.
    EXPECT_EQ(Text(15, stamp, f), "I[20200102|5]");
    EXPECT_EQ(Text(17, Bytes<ULONGLONG>(1), f), "[Blob]");
    EXPECT_EQ(Text(0, Bytes<LONG>(1), f), "[Unknown SQL type]");
    EXPECT_EQ(Text(3, Bytes<LONG>(1), f), "[Unsupported type]");
    EXPECT_EQ(Text(9, Bytes<LONG>(1), f), "[Unsupported type]");
    // A missing value: the single literal of the missing-value section.
    CString out = "x";
    SqlValueToText(out, 4, 2, 0, 0, nullptr, f);
    EXPECT_EQ(std::string(out), "");
    f.missing = {"(none)"};
    SqlValueToText(out, 4, 2, 0, 0, nullptr, f);
    EXPECT_EQ(std::string(out), "(none)");
    // Two literals are not a single missing-value text, so the result is empty, not "ab" or "a".
    f.missing = {"a", "b"};
    SqlValueToText(out, 4, 2, 0, 0, nullptr, f);
    EXPECT_EQ(std::string(out), "");
    f.valid = FALSE;
    EXPECT_EQ(Text(4, Bytes<std::int16_t>(1), f), ZelGetString(IDS_INVALID_DATA_FORMAT));
}

TEST_F(SqlValueText, ScaleDigitsAndTextPatterns) {
    EXPECT_EQ(std::string(ScaleDigitText("12345", 2)), "123.45");
    EXPECT_EQ(std::string(ScaleDigitText("5", 3)), "0.005");
    EXPECT_EQ(std::string(ScaleDigitText("123", -2)), "12300");
    EXPECT_EQ(std::string(ScaleDigitText("0", -2)), "0");
    // The sign is kept out of the digit count, so "-42" is filled up to "-0.42" like an unsigned
    // number.
    EXPECT_EQ(std::string(ScaleDigitText("-42", 2)), "-0.42");
    f.tokens = {5, 2, 1, 7, 6, 0};
    f.literals = {"-"};
    EXPECT_EQ(std::string(ApplyTextPattern("aBcdef", f, 1, 0)), "Abc-ef");
    f.tokens = {4, 1, 3};
    // The value has two characters and the result four: places of the pattern beyond the end of
    // the value come out as blanks.
    EXPECT_EQ(std::string(ApplyTextPattern("xy", f, 1, 0)), "XY  ");
    EXPECT_EQ(CountTrailingWhiteSpace("a \t\r\n\v\f", 7), 6);
    EXPECT_DOUBLE_EQ(ScaleByPowerOfTen(1234.0, 2), 12.34);
    EXPECT_DOUBLE_EQ(ScaleByPowerOfTen(12.0, -1), 120.0);
}

}  // namespace
