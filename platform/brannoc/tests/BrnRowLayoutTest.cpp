// Encodings of the row layout, checked byte by byte.
#include "BrnRowLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Encodes one value into a buffer of exactly shape.length bytes. EXPECT_TRUE is used because the
// ASSERT macros cannot stand in a function that returns a value; after a failure the caller still
// compares the buffer.
std::vector<BYTE> Encode(const BrnTypeShape& shape, const BrnValue& v) {
    std::vector<BYTE> out(shape.length);
    std::string err;
    bool cut;
    EXPECT_TRUE(BrnEncodeValue(shape, v, out.data(), err, cut)) << err;
    return out;
}

TEST(BrnRowLayout, DeclaredTypesGiveShapes) {
    struct Case { const char* decl; SHORT type; DWORD length; SHORT precision; SHORT scale; };
    // The lengths are bytes in the row. VARCHAR(40) takes 40 + 2 for its length. A decimal takes
    // half a byte for each digit and for the sign: DECIMAL(9,2) needs ten halves, so 5 bytes, and
    // NUMERIC(10, 3) needs eleven, rounded up to 6. VARCHAR(40000) gets the same eight-byte long
    // text shape as CLOB.
    const Case cases[] = {
        {"CHAR(5)", BRN_TYPE_CHAR, 5, 0, 0},
        {"varchar(40)", BRN_TYPE_VARCHAR, 42, 0, 0},
        {"TEXT", BRN_TYPE_VARCHAR, BRN_UNBOUNDED_TEXT_BYTES + 2, 0, 0},
        {"CLOB", BRN_TYPE_LONGTEXT, 8, 0, 0},
        {"BLOB", BRN_TYPE_BLOB, 8, 0, 0},
        {"SMALLINT", BRN_TYPE_SMALLINT, 2, 0, 0},
        {"INT", BRN_TYPE_INTEGER, 4, 0, 0},
        {"INTEGER", BRN_TYPE_BIGINT, 8, 0, 0},
        {"BOOLEAN", BRN_TYPE_INTEGER, 1, 0, 0},
        {"DECIMAL(9,2)", BRN_TYPE_DECIMAL, 5, 9, 2},
        {"NUMERIC(10, 3)", BRN_TYPE_DECIMAL, 6, 10, 3},
        {"REAL", BRN_TYPE_DOUBLE, 8, 0, 0},
        {"FLOAT4", BRN_TYPE_REAL, 4, 0, 0},
        {"DATE", BRN_TYPE_DATE, 4, 0, 0},
        {"TIME", BRN_TYPE_TIME, 4, 0, 0},
        {"TIMESTAMP", BRN_TYPE_TIMESTAMP, 8, 0, 0},
        {"INTERVAL", BRN_TYPE_INTERVAL, 8, 0, 0},
        {"VARCHAR(40000)", BRN_TYPE_LONGTEXT, 8, 0, 0},
    };
    for (const Case& c : cases) {
        BrnTypeShape s = BrnShapeOfDeclaredType(c.decl);
        EXPECT_EQ(s.sqlType, c.type) << c.decl;
        EXPECT_EQ(s.length, c.length) << c.decl;
        EXPECT_EQ(s.precision, c.precision) << c.decl;
        EXPECT_EQ(s.scale, c.scale) << c.decl;
    }
}

