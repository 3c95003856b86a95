// Runtime classes and archive forms of the framework's arrays.
#include "CollArrays.h"

#include <bit>

// The value arrays are written as the bytes of their elements, which is the
// little-endian file form only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "value arrays assume a little-endian host");

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)

void CObArray::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
        for (INT_PTR i = 0; i < m_nSize; ++i) ar << m_pData[i];
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        // Every object record takes at least its 2-byte tag.
        ZelCheckStoredCount(ar, nCount, 2);
        LoadGrowing(nCount, [&ar](CObject** p, INT_PTR n) {
            for (INT_PTR i = 0; i < n; ++i) ar >> p[i];
        });
    }
}

void CStringArray::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    // Every string takes at least its 1-byte length.
    SerializeCounted(ar, 1);
}

void CUIntArray::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    static_assert(sizeof(UINT) == 4);
    // Fixed width: the whole count is checked against the bytes left.
    SerializeCounted(ar, sizeof(UINT));
}

void CDWordArray::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    // Fixed width: the whole count is checked against the bytes left.
    SerializeCounted(ar, sizeof(DWORD));
}

void CWordArray::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    // Fixed width: the whole count is checked against the bytes left.
    SerializeCounted(ar, sizeof(WORD));
}

void CByteArray::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    // Fixed width: the whole count is checked against the bytes left.
    SerializeCounted(ar, sizeof(BYTE));
}
