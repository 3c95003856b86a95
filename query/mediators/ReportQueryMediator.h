// ReportQueryMediator: a report object's handle on "its" query. The layout
// never holds a query directly: page formatting, views, dialogs, automation
// and the export code reach the query layer through the mediator of a
// report object, which
//   - resolves which query applies (its own, else the query of the nearest
//     enclosing object that has one),
//   - starts the retrieval a frame needs before it lays out rows
//     (EnsureQueryData: prompts, then preparation, SQL and execution),
//   - owns its report object's query and writes it, with the report's named
//     conditions, into the report file,
//   - offers query operations that take and give column mediators instead
//     of query columns.
//
// Ownership: a report object's own mediator (made by the object with
// owns-query 1) deletes its query; every other mediator (a copy, an
// assigned one, one made for a column or a crosstab's inner query) never
// does. The column cache and the conditions are owned.
//
// User-interface thread only.
#pragma once

#include "AtPowerQuery.h"
#include "CollLists.h"
#include "CString.h"
#include "CTime.h"
#include "ObjectID.h"
#include "QMedList.h"
#include "QueryMediatorHost.h"
#include "ZelObject.h"
#include "wintypes.h"

#include <map>
#include <utility>
#include <vector>

class AtExpr;
class AtExprToken;
class AtQCol;
class AtQuery;
class AtXtabQuery;
class CObArray;
class IQueryPromptList;
class MFCArchive;
class QueryRunStatistics;

// The queries of a layout by the names of their report objects, in the
// order they were found.
using QueryNameList = std::vector<std::pair<CString, AtQuery*>>;

class ReportQueryMediator : public ZelObject {
    DECLARE_SERIAL(ReportQueryMediator)
public:
    ReportQueryMediator();
    // The query is the one of the report object's own mediator when the
    // object has a bound one.
    ReportQueryMediator(CObject* pReportObject, int bOwnsQuery);
    // Copies share the query and the report object and never own the
    // query; their lists start empty (assignment keeps its own lists).
    ReportQueryMediator(const ReportQueryMediator& other);
    ReportQueryMediator& operator=(const ReportQueryMediator& other);
    ~ReportQueryMediator() override;

    // ---- binding ----
    void SetQuery(AtQuery* pQuery) {
        m_pQuery = pQuery;
        m_pPromptsAskedFor = nullptr;
    }
    void TakeQueryOf(const ReportQueryMediator& other) { SetQuery(other.m_pQuery); }
    void SetReportObject(CObject* pReportObject) { m_pReportObject = pReportObject; }
    CObject* GetReportObject() const { return m_pReportObject; }
    IQueryMediatorHost* GetHost() const;
    BOOL OwnsQuery() const { return m_bOwnsQuery != 0; }
    // When unbound: a new list query, bound; 1. 0 when a query is bound.
    int CreatePowerQuery(BOOL bFixedColumnList);
    // When unbound: a new crosstab over a new list query (its inner query),
    // bound; 1. 0 when a query is bound or the crosstab cannot be made.
    int CreateXtabQuery(BOOL bFixedColumnList);
    void DeleteQuery();

    // ---- which query ----
    AtQuery* GetBoundQuery() const { return m_pQuery; }
    // The bound query, else the query of the first object up the report
    // object's chain (itself first) whose own mediator is bound.
    AtQuery* GetQuery() const;
    BOOL IsQuery(const AtQuery* pQuery) const { return pQuery == nullptr ? m_pQuery != nullptr : m_pQuery == pQuery; }
    BOOL IsBoundTo(const AtQuery* pQuery) const { return pQuery != nullptr && m_pQuery == pQuery; }
    BOOL HasSameQuery(const ReportQueryMediator& other) const {
        return other.m_pQuery != nullptr && other.m_pQuery == m_pQuery;
    }
    BOOL IsPowerQuery() const;
    BOOL IsTypeInQuery() const;
    BOOL IsXtabQuery() const;
    BOOL NeedsRun() const;
    CString GetName() const;
    // A free-standing mediator over a crosstab's inner query.
    ReportQueryMediator GetInnerQueryMediator() const;

    // ---- data retrieval (the entry of page formatting) ----
    // Asks the bound query's prompts and runs it; 1 when the query ran and
    // its rows can be fetched. Once asked, the prompts are not asked again
    // while the query holds the rows of that run without errors (each page
    // of a run comes here). 0 without a run when its error window is
    // still open, when the user cancels the prompts, or when the query
    // takes parameters from an enclosing query that holds no rows.
    int EnsureQueryData();
    // The rows before a publish formats pages from them: a bound query that
    // has not run (a report a program built, one just opened from its file)
    // runs through EnsureQueryData; one that ran stays as it is. 1 when the
    // rows are there (or no query is bound), else 0. A crosstab that ran
    // by another road than its mediator's leaves the layout showing the
    // columns its run replaced: the layout follows the run's columns first,
    // and -1 (nothing to be read) when it still shows some of them.
    int EnsureQueryRan();
    // The layout from the query's owner down shows no column the last run
    // of the crosstab replaced: those it shows follow the run's columns of
    // their identity (as after a run through the mediator). FALSE when
    // some are still shown.
    BOOL FollowColumnsOfLastRun(AtQuery& query) const;

