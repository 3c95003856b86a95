// The pairing of meta-query columns with query columns while a meta-query
// is built from a query and written back (ColumnMap), the two lists of
// query columns that writing back adds to and takes out of the query, and
// the column change set with which the grouping model, the sort list and
// the filter set follow column edits.
//
// The map and the lists belong to the current meta-query session
// (MetaQuerySession.h); they own neither the query columns nor the
// meta-query columns, except that DiscardedQueryColumns::DeleteAll deletes
// the query columns taken out of a query once the edit ends.
#pragma once

#include <map>
#include <vector>

#include "Column.h"
#include "CollLists.h"
#include "wintypes.h"

class AtQCol;

class ColumnMap {
public:
    using const_iterator = std::map<LONG, AtQCol*>::const_iterator;

    ColumnMap() = default;
    ColumnMap(const ColumnMap&) = delete;
    ColumnMap& operator=(const ColumnMap&) = delete;

    // The current session's map, made empty on first use.
    static ColumnMap& Instance();

    // The id maps to the query column and the query column to the id;
    // earlier entries under the same keys are overwritten.
    void Register(LONG nId, AtQCol* pColumn);
    // Removes the id's entry and the query column's entry, each where present.
    void Unregister(LONG nId, AtQCol* pColumn);
    AtQCol* GetItem(LONG nId) const;
    // -1 when the query column has no id.
    LONG GetId(const AtQCol* pColumn) const;
    void Reset();
    // Writing back starts on a fresh copy of the query: every id registered
    // for an old query column maps to the new query column at the same
    // position, and the new one to the id. The old columns keep their ids.
    // The lists are walked as far as the shorter one goes.
    void Rekey(const std::vector<AtQCol*>& newColumns, const std::vector<AtQCol*>& oldColumns);

    // The (id, query column) pairs in ascending id order.
    const_iterator Begin() const { return m_itemsById.begin(); }
    const_iterator End() const { return m_itemsById.end(); }

private:
    std::map<const AtQCol*, LONG> m_idsByItem;
    std::map<LONG, AtQCol*> m_itemsById;
};

// The query columns of an object list of them, in list order.
std::vector<AtQCol*> QueryColumnsOf(const CObList& list);

// Query columns that writing back made for meta-query columns; the query
// dialog's driver gives report columns to them after the edit.
class AddedQueryColumns {
public:
    static AddedQueryColumns& Instance();
    void Add(AtQCol* pColumn);
    INT_PTR GetCount() const { return m_columns.GetCount(); }
    void RemoveAll() { m_columns.RemoveAll(); }
    std::vector<AtQCol*> GetColumns() const;
    BOOL Contains(const AtQCol* pColumn) const;

private:
    CObList m_columns{10};
};

// Query columns that writing back took out of the query; deleted when the
// edit ends (DeleteAll).
class DiscardedQueryColumns {
public:
    static DiscardedQueryColumns& Instance();
    ~DiscardedQueryColumns() { m_columns.RemoveAll(); }
    void Add(AtQCol* pColumn);
    INT_PTR GetCount() const { return m_columns.GetCount(); }
    void RemoveAll() { m_columns.RemoveAll(); }
    std::vector<AtQCol*> GetColumns() const;
    // Deletes every column of the list, then empties it.
    void DeleteAll();
    // The first column whose object identifier equals the given one's.
    AtQCol* FindByObjectID(const AtQCol* pColumn) const;

private:
    CObList m_columns{10};
};

// Columns added, removed and changed (a new name or definition). The set
// owns its handles.
class ColumnChangeSet {
public:
    ColumnList added;
    ColumnList removed;
    ColumnList changed;

    static ColumnChangeSet Added(const Column& column);
    static ColumnChangeSet Removed(const Column& column);
    static ColumnChangeSet Changed(const Column& column);
};
