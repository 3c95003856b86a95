// Fetching a query's rows into its row buffer: the batches, the governor's
// row warning and row limit, the large values read per row, the status
// texts, the row count and the audit of what was fetched.
#include "AtQCol.h"
#include "AtQuery.h"
#include "ProcessController.h"
#include "QueryErrorDisplay.h"
#include "QueryRunAudit.h"
#include "QueryRunPresenter.h"
#include "ZelAppContext.h"
#include "platform/security/ZelAudit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/SettingStateTable.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "data/memory/PageMem.h"
#include "data/sql/SqlQuery.h"
#include "PrefAccessors.h"
#include "QueryCatalogSession.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Slots of one fetch call fill at most this many bytes.
constexpr DWORD kFetchBytes = 0xFFE0;

// FetchLargeValues and FreeLargeValues both pick columns with this test. They must agree, since
// one writes a buffer pointer into the slot and the other deletes it.
BOOL IsLargeType(int nSqlType) { return nSqlType == BRN_TYPE_BLOB || nSqlType == BRN_TYPE_LONGTEXT; }

// A layer buffer for the rows of one batch, given back on every exit.
class FetchArea {
public:
    // A batch of 0 or 1 rows borrows the result's one-row fetch buffer; a larger one gets its own
    // block, so 100 rows with a stride of 200 take 20000 bytes.
    FetchArea(SqlQuery& statement, BYTE* pShared, DWORD dwBatch, UINT nStride) : m_statement(statement) {
        if (dwBatch < 2) {
            m_pArea = pShared;
        } else {
            m_pArea = static_cast<BYTE*>(m_statement.GetServer().BrnServAlloc(static_cast<size_t>(nStride) * dwBatch, 1));
            m_bOwned = TRUE;
        }
    }
    ~FetchArea() {
        // The shared buffer belongs to the result and must outlive the batch, so it is left alone
        // here.
        if (m_bOwned && m_pArea != nullptr) m_statement.GetServer().BrnServFree(m_pArea);
    }
    // A copy would hold the same block and free it a second time.
    FetchArea(const FetchArea&) = delete;
    FetchArea& operator=(const FetchArea&) = delete;
    BYTE* Get() const { return m_pArea; }

private:
    SqlQuery& m_statement;
    BYTE* m_pArea = nullptr;
    BOOL m_bOwned = FALSE;
};

}  // namespace

// The count is the end row of the buffer, so rows already pushed out at the front still count.
// Without a result it is 0.
DWORD AtQuery::GetFetchedRowCount() const {
    if (IsColumnListFixed()) return 30;
    CTableBuffer* pRows = m_resource ? m_resource->GetTableBuffer() : nullptr;
    return pRows != nullptr ? pRows->GetEndRow() : 0;
}

// The answer is 0 for an empty result as well as for a single row; a caller that must tell them
// apart asks GetFetchedRowCount.
DWORD AtQuery::GetLastRowIndex() const {
    const DWORD n = GetFetchedRowCount();
    return n != 0 ? n - 1 : 0;
}

// The preferred number of rows, cut to what fits in kFetchBytes and then to dwLimit. A result with
// large values goes row by row, because those values are read from the statement before the next
// row is stored.
DWORD AtQuery::GetFetchBatchSize(DWORD dwLimit) const {
    if (m_resource && m_resource->GetBlobFlag()) return 1;
    DWORD b = PrefGetFetchBatchRows() & 0xFFFFu;
    if (b == 0) b = 100;
    CTableBuffer* pRows = m_resource ? m_resource->GetTableBuffer() : nullptr;
    const UINT nSlot = pRows != nullptr ? pRows->GetSlotSize() : 0;
    // A slot of 1000 bytes gives 65504 / 1000 = 65 rows, so a preference of 100 becomes 65. A slot
    // longer than kFetchBytes divides to 0 and is raised to one row.
    if (nSlot != 0) b = std::min<DWORD>(b, std::max<DWORD>(kFetchBytes / nSlot, 1));
    return std::min(b, dwLimit);
}

