// AtQuery: the abstract base of every query of a report - the list and
// grouped query (AtPowerQuery), the crosstab query and the typed-in SQL
// query. It owns the query's columns (with the grouping levels and sort
// positions kept on them), the choice of data source, the link to a
// snapshot table, the governed run options, the run-state flags that the
// SQL path sets and reads, the error list, the prompt holders and the
// drill-through filter.
//
// Ownership: columns, extra columns, set-aside blob columns, copy-only
// objects, kept and join objects, the join path, the error list, the drill
// filter and the prompt list are owned; the snapshot table is a counted
// object (released); the run resource is shared through its count.
//
// Stored form: AtQuerySerialize.cpp (the query part of every query class).
// Threading: a query and its in-memory copies belong to one thread. The
// value-fetch worker runs a deep copy made for it on the user-interface
// thread; the state a run reaches beyond the query (the run-resource
// registry, the governor, the copy, store and read scopes, the correlation
// count, the text mode of SQL generation) is per thread or locked. The
// correlation numbers a generation gives the catalog's shared tables are
// its run's (SqlGenerationRun), so two threads generate at once.
#pragma once

#include <map>
#include <vector>

#include "CString.h"
#include "CTime.h"
#include "CollLists.h"
#include "CollMaps.h"
#include "catalog/admin/GovernedContext.h"
#include "ObjectID.h"
#include "QueryRunResource.h"
#include "QueryRunStatistics.h"
#include "SqlGenerationRun.h"
#include "SqlTransformQuery.h"
#include "ZelObject.h"
#include "data/memory/TableBuffer.h"
#include "wintypes.h"

class AtExpr;
class AtExprToken;
class AtNode;
class AtQCol;
class AtQRoot;
class AtValue;
class CExpr;
class CRqtHandle;
class CRqtSpecAbstractSelect;
class CRqtSpecNode;
class CRqtSpecProject;
class CRqtSpecZelGroupBy;
class IQueryPromptList;
class ISqlMarkerPrompt;
class MFCArchive;
class QueryCatalogSession;
class SqlQuery;
class ZelLinkDocument;

// The modeless window that shows a query's errors (the query dialogs make
// it). Closing it is what a cancel command does.
class IQueryErrorWindow {
public:
    virtual ~IQueryErrorWindow() = default;
    virtual void Close() = 0;
    // Shows the query's error list again.
    virtual void Refresh() = 0;
};

// Query uses.
namespace QueryUse {
constexpr int Ordinary = 0;
constexpr int Nested = 1;        // errors go to the outermost query
constexpr int StoredSql = 2;     // the source SQL text is sent as it is
constexpr int XtabInner = 3;     // inner query of a crosstab query
constexpr int NoSnapshotRedirect = 4;
constexpr int SnapshotFill = 5;  // only while Run fills a local snapshot
}  // namespace QueryUse

// A parameter marker of the prepared statement: the prompt it was written
// for (counted while the statement is kept) and its LIKE kind.
using QueryMarker = SqlMarkerEntry;

// The run statistics of one kind of sample (QueryRunStatistics.h).
using QueryRunRecord = QueryRunStatistics;

class AtQuery : public ZelObject, public IGovernedQuery, public ISqlTransformQuery, public ITableBufferOwner {
    DECLARE_DYNAMIC(AtQuery)
public:
    // For a query read from a file.
    AtQuery();
    // bFixedColumnList: a template query that is never run against a
    // database.
    explicit AtQuery(BOOL bFixedColumnList);
    AtQuery(const AtQuery&) = delete;
    AtQuery& operator=(const AtQuery&) = delete;
    ~AtQuery() override;

    void Serialize(MFCArchive& ar) override;

    // ---- typed-in SQL hooks -------------------------------------------------------
    virtual void SetProcedureCall(BOOL bFlag) { (void)bFlag; }
    virtual BOOL IsProcedureCall() const { return FALSE; }
    virtual int ReadOutputParameters() { return 0; }
    // Typed SQL sent as typed, without the select around it.
    virtual BOOL IsUnwrappedTypedSql() const { return FALSE; }

    // ---- columns --------------------------------------------------------------------
    virtual BOOL IsDetailQuery();
    virtual void GetDetailColumns(CObList& list);
    virtual void MarkColumns(const CObList& list);
    virtual void GetMarkedColumns(CObList& list);
    virtual AtQRoot* GetItemRoot() { return nullptr; }
    virtual AtQCol* FindColumnById(const ObjectID& id) const;
    // Takes the column out of the query; the caller owns it afterwards.
    virtual void RemoveColumn(AtQCol* pColumn);
    virtual void CollectBaseColumns(std::vector<AtValue*>& list) const;
    virtual BOOL ReplaceBaseValues(const std::map<AtValue*, AtValue*>& map);
    virtual BOOL ReadsNoTables() { return FALSE; }
    virtual void GetTables(CObList& list) = 0;
    virtual void DropCatalogBindings() = 0;
    virtual BOOL GetOptionFlag() const = 0;
    virtual void SetOptionFlag(BOOL bFlag) = 0;
    virtual void RegroupColumns() {}
    virtual AtQCol* GroupNextColumn() { return nullptr; }
    // The ordered column list (the list query's substitute list when it has
    // one).
    virtual CObList& GetColumnList() { return m_columns; }
    // Columns not of type 8, then the extra columns, then the blob columns.
    virtual void GetReportColumns(CObList& list);
    virtual BOOL AreMainColumns(const CObList& columns) const = 0;
    virtual BOOL DependsOnValue(const AtQCol* pColumn) const;
    virtual BOOL HasDescribedColumns() const;
    virtual void InlineColumnReferences(AtQCol* pColumn);

    // ---- grouping -----------------------------------------------------------------
    virtual void GroupColumn(AtQCol* pColumn, int nLevel, BOOL bNormalize);
    virtual void UngroupColumn(AtQCol* pColumn, BOOL bNormalize);
    virtual void MoveGroupLevel(AtQCol* pColumn, int nLevel, BOOL bNormalize);
    virtual void AssociateColumn(AtQCol* pColumn, int nLevel);
    virtual BOOL NormalizeGrouping();

