// The nodes a select holds in slots 2 to 7: the data and summary filters,
// the SQL grouping list, the local grouping the program computes itself,
// the having condition, the sort key and the order-by list, with the
// operations on orderings that the transformers use.
#pragma once

#include <vector>

#include "CExprStructural.h"
#include "CRqtSpecNode.h"

class CRqtSpecSelect;

// The detail condition (slot 4): slot 0 holds the condition; the select
// puts it in parentheses.
class CRqtSpecDataFilter : public CRqtSpecComposite {
    DECLARE_SERIAL(CRqtSpecDataFilter)
public:
    CRqtSpecDataFilter() = default;
    void SetCondition(CRqtSpecNode* pCondition) { SetSingleChild(pCondition); }
    CRqtSpecNode* GetCondition() const { return GetChildCount() > 0 ? GetChild(0) : nullptr; }
};

// The summary condition (slot 3), with the flag of the summary-filter
// transformer (16 bits after the composite part).
class CRqtSpecSummaryFilter : public CRqtSpecComposite {
    DECLARE_SERIAL(CRqtSpecSummaryFilter)
public:
    CRqtSpecSummaryFilter() = default;
    void SetCondition(CRqtSpecNode* pCondition) { SetSingleChild(pCondition); }
    CRqtSpecNode* GetCondition() const { return GetChildCount() > 0 ? GetChild(0) : nullptr; }
    void SetHandled(BOOL b) { m_bHandled = b ? TRUE : FALSE; }
    BOOL IsHandled() const { return m_bHandled; }
    void Serialize(MFCArchive& ar) override;

private:
    BOOL m_bHandled = FALSE;
};

// The SQL grouping list (slot 2): an expression list that writes "GROUP BY "
// and its items only with its output flag, and nothing for a grand total.
class CRqtSpecGroupBy : public CExprColList {
    DECLARE_SERIAL(CRqtSpecGroupBy)
public:
    CRqtSpecGroupBy() = default;
    void SetOutput(BOOL b) { m_bOutput = b ? TRUE : FALSE; }
    BOOL GetOutput() const { return m_bOutput; }
    void SetGrandTotal(BOOL b) { m_bGrandTotal = b ? TRUE : FALSE; }
    BOOL IsGrandTotal() const { return m_bGrandTotal; }
    // 0 for a grand total, 0x7FFF without grouping expressions, else their
    // number.
    WORD GetGroupLevel() const;
    BOOL HasNoGroupColumns() const { return GetOperandCount() == 0 && !m_bGrandTotal; }
    // The grouping expressions become deep copies of the list's operands.
    void CopyColumnsFrom(const CExpr& list) { CopyItems(list); }

    void GenerateSql(CString& text) override;
    // The node part, then the output and grand-total flags (16 bits each).
    void Serialize(MFCArchive& ar) override;

private:
    BOOL m_bOutput = FALSE;
    BOOL m_bGrandTotal = FALSE;
};

// The grouping the program computes on fetched rows (slot 7): its grouping
// expressions, the query columns they stand for and the columns the data
// filter uses (neither list owned), and the value of governor setting 2.
class CRqtSpecZelGroupBy : public CRqtSpecGroupBy {
    DECLARE_SERIAL(CRqtSpecZelGroupBy)
public:
    CRqtSpecZelGroupBy() = default;
    std::vector<CObject*>& GetGroupingColumns() { return m_groupingColumns; }
    const std::vector<CObject*>& GetGroupingColumns() const { return m_groupingColumns; }
    std::vector<CObject*>& GetFilterColumns() { return m_filterColumns; }
    const std::vector<CObject*>& GetFilterColumns() const { return m_filterColumns; }
    void SetOuterJoinValue(int nValue) { m_nOuterJoinValue = nValue; }
    int GetOuterJoinValue() const { return m_nOuterJoinValue; }

