// The state that the meta-query layer keeps between calls while the query
// dialog edits one query: the counter that gives every meta-query column
// its id, the column map that pairs column ids with query columns, the two
// lists of query columns that writing back adds to and takes out of a
// query, and the builders that the two builder entry points keep until
// their next run.
//
// There is one current session on the user-interface thread. A test that
// needs ids counted from 0 again, or a clean map, opens a session of its
// own for its duration (MetaQuerySessionScope); nothing else starts one.
#pragma once

#include <memory>

#include "wintypes.h"

class AddedQueryColumns;
class AtQueryBuilderBase;
class ColumnMap;
class DiscardedQueryColumns;
class MetaQueryBuilderBase;

class MetaQuerySession {
public:
    MetaQuerySession();
    ~MetaQuerySession();
    MetaQuerySession(const MetaQuerySession&) = delete;
    MetaQuerySession& operator=(const MetaQuerySession&) = delete;

    // The current session (the program's own until a scope installs one).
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
