// The access maps of a user class: which folder items are denied, which may
// not have their values listed, which tables and columns are denied, and one
// filter expression per table - and the three small persister objects that
// write and read them.
//
// The maps are the framework's hash maps with 17 buckets; their iteration
// order (bucket by bucket) is the order entries are stored in, so the
// bucket hash is part of the file format:
//   CatListID:  ((time & 0xFF) << 16) + (serial & 0xFF)
//   MetaListID: ((first & 0xFF) << 16) + (second & 0xFF)
// Keys are equal when both parts are equal (no wildcard). In the WORD maps
// only the presence of a key counts; the value is 0.
//
// Stored form of a map: a 16-bit count, then per entry the 8-byte key and
// the value (a WORD, or an object record of the AtExpr). A map of more than
// 65535 entries cannot be stored in that form and is refused on saving.
#pragma once

#include "CatListID.h"
#include "CollMaps.h"
#include "MetaListID.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtExpr;
class MFCArchive;

struct AtCatListIdKeyTraits {
    static UINT Hash(const CatListID& key) {
        return ((static_cast<UINT>(key.GetTime().GetTime()) & 0xFFu) << 16) + (key.GetSerial() & 0xFFu);
    }
    static bool Equal(const CatListID& a, const CatListID& b) {
        return a.GetTime().GetTime() == b.GetTime().GetTime() && a.GetSerial() == b.GetSerial();
    }
};

struct AtMetaListIdKeyTraits {
    static UINT Hash(const MetaListID& key) {
        return ((key.GetTableNumber() & 0xFFu) << 16) + (key.GetSerial() & 0xFFu);
    }
    static bool Equal(const MetaListID& a, const MetaListID& b) { return a == b; }
};

template <class KEY, class VALUE, class TRAITS>
class AtAccessMap : public ZelCollMap<KEY, const KEY&, VALUE, VALUE, TRAITS> {
    using Base = ZelCollMap<KEY, const KEY&, VALUE, VALUE, TRAITS>;

public:
    AtAccessMap() : Base(10) {}
    BOOL Contains(const KEY& key) const { return this->PLookup(key) != nullptr; }
    // Calls f(key, value) for every entry in iteration (stored) order.
    template <class F>
    void ForEach(F f) const {
        this->ForEachAssoc(f);
    }
};

using AtCatListIdWordMap = AtAccessMap<CatListID, WORD, AtCatListIdKeyTraits>;
using AtMetaListIdWordMap = AtAccessMap<MetaListID, WORD, AtMetaListIdKeyTraits>;
using AtMetaListIdFilterMap = AtAccessMap<MetaListID, AtExpr*, AtMetaListIdKeyTraits>;

// The largest number of entries the stored form can hold.
constexpr INT_PTR AT_MAX_STORED_MAP_ENTRIES = 0xFFFF;

class CPersistentCatListIdToWordMapData : public ZelObject {
    DECLARE_SERIAL(CPersistentCatListIdToWordMapData)
public:
    virtual void SerializeMap(MFCArchive& ar, AtCatListIdWordMap& map);
};

class CPersistentMetaListIdToWordMapData : public ZelObject {
    DECLARE_SERIAL(CPersistentMetaListIdToWordMapData)
public:
    virtual void SerializeMap(MFCArchive& ar, AtMetaListIdWordMap& map);
};

// The filter expressions belong to the map's owner: reading claims each
// expression; an expression replaced by a repeated key is deleted.
class CPersistentMetaListIdToFilterMapData : public ZelObject {
    DECLARE_SERIAL(CPersistentMetaListIdToFilterMapData)
public:
    virtual void SerializeMap(MFCArchive& ar, AtMetaListIdFilterMap& map);
};
