// The framework's growable arrays: CObArray, CPtrArray, CStringArray,
// CUIntArray, CDWordArray, CWordArray and CByteArray, all on one
// implementation (ZelCollArray) that the CArray template shares.
//
// Growth follows the framework: SetSize(n, nGrowBy) allocates at least
// nGrowBy elements beyond the old capacity when it must grow; a grow-by of 0
// means "an eighth of the size, between 4 and 1024". Indices outside the
// array throw CInvalidArgException. The arrays of pointers do not own what
// they point to: RemoveAll and the destructor delete nothing.
//
// Archive forms (count form of CArchive::WriteCount, then the elements):
//   CObArray     one object record per element (WriteObject / ReadObject)
//   CStringArray one string per element (CString form)
//   CDWordArray, CUIntArray  4 bytes per element; CWordArray 2; CByteArray 1
// Loading replaces the contents.
#pragma once

#include "CollElements.h"

#include <memory>

template <class TYPE, class ARG_TYPE>
class ZelCollArray : public CObject {
public:
    using BASE_TYPE = TYPE;
    using BASE_ARG_TYPE = ARG_TYPE;

    ZelCollArray() = default;
    ~ZelCollArray() override { FreeAll(); }
    ZelCollArray(const ZelCollArray&) = delete;
    ZelCollArray& operator=(const ZelCollArray&) = delete;

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // New elements are zero / default constructed; elements beyond a smaller
    // size are destroyed. nGrowBy < 0 keeps the current grow-by.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[CheckIndex(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_pData[CheckIndex(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[CheckIndex(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[CheckIndex(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[CheckIndex(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Sets the element, growing the array to nIndex + 1 first when needed.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    // Appends; answers the new element's index.
    INT_PTR Add(ARG_TYPE newElement) {
        INT_PTR nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    // Appends the other array's elements; answers the index of the first.
    INT_PTR Append(const ZelCollArray& src);
    // Makes this array a copy of the other.
    void Copy(const ZelCollArray& src);

    // Inserts nCount copies before nIndex; an index at or past the end
    // grows the array to nIndex + nCount (the gap holds default elements).
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const ZelCollArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

protected:
    INT_PTR CheckIndex(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
        return nIndex;
    }
    void FreeAll() noexcept;
    // Moves the elements into new storage of nNewMax elements.
    void Reallocate(INT_PTR nNewMax);
    // Replaces the contents with nCount elements read by
    // readChunk(TYPE* pFirst, INT_PTR n), growing the array as they arrive
    // (at most doubling), so that a stored count never makes it allocate
    // much more than the data actually delivered, even from an archive that
    // can not tell how many bytes are left.
    template <class ReadChunk>
    void LoadGrowing(DWORD_PTR nCount, ReadChunk readChunk);

    // The count form, then the elements through SerializeElements; a loaded
    // count is first checked against the bytes left, at nMinBytes each.
    void SerializeCounted(CArchive& ar, ULONGLONG nMinBytes) {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
            SerializeElements<TYPE>(ar, m_pData, m_nSize);
        } else {
            DWORD_PTR nCount = ar.ReadCount();
            ZelCheckStoredCount(ar, nCount, nMinBytes);
            LoadGrowing(nCount, [&ar](TYPE* p, INT_PTR n) { SerializeElements<TYPE>(ar, p, n); });
        }
    }

    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE>
void ZelCollArray<TYPE, ARG_TYPE>::FreeAll() noexcept {
    if (m_pData != nullptr) {
        DestructElements<TYPE>(m_pData, m_nSize);
        std::allocator<TYPE>().deallocate(m_pData, static_cast<size_t>(m_nMaxSize));
    }
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}

template <class TYPE, class ARG_TYPE>
void ZelCollArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nNewMax) {
    constexpr INT_PTR kMaxElements = static_cast<INT_PTR>(0x7FFFFFFFFFFFFFFFll / static_cast<long long>(sizeof(TYPE)));
    if (nNewMax < m_nSize || nNewMax > kMaxElements) AfxThrowMemoryException();
    TYPE* pNew = nullptr;
    if (nNewMax > 0)
        pNew = ZelCollAllocate([&] { return std::allocator<TYPE>().allocate(static_cast<size_t>(nNewMax)); });
    for (INT_PTR i = 0; i < m_nSize; ++i) {
        ::new (static_cast<void*>(pNew + i)) TYPE(std::move(m_pData[i]));
        m_pData[i].~TYPE();
    }
    if (m_pData != nullptr) std::allocator<TYPE>().deallocate(m_pData, static_cast<size_t>(m_nMaxSize));
    m_pData = pNew;
    m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void ZelCollArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
    if (nNewSize < 0) AfxThrowInvalidArgException();
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize == 0) {
        FreeAll();
        return;
    }
    if (nNewSize > m_nMaxSize) {
        INT_PTR nNewMax;
        if (m_pData == nullptr) {
            nNewMax = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
        } else {
            INT_PTR nGrowArrayBy = m_nGrowBy;
            if (nGrowArrayBy == 0) {
                nGrowArrayBy = m_nSize / 8;
                nGrowArrayBy = nGrowArrayBy < 4 ? 4 : (nGrowArrayBy > 1024 ? 1024 : nGrowArrayBy);
            }
            nNewMax = nNewSize < m_nMaxSize + nGrowArrayBy ? m_nMaxSize + nGrowArrayBy : nNewSize;
        }
        Reallocate(nNewMax);
    }
    if (nNewSize > m_nSize)
        ConstructElements<TYPE>(m_pData + m_nSize, nNewSize - m_nSize);
    else if (nNewSize < m_nSize)
        DestructElements<TYPE>(m_pData + nNewSize, m_nSize - nNewSize);
    m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void ZelCollArray<TYPE, ARG_TYPE>::FreeExtra() {
    if (m_nSize != m_nMaxSize) {
        if (m_nSize == 0)
            FreeAll();
        else
            Reallocate(m_nSize);
    }
}

