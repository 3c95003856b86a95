/*
 * Builds VARIANT values, keeps the reference counts of the interfaces they hold and converts them
 * between types. VariantChangeType picks a helper by the target type; the integer, real and
 * currency helpers mostly get their input through NumberOf, which reduces a source to a double,
 * while text has its own formatter for each kind. Each helper checks the range before it builds a
 * value, and the destination is written only when the conversion succeeds. Copies and assignments
 * of a value share its interface by adding a reference.
 */
#include "OleVariant.h"

#include "OleDispatch.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

// The range of a DATE: 1 January 100 to 31 December 9999.
constexpr double kFirstDate = -657434.0;
// An exclusive bound: 31 December 9999 is day 2958465, so comparing with less-than keeps every
// time of day on that date.
constexpr double kLastDate = 2958466.0;

// The caller checks the range first, so the narrowing casts keep the value. Types other than VT_I2
// and VT_I4 give a Boolean.
VARIANT MakeInteger(VARTYPE vt, LONGLONG n) {
    switch (vt) {
    case VT_I2: return VARIANT::I2(static_cast<SHORT>(n));
    case VT_I4: return VARIANT::I4(static_cast<LONG>(n));
    default: return VARIANT::Bool(n != 0 ? TRUE : FALSE);
    }
}