    // ---- run state ------------------------------------------------------------------
    virtual void Invalidate(BOOL bRebuild);
    virtual void InvalidateResults(BOOL bRebuild) { Invalidate(bRebuild); }
    virtual BOOL GetResetMark() const;
    virtual void ClearResetMark();
    virtual void SetRefreshNeeded() { m_bRefreshNeeded = TRUE; }
    virtual void KeepSnapshotFile();
    virtual BOOL HasSameSnapshot(const AtQuery& other) const;
    virtual BOOL IsSnapshotReusable() { return TRUE; }
    virtual BOOL LoadItemSources() { return TRUE; }
    virtual void SetColumnListFixed(BOOL bFixed);
    // The query reads its snapshot source and the results are valid.
    virtual BOOL IsSnapshotCurrent();

    // ---- catalog bindings, prompts, filters -------------------------------------------
    virtual void ClearCatalogBindings() = 0;
    virtual void SetCatalogBinding(BOOL bBound) = 0;
    // TRUE when an expression of the query holds prompt tokens; with bAdd
    // each such expression is appended to the list once.
    virtual BOOL CollectPromptExpressions(CObList& list, BOOL bAdd) = 0;
    virtual WORD GetOptionB() const { return m_wOptionB; }
    virtual void SetOptionB(WORD wValue) { m_wOptionB = wValue; }
    virtual void SetPreferenceFlag(BOOL bFlag) = 0;
    virtual BOOL GetPreferenceFlag() const = 0;
    virtual void SetDistinct(BOOL bFlag) = 0;
    virtual BOOL IsDistinct() const = 0;
    // Takes the drill-through filter (its values answer the query's
    // prompts first).
    virtual void ApplyDrillFilter(CObject* pDrillFilter) = 0;
    virtual AtExpr* GetDetailFilter() const = 0;
    virtual AtExpr* GetSummaryFilter() const = 0;
    virtual BOOL DetailFilterAccepts() = 0;
    virtual BOOL SummaryFilterAccepts() = 0;
    // Resolves the query's references; out is the resolution result.
    virtual BOOL ResolveReferences(int& rnResult, BOOL bForce) = 0;
    // The request-spec tree of the query's statement (owned by the caller);
    // the builder fills the local grouping template and puts the governor's
    // messages into the error list. Failures throw.
    virtual CRqtSpecAbstractSelect* BuildRequestTree(CRqtSpecZelGroupBy* pGroupTemplate, CObList* pErrors) = 0;

    // ---- data source (AtQueryDataSource.cpp) -------------------------------------------
    virtual int GetDataSourceKind() { return ComputeDataSourceKind(); }
    virtual CObject* GetSnapshotTable() const { return m_pSnapshotTable; }
    // The user's choice of data source (0 database, 1 snapshot, 2 and 4
    // further snapshot forms, 3 a snapshot made by every run). With bBind a
    // query that now reads a snapshot binds it to its source query, any
    // other gives its snapshot table up.
    virtual void SetDataSourceKind(int nSetting, BOOL bBind);
    // The local snapshot table (a remote one gives way to a new local one),
    // or null.
    virtual CObject* GetLocalSnapshotTable();
    // The other query whose rows the snapshot table keeps, or null.
    AtQuery* GetSnapshotSourceQuery() const;
    // A copy of the query that reads the database, for the snapshot table
    // to keep as its source; owned by the caller, null when none was made.
    virtual AtQuery* MakeSourceQuery();
    // Makes the column list fixed (a report template that never reaches a
    // database): every column becomes a described column of its current
    // name and data type and loses its expression; extra columns nothing
    // shows are deleted, the others become described columns keeping their
    // expressions (AtQuerySampleRows.cpp).
    virtual void FixColumnList();
    // The rows of a fixed column list: made up in a new local snapshot
    // (data source 4), no database touched. TRUE when the results are valid.
    BOOL GenerateSampleRows();

    // ---- non-virtual: columns ---------------------------------------------------------
    // Sets the column's owner; appends to the extra columns when bToExtra,
    // else inserts before the column at the 0-based index (appends for -1
    // or the column count); Invalidate(TRUE) when bInvalidate.
    void AddColumn(AtQCol* pColumn, int nIndex, BOOL bToExtra, BOOL bInvalidate);
    void MoveColumns(const CObList& list, int nIndex);
    CObList& GetOwnColumns() { return m_columns; }
    const CObList& GetOwnColumns() const { return m_columns; }
    CObList& GetExtraColumns() { return m_extraColumns; }
    const CObList& GetExtraColumns() const { return m_extraColumns; }
    int GetColumnCount() const { return static_cast<int>(m_columns.GetCount()); }
    // 1-based; null for n <= 0 or beyond the end.
    AtQCol* GetColumnAt(int n) const;
    // 1-based; 0 when absent.
    int GetColumnIndex(const AtQCol* pColumn) const;
    // Among the columns named lpszName (case-sensitive) and, unless
    // nDataType is 0, of that data type: the first at or after the 1-based
    // nStartIndex, else the first before it.
    AtQCol* FindColumnByName(const char* lpszName, int nStartIndex, int nDataType) const;
    // The same, but else the last before nStartIndex: the column nearest to
    // a stored position that moved back (a data set's source column).
    AtQCol* FindColumnNearestBefore(const char* lpszName, int nStartIndex, int nDataType) const;
    AtQCol* FindColumnByTypeAndName(const char* lpszName, int nDataType) const;
    BOOL ColumnCountDiffers(const CObList& columns) const;
    void GetBlobColumns(CObList& list);
    BOOL OrderColumnsByDependency(CObList& list);
    void RefreshAggregateStates();
    BOOL HasOtherPlainColumn(const AtQCol* pColumn) const;
    void ResetColumnPlacements();
    void MarkDetailColumns();
    void InlineReferencesToColumns(const CObList& list);
    void ForgetUserFunctionBindings();
    BOOL IsXtabQuery() const override;
    // The group column of each level, at index level - 1 (null for a level
    // that has none).
    void GetGroupColumnsByLevel(std::vector<AtQCol*>& columns) const;

