// The query's data source: the database, a local snapshot of an earlier
// result, a remote result a batch left on the server, or sample rows for a
// query whose column list is fixed; the snapshot table of the query and its
// replacement by a run.
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtQuery.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "QColList.h"
#include "QueryReferenceScope.h"
#include "QuerySnapshotTable.h"
#include "ZelObject.h"

namespace {

// The counted reference the caller of the snapshot factory holds.
void ReleaseTable(CObject* pTable) {
    if (pTable != nullptr && pTable->IsKindOf(RUNTIME_CLASS(ZelObject))) static_cast<ZelObject*>(pTable)->Release();
}

// The data-source setting, its marker and the query use of a query, put
// back as they were when the scope ends (a run fills its snapshot from the
// database under other ones).
class DataSourceScope {
public:
    DataSourceScope(int& rnSetting, WORD& rwMarker, int& rnUse)
        : m_rnSetting(rnSetting), m_rwMarker(rwMarker), m_rnUse(rnUse), m_nSetting(rnSetting), m_wMarker(rwMarker),
          m_nUse(rnUse) {}
    ~DataSourceScope() {
        m_rnSetting = m_nSetting;
        m_rwMarker = m_wMarker;
        m_rnUse = m_nUse;
    }
    DataSourceScope(const DataSourceScope&) = delete;
    DataSourceScope& operator=(const DataSourceScope&) = delete;

private:
    int& m_rnSetting;
    WORD& m_rwMarker;
    int& m_rnUse;
    int m_nSetting;
    WORD m_wMarker;
    int m_nUse;
};

// A new empty local snapshot table that the query owns (the factory's
// reference becomes the query's).
CObject* NewOwnedLocalSnapshot(AtQuery& owner) {
    CObject* pTable = GetQuerySnapshotFactory().CreateLocalSnapshot();
    if (IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(pTable)) pSnapshot->SetOwnerQuery(&owner);
    return pTable;
}

}  // namespace

void AtQuery::TakeRunResourceFrom(AtQuery& other) {
    if (&other == this || !other.m_resource) return;
    m_resource = other.m_resource;
    m_resource->SetTableBufferOwner(this);
}

// ---- the data source ----------------------------------------------------------------------------------

void AtQuery::SetDataSourceKind(int nSetting, BOOL bBind) {
    BOOL bRereadRemote = FALSE;
    if (nSetting == 1 && HasRemoteSnapshot()) bRereadRemote = TRUE;
    BOOL bMakeRemote = FALSE;
    if (nSetting == 0 && !m_resultTable.IsEmpty()) {
        nSetting = 1;
        bMakeRemote = TRUE;
    }

    const BOOL bReadSnapshot = UsesSnapshotSource();
    const int nOldKind = GetDataSourceKind();
    const int nOldSetting = m_nDataSourceSetting;
    const WORD wOldMarker = m_wDataSource3Marker;
    if (nSetting == 3) {
        m_nDataSourceSetting = 0;
        int nResolved = 0;
        m_wDataSource3Marker = PrepareReferences(nResolved, FALSE) ? 1 : 0;
    } else {
        m_nDataSourceSetting = nSetting;
        m_wDataSource3Marker = 0;
    }
    const int nKind = GetDataSourceKind();
    if (nKind != nOldKind) {
        const BOOL bNowSnapshot = UsesSnapshotSource();
        int nResolved = 0;
        if (bNowSnapshot && !PrepareReferences(nResolved, FALSE)) {
            // The references of the query do not resolve: the old source stays.
            m_nDataSourceSetting = nOldSetting;
            m_wDataSource3Marker = wOldMarker;
            return;
        }
        m_bRefreshNeeded = 1;
        if (bNowSnapshot && !bReadSnapshot) m_bResultsValid = 0;
        if (nKind == 0 && m_pSnapshotTable != nullptr) Invalidate(TRUE);
        if (!UsesStoredSql()) SetCatalogBinding(nKind == 1);
    }
    if (nKind != 1) m_bLocalKind1Read = 0;
    if (bRereadRemote) {
        SetRefreshNeeded();
        m_bResultsValid = 0;
        m_bBatchedToBeRead = 1;
    }
    if (bMakeRemote) MakeRemoteSnapshot();
    if (!bBind) return;
    if (UsesSnapshotSource()) {
        if (!IsSnapshotCurrent()) BindSnapshotSource();
    } else {
        SetSnapshotTable(nullptr);
        m_bSourceQueryBound = 0;
    }
}

AtQuery* AtQuery::GetSnapshotSourceQuery() const {
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(GetSnapshotTable());
    AtQuery* pSource = pSnapshot != nullptr ? pSnapshot->GetSourceQuery() : nullptr;
    return pSource != this ? pSource : nullptr;
}

CObject* AtQuery::EnsureSnapshotTable() {
    if (m_pSnapshotTable == nullptr && UsesSnapshotSource()) {
        m_pSnapshotTable = NewOwnedLocalSnapshot(*this);
        m_bSourceQueryBound = 0;
    }
    return m_pSnapshotTable;
}

