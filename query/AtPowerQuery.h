// AtPowerQuery: the ordinary catalog query of list and grouped reports -
// columns that are expressions over catalog items, a detail filter
// (conditions on rows), a summary filter (conditions on summary values), a
// root of local tables read besides the database, the select-distinct
// option and the pieces of its request kept for running it as stored SQL.
// The crosstab query derives from it.
//
// Ownership: both filters, the substitute column list (extra expressions)
// and its columns, the saved request parts and the per-query copies of
// access filters are owned.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "AtQRef.h"
#include "AtQuery.h"
#include "PastedColumns.h"

class AtColumn;
class CRqtSpecAbstractSelect;
class CRqtSpecZelGroupBy;
class AtDbCol;
class CDerivedColumn;
class CExpr;
class CRqtSpecDataFilter;
class CRqtSpecJoin;
class CRqtSpecNode;
class CRqtSpecOrderBy;
class ExprExpert;
class CRqtSpecProject;
class CRqtSpecSelect;
class CRqtSpecSummaryFilter;
class JoinPath;

// A column of the query with the values selected for it (a null value
// stands for the missing value).
using QueryColumnValues = std::vector<std::pair<AtQCol*, std::vector<const CString*>>>;

// What the summary columns for the layout need of the report object that
// asks for them and of its frame (the report layout implements it).
class IQuerySummaryLayout {
public:
    virtual ~IQuerySummaryLayout() = default;
    // The pattern text of the first format the report object lists.
    virtual CString GetFirstFormatPattern() = 0;
    // The report object sits in a list frame.
    virtual BOOL IsInListFrame() = 0;
    // The list frame's summary frames for new summary columns at their
    // levels (null for the report level).
    virtual void AddSummaryFrames(const CObList& columns, const std::vector<AtQCol*>& levels, const CString& pattern) = 0;
    // One text frame per column under the report object's parent.
    virtual void AddColumnFrames(const CObList& columns, const CString& pattern) = 0;
};

class AtPowerQuery : public AtQuery {
    DECLARE_SERIAL(AtPowerQuery)
public:
    AtPowerQuery();
    explicit AtPowerQuery(BOOL bFixedColumnList);
    ~AtPowerQuery() override;

    void Serialize(MFCArchive& ar) override;

    // ---- AtQuery operations -----------------------------------------------------
    AtQRoot* GetItemRoot() override { return &m_itemRoot; }
    AtQCol* FindColumnById(const ObjectID& id) const override;
    void CollectBaseColumns(std::vector<AtValue*>& list) const override;
    BOOL ReplaceBaseValues(const std::map<AtValue*, AtValue*>& map) override;
    BOOL ReadsNoTables() override;
    void GetTables(CObList& list) override;
    void DropCatalogBindings() override;
    BOOL GetOptionFlag() const override;
    void SetOptionFlag(BOOL bFlag) override { m_bOptionFlag = bFlag ? 1 : 0; }
    void RegroupColumns() override;
    AtQCol* GroupNextColumn() override;
    void Invalidate(BOOL bRebuild) override;
    void InlineColumnReferences(AtQCol* pColumn) override;
    void ClearCatalogBindings() override;
    void SetCatalogBinding(BOOL bBound) override;
    BOOL CollectPromptExpressions(CObList& list, BOOL bAdd) override;
    // Appends the added filter expressions to the list; each prompt of the
    // added ones follows the list's prompt of the same name and data type
    // (and follows none when there is no such prompt).
    void MergeFilterExpressions(CObList& list, const CObList& added);
    void SetPreferenceFlag(BOOL bFlag) override;
    BOOL GetPreferenceFlag() const override { return m_bPreferenceFlag != 0; }
    // The preference flag is the query's retrieval switch (on: an update of
    // the report's view runs the query). Switching it keeps the rows the
    // query holds.
    void SetRetrievalFlag(BOOL bOn) { m_bPreferenceFlag = bOn ? 1 : 0; }
    void SetDistinct(BOOL bFlag) override;
    BOOL IsDistinct() const override { return m_bDistinct != 0; }
    BOOL LoadItemSources() override;
    AtExpr* GetDetailFilter() const override { return m_pDetailFilter; }
    AtExpr* GetSummaryFilter() const override { return m_pSummaryFilter; }
    BOOL DetailFilterAccepts() override;
    BOOL SummaryFilterAccepts() override;
    BOOL AreMainColumns(const CObList& columns) const override;
    // Whether the query can take over the columns of copied report objects
    // that used the record's query: when the record names no columns, or
    // when they were all main columns of theirs.
    virtual BOOL AcceptsPastedColumns(const IPastedColumns& record) const;
    BOOL DependsOnValue(const AtQCol* pColumn) const override;
    BOOL IsSnapshotReusable() override;
    void GetReportColumns(CObList& list) override;
    BOOL ResolveReferences(int& rnResult, BOOL bForce) override;
    CObList& GetColumnList() override;
    CRqtSpecAbstractSelect* BuildRequestTree(CRqtSpecZelGroupBy* pGroupTemplate, CObList* pErrors) override;

