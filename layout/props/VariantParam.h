// VariantParam: reads and writes one automation VARIANT in place (a stored
// procedure's parameters: inputs taken from the caller's variants, outputs
// put back into them). The variant is not owned. When it is a reference,
// every getter and setter but SetTrue and SetFalse reads and writes the
// referenced value and keeps the reference.
#pragma once

#include "OleVariant.h"
#include "wintypes.h"

class VariantParam {
public:
    VariantParam() = default;
    explicit VariantParam(VARIANT* pVariant) : m_pVariant(pVariant) {}

    void Attach(VARIANT* pVariant) { m_pVariant = pVariant; }
    VARIANT* GetVariant() const { return m_pVariant; }

    // Changes the value in place to the type (the reference bit as the
    // variant has it); FALSE when the change is not possible (the variant
    // then keeps its type and value) or no variant is bound.
    BOOL CoerceTo(VARTYPE vt);

    // Each getter first changes the value to its own type; 0, FALSE or an
    // empty text when that fails.
    SHORT GetShort();
    LONG GetLong();
    double GetFloat();
    double GetDouble();
    CString GetString();
    BOOL GetBool();

    // Each setter gives the value its type (the reference bit kept) and the
    // value; a text replaces the one held before.
    void SetShort(SHORT n);
    void SetLong(LONG n);
    void SetFloat(float f);
    void SetDouble(double d);
    void SetString(const char* lpszText);
    // A truth value in the variant itself (a reference is replaced).
    void SetTrue();
    void SetFalse();

    BOOL IsNull() const;
    void SetNull();
    // The whole variant into *pTarget.
    void CopyTo(VARIANT* pTarget) const;

private:
    // Stores the value through the reference or into the variant.
    void Store(const VARIANT& value);

    VARIANT* m_pVariant = nullptr;
};
