/*
 * Tests and converts the VARIANT arguments of automation calls. The conversions share one path:
 * Converted changes a copy to the wanted type, ConvertTo reads the result out, and the VariantTo
 * functions supply the target type and the reader. The tests convert nothing; they look at the
 * type and, for missing or empty arguments, at the value too.
 */
#include "AutoVariant.h"

namespace {

// A converted copy of v, when the conversion succeeds.
BOOL Converted(const VARIANT& v, VARTYPE vt, VARIANT& result) {
    // Assign follows references, so a by-reference argument converts by the value it leads to and
    // the caller's variable keeps its type.
    VARIANT copy;
    copy.Assign(v);
    return SUCCEEDED(VariantChangeType(result, copy, vt)) ? TRUE : FALSE;
}

}  // namespace

AutoVariant CopyArgument(const VARIANT& argument) { return AutoVariant(argument); }

const VARIANT& CopyArgumentShallow(const VARIANT& argument) { return argument; }

namespace {

// The value of v changed to vt, read by read, into out.
template <class Out, class Read>
BOOL ConvertTo(const VARIANT& v, VARTYPE vt, Out& out, Read read) {
    VARIANT r;
    if (!Converted(v, vt, r)) return FALSE;
    // Assigned after the change succeeded, which keeps out untouched on failure.
    out = read(r);
    return TRUE;
}

}  // namespace

BOOL VariantToShort(const VARIANT& v, short& out) { return ConvertTo(v, VT_I2, out, [](const VARIANT& r) { return r.GetI2(); }); }
// VT_I4 has 32 bits whatever the width of long: 3000000000 gives FALSE.
BOOL VariantToLong(const VARIANT& v, long& out) {
    return ConvertTo(v, VT_I4, out, [](const VARIANT& r) { return static_cast<long>(r.GetI4()); });
}
// An argument of 5 gives -1, so compare the output with 0, not with TRUE.
BOOL VariantToBool(const VARIANT& v, BOOL& out) {
    return ConvertTo(v, VT_BOOL, out, [](const VARIANT& r) { return static_cast<BOOL>(r.GetI2()); });
}
BOOL VariantToFloat(const VARIANT& v, float& out) { return ConvertTo(v, VT_R4, out, [](const VARIANT& r) { return r.GetR4(); }); }
BOOL VariantToDouble(const VARIANT& v, double& out) {
    return ConvertTo(v, VT_R8, out, [](const VARIANT& r) { return r.GetR8(); });
}
BOOL VariantToString(const VARIANT& v, CString& out) {
    return ConvertTo(v, VT_BSTR, out, [](const VARIANT& r) { return r.GetBstr(); });
}
BOOL VariantToDate(const VARIANT& v, COleDateTime& out) {
    return ConvertTo(v, VT_DATE, out, [](const VARIANT& r) { return COleDateTime(r.GetDate()); });
}
// 1.25 comes out as 12500.
BOOL VariantToCurrency(const VARIANT& v, LONGLONG& outTenThousandths) {
    return ConvertTo(v, VT_CY, outTenThousandths, [](const VARIANT& r) { return r.GetCurrency(); });
}
BOOL VariantToUnknown(const VARIANT& v, IUnknown*& out) {
    return ConvertTo(v, VT_UNKNOWN, out, [](const VARIANT& r) { return r.GetUnknown(); });
}

BOOL VariantIsType(const VARIANT& v, VARTYPE vt) {
    return v.GetType() == vt || v.GetType() == static_cast<VARTYPE>(vt | VT_BYREF) ? TRUE : FALSE;
}

BOOL VariantIsByRef(const VARIANT& v) { return v.IsByRef(); }

BOOL VariantIsMissing(const VARIANT& v) {
    return v.GetValueType() == VT_ERROR && v.GetError() == DISP_E_PARAMNOTFOUND ? TRUE : FALSE;
}

// VT_BOOL, VT_UI4 and VT_I8 are no integers here, even where VariantToLong would convert them.
BOOL VariantIsInteger(const VARIANT& v) {
    const VARTYPE vt = v.GetValueType();
    return vt == VT_UI1 || vt == VT_I1 || vt == VT_I2 || vt == VT_I4 ? TRUE : FALSE;
}

BOOL VariantIsReal(const VARIANT& v) {
    const VARTYPE vt = v.GetValueType();
    return vt == VT_R4 || vt == VT_R8 ? TRUE : FALSE;
}

BOOL VariantIsString(const VARIANT& v) { return v.GetValueType() == VT_BSTR ? TRUE : FALSE; }

// An omitted argument counts as empty text; VT_EMPTY does not, being neither VT_ERROR nor VT_BSTR.
BOOL VariantIsEmptyString(const VARIANT& v) {
    return VariantIsMissing(v) || (VariantIsString(v) && v.GetBstr().IsEmpty()) ? TRUE : FALSE;
}

// TRUE speaks for the type alone: a VT_DISPATCH that holds null gives TRUE and a null out.
BOOL VariantGetDispatch(const VARIANT& v, IDispatch*& out) {
    if (v.GetValueType() != VT_DISPATCH) return FALSE;
    out = v.GetDispatch();
    return TRUE;
}