    // ---- rows (forwarded to the query) ----
    BOOL FetchFirstRow(DWORD& rdwRow) const;
    BOOL FetchAllRows(DWORD& rdwLast) const;
    BOOL FetchNextRow(DWORD dwRow, DWORD& rdwNext, BOOL bShowRowCount) const;
    // Fetches until n rows are held; TRUE when more than n rows exist.
    BOOL FetchRowsTo(DWORD n, DWORD* pdwCount) const;
    BOOL GetPreviousRow(DWORD dwRow, DWORD& rdwPrevious) const;
    DWORD GetFetchedRowCount() const;
    // A group break at the row whose level is not above nLevel.
    BOOL IsBreakAtLevel(int nLevel, DWORD dwRow) const;
    // A group break at the row at the column's group level.
    BOOL IsGroupBreakFor(const ReportQColMediator& column, DWORD dwRow) const;
    BOOL FindNextGroupBreak(const ReportQColMediator& column, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled) const;
    BOOL FindLastGroupBreak(const ReportQColMediator& column, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled) const;
    BOOL FindGroupEnd(const ReportQColMediator& column, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled) const;
    BOOL FindPreviousGroupBreak(const ReportQColMediator& column, DWORD dwFrom, DWORD& rdwRow,
                                BOOL& rbCancelled) const;
    BYTE GetGroupBreakLevel(DWORD dwRow) const;

    // ---- columns ----
    void GetColumns(QMedList& list) const;
    void GetExtraColumns(QMedList& list) const;
    // A mediator for the 0-based column, appended (nothing out of range).
    void GetColumnAt(int nIndex, QMedList& list) const;
    // The cache is refilled with one mediator per column; the borrowed
    // pointers stay valid until the next call or the mediator goes.
    void GetColumnPointers(CObArray& pointers);
    BOOL FindColumnById(const ObjectID& id, ReportQColMediator& out) const;
    void AddColumn(const ReportQColMediator& column, int nIndex, BOOL bExtra, BOOL bInvalidate) const;
    void RemoveColumn(const ReportQColMediator& column) const;
    // 1-based position; 0 when absent.
    int IndexOfColumn(const ReportQColMediator& column) const;
    void GroupColumn(const ReportQColMediator& column, int nLevel, BOOL bNormalize) const;
    BOOL NormalizeGrouping() const;
    void SetOptionFlag(BOOL bFlag) const;
    // Whether every column the query shows at its lowest group level is
    // among the mediators.
    BOOL CoversGroupColumns(const QMedList& list) const;
    int GetMaxGroupLevel() const;
    void TruncateGroupLevels(int nLevel) const;
    void GetGroupColumnsByLevel(QMedList& list) const;
    void GetGroupedColumns(QMedList& list) const;
    // Unless the column is sorted descending: the grouped column of the
    // bound query at the column's group level.
    BOOL FindGroupColumnAtLevel(const ReportQColMediator& column, ReportQColMediator& out) const;
    // Deletes the columns the query keeps only to delete them with it (the
    // columns a crosstab left its inner query).
    void PurgeRetiredColumns() const;
    // The list query's summary columns of an aggregate for the column.
    void AddSummaryColumns(IQuerySummaryLayout& layout, const ReportQColMediator& column,
                           const AtExprToken* pAggregate) const;
    void AddSummaryColumnsAtLevels(IQuerySummaryLayout& layout, const ReportQColMediator& column,
                                   const AtExprToken* pAggregate, const QMedList& groupsByLevel,
                                   BOOL bReportLevel) const;
    BOOL HasSummaryOf(const ReportQColMediator& column) const;

    // ---- conditions ----
    CObList& GetConditions() { return m_conditions; }
    // The first condition whose column's expression has that name (case
    // matters); null when none.
    CObject* FindConditionByName(const char* lpszName) const;
    // Takes the condition (an object of the layout that is an
    // IQueryCondition).
    void AddCondition(CObject* pCondition);
    // Appends each condition of the other list whose name is not present
    // yet (the list gives them up; the ones not taken stay there).
    void MergeConditions(CObList& other);
    // Deletes every condition of that name, then removes their columns
    // from the query and deletes them (each once).
    void RemoveConditionsNamed(const char* lpszName);
    void RemoveAllConditions();
    // Re-binds every condition's column through the old-to-new map.
    void RemapConditions(const std::map<const ReportQColMediator*, ReportQColMediator*>& map);

