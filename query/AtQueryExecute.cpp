// Running a query: whether a run is needed, the governor checks that can be
// judged before the database is asked, opening the statement under the time
// and row limits, the row buffer and large-value memory of the result, the
// first fetch, and the run's time and audit events; releasing, restarting
// and reopening results.
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "ProcessController.h"
#include "QueryErrorDisplay.h"
#include "QueryPromptRun.h"
#include "QueryReferenceScope.h"
#include "QueryRunAudit.h"
#include "QueryRunPresenter.h"
#include "QuerySnapshotTable.h"
#include "QuerySqlText.h"
#include "TextUtils.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelStatusBar.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "QueryPromptList.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtTable.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "data/memory/VirtualMemory.h"
#include "data/sql/SqlEnvironment.h"
#include "data/sql/SqlQuery.h"
#include "QueryCatalogSession.h"

#include <chrono>

namespace {

constexpr DWORD kNoLimit = 0xFFFFFFFFu;

DWORD NowSeconds() {
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

GovernorSetting Setting(const AtQuery& query, int nEntry) {
    GovernorSetting setting;
    const GovernorContext context = query.GetGovernorContext();
    GetGovernorSetting(setting, nEntry, &context);
    return setting;
}

DWORD CountLimitOf(const AtQuery& query, int nEntry, DWORD dwUnset) {
    DWORD dw = dwUnset;
    return Setting(query, nEntry).GetCountLimit(dw) ? dw : dwUnset;
}

// The page size of the large-value memory for a text-blob limit: whole
// values in a page of 4096 bytes, one value a page when it is longer.
UINT LargeValuePageSize(DWORD dwLimit) {
    if (dwLimit == 0) return 0;
    if (dwLimit <= 4096) return (4096 / dwLimit) * dwLimit;
    return 4096;
}

UINT LargeValuesPerPage(DWORD dwLimit) {
    if (dwLimit == 0) return 1;
    const UINT n = LargeValuePageSize(dwLimit) / dwLimit;
    return n > 0 ? n : 1;
}

// The end audit event of a run step unless the query is a crosstab's
// inner run (use 3), which the crosstab times.
class ExecutionAudit {
public:
    explicit ExecutionAudit(const AtQuery& query) : m_bSend(!(query.IsXtabQuery() && query.GetQueryUse() == QueryUse::XtabInner)) {
        if (m_bSend) WriteQueryAuditEvent(kAuditExecutionTime);
    }
    ~ExecutionAudit() {
        if (m_bSend && !m_bDone) WriteQueryAuditEvent(kAuditExecutionTime);
    }
    // The successful end sends its own events.
    void Done() { m_bDone = TRUE; }

private:
    BOOL m_bSend;
    BOOL m_bDone = FALSE;
};

}  // namespace

// ---- limits ---------------------------------------------------------------------------------------------

DWORD AtQuery::GetRowLimitSetting() {
    DWORD dw = kNoLimit;
    return Setting(*this, GSE_ROWS_RETRIEVED).GetCountValue(dw) ? dw : kNoLimit;
}

DWORD AtQuery::GetTimeLimitSetting() { return CountLimitOf(*this, GSE_EXECUTION_TIME, kNoLimit); }

BOOL AtQuery::MinimizesConnectTime() {
    BOOL b = FALSE;
    return Setting(*this, GSE_MINIMIZE_CONNECT_TIME).GetFlagValue(b) ? b : FALSE;
}

// ---- run state --------------------------------------------------------------------------------------------

BOOL AtQuery::HasActiveRequest() {
    SqlQuery* pStatement = GetStatement();
    return pStatement != nullptr && pStatement->IsRequestActive();
}

BOOL AtQuery::IsResultCurrent() {
    return IsPrepared() && IsSqlPrepared() && HasActiveRequest() && !UsesMultiValuePrompt();
}

BOOL AtQuery::HasActiveSnapshotRequest() { return HasActiveRequest() && m_bSnapshotAtPrepare != 0; }

BOOL AtQuery::IsRunNeeded() {
    int nState = 0;
    CheckRunState(nState);
    return nState == RunNeeded || nState == PreparedAndOpen;
}

BOOL AtQuery::HasEnded() const { return !m_resource || m_resource->IsEnded(); }

BOOL AtQuery::CheckRunState(int& rnState) {
    rnState = RunNeeded;
    if ((!IsTypeInQuery() && GetColumnCount() == 0 && !IsXtabQuery()) ||
        (!IsColumnListFixed() && HasDescribedColumns()) || !CheckEnvironment()) {
        rnState = NothingToDo;
        return TRUE;
    }
    if (m_bRestarting == 0 && !IsRefreshNeeded()) {
        if (IsPrepared() && IsExecuted()) {
            rnState = NothingToDo;
            return TRUE;
        }
        if (IsResultCurrent()) {
            rnState = PreparedAndOpen;
            return TRUE;
        }
        if (IsPrepared() && HasActiveRequest() && !UsesMultiValuePrompt() && !IsSqlPrepared()) {
            rnState = NothingToDo;
            return FALSE;
        }
    }
    int nResolved = 0;
    if (!PrepareReferences(nResolved, !IsPrepared())) {
        ShowErrors(*this);
        rnState = DoNotRetrieve;
        return FALSE;
    }
    if (!IsColumnListFixed() && !IsTypeInQuery() && ReadsNoTables())
        rnState = NothingToDo;
    else if (GetOptionB() == 0)
        rnState = DoNotRetrieve;
    return TRUE;
}

BOOL AtQuery::CheckEnvironment() {
    SqlEnvironmentHandle env = GetCatalogSession().GetSqlEnvironment();
    if (env.IsEmpty()) return FALSE;
    SqlQuery* pStatement = GetStatement();
    if (pStatement == nullptr) return FALSE;
    // The statement may have been made before the query was bound to its
    // session: it goes back to the session's environment.
    pStatement->SetHomeEnvironment(env);
    // A result kept on a server reads through the connection of the batch
    // that made it.
    if (HasRemoteSnapshot() || !m_resultTable.IsEmpty())
        return pStatement->UseConnection(m_resultType, m_resultLocation, m_resultUser, m_resultPassword);
    pStatement->UseConnection("", "", "", "");
    if (env->IsDatabaseAttached()) return TRUE;
    const int nKind = GetDataSourceKind();
    if (nKind == 4 || (nKind == 1 && IsSnapshotCurrent())) {
        pStatement->SetUseHotFile(TRUE);
        return TRUE;
    }
    if (GetCatalogSession().GetCatFile() == nullptr) return FALSE;
    CObList tables;
    GetTables(tables);
    BOOL bUseHotFile = !tables.IsEmpty() && !IsUnwrappedTypedSql();
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr && bUseHotFile;)
        if (DYNAMIC_DOWNCAST(AtDbTable, tables.GetNext(pos)) != nullptr) bUseHotFile = FALSE;
    if (IsSnapshotCurrent()) bUseHotFile = TRUE;
    pStatement->SetUseHotFile(bUseHotFile);
    if (bUseHotFile && (!UsesSnapshotSource() || IsSnapshotCurrent())) return TRUE;
    return env->IsDatabaseAttached();
}