    // ---- non-virtual: grouping and sort ---------------------------------------------
    int GetMaxGroupLevel() const;
    int GetMaxSortPosition() const;
    void SetColumnSort(AtQCol* pColumn, int nPosition, int nOrder);
    void ClearSortsAbove(int nPosition);
    void RenumberSorts(const CObList& list);
    void TruncateGroupLevels(int nLevel);
    void UngroupGroupsWithoutPlacements();
    void InvalidateForChange();
    CString MakeAggregateColumnName(const AtExprToken* pAggregate, const AtQCol* pColumn) const;

    // ---- non-virtual: references and governor ----------------------------------------
    BOOL PrepareReferences(int& rnResult, BOOL bForce);
    BOOL ResolveReferencesOnly();
    void ResetProcessingLevel();
    void SetProcessingLevel(WORD wLevel);
    WORD GetQueryProcessingLevel() const { return m_wProcessingLevel; }
    BOOL IsProcessingRestricted() const { return m_bProcessingRestricted != 0; }
    LONG GetBlobTextLimit() const;
    // The value access of the query's columns (AtQColValues.cpp): the run
    // resource holds a fetch buffer; the memory blob buffers are made in;
    // the address of a row in the table buffer (a row not held is fetched
    // first in modes 0 and 2), null when it cannot be had.
    BOOL HasFetchBuffer() const;
    // The bound result columns hold large values.
    BOOL HasLargeValues() const;
    CSubPagedVirtualMemory* GetBlobMemory() const;
    BYTE* GetRowAddress(DWORD dwRow, int nMode) const;
    BOOL GovernorFlag(int nSetting) const;
    int GetCorrelationBase();
    void NumberTables();
    void NumberTablesSaving(const CObList& tables);
    void RestoreTableNumbers();
    BOOL AreReferencesResolved() const { return m_bReferencesResolved != 0; }
    void SetReferencesResolved(BOOL b) { m_bReferencesResolved = b ? 1 : 0; }
    BOOL GetCatalogBindingFlag() const { return m_bCatalogBinding != 0; }
    // The catalog session of the query's catalog binding: the catalog, the
    // SQL environment and the governor table it runs against. A query given
    // none works on the current session (GetCurrentCatalogSession). Not
    // stored; the query whose rows its snapshot keeps is given the same.
    QueryCatalogSession& GetCatalogSession() const;
    void SetCatalogSession(QueryCatalogSession* pSession);
    BOOL HasOwnCatalogSession() const { return m_pCatalogSession != nullptr; }

    // ---- non-virtual: errors --------------------------------------------------------------
    // The effective list: the outermost query's for a nested query while an
    // outermost query is set, else the query's own.
    CObList& GetErrorList();
    CObList& GetOwnErrorList() { return m_errors; }
    // Removes and deletes the errors of pClass (every error for null); a
    // nested query removes nothing unless bForce. Without a class, a query
    // that is not nested closes its open error window.
    void ClearErrors(const CRuntimeClass* pClass, BOOL bForce);
    // The window showing the effective list (the outermost query's for a
    // nested query), or null.
    IQueryErrorWindow* GetErrorWindow() const;
    void SetErrorWindow(IQueryErrorWindow* pWindow);

    // ---- prompts of a run (AtQueryPrompts.cpp) ---------------------------------------------
    // Collects the prompts the query's expressions use (QueryPromptRun.h);
    // TRUE when any was collected.
    BOOL CollectPrompts();
    // Collects first while the prompts were never collected; TRUE when a
    // collected pick list takes several values.
    BOOL UsesMultiValuePrompt();
    // Prompt state 2 (some prompt takes several values) or 1.
    void SetMultiValueState(BOOL bFlag) { m_nPromptState = bFlag ? 2 : 1; }
    // 0 not collected yet, 1 collected, 2 collected with a multi-value prompt.
    int GetPromptState() const { return m_nPromptState; }
    // Asks the prompts the query uses, or applies the answers attached to
    // it; TRUE when the run goes on.
    BOOL AskPrompts(BOOL bOnlyMissing, BOOL bAsNested, const char* lpszReportName);
    // Answers given as text, one per prompt in the order of the prompt
    // holders, with the cursor at the next one (neither owned; null
    // detaches them).
    void AttachPromptAnswers(CStringList* pAnswers, POSITION* pCursor) {
        m_pPromptAnswers = pAnswers;
        m_pPromptAnswerCursor = pCursor;
    }
    CStringList* GetPromptAnswers() const { return m_pPromptAnswers; }
    POSITION* GetPromptAnswerCursor() const { return m_pPromptAnswerCursor; }
    BOOL GetPromptsWritten() const { return m_bPromptsWritten != 0; }
    void SetPromptsWritten(BOOL b) { m_bPromptsWritten = b ? 1 : 0; }
    // Every local snapshot table the query reads refreshes itself.
    void RefreshLocalSnapshots();

    // ---- non-virtual: data source ----------------------------------------------------------
    int GetDataSourceSetting() const;
    int ComputeDataSourceKind();
    BOOL UsesSnapshotSource();
    BOOL HasRemoteSnapshot() const;
    int GetSourceDataSourceKind() const { return m_nSourceDataSourceKind; }
    void SetSourceDataSourceKind(int nKind) { m_nSourceDataSourceKind = nKind; }
    void SetDataSourceFields(int nSetting, int nSourceKind, BOOL bMarker3);
    // A remote result is to be read again, or it was opened from a batch.
    BOOL ReadsRemoteResult() const { return HasRemoteSnapshot() && m_bBatchedToBeRead != 0; }
    BOOL IsOpenedBatchedResult() const { return HasRemoteSnapshot() && m_bBatchedUnsaved != 0; }
    // The snapshot table, made (an empty local one) when the query reads a
    // snapshot source and has none yet.
    CObject* EnsureSnapshotTable();
    // Gives the snapshot table its source query (made once per binding).
    void BindSnapshotSource();
    // Records a remote snapshot over the batched result.
    void MakeRemoteSnapshot();
    // A report with data was opened: its rows are in the file at the path.
    void AttachSnapshotFile(const char* lpszPath);