template <class TYPE, class ARG_TYPE>
void ZelCollArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) AfxThrowInvalidArgException();
    if (nIndex >= m_nSize) {
        // The argument may refer into this array; keep it across the move.
        TYPE keep(newElement);
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(keep);
        return;
    }
    m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
INT_PTR ZelCollArray<TYPE, ARG_TYPE>::Append(const ZelCollArray& src) {
    INT_PTR nOldSize = m_nSize;
    if (this == &src) {
        // Appending an array to itself doubles it.
        SetSize(m_nSize + nOldSize);
        CopyElements<TYPE>(m_pData + nOldSize, m_pData, nOldSize);
        return nOldSize;
    }
    SetSize(m_nSize + src.m_nSize);
    CopyElements<TYPE>(m_pData + nOldSize, src.m_pData, src.m_nSize);
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void ZelCollArray<TYPE, ARG_TYPE>::Copy(const ZelCollArray& src) {
    if (this == &src) return;
    SetSize(src.m_nSize);
    CopyElements<TYPE>(m_pData, src.m_pData, src.m_nSize);
}

template <class TYPE, class ARG_TYPE>
void ZelCollArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
    if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
    if (nCount == 0) return;
    TYPE keep(newElement);
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        // Shift the tail up by nCount (moving from the end backwards).
        for (INT_PTR i = nOldSize - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = keep;
}

template <class TYPE, class ARG_TYPE>
void ZelCollArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const ZelCollArray* pNewArray) {
    if (pNewArray == nullptr || nStartIndex < 0) AfxThrowInvalidArgException();
    INT_PTR n = pNewArray->GetSize();
    if (n == 0) return;
    if (pNewArray == this) {
        // Work on a copy so the source does not move under us.
        std::unique_ptr<TYPE[]> copy(new TYPE[static_cast<size_t>(n)]);
        for (INT_PTR i = 0; i < n; ++i) copy[i] = m_pData[i];
        InsertAt(nStartIndex, copy[0], n);
        for (INT_PTR i = 0; i < n; ++i) m_pData[nStartIndex + i] = copy[i];
        return;
    }
    InsertAt(nStartIndex, pNewArray->GetAt(0), n);
    for (INT_PTR i = 0; i < n; ++i) m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void ZelCollArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex) AfxThrowInvalidArgException();
    if (nCount == 0) return;
    for (INT_PTR i = nIndex; i + nCount < m_nSize; ++i) m_pData[i] = std::move(m_pData[i + nCount]);
    DestructElements<TYPE>(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
template <class ReadChunk>
void ZelCollArray<TYPE, ARG_TYPE>::LoadGrowing(DWORD_PTR nCount, ReadChunk readChunk) {
    SetSize(0, -1);
    INT_PTR nDone = 0;
    const INT_PTR nTotal = static_cast<INT_PTR>(nCount);
    while (nDone < nTotal) {
        INT_PTR nStep = nDone < 1024 ? 1024 : nDone;
        if (nStep > nTotal - nDone) nStep = nTotal - nDone;
        SetSize(nDone + nStep, -1);
        readChunk(m_pData + nDone, nStep);
        nDone += nStep;
    }
}

class CObArray : public ZelCollArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
    void DoSerialize(CArchive& ar) override;
};

// Not serializable (pointers mean nothing in a file).
class CPtrArray : public ZelCollArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
};

class CStringArray : public ZelCollArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
    void DoSerialize(CArchive& ar) override;
};

// Not an archivable class of its own (as in the framework), but Serialize
// writes the same form as CDWordArray for callers that embed it.
class CUIntArray : public ZelCollArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    CUIntArray() = default;
    void DoSerialize(CArchive& ar) override;
};

class CDWordArray : public ZelCollArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
    void DoSerialize(CArchive& ar) override;
};

class CWordArray : public ZelCollArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    CWordArray() = default;
    void DoSerialize(CArchive& ar) override;
};

class CByteArray : public ZelCollArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    CByteArray() = default;
    void DoSerialize(CArchive& ar) override;
};
