// The report view's value filter commands: the selected query filtered by
// the values of the selected cells, by values typed into the value-entry
// dialog (which starts with the selected values), or by values picked from
// a column's value list; one condition per column joins the query's detail
// filter (detail columns) or summary filter (summary columns), with one undo
// step. With no cell selected the family offers to remove the query's
// filters. The quick filter of the tool bar filters on equal values.
//
// A between condition takes the smallest and the largest of the values, in
// the database's order of the column's type, whatever their number.
//
// Windowless: the dialogs come in through IViewQueryHost. User-interface
// thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

class IViewQueryHost;
class ViewCommandTarget;

class AtExpr;

namespace viewcmd {

constexpr UINT kFilterBetween = 40625;
constexpr UINT kFilterNotBetween = 40626;
constexpr UINT kFilterSelectionFirst = 40627;  // op 2 .. 40634 op 9
constexpr UINT kFilterSelectionLast = 40634;
constexpr UINT kFilterEnterFirst = 40635;  // op 0 .. 40644 op 9
constexpr UINT kFilterEnterLast = 40644;
constexpr UINT kFilterPickFirst = 40645;  // op 0 .. 40654 op 9
constexpr UINT kFilterPickLast = 40654;
constexpr UINT kQuickFilter = 41037;
constexpr UINT kQuickFilterButton = 296;

// The filter operators.
constexpr int kOpBetween = 0;
constexpr int kOpNotBetween = 1;
constexpr int kOpInList = 2;
constexpr int kOpNotInList = 3;
constexpr int kOpEqual = 4;

// The kinds of the value-entry dialog.
constexpr int kEntryTwoValues = 257;
constexpr int kEntryList = 258;
constexpr int kEntryOneValue = 290;

bool IsValueFilterCommand(UINT nCommand);
bool IsValueFilterCommandEnabled(UINT nCommand, const ViewCommandTarget& target);
void RunValueFilterCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host);

// The operator's name in the dialogs.
CString FilterOperatorText(int nOp);

// What the filter button's drop-down is built from: the one column the
// selection refers to (its data type and the distinct values selected in
// it).
struct FilterDropDownSource {
    int nColumns = 0;        // columns the selection refers to
    int nDataType = 0;       // of the column, 2 number .. 8 long value
    int nValues = 0;         // values listed
    bool bFirstIsTitle = false;     // a list column's title first: no selected values
    const AtExpr* pExpression = nullptr;  // the column's expression (whose values may be picked)
};
FilterDropDownSource GatherFilterDropDown(const ViewCommandTarget& target);

}  // namespace viewcmd
