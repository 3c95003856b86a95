/*
 * Gathers column names per query, taking them from the meta-query for the query being edited and
 * from the query's own column list for the others. Consumers tell the two apart by bEdited.
 */
#include "QueryColumnNames.h"

#include "AtQCol.h"
#include "CollLists.h"
#include "AtQuery.h"
#include "ColumnMap.h"
#include "MetaQuery.h"
#include "QueryNameMap.h"

// The pointer leads into the entry vector, so a later Add can invalidate it.
const QueryColumnNames::Entry* QueryColumnNames::FindEdited() const {
    for (const Entry& entry : m_entries)
        if (entry.bEdited) return &entry;
    return nullptr;
}

void CollectColumnNames(const MetaQuery& metaQuery, const AtQuery* pQuery, QueryColumnNames& names,
                        const QueryNameMap& map) {
    CStringList queryNames;
    map.GetNames(queryNames);
    for (POSITION pos = queryNames.GetHeadPosition(); pos != nullptr;) {
        QueryColumnNames::Entry entry;
        entry.queryName = queryNames.GetNext(pos);
        AtQuery* pEntryQuery = map.Find(entry.queryName);
        if (pEntryQuery == nullptr) continue;
        // The edited query is recognised by its address, not its name. A null pQuery matches
        // nothing, as null queries were skipped above, and FindEdited then finds no entry from
        // this call.
        if (pEntryQuery == pQuery) {
            entry.bEdited = TRUE;
            std::vector<LONG> ids;
            metaQuery.GetColumnIds(ids);
            for (LONG nId : ids) entry.names.push_back({metaQuery.GetColumn(nId).GetName(), nId, nullptr});
        } else {
            for (AtQCol* q : QueryColumnsOf(pEntryQuery->GetColumnList())) entry.names.push_back({q->GetName(), -1, q});
        }
        names.Add(std::move(entry));
    }
}