    // ---- operations of the list query ---------------------------------------------
    // Empties the item root without deleting, then moves every item of the
    // other root here.
    virtual void AdoptItems(AtQRoot& other);
    virtual void ReleaseItems();
    virtual void ResetFilters();
    virtual void SetCellAggregate(AtQCol* pColumn, AtExprToken* pAggregate) {
        (void)pColumn;
        (void)pAggregate;
    }
    virtual void ReservedHook(void* pArgument) { (void)pArgument; }
    // The inner query of a crosstab query; none for a list query.
    virtual AtQuery* GetInnerQuery() const { return nullptr; }
    // Crosstab queries: the column is missing from the inner query.
    virtual BOOL IsMissingFromInner(const AtQCol* pColumn) const {
        (void)pColumn;
        return FALSE;
    }
    // Crosstab queries: takes the columns the crosstab snapshot generated
    // (see AtXtabQuery). A list query never owns a crosstab snapshot, so it
    // takes none.
    virtual BOOL RebuildColumns(const CObList& rows, const CObList& columnItems, const CObList& cells,
                                CObList& newColumns, const CObList& extraColumns) {
        (void)rows;
        (void)columnItems;
        (void)cells;
        (void)newColumns;
        (void)extraColumns;
        return FALSE;
    }
    // Every column, extra column and extra expression, and both filters,
    // validated for the error list; answers whether no catalog-sync and no
    // denied-column error is listed afterwards.
    virtual BOOL CheckAccess();

    // ---- filters ---------------------------------------------------------------------
    // Both take the expression (owned, or deleted when it changes nothing).
    void SetDetailFilter(AtExpr* pExpr, BOOL bForce);
    void SetSummaryFilter(AtExpr* pExpr, BOOL bForce);
    AtExpr* GetKeptDetailFilter() const { return m_pKeptDetailFilter; }
    void SetKeptDetailFilter(AtExpr* pExpr) { m_pKeptDetailFilter = pExpr; }
    // The query reads a result a batch left on the server, which the
    // detail filter shaped already: the filter is kept aside (it stays the
    // query's) and no longer applied; a drill filter follows.
    void SetAsideDetailFilter();
    // Conditions that the columns match the values: summary columns into
    // the summary filter, others into the detail filter (ANDed with the
    // current ones); nConditionKind 0 to 9 (see AtExpr::AppendColumnCondition).
    void AddFiltersFromValues(const QueryColumnValues& values, BOOL bCopyFlag, int nConditionKind);

    // ---- columns ---------------------------------------------------------------------
    // Takes the list (owned; null allowed) as the query's column list.
    void SetExtraExpressions(CObList* pList);
    CObList* GetExtraExpressions() const { return m_pExtraExpressions; }
    // The first described column the expression fits takes it; otherwise a
    // new column over it is added at the index (and inserted into pList).
    void BindExpressionToColumn(AtExpr* pExpr, CObList* pList, int nIndex, BOOL bOffset);
    // ---- columns of local tables (AtPowerQueryItems.cpp) ----
    // The column of that name in the item root's table of that name (a
    // local data file; names compare exactly); the table over the file and
    // a column of the SQL type are made where they are missing. Null when no
    // table can be made.
    AtColumn* FindOrCreateItemColumn(const CString& tableName, const CString& columnName, WORD wSqlType);
    // A new item over that column (named with the column name made
    // displayable, of the SQL type's data type) as an expression bound to
    // the first described column it fits, else as a new column at the end
    // (added to pList too). FALSE when the column cannot be had.
    BOOL AddItemColumn(const CString& tableName, const CString& columnName, WORD wSqlType, CObList* pList);
    void AddSummaryColumns(IQuerySummaryLayout& layout, AtQCol* pColumn, const AtExprToken* pAggregate);
    void AddSummaryColumnsAtLevels(IQuerySummaryLayout& layout, AtQCol* pColumn, const AtExprToken* pAggregate,
                                   const std::vector<AtQCol*>& groupsByLevel, BOOL bReportLevel);
    CString GetSummaryFormatPattern(IQuerySummaryLayout& layout, const AtExprToken* pAggregate) const;
    BOOL HasSummaryOf(const AtQCol* pColumn) const;
    void ForgetUserFunctionBindings();

