// QueryNameMap: which queries an expression may refer to, under which
// names. The editors, the query dialog and the prompt collection of report
// objects build one for the queries in reach and pass it on. Names are
// compared exactly and are unique; the map owns nothing it points to and is
// copied by value.
#pragma once

#include <map>

#include "CString.h"
#include "wintypes.h"

class AtQuery;
class CObList;
class CStringList;
class ObjectID;

class QueryNameMap {
public:
    QueryNameMap() = default;
    // One entry: the empty name for the query.
    explicit QueryNameMap(AtQuery* pQuery);

    // Adds an entry unless the name is taken; TRUE when added.
    BOOL Add(const CString& name, AtQuery* pQuery);
    AtQuery* Find(const CString& name) const;
    // The first query, in name order, with that object identifier.
    AtQuery* FindByObjectId(const ObjectID& id) const;
    // Every query, then every name, appended in name order.
    void GetQueries(CObList& list) const;
    void GetNames(CStringList& list) const;
    BOOL Contains(const AtQuery* pQuery) const;
    BOOL HasName(const CString& name) const { return m_queries.count(name) != 0; }
    BOOL IsEmpty() const { return m_queries.empty(); }

private:
    std::map<CString, AtQuery*> m_queries;
};