DWORD AtQuery::GetFetchBatchSizeFrom(DWORD dwLimit, DWORD dwFetched) const {
    // Tested before the subtraction, which would wrap round to a huge unsigned limit. With a limit
    // of 250 and 200 rows fetched, at most 50 are left for the batch.
    if (dwFetched >= dwLimit) return 0;
    return GetFetchBatchSize(dwLimit - dwFetched);
}

// The limits and the status text are looked up once and kept for the later fetches of the same
// run. ExecuteQuery and Restart assign fresh settings, which makes the next fetch read them again.
const AtQuery::FetchRunSettings& AtQuery::GetFetchRunSettings() {
    if (!m_fetchRun.bRead) {
        m_fetchRun.dwMaxRows = GetRowLimitSetting();
        GovernorSetting warn;
        const GovernorContext context = GetGovernorContext();
        GetGovernorSetting(warn, GSE_ROW_COUNT_WARNING, &context);
        // Zero stands for no warning, and the fetch loop tests for it.
        if (!warn.GetCountLimit(m_fetchRun.dwWarnAt)) m_fetchRun.dwWarnAt = 0;
        m_fetchRun.status = ZelGetString(IDS_STATUS_ROWS_FETCHED);
        m_fetchRun.bRead = TRUE;
    }
    return m_fetchRun;
}

BOOL AtQuery::FetchRows(DWORD dwRow) { return FetchRows(dwRow, dwRow, FALSE); }

