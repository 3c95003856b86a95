// What the crosstab pages of the query dialog share about a crosstab
// meta-query's three lists (the row edge, the column edge and the cells):
// their ids in order, the entries their trees show, the kind of each
// column as the pages tell them apart, and the copies that moves and
// copies between the lists make.
#pragma once

#include <string>
#include <vector>

#include "Column.h"
#include "wintypes.h"

class CrosstabMetaQuery;

namespace querydlg {

enum class CrosstabList { Rows = 0, Columns = 1, Cells = 2 };

// The ids of the list in its order (cells in cell order).
std::vector<LONG> CrosstabListIds(const CrosstabMetaQuery& metaQuery, CrosstabList list);
// Whether the list holds the column (bound columns under a placeholder are
// not held).
bool CrosstabListHolds(const CrosstabMetaQuery& metaQuery, CrosstabList list, LONG nId);

// One entry of a list's tree: a column of the list or, under its
// placeholder, a bound column (nParentId the placeholder's id).
struct CrosstabTreeEntry {
    LONG nId = -1;
    LONG nParentId = -1;
    std::string text;
    int nImage = 0;
};
std::vector<CrosstabTreeEntry> CrosstabTreeEntries(CrosstabMetaQuery& metaQuery, CrosstabList list);

// How the pages tell columns apart.
struct CrosstabColumnKind {
    explicit CrosstabColumnKind(const Column& column);
    bool bPlaceholder = false;      // single or multiple placeholder
    bool bCalcPlaceholder = false;  // a calculation over placeholders
    bool bOption = false;           // a placeholder option
    bool bDirect = false;
    int nDataType = 0;
    ColumnList bound;
    bool IsAnyPlaceholder() const { return bPlaceholder || bCalcPlaceholder; }
};

// A copy with a new id of what the column is: a calculation or data column
// on a copy of its expression under the same name, a placeholder with the
// same name, prompt text, type and flags.
Column CopyCrosstabColumn(const Column& column);

// The check-box state of an edge's summaries: 0 none, 1 all, 2 some.
int SummaryCheckState(int nSummaryState);
int EdgeSummaryCheck(CrosstabMetaQuery& metaQuery, CrosstabList edge);
// A click on the summaries box of the row or column edge: the state the
// box took (an indeterminate box becomes unchecked) switches the
// summaries of every cell on or off, and the layout follows (for either
// edge: each changes the crosstab's layout). Answers the state to show.
int ClickEdgeSummaries(CrosstabMetaQuery& metaQuery, CrosstabList edge, int nClickedState);

// Every calculated placeholder of the meta-query follows the placeholder:
// expanded for the newly bound column, or losing the expansions of the
// column that left it (a null column).
void UpdateCalculatedPlaceholders(CrosstabMetaQuery& metaQuery, const Column& placeholder, const Column& column);

}  // namespace querydlg
