// Variant parameters: values read and written in place, through references,
// with the type changes of automation.
#include "layout/props/VariantParam.h"

#include <gtest/gtest.h>

namespace {

TEST(VariantParam, AReferenceToAnIntegerReadAsDoubleBecomesAReferenceToADouble) {
    VARIANT target = VARIANT::I4(42);
    // The reference holds the address of target, so a conversion asked for through param has to
    // change the type of both variants together, or the reference would describe its target
    // wrongly.
    VARIANT reference = VARIANT::ByRef(target);
    VariantParam param(&reference);
    EXPECT_DOUBLE_EQ(param.GetDouble(), 42.0);
    EXPECT_EQ(reference.GetType(), VT_BYREF | VT_R8);
    EXPECT_EQ(target.GetType(), VT_R8);
    // A getter is not a passive read: asking for a long turns the stored double back into VT_I4,
    // so the order of these calls decides which types are seen.
    EXPECT_EQ(param.GetLong(), 42);
    EXPECT_EQ(target.GetType(), VT_I4);
}

TEST(VariantParam, ATextThatIsNoNumberAnswersZeroAndKeepsItsType) {
    VARIANT text = VARIANT::Bstr("north");
    VariantParam param(&text);
    // The failed conversions must leave the text in place, since the last line still reads it as a
    // string.
    EXPECT_EQ(param.GetLong(), 0);
    EXPECT_EQ(param.GetShort(), 0);
    EXPECT_DOUBLE_EQ(param.GetFloat(), 0.0);
    EXPECT_FALSE(param.GetBool());
    EXPECT_EQ(text.GetType(), VT_BSTR);
    EXPECT_EQ(text.GetBstr(), "north");
    EXPECT_EQ(param.GetString(), "north");
}

TEST(VariantParam, GettersConvertWhatAutomationConverts) {
    VARIANT value = VARIANT::Bstr("12");
    VariantParam param(&value);
    EXPECT_EQ(param.GetShort(), 12);
    EXPECT_EQ(value.GetType(), VT_I2);
    // By now the value holds the number 12, so this call turns it into text again, and GetBool
    // then reads "12" as true.
    EXPECT_EQ(param.GetString(), "12");
    EXPECT_TRUE(param.GetBool());
    VARIANT floating = VARIANT::R8(2.5);
    param.Attach(&floating);
    EXPECT_DOUBLE_EQ(param.GetFloat(), 2.5);
    // The same address comes back, so param works on the caller's variant and not on a copy.
    EXPECT_EQ(param.GetVariant(), &floating);
    VariantParam unbound;
    // A param bound to no variant answers zero, yet it does not count as null.
    EXPECT_EQ(unbound.GetLong(), 0);
    EXPECT_FALSE(unbound.IsNull());
}

TEST(VariantParam, SettersWriteThroughAReferenceAndKeepIt) {
    VARIANT target = VARIANT::I2(1);
    VARIANT reference = VARIANT::ByRef(target);
    VariantParam param(&reference);
    // Storing text in a short changes the target to VT_BSTR and the reference's type with it,
    // while VT_BYREF stays set.
    param.SetString("first");
    EXPECT_EQ(reference.GetType(), VT_BYREF | VT_BSTR);
    EXPECT_EQ(target.GetBstr(), "first");
    // The new text replaces the old one (nothing leaks, nothing is freed
    // twice: the sanitizers watch).
    param.SetString("second, longer than the first");
    EXPECT_EQ(target.GetBstr(), "second, longer than the first");
    param.SetLong(7);
    EXPECT_EQ(reference.GetType(), VT_BYREF | VT_I4);
    EXPECT_EQ(target.GetI4(), 7);
    param.SetShort(-3);
    EXPECT_EQ(target.GetType(), VT_I2);
    param.SetFloat(1.5f);
    EXPECT_EQ(target.GetType(), VT_R4);
    param.SetDouble(0.25);
    EXPECT_EQ(reference.GetType(), VT_BYREF | VT_R8);
    EXPECT_DOUBLE_EQ(target.GetR8(), 0.25);
}

TEST(VariantParam, TruthValuesAndNullLiveInTheVariantItself) {
    VARIANT value = VARIANT::Bstr("text");
    VariantParam param(&value);
    param.SetTrue();
    EXPECT_EQ(value.GetType(), VT_BOOL);
    EXPECT_TRUE(param.GetBool());
    param.SetFalse();
    EXPECT_FALSE(param.GetBool());
    EXPECT_FALSE(param.IsNull());
    param.SetNull();
    EXPECT_TRUE(param.IsNull());
    VARIANT copy;
    param.CopyTo(&copy);
    EXPECT_EQ(copy.GetType(), VT_NULL);
    // A null converts to nothing: the getters answer their empty values.
    EXPECT_EQ(param.GetLong(), 0);
    // Reading a long from the null must not turn it into VT_I4.
    EXPECT_TRUE(param.IsNull());
}

}  // namespace
