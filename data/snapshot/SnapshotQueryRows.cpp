#include "data/snapshot/SnapshotQueryRows.h"

#include "AtQCol.h"
#include "AtQuery.h"
#include "NotBuilt.h"

namespace SnapshotQueryRows {

// Not built yet: running and fetching a query (query execution).
BOOL Execute(AtQuery&, CStringList*, BOOL) { ZEL_NOT_BUILT(); }
DWORD GetFetchedRowCount(AtQuery&) { ZEL_NOT_BUILT(); }
BOOL FetchNextRow(AtQuery&, DWORD, BOOL) { ZEL_NOT_BUILT(); }
DWORD GetFetchBatchSize(AtQuery&) { ZEL_NOT_BUILT(); }
// Not built yet: values of fetched rows (query column values).
const BYTE* GetValue(const AtQCol&, DWORD, BOOL&) { ZEL_NOT_BUILT(); }
DWORD ReadLargeText(const AtQCol&, DWORD, char*, DWORD) { ZEL_NOT_BUILT(); }

}  // namespace SnapshotQueryRows

namespace SnapshotQueryRows {

// Not built yet: prompt values and their links (the prompt layer).
BOOL AnswerPromptsFromLinks(AtQuery&) { ZEL_NOT_BUILT(); }
void MarkPromptsWithSource(const CObList&, const CString&) { ZEL_NOT_BUILT(); }

}  // namespace SnapshotQueryRows