    // ---- what the layout asks when it follows its query (ReportQueryMediatorLayout.cpp) ----
    // The bound query changed since it was last built; it was prepared.
    BOOL IsModified() const;
    BOOL GetStoredFlag() const;
    // The bound query checks its references (the catalog's items, access
    // rights); FALSE when it has errors, which it keeps in its error list.
    BOOL PrepareQuery(int& rnResult, BOOL bForce) const;
    // Every column's association recomputed from the placements the layout
    // recorded; the query is invalidated where a column's level or kind
    // changed. TRUE.
    BOOL RefreshGroupLevels() const;
    // Clears what the layout recorded of the bound query's columns, before
    // the layout records its placements again.
    void ResetColumnUses() const;
    // Deletes the conditions whose column is in the list (the columns stay).
    void RemoveConditionsOn(const QMedList& columns);
    // Deletes the cached column mediators whose column is in the list, or,
    // with bKeepListed, those whose column is not.
    void DropCachedColumns(const QMedList& columns, BOOL bKeepListed);
    // The columns become the detail items of the query (its marked detail
    // columns), the cells a crosstab made of it starts from.
    void ApplyItemList(const QMedList& items) const;

    // ---- prompts ----
    // The query's prompts asked (or the answers attached to it applied);
    // TRUE when the run goes on.
    BOOL AskPrompts(BOOL bOnlyMissing, BOOL bAsNested, const char* lpszReportName) const;
    BOOL HasParameterPrompts() const;
    // A parameter prompt of the other mediator's query names a column of
    // this one's; FALSE when both resolve to the same query.
    BOOL HasCommonPrompts(const ReportQueryMediator& other) const;
    // The values of the row go to the parameter prompts of the layout's
    // other queries that refer to the bound query's columns.
    void PropagateRowToParameters(DWORD dwRow) const;
    // Answers given as text, with the cursor at the next one (not owned).
    void SetPromptAnswers(CStringList* pAnswers, POSITION* pCursor) const;
    IQueryPromptList& GetPromptHolders() const;

    // ---- crosstab editing ----
    // The query the crosstab hands back, in a free-standing mediator. The
    // crosstab is deleted: this mediator is bound to the query handed back
    // (and owns it when it owned the crosstab); the layout re-binds any
    // other mediator of the crosstab (TakeQueryOf).
    ReportQueryMediator RevertToInnerQuery();
    // TRUE when a crosstab was made of the bound query: this mediator is
    // bound to it from now on. FALSE when none could be made (its errors
    // were shown): the bound query stays as it was. pMade, when given, gets
    // a free-standing mediator over what is bound afterwards.
    BOOL MakeCrosstab(const QMedList& rows, const QMedList& columnItems, CObList& cells,
                      ReportQueryMediator* pMade = nullptr);
    ReportQueryMediator UpdateCrosstab(const QMedList& rows, const QMedList& columnItems, CObList& cells,
                                       BOOL bForce) const;
    CObList& GetRowItems() const;
    CObList& GetCellSpecs() const;
    BOOL GetCellGroupColumns(const ReportQColMediator& column, BOOL& rbColumnOverall, CObArray& groups) const;
    AtExprToken* GetCellAggregate(const ReportQColMediator& column) const;

    // ---- queries of the layout ----
    // From the report object up: one entry per object whose own mediator is
    // bound.
    void CollectQueriesAbove(QueryNameList& queries) const;
    // Breadth first from the start object.
    static void CollectQueriesBelow(IQueryMediatorHost* pStart, QueryNameList& queries);
    static BOOL HasSeveralQueriesBelow(IQueryMediatorHost* pStart);
    // The report frame of the report object holds more than one query.
    BOOL CollectQueryUsers() const;

