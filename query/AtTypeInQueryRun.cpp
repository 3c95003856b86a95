// Running a typed-in query: preparing its statement (a procedure call at
// every run), opening it, reading a procedure call's output parameters
// back into the prompts, and taking the query's columns from what the
// database describes of the result.
#include <climits>
#include <memory>
#include <vector>

#include "AtQCol.h"
#include "AtTypeInQuery.h"
#include "EnvHelpers.h"
#include "QColList.h"
#include "QueryPromptRun.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/model/AtTable.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "data/sql/SqlQuery.h"
#include "data/values/SqlValueToText.h"
#include "layout/format/DisplayValueFormat.h"
#include "QueryCatalogSession.h"

namespace {

// Error code of a result whose columns cannot all get unique names.
constexpr int kNoUniqueColumnNamesCode = 115;

// One described result column while the columns are rebuilt.
struct ColumnInfo {
    BOOL bDuplicate = FALSE;
    BOOL bNameChanged = FALSE;
    CString name;
};

BOOL NameTakenByOther(const std::vector<ColumnInfo>& entries, size_t nSelf, const CString& name) {
    for (size_t k = 0; k < entries.size(); ++k)
        if (k != nSelf && entries[k].name.CompareNoCase(name) == 0) return TRUE;
    return FALSE;
}

// Gives each entry marked as a duplicate the first free name of base + 1,
// base + 2, ...; FALSE when some entry finds none.
BOOL MakeNamesUnique(std::vector<ColumnInfo>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        ColumnInfo& entry = entries[i];
        if (!entry.bDuplicate) continue;
        const CString base = entry.name.IsEmpty() ? CString("c") : entry.name;
        BOOL bFound = FALSE;
        for (long long n = 1; n <= INT_MAX && !bFound; ++n) {
            CString candidate;
            candidate.Format("%s%lld", static_cast<const char*>(base), n);
            if (NameTakenByOther(entries, i, candidate)) continue;
            entry.name = candidate;
            entry.bNameChanged = TRUE;
            entry.bDuplicate = FALSE;
            bFound = TRUE;
        }
        if (!bFound) return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL AtTypeInQuery::Prepare(int& rnState) {
    const BOOL bCheck = CheckRunState(rnState);
    // A procedure call is prepared at every run: its parameters are bound
    // anew and its output parameters read each time.
    if (!IsProcedureCall() && (!bCheck || rnState == NothingToDo || rnState == PreparedAndOpen)) return bCheck;
    if (IsProcedureCall() && rnState == DoNotRetrieve && GetOptionB() != 0) return bCheck;
    ZelWaitCursorScope wait;
    NormalizeGroupingOnce();
    ClearResult();
    ResetExecutionState();
    const BOOL bResult = PrepareSql();
    SetPrepared(TRUE);
    if (IsProcedureCall() && rnState == NothingToDo) rnState = RunNeeded;
    // The columns are bound after opening; a test prepare, which opens
    // nothing, takes them from the prepared statement's description.
    if (bResult && IsTestPreparing()) return DescribeColumns();
    return bResult;
}

BOOL AtTypeInQuery::BindAndOpen(DWORD dwElapsedSeconds) {
    BOOL bResult = AtQuery::BindAndOpen(dwElapsedSeconds);
    SqlQuery* pStatement = GetStatement();
    if (bResult && pStatement != nullptr && pStatement->HasNoResultColumns() && pStatement->GetLastStatus() == 0)
        ReadOutputParameters();
    if (bResult) {
        ZelWaitCursorScope wait;
        bResult = DescribeColumns();
        if (bResult) BindResultColumns();
    }
    SetPrepared(TRUE);
    return bResult;
}

int AtTypeInQuery::ReadOutputParameters() {
    SqlQuery* pStatement = GetStatement();
    if (!IsProcedureCall() || pStatement == nullptr || !pStatement->HasOutputParameters()) return FALSE;
    BrnRequest& request = pStatement->GetRequest();
    if (pStatement->GetServer().GetParams(request) > 0) return FALSE;
    IQueryPromptRun& prompts = GetQueryPromptRun();
    const auto& markers = GetStatementMarkers();
    for (int i = 0; i < request.GetParmVarCount(); ++i) {
        BrnParmInfo info;
        if (request.GetParmsVarInfo(i, &info) != 1 || !info.output) continue;
        const char* lpszName = request.GetParmName(i);
        const auto it = markers.find(CString(lpszName != nullptr ? lpszName : ""));
        if (it == markers.end()) continue;
        request.LockParmsDA();
        request.LockParmVarData(i);
        void* pValue = nullptr;
        DWORD dwLength = 0;
        const BOOL bHaveValue = request.GetParmValue(&pValue, i, &dwLength) == 1 && pValue != nullptr;
        request.GetParmsVarInfo(i, &info);
        const BOOL bNull = !bHaveValue || (info.nullIndicator != nullptr && *info.nullIndicator != 0);
        CString text;
        if (!bNull) {
            // The default display format of the value's type.
            const DisplayValueFormat format = MakeDefaultDisplayFormat(ColumnTypeToExprType(info.sqlType));
            SqlValueToText(text, info.sqlType, static_cast<WORD>(dwLength), info.scale, info.precision, pValue, format);
        }
        request.UnLockParmVarData(i);
        request.UnLockParmsDA();
        prompts.SetOutputValue(*this, it->second.promptName, it->second.pPrompt, bNull, text);
    }
    return TRUE;
}

BOOL AtTypeInQuery::DescribeColumns() {
    SqlQuery* pStatement = GetStatement();
    if (!GetSqlTokens().empty() && pStatement != nullptr && pStatement->GetColumnCount() > 0) return RebuildColumns();
    // The query owns its columns: those the statement no longer has go.
    DeleteColumnList(GetOwnColumns());
    DeleteColumnList(GetExtraColumns());
    return TRUE;
}

BOOL AtTypeInQuery::RebuildColumns() {
    SqlQuery* pStatement = GetStatement();
    if (pStatement == nullptr) return FALSE;
    const int nCount = pStatement->GetColumnCount();
    std::vector<ColumnInfo> entries;
    std::vector<SqlColumnDescription> descriptions(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) {
        pStatement->DescribeColumn(i, descriptions[static_cast<size_t>(i)]);
        ColumnInfo entry;
        entry.name = descriptions[static_cast<size_t>(i)].simpleName;
        entry.bDuplicate = entry.name.IsEmpty();
        for (const ColumnInfo& earlier : entries)
            if (earlier.name.CompareNoCase(entry.name) == 0) entry.bDuplicate = TRUE;
        entries.push_back(entry);
    }
    if (!MakeNamesUnique(entries)) {
        if (GetCatalogSession().IsInteractive()) {
            ZelMessageBoxById(IDS_QUERY_NO_UNIQUE_COLUMN_NAMES, MB_ICONEXCLAMATION);
        } else {
            QueryExeError* pError = new BadSqlError(GetQueryId(), kNoUniqueColumnNamesCode, IDS_QUERY_NO_UNIQUE_COLUMN_NAMES);
            AddErrorUnlessDuplicate(GetErrorList(), pError);
        }
        SetSqlPrepared(FALSE);
        return FALSE;
    }
    // Columns whose type and name survive are kept, so that what is bound
    // to them (formats, report objects) stays.
    std::vector<AtQCol*> columns;
    for (int i = 0; i < nCount; ++i) {
        const ColumnInfo& entry = entries[static_cast<size_t>(i)];
        const int nSqlType = descriptions[static_cast<size_t>(i)].info.sqlType;
        AtQCol* pColumn = FindColumnByTypeAndName(entry.name, ColumnTypeToExprType(nSqlType));
        for (AtQCol* pTaken : columns)
            if (pTaken == pColumn) pColumn = nullptr;
        if (pColumn == nullptr) pColumn = new AtQCol(nSqlType, entry.name, 0);
        pColumn->SetDatabaseName(entry.name);
        pColumn->SetGeneratedName(entry.bNameChanged);
        // Binding takes the statement's own name unless told to keep this
        // one.
        if (entry.bNameChanged) {
            pColumn->SetName(entry.name);
            pColumn->SetKeepName(TRUE);
        }
        columns.push_back(pColumn);
    }
    // The columns not kept go.
    CObList dropped;
    for (CObList* pList : {&GetOwnColumns(), &GetExtraColumns()}) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            CObject* pOld = pList->GetNext(pos);
            BOOL bKept = FALSE;
            for (AtQCol* pColumn : columns) bKept = bKept || pColumn == pOld;
            if (!bKept) dropped.AddTail(pOld);
        }
        DetachColumns(*pList);
    }
    for (AtQCol* pColumn : columns) AddColumn(pColumn, -1, FALSE, TRUE);
    DeleteColumnList(dropped);
    return TRUE;
}
