// CExpr: the abstract base of the SQL expression tree (column references,
// literals, functions, arithmetic, aggregates, conditions, structural
// nodes). A CExpr is a composite request node whose operands are its
// children at fixed indexes, so parent links, release and the writing of
// children come from CRqtSpecComposite.
//
// This file holds the base and the structural nodes the FROM list and join
// conditions need: the parenthesis, the database column reference and the
// opaque text node.
#pragma once

#include "CRqtSpecNode.h"

class CExpr : public CRqtSpecComposite {
    DECLARE_DYNAMIC(CExpr)
public:
    CExpr() = default;

    // The composite part; kind word (16 bits); operand count (16 bits); the
    // two flags (16 bits each); the source column (object reference); the
    // aggregate flag (16 bits, files of build 15161 and later).
    void Serialize(MFCArchive& ar) override;

    int GetKind() const { return m_nKind; }
    void SetKind(int nKind) { m_nKind = nKind; }
    int GetOperandCount() const { return m_nOperandCount; }
    // The operand count and the matching number of child slots.
    void SetOperandCount(int nCount);
    CExpr* GetOperand(int nIndex) const;
    void SetOperand(int nIndex, CExpr* pOperand) { SetChild(nIndex, pOperand); }

    void InitUnary(int nKind, CExpr* a);
    void InitBinary(int nKind, CExpr* a, CExpr* b);
    void InitTernary(int nKind, CExpr* a, CExpr* b, CExpr* c);

    // The query column the node was built for (not owned).
    CObject* GetSourceColumn() const { return m_pSourceColumn; }
    void SetSourceColumn(CObject* pColumn) { m_pSourceColumn = pColumn; }
    BOOL GetFirstFlag() const { return m_bFirstFlag; }
    void SetFirstFlag(BOOL b) { m_bFirstFlag = b; }
    BOOL GetSecondFlag() const { return m_bSecondFlag; }
    void SetSecondFlag(BOOL b) { m_bSecondFlag = b; }
    BOOL GetAggregateFlag() const { return m_bAggregate; }
    void SetAggregateFlag(BOOL b) { m_bAggregate = b; }

    // ---- classification (the base answers) ----
    virtual BOOL IsPredicate() const { return FALSE; }
    virtual BOOL IsScalarValue() const { return TRUE; }
    virtual BOOL IsColumnReference() const { return FALSE; }
    virtual BOOL IsAtomicPredicate() const { return TRUE; }
    virtual BOOL IsConjunction() const { return FALSE; }
    virtual BOOL IsDisjunction() const { return FALSE; }
    virtual BOOL IsAndNode() const { return FALSE; }

private:
    int m_nKind = 0;
    WORD m_nOperandCount = 0;
    BOOL m_bFirstFlag = FALSE;
    BOOL m_bSecondFlag = FALSE;
    CObject* m_pSourceColumn = nullptr;  // not owned
    BOOL m_bAggregate = FALSE;
};

// "(" operand ")".
class CExprParenthesis : public CExpr {
    DECLARE_SERIAL(CExprParenthesis)
public:
    CExprParenthesis() = default;
    void Init(CExpr* pNode) { InitUnary(1, pNode); }
    void GenerateSql(CString& text) override;
    BOOL IsPredicate() const override;
    BOOL IsScalarValue() const override;
};

// Writes the SQL reference of the column that a column node's address
// stands for. The catalog installs one; this library knows columns only
// through their owned address objects.
class ISqlColumnResolver {
public:
    virtual ~ISqlColumnResolver() = default;
    // The column's SQL reference text appended to rText; FALSE when the
    // address no longer leads to a column.
    virtual BOOL WriteColumnSql(CObject* pAddress, CString& rText) = 0;
};
// Installs the resolver (not owned; null removes it); answers the previous.
ISqlColumnResolver* SetSqlColumnResolver(ISqlColumnResolver* pResolver);
ISqlColumnResolver* GetSqlColumnResolver();

// A reference to a database column.
class CExprDbCol : public CExpr {
    DECLARE_SERIAL(CExprDbCol)
public:
    // The text written when the column is gone.
    static constexpr const char* kMissingColumnText = "<Missing CatFile Column>";

    CExprDbCol();
    ~CExprDbCol() override;

    // Kind 'R', the text and the address (taken over when given).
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
    void SetTextMode(BOOL b) { m_bTextMode = b; }
    BOOL GetOtherTypeFlag() const { return m_bOtherType; }
    void SetOtherTypeFlag(BOOL b) { m_bOtherType = b; }

    // With an empty text or text mode 0 the text is rebuilt from the address
    // first ("<Missing CatFile Column>" when it leads nowhere).
    void GenerateSql(CString& text) override;
    void Serialize(MFCArchive& ar) override;
    BOOL IsColumnReference() const override { return TRUE; }

private:
    void TakeAddress(CObject* pAddress);

    CString m_text;
    CObject* m_pAddress = nullptr;  // owned
    BOOL m_bOtherType = FALSE;
    BOOL m_bTextMode;
};

// The process-wide text mode of new column nodes (initially 1); answers the
// previous default.
BOOL SetDbColTextMode(BOOL bMode);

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
    BOOL GetContainsFunction() const { return m_bContainsFunction; }
    void SetContainsFunction(BOOL b) { m_bContainsFunction = b; }

    void GenerateSql(CString& text) override { text += m_sqlText; }
    void Serialize(MFCArchive& ar) override;
    BOOL IsColumnReference() const override { return TRUE; }

private:
    BOOL m_bContainsFunction = FALSE;
    CString m_sqlText;
    CString m_compareText;
    BOOL m_bComplete = FALSE;
};
