// The column-making functions with which the builders, the query pages and
// the expression editor make meta-query columns for query columns, catalog
// values and commands (fresh columns, copies, copies of calculations with
// numbered names), and query columns made from meta-query columns.
//
// Nothing given is taken over unless said. Columns come back as handles;
// query columns and expressions as new objects that the caller owns.
#pragma once

#include <vector>

#include "Column.h"
#include "CString.h"
#include "wintypes.h"

class AtColumn;
class AtExpr;
class AtMeta;
class AtQCol;
class AtValue;

// A data column on a new empty expression of the single-value kind.
Column MakeEmptyColumn();
// A column on a deep copy of the expression (no name, not forced).
Column MakeColumnForExpression(const AtExpr* pExpr);
// A placeholder for a described column of a template query (its database
// name, alias, type and placeholder words); otherwise a column on a deep
// copy of the query column's expression, with the query column's name.
Column MakeColumnForQueryColumn(const AtQCol* pColumn);
// A copy for the query pages' copy command: a placeholder from what it is;
// any other column on a deep copy of its expression, which takes over the
// query column the map pairs with the old column.
Column DuplicateColumn(const Column& column);
// A deep copy of the column's expression (null when it has none).
AtExpr* CloneColumnExpression(const Column& column);
// A query column for the column: a copy of the pattern with a copy of the
// column's expression, or a new one on the copy (its option word set for a
// placeholder with its option flag).
AtQCol* MakeQueryColumn(const Column& column, const AtQCol* pPattern);
// A column for a value the user put into the query: an expression (as it
// stands when it refers to meta-query columns or catalog references, else
// through a catalog reference), a column of a local data folder (over the
// snapshot column of that name under the local metadata root), or a
// catalog reference; the null column for any other value.
Column MakeColumnForValue(AtValue* pValue, AtMeta* pLocalRoot);
// A column on an expression that refers to the catalog calculation
// through a new catalog reference.
Column MakeCatalogRefColumn(AtExpr* pCalculation);
// A new calculated expression on a new catalog reference to the value; a
// boolean value is put into an unfinished if ( value ) then ( for the user
// to complete.
AtExpr* MakeItemExpression(AtValue* pValue);
// The column of that name in the table of that name under the root (names
// compare exactly); a local snapshot table and column are made where they
// are missing.
AtColumn* FindOrCreateSnapshotColumn(const CString& tableName, const CString& columnName, WORD wType,
                                     AtMeta* pLocalRoot);
// A new described query column (the template query column of a placeholder).
AtQCol* MakeDescribedQueryColumn(int nDataType, const CString& name, const CString& promptText);
// A copy of a calculation named "Copy of <name>", numbered when a column of
// the ids already has that name; placeholders and calculated placeholders
// answer themselves.
Column DuplicateCalculation(const Column& column, const std::vector<LONG>& ids, const MetaQueryColumnTable& columns);
