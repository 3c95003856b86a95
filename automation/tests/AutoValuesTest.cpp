// The VARIANT helpers and the argument conversions of the automation
// members.
#include <gtest/gtest.h>

#include "AutoErrors.h"
#include "AutoVariant.h"

namespace {

// Pins down how variants are classified and converted, first through the VARIANT helpers and then
// through the argument functions, which also take a position and a flag. A conversion reports
// success by its return value and writes its result to an output parameter, so several tests seed
// that output to see what a failure does to it. The last tests cover the position offset for
// forwarded arguments and the digit encoding of translated text.
TEST(AutoVariantTest, MissingIntegerAndStringKinds) {
    VARIANT missing = VARIANT::Missing();
    EXPECT_TRUE(VariantIsMissing(AutoVariant()));
    EXPECT_TRUE(VariantIsMissing(VARIANT::ByRef(missing)));
    EXPECT_FALSE(VariantIsMissing(VARIANT::Error(E_FAIL)));

    struct Case {
        VARIANT value;
        BOOL integer;
        short asShort;   // what VariantToShort gives (0: no conversion)
    };
    // Being an integer and fitting a short are separate questions: 40000 is an integer but exceeds
    // 32767, so it does not convert, while the string "31" converts without being one.
    const Case cases[] = {
        {VARIANT::UI1(7), TRUE, 7},          {VARIANT::I1(-3), TRUE, -3},     {VARIANT::I2(12), TRUE, 12},
        {VARIANT::I4(40000), TRUE, 0},       {VARIANT::R8(2.5), FALSE, 2},    {VARIANT::Bool(TRUE), FALSE, -1},
        {VARIANT::Bstr("31"), FALSE, 31},    {VARIANT::Bstr("x"), FALSE, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VariantIsInteger(c.value), c.integer);
        // Starts at 0 for each row, so no value carries over from the row before; as 0 also marks
        // a failure, no row may expect a successful conversion to 0.
        short n = 0;
        const BOOL converted = VariantToShort(c.value, n);
        EXPECT_EQ(converted, c.asShort != 0 ? TRUE : FALSE);
        EXPECT_EQ(n, c.asShort);
    }
    EXPECT_TRUE(VariantIsEmptyString(AutoVariant()));
    EXPECT_TRUE(VariantIsEmptyString(AutoVariant("")));
    EXPECT_FALSE(VariantIsEmptyString(AutoVariant(" ")));
    EXPECT_EQ(AutoVariant::FromBool(5).Get().GetI2(), VARIANT_TRUE);
    IDispatch* pDispatch = nullptr;
    // The variant's type decides, not its pointer: both hold null, yet only the Dispatch kind
    // succeeds.
    EXPECT_FALSE(VariantGetDispatch(VARIANT::Unknown(nullptr), pDispatch));
    EXPECT_TRUE(VariantGetDispatch(VARIANT::Dispatch(nullptr), pDispatch));
}

TEST(AutoVariantTest, ConversionsLeaveTheOutputOnFailure) {
    CString text = "kept";
    EXPECT_TRUE(VariantToString(VARIANT::I4(42), text));
    EXPECT_EQ(text, "42");
    long n = 9;
    EXPECT_FALSE(VariantToLong(VARIANT::Bstr("forty"), n));
    EXPECT_EQ(n, 9);
    LONGLONG cy = 0;
    EXPECT_TRUE(VariantToCurrency(VARIANT::R8(1.25), cy));
    // Currency is an integer count of ten-thousandths: 1.25 * 10000 = 12500.
    EXPECT_EQ(cy, 12500);
}

TEST(AutoArgumentsTest, PresenceAndConversions) {
    VARIANT omitted = VARIANT::Missing();
    EXPECT_FALSE(IsArgumentPresent(&omitted));
    // A plain integer holding the "not found" code counts as absent too, even though its type is
    // not an error.
    VARIANT looksMissing = VARIANT::I4(DISP_E_PARAMNOTFOUND);
    EXPECT_FALSE(IsArgumentPresent(&looksMissing));

    VARIANT big = VARIANT::Bstr("100000");
    long n = 0;
    EXPECT_TRUE(ArgumentToLong(&big, &n, 1, TRUE));
    EXPECT_EQ(n, 100000);
    short s = 0;
    // 100000 fits a long but not a short. With FALSE as last argument the failure is only
    // returned; with TRUE it is thrown, and the text names the position.
    EXPECT_FALSE(ArgumentToShort(&big, &s, 1, FALSE));
    try {
        ArgumentToShort(&big, &s, 3, TRUE);
        FAIL() << "a bad argument must raise";
    } catch (const CatalogAutomationError& e) {
        EXPECT_EQ(e.GetNumber(), AUTO_ERROR_ARGUMENT);
        EXPECT_NE(e.GetDescription().Find("3"), -1);
    }

    CString text = "unchanged";
    VARIANT five = VARIANT::I4(5);
    EXPECT_FALSE(ArgumentToString(&five, &text, 1, FALSE));   // no coercion
    // An omitted argument returns FALSE without raising, even with TRUE passed.
    EXPECT_FALSE(ArgumentToString(&omitted, &text, 1, TRUE));
    EXPECT_EQ(text, "unchanged");

    VARIANT yes = VARIANT::Bool(TRUE);
    VARIANT two = VARIANT::I2(2);
    BOOL b = 0;
    EXPECT_TRUE(ArgumentToBool(&yes, &b, 1, TRUE));
    // A Bool yields -1 but the integer 2 yields 1, so test the result against zero, not against
    // TRUE.
    EXPECT_EQ(b, -1);
    EXPECT_TRUE(ArgumentToBool(&two, &b, 1, TRUE));
    EXPECT_EQ(b, 1);
}

// A member forwarding its arguments 8 to 11 as 2 to 5 reports its own
// positions, and the offset is gone after the nested call failed.
TEST(AutoArgumentsTest, ForwardedArgumentsReportTheOuterPosition) {
    auto positionOf = [](const CatalogAutomationError& e) { return e.GetDescription(); };
    try {
        // 5 + 6 = 11. Unwinding destroys this scope before the handler runs, so the error must
        // already carry the shifted position.
        AutomationArgumentOffsetScope forwarded(6);
        ThrowAutomationArgumentError(5);
    } catch (const CatalogAutomationError& e) {
        EXPECT_NE(positionOf(e).Find("11"), -1) << positionOf(e).GetString();
    }
    EXPECT_EQ(GetAutomationArgumentOffset(), 0);
    try {
        ThrowAutomationArgumentError(4);
    } catch (const CatalogAutomationError& e) {
        EXPECT_NE(positionOf(e).Find("4"), -1);
        // A leftover offset of 6 would turn 4 into 10.
        EXPECT_EQ(positionOf(e).Find("10"), -1);
    }
}

TEST(AutoArgumentsTest, TranslatedTextTravelsAsFourCharacterGroups) {
    // A stand-in translator: mode 1 adds, mode 2 subtracts.
    auto shift = [](CString& text, int nMode) {
        std::string s(text.GetString(), static_cast<size_t>(text.GetLength()));
        for (char& c : s) c = static_cast<char>(c + (nMode == 1 ? 10 : -10));
        text = CString(s.c_str(), static_cast<int>(s.size()));
    };
    CString digits;
    EncodeTranslatedText(CString("A\xF1"), digits, shift);
    // 'A' + 10 = 75; 0xF1 + 10 = 0xFB, -5 as a signed byte.
    EXPECT_EQ(digits, "0075-005");
    CString back;
    ASSERT_TRUE(DecodeTranslatedText(digits, back, shift));
    EXPECT_EQ(back, "A\xF1");
    // Three characters do not fill a group of four, so decoding fails.
    EXPECT_FALSE(DecodeTranslatedText("007", back, shift));
}

}  // namespace