// Copies the number in the machine's own byte order, which is the low byte first on a
// little-endian machine.
std::vector<BYTE> Le32(std::int32_t v) {
    std::vector<BYTE> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

// Builds the eight bytes of a timestamp or an interval: the date or the day count first, then the
// time of day.
std::vector<BYTE> Le32Pair(std::int32_t a, std::int32_t b) {
    std::vector<BYTE> x = Le32(a), y = Le32(b);
    x.insert(x.end(), y.begin(), y.end());
    return x;
}

TEST(BrnRowLayout, ValuesEncodeIntoTheirLayouts) {
    struct Case { BrnTypeShape shape; BrnValue value; std::vector<BYTE> bytes; };
    // Times are written as hhmmss and three digits of milliseconds, so 14:52:07.5 is 145207500. A
    // packed decimal ends in its sign, D for minus and C for plus: -123.45 becomes 12 34 5D, and
    // 12.3 in three bytes gets leading zeros, 00 12 3C. A month in an interval counts as 30 days,
    // so 1 mon 2 days is 32.
    const std::vector<Case> cases = {
        {BrnShapeOf(BRN_TYPE_CHAR, 4), BrnValue::MakeText("ab"), {'a', 'b', ' ', ' '}},
        {BrnShapeOf(BRN_TYPE_VARCHAR, 4), BrnValue::MakeText("abc"), {3, 0, 'a', 'b', 'c', 0}},
        {BrnShapeOf(BRN_TYPE_SMALLINT), BrnValue::MakeInt(-2), {0xFE, 0xFF}},
        {BrnShapeOf(BRN_TYPE_INTEGER), BrnValue::MakeText("258"), {2, 1, 0, 0}},
        {BrnShapeOf(BRN_TYPE_INTEGER, 1), BrnValue::MakeText("t"), {1}},
        {BrnShapeOf(BRN_TYPE_DECIMAL, 0, 5, 2), BrnValue::MakeText("-123.45"), {0x12, 0x34, 0x5D}},
        {BrnShapeOf(BRN_TYPE_DECIMAL, 0, 4, 1), BrnValue::MakeReal(12.25), {0x00, 0x12, 0x3C}},  // rounded to 12.3
        {BrnShapeOf(BRN_TYPE_DATE), BrnValue::MakeText("2021-03-01"), Le32(20210301)},
        {BrnShapeOf(BRN_TYPE_TIME), BrnValue::MakeText("14:52:07.5"), Le32(145207500)},
        // -(1 day 2 hours) is two days back plus 22 hours.
        {BrnShapeOf(BRN_TYPE_INTERVAL), BrnValue::MakeText("-1 days -02:00:00"), Le32Pair(-2, 220000000)},
        {BrnShapeOf(BRN_TYPE_INTERVAL), BrnValue::MakeText("1 mon 2 days 03:04:05"), Le32Pair(32, 30405000)},
        {BrnShapeOf(BRN_TYPE_TIMESTAMP), BrnValue::MakeText("1995-04-09 14:52:00+00"), Le32Pair(19950409, 145200000)},
    };
    for (const Case& c : cases) EXPECT_EQ(Encode(c.shape, c.value), c.bytes) << c.shape.sqlType;
}

TEST(BrnRowLayout, UnrepresentableValuesFail) {
    struct Case { BrnTypeShape shape; BrnValue value; };
    // The reasons differ: 40000 is above the 32767 of a SMALLINT, 1234 has a digit too many for
    // precision 3, 30 February and hour 25 do not exist, and the long interval counts go out of
    // range. Others have an unknown unit or text left over after the value.
    const Case cases[] = {
        {BrnShapeOf(BRN_TYPE_SMALLINT), BrnValue::MakeInt(40000)},
        {BrnShapeOf(BRN_TYPE_INTEGER), BrnValue::MakeText("12x")},
        {BrnShapeOf(BRN_TYPE_DECIMAL, 0, 3, 0), BrnValue::MakeText("1234")},
        {BrnShapeOf(BRN_TYPE_DATE), BrnValue::MakeText("2021-02-30")},
        {BrnShapeOf(BRN_TYPE_TIME), BrnValue::MakeText("25:00")},
        {BrnShapeOf(BRN_TYPE_INTERVAL), BrnValue::MakeText("999999999 years 999999999 years")},
        {BrnShapeOf(BRN_TYPE_INTERVAL), BrnValue::MakeText("3 fortnights")},
        {BrnShapeOf(BRN_TYPE_INTERVAL), BrnValue::MakeText("99999999999:00:00")},
        {BrnShapeOf(BRN_TYPE_TIMESTAMP), BrnValue::MakeText("2020-01-01 10:00 junk")},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> out(c.shape.length);
        std::string err;
        bool cut;
        EXPECT_FALSE(BrnEncodeValue(c.shape, c.value, out.data(), err, cut)) << c.shape.sqlType;
        // A refusal must also carry a reason.
        EXPECT_FALSE(err.empty());
    }
}

TEST(BrnRowLayout, TextIsCutAtCharacterBoundaries) {
    BrnTypeShape s = BrnShapeOf(BRN_TYPE_VARCHAR, 3);
    std::vector<BYTE> out(s.length);
    std::string err;
    bool cut = false;
    // The text has five bytes, one for "a" and two for each accented letter, against a limit of
    // three. Cutting is not a failure: the call succeeds and reports the loss through cut alone.
    ASSERT_TRUE(BrnEncodeValue(s, BrnValue::MakeText("a\xC3\xA9\xC3\xA9"), out.data(), err, cut));
    EXPECT_TRUE(cut);
    EXPECT_EQ(out[0], 3);  // "a" and one two-byte character
}

TEST(BrnRowLayout, ComparisonFollowsValues) {
    // Packs a DECIMAL(5,2), whose five digits and sign fill three bytes.
    auto dec = [](const char* t) {
        std::vector<BYTE> b(3);
        EXPECT_TRUE(BrnPackDecimal(t, 5, 2, b.data(), 3));
        return b;
    };
    // Comparing raw bytes would give the wrong order here: -5.00 packs as 00 50 0D and 1.00 as 00
    // 10 0C. The next check covers two negatives, where the larger digits are the smaller value.
    EXPECT_LT(BrnCompareValues(BRN_TYPE_DECIMAL, 3, dec("-5.00").data(), dec("1.00").data()), 0);
    EXPECT_GT(BrnCompareValues(BRN_TYPE_DECIMAL, 3, dec("-1.00").data(), dec("-5.00").data()), 0);
    EXPECT_EQ(BrnCompareValues(BRN_TYPE_DECIMAL, 3, dec("0").data(), dec("-0.00").data()), 0);
    BYTE a[4] = {'a', 'b', ' ', ' '}, b[4] = {'a', 'b', 'c', ' '};
    EXPECT_LT(BrnCompareValues(BRN_TYPE_CHAR, 4, a, b), 0);
    // The dates are equal, so the second number, the time, has to decide.
    LONG d1[2] = {20200101, 5}, d2[2] = {20200101, 7};
    EXPECT_LT(BrnCompareValues(BRN_TYPE_TIMESTAMP, 8, d1, d2), 0);
    // The scale is passed in because the packed bytes hold no decimal point.
    EXPECT_EQ(BrnUnpackDecimal(dec("-123.45").data(), 3, 2), "-123.45");
}

}  // namespace
