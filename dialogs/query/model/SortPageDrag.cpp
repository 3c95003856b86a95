/*
 * Checks and performs moves in the meta-query's sort list, using the parent level of each entry to
 * keep a column within its own group. A drop tests each dragged column by itself, so refused ones
 * stay while others move.
 */
#include "dialogs/query/model/SortPageDrag.h"

#include <algorithm>

#include "MetaQuery.h"
#include "MetaQuerySortList.h"

namespace querydlg {

bool CanMoveSortEntryBefore(const StructuredMetaQuery& metaQuery, LONG nMovedId, LONG nTargetId) {
    const MetaQuerySortList& sorts = metaQuery.GetSortList();
    if (sorts.IndexOf(nMovedId) < 0 || sorts.IndexOf(nTargetId) < 0) return false;
    if (sorts.GetDirection(nMovedId) == 0 || metaQuery.IsGroupingLevel(nMovedId)) return false;
    // A parent id of -1 means a detail column, which has no group level above it.
    const LONG nLevel = sorts.GetParentColumnId(nMovedId);
    const LONG nTargetLevel = sorts.GetParentColumnId(nTargetId);
    if (nLevel == -1) {
        if (metaQuery.IsGroupingLevel(nTargetId) || nTargetLevel != -1) return false;
    } else if (nTargetId != nLevel && nTargetLevel != nLevel) {
        return false;
    }
    if (sorts.GetDirection(nTargetId) != 0) return true;
    // Entries pair a column id with its direction, 0 being unsorted. With 7 and 8 both unsorted, a
    // move before 7 is refused because of 8.
    const std::vector<MetaQuerySortList::Entry>& entries = sorts.GetEntries();
    return std::none_of(entries.begin(), entries.end(), [nTargetId](const MetaQuerySortList::Entry& entry) {
        return entry.first != nTargetId && entry.second == 0;
    });
}

bool DropSortEntries(StructuredMetaQuery& metaQuery, const std::vector<LONG>& dragged, LONG nTargetId) {
    metaQuery.SetModified(TRUE);
    bool bMoved = false;
    for (LONG nId : dragged) {
        // Tested inside the loop, against the list as the earlier moves left it.
        if (nId == nTargetId || !CanMoveSortEntryBefore(metaQuery, nId, nTargetId)) continue;
        metaQuery.GetSortList().MoveBefore(nId, nTargetId);
        bMoved = true;
    }
    return bMoved;
}

}  // namespace querydlg
