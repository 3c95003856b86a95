// AtQCol: one column of a query - the expression that yields its value, its
// place in the query's grouping (detail, group column of a level, or a
// column associated with a level), its sort, where its value lies in a
// fetched row, and the placements that report objects record for it, from
// which the automatic (smart) group level of a summary column follows.
//
// Besides catalog-based columns (an AtExpr over catalog items) there are
// described columns, whose name and type come from the database's
// description of a result set (typed SQL, stored SQL, templates); their
// expression is one database-column item built from their own name.
//
// Ownership: the column owns its expression, its cached SQL node and its
// crosstab key values. The owning query, the placement groups, the key
// columns and the associated column are not owned.
//
// Stored form: see Serialize; it is the column's part of a report file and
// of every in-memory copy (undo, clipboard, cloning, class conversion).
#pragma once

#include <vector>

#include "CExpr.h"
#include "catalog/model/AtColumnMetadataAddress.h"
#include "CString.h"
#include "CollLists.h"
#include "ObjectID.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtColumn;
class CBlobBuffer;
class CStringList;
class ISqlValueFormat;
class SqlQuery;
class AtExpr;
class AtExprToken;
class AtQuery;
class AtValue;
class CExpr;
class MFCArchive;

// One value of a crosstab key: the header value that identifies a cell
// column. The column owns its records; a record frees its data only when it
// owns it.
struct AtQColKeyValue {
    AtQColKeyValue() = default;
    AtQColKeyValue(const AtQColKeyValue&) = delete;
    AtQColKeyValue& operator=(const AtQColKeyValue&) = delete;
    ~AtQColKeyValue() {
        if (bOwnsData || bAllocated) delete[] pData;
    }

    BYTE* pData = nullptr;
    BOOL bNull = TRUE;
    WORD nLength = 0;
    int nSqlType = 0;  // 15 bits in the stored form
    BOOL bOwnsData = FALSE;
    // The buffer was allocated by reading the record (freed in any case).
    BOOL bAllocated = FALSE;
};

// Grouping kinds, association modes and sort orders of a column.
namespace QColGrouping {
constexpr int Detail = 0;
constexpr int Grouped = 1;
constexpr int Associated = 2;
}  // namespace QColGrouping
namespace QColAssociation {
constexpr int None = 0;
constexpr int Explicit = 1;
constexpr int Automatic = 2;
constexpr int ReportLevel = 3;
}  // namespace QColAssociation
namespace QColSort {
constexpr int None = 0;
constexpr int Ascending = 1;
constexpr int Descending = 2;
}  // namespace QColSort

// Flag of a crosstab cell column.
constexpr BYTE QCOL_XTAB_CELL = 0x80;

class AtQCol : public ZelObject, public IAtBoundQueryColumn, public ISqlQueryColumn {
    DECLARE_SERIAL(AtQCol)
public:
    // An empty column.
    AtQCol();
    // Takes the expression; association 3 when it holds an aggregate.
    explicit AtQCol(AtExpr* pExpr);
    // A described column; association 2 when its expression holds an
    // aggregate.
    AtQCol(int nDescribedType, const char* lpszDatabaseName, const char* lpszAlias);
    // A column of a typed SQL result or a snapshot: stored name and SQL
    // type; a length other than 0 becomes the buffer length and clears
    // scale, precision and the row indicator.
    AtQCol(int nSqlType, const char* lpszName, int nLength);
    AtQCol(const AtQCol&) = delete;
    AtQCol& operator=(const AtQCol&) = delete;
    ~AtQCol() override;

    // ---- identity ---------------------------------------------------------------
    // Every scalar field back to its default and a new id.
    void Reset();
    void AssignNewId();
    // Sets the owner and copies its id; takes a new id when another column
    // of the query already has this one.
    void SetQuery(AtQuery* pQuery);
    void ClearQuery();
    AtQuery* GetQuery() const { return m_pQuery; }
    const ObjectID& GetObjectID() const { return m_id; }
    void SetObjectID(const ObjectID& id) { m_id = id; }
    const ObjectID& GetQueryId() const { return m_queryId; }
    AtExpr* GetExpression() const { return m_pExpr; }