    // ---- non-virtual: state accessors -------------------------------------------------------
    const ObjectID& GetQueryId() const { return m_queryId; }
    const CTime& GetCreationTime() const { return m_created; }
    int GetQueryUse() const { return m_nQueryUse; }
    void SetQueryUse(int nUse);
    BOOL WasOnceNested() const { return m_bOnceNested != 0; }
    BOOL IsXtabInnerUse() const { return m_nQueryUse == QueryUse::XtabInner; }
    BOOL UsesStoredSql() const override { return m_nQueryUse == QueryUse::StoredSql; }
    BOOL IsBuildingSourceText() const { return m_bBuildingSourceText != 0; }
    void SetBuildingSourceText(BOOL b) { m_bBuildingSourceText = b ? 1 : 0; }
    const CString& GetSourceSqlText() const { return m_sourceSqlText; }
    void SetSourceSqlText(const char* lpszText) { m_sourceSqlText = lpszText; }
    BOOL IsColumnListFixed() const override { return m_bFixedColumnList != 0; }
    BOOL IsPrepared() const { return m_bPrepared != 0; }
    void SetPrepared(BOOL b) { m_bPrepared = b ? 1 : 0; }
    BOOL IsExecuted() const { return m_bExecuted != 0; }
    void SetExecuted(BOOL b) { m_bExecuted = b ? 1 : 0; }
    BOOL NeedsRebuild() const { return m_bNeedsRebuild != 0; }
    BOOL IsSqlPrepared() const { return m_bSqlPrepared != 0; }
    void SetSqlPrepared(BOOL b) { m_bSqlPrepared = b ? 1 : 0; }
    BOOL IsRefreshNeeded() const { return m_bRefreshNeeded != 0; }
    // Set only while Restart runs the query again.
    BOOL IsRestarting() const { return m_bRestarting != 0; }
    // Set by a view while it formats its pages and this query's automatic
    // retrieval is off: asking for its data then runs nothing. Never saved.
    BOOL IsRunHeldBack() const { return m_bRunHeldBack != 0; }
    void SetRunHeldBack(BOOL b) { m_bRunHeldBack = b ? 1 : 0; }
    BOOL IsResultsValid() const { return m_bResultsValid != 0; }
    void SetResultsValid(BOOL b) { m_bResultsValid = b ? 1 : 0; }
    void ClearResultsAndInvalidate();
    BOOL IsSourceQueryBound() const { return m_bSourceQueryBound != 0; }
    BOOL HasRequestOrIsPrepared() const { return m_bHasRequest != 0 || IsPrepared(); }
    void SetHasRequest(BOOL b) { m_bHasRequest = b ? 1 : 0; }
    void SetGoOnAtWarnings(BOOL b) { m_bGoOnAtWarnings = b ? 1 : 0; }
    BOOL GetGoOnAtWarnings() const { return m_bGoOnAtWarnings != 0; }
    BOOL IsDetailFilterDisabled() const { return m_bDetailFilterDisabled != 0; }
    BOOL IsSummaryFilterDisabled() const { return m_bSummaryFilterDisabled != 0; }
    void SetDetailFilterDisabled(BOOL b) { m_bDetailFilterDisabled = b ? 1 : 0; }
    void SetSummaryFilterDisabled(BOOL b) { m_bSummaryFilterDisabled = b ? 1 : 0; }
    BOOL SetKeepResource(BOOL bKeep);
    BOOL GetKeepResource() const { return m_bStatementFlags[3]; }
    void CopyStatementFlag(const AtQuery& other) { m_bStatementFlags[2] = other.m_bStatementFlags[2]; }
    const QueryRunRecord& GetRunRecord(int n) const { return m_runStats[n & 1]; }
    // The seconds of past executions and the rows of past fetches.
    QueryRunStatistics& GetExecutionStatistics() { return m_runStats[0]; }
    QueryRunStatistics& GetRowStatistics() { return m_runStats[1]; }
    void SetRunRecord(int n, const QueryRunRecord& record) { m_runStats[n & 1] = record; }
    WORD GetGenerationNumber() const { return m_wGenerationNumber; }
    void SetGenerationNumber(WORD w) { m_wGenerationNumber = w; }
    const CString& GetLastSqlText() const { return m_lastSqlText; }
    void SetLastSqlText(const char* lpszText) { m_lastSqlText = lpszText; }
    WORD GetSampleRowCount() const { return m_wSampleRowCount; }
    void SetSampleRowCount(WORD w) { m_wSampleRowCount = w; }
    LONG GetRetrieveRowLimit() const { return m_nRetrieveRowLimit; }
    void SetRetrieveRowLimit(LONG n) { m_nRetrieveRowLimit = n; }
    void SetRetrieveRowLimitOn(BOOL b) { m_wRowLimitOn = b ? 1 : 0; }
    DWORD GetTextBlobLimit() const { return m_dwTextBlobLimit; }
    void SetTextBlobLimit(DWORD n) { m_dwTextBlobLimit = n; }
    void SetTextBlobLimitOn(BOOL b) { m_wTextBlobLimitOn = b ? 1 : 0; }
    WORD GetIncrementalRetrieval() const { return m_wIncremental; }
    void SetIncrementalRetrieval(WORD w) { m_wIncremental = w; }
    WORD GetCompletionSound() const { return m_wCompletionSound; }
    void SetCompletionSound(WORD w) { m_wCompletionSound = w; }
    WORD GetOptionC() const { return m_wOptionC; }
    void SetOptionC(WORD w) { m_wOptionC = w; }
    DWORD GetBuilderOption() const { return m_dwBuilderOption; }
    void SetBuilderOption(DWORD dw) { m_dwBuilderOption = dw; }
    BOOL GetListQueryWord() const { return m_bListQueryWord != 0; }
    void SetListQueryWord(BOOL b) { m_bListQueryWord = b ? 1 : 0; }
    CObList& GetKeptObjects() { return m_keptObjects; }
    CObList& GetCopyOnlyObjects() { return m_copyOnlyObjects; }
    // Lets the columns go that the query keeps only to delete them with it
    // (a crosstab's columns left with its inner query).
    void PurgeRetiredColumns();
    CObList& GetJoinObjects() { return m_joinObjects; }
    const CObList& GetJoinObjects() const { return m_joinObjects; }
    CObject* GetJoinPath() const { return m_pJoinPath; }
    CObject* GetDrillFilter() const { return m_pDrillFilter; }
    BOOL HasDrillFilterMember() const { return m_pDrillFilter != nullptr; }
    // Takes the drill filter (the old one is deleted).
    void SetDrillFilter(CObject* pFilter);
    IQueryPromptList& GetPromptList() { return *m_pPrompts; }
    const QueryRunResourceRef& GetRunResource() const { return m_resource; }
    void ReleaseRunResource() { m_resource.Reset(); }
    // Shares the other query's run resource (its fetched results) and
    // becomes the owner of its table buffer (AtQueryDataSource.cpp).
    void TakeRunResourceFrom(AtQuery& other);

