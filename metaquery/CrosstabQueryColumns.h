// What the crosstab meta-query, its builder and its writer ask of a
// crosstab query's own columns: the column with an object identifier, the
// summary columns of the cells, and the crosstab's own calculations.
#pragma once

#include <vector>

#include "wintypes.h"

class AtQCol;
class AtQuery;
class ObjectID;

// The query's column with the identifier, else null.
AtQCol* FindColumnWithObjectId(AtQuery& query, const ObjectID& id);
// The crosstab's summary columns: its aggregates that summarize cells
// (marked by a nonzero flag byte).
std::vector<AtQCol*> CrosstabSummaryColumns(AtQuery& crosstab);
// The summary refers to a value that stands for the cell's query column.
BOOL SummarizesCell(const AtQCol& summary, const AtQCol* pCellItem);
// The inner level of each column subtotal that the crosstab's last run
// made for the cell's query column, 0 for the total over the whole column
// edge. A run makes them from the cell's settings: they are what the cell
// asked for when its crosstab was built.
std::vector<int> PivotSubtotalLevels(AtQuery& crosstab, const AtQCol* pCellItem);
// A calculation of the crosstab's own: several tokens, calculated, and none
// of the flags that mark the crosstab's generated columns.
BOOL IsCrosstabCalculation(const AtQCol& column);