    // IAtBoundQueryColumn: described columns' items find the column again.
    const ObjectID& GetBoundObjectID() const override { return m_id; }
    AtColumn* FindSnapshotColumn() const override;

    // ---- names ----------------------------------------------------------------------
    // Described column: the database name, or the alias while the owning
    // query's column list is not fixed and the alias is set; otherwise the
    // expression's name; otherwise the stored name.
    const CString& GetName() const;
    // Writes where GetName reads for this kind of column.
    void SetName(const char* lpszName);
    void SetDatabaseName(const char* lpszName);
    void SetAlias(const char* lpszAlias);
    const CString& GetDatabaseName() const { return m_databaseName; }
    const CString& GetAlias() const { return m_alias; }
    const CString& GetStoredName() const { return m_name; }
    void ClearDescribedNames();
    const CString& GetQualifiedName();
    void SetQualifiedName(const char* lpszName) { m_qualifiedName = lpszName; }
    // The name; for an aggregate with a level text, message 33791 of both.
    void GetDisplayName(CString& text) const;
    // The name of the group level the column is computed at; see Algorithms
    // in the .cpp.
    void GetLevelName(CString& text, BOOL bSmart) const;
    const CString& GetPathText() const { return m_pathText; }
    void SetPathText(const char* lpszText) { m_pathText = lpszText; }
    BOOL GetKeepName() const { return m_bKeepName != 0; }
    // The name was made up because the database gave none, or one that an
    // earlier column has (typed SQL results; not stored).
    void SetGeneratedName(BOOL b) { m_bGeneratedName = b ? 1 : 0; }
    BOOL IsGeneratedName() const { return m_bGeneratedName != 0; }
    void SetKeepName(BOOL bKeep) { m_bKeepName = bKeep ? 1 : 0; }

    // ---- data type and description ----------------------------------------------
    int GetDataType() const;
    int GetSqlType() const { return m_nSqlType; }
    void SetSqlType(int nType) { m_nSqlType = static_cast<WORD>(nType); }
    int GetScale() const { return m_nScale; }
    int GetPrecision() const { return m_nPrecision; }
    int GetRowIndicatorOffset() const { return m_nRowIndicatorOffset; }
    int GetBufferLength() const { return m_nBufferLength; }
    void SetDescribedType(int nType) { m_nDescribedType = nType; }
    int GetDescribedType() const { return m_nDescribedType; }
    BOOL IsDescribedColumn() const { return m_bDescribed != 0; }
    void SetDescribed(BOOL bReplaceExpression);
    BOOL IsNullable() const { return m_bNullableOverride != 0 || m_nRowIndicatorOffset != 0; }
    // A new expression: one database-column item bound to this column,
    // named with the column's current name.
    AtExpr* MakeDescribedExpression();

    // ---- expression ---------------------------------------------------------------
    void SetExpression(AtExpr* pExpr, BOOL bRecompute);
    BOOL WrapInFunction(AtExprToken* pToken);
    BOOL IsAggregate() const;
    BOOL HasAggregateThroughReferences() const;
    BOOL IsSummary() const;
    BOOL HasPercentage() const;
    BOOL HasRankOrPercentile() const;
    BOOL HasQuantileAggregate() const;
    BOOL UsesCatalogColumn() const;
    BOOL ExpressionRefersToDescribedColumn() const;
    BOOL ExpressionUses(const AtValue* pValue) const;
    BOOL RefersToColumn(const AtQCol* pColumn) const;
    void CollectMetadataColumns(CObList& list) const;
    void CollectTables(CObList& list) const;
    BOOL IsAllowed();
    BOOL IsAllowedFor(CObList* pErrors, BOOL bQuiet);