    // Batched results.
    void SetBatchedResult(const char* lpszTable, const char* lpszOverflowMap, int nOverflowTables,
                          const char* lpszSql);
    void SetBatchedConnection(const char* lpszName, const char* lpszLocation, const char* lpszType,
                              const char* lpszUser, const char* lpszPassword);
    // What keeps a batch from running the query on the server, added to
    // the flags (kBatchObstacle...); TRUE when nothing does.
    static constexpr DWORD kBatchObstacleCrosstab = 4;
    static constexpr DWORD kBatchObstacleLocalTables = 8;
    BOOL GetBatchObstacles(DWORD& dwFlags);
    // The SQL a batch sends, with the errors in the query's error list;
    // with bCheck the governor's checks before a run come too.
    BOOL GenerateBatchSql(CString& text, BOOL bCheck);
    // Empties every batched-result member (table, mapping, SQL text, counts,
    // column names, connection, flags).
    void ClearBatchedResult();
    const CString& GetResultTableName() const { return m_resultTable; }
    const CString& GetResultSqlText() const { return m_resultSql; }
    BOOL IsBatchedReport() const { return m_bBatchedReport != 0; }
    // The document of the report whose layout holds the query (not owned),
    // null for a query of no report: a pick list's, a copy, a test's. The
    // document binds its queries when it takes its report and before it
    // runs them, so that its runs act for it whichever report is active.
    ZelLinkDocument* GetReportDocument() const { return m_pReportDocument; }
    void SetReportDocument(ZelLinkDocument* pDocument) { m_pReportDocument = pDocument; }
    void SetBatchedReport(BOOL b) { m_bBatchedReport = b ? 1 : 0; }
    const CString& GetResultPassword() const { return m_resultPassword; }
    const CString& GetResultUser() const { return m_resultUser; }
    const CString& GetResultDatabaseName() const { return m_resultDatabase; }
    const CString& GetResultLocation() const { return m_resultLocation; }
    const CString& GetResultType() const { return m_resultType; }
    const CString& GetOverflowMap() const { return m_overflowMap; }
    LONG GetOverflowTableCount() const { return m_nOverflowTables; }
    CStringList& GetResultColumnNames() { return m_resultColumns; }
    BOOL IsBatchedResultUnsaved() const { return m_bBatchedUnsaved != 0; }
    void SetBatchedResultUnsaved(BOOL b) { m_bBatchedUnsaved = b ? 1 : 0; }
    BOOL IsBatchedResultToBeRead() const { return m_bBatchedToBeRead != 0; }
    void SetBatchedResultToBeRead(BOOL b) { m_bBatchedToBeRead = b ? 1 : 0; }

    // ---- a run (AtQueryPrepare.cpp, AtQueryExecute.cpp) ------------------------------------
    // States of CheckRunState.
    enum RunState : int { RunNeeded = 0, NothingToDo = 1, PreparedAndOpen = 2, DoNotRetrieve = 3 };
    // Runs the query inside its report-reference scope: prepares it when
    // needed, checks the governor, opens the statement and fetches the first
    // row (bFirstRowOnly or incremental retrieval) or every row up to the
    // row limit. TRUE when the rows can be read.
    BOOL Execute(BOOL bFirstRowOnly, BOOL bShowRowCount);
    // Execute as a nested query (errors go to the outermost query).
    BOOL ExecuteNested(BOOL bFirstRowOnly, BOOL bShowRowCount);
    BOOL ExecuteQuery(BOOL bFirstRowOnly, BOOL bShowRowCount);
    // Makes the local result the query reads before its own statement runs:
    // a crosstab builds its pivot, a query over a snapshot source fills a
    // new local snapshot from the database (a remote snapshot recorded
    // first), a fixed column list gets sample rows (AtQueryDataSource.cpp).
    // TRUE when the result is there.
    virtual BOOL Run(BOOL bFirstRowOnly, BOOL bShowRowCount);
    BOOL CheckRunState(int& rnState);
    BOOL IsRunNeeded();
    BOOL IsResultCurrent();
    BOOL HasActiveRequest();
    BOOL HasActiveSnapshotRequest();
    BOOL CheckEnvironment();
    BOOL CheckGovernorBeforeRun();
    virtual BOOL BindAndOpen(DWORD dwElapsedSeconds);
    // The run failed on the time limit (seconds): the status bar says so,
    // and the message box or, when nobody can be asked, the error list.
    void ReportTimeLimitReached(DWORD dwLimit);
    // Tells the user (or, in a run without one, the error list) why the run
    // stopped.
    void ReportRunFailure(const CString& reason);
    // Makes the row buffer (and, when asked, the large values' memory)
    // ready for a new fetch. FALSE when its page file cannot be made (a full
    // disk): the run is told why and its statement closed.
    BOOL StartRowBuffer(BOOL bLargeValues);
    void BindResultColumns();
    // Drops the fetched rows and large values; the row geometry stays.
    void ClearResult();
    void ResetExecutionState();
    BOOL CloseResult();
    // The result has ended (or there is none).
    BOOL HasEnded() const;
    BOOL Restart();
    void Reopen();
    // The next fetch beyond the held rows reopens the result.
    BOOL IsReopenAllowed() const { return m_bReopenAllowed != 0; }
    // The governor's incremental-retrieval value (setting 17): 0 fetches
    // every row during the execution.
    DWORD GetIncrementalRetrievalSetting() const;
    void NormalizeGroupingOnce();
    BOOL MinimizesConnectTime();
    BOOL HasNonBasicStatement();
    int GetStatementCategory() const { return m_nStatementCategory; }
    const CTime& GetLastRunTime() const { return m_lastRunTime; }
    // The governor's row limit and time limit in seconds (all ones when
    // there is none).
    DWORD GetRowLimitSetting();
    DWORD GetTimeLimitSetting();
    // The active user class may type SQL in.
    BOOL UserClassMayEnterSql() const;
    // The row-warning answer of the open statement: 0 not asked, 1 go on,
    // 2 stop.
    int GetRowWarningAnswer() const { return m_nRowLimitAnswer; }
    void SetRowWarningAnswer(int nAnswer) { m_nRowLimitAnswer = nAnswer; }
    // The prompt markers of the prepared statement by marker name ("P1").
    const std::map<CString, QueryMarker>& GetStatementMarkers() const { return m_markers; }
    // The statement of the run resource, or null.
    SqlQuery* GetStatement() const;

