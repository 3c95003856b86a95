// Element helpers shared by every collection: how keys hash, how elements
// compare, are constructed, destroyed, copied and written to an archive.
//
// They are customisation points in the framework's style. A key type of a
// CMap supplies its hash by specialising HashKey for the map's ARG_KEY:
//
//     template <> inline UINT AFXAPI HashKey<const CatListID&>(const CatListID& key) {
//         return ((key.GetTime() & 0xFF) << 16) + (key.GetSerial() & 0xFF);
//     }
//
// and, when operator== is not the right equality, an overload
//     BOOL AFXAPI CompareElements(const CatListID* p1, const CatListID* p2);
// A type that is not written byte for byte specialises
//     template <> void AFXAPI SerializeElements<T>(CArchive& ar, T* p, INT_PTR n);
// Every specialisation must be seen before the collection using it is
// instantiated (put it next to the type's declaration).
#pragma once

#include "AfxDebug.h"
#include "CArchive.h"
#include "CObject.h"
#include "CString.h"
#include "Exceptions.h"
#include "wintypes.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
inline constexpr bool ZelCollAlwaysFalse = false;

// The string hash of the framework's maps: nHash = nHash * 33 + c over the
// characters up to the terminator. Characters are taken as signed, as the
// product's original compiler did, so that keys with bytes >= 0x80 land in
// the same buckets (and are stored in the same order) as in its files.
inline UINT ZelHashString(LPCTSTR key) {
    UINT nHash = 0;
    if (key == nullptr) return 0;
    while (*key != '\0') {
        nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<int>(static_cast<signed char>(*key)));
        ++key;
    }
    return nHash;
}

// Hash of a pointer or a small integer key: the low 32 bits, shifted right
// by 4 (heap addresses are aligned, so the low bits carry nothing).
inline UINT ZelHashPointer(const void* key) {
    return static_cast<UINT>(reinterpret_cast<DWORD_PTR>(key)) >> 4;
}
inline UINT ZelHashWord(DWORD_PTR key) { return static_cast<UINT>(key) >> 4; }

// Default key hash of CMap: integers, enumerations and pointers as above.
// Other key types must specialise it.
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key) {
    using K = std::remove_cvref_t<ARG_KEY>;
    if constexpr (std::is_pointer_v<K>) {
        return static_cast<UINT>(reinterpret_cast<DWORD_PTR>(key)) >> 4;
    } else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        return ZelHashWord(static_cast<DWORD_PTR>(key));
    } else {
        static_assert(ZelCollAlwaysFalse<K>, "specialise HashKey<ARG_KEY> for this key type");
        return 0;
    }
}
template <>
inline UINT AFXAPI HashKey<LPCTSTR>(LPCTSTR key) { return ZelHashString(key); }
template <>
inline UINT AFXAPI HashKey<const CString&>(const CString& key) { return ZelHashString(key); }
template <>
inline UINT AFXAPI HashKey<CString>(CString key) { return ZelHashString(key); }

// Equality of a stored element and a probe (Find, map lookups).
template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
    return (*pElement1 == *pElement2) ? TRUE : FALSE;
}

// Elements of raw storage come to life zero-filled and then default
// constructed (so members a constructor leaves alone read as zero).
template <class TYPE>
inline void AFXAPI ConstructElements(TYPE* pElements, INT_PTR nCount) {
    if (nCount <= 0) return;
    std::memset(static_cast<void*>(pElements), 0, static_cast<size_t>(nCount) * sizeof(TYPE));
    for (INT_PTR i = 0; i < nCount; ++i) ::new (static_cast<void*>(pElements + i)) TYPE();
}

template <class TYPE>
inline void AFXAPI DestructElements(TYPE* pElements, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) pElements[i].~TYPE();
}

template <class TYPE>
inline void AFXAPI CopyElements(TYPE* pDest, const TYPE* pSrc, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) pDest[i] = pSrc[i];
}

// Default archive form of elements: their bytes as they lie in memory.
// Loading needs the bytes to be there (endOfFile otherwise).
template <class TYPE>
inline void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
    if (nCount <= 0) return;
    // Chunks keep every single transfer within the archive's UINT length.
    constexpr size_t kMaxChunk = 0x40000000u / sizeof(TYPE) + 1;
    size_t left = static_cast<size_t>(nCount);
    TYPE* p = pElements;
    while (left > 0) {
        size_t n = left < kMaxChunk ? left : kMaxChunk;
        UINT bytes = static_cast<UINT>(n * sizeof(TYPE));
        if (ar.IsStoring())
            ar.Write(static_cast<const void*>(p), bytes);
        else
            ar.ReadExact(static_cast<void*>(p), bytes);
        p += n;
        left -= n;
    }
}

// Strings are written in the archive's string form, one after the other.
template <>
inline void AFXAPI SerializeElements<CString>(CArchive& ar, CString* pElements, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}

// Stored counts come from outside: a count that the bytes left in the
// archive could not hold (each element takes at least nMinBytes) ends the
// load with CArchiveException::endOfFile before anything is allocated.
inline void ZelCheckStoredCount(CArchive& ar, DWORD_PTR nCount, ULONGLONG nMinBytes) {
    ar.CheckBytesLeft(static_cast<ULONGLONG>(nCount) * nMinBytes);
}

// Allocation failures of the collections surface as the framework's
// memory exception.
template <class F>
inline auto ZelCollAllocate(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}
