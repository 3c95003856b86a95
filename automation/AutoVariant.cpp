#include "AutoVariant.h"

namespace {

// A converted copy of v, when the conversion succeeds.
BOOL Converted(const VARIANT& v, VARTYPE vt, VARIANT& result) {
    VARIANT copy;
    copy.Assign(v);
    return SUCCEEDED(VariantChangeType(result, copy, vt)) ? TRUE : FALSE;
}

}  // namespace

AutoVariant CopyArgument(const VARIANT& argument) { return AutoVariant(argument); }

const VARIANT& CopyArgumentShallow(const VARIANT& argument) { return argument; }

BOOL VariantToShort(const VARIANT& v, short& out) {
    VARIANT r;
    if (!Converted(v, VT_I2, r)) return FALSE;
    out = r.GetI2();
    return TRUE;
}

BOOL VariantToLong(const VARIANT& v, long& out) {
    VARIANT r;
    if (!Converted(v, VT_I4, r)) return FALSE;
    out = r.GetI4();
    return TRUE;
}

BOOL VariantToBool(const VARIANT& v, BOOL& out) {
    VARIANT r;
    if (!Converted(v, VT_BOOL, r)) return FALSE;
    out = r.GetI2();
    return TRUE;
}

BOOL VariantToFloat(const VARIANT& v, float& out) {
    VARIANT r;
    if (!Converted(v, VT_R4, r)) return FALSE;
    out = r.GetR4();
    return TRUE;
}

BOOL VariantToDouble(const VARIANT& v, double& out) {
    VARIANT r;
    if (!Converted(v, VT_R8, r)) return FALSE;
    out = r.GetR8();
    return TRUE;
}

BOOL VariantToString(const VARIANT& v, CString& out) {
    VARIANT r;
    if (!Converted(v, VT_BSTR, r)) return FALSE;
    out = r.GetBstr();
    return TRUE;
}

BOOL VariantToDate(const VARIANT& v, COleDateTime& out) {
    VARIANT r;
    if (!Converted(v, VT_DATE, r)) return FALSE;
    out = COleDateTime(r.GetDate());
    return TRUE;
}

BOOL VariantToCurrency(const VARIANT& v, LONGLONG& outTenThousandths) {
    VARIANT r;
    if (!Converted(v, VT_CY, r)) return FALSE;
    outTenThousandths = r.GetCurrency();
    return TRUE;
}

BOOL VariantToUnknown(const VARIANT& v, IUnknown*& out) {
    VARIANT r;
    if (!Converted(v, VT_UNKNOWN, r)) return FALSE;
    out = v.GetUnknown();
    return TRUE;
}

BOOL VariantIsType(const VARIANT& v, VARTYPE vt) {
    return v.GetType() == vt || v.GetType() == static_cast<VARTYPE>(vt | VT_BYREF) ? TRUE : FALSE;
}

BOOL VariantIsByRef(const VARIANT& v) { return v.IsByRef(); }

BOOL VariantIsMissing(const VARIANT& v) {
    return v.GetValueType() == VT_ERROR && v.GetError() == DISP_E_PARAMNOTFOUND ? TRUE : FALSE;
}

BOOL VariantIsInteger(const VARIANT& v) {
    const VARTYPE vt = v.GetValueType();
    return vt == VT_UI1 || vt == VT_I1 || vt == VT_I2 || vt == VT_I4 ? TRUE : FALSE;
}

BOOL VariantIsReal(const VARIANT& v) {
    const VARTYPE vt = v.GetValueType();
    return vt == VT_R4 || vt == VT_R8 ? TRUE : FALSE;
}

BOOL VariantIsString(const VARIANT& v) { return v.GetValueType() == VT_BSTR ? TRUE : FALSE; }

BOOL VariantIsEmptyString(const VARIANT& v) {
    return VariantIsMissing(v) || (VariantIsString(v) && v.GetBstr().IsEmpty()) ? TRUE : FALSE;
}

BOOL VariantGetDispatch(const VARIANT& v, IDispatch*& out) {
    if (v.GetValueType() != VT_DISPATCH) return FALSE;
    out = v.GetDispatch();
    return TRUE;
}
