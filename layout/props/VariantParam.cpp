/*
 * Converts and stores values in a caller's variant through two shared steps: the getters go
 * through CoerceTo, and CoerceTo and the numeric and text setters go through Store, which does
 * nothing when no variant is bound. Reading can therefore change the caller's variant: after
 * GetLong on the text "007" it holds the number 7, and GetString then gives "7". SetTrue and
 * SetFalse assign the whole variant instead.
 */
#include "layout/props/VariantParam.h"

BOOL VariantParam::CoerceTo(VARTYPE vt) {
    if (m_pVariant == nullptr) return FALSE;
    const VARTYPE current = m_pVariant->GetType();
    const VARTYPE valueType = static_cast<VARTYPE>(vt & ~VT_BYREF);
    // The reference bit follows the variant, not vt: VT_I4 asked of VT_I2 with VT_BYREF (0x4002)
    // gives 0x4003.
    const VARTYPE wanted = static_cast<VARTYPE>(valueType | (current & VT_BYREF));
    if (wanted == current) return TRUE;
    // Converting into a local keeps the bound variant untouched when the change fails.
    VARIANT changed;
    if (FAILED(VariantChangeType(changed, *m_pVariant, valueType))) return FALSE;
    Store(changed);
    return TRUE;
}

// CoerceTo answers FALSE when nothing is bound, so the pointer is not followed then.
SHORT VariantParam::GetShort() { return CoerceTo(VT_I2) ? m_pVariant->GetI2() : 0; }

LONG VariantParam::GetLong() { return CoerceTo(VT_I4) ? m_pVariant->GetI4() : 0; }

// The value passes through single precision: a double 0.1 comes back as about 0.100000001, and the
// variant keeps the shortened value.
double VariantParam::GetFloat() { return CoerceTo(VT_R4) ? static_cast<double>(m_pVariant->GetR4()) : 0.0; }

double VariantParam::GetDouble() { return CoerceTo(VT_R8) ? m_pVariant->GetR8() : 0.0; }

CString VariantParam::GetString() { return CoerceTo(VT_BSTR) ? m_pVariant->GetBstr() : CString(); }

BOOL VariantParam::GetBool() { return CoerceTo(VT_BOOL) ? m_pVariant->GetBool() : FALSE; }

void VariantParam::SetShort(SHORT n) { Store(VARIANT::I2(n)); }

void VariantParam::SetLong(LONG n) { Store(VARIANT::I4(n)); }

void VariantParam::SetFloat(float f) { Store(VARIANT::R4(f)); }

void VariantParam::SetDouble(double d) { Store(VARIANT::R8(d)); }

// The variant's value holds its text by value: storing a new one frees the
// text held before, and the referenced value of a reference takes it.
void VariantParam::SetString(const char* lpszText) { Store(VARIANT::Bstr(lpszText != nullptr ? lpszText : "")); }

void VariantParam::SetTrue() {
    if (m_pVariant != nullptr) *m_pVariant = VARIANT::Bool(TRUE);
}

void VariantParam::SetFalse() {
    if (m_pVariant != nullptr) *m_pVariant = VARIANT::Bool(FALSE);
}

BOOL VariantParam::IsNull() const { return m_pVariant != nullptr && m_pVariant->GetType() == VT_NULL; }

void VariantParam::SetNull() {
    if (m_pVariant != nullptr) *m_pVariant = VARIANT::Null();
}

void VariantParam::CopyTo(VARIANT* pTarget) const {
    if (m_pVariant != nullptr && pTarget != nullptr) *pTarget = *m_pVariant;
}

void VariantParam::Store(const VARIANT& value) {
    if (m_pVariant != nullptr) m_pVariant->Assign(value);
}