    // Prepares the statement (state as CheckRunState's); TRUE when it was
    // prepared or nothing was to do.
    virtual BOOL Prepare(int& rnState);
    BOOL PrepareIgnoringState() {
        int nState = 0;
        return Prepare(nState);
    }
    BOOL PrepareSql();
    BOOL HasParameters();
    void BindParameters();

    // ---- fetching and groups (AtQueryFetch.cpp, AtQueryGroups.cpp) --------------------------
    // ITableBufferOwner: fetches up to the row.
    BOOL FetchRows(DWORD dwRow) override;
    BOOL FetchRows(DWORD dwFirst, DWORD dwLast, BOOL bShowRowCount);
    BOOL FetchFirstRow(DWORD& rdwRow);
    BOOL FetchNextRow(DWORD dwRow, DWORD& rdwNext, BOOL bShowRowCount);
    BOOL FetchAllRows(DWORD& rdwLast);
    // Fetches until n rows are held; TRUE when more than n rows exist.
    BOOL FetchRowsTo(DWORD n, DWORD* pdwCount);
    BOOL GetPreviousRow(DWORD dwRow, DWORD& rdwPrevious) const;
    // The last fetch of the run failed (the database refused it, or the
    // connection was lost): the rows held are not all the rows.
    BOOL HasFetchFailed() const { return m_bFetchFailed; }
    // The rows fetched so far (30 for a fixed column list).
    DWORD GetFetchedRowCount() const;
    DWORD GetLastRowIndex() const;
    DWORD GetFetchBatchSize(DWORD dwLimit) const;
    DWORD GetFetchBatchSizeFrom(DWORD dwLimit, DWORD dwFetched) const;
    // ITableBufferOwner: the large values of rows leaving the buffer.
    void FreeLargeValues(DWORD dwFirstRow, DWORD dwCount) override;
    // The highest group level that breaks between the row and the one
    // before (1 for row 0, 0 for none), cached in the row's marker byte.
    BYTE GetGroupBreakLevel(DWORD dwRow);
    BOOL BreaksAtLevel(int nLevel, DWORD dwRow);
    BOOL FindNextGroupBreak(const AtQCol* pColumn, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled);
    BOOL FindLastGroupBreak(const AtQCol* pColumn, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled);
    BOOL FindGroupEnd(const AtQCol* pColumn, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled);
    BOOL FindPreviousGroupBreak(const AtQCol* pColumn, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled);
    void GetGroupedColumns(CObList& list) const;

    // ---- conversion ---------------------------------------------------------------------
    // A new query of the target class made from this one through an
    // in-memory archive; its columns and prompts move over. Null on failure
    // (this query keeps its columns then). The caller replaces and deletes
    // the old query.
    AtQuery* ConvertToClass(const CRuntimeClass* pClass);
    // Divides a list query's columns among the edges of a crosstab
    // (AtQueryXtabSplit.cpp): the selected columns (grouped where needed)
    // and then the more list become the row items, or, with none selected,
    // the query's deepest group (else its first group, else its last
    // character column); the cell columns are the detail columns and those
    // associated with the row level (one is made when there is none) and
    // become the marked columns; the column items are the remaining groups,
    // by level. Columns are grouped, ungrouped and associated on the way.
    BOOL SplitForCrosstab(const CObList& selected, const CObList& more, CObList& cellColumns, CObList& columnItems,
                          CObList& rowItems);

    // ---- SQL generation (AtQuerySqlGeneration.cpp) -------------------------------------
    // The text shown for the query: the source text, or for a query whose
    // snapshot is current the snapshot's prefix and the inner query's text.
    virtual BOOL GetSqlText(CString& text);
    // Appends the query's own SQL text (stored, given, prepared or
    // generated).
    BOOL GetSourceSqlText(CString& text);
    // Replaces the statement's parameter markers in the text by their
    // prompts' names ("?name?") or by their values as literals.
    void ShowParameters(CString& text, BOOL bShowNames);
    // GenerateSql with an error list of its own, whose errors are dropped.
    BOOL BuildSqlText(CString& text);
    // One generation run inside the query's report-reference scope.
    BOOL GenerateSql(CString& text, CObList* pErrors);
    // GenerateSql as a query of use 4, left at use 1 afterwards.
    BOOL GenerateSqlForSource(CString& text, CObList* pErrors);
    // One generation run: the request tree, the pipeline and the text.
    // Failures end it with FALSE: a query that cannot be generated gets the
    // text IDS_QUERY_SQL_NOT_GENERATED; an answer that its prompt refuses
    // (checked before anything is built) the prompt's error, shown or in
    // pErrors; a cancelled step nothing more; any other exception a message
    // (interactive) or an SQL overflow error.
    BOOL BuildSql(CString& text, CObList* pErrors);
    void BuildRootRequest(CRqtHandle& root, CRqtSpecZelGroupBy& groupTemplate, CObList* pErrors);
    // Settles every running aggregate that follows the result order: plain,
    // or running over an order of its own.
    void PrepareRunningAggregates(CRqtSpecProject* pSelectList);
    void TransformRequestTree(CRqtHandle& root, CRqtSpecZelGroupBy& groupTemplate);
    // The client/server aggregate split may run for this query.
    BOOL AllowsClientServerAggregates();
    // The query whose statement actually runs.
    AtQuery* GetExecutingQuery();

