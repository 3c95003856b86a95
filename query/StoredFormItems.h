// The items of the query model's stored forms, one function per encoding,
// each writing when the archive stores and reading when it loads:
//   Word        16 bits, read back sign-extended into a 32-bit member;
//   U16         the low 16 bits, read back zero-extended;
//   Raw2/Raw4   the member's bytes as they lie in memory;
//   Byte8, Text, RawPointer (in-memory archive modes only).
#pragma once

#include "CString.h"
#include "MFCArchive.h"
#include "wintypes.h"

namespace StoredForm {

inline void Word(MFCArchive& ar, int& nValue) {
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<SHORT>(nValue));
    } else {
        SHORT w = 0;
        ar.ReadWord(w);
        nValue = w;
    }
}

inline void U16(MFCArchive& ar, int& nValue) {
    if (ar.IsStoring())
        ar.WriteUInt16(static_cast<UINT>(nValue));
    else
        nValue = static_cast<int>(ar.ReadUInt16());
}

inline void U16(MFCArchive& ar, WORD& wValue) {
    if (ar.IsStoring())
        ar.WriteWord(wValue);
    else
        ar.ReadWord(wValue);
}

inline void Raw2(MFCArchive& ar, WORD& wValue) { U16(ar, wValue); }

template <class T>
void Raw4(MFCArchive& ar, T& value) {
    static_assert(sizeof(T) == 4);
    if (ar.IsStoring()) {
        ar.WriteDWord(static_cast<DWORD>(value));
    } else {
        DWORD dw = 0;
        ar.ReadDWord(dw);
        value = static_cast<T>(dw);
    }
}

inline void Raw8(MFCArchive& ar, double& value) {
    if (ar.IsStoring())
        ar.Write(&value, sizeof value);
    else
        ar.Read(&value, sizeof value);
}

inline void Byte8(MFCArchive& ar, BYTE& b) {
    if (ar.IsStoring())
        ar.WriteByte(b);
    else
        ar.ReadByte(b);
}

inline void Text(MFCArchive& ar, CString& text) {
    if (ar.IsStoring())
        ar.WriteString(text);
    else
        ar.ReadString(text);
}

template <class T>
void RawPointer(MFCArchive& ar, T*& p) {
    if (ar.IsStoring())
        ar.WriteRawPointer(p);
    else
        ar.ReadRawPointer(p);
}

}  // namespace StoredForm
