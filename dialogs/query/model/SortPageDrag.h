// What a drag on the Sort page may do: the sorted columns keep the order
// the grouping sets (the group levels first, each level's associated
// columns with it, the detail columns after them), so a column moves only
// among the columns of its own level.
#pragma once

#include <vector>

#include "wintypes.h"

class StructuredMetaQuery;

namespace querydlg {

// Whether the moved column's entry may go before the target's: the moved
// column is sorted and no group column; a detail column (no level above
// it) only before a detail column, an associated one only before its own
// level or a column of the same level; and before an unsorted target only
// while that target is the one unsorted entry.
bool CanMoveSortEntryBefore(const StructuredMetaQuery& metaQuery, LONG nMovedId, LONG nTargetId);

// A drop of the dragged columns on the target's entry: each that may moves
// before it, in order (the meta-query is marked modified either way). True
// when one moved.
bool DropSortEntries(StructuredMetaQuery& metaQuery, const std::vector<LONG>& dragged, LONG nTargetId);

}  // namespace querydlg
