// The owned automation value and the helpers through which every wrapper
// copies its VARIANT arguments, tests their kind and converts them, so that
// a missing argument, an integer and a text mean the same everywhere.
//
// The missing argument is VT_ERROR holding DISP_E_PARAMNOTFOUND (what a
// client passes for an omitted optional argument); another error value is a
// present argument of the wrong kind.
#pragma once

#include "CString.h"
#include "CTime.h"
#include "OleDispatch.h"
#include "OleVariant.h"

class AutoVariant {
public:
    // The missing argument.
    AutoVariant() : m_value(VARIANT::Missing()) {}
    explicit AutoVariant(const CString& text) : m_value(VARIANT::Bstr(text)) {}
    explicit AutoVariant(const char* lpszText) : m_value(VARIANT::Bstr(lpszText)) {}
    explicit AutoVariant(long n) : m_value(VARIANT::I4(static_cast<LONG>(n))) {}
    explicit AutoVariant(short n) : m_value(VARIANT::I2(n)) {}
    explicit AutoVariant(float f) : m_value(VARIANT::R4(f)) {}
    explicit AutoVariant(double d) : m_value(VARIANT::R8(d)) {}
    // -1 for any non-zero value.
    static AutoVariant FromBool(BOOL b) { return AutoVariant(VARIANT::Bool(b)); }
    static AutoVariant FromStatus(SCODE scode) { return AutoVariant(VARIANT::Error(scode)); }
    static AutoVariant FromCurrency(LONGLONG tenThousandths) { return AutoVariant(VARIANT::Currency(tenThousandths)); }
    explicit AutoVariant(const COleDateTime& when) : m_value(VARIANT::Date(static_cast<DATE>(when))) {}
    // A reference is added.
    explicit AutoVariant(IDispatch* pDispatch) : m_value(VARIANT::Dispatch(pDispatch)) {}
    explicit AutoVariant(IUnknown* pUnknown) : m_value(VARIANT::Unknown(pUnknown)) {}
    explicit AutoVariant(const VARIANT& value) { m_value.Assign(value); }

    const VARIANT& Get() const { return m_value; }
    operator const VARIANT&() const { return m_value; }
    // Back to the missing argument (releases what the value held).
    void Clear() { m_value = VARIANT::Missing(); }
    // Takes over the other value.
    void Assign(const VARIANT& other) {
        m_value = VARIANT();
        m_value.Assign(other);
    }

private:
    VARIANT m_value;
};

// An owned copy of an argument with its references followed.
AutoVariant CopyArgument(const VARIANT& argument);
// The value a reference to a VARIANT leads to, else the argument itself.
const VARIANT& CopyArgumentShallow(const VARIANT& argument);

// Conversions: TRUE and the output on success; FALSE and the output
// unchanged when the value does not convert.
BOOL VariantToShort(const VARIANT& v, short& out);
BOOL VariantToLong(const VARIANT& v, long& out);
BOOL VariantToBool(const VARIANT& v, BOOL& out);   // -1 or 0
BOOL VariantToFloat(const VARIANT& v, float& out);
BOOL VariantToDouble(const VARIANT& v, double& out);
BOOL VariantToString(const VARIANT& v, CString& out);
BOOL VariantToDate(const VARIANT& v, COleDateTime& out);
BOOL VariantToCurrency(const VARIANT& v, LONGLONG& outTenThousandths);
BOOL VariantToUnknown(const VARIANT& v, IUnknown*& out);   // no reference added

// Tests.
BOOL VariantIsType(const VARIANT& v, VARTYPE vt);
BOOL VariantIsByRef(const VARIANT& v);
BOOL VariantIsMissing(const VARIANT& v);
BOOL VariantIsInteger(const VARIANT& v);
BOOL VariantIsReal(const VARIANT& v);
BOOL VariantIsString(const VARIANT& v);
BOOL VariantIsEmptyString(const VARIANT& v);
// The object of VT_DISPATCH, direct or by reference (no reference added).
BOOL VariantGetDispatch(const VARIANT& v, IDispatch*& out);