BOOL AtQuery::IsSnapshotCurrent() { return UsesSnapshotSource() && IsResultsValid(); }

BOOL AtQuery::CheckGovernorBeforeRun() {
    CObList& errors = GetErrorList();
    WORD wLevel = 0;
    if (Setting(*this, GSE_QUERY_PROCESSING).GetShortValue(wLevel) && GetCatalogSession().UsesServerDatabase() &&
        !HasRemoteSnapshot() && wLevel != 0) {
        const int nCategory = GetExecutingQuery()->GetStatementCategory();
        const BOOL bRefused = nCategory == -1 ? wLevel != 1 : wLevel < nCategory;
        if (bRefused) AddErrorIfNew(errors, MakeGovPermissionError(GetQueryId(), QueryErrorCode::ProcessingLevelRefused));
    }
    const QueryRunStatistics& times = GetRunRecord(0);
    DWORD dwWarnAfter = 0;
    if (times.HasSamples() && Setting(*this, GSE_EXECUTION_TIME_WARNING).GetCountLimit(dwWarnAfter) &&
        dwWarnAfter < times.GetMean()) {
        CString mean, limit;
        FormatTimeSpanText(CTimeSpan(static_cast<time_t>(times.GetMean() + 0.5)), mean);
        FormatTimeSpanText(CTimeSpan(static_cast<time_t>(dwWarnAfter)), limit);
        AddErrorIfNew(errors, MakeGovLimitError(GetQueryId(), QueryErrorCode::EstimatedTimeExceeded, mean, limit));
    }
    int nDistinct = 0;
    if (Setting(*this, GSE_SELECT_DISTINCT).GetPermissionLimit(nDistinct) && !IsTypeInQuery() && IsDistinct()) {
        if (nDistinct == 1) AddErrorIfNew(errors, MakeGovPermissionError(GetQueryId(), QueryErrorCode::DistinctWarning));
        if (nDistinct == 2) AddErrorIfNew(errors, MakeGovPermissionError(GetQueryId(), QueryErrorCode::DistinctRefused));
    }
    // Typed SQL and procedure calls run only for a user class that may
    // enter SQL directly.
    if (IsTypeInQuery() && !UserClassMayEnterSql())
        AddErrorIfNew(errors, MakeGovPermissionError(GetQueryId(), QueryErrorCode::PermissionRefused104));
    return ShowErrors(*this);
}