    // ---- request building (AtPowerQueryRequest.cpp) --------------------------------------
    // One derived column per report column, in report order, each under a
    // new name from the run's counter; a given projection is filled.
    CRqtSpecProject* BuildProjection(CRqtSpecProject* pProjection);
    // The same, leaving the run's name counter where it was.
    CRqtSpecProject* BuildScratchProjection(CRqtSpecProject* pProjection);
    // The grouped columns' expressions (level order) into the template.
    void BuildLocalGroupSpec(CRqtSpecZelGroupBy& groupSpec, const CRqtSpecProject& projection);
    // The ORDER BY list, or null when nothing is sorted.
    CRqtSpecOrderBy* BuildOrderBy(CRqtSpecProject* pProjection, BOOL bDistinct);
    void CheckSortPermission(const CRqtSpecSelect& select, CObList* pErrors);
    // The select that reads the query's rows back from its snapshot table:
    // each report column becomes a reference to the snapshot column made
    // from it, in the order the rows were written.
    CRqtSpecSelect* BuildSnapshotReadTree(CObList* pErrors);
    // The expert's answer for the snapshot read; kept as the query's
    // may-run-against-snapshot flag (not stored).
    BOOL AnalyzeSnapshotAnswer(ExprExpert& expert);
    BOOL MayRunAgainstSnapshot() const { return m_bMayRunAgainstSnapshot != 0; }
    // A column of a template that its sample rows do not hold but that the
    // read can compute from the ones they do.
    BOOL IsCalculationOverSampleColumns(const AtQCol& column) const;
    // Summary columns may become running aggregates: the stored flag for
    // stored SQL, else without an active summary filter.
    BOOL UsesImplicitRunning() const;
    // The governor's distinct flag (setting 3).
    BOOL GetDistinctSetting() const;
    // The stored-SQL road's checks: the governor's table, join and
    // cross-product limits, and the current user's row conditions, which the
    // stored statement must already carry.
    void CheckStoredRequest(CObList* pErrors);

    // ---- FROM list and filters (AtPowerQueryFrom.cpp) --------------------------------------
    // The FROM list and both filters, rebuilt until the conditions bring in
    // no further table; the stored pieces for stored SQL.
    void BuildFromAndFilters(CObList& tables, CObList* pErrors, CRqtSpecJoin*& rpJoins,
                             CRqtSpecDataFilter*& rpDetail, CRqtSpecSummaryFilter*& rpSummary,
                             CRqtSpecZelGroupBy& groupSpec);
    // The FROM list over the catalog's join paths, with the governor's
    // outer-join and cross-product checks.
    CRqtSpecJoin* BuildJoinList(CObList& tables, CObList* pErrors);
    // The saved FROM list built again from the query's catalog tables (none
    // without a catalog or tables); what the builder has to say is dropped.
    void RebuildSavedJoin();
    CRqtSpecDataFilter* BuildDataFilter(CObList& tables, CRqtSpecZelGroupBy& groupSpec);
    CRqtSpecSummaryFilter* BuildSummaryFilter(CObList& tables);
    // The detail condition extended by the catalog conditions (each turned
    // into SQL; AND, the condition first); tables and grouping columns grow.
    CExpr* AddProfileConditions(CExpr* pCondition, const CObList& conditions, CObList& tables,
                                CRqtSpecZelGroupBy& groupSpec);
    // The current user's row conditions on the tables (also those added on
    // the way) and on the catalog columns the report columns read, as one
    // condition (null when there are none). A condition whose catalog prompt
    // is gone stops the generation (the error goes to the query's list).
    CExpr* BuildProfileCondition(CExpr* pCondition, CObList& tables, CRqtSpecZelGroupBy& groupSpec);

