// The framework's hash maps: CMapStringToOb, CMapStringToPtr,
// CMapStringToString, CMapPtrToPtr, CMapPtrToWord, CMapWordToOb and
// CMapWordToPtr, on one implementation (ZelCollMap) that the CMap template
// shares.
//
// Hashing and order are the framework's, because stored bytes depend on
// them: the bucket of a key is its hash modulo the table size (17 unless
// InitHashTable says otherwise); a new association goes to the head of its
// bucket's chain; GetStartPosition / GetNextAssoc walk the buckets from 0 up
// and each chain from its head. Assigning to an existing key keeps its place.
// The table is allocated on the first insertion and freed by RemoveAll.
// String keys hash as nHash = nHash * 33 + c (see ZelHashString), pointer
// and word keys as their low 32 bits shifted right by 4.
//
// Maps of pointers do not own what they point to.
//
// Archive forms (count form of CArchive::WriteCount, then the entries in
// iteration order; loading inserts with SetAt, so a repeated key keeps the
// last value):
//   CMapStringToString  key string, value string
//   CMapStringToOb      key string, value object record
//   CMapWordToOb        key WORD, value object record
#pragma once

#include "CollElements.h"

#include <memory>
#include <vector>

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class TRAITS>
class ZelCollMap : public CObject {
public:
    using BASE_KEY = KEY;
    using BASE_ARG_KEY = ARG_KEY;
    using BASE_VALUE = VALUE;
    using BASE_ARG_VALUE = ARG_VALUE;

    // One association as callers of PLookup / PGetFirstAssoc see it.
    struct CPair {
        const KEY key;
        VALUE value;
    };

protected:
    struct CAssoc : CPair {
        explicit CAssoc(ARG_KEY k) : CPair{KEY(k), VALUE()} {}
        CAssoc* pNext = nullptr;
        UINT nHashValue = 0;   // the key's full hash; the bucket is it modulo the table size
    };

public:
    explicit ZelCollMap(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~ZelCollMap() override { RemoveAll(); }
    ZelCollMap(const ZelCollMap&) = delete;
    ZelCollMap& operator=(const ZelCollMap&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        const CAssoc* pAssoc = FindAssoc(key);
        if (pAssoc == nullptr) return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }
    // The value under the key, inserted with a default value when absent.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    // Removes every association and frees the table; pointed-to objects are
    // not deleted.
    void RemoveAll();

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BeforeStart(); }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    CPair* PLookup(ARG_KEY key) { return FindAssoc(key); }
    const CPair* PLookup(ARG_KEY key) const { return FindAssoc(key); }
    CPair* PGetFirstAssoc() { return FirstAssoc(); }
    const CPair* PGetFirstAssoc() const { return FirstAssoc(); }
    CPair* PGetNextAssoc(const CPair* pAssoc) { return NextAssoc(static_cast<const CAssoc*>(pAssoc)); }
    const CPair* PGetNextAssoc(const CPair* pAssoc) const { return NextAssoc(static_cast<const CAssoc*>(pAssoc)); }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets (0 is refused with CInvalidArgException).
    // On an empty map the table is (re)allocated now or on first insertion;
    // on a filled map the associations are redistributed, each bucket
    // keeping them in their previous iteration order.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

protected:
    static POSITION BeforeStart() { return reinterpret_cast<POSITION>(~static_cast<UINT_PTR>(0)); }
    CAssoc* FindAssoc(ARG_KEY key) const;
    CAssoc* FirstAssoc() const;
    CAssoc* NextAssoc(const CAssoc* pAssoc) const;
    void AllocTable();
    // Calls f(key, value) for every association in iteration order.
    template <class F>
    void ForEachAssoc(F f) const {
        for (const CAssoc* p = FirstAssoc(); p != nullptr; p = NextAssoc(p)) f(p->key, p->value);
    }

