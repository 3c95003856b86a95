/*
 * Keeps the two-way pairing of column ids and query columns, and the lists of query columns added
 * to or taken out of a query. Each Instance call asks the current session, so the answer follows a
 * change of session. The containers hold plain pointers, and DeleteAll is the one place here that
 * deletes what they point to.
 */
#include "ColumnMap.h"

#include "AtQCol.h"
#include "MetaQuerySession.h"

// ---------------------------------------------------------------- ColumnMap

ColumnMap& ColumnMap::Instance() { return MetaQuerySession::Current().GetColumnMap(); }

// Only entries under these two keys are replaced. After Register(5, A) and Register(5, B), id 5
// gives B, while A still answers 5.
void ColumnMap::Register(LONG nId, AtQCol* pColumn) {
    m_itemsById[nId] = pColumn;
    m_idsByItem[pColumn] = nId;
}

void ColumnMap::Unregister(LONG nId, AtQCol* pColumn) {
    m_itemsById.erase(nId);
    m_idsByItem.erase(pColumn);
}

AtQCol* ColumnMap::GetItem(LONG nId) const {
    const auto it = m_itemsById.find(nId);
    return it != m_itemsById.end() ? it->second : nullptr;
}

LONG ColumnMap::GetId(const AtQCol* pColumn) const {
    const auto it = m_idsByItem.find(pColumn);
    return it != m_idsByItem.end() ? it->second : -1;
}

void ColumnMap::Reset() {
    m_itemsById.clear();
    m_idsByItem.clear();
}

void ColumnMap::Rekey(const std::vector<AtQCol*>& newColumns, const std::vector<AtQCol*>& oldColumns) {
    const size_t nCount = std::min(newColumns.size(), oldColumns.size());
    for (size_t i = 0; i < nCount; ++i) {
        const LONG nId = GetId(oldColumns[i]);
        // A column that had no id gets none: -1 is never a key.
        if (nId == -1) continue;
        // If id 7 belonged to the old column, GetItem(7) now gives the new one, while GetId
        // answers 7 for both, since the old column's own entry is not erased.
        m_itemsById[nId] = newColumns[i];
        m_idsByItem[newColumns[i]] = nId;
    }
}

// ---------------------------------------------------------------- the two lists

std::vector<AtQCol*> QueryColumnsOf(const CObList& list) {
    // The cast is unchecked, so the list must hold nothing but AtQCol objects.
    std::vector<AtQCol*> columns;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        columns.push_back(static_cast<AtQCol*>(list.GetNext(pos)));
    return columns;
}

AddedQueryColumns& AddedQueryColumns::Instance() { return MetaQuerySession::Current().GetAddedQueryColumns(); }

void AddedQueryColumns::Add(AtQCol* pColumn) { m_columns.AddTail(pColumn); }

std::vector<AtQCol*> AddedQueryColumns::GetColumns() const { return QueryColumnsOf(m_columns); }

BOOL AddedQueryColumns::Contains(const AtQCol* pColumn) const {
    return m_columns.Find(const_cast<AtQCol*>(pColumn)) != nullptr;
}

DiscardedQueryColumns& DiscardedQueryColumns::Instance() {
    return MetaQuerySession::Current().GetDiscardedQueryColumns();
}

// Duplicates are not filtered, and DeleteAll deletes once per entry, so a column may be added only
// once.
void DiscardedQueryColumns::Add(AtQCol* pColumn) { m_columns.AddTail(pColumn); }

std::vector<AtQCol*> DiscardedQueryColumns::GetColumns() const { return QueryColumnsOf(m_columns); }

void DiscardedQueryColumns::DeleteAll() {
    for (AtQCol* pColumn : GetColumns()) delete pColumn;
    m_columns.RemoveAll();
}

AtQCol* DiscardedQueryColumns::FindByObjectID(const AtQCol* pColumn) const {
    // Identifiers are compared, not pointers, so a different object carrying the same identifier
    // is found too.
    for (AtQCol* pListed : GetColumns())
        if (pListed->GetObjectID() == pColumn->GetObjectID()) return pListed;
    return nullptr;
}

// ---------------------------------------------------------------- change sets

ColumnChangeSet ColumnChangeSet::Added(const Column& column) {
    ColumnChangeSet changes;
    changes.added.push_back(column);
    return changes;
}

ColumnChangeSet ColumnChangeSet::Removed(const Column& column) {
    ColumnChangeSet changes;
    changes.removed.push_back(column);
    return changes;
}

ColumnChangeSet ColumnChangeSet::Changed(const Column& column) {
    ColumnChangeSet changes;
    changes.changed.push_back(column);
    return changes;
}
