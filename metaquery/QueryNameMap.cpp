/*
 * Keeps name-to-query entries in an ordered map, so searches by identifier or by pointer walk it
 * in name order and the first match wins.
 */
#include "QueryNameMap.h"

#include "AtQuery.h"
#include "CollLists.h"

QueryNameMap::QueryNameMap(AtQuery* pQuery) { m_queries.emplace(CString(), pQuery); }

// emplace leaves an existing entry untouched, so under a taken name the new query is not stored.
BOOL QueryNameMap::Add(const CString& name, AtQuery* pQuery) { return m_queries.emplace(name, pQuery).second; }

AtQuery* QueryNameMap::Find(const CString& name) const {
    const auto it = m_queries.find(name);
    // Null means an unknown name or a name stored with a null query.
    return it != m_queries.end() ? it->second : nullptr;
}

AtQuery* QueryNameMap::FindByObjectId(const ObjectID& id) const {
    for (const auto& [name, pQuery] : m_queries)
        if (pQuery != nullptr && pQuery->GetQueryId() == id) return pQuery;
    return nullptr;
}

void QueryNameMap::GetQueries(CObList& list) const {
    for (const auto& entry : m_queries) list.AddTail(entry.second);
}

void QueryNameMap::GetNames(CStringList& list) const {
    for (const auto& entry : m_queries) list.AddTail(entry.first);
}

BOOL QueryNameMap::Contains(const AtQuery* pQuery) const {
    for (const auto& entry : m_queries)
        if (entry.second == pQuery) return TRUE;
    return FALSE;
}