BOOL AtQuery::UserClassMayEnterSql() const {
    AtCatalogAdmin* pAdmin = GetCatalogSession().GetCatalogAdmin();
    if (pAdmin == nullptr) return FALSE;
    const AtUserProfile* pProfile = pAdmin->GetActiveProfile();
    if (pProfile == nullptr) return FALSE;
    // A governor override stored with the query lifts the rule only for
    // the class that created the catalog.
    return pProfile->GetGovernor().CanDirectEnterSQL() || (GetGovernorOverride() && pAdmin->IsCreatorLoggedOn());
}

// ---- execution --------------------------------------------------------------------------------------------

BOOL AtQuery::Execute(BOOL bFirstRowOnly, BOOL bShowRowCount) {
    const CatalogSessionScope session(GetCatalogSession());
    ReportReferenceScope scope(this);
    return ExecuteQuery(bFirstRowOnly, bShowRowCount);
}

BOOL AtQuery::ExecuteNested(BOOL bFirstRowOnly, BOOL bShowRowCount) {
    SetQueryUse(QueryUse::Nested);
    return Execute(bFirstRowOnly, bShowRowCount);
}

BOOL AtQuery::ExecuteQuery(BOOL bFirstRowOnly, BOOL bShowRowCount) {
    ExecutionAudit audit(*this);
    int nState = RunNeeded;
    const BOOL bCheck = CheckRunState(nState);
    if (nState == NothingToDo) {
        m_bExecuted = 1;
        return bCheck;
    }
    if (nState == DoNotRetrieve) {
        ClearResult();
        ResetExecutionState();
        m_bExecuted = 1;
        return bCheck;
    }
    DWORD dwStart = NowSeconds();
    if (!HasRemoteSnapshot() || m_lastRunTime.GetTime() == 0) m_lastRunTime = CTime::GetCurrentTime();

    // A remote result still to be read comes into a local snapshot.
    if (ReadsRemoteResult()) {
        IQuerySnapshotTable* pLocal = QuerySnapshotOf(GetLocalSnapshotTable());
        if (pLocal == nullptr) return FALSE;
        if (AtQuery* pReader = pLocal->GetSourceQuery()) pReader->SetCatalogBinding(TRUE);
    }

    // A query that reads its snapshot fills it first (a crosstab builds its
    // pivot, a remote result is recorded).
    const BOOL bSnapshotSource = UsesSnapshotSource();
    if ((bSnapshotSource || IsXtabQuery() || HasRemoteSnapshot()) && !IsSnapshotCurrent()) {
        if (bSnapshotSource) ShowProcessStatusId(IDS_STATUS_WRITING_SNAPSHOT);
        if (!Run(bFirstRowOnly, bShowRowCount)) {
            // A crosstab whose inner query fetched nothing keeps no result.
            const auto* pPower = dynamic_cast<const AtPowerQuery*>(this);
            const AtQuery* pInner = pPower != nullptr ? pPower->GetInnerQuery() : nullptr;
            if (IsXtabQuery() && (pInner == nullptr || pInner->GetFetchedRowCount() == 0)) {
                ClearResult();
                ResetExecutionState();
            }
            return FALSE;
        }
        if (bSnapshotSource) ShowProcessStatusId(IDS_STATUS_SNAPSHOT_WRITTEN);
    }

    const BOOL bPrepared = Prepare(nState);
    if (!bPrepared || nState == NothingToDo) {
        if (!IsTypeInQuery() && GetColumnCount() == 0 && !IsExecuted()) {
            ClearResult();
            ResetExecutionState();
            m_bExecuted = 1;
        }
        return bPrepared;
    }

    DWORD dwElapsed = NowSeconds() - dwStart;
    if (!CheckGovernorBeforeRun()) {
        m_bExecuted = 1;
        return FALSE;
    }

    dwStart = NowSeconds();
    m_bRefreshNeeded = 0;
    const DWORD dwLimit = GetTimeLimitSetting();
    // The preparation alone may have used up the time: then the statement
    // is not opened, and the run fails on the limit (it used to go on and
    // fetch from a statement that was never opened, as if it had no rows).
    BOOL bRun = FALSE;
    if (dwElapsed >= dwLimit) {
        ReportTimeLimitReached(dwLimit);
    } else {
        bRun = BindAndOpen(dwElapsed);
        if (bRun) {
            // The sample is the whole run so far, preparation included, as
            // the time limit counts it.
            dwElapsed += NowSeconds() - dwStart;
            if (dwElapsed != 0) GetExecutionStatistics().AddSample(dwElapsed);
            if (dwElapsed > dwLimit) {
                bRun = FALSE;
                ReportTimeLimitReached(dwLimit);
            }
        }
    }
    if (!bRun) {
        m_bExecuted = 1;
        return FALSE;
    }

    m_resource->SetEnded(FALSE);
    CTableBuffer* pRows = m_resource->GetTableBuffer();
    if (m_resource->GetFetchBuffer() == nullptr) {
        SqlQuery* pStatement = GetStatement();
        const UINT nStride = pRows->GetFetchStride() != 0 ? pRows->GetFetchStride() : pRows->GetCopyLength();
        m_resource->SetFetchBuffer(static_cast<BYTE*>(pStatement->GetServer().BrnServAlloc(nStride, 1)));
    } else {
        ClearResult();
    }
    if (!StartRowBuffer(m_resource->GetBlobFlag())) {
        m_bExecuted = 1;
        return FALSE;
    }

    m_bFetchFailed = FALSE;
    m_fetchRun = FetchRunSettings();
    if (IsProcedureCall() && GetColumnCount() == 0) {
        // A call that answers no result set has no rows to fetch (asking
        // for them is a request out of order); its outputs come with the
        // call itself.
        m_resource->SetEnded(TRUE);
    } else if (bFirstRowOnly || GetIncrementalRetrievalSetting() != 0) {
        FetchRows(0, 0, bShowRowCount);
    } else {
        FetchRowsTo(GetRowLimitSetting(), nullptr);
    }

    audit.Done();
    if (QueryAuditWritesSql() && (!IsXtabQuery() || GetQueryUse() == QueryUse::XtabInner)) {
        CString sql;
        GetSourceSqlText(sql);
        WriteQueryAuditEvent(kAuditNativeSqlReady, {{"SQL", static_cast<const char*>(sql)}});
        WriteQueryAuditEvent(kAuditExecutionTime);
    }
    BOOL bSound = FALSE;
    if (GetQueryUse() == QueryUse::Ordinary && Setting(*this, GSE_QUERY_SWITCH).GetFlagValue(bSound) && bSound)
        GetQueryRunPresenter().PlayCompletionSound();
    m_bExecuted = 1;
    // Rows delivered before a fetch failed do not make the run a success.
    return !m_bFetchFailed;
}

