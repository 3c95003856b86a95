// The state that the meta-query layer keeps between calls while the query
// dialog edits one query: the counter that gives every meta-query column
// its id, the column map that pairs column ids with query columns, the two
// lists of query columns that writing back adds to and takes out of a
// query, and the builders that the two builder entry points keep until
// their next run.
//
// Each catalog session has its own (a part of the session, made on first
// use), so that the queries of two catalogs are edited and converted apart;
// the windows' session's is the program's own. The current one is the
// innermost MetaQuerySessionScope of the calling thread, else that of the
// thread's current catalog session (QueryCatalogSession.h). The builders and
// the converter work in the session of the query they are given
// (MetaQueryOfQueryScope). A test that needs ids counted from 0 again, or a
// clean map, opens a session of its own for its duration
// (MetaQuerySessionScope).
//
// User-interface thread; the scope stack is per thread.
#pragma once

#include <memory>
#include <optional>

#include "QueryCatalogSession.h"
#include "wintypes.h"

class AddedQueryColumns;
class AtQuery;
class AtQueryBuilderBase;
class ColumnMap;
class DiscardedQueryColumns;
class MetaQueryBuilderBase;

class MetaQuerySession : public ICatalogSessionPart {
public:
    MetaQuerySession();
    ~MetaQuerySession() override;
    MetaQuerySession(const MetaQuerySession&) = delete;
    MetaQuerySession& operator=(const MetaQuerySession&) = delete;

    // The current session (see above); never null.
    static MetaQuerySession& Current();

    // The id of the next column body: 0 for the first of the session, then
    // one more each time. Raises a not-supported error rather than reuse an
    // id once the 32-bit range is spent.
    LONG NextColumnId();
    // The id the last body took (-1 before the first).
    LONG GetLastColumnId() const { return m_nLastColumnId; }

    // Made on first use; FreeColumnMap deletes the map and both lists, so
    // that the next use makes fresh, empty ones.
    ColumnMap& GetColumnMap();
    AddedQueryColumns& GetAddedQueryColumns();
    DiscardedQueryColumns& GetDiscardedQueryColumns();
    BOOL HasColumnMap() const { return m_pColumnMap != nullptr; }
    void FreeColumnMap();

    // The builder of the last meta-query build and the writer of the last
    // write into a given query (see MetaQueryBuilder and AtQueryBuilder).
    MetaQueryBuilderBase* GetHeldBuilder() const { return m_pBuilder.get(); }
    void SetHeldBuilder(std::unique_ptr<MetaQueryBuilderBase> pBuilder);
    AtQueryBuilderBase* GetHeldWriter() const { return m_pWriter.get(); }
    void SetHeldWriter(std::unique_ptr<AtQueryBuilderBase> pWriter);

private:
    friend class MetaQuerySessionScope;
    void Clear();

    LONG m_nLastColumnId = -1;
    std::unique_ptr<ColumnMap> m_pColumnMap;
    std::unique_ptr<AddedQueryColumns> m_pAdded;
    std::unique_ptr<DiscardedQueryColumns> m_pDiscarded;
    std::unique_ptr<MetaQueryBuilderBase> m_pBuilder;
    std::unique_ptr<AtQueryBuilderBase> m_pWriter;
};

// A fresh session for the scope's duration; the previous one is current
// again afterwards.
class MetaQuerySessionScope {
public:
    MetaQuerySessionScope();
    ~MetaQuerySessionScope();
    MetaQuerySessionScope(const MetaQuerySessionScope&) = delete;
    MetaQuerySessionScope& operator=(const MetaQuerySessionScope&) = delete;

    MetaQuerySession& GetSession() { return m_session; }

private:
    MetaQuerySession m_session;
    MetaQuerySession* m_pPrevious;
};

// The catalog session of pQuery is the thread's current one for the scope's
// lifetime when the query was bound to a session of its own (and so its
// meta-query session too); otherwise nothing changes.
class MetaQueryOfQueryScope {
public:
    explicit MetaQueryOfQueryScope(const AtQuery* pQuery);
    MetaQueryOfQueryScope(const MetaQueryOfQueryScope&) = delete;
    MetaQueryOfQueryScope& operator=(const MetaQueryOfQueryScope&) = delete;

private:
    std::optional<CatalogSessionScope> m_scope;
};