CObject* AtQuery::GetLocalSnapshotTable() {
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(m_pSnapshotTable);
    if (pSnapshot != nullptr && pSnapshot->IsRemoteSnapshot()) {
        m_bSourceQueryBound = 0;
        SetSnapshotTable(nullptr);
        m_pSnapshotTable = NewOwnedLocalSnapshot(*this);
        pSnapshot = QuerySnapshotOf(m_pSnapshotTable);
    }
    return pSnapshot != nullptr && pSnapshot->IsLocalSnapshot() ? m_pSnapshotTable : nullptr;
}

void AtQuery::AttachSnapshotFile(const char* lpszPath) {
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(EnsureSnapshotTable());
    if (pSnapshot != nullptr && pSnapshot->IsLocalSnapshot()) pSnapshot->AttachFile(lpszPath);
}

void AtQuery::BindSnapshotSource() {
    if (m_bSourceQueryBound != 0) return;
    int nResolved = 0;
    if (!ResolveReferences(nResolved, FALSE)) return;
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(EnsureSnapshotTable());
    if (pSnapshot == nullptr) return;
    m_bSourceQueryBound = 1;
    pSnapshot->BindQueries(MakeSourceQuery(), this);
}

AtQuery* AtQuery::MakeSourceQuery() {
    AtQuery* pCopy = nullptr;
    {
        // The copy is made without the snapshot table: it reads the
        // database, and the table keeps it.
        CObject* pTable = m_pSnapshotTable;
        m_pSnapshotTable = nullptr;
        ReportReferenceScope scope(this);
        pCopy = dynamic_cast<AtQuery*>(Clone(this, ZEL_ARCHIVE_DEEP_COPY));
        // Asking for the query's tables while it is written may have made
        // an empty table in the detached one's place; it is not the query's.
        ReleaseTable(m_pSnapshotTable);
        m_pSnapshotTable = pTable;
    }
    if (pCopy == nullptr) return nullptr;
    pCopy->m_nSourceDataSourceKind = GetDataSourceKind();
    pCopy->m_wDataSource3Marker = 0;
    pCopy->m_nDataSourceSetting = 0;
    pCopy->SetSnapshotTable(nullptr);
    pCopy->SetQueryUse(QueryUse::StoredSql);
    pCopy->m_bOnceNested = 1;
    if (pCopy->m_nSourceDataSourceKind == 4) {
        // Sample rows read no database: nothing of the copy is sent, and
        // its rows are those of the described columns alone.
        pCopy->KeepOnlyDescribedColumns();
        return pCopy;
    }
    // The copy sends the SQL the query generates against the database.
    pCopy->RebuildSourceSqlText();
    return pCopy;
}

void AtQuery::RebuildSourceSqlText() {
    CString text;
    SetBuildingSourceText(TRUE);
    const BOOL bBuilt = BuildSqlText(text);
    SetBuildingSourceText(FALSE);
    if (!bBuilt) return;
    SetSourceSqlText(text);
    if (auto* pPower = dynamic_cast<AtPowerQuery*>(this)) pPower->SetStoredSqlText(text);
}

void AtQuery::KeepOnlyDescribedColumns() {
    CObList dropped;
    ForEachQCol(m_extraColumns, [&](AtQCol* pColumn) { dropped.AddTail(pColumn); });
    ForEachQCol(m_columns, [&](AtQCol* pColumn) {
        if (!pColumn->IsDescribedColumn()) dropped.AddTail(pColumn);
    });
    // What the filters (and the columns that stay) say through a dropped
    // column they now say with its expression; a reference left behind
    // would point at a deleted column. The extra columns are inlined too:
    // a filter may name them as well.
    ForEachQCol(dropped, [&](AtQCol* pColumn) {
        InlineColumnReferences(pColumn);
        RemoveColumn(pColumn);
        delete pColumn;
    });
}

void AtQuery::MakeRemoteSnapshot() {
    IQuerySnapshotTable* pOld = QuerySnapshotOf(m_pSnapshotTable);
    if (pOld != nullptr && pOld->IsRemoteSnapshot()) return;
    CObject* pTable = GetQuerySnapshotFactory().CreateRemoteSnapshot(*this);
    IQuerySnapshotTable* pRemote = QuerySnapshotOf(pTable);
    if (pRemote == nullptr) {
        ReleaseTable(pTable);
        return;
    }
    pRemote->BindQueries(this, this);
    m_bRefreshNeeded = 0;
    m_bResultsValid = 1;
    SetSnapshotTable(pTable);
    // The columns are built once the query holds the remote table: only
    // then do they take the types the server keeps dates, times, date-times
    // and intervals in.
    CObList columns;
    GetReportColumns(columns);
    pRemote->BuildColumns(columns);
    m_bSourceQueryBound = 0;
    BindSnapshotSource();
    SetCatalogBinding(TRUE);
    if (!IsTypeInQuery()) {
        // What the batch run already applied is not applied again to its
        // result; a query builder may keep the detail filter in place.
        if (auto* pPower = dynamic_cast<AtPowerQuery*>(this)) {
            if (GetBuilderOption() == 0) pPower->SetAsideDetailFilter();
            pPower->SetSummaryFilter(nullptr, FALSE);
        }
        ClearSortsAbove(0);
    }
    // The text shown for the query is now the one that reads the result.
    RebuildSourceSqlText();
}