DWORD AtQuery::GetIncrementalRetrievalSetting() const {
    DWORD dwIncremental = 0;
    Setting(*this, GSE_SQL_OPTION).GetChoiceValue(dwIncremental);
    return dwIncremental;
}

BOOL AtQuery::HasLargeValues() const { return m_resource && m_resource->GetBlobFlag(); }

void AtQuery::SetUpLargeValueMemory() {
    CSubPagedVirtualMemory* pMemory = m_resource->GetLargeValueMemory();
    if (pMemory == nullptr) return;
    const DWORD dwLimit = static_cast<DWORD>(GetBlobTextLimit());
    pMemory->SetSubPagesPerPage(LargeValuesPerPage(dwLimit));
    pMemory->SetPageSize(LargeValuePageSize(dwLimit));
}

namespace {

// Why a run failed on the time limit (seconds), as the user reads it.
CString TimeLimitReason(DWORD dwLimit) {
    CString span;
    FormatTimeSpanText(CTimeSpan(static_cast<time_t>(dwLimit)), span);
    return CString(ZelInsertTexts(ZelGetString(IDS_QUERY_TIME_LIMIT_REACHED), span).c_str());
}

}  // namespace

void AtQuery::ReportTimeLimitReached(DWORD dwLimit) {
    ZelGetStatusBar()->ShowMessageId(IDS_STATUS_TIME_LIMIT_CANCELLED);
    ReportRunFailure(TimeLimitReason(dwLimit));
}

