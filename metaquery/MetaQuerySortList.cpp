/*
 * Keeps the column sort order in a vector and rearranges it one entry at a time. The move methods
 * turn a target column id, or a reserved negative id, into an index and leave the shifting to
 * MoveEntry. Sort and ApplyChanges ask the grouping model where a sorted column belongs and then
 * use those moves. SetModels must run before them for that placement to happen; without a model,
 * directions and entries still change but nothing is placed by level.
 */
#include "MetaQuerySortList.h"

#include <algorithm>

#include "ColumnMap.h"
#include "GroupingModel.h"

// Either pointer may be null. The list does not delete the models, so they have to stay valid for
// as long as its methods may use them.
void MetaQuerySortList::SetModels(GroupingModel* pModel, GroupingModel* pSecondModel) {
    m_pModel = pModel;
    m_pSecondModel = pSecondModel;
}

std::vector<MetaQuerySortList::Entry>::iterator MetaQuerySortList::Find(LONG nId) {
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == nId; });
}

std::vector<MetaQuerySortList::Entry>::const_iterator MetaQuerySortList::Find(LONG nId) const {
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == nId; });
}

void MetaQuerySortList::Append(LONG nId, int nDirection) {
    m_entries.emplace_back(nId, nDirection);
    ++m_nChangeCount;
}

void MetaQuerySortList::RemoveEntry(LONG nId) {
    const auto it = Find(nId);
    if (it == m_entries.end()) return;
    m_entries.erase(it);
    ++m_nChangeCount;
}

void MetaQuerySortList::SetDirection(LONG nId, int nDirection) {
    const auto it = Find(nId);
    if (it == m_entries.end() || it->second == nDirection) return;
    it->second = nDirection;
    ++m_nChangeCount;
}

int MetaQuerySortList::GetDirection(LONG nId) const {
    const auto it = Find(nId);
    return it != m_entries.end() ? it->second : 0;
}

BOOL MetaQuerySortList::Is(LONG nId, int nDirection) const {
    const auto it = Find(nId);
    return it == m_entries.end() || it->second == nDirection;
}

int MetaQuerySortList::IndexOf(LONG nId) const {
    const auto it = Find(nId);
    return it != m_entries.end() ? static_cast<int>(it - m_entries.begin()) : -1;
}

// Adds to what output already holds; it does not clear it first.
void MetaQuerySortList::CopyEntriesTo(std::vector<Entry>& output) const {
    output.insert(output.end(), m_entries.begin(), m_entries.end());
}

void MetaQuerySortList::Assign(const MetaQuerySortList& other) {
    if (this == &other) return;
    Assign(other.m_entries);
}

void MetaQuerySortList::Assign(const std::vector<Entry>& entries) {
    // The argument may be this list's own vector, as GetEntries returns it; without the copy, the
    // clear would empty it before the loop.
    const std::vector<Entry> copy = entries;
    m_entries.clear();
    for (const Entry& entry : copy) Append(entry.first, entry.second);
}

// The entry is inserted at its new place before the old one is erased, so an insert in front of
// the old place shifts that by one. In A B C D, moving 3 to 1 gives A D B C D and erases index 4;
// moving 0 to 3 gives A B C A D and erases index 0, leaving B C A D. The position to may equal the
// size, but not exceed it.
void MetaQuerySortList::MoveEntry(size_t from, size_t to) {
    if (from == to || from >= m_entries.size()) return;
    const Entry entry = m_entries[from];
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(to), entry);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(to < from ? from + 1 : from));
    ++m_nChangeCount;
}

void MetaQuerySortList::MoveBefore(LONG nId, LONG nBefore) {
    const int nFrom = IndexOf(nId);
    if (nFrom < 0) return;
    if (nBefore == -3 || nBefore == -4) {
        MoveToEndOfSorted(nId);
        ++m_nChangeCount;
        return;
    }
    size_t to = 0;
    if (nBefore != -1 && nBefore != -2) {
        const int nTarget = IndexOf(nBefore);
        to = nTarget < 0 ? m_entries.size() : static_cast<size_t>(nTarget);
    }
    // Already in front of the target: nothing moves.
    if (to == static_cast<size_t>(nFrom) || to == static_cast<size_t>(nFrom) + 1) return;
    MoveEntry(static_cast<size_t>(nFrom), to);
}

// An id without entry, reserved ids included, is handled by MoveBefore. Otherwise "after" becomes
// "before the next entry"; when that next entry is nId itself, MoveBefore finds it in place and
// does nothing.
void MetaQuerySortList::MoveAfter(LONG nId, LONG nOther) {
    const int nOtherIndex = IndexOf(nOther);
    if (nOtherIndex < 0) {
        MoveBefore(nId, nOther);
        return;
    }
    const size_t next = static_cast<size_t>(nOtherIndex) + 1;
    if (next >= m_entries.size()) {
        // The other is last: the entry goes to the end.
        const int nFrom = IndexOf(nId);
        if (nFrom >= 0 && static_cast<size_t>(nFrom) + 1 != m_entries.size()) MoveEntry(static_cast<size_t>(nFrom), m_entries.size());
        return;
    }
    MoveBefore(nId, m_entries[next].first);
}