std::string_view Trimmed(const CString& text) {
    // The view points into the string's own buffer, so it is valid only while text exists
    // unchanged.
    std::string_view s(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A number written in the text, whole: FALSE when the text holds anything else.
BOOL ParseNumber(const CString& text, double& d) {
    std::string_view s = Trimmed(text);
    // from_chars accepts a minus sign but no plus sign, so a leading plus has to go first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return FALSE;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    // Requires the parse to reach the end: "12abc" stops after 12 and fails, though d may already
    // hold 12, so callers must ignore d on FALSE. The finite test refuses "inf" and "nan", which
    // from_chars reads as numbers.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(d) ? TRUE : FALSE;
}

CString RealText(double d, bool single) {
    char buf[64];
    // Narrowing first gives the shortest text for a float: 0.1f prints as "0.1", whereas its
    // widened double would show the extra digits.
    const auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(d))
                          : std::to_chars(buf, buf + sizeof buf, d);
    // to_chars writes no terminating null, so the string is built from the range up to r.ptr.
    return CString(std::string(buf, r.ptr).c_str());
}

CString DateText(DATE date) {
    const COleDateTime when(date);
    // 36526.5 is shown with its time, 36526.0 as the date alone. Comparing with floor also finds a
    // fraction in negative dates.
    const bool timeOfDay = date != std::floor(date);
    return when.Format(timeOfDay ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%d");
}

// For example, -12500 has the magnitude 12500, giving "-1" and the fraction 2500, which is cut to
// 25 with two digits: "-1.25".
CString CurrencyText(LONGLONG tenThousandths) {
    CString text;
    // Negated as unsigned, because the most negative LONGLONG has no positive counterpart and
    // signed negation would overflow.
    const unsigned long long magnitude =
        tenThousandths < 0 ? 0ull - static_cast<unsigned long long>(tenThousandths) : static_cast<unsigned long long>(tenThousandths);
    text.Format("%s%llu", tenThousandths < 0 ? "-" : "", magnitude / 10000);
    unsigned long long fraction = magnitude % 10000;
    if (fraction != 0) {
        // Tracks the width as zeros are dropped, so that leading zeros survive: a fraction of 500
        // becomes 5 with width 2 and prints as ".05".
        int digits = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        CString tail;
        tail.Format(".%0*llu", digits, fraction);
        text += tail;
    }
    return text;
}

// The value as a double float, when it is a number of some kind.
BOOL NumberOf(const VARIANT& v, double& d, HRESULT& failure) {
    // Set up front for all the FALSE returns; it means nothing when the function returns TRUE.
    failure = DISP_E_TYPEMISMATCH;
    switch (v.GetValueType()) {
    // An empty value counts as 0, while an empty string goes to ParseNumber and fails.
    case VT_EMPTY: d = 0; return TRUE;
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_I4:
    case VT_BOOL: d = static_cast<double>(v.GetI4()); return TRUE;
    case VT_R4:
    case VT_R8:
    case VT_DATE: d = v.GetR8(); return TRUE;
    case VT_CY: d = static_cast<double>(v.GetCurrency()) / 10000.0; return TRUE;
    case VT_BSTR: return ParseNumber(v.GetBstr(), d);
    default: return FALSE;
    }
}

HRESULT ToInteger(VARIANT& destination, const VARIANT& source, VARTYPE vt) {
    double d = 0;
    HRESULT failure = S_OK;
    const VARTYPE from = source.GetValueType();
    // Only a Boolean target understands the words. Other text falls through to the number path, so
    // "2" gives true and "yes" is a type mismatch.
    if (vt == VT_BOOL && from == VT_BSTR) {
        const std::string_view s = Trimmed(source.GetBstr());
        const CString word(std::string(s).c_str());
        if (word.CompareNoCase("true") == 0 || word.CompareNoCase("false") == 0) {
            destination = VARIANT::Bool(word.CompareNoCase("true") == 0 ? TRUE : FALSE);
            return S_OK;
        }
    }
    if (!NumberOf(source, d, failure)) return failure;
    // Decided before any rounding, so 0.4 is true although it would round to 0 as an integer.
    if (vt == VT_BOOL) {
        destination = VARIANT::Bool(d != 0 ? TRUE : FALSE);
        return S_OK;
    }
    // Whole numbers keep their value exactly; the others round half to even.
    const double rounded = from == VT_I2 || from == VT_I4 || from == VT_BOOL ? d : std::nearbyint(d);
    const double low = vt == VT_I2 ? std::numeric_limits<SHORT>::min() : std::numeric_limits<LONG>::min();
    const double high = vt == VT_I2 ? std::numeric_limits<SHORT>::max() : std::numeric_limits<LONG>::max();
    // Tests the rounded value: 32767.4 fits a VT_I2, but 32767.5 rounds to 32768 and overflows.
    // The negated form also refuses NaN, which fails every comparison, before the cast to an
    // integer.
    if (!(rounded >= low && rounded <= high)) return DISP_E_OVERFLOW;
    destination = MakeInteger(vt, static_cast<LONGLONG>(rounded));
    return S_OK;
}

HRESULT ToReal(VARIANT& destination, const VARIANT& source, VARTYPE vt) {
    double d = 0;
    HRESULT failure = S_OK;
    // Text for a date goes to the date parser alone; if that refuses it, the text is not tried as
    // a day number.
    if (vt == VT_DATE && source.GetValueType() == VT_BSTR) {
        COleDateTime when;
        // ParseDateTime takes a C string and the trimmed view has no terminator, hence the copy.
        const std::string text(Trimmed(source.GetBstr()));
        if (!when.ParseDateTime(text.c_str()) || when.GetStatus() != COleDateTime::valid) return DISP_E_TYPEMISMATCH;
        destination = VARIANT::Date(static_cast<DATE>(when));
        return S_OK;
    }
    if (!NumberOf(source, d, failure)) return failure;
    if (vt == VT_R4) {
        // Checked before narrowing: 1e39 fits a double but no float, and an infinity is refused as
        // well.
        if (std::fabs(d) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
        destination = VARIANT::R4(static_cast<float>(d));
    } else if (vt == VT_DATE) {
        if (!(d >= kFirstDate && d < kLastDate)) return DISP_E_OVERFLOW;
        destination = VARIANT::Date(d);
    } else {
        destination = VARIANT::R8(d);
    }
    return S_OK;
}

HRESULT ToText(VARIANT& destination, const VARIANT& source) {
    switch (source.GetValueType()) {
    case VT_EMPTY: destination = VARIANT::Bstr(""); return S_OK;
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_I4:
    case VT_BOOL: {
        CString text;
        // A Boolean is written as a number, not as the words that ToInteger can read.
        text.Format("%ld", static_cast<long>(source.GetI4()));
        destination = VARIANT::Bstr(text);
        return S_OK;
    }
    case VT_R4: destination = VARIANT::Bstr(RealText(source.GetR8(), true)); return S_OK;
    case VT_R8: destination = VARIANT::Bstr(RealText(source.GetR8(), false)); return S_OK;
    case VT_DATE:
        // VARIANT::Date accepts any double, so the range has to be checked before the value is
        // formatted as a calendar date.
        if (!(source.GetDate() >= kFirstDate && source.GetDate() < kLastDate)) return DISP_E_OVERFLOW;
        destination = VARIANT::Bstr(DateText(source.GetDate()));
        return S_OK;
    case VT_CY: destination = VARIANT::Bstr(CurrencyText(source.GetCurrency())); return S_OK;
    case VT_BSTR: destination = VARIANT::Bstr(source.GetBstr()); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

}  // namespace

// Shared by all types kept in m_integer, including currency, error and null; m_vt alone tells how
// to read the number.
VARIANT VARIANT::OfInteger(VARTYPE vt, LONGLONG n) {
    VARIANT v;
    v.m_vt = vt;
    v.m_integer = n;
    return v;
}

VARIANT VARIANT::OfReal(VARTYPE vt, double d) {
    VARIANT v;
    v.m_vt = vt;
    v.m_real = d;
    return v;
}

VARIANT VARIANT::I2(SHORT n) { return OfInteger(VT_I2, n); }
VARIANT VARIANT::I4(LONG n) { return OfInteger(VT_I4, n); }
VARIANT VARIANT::R4(float f) { return OfReal(VT_R4, f); }
VARIANT VARIANT::R8(double d) { return OfReal(VT_R8, d); }
VARIANT VARIANT::Date(DATE date) { return OfReal(VT_DATE, date); }
// Any nonzero input is stored as VARIANT_TRUE, so all true values made here hold the same number.
VARIANT VARIANT::Bool(BOOL b) { return OfInteger(VT_BOOL, b ? VARIANT_TRUE : VARIANT_FALSE); }
VARIANT VARIANT::Currency(LONGLONG tenThousandths) { return OfInteger(VT_CY, tenThousandths); }
VARIANT VARIANT::Error(SCODE scode) { return OfInteger(VT_ERROR, scode); }
VARIANT VARIANT::Null() { return OfInteger(VT_NULL, 0); }
VARIANT VARIANT::I1(signed char n) { return OfInteger(VT_I1, n); }
VARIANT VARIANT::UI1(BYTE n) { return OfInteger(VT_UI1, n); }

// With bAddRef FALSE the value takes over the caller's reference; otherwise it adds its own.
// Either way it releases one when it is destroyed.
VARIANT VARIANT::Dispatch(IDispatch* pDispatch, BOOL bAddRef) {
    VARIANT v;
    v.m_vt = VT_DISPATCH;
    v.m_interface = VariantInterfaceRef(pDispatch, bAddRef != FALSE);
    return v;
}

VARIANT VARIANT::Unknown(IUnknown* pUnknown, BOOL bAddRef) {
    VARIANT v;
    v.m_vt = VT_UNKNOWN;
    v.m_interface = VariantInterfaceRef(pUnknown, bAddRef != FALSE);
    return v;
}

// Gives null for other types, VT_UNKNOWN included. No reference is added, so a caller that
// outlives the value must take its own.
IDispatch* VARIANT::GetDispatch() const {
    // A VT_DISPATCH value holds an IDispatch (stored through its IUnknown).
    return Value().m_vt == VT_DISPATCH ? static_cast<IDispatch*>(Value().m_interface.Get()) : nullptr;
}

VariantInterfaceRef::VariantInterfaceRef(IUnknown* pUnknown, bool bAddRef) : m_pUnknown(pUnknown) {
    if (m_pUnknown != nullptr && bAddRef) m_pUnknown->AddRef();
}

VariantInterfaceRef::VariantInterfaceRef(const VariantInterfaceRef& other) : m_pUnknown(other.m_pUnknown) {
    if (m_pUnknown != nullptr) m_pUnknown->AddRef();
}

VariantInterfaceRef& VariantInterfaceRef::operator=(const VariantInterfaceRef& other) {
    // The new reference is taken before the old one is released. On self-assignment, or when both
    // hold the same object with a count of 1, the other order would destroy it.
    if (other.m_pUnknown != nullptr) other.m_pUnknown->AddRef();
    IUnknown* pOld = m_pUnknown;
    m_pUnknown = other.m_pUnknown;
    // Released only after the member holds the new pointer, since the release may run a destructor
    // that reaches this reference again.
    if (pOld != nullptr) pOld->Release();
    return *this;
}

VariantInterfaceRef::~VariantInterfaceRef() {
    if (m_pUnknown != nullptr) m_pUnknown->Release();
}

VARIANT VARIANT::Bstr(const char* lpszText) {
    VARIANT v;
    v.m_vt = VT_BSTR;
    v.m_text = lpszText != nullptr ? lpszText : "";
    return v;
}

// Stores a plain pointer without ownership, so the target must outlive the reference.
VARIANT VARIANT::ByRef(VARIANT& target) {
    VARIANT v;
    // A reference to a reference refers to the final value.
    v.m_pTarget = target.m_pTarget != nullptr ? target.m_pTarget : &target;
    return v;
}

void VARIANT::Assign(const VARIANT& value) {
    // Writes through a reference into its target and reads the source through Value(), so the
    // value is copied and not the link; m_pTarget stays as it was.
    VARIANT& into = m_pTarget != nullptr ? *m_pTarget : *this;
    const VARIANT& from = value.Value();
    into.m_vt = from.m_vt;
    into.m_integer = from.m_integer;
    into.m_real = from.m_real;
    into.m_text = from.m_text;
    // Copied whatever the new type is, so assigning a number to a value that held an object also
    // releases that object.
    into.m_interface = from.m_interface;
}

namespace {

HRESULT ToCurrency(VARIANT& destination, const VARIANT& source) {
    // Copied as an integer, because a double cannot hold every count above 2^53 exactly.
    if (source.GetValueType() == VT_CY) {
        destination = VARIANT::Currency(source.GetCurrency());
        return S_OK;
    }
    double d = 0;
    HRESULT failure = S_OK;
    if (!NumberOf(source, d, failure)) return failure;
    // Rounds to whole ten-thousandths: 1.23456 becomes 12345.6, then 12346, which stands for
    // 1.2346.
    const double scaled = std::nearbyint(d * 10000.0);
    // The range of a currency: a 64-bit count of ten-thousandths.
    if (!(scaled > -9.2e18 && scaled < 9.2e18)) return DISP_E_OVERFLOW;
    // The limits above lie just inside the 64-bit range, about 9.22e18, so this cast cannot
    // overflow.
    destination = VARIANT::Currency(static_cast<LONGLONG>(scaled));
    return S_OK;
}

}  // namespace

HRESULT VariantChangeType(VARIANT& destination, const VARIANT& source, VARTYPE vt) {
    VARIANT result;
    HRESULT hr = DISP_E_TYPEMISMATCH;
    const VARTYPE from = source.GetValueType();
    // Null and error values convert only to their own type; even a change to VT_EMPTY or text is a
    // mismatch.
    if (from == VT_NULL || from == VT_ERROR) {
        if (vt == from) {
            result.Assign(source);
            hr = S_OK;
        }
    } else {
        switch (vt) {
        case VT_EMPTY:
            hr = S_OK;
            break;
        case VT_I2:
        case VT_I4:
        case VT_BOOL: hr = ToInteger(result, source, vt); break;
        case VT_R4:
        case VT_R8:
        case VT_DATE: hr = ToReal(result, source, vt); break;
        case VT_BSTR: hr = ToText(result, source); break;
        case VT_CY: hr = ToCurrency(result, source); break;
        case VT_UNKNOWN:
            // An object is also an unknown; nothing else is.
            if (from == VT_DISPATCH || from == VT_UNKNOWN) {
                result = VARIANT::Unknown(source.GetUnknown());
                hr = S_OK;
            }
            break;
        case VT_DISPATCH:
            // An unknown is not asked for its IDispatch, so VT_UNKNOWN to VT_DISPATCH is a type
            // mismatch.
            if (from == VT_DISPATCH) {
                result.Assign(source);
                hr = S_OK;
            }
            break;
        // VT_I1 and VT_UI1 end up here: they are accepted as sources but not as targets.
        default: break;
        }
    }
    // Working in a separate result leaves destination unchanged on failure and lets the same
    // variable serve as source and destination.
    if (hr == S_OK) destination = result;
    return hr;
}
