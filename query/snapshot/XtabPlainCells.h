// Crosstab cells over plain values. The pivot reads a cell's value from
// one inner row of its row and column headings, which is right when the
// inner query aggregated the cell's column over those groups already (the
// report wizard's and the query sheet's cells). A cell over a column
// that holds no aggregate (a list's quantity, a customer's credit limit)
// would show one list row's value: the pivot aggregates the inner rows of
// the cell itself, by the cell's kind and as SQL does, so that the list
// query under the crosstab keeps its columns as the user made them.
//
// NULLs are skipped: a count of nothing but NULLs is 0, a sum, minimum,
// maximum or average of them is null.
#pragma once

#include "wintypes.h"

#include <vector>

class AtQCol;
class DetailSpec;

namespace xtabcells {

// An average that is the cell over the cell of a second column (a sum of
// amounts over a sum of counts), rather than an average of the cells.
BOOL IsAverageOverSecondColumn(const DetailSpec& cell);

// The aggregate (XtabAggregate::Sum to Average) the pivot computes for a
// cell over the inner column; 0 when the cell takes one inner row's value:
// the column holds an aggregate, the cell asks for none of these, or a sum
// or average of a column that holds no numbers. The amounts of an average
// over a second column are summed.
int PlainAggregateKind(const DetailSpec* pSpec, const AtQCol& column);

// A total across the column headings of an average cell averages the
// inner rows it covers: over plain values their values, over a cell
// column that holds an aggregate already (the cell's value repeated on
// each inner row of the cell) the cell's value once for each of its rows.
// Either way the total is the sum of the rows' values over their count,
// which the pivot works out from the cells' sums and counts (see
// AverageShare). TRUE for an average cell (not over a second column) of
// numbers.
BOOL TotalAveragesRows(const DetailSpec* pSpec, const AtQCol& column);

// A generated cell column takes the type of the aggregate's result: a
// count is an integer, a sum of whole numbers a big integer, a sum of
// decimals a decimal of the same scale with nine more digits, any other sum
// and every average a double; a minimum and a maximum keep the type.
void TypeAsResult(AtQCol& cell, int nKind);

// The aggregate of the inner column over the rows. A minimum or maximum
// names the row that holds it (nRow); the others come as bytes in the row
// layout of the typed cell column.
struct PlainResult {
    BOOL bNull = TRUE;
    LONG nRow = -1;
    std::vector<BYTE> bytes;
};
PlainResult Aggregate(int nKind, const AtQCol& source, const std::vector<DWORD>& rows, const AtQCol& cell);

// A total across the column headings of an average cell is the average of
// every row the total covers, not of the cells' averages: each cell stands
// in the total by its share, its values' sum over the count of all the
// values the total covers (nTotal, added up with CountValues), and the
// total sums the shares. A cell without values has no share.
std::int64_t CountValues(const AtQCol& source, const std::vector<DWORD>& rows);
PlainResult AverageShare(const AtQCol& source, const std::vector<DWORD>& rows, std::int64_t nTotal, const AtQCol& cell);

}  // namespace xtabcells
