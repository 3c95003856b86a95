// The structural SQL nodes: they carry no arithmetic or logic of their own
// but hold other nodes together or reach outside the expression - a
// parenthesis, the two conditional forms, a database column reference,
// lists of columns and values, the group specification of the grouping
// analysis, SQL text taken unchanged, a sub-query, a node standing for a
// query column, and the mark of an expression that could not be converted.
#pragma once

#include <vector>

#include "CExpr.h"
#include "CollArrays.h"

class CObList;

// "(" operand ")" (kind 1).
class CExprParenthesis : public CExpr {
    DECLARE_SERIAL(CExprParenthesis)
public:
    CExprParenthesis() = default;
    void Init(CExpr* pNode) { InitUnary(1, pNode); }

    void GenerateSql(CString& text) override;
    // The node rule, or the operand's IsEquivalent(pOther).
    BOOL IsEquivalent(const CExpr* pOther) const override;
    // The questions below are answered by the operand (FALSE, null or
    // nothing without one).
    BOOL IsPredicate() const override;
    BOOL IsScalarValue() const override;
    BOOL IsConstant() const override;
    BOOL IsNegativeConstant() const override;
    BOOL IsPlainAggregate() const override;
    BOOL ContainsAggregate() const override;
    BOOL IsAtomicPredicate() const override;
    CExpr* RemoveNot() const override;
    CExpr* Negate() const override;
    CExpr* ToConjunctiveForm() const override;
    BOOL NeedsDistribution() const override;
    BOOL IsConjunction() const override;
    void CollectConjuncts(CObList& list) const override;
    void CollectDisjuncts(CObList& list) const override;
    const CExpr* FindOrderingColumn(int nDirection, int& rnOutDirection) const override;
};

// CASE WHEN condition THEN value ... [ELSE else value] END (kind 2), or its
// decode form where the database reads one (SqlDecode.h).
// Operand 0 is the else value (may be null); then (condition, value) pairs.
class CExprIfCase : public CExpr {
    DECLARE_SERIAL(CExprIfCase)
public:
    CExprIfCase() = default;
    // The else value (may be null) and the pairs in order, taken over.
    void Init(CExpr* pElse, const CObArray& pairs);
    void GenerateSql(CString& text) override;
};

// CASE value WHEN match THEN result ... [ELSE default] END (kind 3), or
// decode( value, match, result ..., default ) (SqlDecode.h).
// Operand 0 the looked-up value, 1 the default (may be null), then
// (match, result) pairs.
class CExprLookupCase : public CExpr {
    DECLARE_SERIAL(CExprLookupCase)
public:
    CExprLookupCase() = default;
    void Init(CExpr* pValue, CExpr* pDefault, const CObArray& pairs);
    void GenerateSql(CString& text) override;
};

// Writes and judges the columns that column nodes name by their owned
// address objects. The catalog installs one at start-up; this library knows
// columns only through those addresses.
class ISqlColumnResolver {
public:
    virtual ~ISqlColumnResolver() = default;
    // The column's SQL reference text appended to rText; FALSE when the
    // address no longer leads to a column.
    virtual BOOL WriteColumnSql(CObject* pAddress, CString& rText) = 0;
    // The column's data-type number (1 to 8); 0 when unknown.
    virtual int GetColumnDataType(CObject* pAddress) = 0;
    // TRUE when the two addresses name the same column.
    virtual BOOL IsSameColumn(CObject* pAddress, CObject* pOther) = 0;
    // The metadata table that holds the column, or null.
    virtual CObject* GetColumnTable(CObject* pAddress) = 0;
};
// Installs the process's resolver (not owned; null removes it); answers the
// previous. Start-up only: the threads read it without a lock.
ISqlColumnResolver* SetSqlColumnResolver(ISqlColumnResolver* pResolver);
// The resolver of the calling thread's work: the innermost
// SqlColumnResolverScope's (a catalog session's run or generation makes its
// session's resolver current so), else the installed one; null when none.
ISqlColumnResolver* GetSqlColumnResolver();

// Makes pResolver the calling thread's resolver for the lifetime of the
// scope (null: the installed one); other threads do not see it.
class SqlColumnResolverScope {
public:
    explicit SqlColumnResolverScope(ISqlColumnResolver* pResolver);
    ~SqlColumnResolverScope();
    SqlColumnResolverScope(const SqlColumnResolverScope&) = delete;
    SqlColumnResolverScope& operator=(const SqlColumnResolverScope&) = delete;

private:
    ISqlColumnResolver* m_pPrevious;
};

// A reference to a database column (kind 'R'), or, with a name text, a
// column that writes its name (select-list names, derived-table columns).
class CExprDbCol : public CExpr {
    DECLARE_SERIAL(CExprDbCol)
public:
    CExprDbCol();
    ~CExprDbCol() override;

    // Kind 'R', the text and the address (taken over when given); the
    // other-type flag when the address names a column of type 8.
    void Init(const char* lpszText, CObject* pAddress);
    void InitText(const char* lpszText);
    void InitAddress(CObject* pAddress) { Init("", pAddress); }
    // The text and the address (owned from now on).
    void SetColumnText(const char* lpszText, CObject* pAddress);
    // The address (owned); the column is resolved from it when SQL is written.
    void SetColumnAddress(CObject* pAddress);