BOOL AtQuery::StartRowBuffer(BOOL bLargeValues) {
    CTableBuffer* pRows = m_resource->GetTableBuffer();
    CString reason;
    try {
        pRows->Init(pRows->GetSlotSize(), this);
        if (bLargeValues) SetUpLargeValueMemory();
        return TRUE;
    } catch (CException& e) {
        reason = e.GetErrorMessageText();
    }
    if (reason.IsEmpty()) reason = "The rows of the query could not be held.";
    CloseResult();
    ReportRunFailure(reason);
    return FALSE;
}

void AtQuery::ReportRunFailure(const CString& reason) {
    if (GetCatalogSession().IsInteractive())
        ZelMessageBoxById(IDS_QUERY_EXECUTION_FAILED, MB_ICONEXCLAMATION, reason);
    else
        AddErrorIfNew(GetErrorList(), MakeRunTimeError(GetQueryId(), QueryErrorCode::ExecutionFailed, reason));
}

BOOL AtQuery::BindAndOpen(DWORD dwElapsedSeconds) {
    const DWORD dwLimit = GetTimeLimitSetting();
    // No time is left to open the statement in: it is not opened, and so
    // the answer is no (a TRUE here would let a run fetch from nothing).
    if (dwElapsedSeconds >= dwLimit) return FALSE;
    BOOL bOpened = FALSE;
    try {
        // Every marker of the statement is bound, also when the prompt
        // behind it is not among the query's holders (an unbound marker
        // would compare with a missing value and find nothing).
        if (HasParameters()) BindParameters();
        SqlQuery* pStatement = GetStatement();
        if (pStatement == nullptr) return FALSE;
        int nCode = 0;
        const DWORD dwRemaining = dwLimit == kNoLimit ? kNoLimit : dwLimit - dwElapsedSeconds;
        bOpened = pStatement->Open(&nCode, dwRemaining, dwLimit, TRUE, 0);
    } catch (CException&) {
        bOpened = FALSE;
    }
    // The database's reason for a failed open is the run's.
    if (!bOpened) TakeStatementErrors(*this);
    // The statement told the user why it stopped; nobody reads that box in
    // a run without a user, whose caller finds the reason in the error list.
    SqlQuery* pStatement = GetStatement();
    if (!bOpened && pStatement != nullptr && pStatement->WasCancelledByLimit() && !GetCatalogSession().IsInteractive())
        AddErrorIfNew(GetErrorList(),
                      MakeRunTimeError(GetQueryId(), QueryErrorCode::ExecutionFailed, TimeLimitReason(dwLimit)));
    SetRowWarningAnswer(0);
    return bOpened;
}

