// The report following an edit of one of its queries, after the query
// dialog wrote the edit into the query: the objects of the columns the edit
// took out go, the new columns get column frames in the target frame, a
// crosstab's column bindings follow its rebuilt columns, and the columns'
// aliases are made again. One step per kind of query; the dialog driver
// (app/frames/QueryDialogDriver.h) runs exactly one of them.
//
// The columns the edit added and took out are the builder's lists
// (AddedQueryColumns, DiscardedQueryColumns); the steps read them and never
// delete a column (the driver ends the build afterwards).
//
// Windowless; user-interface thread only.
#pragma once

#include <vector>

#include "CollLists.h"

class AtFrame;
class AtQCol;
class AtQuery;
class AtRepObj;
class MetaQuery;

struct QueryLayoutTarget {
    AtRepObj& report;          // the report frame
    AtFrame* pTarget;          // the frame that receives new column frames; null: the report's insert target
};

// A list or grouped query: the objects of the removed columns go, unused
// prompts are dropped, and with bLayout each run of added columns of equal
// format (percentages "0.00%", the rest none) gets column frames in the
// target; the aliases are generated again unless the column list is fixed.
void UpdateListReport(QueryLayoutTarget& target, AtQuery& query, bool bLayout);

// A crosstab: the layout's bindings follow the crosstab's columns from the
// columns it had before the edit (remembered: its column and extra column
// lists then, as query columns), objects of columns it no longer has go
// and its new columns get frames; the objects of removed columns go.
void UpdateCrosstabReport(QueryLayoutTarget& target, AtQuery& query, const CObList& remembered, bool bLayout);

// A typed-in SQL query: the objects of the removed columns go.
void UpdateSqlReport(QueryLayoutTarget& target, AtQuery& query);

// What the update reads of a query before the edit is written: its column
// and extra column lists, appended.
void RememberQueryColumns(AtQuery& query, CObList& columns);

// The columns of a list or grouped query that the edited meta-query no
// longer has while an object of the report still shows them: writing the
// edit back takes them, and those objects, out. Read before the edit is
// written, while the column map still pairs the query's columns with the
// meta-query's. Empty for other kinds of query (a crosstab's columns are
// made again by its run, a typed-in statement's by the database).
std::vector<AtQCol*> ShownColumnsTheEditDrops(AtRepObj& report, AtQuery& query, const MetaQuery& metaQuery);
