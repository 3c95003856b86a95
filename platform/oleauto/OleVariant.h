// The automation value: what a client passes to a dispatch member and gets
// back from it. One tagged value (empty, null, a 16- or 32-bit integer, a
// single or double float, a currency, a date, a text, a truth value or an
// error code such as "argument missing"), or a reference to a value the
// client owns, through which a member hands an output back.
//
// Texts are UTF-8 (the BSTR of this system). Dates are days since
// 30 December 1899, the fraction the time of day (COleDateTime).
#pragma once

#include "CString.h"
#include "CTime.h"
#include "VarTypes.h"
#include "wintypes.h"

class IUnknown;
class IDispatch;

// A counted reference to an interface (the object or unknown of a VARIANT):
// copies add a reference, destruction releases it.
class VariantInterfaceRef {
public:
    VariantInterfaceRef() = default;
    VariantInterfaceRef(IUnknown* pUnknown, bool bAddRef);
    VariantInterfaceRef(const VariantInterfaceRef& other);
    VariantInterfaceRef& operator=(const VariantInterfaceRef& other);
    ~VariantInterfaceRef();
    IUnknown* Get() const { return m_pUnknown; }

private:
    IUnknown* m_pUnknown = nullptr;
};


// Answers of the dispatch calls and of VariantChangeType.
constexpr SCODE DISP_E_PARAMNOTFOUND = static_cast<SCODE>(0x80020004u);
constexpr SCODE DISP_E_TYPEMISMATCH = static_cast<SCODE>(0x80020005u);
constexpr SCODE DISP_E_OVERFLOW = static_cast<SCODE>(0x8002000Au);

// OLE's truth values.
constexpr SHORT VARIANT_TRUE = -1;
constexpr SHORT VARIANT_FALSE = 0;

class VARIANT {
public:
    VARIANT() = default;   // VT_EMPTY

    static VARIANT I2(SHORT n);
    static VARIANT I4(LONG n);
    static VARIANT R4(float f);
    static VARIANT R8(double d);
    static VARIANT Date(DATE date);
    static VARIANT Bstr(const char* lpszText);
    static VARIANT Bool(BOOL b);
    // A currency in ten-thousandths.
    static VARIANT Currency(LONGLONG tenThousandths);
    static VARIANT Error(SCODE scode);
    static VARIANT Null();
    static VARIANT I1(signed char n);
    static VARIANT UI1(BYTE n);
    // An object (VT_DISPATCH) or an unknown (VT_UNKNOWN): the value holds a
    // reference of its own (bAddRef FALSE takes over the caller's); a null
    // pointer is a null object.
    static VARIANT Dispatch(IDispatch* pDispatch, BOOL bAddRef = TRUE);
    static VARIANT Unknown(IUnknown* pUnknown, BOOL bAddRef = TRUE);
    // The argument a client left out.
    static VARIANT Missing() { return Error(DISP_E_PARAMNOTFOUND); }
    // A reference to the client's value (which must outlive the reference):
    // a member that assigns through it changes the client's value.
    static VARIANT ByRef(VARIANT& target);

    // The type, with VT_BYREF for a reference.
    VARTYPE GetType() const { return m_pTarget != nullptr ? static_cast<VARTYPE>(VT_BYREF | m_pTarget->m_vt) : m_vt; }
    // The type of the value (of the referenced one for a reference).
    VARTYPE GetValueType() const { return Value().m_vt; }
    BOOL IsByRef() const { return m_pTarget != nullptr ? TRUE : FALSE; }
    // The argument was left out (any error value stands for a missing one).
    BOOL IsMissing() const { return GetValueType() == VT_ERROR ? TRUE : FALSE; }

    // The value; each getter reads the value of its own type (and answers
    // 0 or an empty text for another): change the type first.
    SHORT GetI2() const { return static_cast<SHORT>(Value().m_integer); }
    LONG GetI4() const { return static_cast<LONG>(Value().m_integer); }
    float GetR4() const { return static_cast<float>(Value().m_real); }
    double GetR8() const { return Value().m_real; }
    DATE GetDate() const { return Value().m_real; }
    BOOL GetBool() const { return Value().m_integer != 0 ? TRUE : FALSE; }
    LONGLONG GetCurrency() const { return Value().m_integer; }
    SCODE GetError() const { return static_cast<SCODE>(Value().m_integer); }
    const CString& GetBstr() const { return Value().m_text; }
    // The object of VT_DISPATCH (no reference added; null for another type).
    IDispatch* GetDispatch() const;
    // The interface of VT_DISPATCH or VT_UNKNOWN (no reference added).
    IUnknown* GetUnknown() const { return Value().m_interface.Get(); }

    // Stores the value (of a reference: its referenced value): through the
    // reference for a reference (a copy of a reference refers to the same
    // value), else into this one.
    void Assign(const VARIANT& value);

private:
    static VARIANT OfInteger(VARTYPE vt, LONGLONG n);
    static VARIANT OfReal(VARTYPE vt, double d);
    const VARIANT& Value() const { return m_pTarget != nullptr ? *m_pTarget : *this; }

    VARTYPE m_vt = VT_EMPTY;
    LONGLONG m_integer = 0;   // I2, I4, BOOL, CY, ERROR
    double m_real = 0;        // R4, R8, DATE
    CString m_text;           // BSTR
    VariantInterfaceRef m_interface;   // DISPATCH, UNKNOWN
    VARIANT* m_pTarget = nullptr;
};

// Converts the value of source (through a reference) into a value of type
// vt in destination. S_OK, DISP_E_TYPEMISMATCH (no such conversion: a null,
// an error, a text that is not a number or a date) or DISP_E_OVERFLOW (out
// of the type's range); destination is unchanged on failure. Numbers round
// half to even; texts are read and written without regard to the locale,
// dates as "YYYY-MM-DD[ HH:MM:SS]".
HRESULT VariantChangeType(VARIANT& destination, const VARIANT& source, VARTYPE vt);