// Makes rows dwFirst to dwLast available, fetching whole batches, so more rows than asked for may
// arrive. TRUE means that no fetch failed, not that the row exists: at the end of the data the
// caller must compare with GetFetchedRowCount.
BOOL AtQuery::FetchRows(DWORD dwFirst, DWORD dwLast, BOOL bShowRowCount) {
    CTableBuffer* pRows = m_resource ? m_resource->GetTableBuffer() : nullptr;
    if (pRows == nullptr) return FALSE;
    const DWORD dwWant = dwFirst;
    // A dwLast of 0 means the single row dwFirst, which is how FetchNextRow calls this.
    DWORD dwUpTo = dwLast != 0 ? dwLast : dwFirst;
    if (dwWant >= pRows->GetFirstHeldRow() && dwUpTo < pRows->GetEndRow()) return TRUE;
    // The row has already left the front of the buffer. The statement cannot go back, so the
    // result starts again at row 0 and is read forward.
    if (dwWant < pRows->GetFirstHeldRow()) {
        if (!Restart()) return FALSE;
        if (pRows->GetEndRow() < dwWant && !FetchRowsTo(dwWant, nullptr)) return FALSE;
    }
    // Rows are fetched in order only.
    if (dwWant > pRows->GetEndRow() + 1) return FALSE;
    // An ended result runs again only if ResetExecutionState closed it before its end and allowed
    // that. The permission is used up here, so a later request past the end does not run the query
    // once more.
    if (HasEnded()) {
        if (m_bReopenAllowed == 0) return FALSE;
        Reopen();
        m_bReopenAllowed = 0;
    }
    // CloseResult drops the fetch buffer, so without one there is no open result to read from.
    if (!HasFetchBuffer()) {
        m_resource->SetEnded(TRUE);
        return FALSE;
    }
    SqlQuery* pStatement = GetStatement();
    const FetchRunSettings& run = GetFetchRunSettings();
    const DWORD dwMaxRows = run.dwMaxRows;
    // Rows count from 0, so a limit of 500 makes 499 the last row. A limit of 0 is kept out of the
    // subtraction, which would wrap; the batch then becomes 0 and nothing is fetched.
    if (dwMaxRows != 0 && dwUpTo >= dwMaxRows) dwUpTo = dwMaxRows - 1;
    const DWORD dwWarnAt = run.dwWarnAt;

    DWORD dwBatch = GetFetchBatchSizeFrom(dwMaxRows, pRows->GetEndRow());
    // The same choice as in ExecuteQuery, which sizes the shared fetch buffer by it; a one-row
    // batch relies on the two being equal.
    const UINT nStride = pRows->GetFetchStride() != 0 ? pRows->GetFetchStride() : pRows->GetCopyLength();
    {
        FetchArea area(*pStatement, m_resource->GetFetchBuffer(), dwBatch, nStride);
        if (dwBatch != 0 && area.Get() != nullptr) {
            const CString& status = run.status;
            while (dwUpTo >= pRows->GetEndRow()) {
                unsigned long nGot = 0;
                if (!pStatement->BulkFetch(area.Get(), dwBatch, &nGot)) {
                    // A fetch the database refused ends the rows and fails
                    // the run; its reason is the run's.
                    TakeStatementErrors(*this);
                    m_resource->SetEnded(TRUE);
                    m_bFetchFailed = TRUE;
                    break;
                }
                // The batch goes into the buffer in runs, as many rows a
                // call as reach the row warning (which is asked before the
                // row after it) or the batch's end; a row with large values
                // is a run of its own, its values read before the next row
                // can push it out of a full buffer.
                const BYTE* pNext = area.Get();
                unsigned long k = 0;
                while (k < nGot && !HasEnded()) {
                    const DWORD dwRow = pRows->GetEndRow();
                    // With a warning at 100, rows 0 to 99 are stored and the question comes before
                    // row 100. The answer is 0 while unasked, 1 to go on and 2 to stop; stopping
                    // drops the rest of the batch.
                    if (dwWarnAt != 0 && dwRow == dwWarnAt && m_nRowLimitAnswer == 0) {
                        const CString limit = CString(std::to_string(dwWarnAt).c_str());
                        AddErrorIfNew(GetErrorList(), MakeGovLimitError(GetQueryId(), QueryErrorCode::RowLimitReached,
                                                                         limit, limit));
                        m_nRowLimitAnswer = ShowErrors(*this) ? 1 : 2;
                        if (m_nRowLimitAnswer == 2) {
                            m_resource->SetEnded(TRUE);
                            break;
                        }
                    }
                    unsigned long nRun = nGot - k;
                    // With a warning at 250 and batches of 100, the third batch starts at row 200
                    // and this run takes 50 rows. The loop then comes back at row 250, asks, and
                    // stores the other 50.
                    if (dwWarnAt != 0 && m_nRowLimitAnswer == 0 && dwRow < dwWarnAt)
                        nRun = std::min<unsigned long>(nRun, dwWarnAt - dwRow);
                    const BOOL bLarge = m_resource->GetBlobFlag();
                    if (bLarge) nRun = 1;
                    const UINT nStored = pRows->StoreRows(pNext, static_cast<UINT>(nRun));
                    if (bLarge && nStored == 1) FetchLargeValues(dwRow, pRows->GetRow(dwRow, CTableBuffer::kReadNoFetch));
                    k += nStored;
                    pNext += static_cast<size_t>(nStride) * nStored;
                    // The buffer took fewer rows than it was given. Going on would leave a gap in
                    // the row numbers, so the result ends here.
                    if (nStored != nRun) {
                        m_resource->SetEnded(TRUE);
                        break;
                    }
                }
                if (nGot < dwBatch && pStatement->IsRequestActive() && pStatement->GetRequest().HasPendingFailure()) {
                    // The batch was cut short by a failure, which only the
                    // next call reports: the rows end there, with the reason.
                    unsigned long nNone = 0;
                    // The batch's rows are already copied, so the area can be reused. The call is
                    // made for the error it brings up, and its row count is ignored.
                    pStatement->BulkFetch(area.Get(), dwBatch, &nNone);
                    TakeStatementErrors(*this);
                    m_resource->SetEnded(TRUE);
                    m_bFetchFailed = TRUE;
                }
                if (HasEnded()) break;
                ShowProcessStatus(status + std::to_string(pRows->GetEndRow()).c_str());
                // A full batch suggests more data. The next one is shortened to end exactly at the
                // limit: 250 rows in batches of 100 go 100, 100, 50. It can only shrink, so the
                // area stays large enough.
                if (nGot == dwBatch && pRows->GetEndRow() < dwMaxRows) {
                    dwBatch = std::min<DWORD>(dwBatch, dwMaxRows - pRows->GetEndRow());
                    continue;
                }
                m_resource->SetEnded(TRUE);
                // The row limit, not the end of the data, ended the fetch.
                if (nGot == dwBatch && GetExecutingQuery() == this) {
                    const CString text = CString(std::to_string(dwMaxRows).c_str());
                    if (!GetCatalogSession().IsInteractive())
                        AddErrorIfNew(GetErrorList(),
                                      MakeRunTimeError(GetQueryId(), QueryErrorCode::RowsToRetrieveReached, text));
                    else
                        ZelMessageBoxById(IDS_QUERY_ROWS_TO_RETRIEVE_REACHED, MB_ICONINFORMATION, text);
                }
                break;
            }
        }
    }
    // The second argument tells whether more rows may follow. It is taken before
    // ResetExecutionState below, which sets the reopen permission anew.
    if (bShowRowCount && !IsColumnListFixed())
        GetQueryRunPresenter().ShowRowCount(pRows->GetEndRow(), HasEnded() ? m_bReopenAllowed != 0 : TRUE);
    if (ZelAuditIsAuditingEnabled()) WriteQueryAuditEvent(kAuditFetchedQuery, {{"ROWS", std::to_string(pRows->GetEndRow())}});
    if (HasEnded()) {
        // A request with parameter variables loses just its cursor and stays open; otherwise the
        // whole statement is closed. The row buffer survives both, so the count below still holds.
        if (pStatement->IsRequestActive() && pStatement->GetRequest().GetParmVarCount() != 0)
            pStatement->CloseCursor();
        else
            ResetExecutionState();
        if (GetFetchedRowCount() != 0) GetRowStatistics().AddSample(GetFetchedRowCount());
    }
    return !m_bFetchFailed;
}

