// The prompt layer's builder of data-set sub-queries: it refuses a data set
// whose report is already being built into the statement (a report that
// leads back to itself), finds the data set's report, which may have moved
// together with the report that uses it, and records a report that is gone
// as an error of the query being prepared, whose statement then carries an
// empty sub-query that is kept until the data set is reset. The opened
// report's query is reduced to the data set's column and its SQL becomes
// the sub-query (BuildDataSetSubqueryOfQuery); opening the report comes
// with report documents.
#pragma once

#include "AtExprDataSetToken.h"

class ReportDataSetBuilder : public IDataSetSubqueryBuilder {
public:
    BOOL BuildSubquery(AtExprDataSetToken& token, const CStringArray& values, DataSetSubqueryTexts& out) override;
};

// Looks for the data set's report from where the active report is (the
// user may pick it when the program is interactive); a report found
// elsewhere becomes the token's file. TRUE when a file is there.
BOOL LocateDataSetReport(AtExprDataSetToken& token);

class AtQCol;
class AtQuery;

// The steps after the data set's report is open and its prompts answered:
// the report's query (owned by the opened report, changed here) is reduced
// to the data set's column (its name, then its position and data type
// decide among columns of that name), unsorted, and its SQL is the
// sub-query. bLocalSnapshot: the report is a snapshot read from local
// tables, which are pointed at the data set's file. FALSE when the query is
// not a list query (a message) or lacks the column (error 503 for the query
// being prepared).
BOOL BuildDataSetSubqueryOfQuery(AtQuery& query, AtExprDataSetToken& token, BOOL bLocalSnapshot,
                                 DataSetSubqueryTexts& out);

// Removes every column of the query but the two given (either may be
// null), first writing what the query's filters and the kept columns say
// through a removed column with that column's expression.
void KeepOnlyColumns(AtQuery& query, AtQCol* first, AtQCol* second);

// The SQL of a snapshot report reads its local table by the path of the
// file the snapshot was taken from (FROM QSS."path"); the first such table
// is made to name the file at path instead (quoted, its quotes doubled).
// Text without one is unchanged.
CString PointSnapshotTableAt(const CString& sql, const CString& path);
