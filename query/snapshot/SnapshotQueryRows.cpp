#include "query/snapshot/SnapshotQueryRows.h"

#include "AtQCol.h"
#include "AtQuery.h"
#include "CollLists.h"
#include "NotBuilt.h"
#include "QueryPromptRun.h"
#include "data/memory/TableBuffer.h"

namespace SnapshotQueryRows {

namespace {

// The answers given as text are read in order, from the first, by the
// prompts of this one run; whatever the query held before comes back after.
class PromptAnswerScope {
public:
    PromptAnswerScope(AtQuery& query, CStringList* pAnswers)
        : m_query(query), m_pPrevious(query.GetPromptAnswers()), m_pPreviousCursor(query.GetPromptAnswerCursor()) {
        if (pAnswers == nullptr) return;
        m_cursor = pAnswers->GetHeadPosition();
        m_query.AttachPromptAnswers(pAnswers, &m_cursor);
    }
    ~PromptAnswerScope() { m_query.AttachPromptAnswers(m_pPrevious, m_pPreviousCursor); }
    PromptAnswerScope(const PromptAnswerScope&) = delete;
    PromptAnswerScope& operator=(const PromptAnswerScope&) = delete;

private:
    AtQuery& m_query;
    CStringList* m_pPrevious;
    POSITION* m_pPreviousCursor;
    POSITION m_cursor = nullptr;
};

}  // namespace

BOOL Execute(AtQuery& query, CStringList* pPromptAnswers, BOOL bShowStatus) {
    PromptAnswerScope answers(query, pPromptAnswers);
    // A run given answers fetches its first row now and the rest as the
    // snapshot is written; one without fetches what the governor lets it.
    return query.Execute(pPromptAnswers != nullptr, bShowStatus);
}

DWORD GetFetchedRowCount(AtQuery& query) { return query.GetFetchedRowCount(); }

BOOL FetchFirstRow(AtQuery& query) {
    DWORD dwRow = 0;
    return query.FetchFirstRow(dwRow) && query.GetFetchedRowCount() != 0;
}

BOOL FetchNextRow(AtQuery& query, DWORD dwRow, BOOL bShowStatus) {
    DWORD dwNext = 0;
    return query.FetchNextRow(dwRow, dwNext, bShowStatus);
}

DWORD GetFetchBatchSize(AtQuery& query) { return query.GetFetchBatchSize(query.GetRowLimitSetting()); }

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
