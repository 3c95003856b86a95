// The catalog's value-dependency map: for each calculated catalog item, the
// identifiers of the catalog items its expression refers to. Deleting,
// moving or copying catalog items consults it; the expression layer keeps
// it current. One of the six parts of an open catalog, stored in its own
// stream.
//
// Every entry owns its set; no set is shared; deleting the map deletes every
// set. Keys and members are ordered by CatListID::operator<.
#pragma once

#include <map>
#include <set>

#include "CatListID.h"
#include "wintypes.h"

class AtCatList;
class MFCArchive;
class ValueDependencyMap;

class CatListIDSet : public std::set<CatListID> {};

// Status codes of the maintaining operations.
enum ValueDependencyStatus : DWORD {
    VALUE_DEPENDENCY_OK = 0,
    VALUE_DEPENDENCY_CYCLE = 1,  // the addition would make an item depend on itself
};

template <class ID>
class CRefMapVisitor {
public:
    virtual ~CRefMapVisitor() = default;
    virtual BOOL Visit(ValueDependencyMap& map) = 0;
};

class ValueDependencyMap {
public:
    ValueDependencyMap() = default;
    ValueDependencyMap(const ValueDependencyMap&) = delete;
    ValueDependencyMap& operator=(const ValueDependencyMap&) = delete;
    ~ValueDependencyMap() { DeleteAll(); }

    void DeleteAll();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    DWORD GetStatus() const { return m_dwStatus; }

    // A new set with the identifier's dependencies (the caller owns it);
    // FALSE and null when there is no entry or its set is empty. The status
    // is left as it was.
    BOOL GetDependencies(const CatListID& id, CatListIDSet*& pSet);
    // Adds the identifier's dependencies to the set; TRUE when the entry
    // exists and is not empty. Status 0.
    BOOL CopyDependencies(const CatListID& id, CatListIDSet& set);
    // The set of an entry (owned by the map), or null.
    const CatListIDSet* Lookup(const CatListID& id) const;

    // ---- maintenance by the expression layer ----
    // Deletes the identifier's entry when there is one; TRUE. Status 0.
    BOOL RemoveEntry(const CatListID& id);
    // Records that dependent refers to referenced, creating the entry's set
    // when missing. An addition that would make an item depend on itself
    // (directly or through the map) is refused: FALSE, status
    // VALUE_DEPENDENCY_CYCLE, nothing changed.
    BOOL AddDependency(const CatListID& dependent, const CatListID& referenced);
    // A new set with every identifier whose entry refers to id, directly or
    // through other such identifiers (the caller owns it); FALSE and null
    // when there is none. Status 0.
    BOOL CollectDependents(const CatListID& id, CatListIDSet*& pSet);
    // Takes ownership of the set (a key already present keeps its set and
    // the new one is deleted). FALSE when the key was present.
    BOOL InsertEntry(const CatListID& id, CatListIDSet* pSet);

    // Current form, both directions: count, then per entry the key, the
    // member count and the members (8 bytes per identifier).
    void Serialize(MFCArchive& ar);
    // Legacy form, reading only: every identifier takes 12 bytes (4 without
    // meaning, then time and serial).
    void SerializeLegacy(MFCArchive& ar);

    BOOL Accept(CRefMapVisitor<CatListID>& visitor) { return visitor.Visit(*this); }

    const std::map<CatListID, CatListIDSet*>& GetEntries() const { return m_entries; }

private:
    void Read(MFCArchive& ar, BOOL bLegacy);

    std::map<CatListID, CatListIDSet*> m_entries;  // sets owned
    DWORD m_dwStatus = VALUE_DEPENDENCY_OK;
};

// Updates a client catalog's map from its master's: entries of items that
// came from the master are replaced by the master's entries. Everything is
// checked before anything changes: a key that names no node of the client's
// folder tree, or a master entry with an empty set, answers FALSE and leaves
// the map as it was.
template <class ID>
class CValueDependenciesUpdateVisitor : public CRefMapVisitor<ID> {
public:
    CValueDependenciesUpdateVisitor(ValueDependencyMap& master, AtCatList& clientList)
        : m_master(master), m_clientList(clientList) {}
    BOOL Visit(ValueDependencyMap& map) override;

private:
    ValueDependencyMap& m_master;
    AtCatList& m_clientList;
};

template <>
BOOL CValueDependenciesUpdateVisitor<CatListID>::Visit(ValueDependencyMap& map);