    // The node part; the value (16 bits); the two lists as a 16-bit count
    // and each column. The columns are addresses of this process: in-memory
    // copies carry them, files hold empty lists (addresses that older files
    // hold are skipped).
    void Serialize(MFCArchive& ar) override;

private:
    std::vector<CObject*> m_groupingColumns;  // not owned
    std::vector<CObject*> m_filterColumns;    // not owned
    int m_nOuterJoinValue = 0;
};

// The having condition (slot 5): "HAVING " and the condition.
class CRqtSpecHaving : public CRqtSpecComposite {
    DECLARE_SERIAL(CRqtSpecHaving)
public:
    CRqtSpecHaving() = default;
    void SetCondition(CRqtSpecNode* pCondition) { SetSingleChild(pCondition); }
    CRqtSpecNode* GetCondition() const { return GetChildCount() > 0 ? GetChild(0) : nullptr; }
    void GenerateSql(CString& text) override;
};

// Sort directions: 1 ascending, 2 descending, 0 not specified yet.
enum SortDirection : int { SORT_UNSPECIFIED = 0, SORT_ASCENDING = 1, SORT_DESCENDING = 2 };
int InvertSortDirection(int nDirection);
BOOL AreDirectionsCompatible(int a, int b);

// One sort key: slot 0 the expression; the direction (16 bits after the
// composite part). Written as the expression and " ASC" for direction 1,
// else " DESC".
class CRqtSpecSortSpec : public CRqtSpecComposite {
    DECLARE_SERIAL(CRqtSpecSortSpec)
public:
    CRqtSpecSortSpec() = default;
    void Init(CExpr* pExpression, int nDirection);
    // Over a new reference-kind column node with that name.
    void InitWithName(const char* lpszName, int nDirection);
    CExpr* GetExpression() const;
    void SetExpression(CExpr* pExpression) {
        if (GetChildCount() == 0) SetChildCount(1);
        SetChild(0, pExpression);
    }
    int GetDirection() const { return m_nDirection; }
    void SetDirection(int nDirection) { m_nDirection = nDirection; }
    // Both expressions present and equivalent, and the same direction.
    BOOL IsEquivalentTo(const CRqtSpecSortSpec& other) const;

    void GenerateSql(CString& text) override;
    void Serialize(MFCArchive& ar) override;

private:
    int m_nDirection = SORT_ASCENDING;
};

// The ordering of a select (slot 6): its keys separated by the list comma;
// the select writes "ORDER BY " before it.
class CRqtSpecOrderBy : public CRqtSpecComposite {
    DECLARE_SERIAL(CRqtSpecOrderBy)
public:
    CRqtSpecOrderBy() = default;
    // One slot per entry, slot i holding entry i (taken over).
    void SetSpecs(const std::vector<CRqtSpecSortSpec*>& specs);
    void AddSpec(CRqtSpecSortSpec* pSpec) { AddChild(pSpec); }
    int GetSpecCount() const { return GetChildCount(); }
    CRqtSpecSortSpec* GetSpec(int nIndex) const;
    // The same number of keys, each equivalent to the key at its index.
    BOOL IsEquivalentTo(const CRqtSpecOrderBy& other) const;
    // Agreement on the common prefix with other: a missing key is appended
    // as a copy of other's, an unspecified direction takes other's; FALSE at
    // the first key whose expression or direction disagrees (keys changed
    // before it stay).
    BOOL MergeWith(const CRqtSpecOrderBy& other);
    // The same against a list of expressions: missing keys are appended
    // over copies of the items with direction 0.
    BOOL MergeWithColumns(const CExpr& list);
    // Every key, naming a column of the select's list, is replaced by the
    // column that orders that column's expression and the direction that
    // results; FALSE at the first key without one (keys before it stay).
    BOOL TranslateThroughSelect(const CRqtSpecSelect& select);

    void GenerateSql(CString& text) override;
    void VisitChildren(CRqtTransformationController&, TransformationContext*) override {}
};
