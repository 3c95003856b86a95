// What the snapshot tables need of a query's run and of its fetched rows,
// in one place: running the query, the rows fetched so far, fetching the
// next one, and the value of a column in a row (a large value through its
// text).
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtQCol;
class AtQuery;
class CObList;
class CStringList;

namespace SnapshotQueryRows {

// Runs the query (prompts answered from the list when given, in order);
// TRUE when the run succeeded and its rows, if any, can be read.
BOOL Execute(AtQuery& query, CStringList* pPromptAnswers, BOOL bShowStatus);
// The rows fetched into the query's result buffer so far.
DWORD GetFetchedRowCount(AtQuery& query);
// Fetches the first row of the result; FALSE when it has none or on a
// failure.
BOOL FetchFirstRow(AtQuery& query);
// Fetches the row after dwRow; FALSE at the end or on a failure.
BOOL FetchNextRow(AtQuery& query, DWORD dwRow, BOOL bShowStatus);
// Readies the inner query of a crosstab for the local pivot of its rows;
// FALSE when it cannot be.
BOOL PrepareLocalCrosstab(AtQuery& query);
// The rows one fetch call brings.
DWORD GetFetchBatchSize(AtQuery& query);
// The column's bytes in the row as the layer delivered them, or null when
// the value cannot be had; rbNull tells a null value.
const BYTE* GetValue(const AtQCol& column, DWORD dwRow, BOOL& rbNull);
// Up to nMax bytes of the text of a large value; the count read.
DWORD ReadLargeText(const AtQCol& column, DWORD dwRow, char* pBuffer, DWORD nMax);

}  // namespace SnapshotQueryRows

namespace SnapshotQueryRows {

// Collects the query's prompts; a prompt without a value takes the value of
// the prompt it is linked to. FALSE when a prompt has neither.
BOOL AnswerPromptsFromLinks(AtQuery& query);
// Stamps the prompt of every prompt token of the expressions with the name
// of the local table whose report source asks it.
void MarkPromptsWithSource(const CObList& expressions, const CString& tableName);

}  // namespace SnapshotQueryRows
