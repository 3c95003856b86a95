/*
 * Writes and reads the access maps of a user class as a 16-bit count followed by the entries. Each
 * SerializeMap handles both directions, chosen by the archive, so its two branches must keep the
 * same field order. Loading does not empty the map first: entries already there stay unless a
 * stored key replaces them.
 */
#include "AtAccessMaps.h"

#include "AtExpr.h"
#include "Exceptions.h"
#include "MFCArchive.h"

IMPLEMENT_SERIAL(CPersistentCatListIdToWordMapData, ZelObject, 0)
IMPLEMENT_SERIAL(CPersistentMetaListIdToWordMapData, ZelObject, 0)
IMPLEMENT_SERIAL(CPersistentMetaListIdToFilterMapData, ZelObject, 0)

namespace {

// Writes the count; a map the 16-bit count cannot describe is refused
// rather than stored wrong.
void WriteMapCount(MFCArchive& ar, INT_PTR nCount) {
    // 65535 entries still pass; with 65536 the cast below would store a count of 0.
    if (nCount > AT_MAX_STORED_MAP_ENTRIES) AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    ar.WriteWord(static_cast<WORD>(nCount));
}

// Reads the count and checks that the bytes left can hold that many
// entries of at least nMinEntryBytes each.
WORD ReadMapCount(MFCArchive& ar, ULONGLONG nMinEntryBytes) {
    const WORD nCount = ar.ReadWord();
    // A count of 3 at 10 bytes per entry needs 30 bytes left in the archive. Checking first stops
    // a damaged count before any entry is read.
    ar.CheckBytesLeft(static_cast<ULONGLONG>(nCount) * nMinEntryBytes);
    return nCount;
}

void WriteMetaListID(MFCArchive& ar, const MetaListID& id) {
    ar.WriteDWord(id.GetTableNumber());
    ar.WriteDWord(id.GetSerial());
}

MetaListID ReadMetaListID(MFCArchive& ar) {
    // Two separate statements fix the order; as constructor arguments the two reads could be
    // evaluated in either order.
    const DWORD first = ar.ReadDWord();
    const DWORD second = ar.ReadDWord();
    return MetaListID(first, second);
}

}  // namespace

void CPersistentCatListIdToWordMapData::SerializeMap(MFCArchive& ar, AtCatListIdWordMap& map) {
    if (ar.IsStoring()) {
        WriteMapCount(ar, map.GetCount());
        map.ForEach([&ar](const CatListID& key, WORD value) {
            key.Write(ar);
            ar.WriteWord(value);
        });
    } else {
        // 10 is the 8-byte key plus the 2-byte value.
        for (WORD n = ReadMapCount(ar, 10); n > 0; --n) {
            CatListID key;
            key.Read(ar);
            map.SetAt(key, ar.ReadWord());
        }
    }
}

void CPersistentMetaListIdToWordMapData::SerializeMap(MFCArchive& ar, AtMetaListIdWordMap& map) {
    if (ar.IsStoring()) {
        WriteMapCount(ar, map.GetCount());
        map.ForEach([&ar](const MetaListID& key, WORD value) {
            WriteMetaListID(ar, key);
            ar.WriteWord(value);
        });
    } else {
        for (WORD n = ReadMapCount(ar, 10); n > 0; --n) {
            const MetaListID key = ReadMetaListID(ar);
            map.SetAt(key, ar.ReadWord());
        }
    }
}

void CPersistentMetaListIdToFilterMapData::SerializeMap(MFCArchive& ar, AtMetaListIdFilterMap& map) {
    if (ar.IsStoring()) {
        WriteMapCount(ar, map.GetCount());
        map.ForEach([&ar](const MetaListID& key, AtExpr* pExpr) {
            WriteMetaListID(ar, key);
            ArchiveWriteObject(ar, pExpr);
        });
    } else {
        // An object record takes at least its 2-byte tag.
        for (WORD n = ReadMapCount(ar, 10); n > 0; --n) {
            const MetaListID key = ReadMetaListID(ar);
            AtExpr* pExpr = ReadTypedOwnedObject<AtExpr>(ar);
            AtExpr* pOld = nullptr;
            // A repeated key would otherwise leak the earlier expression. The comparison with
            // pExpr keeps an object that is about to be stored again from being deleted.
            if (map.Lookup(key, pOld) && pOld != nullptr && pOld != pExpr) delete pOld;
            map.SetAt(key, pExpr);
        }
    }
}
