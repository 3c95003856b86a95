#include "ValueDependencyMap.h"

#include <memory>
#include <vector>

#include "AtFolder.h"
#include "MFCArchive.h"

void ValueDependencyMap::DeleteAll() {
    for (auto& entry : m_entries) delete entry.second;
    m_entries.clear();
}

const CatListIDSet* ValueDependencyMap::Lookup(const CatListID& id) const {
    auto it = m_entries.find(id);
    return it != m_entries.end() ? it->second : nullptr;
}

BOOL ValueDependencyMap::CopyDependencies(const CatListID& id, CatListIDSet& set) {
    m_dwStatus = VALUE_DEPENDENCY_OK;
    const CatListIDSet* pOwn = Lookup(id);
    if (pOwn == nullptr) return FALSE;
    set.insert(pOwn->begin(), pOwn->end());
    return !pOwn->empty();
}

BOOL ValueDependencyMap::GetDependencies(const CatListID& id, CatListIDSet*& pSet) {
    const DWORD dwStatus = m_dwStatus;
    auto pNew = std::make_unique<CatListIDSet>();
    const BOOL bFound = CopyDependencies(id, *pNew);
    m_dwStatus = dwStatus;
    pSet = bFound ? pNew.release() : nullptr;
    return bFound;
}

BOOL ValueDependencyMap::RemoveEntry(const CatListID& id) {
    m_dwStatus = VALUE_DEPENDENCY_OK;
    auto it = m_entries.find(id);
    if (it != m_entries.end()) {
        delete it->second;
        m_entries.erase(it);
    }
    return TRUE;
}

BOOL ValueDependencyMap::AddDependency(const CatListID& dependent, const CatListID& referenced) {
    // Refused when referenced already reaches dependent through the map.
    std::set<CatListID> seen;
    std::vector<CatListID> pending{referenced};
    while (!pending.empty()) {
        const CatListID at = pending.back();
        pending.pop_back();
        if (!(at < dependent) && !(dependent < at)) {
            m_dwStatus = VALUE_DEPENDENCY_CYCLE;
            return FALSE;
        }
        if (!seen.insert(at).second) continue;
        if (const CatListIDSet* pSet = Lookup(at)) pending.insert(pending.end(), pSet->begin(), pSet->end());
    }
    CatListIDSet*& pSet = m_entries[dependent];
    if (pSet == nullptr) pSet = new CatListIDSet;
    pSet->insert(referenced);
    m_dwStatus = VALUE_DEPENDENCY_OK;
    return TRUE;
}

BOOL ValueDependencyMap::CollectDependents(const CatListID& id, CatListIDSet*& pSet) {
    m_dwStatus = VALUE_DEPENDENCY_OK;
    auto pFound = std::make_unique<CatListIDSet>();
    std::vector<CatListID> pending{id};
    while (!pending.empty()) {
        const CatListID at = pending.back();
        pending.pop_back();
        for (const auto& [key, pMembers] : m_entries) {
            if (pMembers->count(at) != 0 && pFound->insert(key).second) pending.push_back(key);
        }
    }
    if (pFound->empty()) {
        pSet = nullptr;
        return FALSE;
    }
    pSet = pFound.release();
    return TRUE;
}

BOOL ValueDependencyMap::InsertEntry(const CatListID& id, CatListIDSet* pSet) {
    auto [it, bInserted] = m_entries.emplace(id, pSet);
    (void)it;
    if (!bInserted) delete pSet;
    return bInserted;
}

namespace {

CatListID ReadID(MFCArchive& ar, BOOL bLegacy) {
    if (bLegacy) (void)ar.ReadDWord();  // 4 bytes without meaning
    CatListID id;
    id.Read(ar);
    return id;
}

}  // namespace

void ValueDependencyMap::Read(MFCArchive& ar, BOOL bLegacy) {
    // Counts are not trusted: nothing is reserved for them, and a count the
    // stream cannot hold ends in the archive's end-of-file error.
    const DWORD nEntries = ar.ReadDWord();
    for (DWORD i = 0; i < nEntries; ++i) {
        const CatListID key = ReadID(ar, bLegacy);
        auto pSet = std::make_unique<CatListIDSet>();
        const DWORD nMembers = ar.ReadDWord();
        for (DWORD j = 0; j < nMembers; ++j) pSet->insert(ReadID(ar, bLegacy));
        InsertEntry(key, pSet.release());
    }
}

void ValueDependencyMap::Serialize(MFCArchive& ar) {
    if (ar.IsLoading()) {
        Read(ar, FALSE);
        return;
    }
    ar.WriteDWord(static_cast<DWORD>(m_entries.size()));
    for (const auto& [key, pSet] : m_entries) {
        key.Write(ar);
        ar.WriteDWord(static_cast<DWORD>(pSet->size()));
        for (const CatListID& member : *pSet) member.Write(ar);
    }
}

void ValueDependencyMap::SerializeLegacy(MFCArchive& ar) {
    if (ar.IsLoading()) Read(ar, TRUE);
}

template <>
BOOL CValueDependenciesUpdateVisitor<CatListID>::Visit(ValueDependencyMap& map) {
    // Check everything first, so that a refused update changes nothing.
    std::vector<CatListID> fromMaster;
    for (const auto& entry : map.GetEntries()) {
        AtNode* pNode = m_clientList.FindByID(entry.first);
        if (pNode == nullptr) return FALSE;
        if ((pNode->GetEffectiveFlags() & AT_NODE_FROM_MASTER) != 0) fromMaster.push_back(entry.first);
    }
    for (const auto& entry : m_master.GetEntries()) {
        if (entry.second->empty()) return FALSE;
    }
    for (const CatListID& id : fromMaster) map.RemoveEntry(id);
    for (const auto& entry : m_master.GetEntries()) {
        auto pCopy = std::make_unique<CatListIDSet>(*entry.second);
        map.InsertEntry(entry.first, pCopy.release());
    }
    return TRUE;
}
