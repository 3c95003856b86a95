// One typed property value, held in one contiguous heap block.
//
// The block's layout depends on the type: fixed-size scalars are their bytes;
// 8-bit strings and the indirect types are counted (32-bit length including
// the NUL, then the characters); wide strings are counted in characters;
// blobs and clipboard values are counted blocks. Vectors hold the element
// count followed by the elements in their per-type form.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "PropVariant.h"

class CProperty : public CObject {
public:
    CProperty();
    CProperty(DWORD id, void* const value, DWORD type);
    ~CProperty() override;
    CProperty(const CProperty&) = delete;
    CProperty& operator=(const CProperty&) = delete;

    // Replace the value (and the id and type, in the longer forms). The
    // value is copied. FALSE for a type without a stored form or when memory
    // runs out; the old value is gone either way.
    BOOL Set(DWORD id, void* const value, DWORD type);
    BOOL Set(void* const value, DWORD type);
    BOOL Set(void* const value);

    // Pointer to the value (past the count of counted types) and its size in
    // bytes; NULL for no value, vectors and types without a scalar form.
    void* Get(DWORD* size);
    void* Get();
    // The whole block, counts included.
    void* GetRawValue() { return m_pValue; }

    DWORD GetType() const { return m_value.vt; }
    void SetType(DWORD type) { m_value.vt = static_cast<VARTYPE>(type); }
    DWORD GetID() const { return m_id; }
    void SetID(DWORD id) { m_id = id; }
    DWORD GetSize() const { return m_size; }
    DWORD GetCount() const { return m_count; }
    const char* GetName() const { return m_name; }
    void SetName(const char* name);

    // Points the value record at the held value, ready to be written.
    // TRUE when the value has a stored form (a scalar of a stored type, with
    // a value); otherwise the record is left without a value part.
    BOOL FillPropVariant();
    // The value record prepared by FillPropVariant.
    PROPVARIANT* GetPropVariant() { return &m_value; }

private:
    void* AllocValue(DWORD n);
    void FreeValue();

    PROPID m_id = 0;
    PROPVARIANT m_value{};
    void* m_pValue = nullptr;
    DWORD m_count = 0;
    DWORD m_size = 0;
    CString m_name;
    // The clipboard record a VT_CF value record points to while written.
    CLIPDATA m_clipData{};
};