    // ---- ISqlTransformQuery -------------------------------------------------------------
    BOOL IsCrosstabQuery() const override { return IsXtabQuery(); }
    BOOL IsSqlProcessingRestricted() override { return IsProcessingRestricted(); }
    BOOL ReadsSqlSnapshotSource() override { return UsesSnapshotSource(); }
    BOOL GetSqlSummaryFilterOption() override { return GetOptionFlag(); }
    int GetSqlGroupLevelCount() override { return GetMaxGroupLevel(); }
    void BuildSqlGroupColumns(CObList& list) override;
    void CollectSqlSourceTables(CObList& tables) override { GetTables(tables); }
    CRqtSpecTable* MakeSqlTableEntry(CObject* pTable) override;
    CExpr* MakeSqlFirstColumnReference(CObject* pTable) override;
    CRqtSpecJoin* BuildSqlJoinList(const CObList& tables) override;

    // ---- IGovernedQuery ---------------------------------------------------------------
    BOOL IsPowerQuery() const override;
    BOOL IsTypeInQuery() const override;
    BOOL GetGovernorOverride() const override { return m_wOptionC != 0; }
    BOOL GetLimitRowsOption() const override { return m_wRowLimitOn != 0; }
    DWORD GetRowLimit() const override { return static_cast<DWORD>(m_nRetrieveRowLimit); }
    BOOL GetBlobLimitOption() const override { return m_wTextBlobLimitOn != 0; }
    DWORD GetEffectiveBlobLimit() const override { return m_wTextBlobLimitOn != 0 ? m_dwTextBlobLimit : 0xFFFFFFFFu; }
    WORD GetShortRowCount() const override { return m_wSampleRowCount; }
    WORD GetProcessingLevel() const override { return m_wProcessingLevel; }
    BOOL GetProcessingSwitch() const override { return TRUE; }
    DWORD GetSqlOption() const override { return m_wIncremental; }
    BOOL IsSqlMode5() const override { return m_nQueryUse == QueryUse::SnapshotFill; }
    BOOL HasSqlText() const override { return !m_sourceSqlText.IsEmpty(); }
    BOOL GetDataSourceFlag() const override { return m_wDataSource3Marker != 0; }
    DWORD GetRequestedDataSourceKind() const override { return static_cast<DWORD>(GetDataSourceSetting()); }
    BOOL GetEntry18Switch() const override { return m_wCompletionSound != 0; }
    BOOL HasDrillFilter() const override { return m_pDrillFilter != nullptr; }
    BOOL HasDescribedColumn() const override { return HasDescribedColumns(); }
    BOOL GetDistinctOption() const override { return IsDistinct(); }
    BOOL GetOuterJoinOption() const override { return m_wOptionB != 0; }
    // The query as governor context (no document).
    GovernorContext GetGovernorContext() const;

    // What the report layout keeps per query (the hidden summary columns
    // that report-value texts share): owned by the query and deleted with
    // it, so that two open copies of one report never share it. Setting
    // deletes the one before.
    CObject* GetLayoutAttachment() const { return m_pLayoutAttachment; }
    void SetLayoutAttachment(CObject* pAttachment);

protected:
    // Deletes every column of the list and empties it.
    void DeleteColumnList(CObList& list);
    // The catalog-binding member; clearing it also clears references
    // resolved.
    void SetCatalogBindingMember(BOOL bBound) {
        m_bCatalogBinding = bBound ? 1 : 0;
        if (!bBound) m_bReferencesResolved = 0;
    }
    // Releases every counted object of the owned object lists once.
    void ReleaseKeptObjects();
    void SetSnapshotTable(CObject* pTable);
    // The query part of the stored form (AtQuerySerialize.cpp).
    void SerializeQueryPart(MFCArchive& ar);

private:
    AtQCol* FindNamedColumn(const char* lpszName, int nStartIndex, int nDataType, BOOL bLastBefore) const;
    void InitMembers(BOOL bFixedColumnList);
    void ResetQuery();
    void SerializeBatchedResult(MFCArchive& ar);
    void SerializeRunState(MFCArchive& ar);
    void SerializeTrailer(MFCArchive& ar);
    void AdoptReadColumns();
    void SetUpResourceAfterRead(MFCArchive& ar, DWORD dwResourceKey);
    // Every grouped-like column at a level in [nFrom, nTo] moves by nDelta.
    void ShiftGroupLevels(const AtQCol* pExcept, int nFrom, int nTo, int nDelta);
    // The markers of the prepared statement (AtQueryPrepare.cpp).
    void KeepMarkers(const std::map<CString, QueryMarker>& markers);
    void ForgetMarkers();
    void SetUpLargeValueMemory();
    void FetchLargeValues(DWORD dwRow, BYTE* pSlot);
    // The source SQL text (and a list query's stored text) built again
    // from the query as it stands.
    void RebuildSourceSqlText();
    // A copy that gives sample rows: every column that is not a described
    // column goes, and the filters say what they said through it with its
    // expression (AtQueryDataSource.cpp).
    void KeepOnlyDescribedColumns();
    // After a run into a local snapshot: the snapshot's copy of the query
    // forgets the summary filter its rows passed already.
    void ResetSnapshotSummaryFilter();

    // Batched result (members 2 to 14).
    CString m_resultTable;
    CString m_overflowMap;
    CString m_resultSql;
    LONG m_nOverflowTables = 0;
    CStringList m_resultColumns;
    int m_bBatchedReport = 0;
    CString m_resultDatabase;
    CString m_resultLocation;
    CString m_resultType;
    CString m_resultUser;
    CString m_resultPassword;  // never stored (see SerializeBatchedResult)
    int m_bBatchedUnsaved = 0;
    int m_bBatchedToBeRead = 0;