    // ---- SQL nodes ------------------------------------------------------------------
    virtual CExpr* BuildSqlExpression();
    virtual BOOL IsSimpleValue() const;
    CExpr* GetCachedSqlExpression() override;
    void DiscardCachedSqlExpression();
    // ISqlQueryColumn: the same column by identifier; copied with the
    // object being copied (the column itself or its query).
    BOOL HasSameIdentifier(const ISqlQueryColumn& other) const override;
    BOOL IsCopiedWith(const CObject* pCloneSource) const override;

    // ISqlQueryColumn: the column's grouping as the level analysis of
    // aggregates reads it.
    int GetSqlGroupLevel() const override { return m_nLevel; }
    BYTE GetSqlFlags() const override { return m_flags; }
    int GetSqlGroupingKind() const override { return m_nGroupingKind; }
    int GetSqlEffectiveLevelMode() const override { return GetEffectiveLevelMode(); }
    BOOL IsSqlSummary() const override { return IsSummary(); }
    BOOL HasSqlKindZeroUses() const override { return HasKindZeroUses(); }
    BOOL SqlHoldsAggregate() const override { return IsAggregate(); }
    const void* GetSqlQueryIdentity() const override { return m_pQuery; }
    void BuildSqlGroupExpressions(int nLevel, CObList& list) override;
    void CollectSqlGroupExpressions(CObList& list, int nArgument) override;

    // ---- SQL generation of the query ------------------------------------------------
    // Placed in the detail band (a use of kind 0).
    BOOL HasKindZeroUses() const { return m_nDetailPlacements != 0; }
    // No use of kind 0 and no column that records it as placed with it.
    BOOL HasNoUsers() const { return m_nDetailPlacements == 0 && m_placementGroups.IsEmpty(); }
    // A summary shown only at group or report breaks: the generator makes
    // its aggregates running (their value at a group's last row is the
    // group's).
    BOOL IsRunningCandidate() const;
    // The column's aggregates cannot be computed by the database as plain
    // aggregates (the SQL-groupable flag is clear).
    BOOL NeedsLocalComputation() const { return m_bSqlGroupable == 0; }
    BOOL IsAssociatedAtLevelZero() const { return IsReportLevelAssociate(); }
    // Set by the generation run when the column's value depends on the
    // order in which the statement delivers its rows; not stored.
    void SetResultOrderMark(BOOL b) { m_bResultOrderMark = b ? 1 : 0; }
    BOOL GetResultOrderMark() const { return m_bResultOrderMark != 0; }

    // ---- grouping -----------------------------------------------------------------
    int GetGroupingKind() const { return m_nGroupingKind; }
    int GetAssociationMode() const { return m_nAssociation; }
    int GetLevel() const { return m_nLevel; }
    BYTE GetFlags() const { return m_flags; }
    void SetFlags(BYTE flags) { m_flags = flags; }
    int GetEffectiveLevelMode() const;
    BOOL IsReportLevelAssociate() const;
    void SetLevelMode(int nKind, int nLevel, BOOL bRecompute);
    void RecomputeAssociation();
    void ComputeAutoAssociation();
    int GetPlacementLevel(BOOL& rbReportLevel, BOOL bKeepOwn) const;
    int ComputeSmartLevel(BOOL& rbReportLevel, BOOL bKeepOwn) const;
    void SetReportLevelSummary(BOOL bFlag, BOOL bRecompute);
    BOOL IsReportLevelSummary() const { return m_bReportLevelSummary != 0; }
    void ClearGrouping();
    AtQCol* GetAssociatedColumn() const { return m_pAssociated; }
    void SetAssociatedColumn(AtQCol* pColumn);
    void ClearAssociatedColumn() { m_pAssociated = nullptr; }

    // ---- placements -----------------------------------------------------------------
    void AddPlacement(int nKind, AtQCol* pGroupColumn);
    void ResetPlacements();
    int GetUseCount() const;
    BOOL HasDetailPlacement() const { return m_nDetailPlacements != 0; }
    BOOL IsOnlyInDetail() const;
    BOOL IsPlacedInOwnGroup() const;
    BOOL HasOnlyReportLevelPlacements() const;
    BOOL IsGroupWithoutPlacements() const;
    BOOL IsPlacementGroupable(BOOL bStrict);
    BOOL CanAggregateAtPlacementLevels();
    const CObList& GetPlacementGroups() const { return m_placementGroups; }
    int GetPlacementCount1() const { return m_nPlacements1; }
    int GetPlacementCount2() const { return m_nPlacements2; }
    int GetDetailPlacementCount() const { return m_nDetailPlacements; }