BOOL AtQuery::FetchFirstRow(DWORD& rdwRow) {
    rdwRow = 0;
    return FetchRows(0, 0, TRUE);
}

BOOL AtQuery::FetchNextRow(DWORD dwRow, DWORD& rdwNext, BOOL bShowRowCount) {
    // FetchRows also answers TRUE when the data ended before this row, so the count decides
    // whether the row is there.
    if (!FetchRows(dwRow + 1, 0, bShowRowCount) || dwRow + 1 >= GetFetchedRowCount()) return FALSE;
    rdwNext = dwRow + 1;
    return TRUE;
}

// Goes on from the last row fetched so far. FALSE means the user stopped it or a fetch failed, and
// rdwLast then still names the last row reached.
BOOL AtQuery::FetchAllRows(DWORD& rdwLast) {
    DWORD dwRow = GetLastRowIndex();
    DWORD dwNext = 0;
    while (FetchNextRow(dwRow, dwNext, TRUE)) {
        dwRow = dwNext;
        if (!ContinueProcess()) {
            rdwLast = dwRow;
            return FALSE;
        }
    }
    rdwLast = dwRow;
    // The loop also ends when a batch failed: that is no end of the data.
    return m_bFetchFailed ? FALSE : TRUE;
}

// Here n is a number of rows, not an index. The walk goes row by row, but many steps find their
// row already in the buffer from an earlier batch.
BOOL AtQuery::FetchRowsTo(DWORD n, DWORD* pdwCount) {
    CTableBuffer* pRows = m_resource ? m_resource->GetTableBuffer() : nullptr;
    const DWORD dwFirstHeld = pRows != nullptr ? pRows->GetFirstHeldRow() : 0;
    DWORD dwAvail = GetFetchedRowCount();
    if (!(n <= dwAvail && n > dwFirstHeld)) {
        DWORD dwRow = 0;
        BOOL bGoing = TRUE;
        if (dwAvail != 0 && n > dwFirstHeld)
            dwRow = dwAvail - 1;
        else
            bGoing = FetchFirstRow(dwRow);
        DWORD dwNext = 0;
        while (bGoing) {
            // Row index 49 completes a request for 50 rows.
            if (dwRow + 1 >= n) {
                if (pdwCount != nullptr) *pdwCount = n;
                return TRUE;
            }
            if (!FetchNextRow(dwRow, dwNext, FALSE)) break;
            dwRow = dwNext;
            if (!ContinueProcess()) break;
        }
    }
    dwAvail = GetFetchedRowCount();
    if (pdwCount != nullptr) *pdwCount = std::min(n, dwAvail);
    return n < dwAvail;
}

