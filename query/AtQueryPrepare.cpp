// Preparing a query's statement: the SQL is produced once more (prompt
// values as numbered parameter markers), written to the SQL log, and handed
// to the database layer, which prepares the statement and describes its
// result columns and parameters. The prompt values are bound to the
// parameters when the statement is opened.
#include "AtPowerQuery.h"
#include "AtQuery.h"
#include "EnvHelpers.h"
#include "QueryPromptList.h"
#include "QueryErrorDisplay.h"
#include "QueryPromptRun.h"
#include "QueryRunAudit.h"
#include "QuerySqlText.h"
#include "SqlGenerationRun.h"
#include "ZelAppContext.h"
#include "data/errors/QueryErrorList.h"
#include "data/sql/SqlEnvironment.h"
#include "data/sql/SqlLog.h"
#include "data/sql/SqlQuery.h"
#include "QueryCatalogSession.h"

namespace {

// The statement text is generated inside a run of the preparation's own
// whose marker mode the generation continues from; the markers it wrote
// come back to this run.
BOOL GenerateWithMarkers(AtQuery& query, BOOL bMarkers, CString& text,
                         std::map<CString, QueryMarker>& markers) {
    SqlGenerationRun run;
    if (bMarkers) {
        run.SetParameterMarkerMode(TRUE);
        run.SetNumberedMarkers(TRUE);
    }
    BOOL bDone = FALSE;
    {
        SqlGenerationScope scope(run);
        bDone = query.GenerateSql(text, &query.GetErrorList());
    }
    // A failed generation leaves its message in the text: nothing to
    // prepare.
    if (!bDone) {
        text.Empty();
        markers.clear();
        return FALSE;
    }
    // A prompt that could not become a marker switched the markers off:
    // whatever markers the text has then belong to no binding.
    if (bMarkers && !run.UsesNumberedMarkers() && text.Find(":P") >= 0) {
        text.Empty();
        return GenerateWithMarkers(query, FALSE, text, markers);
    }
    markers = run.GetMarkers();
    return bDone;
}

// The SQL log, when it is on: a time header, then the statement.
void LogPreparedStatement(const CString& text) {
    if (!IsSqlLogUsable()) return;
    SqlLogAppend("\r\n" + SqlLogTimeHeader());
    SqlLogAppend(text);
}

}  // namespace

SqlQuery* AtQuery::GetStatement() const {
    const QueryRunResourceRef& r = GetRunResource();
    return r ? r->GetStatement() : nullptr;
}

void AtQuery::ForgetMarkers() {
    for (auto& [name, marker] : m_markers)
        if (auto* pKeep = dynamic_cast<ZelObject*>(marker.pPrompt)) pKeep->Release();
    m_markers.clear();
}

void AtQuery::KeepMarkers(const std::map<CString, QueryMarker>& markers) {
    ForgetMarkers();
    m_markers = markers;
    // The prompts stay while the statement that names them is kept.
    for (auto& [name, marker] : m_markers)
        if (auto* pKeep = dynamic_cast<ZelObject*>(marker.pPrompt)) pKeep->AddRef();
}

BOOL AtQuery::Prepare(int& rnState) {
    const BOOL bCheck = CheckRunState(rnState);
    if (!bCheck || rnState == NothingToDo || rnState == PreparedAndOpen) return bCheck;
    ZelWaitCursorScope wait;
    if (m_resource && m_resource->GetBlobFlag())
        m_bGroupingNormalised = 1;
    else
        NormalizeGroupingOnce();
    ClearResult();
    if (IsXtabQuery()) {
        auto* pPower = dynamic_cast<AtPowerQuery*>(this);
        if (AtQuery* pInner = pPower != nullptr ? pPower->GetInnerQuery() : nullptr) {
            pInner->ClearResult();
            pInner->Invalidate(FALSE);
        }
    }
    ResetExecutionState();
    const BOOL bResult = PrepareSql();
    m_bPrepared = 1;
    if (bResult) BindResultColumns();
    return bResult;
}