    // ---- forwarded query state ----
    ObjectID GetQueryId() const;
    BOOL HasQueryId(const ObjectID& id) const;
    CTime GetCreationTime() const;
    BOOL GetSqlText(CString& text) const;
    BOOL GetSourceSqlText(CString& text) const;
    // The query's SQL; its errors dropped, or (checked) in its error list.
    BOOL GenerateSqlText(CString& text) const;
    BOOL GenerateCheckedSqlText(CString& text) const;
    // The query's run; after a crosstab's the layout follows the columns it
    // made anew (FollowRebuiltColumns), whoever asked for the run.
    BOOL Execute(BOOL bFirstRowOnly, BOOL bShowRowCount) const;
    void ResetExecutionState() const;
    BOOL ReleaseResult() const;
    void EnterReportReferenceScope(AtQuery*& rpSaved) const;
    void LeaveReportReferenceScope(AtQuery* pSaved) const;
    BOOL ShowErrors() const;
    void Invalidate(BOOL bRebuild) const;
    void InvalidateResults(BOOL bRebuild) const;
    void InvalidateForChange() const;
    void ClearResultsAndInvalidate() const;
    void SetResultsValid(BOOL b) const;
    void SetPrepared(BOOL b) const;
    // The bound list or grouped query's retrieval switch (a new query takes
    // the new-list-query preference): while it is off, an update of the
    // report's view does not run the query; a retrieval the user asks for
    // switches it on for its own run. A query of another kind (or none)
    // always retrieves and keeps no switch.
    BOOL GetRetrievalFlag() const;
    void SetRetrievalFlag(BOOL bOn) const;
    void SetRefreshNeeded() const;
    int GetDataSourceKind() const;
    void SetDataSourceKind(int nSetting, BOOL bBind) const;
    BOOL ReadsFromSnapshot() const;
    CObject* GetSnapshotTable() const;
    BOOL HasRemoteSnapshot() const;
    BOOL HasSameSnapshot(const ReportQueryMediator& other) const;
    // Every local snapshot the query reads refreshes itself.
    void UpdateLocalSnapshot() const;
    // The governor's incremental-retrieval value for the query.
    DWORD GetGovernorValue() const;
    BOOL HasFetchBuffer() const;
    BOOL HasLargeValues() const;
    // The next fetch beyond the held rows opens the result again.
    BOOL NeedsReopen() const;
    BOOL GetResetMark() const;
    CObList& GetErrorList() const;
    BOOL IsColumnListFixed() const;
    void SetColumnListFixed(BOOL bFixed) const;
    BOOL HasDescribedColumns() const;
    AtExpr* GetDetailFilter() const;
    AtExpr* GetSummaryFilter() const;
    void SetDetailFilter(AtExpr* pExpr, BOOL bForce) const;
    void SetSummaryFilter(AtExpr* pExpr, BOOL bForce) const;
    BOOL IsDetailFilterDisabled() const;
    BOOL IsSummaryFilterDisabled() const;
    BOOL DetailFilterAccepts() const;
    BOOL SummaryFilterAccepts() const;
    BOOL HasDrillFilter() const;
    void ApplyDrillFilter(CObject* pDrillFilter) const;
    void AddFiltersFromValues(const QueryColumnValues& values, BOOL bCopyFlag, int nConditionKind) const;
    // The drill filter of a crosstab's inner query, else the query's own.
    CObject* GetDrillFilterOfData() const;
    BOOL HasDrillFilterOfData() const { return GetDrillFilterOfData() != nullptr; }
    void BindExpressionToColumn(AtExpr* pExpr, CObList* pList, int nIndex, BOOL bOffset) const;
    void SetExtraExpressions(CObList* pList) const;
    const QueryRunStatistics& GetExecutionStatistics() const;
    const QueryRunStatistics& GetRowStatistics() const;
    void SetBatchedResult(const char* lpszTable, const char* lpszOverflowMap, int nOverflowTables,
                          const char* lpszSql) const;
    void SetBatchedConnection(const char* lpszName, const char* lpszLocation, const char* lpszType,
                              const char* lpszUser, const char* lpszPassword) const;
    // Feature bits menus and dialogs test: 4 for a crosstab.
    DWORD GetFeatureFlags() const;
    // Any query but a typed-in SQL query.
    BOOL CanEditAsSql() const;
    BOOL CanEditStructure() const { return TRUE; }
    // The lowest and highest sort position in use (0 and 0 without sorts).
    void GetSortPositionRange(int& rnLowest, int& rnHighest) const;
    void UnsortAbove(int nPosition) const;

    void Serialize(MFCArchive& ar) override;

private:
    AtQuery& Query() const;
    AtQuery& Bound() const;
    AtPowerQuery* Power() const;
    AtPowerQuery& PowerOrThrow() const;
    AtXtabQuery& Crosstab() const;
    void DeleteColumnCache();
    // After a crosstab's run: when its columns are others than before, the
    // report object that holds the query re-binds its layout to them
    // (IQueryMediatorHost::RebindLayoutColumns).
    void FollowRebuiltColumns(AtQuery& query, const QMedList& before) const;

    AtQuery* m_pQuery = nullptr;
    CObject* m_pReportObject = nullptr;  // not owned
    int m_bOwnsQuery = 0;
    // The query whose prompts EnsureQueryData asked before its current rows
    // (nothing in copies).
    const AtQuery* m_pPromptsAskedFor = nullptr;
    CObList m_columnCache{10};  // ReportQColMediator*, owned
    CObList m_conditions{10};   // IQueryCondition objects, owned
};