    const CString& GetColumnText() const { return m_text; }
    CObject* GetAddress() const { return m_pAddress; }
    BOOL GetTextMode() const { return m_bTextMode; }
    void SetTextMode(BOOL b) { m_bTextMode = b ? TRUE : FALSE; }
    BOOL GetOtherTypeFlag() const { return m_bOtherType; }
    void SetOtherTypeFlag(BOOL b) { m_bOtherType = b ? TRUE : FALSE; }
    // A large-object column: one of the other type (no scalar operations).
    BOOL IsLargeObject() const { return m_bOtherType; }

    // With an empty text or text mode 0 the text is rebuilt from the
    // address first; an address that leads to no column is an error
    // (CSqlGenerationError), never a made-up name in the statement.
    void GenerateSql(CString& text) override;
    void Serialize(MFCArchive& ar) override;
    BOOL IsColumnReference() const override { return TRUE; }
    // Same class; both texts non-empty: equal texts; else both addresses
    // the same column.
    BOOL IsEquivalent(const CExpr* pOther) const override;
    // The first FROM entry that resolves this name as a derived column
    // gives the derived select's expression, copied over that select's own
    // FROM entries; otherwise a deep copy.
    CExpr* CloneWith(const CObList& entries) const override;
    const CExpr* FindOrderingColumn(int nDirection, int& rnOutDirection) const override;
    int CollectColumns(CObList& list) const override;
    // The column's type; 2 without an address.
    int GetSqlDataType() const override;

private:
    void TakeAddress(CObject* pAddress);

    CString m_text;
    CObject* m_pAddress = nullptr;  // owned
    BOOL m_bOtherType = FALSE;
    BOOL m_bTextMode;
};

// This thread's text mode of new column nodes (initially 1; a query column
// switches it off while it collects values); answers the previous. Per
// thread, so a drill never changes the value-fetch worker's SQL.
BOOL SetDbColTextMode(BOOL bMode);

// A list of expressions (kind 'S'): for-lists, at-lists, grouping lists.
class CExprColList : public CExpr {
    DECLARE_SERIAL(CExprColList)
public:
    CExprColList() { SetKind('S'); }
    // The operand count and deep copies of the list node's operands.
    void CopyItems(const CExpr& list);
    // The operand count and the list's nodes in order, taken over.
    void SetItems(const CObList& items);
    int GetItemCount() const { return GetOperandCount(); }
    CExpr* GetItem(int nIndex) const { return GetOperand(nIndex); }

    virtual BOOL IsStarList() const { return FALSE; }
    virtual BOOL IsResolved() const { return TRUE; }

    // The items separated by the list comma, without blanks.
    void GenerateSql(CString& text) override;
    BOOL IsScalarValue() const override { return FALSE; }
    // Both lists resolved, the same count, item by item both null or
    // equivalent.
    BOOL IsEquivalent(const CExpr* pOther) const override;
};

// A list that stands for "all columns" until it is resolved (kind 'T').
class CExprColListStar : public CExprColList {
    DECLARE_SERIAL(CExprColListStar)
public:
    CExprColListStar() { SetKind('T'); }
    BOOL IsStarList() const override { return TRUE; }
    BOOL IsResolved() const override { return m_bResolved; }
    // Resolved already: answers this node. Otherwise copies the list's items,
    // becomes resolved and answers null.
    CExpr* Resolve(const CExpr& list);
    // The node part, then the resolved flag (16 bits); reports older than
    // build 15129 have none (resolved).
    void Serialize(MFCArchive& ar) override;

private:
    BOOL m_bResolved = FALSE;
};

// The values of an IN list (kind 'U'): "(" items ")".
class CExprInValueList : public CExprColList {
    DECLARE_SERIAL(CExprInValueList)
public:
    CExprInValueList() { SetKind('U'); }
    void Init(const CObList& items) {
        SetItems(items);
        SetKind('U');
    }
    void GenerateSql(CString& text) override;
};

// One grouping that an expression needs: the grouping expressions (the
// operands, copies) and the nodes found at that grouping. It starts
// inactive, so replacements in the tree never reach into it.
class CSqlGroupSpec : public CExprColList {
    DECLARE_SERIAL(CSqlGroupSpec)
public:
    // A node found at the grouping (the nodes belong to the analysed tree).
    struct FoundItem {
        BOOL bTopLevel = FALSE;        // found without an enclosing aggregate
        CExpr* pNode = nullptr;        // not owned
        BOOL bFromAggregate = FALSE;
        CExpr* pEnclosing = nullptr;   // the enclosing aggregate, not owned
    };

    CSqlGroupSpec();
    // Grouping expressions copied from the list's items.
    explicit CSqlGroupSpec(const CExpr& list);
    ~CSqlGroupSpec() override;