BOOL AtQuery::PrepareSql() {
    WriteQueryAuditEvent(kAuditPrepareTime);
    SqlQuery* pStatement = GetStatement();
    if (pStatement == nullptr) {
        m_bSqlPrepared = 0;
        return FALSE;
    }
    // Whatever statements outside a query's run left in the environment's
    // error list (nobody reads it) must not become the reason of this run.
    if (pStatement->HasEnvironment()) pStatement->GetEnvironment().DeleteErrors();
    CString text;
    std::map<CString, QueryMarker> markers;
    try {
        pStatement->SetKeepNativeSql(GetCatalogSession().UsesServerDatabase());
        // Typed SQL goes to the database as typed; a procedure call binds
        // typed parameters. Prompt values are markers on every road (no
        // value ever becomes statement text); a prompt that takes several
        // values writes its checked literals.
        const BOOL bMarkers = IsProcedureCall() || !UsesMultiValuePrompt();
        if (IsTypeInQuery()) {
            SqlEnvironmentHandle env = GetCatalogSession().GetSqlEnvironment();
            if (!env.IsEmpty() && !env->IsDatabaseAttached() && !env->IsHotFileAttached())
                env->AttachCatalogDatabase(nullptr, FALSE);
        }
        GenerateWithMarkers(*this, bMarkers, text, markers);
        if (IsTypeInQuery()) FoldLikeConcatenations(text);
        if (text.IsEmpty()) {
            m_bSqlPrepared = 0;
            return FALSE;
        }
        // Errors of the generation stop the run; warnings the user accepts
        // let it go on, and are not asked again in this run.
        if (!GetErrorList().IsEmpty()) {
            if (!ShowErrors(*this)) {
                if (GetQueryUse() == QueryUse::Nested) m_bExecuted = 1;
                m_bSqlPrepared = 0;
                return FALSE;
            }
            if (GetQueryUse() != QueryUse::Nested) ClearErrors(nullptr, FALSE);
        }
        LogPreparedStatement(text);
        pStatement->SetSqlText(nullptr, text);
        KeepMarkers(markers);
        if (GetPromptList().GetCount() != 0 || !m_markers.empty()) pStatement->DescribeParameters();
    } catch (CException&) {
        // The database's reason for refusing the statement is the run's.
        TakeStatementErrors(*this);
        m_bSqlPrepared = 0;
        return FALSE;
    }
    m_bSqlPrepared = 1;
    m_bSnapshotAtPrepare = UsesSnapshotSource() ? 1 : 0;
    m_nStatementCategory = pStatement->GetRequestCategory();
    WriteQueryAuditEvent(kAuditPrepareTime);
    return TRUE;
}

BOOL AtQuery::HasParameters() {
    SqlQuery* pStatement = GetStatement();
    return pStatement != nullptr && pStatement->IsRequestActive() && pStatement->GetRequest().GetParmVarCount() != 0;
}

void AtQuery::BindParameters() {
    SqlQuery* pStatement = GetStatement();
    if (pStatement == nullptr) return;
    BrnRequest& request = pStatement->GetRequest();
    IQueryPromptRun& prompts = GetQueryPromptRun();
    for (int i = 0; i < request.GetParmVarCount(); ++i) {
        const char* lpszName = request.GetParmName(i);
        const CString name = lpszName != nullptr ? lpszName : "";
        const auto it = m_markers.find(name);
        const QueryMarker* pMarker = it != m_markers.end() ? &it->second : nullptr;
        QueryParameterValue value;
        if (pMarker != nullptr) prompts.GetParameterValue(*this, pMarker->promptName, pMarker->pPrompt, value);
        // A LIKE pattern's wildcards go around the value here, so that the
        // value itself stays a value.
        CString text = value.text;
        const CString likeKind = pMarker != nullptr ? pMarker->likeKind.Left(1) : CString();
        if (likeKind == "C") text = "%" + text + "%";
        if (likeKind == "S") text += "%";
        if (IsProcedureCall())
            request.InitializeParmVar(i, value.nSqlType, value.nSize, nullptr, value.nPrecision, value.nScale,
                                      value.bNullable);
        request.InitializeParmVar(i, text);
    }
    pStatement->SetHasOutputParameters(request.hasOutputParms());
}
