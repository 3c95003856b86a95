// What a query's column list box lists, without a window: the columns of
// one query in its order, the pictures drawn before each and its text. The
// query-column dialogs of the report view let the user pick columns from
// it; the report dialogs' form lists number columns only.
#pragma once

#include <string>
#include <vector>

class AtQCol;
class AtQuery;

namespace querydlg {

// Every column with bAllColumns, else the columns whose expression refers
// to no column the database describes; bNumbersOnly keeps the columns of
// data type 2 (numbers) only.
std::vector<AtQCol*> QueryListColumns(AtQuery& query, bool bAllColumns, bool bNumbersOnly);

// Picture 2 before every column, then 24 for a column the database
// describes, unless the query is typed-in SQL.
std::vector<int> QueryColumnImages(const AtQuery& query, const AtQCol& column);

// The column's name, with its summary level when it has one.
std::string QueryColumnText(const AtQCol& column);

}  // namespace querydlg