    // ---- automatic association of summary columns (AtPowerQueryAssociation.cpp) ----------
    // The association switch: off for a new query, not stored; while on, every
    // generation run associates the summary columns with their group levels.
    void SetAutoAssociation(BOOL bOn);
    BOOL IsAutoAssociationOn() const;
    void AssociateSummaryColumns();
    AtQCol* GroupFirstEligibleColumn();
    AtQCol* GroupEligibleColumns(BOOL bFirstOnly);
    void AssociateSummaryColumn(AtQCol* pColumn, CExpr* pNode);
    void UngroupNeedlessColumns();

    // ---- stored SQL -------------------------------------------------------------------
    const CString& GetStoredSqlText() const { return m_storedSql; }
    void SetStoredSqlText(const char* lpszText) { m_storedSql = lpszText; }
    CRqtSpecNode* GetSavedJoin() const { return m_pSavedJoin; }
    CRqtSpecNode* GetSavedDataFilter() const { return m_pSavedDataFilter; }
    CRqtSpecNode* GetSavedSummaryFilter() const { return m_pSavedSummaryFilter; }
    CRqtSpecNode* GetSavedOrder() const { return m_pSavedOrder; }
    BOOL GetOptionState() const { return m_bOptionState != 0; }
    void SetOptionState(BOOL b) { m_bOptionState = b ? 1 : 0; }

    // Takes the drill filter after its values were given to the prompts of
    // the query's prompt expressions.
    void ApplyDrillFilter(CObject* pDrillFilter) override;

    // The per-query copy of a catalog access filter (made on first need).
    AtExpr* GetFilterCopy(AtExpr* pCatalogFilter);

private:
    void InitPowerMembers();
    void DeleteSavedParts();
    // A copy that sends its stored statement keeps the FROM list, both
    // filters and the ORDER BY its source text was built from (they travel
    // with its file form): copies of those of the select.
    void KeepSavedParts(const CRqtSpecSelect& select);
    // Every expression the query holds: columns, extra columns, filters and
    // extra expressions.
    template <class Fn>
    void ForEachExpression(Fn&& fn) const;
    void CollectQueryTables(CObList& list);
    // The copies of the access filters of the tables and metadata columns.
    void CollectAccessFilterCopies(const CObList& objects, CObList& copies);
    // Reads one saved request part of the class named (null kind: any).
    CRqtSpecNode* ReadSavedPart(MFCArchive& ar, const char* lpszClassName);

    std::map<AtExpr*, AtExpr*> m_filterCopies;  // catalog filter -> owned copy
    CObList* m_pExtraExpressions = nullptr;     // owned, with its columns
    AtExpr* m_pDetailFilter = nullptr;          // owned
    AtExpr* m_pSummaryFilter = nullptr;         // owned
    AtExpr* m_pKeptDetailFilter = nullptr;      // see SetDetailFilter
    int m_bDistinct = 0;
    int m_bPreferenceFlag = 0;
    AtQRoot m_itemRoot;
    int m_bOptionFlag = 0;
    int m_bOptionState = 0;
    CRqtSpecNode* m_pSavedJoin = nullptr;
    CRqtSpecNode* m_pSavedDataFilter = nullptr;
    CRqtSpecNode* m_pSavedSummaryFilter = nullptr;
    CRqtSpecNode* m_pSavedFourthPart = nullptr;
    CRqtSpecNode* m_pSavedOrder = nullptr;
    CString m_storedSql;
    int m_bStoredSqlReusable = 1;
    int m_bAutoAssociation = 0;       // not stored
    int m_bMayRunAgainstSnapshot = 0;  // not stored: the last snapshot read's analysis
    BOOL m_bAssociationDone = FALSE;  // not stored
    BOOL m_bAssociationBusy = FALSE;
    // Set while this query is read from a report or catalog file older than
    // build 15927 (not stored): its local tables are then those of its item
    // root, since the catalog's may not be bound yet.
    BOOL m_bReadingOldFile = FALSE;
};

// The column of that name in the table of that name under the root of local
// tables (names compare exactly); a local snapshot table over the file of
// that name, and a column of the SQL type, are made where missing. Null when
// no table can be made.
AtColumn* FindOrCreateLocalTableColumn(AtParent& root, const CString& tableName, const CString& columnName,
                                       WORD wSqlType);
