// A report document's run statistics between program starts: when a report
// is opened the two statistics records of its query (execution times and
// fetched row counts) are read from the preferences under the report's
// path, and when it is closed they are written there again
// (QueryRunStatistics.h keeps the entries). A template, and a report
// without a query, keep none.
#pragma once

class AtQuery;
class AtRepObj;
class CZelDoc;

// The query of the report's query frame: the data frame's when it has
// one, else the first query of the layout (breadth first); null when the
// report holds none.
AtQuery* FindReportFrameQuery(AtRepObj* pReport);

// At open: the query's records from the entry of the document's path, or
// zero. Nothing for a template, a document without a path or a query.
void ReadDocumentRunStatistics(CZelDoc& doc);
// At close: the entry of the document's path from the query's records.
// FALSE when there was something to write and it could not be written.
bool WriteDocumentRunStatistics(CZelDoc& doc);
