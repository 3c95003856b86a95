// The column names of the queries an edited query may refer to, per query
// name, as the query property sheet keeps them for its pages: the edited
// query's entry names the meta-query's columns with their ids, every other
// entry names its query's columns. A conversion between query kinds fills a
// fresh collection for the query of the new kind (CollectColumnNames).
//
// User-interface thread only.
#pragma once

#include <vector>

#include "CString.h"
#include "wintypes.h"

class AtQCol;
class AtQuery;
class MetaQuery;
class QueryNameMap;

class QueryColumnNames {
public:
    struct Name {
        CString name;
        LONG nColumnId = -1;             // the meta-query column's (edited entry)
        AtQCol* pQueryColumn = nullptr;  // the query column (other entries)
    };
    struct Entry {
        CString queryName;
        BOOL bEdited = FALSE;
        std::vector<Name> names;
    };

    void Add(Entry entry) { m_entries.push_back(std::move(entry)); }
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // The entry of the edited query, else null.
    const Entry* FindEdited() const;

private:
    std::vector<Entry> m_entries;
};

// One entry for each query of the map, under its name: the edited query's
// holds the meta-query's column names with their ids, any other query's
// its query columns' names.
void CollectColumnNames(const MetaQuery& metaQuery, const AtQuery* pQuery, QueryColumnNames& names,
                        const QueryNameMap& map);