    const std::vector<FoundItem>& GetFound() const { return m_found; }
    std::vector<FoundItem>& GetFound() { return m_found; }
    void AddFoundAtHead(const FoundItem& item) { m_found.insert(m_found.begin(), item); }
    void ClearFound() { m_found.clear(); }
    // A copy of each found item of spec, each added at the head.
    void CopyFoundFrom(const CSqlGroupSpec& spec);
    BOOL HasAggregateItem() const;
    // No grouping expressions and an item from an aggregate: a grand total.
    BOOL HasReportScope() const { return GetOperandCount() == 0 && HasAggregateItem(); }
    BOOL IsGroupLevelSpec() const { return GetOperandCount() > 0 || HasReportScope(); }
    // 0 for report scope, else the number of grouping expressions, or 32767
    // (detail rows) when there are none.
    WORD GetLevel() const;

private:
    std::vector<FoundItem> m_found;
};

// SQL text taken unchanged (kind 81).
class CExprOpaque : public CExpr {
    DECLARE_SERIAL(CExprOpaque)
public:
    CExprOpaque() { SetKind(81); }
    // Kind 81, the SQL and comparison texts, the complete-text flag; answers
    // the flag.
    BOOL SetSqlText(const char* lpszText, BOOL bComplete);
    BOOL IsComplete() const { return m_bComplete; }
    const CString& GetSqlText() const { return m_sqlText; }
    const CString& GetCompareText() const { return m_compareText; }
    BOOL GetContainsFunction() const { return m_bContainsFunction; }
    void SetContainsFunction(BOOL b) { m_bContainsFunction = b ? TRUE : FALSE; }

    void GenerateSql(CString& text) override { text += m_sqlText; }
    // The node part, the SQL text, the comparison text, the complete-text
    // flag (16 bits); the contains-function flag is not stored.
    void Serialize(MFCArchive& ar) override;
    BOOL IsColumnReference() const override { return TRUE; }
    // Of this node's class with equal comparison texts.
    BOOL IsEquivalent(const CExpr* pOther) const override;

protected:
    void SetTexts(const char* lpszText, const char* lpszCompareText);

private:
    BOOL m_bContainsFunction = FALSE;
    CString m_sqlText;
    CString m_compareText;
    BOOL m_bComplete = FALSE;
};

// A sub-query inside a condition (kind 93): "(" text ")".
class CExprOpaqueSubquery : public CExprOpaque {
    DECLARE_SERIAL(CExprOpaqueSubquery)
public:
    CExprOpaqueSubquery() { SetKind(93); }
    void Init(const char* lpszText, const char* lpszCompareText);
    void GenerateSql(CString& text) override;
};

// Stands for a query column until that column's own node is needed (kind
// 101); the source column is the column it stands for.
class CExprDeferred : public CExpr {
    DECLARE_SERIAL(CExprDeferred)
public:
    CExprDeferred() { SetKind(101); }
    explicit CExprDeferred(CObject* pQueryColumn);
    // The column's cached node (not owned), or null.
    CExpr* Resolve() const;

    // The column's node writes the text; a column without a node is an
    // error (CSqlGenerationError), never an empty piece of SQL.
    void GenerateSql(CString& text) override;
    BOOL IsPredicate() const override;
    BOOL IsScalarValue() const override;
    BOOL IsConstant() const override;
    BOOL IsNegativeConstant() const override;
    BOOL IsPlainAggregate() const override;
    BOOL IsAtomicPredicate() const override;
    CExpr* CloneWith(const CObList& entries) const override;
    CExpr* RemoveNot() const override;
    CExpr* Negate() const override;
    CExpr* ToConjunctiveForm() const override;
    void CollectConjuncts(CObList& list) const override;
    void CollectDisjuncts(CObList& list) const override;
    BOOL IsDisjunction() const override;
    BOOL IsAndNode() const override;
    const CExpr* FindOrderingColumn(int nDirection, int& rnOutDirection) const override;
    BOOL ContainsAggregate() const override { return FALSE; }
    BOOL IsColumnReference() const override { return TRUE; }
    // Same query column by identifier, or equivalent resolved nodes.
    BOOL IsEquivalent(const CExpr* pOther) const override;
    int CollectColumns(CObList& list) const override;
    int GetSqlDataType() const override { return SqlDataTypeOf(Resolve()); }
};

// What the conversion of an expression yields when the expression cannot be
// turned into SQL: an empty opaque node whose complete-text flag is clear.
// Callers test for it (IsFailedConversion) and report the expression;
// writing it into a statement is an error (CSqlGenerationError), so a
// condition can never silently vanish from the SQL.
class CExprFailedConversion : public CExprOpaque {
    DECLARE_SERIAL(CExprFailedConversion)
public:
    CExprFailedConversion() { SetSqlText("", FALSE); }
    // With the text of the expression that failed (for the message).
    explicit CExprFailedConversion(const CString& expressionText) : m_expressionText(expressionText) {
        SetSqlText("", FALSE);
    }
    const CString& GetExpressionText() const { return m_expressionText; }
    void GenerateSql(CString& text) override;
    // The opaque part, then the expression's text.
    void Serialize(MFCArchive& ar) override;

private:
    CString m_expressionText;
};

// TRUE when the node is, or holds, the result of a failed conversion.
BOOL IsFailedConversion(const CExpr* pNode);