    std::unique_ptr<CAssoc*[]> m_pHashTable;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    INT_PTR m_nBlockSize;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class TRAITS>
void ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::AllocTable() {
    m_pHashTable = ZelCollAllocate([this] { return std::make_unique<CAssoc*[]>(m_nHashTableSize); });
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class TRAITS>
typename ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::CAssoc*
ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::FindAssoc(ARG_KEY key) const {
    if (m_pHashTable == nullptr) return nullptr;
    UINT nHashValue = TRAITS::Hash(key);
    for (CAssoc* p = m_pHashTable[nHashValue % m_nHashTableSize]; p != nullptr; p = p->pNext)
        if (TRAITS::Equal(p->key, key)) return p;
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class TRAITS>
typename ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::CAssoc*
ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::FirstAssoc() const {
    if (m_pHashTable == nullptr) return nullptr;
    for (UINT n = 0; n < m_nHashTableSize; ++n)
        if (m_pHashTable[n] != nullptr) return m_pHashTable[n];
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class TRAITS>
typename ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::CAssoc*
ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::NextAssoc(const CAssoc* pAssoc) const {
    if (pAssoc == nullptr) AfxThrowInvalidArgException();
    if (pAssoc->pNext != nullptr) return pAssoc->pNext;
    for (UINT n = pAssoc->nHashValue % m_nHashTableSize + 1; n < m_nHashTableSize; ++n)
        if (m_pHashTable[n] != nullptr) return m_pHashTable[n];
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class TRAITS>
VALUE& ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::operator[](ARG_KEY key) {
    if (CAssoc* pFound = FindAssoc(key)) return pFound->value;
    if (m_pHashTable == nullptr) AllocTable();
    UINT nHashValue = TRAITS::Hash(key);
    CAssoc* pAssoc = ZelCollAllocate([&key] { return new CAssoc(key); });
    pAssoc->nHashValue = nHashValue;
    CAssoc*& rHead = m_pHashTable[nHashValue % m_nHashTableSize];
    pAssoc->pNext = rHead;
    rHead = pAssoc;
    ++m_nCount;
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class TRAITS>
BOOL ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::RemoveKey(ARG_KEY key) {
    if (m_pHashTable == nullptr) return FALSE;
    UINT nHashValue = TRAITS::Hash(key);
    CAssoc** ppAssocPrev = &m_pHashTable[nHashValue % m_nHashTableSize];
    for (CAssoc* p = *ppAssocPrev; p != nullptr; p = p->pNext) {
        if (TRAITS::Equal(p->key, key)) {
            *ppAssocPrev = p->pNext;
            delete p;
            --m_nCount;
            return TRUE;
        }
        ppAssocPrev = &p->pNext;
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class TRAITS>
void ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::RemoveAll() {
    if (m_pHashTable != nullptr) {
        for (UINT n = 0; n < m_nHashTableSize; ++n) {
            CAssoc* p = m_pHashTable[n];
            while (p != nullptr) {
                CAssoc* pNext = p->pNext;
                delete p;
                p = pNext;
            }
        }
    }
    m_pHashTable.reset();
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class TRAITS>
void ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey,
                                                                      VALUE& rValue) const {
    if (rNextPosition == nullptr) AfxThrowInvalidArgException();
    const CAssoc* pAssocRet =
        rNextPosition == BeforeStart() ? FirstAssoc() : reinterpret_cast<const CAssoc*>(rNextPosition);
    if (pAssocRet == nullptr) AfxThrowInvalidArgException();
    rNextPosition = reinterpret_cast<POSITION>(NextAssoc(pAssocRet));
    rKey = pAssocRet->key;
    rValue = pAssocRet->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class TRAITS>
void ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, TRAITS>::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
    if (nHashSize == 0) AfxThrowInvalidArgException();
    if (m_nCount == 0) {
        m_pHashTable.reset();
        m_nHashTableSize = nHashSize;
        if (bAllocNow) AllocTable();
        return;
    }
    std::vector<CAssoc*> order;
    order.reserve(static_cast<size_t>(m_nCount));
    for (CAssoc* p = FirstAssoc(); p != nullptr; p = NextAssoc(p)) order.push_back(p);
    std::unique_ptr<CAssoc*[]> pOldTable = std::move(m_pHashTable);
    UINT nOldSize = m_nHashTableSize;
    m_nHashTableSize = nHashSize;
    try {
        AllocTable();
    } catch (...) {
        m_pHashTable = std::move(pOldTable);
        m_nHashTableSize = nOldSize;
        throw;
    }
    // Inserting at the heads in reverse keeps the previous relative order.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        CAssoc*& rHead = m_pHashTable[(*it)->nHashValue % m_nHashTableSize];
        (*it)->pNext = rHead;
        rHead = *it;
    }
}

// Key rules of the non-template maps.
struct ZelStringKeyTraits {
    static UINT Hash(LPCTSTR key) { return ZelHashString(key); }
    static bool Equal(const CString& stored, LPCTSTR key) {
        return key == nullptr ? stored.IsEmpty() != FALSE : stored == key;
    }
};
struct ZelPtrKeyTraits {
    static UINT Hash(void* key) { return ZelHashPointer(key); }
    static bool Equal(void* stored, void* key) { return stored == key; }
};
struct ZelWordKeyTraits {
    static UINT Hash(WORD key) { return ZelHashWord(key); }
    static bool Equal(WORD stored, WORD key) { return stored == key; }
};

// String-keyed maps also answer the stored key (LookupKey).
template <class VALUE, class ARG_VALUE>
class ZelStringKeyMap : public ZelCollMap<CString, LPCTSTR, VALUE, ARG_VALUE, ZelStringKeyTraits> {
    using Base = ZelCollMap<CString, LPCTSTR, VALUE, ARG_VALUE, ZelStringKeyTraits>;

public:
    explicit ZelStringKeyMap(INT_PTR nBlockSize = 10) : Base(nBlockSize) {}
    // rKey points to the map's copy of the key (valid while it is stored).
    BOOL LookupKey(LPCTSTR key, LPCTSTR& rKey) const {
        auto* pAssoc = this->FindAssoc(key);
        if (pAssoc == nullptr) return FALSE;
        rKey = pAssoc->key;
        return TRUE;
    }
};

class CMapStringToOb : public ZelStringKeyMap<CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : ZelStringKeyMap(nBlockSize) {}
    void DoSerialize(CArchive& ar) override;
};

// Not serializable (pointers mean nothing in a file).
class CMapStringToPtr : public ZelStringKeyMap<void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : ZelStringKeyMap(nBlockSize) {}
};

class CMapStringToString : public ZelStringKeyMap<CString, LPCTSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : ZelStringKeyMap(nBlockSize) {}
    void DoSerialize(CArchive& ar) override;
};

class CMapPtrToPtr : public ZelCollMap<void*, void*, void*, void*, ZelPtrKeyTraits> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : ZelCollMap(nBlockSize) {}
};

class CMapPtrToWord : public ZelCollMap<void*, void*, WORD, WORD, ZelPtrKeyTraits> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : ZelCollMap(nBlockSize) {}
};

class CMapWordToOb : public ZelCollMap<WORD, WORD, CObject*, CObject*, ZelWordKeyTraits> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(INT_PTR nBlockSize = 10) : ZelCollMap(nBlockSize) {}
    void DoSerialize(CArchive& ar) override;
};

class CMapWordToPtr : public ZelCollMap<WORD, WORD, void*, void*, ZelWordKeyTraits> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : ZelCollMap(nBlockSize) {}
};
