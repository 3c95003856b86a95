// Runtime classes and archive forms of the framework's maps.
#include "CollMaps.h"

// Implements the storing and loading of the three maps that have an archive form; the other four
// get only their runtime class. Both directions share one layout, the count and then each key
// followed by its value, so a change to one branch needs the same change in the other. Loading
// goes through SetAt and does not empty the map first, so entries are added to those present.
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)

void CMapStringToOb::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        // Loading inserts at chain heads, so entries sharing a bucket come back reversed: stored
        // as A, B, they iterate as B, A after loading into an empty map.
        ForEachAssoc([&ar](const CString& key, CObject* pOb) { ar << key << pOb; });
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        // A key takes at least its 1-byte length, an object its 2-byte tag.
        ZelCheckStoredCount(ar, nCount, 3);
        while (nCount-- > 0) {
            CString key;
            CObject* pOb = nullptr;
            ar >> key;
            ar >> pOb;
            SetAt(key, pOb);
        }
    }
}

void CMapStringToString::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        ForEachAssoc([&ar](const CString& key, const CString& value) { ar << key << value; });
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        // Two strings of at least one length byte each make the minimum of 2.
        ZelCheckStoredCount(ar, nCount, 2);
        while (nCount-- > 0) {
            CString key;
            CString value;
            ar >> key;
            ar >> value;
            SetAt(key, value);
        }
    }
}

void CMapWordToOb::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        ForEachAssoc([&ar](WORD key, CObject* pOb) { ar << key << pOb; });
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        // A 2-byte WORD key plus a 2-byte object tag make 4.
        ZelCheckStoredCount(ar, nCount, 4);
        while (nCount-- > 0) {
            WORD key = 0;
            CObject* pOb = nullptr;
            ar >> key;
            ar >> pOb;
            SetAt(key, pOb);
        }
    }
}