    BOOL IsDetailColumn();
    void SetDetailColumn(BOOL bFlag) { m_bDetailColumn = bFlag ? 1 : 0; }
    BOOL GetDetailColumnFlag() const { return m_bDetailColumn != 0; }
    BOOL IsOutsideXtabCell(const AtQuery* pQuery) const;
    BOOL IsXtabCellOfListQuery(const AtQuery* pQuery) const;
    BOOL IsSelectable() const;
    BOOL IsExcludedFromAutoAssociation() const;

    // ---- order ----------------------------------------------------------------------
    BOOL SameGrouping(const AtQCol& other) const;
    // TRUE when other belongs before this column.
    BOOL GroupsBefore(const AtQCol& other) const;
    BOOL LessThan(const AtQCol& other) const;

    // ---- crosstab keys ----------------------------------------------------------------
    void AddKeyColumn(AtQCol* pColumn) { m_keyColumns.AddTail(pColumn); }
    void AddKeyValue(AtQColKeyValue* pRecord) { m_keyValues.AddTail(pRecord); }
    void GetKeyColumns(CObList& list) const;
    void GetKeyValues(CPtrList& list) const;
    void RemoveKeyColumn(AtQCol* pColumn);
    // The same edge columns and edge values (a crosstab cell of the same
    // combination).
    BOOL HasSameKeys(const AtQCol& other) const;
    void SetRemovalMark(BOOL bMark) { m_bRemovalMark = bMark ? 1 : 0; }
    BOOL GetRemovalMark() const { return m_bRemovalMark != 0; }
    // The mark the query builders set on a column made for a marked
    // meta-query column: the query dialog's driver gives it its report
    // objects, so the layout following the edit leaves it alone. Not stored.
    void SetMarkWord(WORD wMark) { m_wMarkWord = wMark; }
    WORD GetMarkWord() const { return m_wMarkWord; }

    // ---- sort -------------------------------------------------------------------------
    void SetSort(int nOrder, int nPosition) {
        m_nSortOrder = nOrder;
        m_nSortPosition = static_cast<BYTE>(nPosition);
    }
    int GetSortOrder() const { return m_nSortOrder; }
    int GetSortPosition() const { return m_nSortPosition; }

    // ---- template attributes and caches ------------------------------------------------
    // The query column this one was patterned on when the meta-query layer
    // made it for a placeholder's bound column (not owned, not stored;
    // null in a new column).
    void SetTemplateColumn(AtQCol* pColumn) { m_pTemplateColumn = pColumn; }
    AtQCol* GetTemplateColumn() const { return m_pTemplateColumn; }
    void SetIndirect(BOOL b) { m_bIndirect = b ? 1 : 0; }
    BOOL IsIndirect() const { return m_bIndirect != 0; }
    void SetMultiValued(BOOL b) { m_bMultiValued = b ? 1 : 0; }
    BOOL IsMultiValued() const { return m_bMultiValued != 0; }
    void SetPlaceholderOption(BOOL b) { m_bPlaceholderOption = b ? 1 : 0; }
    BOOL GetPlaceholderOption() const { return m_bPlaceholderOption != 0; }
    void SetSqlGroupable(BOOL b) { m_bSqlGroupable = b ? 1 : 0; }
    BOOL IsSqlGroupable() const { return m_bSqlGroupable != 0; }
    BOOL GetOnlyInDetailCache() const { return m_bOnlyInDetailCache != 0; }
    void SetOnlyInDetailCache(BOOL b) { m_bOnlyInDetailCache = b ? 1 : 0; }
    BOOL IsBound() const { return m_bBound != 0; }
    void SetBound(BOOL b) { m_bBound = b ? 1 : 0; }
    void SetNullableOverride(BOOL b) { m_bNullableOverride = b ? 1 : 0; }
    BYTE GetLayoutMark() const { return m_layoutMark; }
    void SetLayoutMark(BYTE mark) { m_layoutMark = mark; }

