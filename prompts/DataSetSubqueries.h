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

// The SQL of a snapshot report reads its local table by the path of the
// file the snapshot was taken from (FROM QSS."path"); the first such table
// is made to name the file at path instead (quoted, its quotes doubled).
// Text without one is unchanged.
CString PointSnapshotTableAt(const CString& sql, const CString& path);
