#include "data/snapshot/SnapshotQueryRows.h"

#include "AtQCol.h"
#include "AtQuery.h"
#include "NotBuilt.h"
#include "QueryPromptRun.h"
#include "data/memory/TableBuffer.h"

namespace SnapshotQueryRows {

// Not built yet: running and fetching a query (query execution).
BOOL Execute(AtQuery&, CStringList*, BOOL) { ZEL_NOT_BUILT(); }
DWORD GetFetchedRowCount(AtQuery&) { ZEL_NOT_BUILT(); }
BOOL FetchFirstRow(AtQuery&) { ZEL_NOT_BUILT(); }
BOOL FetchNextRow(AtQuery&, DWORD, BOOL) { ZEL_NOT_BUILT(); }
DWORD GetFetchBatchSize(AtQuery&) { ZEL_NOT_BUILT(); }
// The pivot reads the inner rows from the row buffer: every row is fetched
// before it starts. FALSE when the user stopped the fetch.
BOOL PrepareLocalCrosstab(AtQuery& query) {
    DWORD dwLast = 0;
    return query.FetchAllRows(dwLast);
}
const BYTE* GetValue(const AtQCol& column, DWORD dwRow, BOOL& rbNull) {
    return column.GetValuePointer(dwRow, rbNull, CTableBuffer::kRead);
}

DWORD ReadLargeText(const AtQCol& column, DWORD dwRow, char* pBuffer, DWORD nMax) {
    DWORD dwGot = 0;
    column.ReadBlobText(dwRow, 0, nMax, pBuffer, &dwGot);
    return dwGot <= nMax ? dwGot : nMax;
}

}  // namespace SnapshotQueryRows

namespace SnapshotQueryRows {

// The prompt layer answers them (QueryPromptRun.h).
BOOL AnswerPromptsFromLinks(AtQuery& query) { return GetQueryPromptRun().AnswerPromptsFromLinks(query); }
void MarkPromptsWithSource(const CObList& expressions, const CString& tableName) {
    GetQueryPromptRun().MarkPromptsWithSource(expressions, tableName);
}

}  // namespace SnapshotQueryRows
