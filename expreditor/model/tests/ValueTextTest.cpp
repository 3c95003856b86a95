// The checks of literal value texts and the type mappings.
#include "expreditor/model/ValueText.h"
#include "expreditor/model/ValueTypeNames.h"

#include "ZelStrings.h"
#include "ZelSupport.h"

#include <gtest/gtest.h>

TEST(ValueText, ConstantTextsByType) {
    // A point is accepted as decimal sign under either separator, a comma only when it is the
    // separator. Dates here use slashes and a year of two or four digits, so "200/1/1" fails. An
    // hour may have one digit but minutes need two, and a fraction of three digits passes where
    // two do not. Interval days are parted from the time by a blank, and "1234" days are refused.
    struct Case {
        const char* text;
        int type;
        char separator;
        BOOL valid;
    } cases[] = {
        {"3,5", 2, ',', TRUE},    {"3.5", 2, ',', TRUE},        {"3.5", 2, '.', TRUE},
        {"3,5", 2, '.', FALSE},   {" 12 ", 2, '.', TRUE},       {"", 2, '.', FALSE},
        {"1e3", 2, '.', TRUE},    {"12a", 2, '.', FALSE},       {"anything", 3, '.', TRUE},
        {"2000/1/31", 4, '.', TRUE}, {"00/12/31", 4, '.', TRUE}, {"2000-01-31", 4, '.', FALSE},
        {"200/1/1", 4, '.', FALSE}, {"2000/1/311", 4, '.', FALSE}, {"2000/13/1", 4, '.', FALSE},
        {"2000/1/32", 4, '.', FALSE}, {"9:05:00", 5, '.', TRUE},  {"23:59:59.125", 5, '.', TRUE},
        {"9:5:00", 5, '.', FALSE},  {"12:00:00.50", 5, '.', FALSE}, {"2000/1/31 12:30:00", 6, '.', TRUE},
        {"2000/1/31", 6, '.', FALSE}, {"3 12:00:00", 7, '.', TRUE}, {"3:12:00:00", 7, '.', FALSE},
        {"1234 12:00:00", 7, '.', FALSE}, {"1", 1, '.', FALSE},  {"x", 8, '.', FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidConstantText(c.text, c.type, c.separator), c.valid) << c.text << " type " << c.type;
    // Type 3 took any text above, but a null pointer is still refused.
    EXPECT_FALSE(IsValidConstantText(nullptr, 3, '.'));
}

TEST(ValueText, NumbersReadTheSameInEveryLocale) {
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied at once, because a later setlocale call may overwrite the string that the
    // pointer refers to.
    const std::string restore = saved ? saved : "C";
    // Where the German locale is not installed the checks still run, but under "C", whose decimal
    // sign is a point anyway.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(IsNumberText("3.5"));
    EXPECT_TRUE(IsNumericText("2.25"));
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, restore.c_str());
}

TEST(ValueText, TrimAndShapes) {
    EXPECT_EQ(std::string(TrimValueText("  a b \t").value().GetString()), "a b");
    // A value comes back only if trimming changed the text and left something. "ab" and a text of
    // blanks both give none, so the two cases cannot be told apart by the result.
    EXPECT_FALSE(TrimValueText("ab").has_value());
    EXPECT_FALSE(TrimValueText("   ").has_value());
    // Leading blanks are allowed and trailing ones are not. An empty text counts as numeric here,
    // although IsValidConstantText refuses it as a number.
    EXPECT_TRUE(IsNumericText(" 12"));
    EXPECT_FALSE(IsNumericText("12 "));
    EXPECT_TRUE(IsNumericText(""));
    EXPECT_TRUE(IsBracedText("{x}"));
    EXPECT_FALSE(IsBracedText("{x"));
    EXPECT_TRUE(IsDateLiteralShape("2000-01-31"));
    EXPECT_TRUE(IsTimeLiteralShape("12:30:00"));
    EXPECT_TRUE(IsDateTimeLiteralShape("2000-01-31 12:30:00"));
    EXPECT_FALSE(IsDateTimeLiteralShape("2000-01-31X12:30:00"));
}

TEST(ValueText, IntervalLiteralFieldsInRange) {
    EXPECT_TRUE(IsIntervalLiteralText("1:23:59:59.999", ':'));
    // The days go up to the largest unsigned 32-bit number, while hours stop at 23, minutes and
    // seconds at 59 and the fraction at 999.
    EXPECT_TRUE(IsIntervalLiteralText("4294967295:0:0:0", ':'));
    EXPECT_FALSE(IsIntervalLiteralText("1:24:00:00", ':'));
    EXPECT_FALSE(IsIntervalLiteralText("1:23:60:00", ':'));
    EXPECT_FALSE(IsIntervalLiteralText("1:23:59:60", ':'));
    EXPECT_FALSE(IsIntervalLiteralText("1:23:59:59.1000", ':'));
    // The second argument is the sign between days and hours only; the time behind it keeps its
    // colons.
    EXPECT_FALSE(IsIntervalLiteralText("1 23:59:59", ':'));
    EXPECT_TRUE(IsIntervalLiteralText("1 23:59:59", ' '));
}

TEST(ValueText, TypesOfMasksAndColumnCodes) {
    // Two pairs resolve to one type: 4 with 6 gives 4, and 2 with 7 gives 2. A further type in the
    // mask makes it ambiguous and gives 0, and a single bit gives its own type.
    EXPECT_EQ(ResolveTypeOfMask((1 << 4) | (1 << 6)), 4);
    EXPECT_EQ(ResolveTypeOfMask((1 << 4) | (1 << 5) | (1 << 6)), 0);
    EXPECT_EQ(ResolveTypeOfMask((1 << 2) | (1 << 7)), 2);
    EXPECT_EQ(ResolveTypeOfMask((1 << 2) | (1 << 7) | (1 << 3)), 0);
    EXPECT_EQ(ResolveTypeOfMask(1 << 8), 8);
    // The index is the column code and the entry its expression type; 0 means that the code has
    // none, which is also the answer for a code beyond the table.
    const int expected[20] = {0, 3, 3, 3, 2, 2, 2, 2, 2, 0, 0, 2, 4, 5, 6, 7, 0, 8, 8, 0};
    for (int code = 0; code < 20; ++code) EXPECT_EQ(ColumnTypeToExprType(static_cast<WORD>(code)), expected[code]) << code;
    EXPECT_EQ(ColumnTypeToExprType(0xFFFF), 0);
}

TEST(ValueTypeNames, NamesTypesAndMasks) {
    if (!ZelResourcesLoaded()) ZelSupportInit(nullptr);
    TokenToString names;
    // Types 1 and 8 share the first name, so that name cannot be turned back into one definite
    // type.
    EXPECT_EQ(names.GetName(1), names.GetNameAt(0));
    EXPECT_EQ(names.GetName(8), names.GetNameAt(0));
    EXPECT_EQ(names.GetType(names.GetNameAt(2).GetString()), 4);
    CString upper = names.GetNameAt(2);
    upper.MakeUpper();
    // The lookup by name is case-sensitive: the upper-case form of a known name finds nothing and
    // gives 0, as does a null pointer.
    EXPECT_EQ(names.GetType(upper.GetString()), 0);
    EXPECT_EQ(names.GetType(nullptr), 0);
    // The lowest type in the mask wins, whatever the order in which the bits are written.
    EXPECT_EQ(names.FirstTypeInMask((1 << 4) | (1 << 2)), 2);
    for (int i = 0; i < TokenToString::kCount; ++i) EXPECT_FALSE(names.GetNameAt(i).IsEmpty());
}