    // ---- row layout (filled by the binding to the fetched rows) -----------------------
    struct RowLayout {
        WORD nRowValueOffset = 0;
        WORD nFetchValueOffset = 0;
        WORD nRowIndicatorOffset = 0;
        WORD nFetchIndicatorOffset = 0;
        WORD nBufferLength = 0;
        WORD nDescribedLength = 0;
        WORD nScale = 0;
        WORD nPrecision = 0;
    };
    RowLayout GetRowLayout() const;
    void SetRowLayout(const RowLayout& layout);

    // ---- values of the fetched rows (AtQColValues.cpp) ---------------------------------
    // Takes the place, type and names of the statement's result column.
    BOOL BindToResultColumn(SqlQuery& statement, int nIndex);
    // The value of a row in the table buffer (fetched on demand in modes 0
    // and 2); null, with the null flag set, when the row cannot be had or the
    // column is not bound.
    const BYTE* GetValuePointer(DWORD dwRow, BOOL& rbNull, int nMode) const;
    // The same in a row the caller has found (AtQuery::GetRowAddress), so
    // that a walk over every column of a row looks the row up once.
    const BYTE* GetValueInRow(const BYTE* pRow, BOOL& rbNull) const;
    // Whether GetValueText of a row is FormatRawValue of the value in the
    // row: not for large values (their text is in the blob store) nor for
    // the fixed text of a described column of type 8.
    BOOL IsTextOfRowValue() const;
    BOOL IsNull(DWORD dwRow) const;
    // Large values (types 17, 18): the value's blob buffer, null for NULL.
    CBlobBuffer* GetBlobBuffer(DWORD dwRow) const;
    // Bytes of the large value from dwOffset; TRUE when more follows.
    BOOL ReadBlobText(DWORD dwRow, DWORD dwOffset, DWORD dwLength, char* pBuffer, DWORD* pdwGot) const;
    void GetValueText(DWORD dwRow, CString& text, const ISqlValueFormat& format) const;
    void FormatRawValue(const BYTE* pValue, BOOL bNull, CString& text, const ISqlValueFormat& format) const;
    // The value of a row through a format of the column's kind made from the
    // (non-localized) pattern text.
    void FormatValue(DWORD dwRow, CString& text, const CString& patternText) const;
    // The name of the format values are written with: "BRN_SQL" for SQL
    // literals, else "General".
    void GetFormatPatternName(CString& text, BOOL bSqlFormat) const;
    // The value of a row through the named format that GetFormatPatternName
    // gives, without its surrounding white space when bTrim is set.
    void GetFormattedValueText(DWORD dwRow, CString& text, BOOL bSqlFormat, BOOL bTrim) const;
    // The SQL type values are shown with: a snapshot keeps dates and times
    // as numbers, which the expression's type turns back.
    int GetRefinedSqlType() const;
    // The class of the column's values for exports (AtQColExport.cpp): 0
    // text, 1 small whole number, 2 whole number, 3 single, 4 double or
    // decimal, 6 date, 7 time, 8 date and time, 9 interval; FALSE for values
    // an export does not take (large binary values).
    BOOL GetExportTypeClass(int& rnClass) const;
    // A new identifier (the caller owns it) made from the name; made unique
    // against the list and added to it when a list is given.
    CString* MakeIdentifier(CStringList* pList, int nMaxLength, BOOL bReplaceNonAlphanumeric, BOOL bKeepCase) const;
    // A described column's SQL type and length from its described type, for
    // sample rows without a database.
    void ApplyDescribedType();
    // The kind of format an export writes the column with; FALSE (rKind
    // unchanged) for a type without one.
    BOOL GetExportFormatKind(int& rKind, BOOL bSavingAsText) const;

