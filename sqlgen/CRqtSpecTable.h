// The FROM side of a statement: the table interface that every select and
// every FROM item implements, the FROM list (CRqtSpecJoin) whose entries are
// table references, a table reference that is a plain entry or an outer
// join of two sides, the database table node, the derived table through
// which one select reads another, and the correlation name.
//
// Tables are known here only by their SQL text (already quoted by whoever
// made the node), their correlation name and their catalog weight, which
// orders the FROM list.
#pragma once

#include "CRqtSpecNode.h"

class CDerivedColumn;
class CExpr;
class CObList;
class CRqtSpecAtomicTable;
class CRqtSpecProject;
class CRqtSpecSelect;

// The table interface.
class CRqtSpecTable : public CRqtSpecComposite {
    DECLARE_DYNAMIC(CRqtSpecTable)
public:
    CRqtSpecTable() = default;
    // Makes the table's select list offer a column for the expression (see
    // CRqtSpecProject::AddColumn); null for tables without a select list.
    virtual CDerivedColumn* AddColumn(CExpr* pExpression, CExpr* pName, BOOL bForceNew, BOOL& rbReused) {
        (void)pExpression;
        (void)pName;
        (void)bForceNew;
        rbReused = FALSE;
        return nullptr;
    }
    virtual CRqtSpecProject* GetProjection() const { return nullptr; }
    // TRUE when a derived table is reachable through the FROM structure.
    virtual BOOL ContainsDerivedTable() const { return FALSE; }
    // Collects the grouping flat selects below; FALSE when an aggregating
    // select sits above a derived table.
    virtual BOOL CollectGroupingSelects(CObList& list) { (void)list; return TRUE; }
    // The expression behind a derived-column name and, in rpOwner, the
    // select that defines it; null (and a null owner) when there is none.
    virtual CExpr* ResolveColumn(const CExpr& nameColumn, CRqtSpecTable*& rpOwner) const {
        (void)nameColumn;
        rpOwner = nullptr;
        return nullptr;
    }
    // Adds every database table of the FROM structure (nested selects
    // included), each at the head of list.
    virtual void CollectAtomicTables(CObList& list) { (void)list; }
    // TRUE when the table lies on a preserved side of an outer join here.
    virtual BOOL IsOnPreservedSide(const CRqtSpecAtomicTable* pTable) const {
        (void)pTable;
        return FALSE;
    }
    // Appends the entries of the table's own FROM list (selects only).
    virtual void CollectFromEntries(CObList& list) const { (void)list; }
};

class CRqtSpecCorrelation : public CRqtSpecNode {
    DECLARE_SERIAL(CRqtSpecCorrelation)
public:
    CRqtSpecCorrelation() = default;
    void Serialize(MFCArchive& ar) override;
    void GenerateSql(CString& text) override { text += m_name; }
    void SetName(const char* lpszName) { m_name = lpszName; }
    const CString& GetName() const { return m_name; }
    // "D" and the run's derived-table counter, which moves on.
    void SetGeneratedName();

private:
    CString m_name;
};

// One database table: its SQL text, a blank and its correlation name.
class CRqtSpecAtomicTable : public CRqtSpecTable {
    DECLARE_SERIAL(CRqtSpecAtomicTable)
public:
    CRqtSpecAtomicTable() = default;

    // One slot holding a new correlation with that name. When anything
    // throws, the new correlation is freed and the exception goes on.
    void Init(const char* lpszTableText, const char* lpszCorrelationName, int nWeight);
    void InitWithCorrelation(const char* lpszTableText, CRqtSpecCorrelation* pCorrelation, int nWeight);

    // The table text (stored); the weight is not stored (0 after loading).
    void Serialize(MFCArchive& ar) override;
    void GenerateSql(CString& text) override;
    void CollectAtomicTables(CObList& list) override;

    const CString& GetTableText() const { return m_tableText; }
    int GetWeight() const { return m_nWeight; }
    CRqtSpecCorrelation* GetCorrelation() const;
    // Leaves rName unchanged when there is no correlation.
    void GetCorrelationName(CString& rName) const;
    void SetCorrelationName(const char* lpszName);
    // The two table texts are equal (case-sensitive).
    virtual BOOL IsSameTable(const CRqtSpecAtomicTable* pOther) const;

private:
    CString m_tableText;
    int m_nWeight = 0;
};

// A select read as a table: slot 0 the select, slot 1 its correlation with
// a generated name D<n>.
class CRqtSpecDerivedTable : public CRqtSpecTable {
    DECLARE_SERIAL(CRqtSpecDerivedTable)
public:
    CRqtSpecDerivedTable() = default;
    // Two slots: the select, and a new correlation with a generated name.
    void Init(CRqtSpecSelect* pSelect);
    CRqtSpecSelect* GetSelect() const;
    CRqtSpecCorrelation* GetCorrelation() const;
    // The select of the FROM list that holds this derived table, or null.
    CRqtSpecSelect* GetOuterSelect() const;

