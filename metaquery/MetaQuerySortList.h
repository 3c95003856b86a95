// The sort order of a structured meta-query: one entry per column (its id
// and sort direction: 0 not sorted, 1 ascending, 2 descending) in the
// order the columns sort. The moves keep sorted columns ahead of unsorted
// ones and next to their grouping level, and the list follows the changes
// of the meta-query's grouping model through column change sets.
//
// The list belongs to its meta-query, which adds its change count to its
// own. It reaches the meta-query's grouping model through the reference
// that SetModels gives it.
#pragma once

#include <utility>
#include <vector>

#include "wintypes.h"

class ColumnChangeSet;
class GroupingModel;

class MetaQuerySortList {
public:
    using Entry = std::pair<LONG, int>;  // column id, direction

    MetaQuerySortList() = default;
    ~MetaQuerySortList() { m_entries.clear(); }
    MetaQuerySortList(const MetaQuerySortList&) = delete;
    MetaQuerySortList& operator=(const MetaQuerySortList&) = delete;

    // The meta-query's grouping model and its second model (the second is
    // kept for the dialog; the moves use the first).
    void SetModels(GroupingModel* pModel, GroupingModel* pSecondModel);
    GroupingModel* GetModel() const { return m_pModel; }

    LONG GetChangeCount() const { return m_nChangeCount; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    void Append(LONG nId, int nDirection);
    void Remove(LONG nId) { RemoveEntry(nId); }
    // Removes the first entry of the id; nothing (the count stays) without one.
    void RemoveEntry(LONG nId);
    void SetDirection(LONG nId, int nDirection);
    // 0 for an id without entry.
    int GetDirection(LONG nId) const;
    // Each answers TRUE for an id without entry.
    BOOL IsUnsorted(LONG nId) const { return Is(nId, 0); }
    BOOL IsAscending(LONG nId) const { return Is(nId, 1); }
    BOOL IsDescending(LONG nId) const { return Is(nId, 2); }
    // Position among all entries from 0; -1 when absent.
    int IndexOf(LONG nId) const;
    void CopyEntriesTo(std::vector<Entry>& output) const;
    // Clears the entries and appends every entry of the other list (each
    // one counts as a change).
    void Assign(const MetaQuerySortList& other);
    void Assign(const std::vector<Entry>& entries);

    // Moves the entry before that of another id: -1 and -2 the front; -3 and
    // -4 the end of the sorted entries; an id without entry the end.
    void MoveBefore(LONG nId, LONG nBefore);
    void MoveAfter(LONG nId, LONG nOther);
    void MoveToEndOfSorted(LONG nId);
    void MoveIfSorted(LONG nId, LONG nBefore);
    void MoveUnderParent(LONG nId);
    // The column id of the parent of the id's grouping item.
    LONG GetParentColumnId(LONG nId) const;
    BOOL IsUnderReservedLevel(LONG nId) const;
    // Makes the column sorted (an entry already sorted keeps its direction)
    // and places it with its grouping level.
    void Sort(LONG nId, int nDirection);
    void ApplyChanges(const ColumnChangeSet& changes);

    // What the meta-query's grouping operations call after an item moved:
    // behind a level (-4 and -3: the end of the sorted entries; -2 and -1:
    // the end of the list), and the re-placing of a sorted entry after its
    // item was associated with a level or returned to the detail rows.
    void PlaceAfterLevel(LONG nId, LONG nLevelId);
    void OnAssociate(LONG nId, LONG nLevelId);
    void OnMakeDetail(LONG nId);

private:
    BOOL Is(LONG nId, int nDirection) const;
    std::vector<Entry>::iterator Find(LONG nId);
    std::vector<Entry>::const_iterator Find(LONG nId) const;
    // Moves the entry at from before the position to (an index into the
    // list before the move); counts a change when it moved.
    void MoveEntry(size_t from, size_t to);

    std::vector<Entry> m_entries;
    LONG m_nChangeCount = 0;
    GroupingModel* m_pModel = nullptr;
    GroupingModel* m_pSecondModel = nullptr;
};
