// The statement nodes: the abstract select, the select with its eight
// child slots and its SQL text, the opaque select that carries stored or
// typed SQL, the union (read from archives only), the select list
// (projection) and its derived columns.
//
// Slots of a select: 0 select list, 1 FROM list, 2 SQL GROUP BY, 3 summary
// filter, 4 data filter, 5 HAVING, 6 ORDER BY, 7 local grouping. Slots 0
// and 1 are always filled.
#pragma once

#include <vector>

#include "CExpr.h"
#include "CRqtSpecTable.h"

class CExprAggr;
class CRqtSpecDataFilter;
class CRqtSpecGroupBy;
class CRqtSpecHaving;
class CRqtSpecOrderBy;
class CRqtSpecSummaryFilter;
class CRqtSpecZelGroupBy;

// What a select needs of the query that built it.
class ISqlOwningQuery {
public:
    virtual ~ISqlOwningQuery() = default;
    virtual BOOL IsCrosstabQuery() const = 0;
};

class CRqtSpecAbstractSelect : public CRqtSpecTable {
    DECLARE_DYNAMIC(CRqtSpecAbstractSelect)
public:
    CRqtSpecAbstractSelect() = default;
    BOOL IsOnPreservedSide(const CRqtSpecAtomicTable* pTable) const override {
        (void)pTable;
        return FALSE;
    }
    // TRUE when this select groups more finely than pOther and their
    // grouping lists agree (see CRqtSpecSelect).
    virtual BOOL RefinesGrouping(const CRqtSpecSelect* pOther) const = 0;
};

// One select-list entry: slot 0 the expression, slot 1 the name column (a
// reference-kind column node whose text is the column's name).
class CDerivedColumn : public CRqtSpecComposite {
    DECLARE_SERIAL(CDerivedColumn)
public:
    CDerivedColumn() = default;
    // Two slots; the expression at 0; the name at 1, or a new name column
    // "c<n>" from the run's column counter (marked as a large object when
    // the expression is a large-object column).
    void Init(CExpr* pExpression, CExpr* pName);
    CExpr* GetExpression() const;
    void SetExpression(CExpr* pExpression) { SetChild(0, pExpression); }
    CExpr* GetName() const;
    void SetName(CExpr* pName) { SetChild(1, pName); }

    // The expression, " AS " and the name.
    void GenerateSql(CString& text) override;
    void VisitChildren(CRqtTransformationController&, TransformationContext*) override {}
};

// The select list; every child is a CDerivedColumn.
class CRqtSpecProject : public CRqtSpecComposite {
    DECLARE_SERIAL(CRqtSpecProject)
public:
    CRqtSpecProject() = default;

    int GetColumnCount() const { return GetChildCount(); }
    CDerivedColumn* GetColumn(int nIndex) const;
    // Unless bForceNew: the column with an equivalent expression (reused;
    // the expression then stays the caller's). Otherwise a new column over
    // the expression (taken over) and the name (or a generated one); a plain
    // column reference goes before the first large-object column, which
    // moves to the end; anything else is appended.
    CDerivedColumn* AddColumn(CExpr* pExpression, CExpr* pName, BOOL bForceNew, BOOL& rbReused);
    CDerivedColumn* FindColumnByExpression(const CExpr* pExpression) const;
    CDerivedColumn* FindColumnByName(const CExpr* pName) const;
    // TRUE when a column reference equivalent to pExpression occurs inside
    // some column's expression.
    BOOL RefersToEquivalent(const CExpr* pExpression) const;
    // For each column of other in order, a column whose expression and name
    // are both that column's name node (an equivalent column here is
    // reused): the list an enclosing select reads other's select through.
    void CopyAliasesFrom(const CRqtSpecProject& other);
    // pOther has at least as many columns and every expression here is a
    // column reference.
    BOOL IsPlainProjectionOf(const CRqtSpecProject& other) const;

    // The columns, separated by the list comma, the clause separator and
    // the continuation text.
    void GenerateSql(CString& text) override;
    void VisitChildren(CRqtTransformationController&, TransformationContext*) override {}
};

class CRqtSpecSelect : public CRqtSpecAbstractSelect {
    DECLARE_SERIAL(CRqtSpecSelect)
public:
    enum Slot { PROJECTION = 0, FROM_LIST, GROUP_BY, SUMMARY_FILTER, DATA_FILTER, HAVING, ORDER_BY, LOCAL_GROUP_BY };

    CRqtSpecSelect() = default;
    // Eight slots, a new select list at 0 and the FROM list (a new empty
    // one when none is given) at 1.
    void Init(BOOL bDistinct, CRqtSpecJoin* pFromList = nullptr);

    void SetQuery(ISqlOwningQuery* pQuery) { m_pQuery = pQuery; }
    ISqlOwningQuery* GetQuery() const { return m_pQuery; }
    BOOL IsDistinct() const { return m_bDistinct; }
    void SetDistinct(BOOL b) { m_bDistinct = b ? TRUE : FALSE; }
    void SetRunningSortDone() { m_bRunningSortDone = TRUE; }
    BOOL IsRunningSortDone() const { return m_bRunningSortDone; }
    void SetSqlGrouped() { m_bSqlGrouped = TRUE; }
    BOOL IsSqlGrouped() const { return m_bSqlGrouped; }