    // The clause separator, "(", the select, ") " and the correlation name.
    void GenerateSql(CString& text) override;
    CDerivedColumn* AddColumn(CExpr* pExpression, CExpr* pName, BOOL bForceNew, BOOL& rbReused) override;
    CRqtSpecProject* GetProjection() const override;
    BOOL ContainsDerivedTable() const override { return TRUE; }
    BOOL CollectGroupingSelects(CObList& list) override;
    CExpr* ResolveColumn(const CExpr& nameColumn, CRqtSpecTable*& rpOwner) const override;
    void CollectAtomicTables(CObList& list) override;
    BOOL IsOnPreservedSide(const CRqtSpecAtomicTable* pTable) const override;
};

// One entry of a FROM list: a join kind and three slots (0 left side,
// 1 right side, 2 join condition).
//   kind 0: slot 0 alone; its condition belongs to the WHERE clause
//   kind 1: "(" left " LEFT OUTER JOIN " right [" ON " condition] ")"
//   kind 2: kind 1 with the two sides exchanged
//   kind 3: as kind 1 with the full outer join keyword
class CRqtSpecTableReference : public CRqtSpecTable {
    DECLARE_SERIAL(CRqtSpecTableReference)
public:
    enum JoinKind : int { PLAIN = 0, LEFT_OUTER = 1, RIGHT_OUTER = 2, FULL_OUTER = 3 };

    CRqtSpecTableReference() = default;

    // Three slots: left at 0, right at 1, the condition at 2.
    void SetJoin(int nKind, CRqtSpecNode* pLeft, CRqtSpecNode* pCondition, CRqtSpecNode* pRight);
    int GetJoinKind() const { return m_nJoinKind; }

    CRqtSpecNode* GetLeft() const { return SlotOrNull(0); }
    CRqtSpecNode* GetRight() const { return SlotOrNull(1); }
    CRqtSpecNode* GetCondition() const { return SlotOrNull(2); }
    // For a plain entry over a derived table: that table's select.
    virtual CRqtSpecSelect* GetDerivedSelect() const;
    // The select of the FROM list that holds this entry, or null.
    CRqtSpecSelect* GetOuterSelect() const;

    // The join kind as 16 bits.
    void Serialize(MFCArchive& ar) override;
    void GenerateSql(CString& text) override;
    BOOL ContainsDerivedTable() const override;
    BOOL CollectGroupingSelects(CObList& list) override;
    CExpr* ResolveColumn(const CExpr& nameColumn, CRqtSpecTable*& rpOwner) const override;
    void CollectAtomicTables(CObList& list) override;
    BOOL IsOnPreservedSide(const CRqtSpecAtomicTable* pTable) const override;

private:
    CRqtSpecNode* SlotOrNull(int nIndex) const { return nIndex < GetChildCount() ? GetChild(nIndex) : nullptr; }
    CRqtSpecTable* SideOrNull(int nIndex) const;

    int m_nJoinKind = PLAIN;
};

// The FROM list of one select; every child is a table reference. It writes
// no text of its own: the select asks for the FROM text and for the join
// conditions of the WHERE clause separately.
class CRqtSpecJoin : public CRqtSpecComposite {
    DECLARE_SERIAL(CRqtSpecJoin)
public:
    CRqtSpecJoin() = default;

    void GenerateSql(CString& text) override { (void)text; }
    // Single-table entries first, then join entries, each group ordered by
    // weight (stable); entries separated by the list comma, the clause
    // separator and the continuation text.
    void GenerateFromList(CString& text);
    // The conditions of the plain entries, each in parentheses, joined by
    // the AND text; conditions of outer joins are in their ON parts.
    void GenerateJoinConditions(CString& text);

    void AddReferences(const CObList& list) { AddChildren(list); }
    // Appends a plain entry over a new derived table around the select.
    void AddDerivedTable(CRqtSpecSelect* pSelect);
    void RemoveReference(CRqtSpecNode* pEntry) { RemoveChild(pEntry); }
    void CollectAtomicTables(CObList& list);
    BOOL IsOnPreservedSide(const CRqtSpecAtomicTable* pTable) const;
    // Among the derived tables of plain entries, the select that refines
    // pSelect's grouping with the lowest group level (the earlier entry
    // among equals); null when none does.
    CRqtSpecSelect* FindRefiningDerivedSelect(const CRqtSpecSelect* pSelect) const;
    // The select that holds the FROM list (its newest holder), or null.
    CRqtSpecSelect* GetSelect() const;
};