void AtQuery::BindResultColumns() {
    SqlQuery* pStatement = GetStatement();
    if (pStatement == nullptr) return;
    CObList columns;
    GetReportColumns(columns);
    int nIndex = 0;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++nIndex)
        static_cast<AtQCol*>(columns.GetNext(pos))->BindToResultColumn(*pStatement, nIndex);
    BOOL bHasLongData = FALSE;
    // The layer's row holds every result variable, the ones beyond the
    // bound columns included, and rows of a block fetch lie that far
    // apart: the row size is the fetch stride too. Each slot adds the
    // marker byte.
    const UINT nRowSize = static_cast<UINT>(pStatement->GetRowSize(&bHasLongData));
    m_resource->SetBlobFlag(bHasLongData);
    m_resource->GetTableBuffer()->SetRowGeometry(nRowSize + 1, nRowSize, nRowSize);
}

void AtQuery::ClearResult() {
    if (!m_resource) return;
    m_resource->SetResetMark(TRUE);
    CTableBuffer* pRows = m_resource->GetTableBuffer();
    if (pRows == nullptr) return;
    if (m_resource->GetBlobFlag()) FreeLargeValues(pRows->GetFirstHeldRow(), pRows->GetEndRow() - pRows->GetFirstHeldRow());
    // The rows go, the geometry stays for the next run of the statement.
    const UINT nSlot = pRows->GetSlotSize(), nCopy = pRows->GetCopyLength(), nStride = pRows->GetFetchStride();
    pRows->Reset();
    pRows->SetRowGeometry(nSlot, nCopy, nStride);
    if (CSubPagedVirtualMemory* pMemory = m_resource->GetLargeValueMemory()) pMemory->FreeAll();
}

void AtQuery::ResetExecutionState() {
    m_bReopenAllowed = GetDataSourceKind() == 1 && !HasEnded() ? 1 : 0;
    m_lastSqlText.Empty();
    auto* pPower = dynamic_cast<AtPowerQuery*>(this);
    AtQuery* pSource = pPower != nullptr ? pPower->GetSnapshotSourceQuery() : nullptr;
    if (pSource != nullptr && pSource != this) pSource->ResetExecutionState();
    CloseResult();
}

BOOL AtQuery::CloseResult() {
    if (!m_resource) return TRUE;
    m_resource->SetFetchBuffer(nullptr);
    m_resource->SetEnded(TRUE);
    SqlQuery* pStatement = GetStatement();
    return pStatement == nullptr || pStatement->Close(FALSE, TRUE);
}

BOOL AtQuery::Restart() {
    ClearResult();
    if (!CheckEnvironment() || GetColumnCount() == 0) return TRUE;
    if (HasFetchBuffer()) {
        if (!StartRowBuffer(FALSE)) return FALSE;
        if (CSubPagedVirtualMemory* pMemory = m_resource->GetLargeValueMemory()) pMemory->SetPageSize(0);
        if (!GetStatement()->Reopen()) return FALSE;
        m_resource->SetEnded(FALSE);
        m_bFetchFailed = FALSE;
        m_fetchRun = FetchRunSettings();
        return FetchRows(0, 0, TRUE);
    }
    m_bRestarting = 1;
    const BOOL bRun = Execute(TRUE, TRUE);
    m_bRestarting = 0;
    return bRun;
}

void AtQuery::Reopen() {
    Invalidate(FALSE);
    const WORD wOption = GetOptionB();
    SetOptionB(1);
    {
        ReportReferenceScope scope(this);
    }
    if (!IsExecuted() || IsRefreshNeeded()) {
        ClearResetMark();
        ReportReferenceScope scope(this);
        Execute(FALSE, TRUE);
    }
    SetOptionB(wOption);
}

void AtQuery::NormalizeGroupingOnce() {
    if (m_bGroupingNormalised != 0 || m_bRestarting != 0 || UsesStoredSql()) return;
    RegroupColumns();
    NormalizeGrouping();
    m_bGroupingNormalised = 1;
}

BOOL AtQuery::HasNonBasicStatement() {
    AtQuery* pExecuting = GetExecutingQuery();
    if (pExecuting != this) return pExecuting->HasNonBasicStatement();
    if (!IsPrepared()) PrepareIgnoringState();
    return m_nStatementCategory == 2 || m_nStatementCategory == -1;
}