    CRqtSpecProject* GetProjection() const override;
    CRqtSpecJoin* GetFromList() const;
    CRqtSpecGroupBy* GetGroupBy() const;
    CRqtSpecSummaryFilter* GetSummaryFilter() const;
    CRqtSpecNode* GetSummaryCondition() const;
    CRqtSpecDataFilter* GetDataFilter() const;
    CRqtSpecNode* GetDataCondition() const;
    CRqtSpecHaving* GetHaving() const;
    CRqtSpecOrderBy* GetOrderBy() const;
    CRqtSpecZelGroupBy* GetLocalGroupBy() const;
    BOOL HasLocalGroupBy() const { return GetLocalGroupBy() != nullptr; }
    // Puts a node into a slot (the old one is released).
    void SetSlot(Slot nSlot, CRqtSpecNode* pNode) { SetChild(nSlot, pNode); }

    // The grouping list's level, or 0x7FFF (detail rows) without one.
    WORD GetGroupLevel() const;
    // Reads database tables only.
    BOOL IsFlatSelect() const override { return !ContainsDerivedTable(); }
    // The select that holds this one in a derived table of its FROM list.
    CRqtSpecSelect* GetOuterSelect() const;
    // The select inside the only FROM entry, when that is a derived table.
    virtual CRqtSpecSelect* GetSingleDerivedSelect() const;
    // Some select-list expression contains an aggregate.
    BOOL ProjectsAggregate() const;
    // Some select-list expression contains an aggregate that the program
    // must compute (the database cannot).
    BOOL ProjectsLocalAggregate() const;

    // ---- the aggregates of the select list ----
    // Each collector walks every aggregate of every column expression, in
    // column order, node before operands, nested aggregates included, and
    // appends each aggregate once.
    // Running aggregates the program computes that accumulate in the order
    // the statement delivers its rows.
    void CollectResultOrderAggregates(std::vector<CExprAggr*>& list) const;
    BOOL HasResultOrderAggregate() const;
    // Running aggregates that run over a running-order list of their own
    // which the explicit running-aggregate transformer has not applied yet.
    void CollectOrderedRunningAggregates(std::vector<CExprAggr*>& list) const;
    // Every aggregate that is not a running one.
    void CollectNonRunningAggregates(std::vector<CExprAggr*>& list) const;
    BOOL HasOnlyRunningAggregates() const;

    // Distinct, running-sort done, SQL-grouped and a reserved flag (16 bits
    // each) after the composite part.
    void Serialize(MFCArchive& ar) override;
    void GenerateSql(CString& text) override;

    // ---- the table interface ----
    CDerivedColumn* AddColumn(CExpr* pExpression, CExpr* pName, BOOL bForceNew, BOOL& rbReused) override;
    BOOL ContainsDerivedTable() const override;
    BOOL CollectGroupingSelects(CObList& list) override;
    CExpr* ResolveColumn(const CExpr& nameColumn, CRqtSpecTable*& rpOwner) const override;
    void CollectAtomicTables(CObList& list) override;
    void CollectFromEntries(CObList& list) const override;
    BOOL RefinesGrouping(const CRqtSpecSelect* pOther) const override;

private:
    template <class T>
    T* SlotAs(int nIndex) const;
    template <class Test>
    void CollectColumnAggregates(std::vector<CExprAggr*>& list, Test test) const;

    BOOL m_bDistinct = FALSE;
    BOOL m_bRunningSortDone = FALSE;
    BOOL m_bSqlGrouped = FALSE;
    BOOL m_bReserved = FALSE;
    ISqlOwningQuery* m_pQuery = nullptr;  // not owned, not stored
};

// A stored or typed SQL statement written unchanged ("{" "}" around it with
// the braces flag).
class CRqtSpecOpaqueSelect : public CRqtSpecAbstractSelect {
    DECLARE_SERIAL(CRqtSpecOpaqueSelect)
public:
    CRqtSpecOpaqueSelect();
    void SetSql(const char* lpszText, BOOL bBraces);
    const CString& GetSqlText() const { return m_text; }
    BOOL HasBraces() const { return m_bBraces; }
    // The text (MFC string form), then the braces flag (16 bits).
    void Serialize(MFCArchive& ar) override;
    void GenerateSql(CString& text) override;
    BOOL RefinesGrouping(const CRqtSpecSelect*) const override { return FALSE; }

private:
    CString m_text;
    BOOL m_bBraces = TRUE;
};

// Two selects joined by UNION: slot 0, S, UNION, S, slot 1, S.
class CRqtSpecUnion : public CRqtSpecComposite {
    DECLARE_SERIAL(CRqtSpecUnion)
public:
    CRqtSpecUnion() = default;
    void GenerateSql(CString& text) override;
};

// TRUE when the node is, or holds at any depth, an opaque sub-query.
BOOL ContainsOpaqueSubquery(const CRqtSpecNode* pNode);

// The size reserved for every separate text buffer of a statement.
constexpr int kSqlTextReserve = 65472;
