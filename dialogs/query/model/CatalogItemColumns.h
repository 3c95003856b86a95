// The columns that the query pages make of the items a user takes from the
// catalog tree: a catalog expression becomes a data column over a
// reference to it, and a column of a local data file (the folder view of
// the tree) a column over that file's own table among the query's local
// tables. The Data page and the crosstab page add columns through these,
// so a file's column reaches either query the same way.
#pragma once

#include "Column.h"

class AtExpr;
class AtMeta;
class AtNode;

namespace querydlg {

// A catalog expression of one value, a catalog calculation, or a column of
// a local data file.
bool CanMakeColumnOfItem(const AtNode& item);

// A new data column over a catalog expression, named after it.
Column CatalogItemColumn(AtExpr& item);

// The column the item becomes; the null column for an item that makes
// none. A local data file's table is looked for, and made when missing,
// under pLocalRoot (the tree of the query's local tables).
Column ColumnOfCatalogItem(AtNode& item, AtMeta* pLocalRoot);

}  // namespace querydlg
