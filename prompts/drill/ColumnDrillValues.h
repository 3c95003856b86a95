// The drill-through values of one row of a query column, which drill-through
// paths, drill URLs and the view hand to a target: prompt values named
// after the column, its text formatted with a pattern (usually the
// SQL-literal one, "BRN_SQL").
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtQCol;
class CObList;

// Appends to list (PromptValueExpr elements, owned by the caller): for a
// column shown by its key columns one pair per key column (its name and its
// key value formatted with the pattern); for any other column a pair of the
// column's name and its value in the row, or a NULL value when that text is
// empty. Each value carries the catalog id of its column's expression.
void CollectDrillValues(AtQCol& column, CObList& list, DWORD dwRow, const CString& patternText);