void AtQuery::ResetSnapshotSummaryFilter() {
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(m_pSnapshotTable);
    auto* pSource = pSnapshot != nullptr ? dynamic_cast<AtPowerQuery*>(pSnapshot->GetSourceQuery()) : nullptr;
    // The query's own summary filter is the user's: a table that still
    // reads through the query itself leaves it alone, or the next run from
    // the database would lose it.
    if (pSource == nullptr || pSource == this) return;
    if (pSource->IsSummaryFilterDisabled() || pSource->GetSummaryFilter() == nullptr) return;
    pSource->SetSummaryFilter(nullptr, FALSE);
    pSource->SetOptionState(FALSE);
}

// ---- batch runs ----------------------------------------------------------------------------------------

BOOL AtQuery::GetBatchObstacles(DWORD& dwFlags) {
    // A crosstab pivots on this machine, and local tables of the query's own
    // are not on the server the batch runs on.
    if (IsXtabQuery()) dwFlags |= kBatchObstacleCrosstab;
    AtQRoot* pRoot = GetItemRoot();
    if (pRoot != nullptr && !pRoot->GetChildList().IsEmpty()) dwFlags |= kBatchObstacleLocalTables;
    CObList tables;
    GetTables(tables);
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        if (QuerySnapshotOf(tables.GetNext(pos)) != nullptr) {
            dwFlags = kBatchObstacleLocalTables;
            break;
        }
    }
    return dwFlags == 0;
}

BOOL AtQuery::GenerateBatchSql(CString& text, BOOL bCheck) {
    if (!GenerateSql(text, &GetErrorList())) return FALSE;
    return !bCheck || CheckGovernorBeforeRun();
}

// ---- a run ---------------------------------------------------------------------------------------------

BOOL AtQuery::Run(BOOL bFirstRowOnly, BOOL bShowRowCount) {
    (void)bFirstRowOnly;
    if (HasRemoteSnapshot() && !ReadsRemoteResult()) return TRUE;
    const int nKind = GetDataSourceKind();
    if (m_resultTable.IsEmpty()) SetCatalogBinding(FALSE);
    if (IsColumnListFixed()) {
        GenerateSampleRows();
    } else if (UsesSnapshotSource()) {
        IQuerySnapshotTable* pOld = QuerySnapshotOf(m_pSnapshotTable);
        if ((pOld != nullptr && pOld->HasData()) || !IsExecuted() || (nKind == 1 && !IsSnapshotReusable()))
            Invalidate(TRUE);
        {
            // The rows come from the database: the query reads its own
            // tables for the time of the fill.
            DataSourceScope source(m_nDataSourceSetting, m_wDataSource3Marker, m_nQueryUse);
            m_nDataSourceSetting = m_resultTable.IsEmpty() ? 0 : 1;
            m_wDataSource3Marker = 0;
            m_nQueryUse = QueryUse::SnapshotFill;
            if (!m_resultTable.IsEmpty() && !HasRemoteSnapshot()) {
                SetSnapshotTable(nullptr);
                MakeRemoteSnapshot();
            }
            CObject* pNew = GetQuerySnapshotFactory().CreateLocalSnapshot();
            IQuerySnapshotTable* pFill = QuerySnapshotOf(pNew);
            if (pFill == nullptr) {
                ReleaseTable(pNew);
                return FALSE;
            }
            pFill->BindQueries(this, this);
            m_bRefreshNeeded = 0;
            m_bResultsValid = pFill->FetchIntoNewFile(GetPromptAnswers(), bShowRowCount) ? 1 : 0;
            if (GetOutermostQuery() == nullptr) SetOutermostQuery(this);
            if (m_bResultsValid != 0) {
                // The working copy of the last run goes with its table.
                if (IQuerySnapshotTable* pPrevious = QuerySnapshotOf(m_pSnapshotTable)) pPrevious->Discard();
                SetSnapshotTable(pNew);
                m_bSourceQueryBound = 0;
                BindSnapshotSource();
            } else {
                pFill->ReleaseQueryBinding();
                pFill->Discard();
                ReleaseTable(pNew);
            }
        }
        // The rows in the snapshot passed the summary filter when they were
        // fetched: the snapshot's copy of the query does not apply it again.
        if (nKind == 1 || nKind == 3) ResetSnapshotSummaryFilter();
        if (nKind == 1) SetCatalogBinding(TRUE);
    } else {
        m_bResultsValid = 1;
    }
    Invalidate(TRUE);
    return m_bResultsValid != 0;
}