BOOL AtQuery::GetPreviousRow(DWORD dwRow, DWORD& rdwPrevious) const {
    if (dwRow == 0) return FALSE;
    rdwPrevious = dwRow - 1;
    return TRUE;
}

// On entry the slot holds an 8-byte locator for each large value; on return it holds a CBlobBuffer
// pointer in the same place, owned by the row until FreeLargeValues deletes it.
void AtQuery::FetchLargeValues(DWORD dwRow, BYTE* pSlot) {
    (void)dwRow;
    if (pSlot == nullptr) return;
    SqlQuery* pStatement = GetStatement();
    CSubPagedVirtualMemory* pMemory = m_resource->GetLargeValueMemory();
    const DWORD dwLimit = static_cast<DWORD>(GetBlobTextLimit());
    DWORD dwScratch = 0;
    BYTE* pScratch = m_resource->GetLargeValueTextBuffer(dwScratch);
    CObList columns;
    GetReportColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        if (!IsLargeType(pColumn->GetSqlType())) continue;
        const AtQCol::RowLayout layout = pColumn->GetRowLayout();
        BYTE* pValue = pSlot + layout.nRowValueOffset;
        // An indicator offset of 0 means the column has no null indicator, so its value counts as
        // present.
        const BOOL bNull = layout.nRowIndicatorOffset != 0 && pSlot[layout.nRowIndicatorOffset] != 0;
        ULONGLONG locator = 0;
        std::memcpy(&locator, pValue, sizeof locator);
        // Stays null for a null value, a text limit of 0 or missing memory. It is still written
        // over the locator, which FreeLargeValues would otherwise take for a pointer.
        CBlobBuffer* pBlob = nullptr;
        if (dwLimit != 0 && !bNull && pMemory != nullptr && pScratch != nullptr) {
            // Held by a unique_ptr during the read, so that an exception does not leak the buffer.
            auto blob = std::make_unique<CBlobBuffer>(4096, *pMemory);
            blob->SetHandle(locator);
            pStatement->ReadBlobValue(locator, dwLimit, *blob, pScratch, dwScratch);
            pBlob = blob.release();
        }
        // The slot holds the value's blob buffer from here on.
        std::memcpy(pValue, &pBlob, sizeof pBlob);
    }
}

// Has to run while the rows are still in the buffer, as the slots hold the only pointers to the
// values; ClearResult calls it before it resets the rows.
void AtQuery::FreeLargeValues(DWORD dwFirstRow, DWORD dwCount) {
    CTableBuffer* pRows = m_resource ? m_resource->GetTableBuffer() : nullptr;
    if (pRows == nullptr || dwCount == 0) return;
    CObList columns;
    GetReportColumns(columns);
    for (DWORD r = dwFirstRow; r < dwFirstRow + dwCount; ++r) {
        BYTE* pSlot = pRows->GetRow(r, CTableBuffer::kReadNoFetch);
        if (pSlot == nullptr) continue;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            const auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
            if (!IsLargeType(pColumn->GetSqlType())) continue;
            BYTE* pValue = pSlot + pColumn->GetRowLayout().nRowValueOffset;
            CBlobBuffer* pBlob = nullptr;
            std::memcpy(&pBlob, pValue, sizeof pBlob);
            delete pBlob;
            pBlob = nullptr;
            // Cleared so that a second pass over the row deletes a null pointer, which does
            // nothing.
            std::memcpy(pValue, &pBlob, sizeof pBlob);
        }
    }
}
