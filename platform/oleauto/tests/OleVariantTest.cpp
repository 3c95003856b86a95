// The automation value's type changes (the conversions the procedure
// statement binds arguments with) and writing through a reference.
#include "OleVariant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The value's text as a test reads it: "type:value".
std::string Shown(const VARIANT& v) {
    switch (v.GetValueType()) {
    case VT_I2: return "I2:" + std::to_string(v.GetI2());
    case VT_I4: return "I4:" + std::to_string(v.GetI4());
    case VT_R4: return "R4:" + std::to_string(v.GetR4());
    case VT_R8: return "R8:" + std::to_string(v.GetR8());
    case VT_DATE: return "DATE:" + std::to_string(v.GetDate());
    case VT_BOOL: return std::string("BOOL:") + (v.GetBool() ? "true" : "false");
    case VT_BSTR: return "BSTR:" + std::string(v.GetBstr());
    case VT_CY: return "CY:" + std::to_string(v.GetCurrency());
    default: return "vt " + std::to_string(v.GetValueType());
    }
}

TEST(OleVariant, ChangesTypeLikeOleWithoutRegardToTheLocale) {
    const struct {
        VARIANT from;
        VARTYPE to;
        HRESULT hr;
        const char* want;   // Shown() of the result
    } cases[] = {
        {VARIANT::Bstr(" 42 "), VT_I4, S_OK, "I4:42"},
        {VARIANT::Bstr("2.5"), VT_R8, S_OK, "R8:2.500000"},   // a point, whatever the locale says
        {VARIANT::Bstr("2,5"), VT_R8, DISP_E_TYPEMISMATCH, nullptr},
        {VARIANT::Bstr("12abc"), VT_I4, DISP_E_TYPEMISMATCH, nullptr},
        {VARIANT::Bstr(""), VT_I2, DISP_E_TYPEMISMATCH, nullptr},
        // Numbers round half to even.
        {VARIANT::R8(2.5), VT_I4, S_OK, "I4:2"},
        {VARIANT::R8(3.5), VT_I4, S_OK, "I4:4"},
        {VARIANT::R8(-2.5), VT_I2, S_OK, "I2:-2"},
        {VARIANT::I4(32767), VT_I2, S_OK, "I2:32767"},
        {VARIANT::I4(32768), VT_I2, DISP_E_OVERFLOW, nullptr},
        {VARIANT::R8(3e9), VT_I4, DISP_E_OVERFLOW, nullptr},
        {VARIANT::R8(1e39), VT_R4, DISP_E_OVERFLOW, nullptr},
        {VARIANT::Currency(123450), VT_R8, S_OK, "R8:12.345000"},
        {VARIANT::Currency(-123450), VT_BSTR, S_OK, "BSTR:-12.345"},
        {VARIANT::Bool(TRUE), VT_I4, S_OK, "I4:-1"},
        {VARIANT::Bstr("TRUE"), VT_BOOL, S_OK, "BOOL:true"},
        {VARIANT(), VT_I4, S_OK, "I4:0"},
        {VARIANT(), VT_BSTR, S_OK, "BSTR:"},
        {VARIANT::R8(0.1), VT_BSTR, S_OK, "BSTR:0.1"},   // the shortest text that reads back
        {VARIANT::R4(0.1f), VT_BSTR, S_OK, "BSTR:0.1"},
        // Dates: days since 30 December 1899, as ISO text.
        {VARIANT::Bstr("2021-03-04"), VT_DATE, S_OK, "DATE:44259.000000"},
        {VARIANT::Date(44259.5), VT_BSTR, S_OK, "BSTR:2021-03-04 12:00:00"},
        {VARIANT::Date(44259), VT_BSTR, S_OK, "BSTR:2021-03-04"},
        {VARIANT::Bstr("2021-02-30"), VT_DATE, DISP_E_TYPEMISMATCH, nullptr},
        {VARIANT::R8(1e7), VT_DATE, DISP_E_OVERFLOW, nullptr},
        // A null and an error value have no other type.
        {VARIANT::Null(), VT_I4, DISP_E_TYPEMISMATCH, nullptr},
        {VARIANT::Null(), VT_BSTR, DISP_E_TYPEMISMATCH, nullptr},
        {VARIANT::Missing(), VT_I4, DISP_E_TYPEMISMATCH, nullptr},
        // Currencies count ten-thousandths.
        {VARIANT::Currency(1), VT_CY, S_OK, "CY:1"},
        {VARIANT::Bstr("1.25"), VT_CY, S_OK, "CY:12500"},
        {VARIANT::I2(3), VT_CY, S_OK, "CY:30000"},
        {VARIANT::Null(), VT_CY, DISP_E_TYPEMISMATCH, nullptr},
    };
    for (const auto& c : cases) {
        VARIANT out = VARIANT::I4(7);
        EXPECT_EQ(VariantChangeType(out, c.from, c.to), c.hr) << Shown(c.from) << " to " << c.to;
        if (c.want != nullptr)
            EXPECT_EQ(Shown(out), c.want) << Shown(c.from);
        else
            EXPECT_EQ(Shown(out), "I4:7") << "a failed change leaves the destination: " << Shown(c.from);
    }
}

TEST(OleVariant, AReferenceReadsAndWritesTheClientsValue) {
    VARIANT client = VARIANT::Bstr("in");
    const VARIANT reference = VARIANT::ByRef(client);
    EXPECT_EQ(reference.GetType(), VT_BYREF | VT_BSTR);
    EXPECT_EQ(std::string(reference.GetBstr()), "in");

    // A copy of the reference (what a member keeps of its argument) still
    // writes into the client's value, which takes the new type.
    VARIANT kept = reference;
    kept.Assign(VARIANT::I4(5));
    EXPECT_EQ(client.GetType(), VT_I4);
    EXPECT_EQ(client.GetI4(), 5);
    EXPECT_EQ(reference.GetType(), VT_BYREF | VT_I4);

    // Conversions read through the reference; a by-value destination gets
    // a value.
    VARIANT text;
    ASSERT_EQ(VariantChangeType(text, reference, VT_BSTR), S_OK);
    EXPECT_EQ(text.GetType(), VT_BSTR);
    EXPECT_EQ(std::string(text.GetBstr()), "5");

    // A value assigned into a value is a plain copy.
    VARIANT plain;
    plain.Assign(reference);
    EXPECT_FALSE(plain.IsByRef());
    EXPECT_EQ(plain.GetI4(), 5);
}

}  // namespace
