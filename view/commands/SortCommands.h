// The report view's sort commands: the selected query sorted by the columns
// of the selected cells, ascending or descending, straight into the
// query's column sort settings (one undo step, no dialog); with nothing
// selected they offer to remove the query's sorting. Also the enabling of
// the group command, which follows nearly the same rule.
//
// Windowless. User-interface thread only.
#pragma once

#include "wintypes.h"

#include <functional>

class IViewQueryHost;
class ReportQColMediator;
class ReportQueryMediator;
class ViewCommandTarget;

namespace viewcmd {

constexpr UINT kSortAscending = 41030;
constexpr UINT kSortDescending = 41032;
constexpr UINT kGroup = 41036;

// Sort orders of a query column.
constexpr int kSortNone = 0;
constexpr int kSortUp = 1;
constexpr int kSortDown = 2;

// The query column data type that can be neither sorted nor filtered on.
constexpr int kUnsortableDataType = 8;

// Sorts the selected query by the selected columns in the order; with no
// column selected asks to remove its sorting.
void SortSelection(const ViewCommandTarget& target, IViewQueryHost& host, int nOrder);

bool IsSortCommand(UINT nCommand);
bool IsSortEnabled(const ViewCommandTarget& target);
bool IsGroupEnabled(const ViewCommandTarget& target);
// Ctrl held: the query dialog at its sort page instead.
void RunSortCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host);

// Steps 1 and 2 of the sort rule, which the quick filter shares: layout
// editing allowed, a list or grouped query without remote snapshot, no
// list frame and no text frame with a report-level value selected.
bool PassesSortBaseRule(const ViewCommandTarget& target);

// Whether a column of an object of that query keeps the command disabled.
using ColumnRefusal = std::function<bool(ReportQueryMediator*, const ReportQColMediator&)>;
// Every selected object refers to a column, resolves to the first one's
// query and refers to no column refused.
bool SelectionColumnsPass(const ViewCommandTarget& target, const ColumnRefusal& refuses);

}  // namespace viewcmd