void MetaQuerySortList::MoveToEndOfSorted(LONG nId) {
    const int nFrom = IndexOf(nId);
    if (nFrom < 0) return;
    const auto firstUnsorted =
        std::find_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.second == 0; });
    // With no unsorted entry this is the size, so the entry goes to the very end. With directions
    // 1, 0, 2, the last entry moves to index 1, in front of the unsorted one.
    const size_t to = static_cast<size_t>(firstUnsorted - m_entries.begin());
    if (to == static_cast<size_t>(nFrom) || to == static_cast<size_t>(nFrom) + 1) return;
    MoveEntry(static_cast<size_t>(nFrom), to);
}

void MetaQuerySortList::MoveIfSorted(LONG nId, LONG nBefore) {
    if (GetDirection(nId) != 0) MoveBefore(nId, nBefore);
}

// GetParentColumnId gives -1 when there is no model, which MoveBefore takes as the front of the
// list.
void MetaQuerySortList::MoveUnderParent(LONG nId) {
    if (GetDirection(nId) != 0) MoveBefore(nId, GetParentColumnId(nId));
}

LONG MetaQuerySortList::GetParentColumnId(LONG nId) const {
    if (m_pModel == nullptr) return -1;
    return m_pModel->GetItem(nId).GetParent().GetColumnId();
}

BOOL MetaQuerySortList::IsUnderReservedLevel(LONG nId) const {
    if (m_pModel == nullptr) return FALSE;
    const GroupingItem item = m_pModel->GetItem(nId);
    return !item.IsNull() && item.IsUnderReservedLevel();
}

void MetaQuerySortList::Sort(LONG nId, int nDirection) {
    // Comes before the placement because the pass in ApplyChanges skips entries whose direction is
    // 0.
    if (GetDirection(nId) == 0) SetDirection(nId, nDirection);
    if (m_pModel == nullptr) return;
    const GroupingItem item = m_pModel->GetItem(nId);
    const LONG nAnchor = m_pModel->GetPreviousSummaryItem(item).GetColumnId();
    if (nAnchor == -1) {
        MoveBefore(nId, -1);
    } else {
        const int nAnchorIndex = IndexOf(nAnchor);
        // An anchor that has no entry yields 0, so the column goes in front of the first entry.
        const size_t next = nAnchorIndex < 0 ? 0 : static_cast<size_t>(nAnchorIndex) + 1;
        if (next >= m_entries.size())
            MoveToEndOfSorted(nId);
        else if (m_entries[next].first != nId)
            MoveBefore(nId, m_entries[next].first);
    }
    // Moving this column can separate other sorted columns from their level, so a pass over the
    // whole list follows.
    ApplyChanges(ColumnChangeSet::Changed(Column(nId)));
}

// An added column enters unsorted at the end. Added and removed columns each trigger a nested call
// with one changed column, which does the re-placing.
void MetaQuerySortList::ApplyChanges(const ColumnChangeSet& changes) {
    for (const Column& column : changes.added) {
        Append(column.GetId(), 0);
        ApplyChanges(ColumnChangeSet::Changed(column));
    }
    for (const Column& column : changes.removed) {
        RemoveEntry(column.GetId());
        ApplyChanges(ColumnChangeSet::Changed(column));
    }
    if (changes.changed.empty() || m_pModel == nullptr) return;
    // The changed columns serve only as a number of passes; each pass looks at the whole list.
    // With P the level of A and B, all sorted, P A B becomes A P B and then A B P.
    for (size_t n = 0; n < changes.changed.size(); ++n) {
        // MoveBefore reorders m_entries during the pass, so the loop runs over a copy to visit
        // each entry once.
        const std::vector<Entry> snapshot = m_entries;
        for (const Entry& entry : snapshot) {
            if (entry.second == 0) continue;
            const GroupingItem item = m_pModel->GetItem(entry.first);
            if (item.IsNull() || !item.HasLevelParent()) continue;
            MoveBefore(entry.first, item.GetParent().GetColumnId());
        }
    }
}

void MetaQuerySortList::PlaceAfterLevel(LONG nId, LONG nLevelId) {
    if (IndexOf(nId) < 0) return;
    if (nLevelId == -4 || nLevelId == -3) {
        MoveToEndOfSorted(nId);
        return;
    }
    // These ids must be caught before MoveAfter, which would pass them to MoveBefore, where they
    // mean the front instead of the end.
    if (nLevelId == -2 || nLevelId == -1) {
        const int nFrom = IndexOf(nId);
        if (static_cast<size_t>(nFrom) + 1 != m_entries.size()) MoveEntry(static_cast<size_t>(nFrom), m_entries.size());
        return;
    }
    MoveAfter(nId, nLevelId);
}

void MetaQuerySortList::OnAssociate(LONG nId, LONG nLevelId) {
    if (GetDirection(nId) != 0) PlaceAfterLevel(nId, nLevelId);
}

void MetaQuerySortList::OnMakeDetail(LONG nId) {
    if (GetDirection(nId) != 0) MoveToEndOfSorted(nId);
}