    CObList m_keptObjects;
    int m_nRowLimitAnswer = 0;
    // The database refused a fetch of this run (its reason is in the error
    // list): the run failed, however many rows came before.
    BOOL m_bFetchFailed = FALSE;
    // What every fetch batch of a run asks: read once when the run's first
    // batch is fetched, not for each batch of a million rows (the governor's
    // row limit and row warning, the status text). The audit switch is not
    // among them: auditing switched on during a long run covers the rest
    // of it.
    struct FetchRunSettings {
        BOOL bRead = FALSE;
        DWORD dwMaxRows = 0;
        DWORD dwWarnAt = 0;
        CString status;
    };
    FetchRunSettings m_fetchRun;
    const FetchRunSettings& GetFetchRunSettings();
    CObList m_columns;
    CObList m_extraColumns;
    CObList m_copyOnlyObjects;
    CMapPtrToWord m_savedTableNumbers;
    QueryRunRecord m_runStats[2];
    int m_bReferencesResolved = 0;
    int m_bBuildingSourceText = 0;
    int m_bCatalogBinding = 0;
    CObList m_errors;
    IQueryErrorWindow* m_pErrorWindow = nullptr;  // not owned
    int m_bSqlPrepared = 0;
    CObject* m_pDrillFilter = nullptr;
    CObject* m_pJoinPath = nullptr;
    CObList m_joinObjects;
    CObList m_blobColumns;
    int m_nDataSourceSetting = 0;
    int m_nSourceDataSourceKind = 0;
    WORD m_wSampleRowCount = 30;
    int m_bFixedColumnList = 0;
    WORD m_wIncremental = 1;
    WORD m_wOptionB = 0;
    WORD m_wCompletionSound = 0;
    WORD m_wDataSource3Marker = 0;
    WORD m_wOptionC = 0;
    WORD m_wStoredWordB = 0;
    DWORD m_dwStoredWordC = 0;
    WORD m_wRowLimitOn = 0;
    LONG m_nRetrieveRowLimit = -1;
    int m_bProcessingRestricted = 0;
    WORD m_wProcessingLevel = 0xFFFF;
    DWORD m_dwTextBlobLimit = 256;
    WORD m_wTextBlobLimitOn = 1;
    int m_bRefreshNeeded = 0;
    int m_bExecuted = 0;
    int m_bPrepared = 0;
    int m_bSnapshotAtPrepare = 0;
    CObject* m_pSnapshotTable = nullptr;  // counted
    int m_bResultsValid = 0;
    int m_bSourceQueryBound = 0;
    int m_nQueryUse = QueryUse::Ordinary;
    BYTE m_bOnceNested = 0;
    QueryRunResourceRef m_resource;
    BOOL m_bStatementFlags[4] = {TRUE, FALSE, FALSE, FALSE};
    WORD m_wStatementNumber = 0;
    int m_bDetailFilterDisabled = 0;
    int m_bSummaryFilterDisabled = 0;
    CString m_sourceSqlText;
    CString m_lastSqlText;
    WORD m_wGenerationNumber = 1;
    ObjectID m_queryId;
    CTime m_created;
    int m_bGoOnAtWarnings = 0;
    int m_bListQueryWord = 0;
    CString m_copyOnlyText;
    int m_bNeedsRebuild = 1;
    int m_bLocalKind1Read = 0;
    WORD m_wCorrelationBase = 0;
    IQueryPromptList* m_pPrompts = nullptr;  // owned
    DWORD m_dwBuilderOption = 0;
    int m_bHasRequest = 0;
    // Prompts of a run.
    int m_nPromptState = 0;
    CStringList* m_pPromptAnswers = nullptr;     // not owned
    POSITION* m_pPromptAnswerCursor = nullptr;  // not owned
    int m_bPromptsWritten = 0;
    // A run.
    std::map<CString, QueryMarker> m_markers;
    int m_bRestarting = 0;
    int m_bRunHeldBack = 0;
    int m_bReopenAllowed = 0;
    int m_bGroupingNormalised = 0;
    SHORT m_nStatementCategory = 0;
    CTime m_lastRunTime;
    CObject* m_pLayoutAttachment = nullptr;  // owned
    QueryCatalogSession* m_pCatalogSession = nullptr;  // not owned
    ZelLinkDocument* m_pReportDocument = nullptr;      // not owned
};

// Sorts the columns in place: stable, ascending by AtQCol::LessThan.
void SortQueryColumns(CObList& columns);

// The query whose references are being resolved (set for the duration of
// a resolution); validation that creates errors takes its id.
AtQuery* GetCurrentResolvingQuery();
// The report-reference scope sets it (QueryReferenceScope.h).
void SetCurrentResolvingQuery(AtQuery* pQuery);
// The id errors found while values are validated take: the resolving
// query's, else the null id.
ObjectID GetCurrentQueryId();
class CurrentQueryScope {
public:
    explicit CurrentQueryScope(AtQuery* pQuery);
    ~CurrentQueryScope();
    CurrentQueryScope(const CurrentQueryScope&) = delete;
    CurrentQueryScope& operator=(const CurrentQueryScope&) = delete;

private:
    AtQuery* m_pPrevious;
};

// An outermost query's SQL generation starts the correlation bases of its
// nested queries again (the count is per thread).
void ResetCorrelationBaseCounter();

// The chain of report names of nested report references (the
// report-reference scope keeps it; in-memory copies that carry run state
// carry it too). Like the resolving and the outermost query, each thread
// has its own.
CStringList& GetReportNameChain();

// The outermost query of the running report-reference scope (nested
// queries put their errors into its list), or null.
AtQuery* GetOutermostQuery();
void SetOutermostQuery(AtQuery* pQuery);
// The document of the report being run: that of the outermost query of the
// present run when it has one, else that of the query in hand (null when
// neither belongs to a report). Nested sources opened during the run answer
// for the report that opened them.
ZelLinkDocument* GetReportDocumentOfRun(const AtQuery* pInHand);