    // ---- stored form -----------------------------------------------------------------
    void Serialize(MFCArchive& ar) override;

private:
    void SerializeModePart(MFCArchive& ar);
    void SerializeLinks(MFCArchive& ar);
    void SerializeKeyValues(MFCArchive& ar);
    void DeleteKeyValues();
    BOOL LinksAsObjects() const;
    // Invalidates the owning query, when there is one.
    void InvalidateQuery() const;

    BYTE m_layoutMark = 0;
    AtQuery* m_pQuery = nullptr;
    ObjectID m_queryId;
    AtExpr* m_pExpr = nullptr;
    WORD m_nPlacements1 = 0;
    WORD m_nPlacements2 = 0;
    WORD m_nDetailPlacements = 0;
    CObList m_placementGroups;  // AtQCol*, not owned; null = report level
    int m_bSqlGroupable = 1;
    int m_bOnlyInDetailCache = 0;
    int m_nGroupingKind = QColGrouping::Detail;
    int m_nAssociation = QColAssociation::None;
    int m_bReportLevelSummary = 0;
    BYTE m_nLevel = 0;
    BYTE m_flags = 0;
    AtQCol* m_pAssociated = nullptr;
    CObList m_keyColumns;  // AtQCol*, not owned
    CPtrList m_keyValues;  // AtQColKeyValue*, owned
    int m_bNullableOverride = 0;
    int m_nSortOrder = QColSort::None;
    BYTE m_nSortPosition = 0;
    int m_bBound = 0;
    WORD m_nSqlType = 0;
    WORD m_nRowValueOffset = 0;
    WORD m_nFetchValueOffset = 0;
    WORD m_nRowIndicatorOffset = 0;
    WORD m_nFetchIndicatorOffset = 0;
    WORD m_nBufferLength = 0;
    WORD m_nDescribedLength = 0;
    WORD m_nScale = 0;
    WORD m_nPrecision = 0;
    CString m_name;
    CString m_qualifiedName;
    int m_bDescribed = 0;
    int m_nDescribedType = 0;
    CString m_databaseName;
    CString m_alias;
    ObjectID m_id;
    int m_bDetailColumn = 0;
    int m_bRemovalMark = 0;
    WORD m_wMarkWord = 0;
    int m_nCopyKind = 0;
    CExpr* m_pCachedSql = nullptr;
    int m_bIndirect = 0;
    int m_bMultiValued = 0;
    int m_bPlaceholderOption = 0;
    CString m_pathText;
    BYTE m_bKeepName = 0;
    BYTE m_bGeneratedName = 0;
    int m_bResultOrderMark = 0;
    AtQCol* m_pTemplateColumn = nullptr;
};

// The first column of the list whose id equals the column's, or null.
AtQCol* FindColumnWithSameId(const CObList& columns, const AtQCol* pColumn);

// Reads a column reference with the archive's class check (an object of
// another class fails the read).
AtQCol* ReadQColObject(MFCArchive& ar);

// While a whole report frame stores or loads itself, query columns store
// their links (associated column, key columns) as object references. The
// report layout sets it for the duration. Per thread, like the scope below.
BOOL IsStoringReportFrame();
class ReportFrameSerializingScope {
public:
    ReportFrameSerializingScope();
    ~ReportFrameSerializingScope();
    ReportFrameSerializingScope(const ReportFrameSerializingScope&) = delete;
    ReportFrameSerializingScope& operator=(const ReportFrameSerializingScope&) = delete;

private:
    BOOL m_bPrevious;
};

// While a crosstab query stores or loads itself its columns store their
// links as object references too (except in class conversion). The crosstab
// query sets it for the duration (on its own thread only).
BOOL IsSerializingXtabQuery();
class XtabQuerySerializingScope {
public:
    XtabQuerySerializingScope();
    ~XtabQuerySerializingScope();
    XtabQuerySerializingScope(const XtabQuerySerializingScope&) = delete;
    XtabQuerySerializingScope& operator=(const XtabQuerySerializingScope&) = delete;

private:
    BOOL m_bPrevious;
};
