// TypedValue: one value of a result column in the database layer's row
// form (the bytes the layer delivered, their SQL type and a null flag), with
// a deep copy, equality, the layer's order and a stored form. The crosstab
// snapshot keeps its edge values in this form, and query columns take
// copies of them as the key values of crosstab cells.
//
// Order: a null value sorts below every other value; two values of a type
// compare as the database layer orders them. Compare answers only -1, 0 or
// 1, whatever the layer's comparison gives beyond its sign.
#pragma once

#include "wintypes.h"

class MFCArchive;

class TypedValue {
public:
    // A null value without data.
    TypedValue() = default;
    // A deep copy (see CopyFrom).
    TypedValue(const TypedValue& other);
    TypedValue& operator=(const TypedValue& other);
    TypedValue(TypedValue&& other) noexcept;
    TypedValue& operator=(TypedValue&& other) noexcept;
    ~TypedValue() { Free(); }

    // Back to a null value without data (owned data is freed).
    void MakeEmpty();
    // Takes the given bytes; with bOwnsData they are freed with the value
    // (they must then come from new BYTE[]).
    void Set(BYTE* pData, WORD wLength, BOOL bNull, int nSqlType, BOOL bOwnsData);
    // New storage of the other's length, filled from its data, or with
    // blanks when it has none; null flag and type copied. The copy owns its
    // data.
    void CopyFrom(const TypedValue& other);
    // Releases the data when it is owned; the pointer is forgotten either
    // way.
    void Free();

    BOOL Equals(const TypedValue& other) const;
    // -1, 0 or 1; null below every value.
    int Compare(const TypedValue& other) const;

    // Length, then SQL type * 2 + null flag in one 16-bit word, then the
    // owns-data flag (16 bits), then the data (blanks when there is none).
    void Write(MFCArchive& ar) const;
    // A new value read from that form; it owns its data.
    static TypedValue Read(MFCArchive& ar);

    const BYTE* GetData() const { return m_pData; }
    WORD GetLength() const { return m_wLength; }
    BOOL IsNull() const { return m_bNull; }
    int GetSqlType() const { return m_nSqlType; }
    BOOL OwnsData() const { return m_bOwnsData; }

private:
    BYTE* m_pData = nullptr;
    BOOL m_bNull = TRUE;
    WORD m_wLength = 0;
    int m_nSqlType = 0;  // 15 bits are stored
    BOOL m_bOwnsData = FALSE;
};
