// Tokens that give an expression structure or tie it to other objects: the
// null value, the end-of-expression marker, the value reference, the
// editor's placeholder, the argument placeholder of function definitions,
// the break-for clause, the prefilter option and the bases of the break
// option and of the metadata reference.
#pragma once

#include "AtExprToken.h"
#include "CollLists.h"
#include "ExprEnvironment.h"

// Null value of a given data type (0: untyped).
class AtExprNull : public AtExprToken {
    DECLARE_SERIAL(AtExprNull)
public:
    explicit AtExprNull(int type = 0);
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    void SerializeValue(MFCArchive& ar) override;
};

// The parser's end marker; an expression never stores one.
class AtExprEOExpr : public AtExprToken {
    DECLARE_SERIAL(AtExprEOExpr)
public:
    AtExprEOExpr();
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};

// Reference to a value. The token holds one reference of the value (the
// value made for it is taken over; ReplaceValues adds a reference for a
// shared one) and releases it with itself.
class AtExprAtValue : public AtExprToken {
    DECLARE_SERIAL(AtExprAtValue)
public:
    AtExprAtValue();
    // Takes over value (may be null).
    explicit AtExprAtValue(AtValue* value);
    ~AtExprAtValue() override;

    AtValue* GetValue() const { return m_value; }
    AtValue* GetReferencedValue() const override { return m_value; }
    const CString& GetNameText() const { return m_nameText; }

    size_t GetMemorySize() const override;
    BOOL GetText(CString& text, const void* context) const override;
    void GetDisplayText(CString& text) const override;
    void GetDefinitionText(CString& text) const override;
    void GetHelpText(CString& text) const override;
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    BOOL IsEqual(const AtExprToken& other) const override;
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;

private:
    void SerializePayload(MFCArchive& ar);
    CString ReferenceName() const;
    AtValue* m_value = nullptr;
    CString m_nameText;
};

// The editor's placeholder for an operand still to be supplied; stored as
// a whole object.
class AtExprPlaceHolder : public AtExprToken {
    DECLARE_SERIAL(AtExprPlaceHolder)
public:
    AtExprPlaceHolder();
    // Copies the texts and the pointers of the bound tokens (not owned).
    AtExprPlaceHolder(const CString& name, const CString& help, const CObList* tokens, WORD number);
    ~AtExprPlaceHolder() override;

    void SetDataType(int type) override;
    BOOL GetText(CString& text, const void* context) const override;
    void GetHelpText(CString& text) const override { text = m_helpText; }
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
    BOOL IsEqual(const AtExprToken& other) const override;
    void Serialize(MFCArchive& ar) override;

    const CString& GetNameText() const { return m_nameText; }
    WORD GetNumber() const { return m_number; }
    CObList& GetBoundTokens() { return m_boundTokens; }

private:
    void ReleaseReadTokens();
    CObList m_boundTokens;
    // Tokens that a read created belong to the placeholder; tokens handed
    // to the constructor belong to their maker.
    bool m_ownsBoundTokens = false;
    CString m_nameText;
    CString m_helpText;
    WORD m_number = 0;
};

// Argument n of a function definition (the "^n" form).
class AtExprArgumentPlaceHolder : public AtExprToken {
    DECLARE_SERIAL(AtExprArgumentPlaceHolder)
public:
    AtExprArgumentPlaceHolder();
    int GetArgumentNumber() const { return m_argumentNumber; }
    void SetArgumentNumber(int n) { m_argumentNumber = n; }
    CExpr* GetBoundNode() const { return m_boundNode; }
    void SetBoundNode(CExpr* node) { m_boundNode = node; }

    BOOL GetText(CString& text, const void* context) const override;
    // A copy of the bound node (the tree it goes into owns its nodes; the
    // bound node stays with whoever bound it); null when none is bound.
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;

private:
    int m_argumentNumber = 0;
    CExpr* m_boundNode = nullptr;   // not owned
};

// Base of the break-for clause.
class AtExprBreakClauseToken : public AtExprToken {
    DECLARE_DYNAMIC(AtExprBreakClauseToken)
public:
    using AtExprToken::AtExprToken;
    BOOL IsBreakClause() const override { return TRUE; }
    virtual WORD GetOptionFlag() const = 0;
    // A new column-list node over the given nodes, in order.
    virtual CExpr* BuildBreakList(CObArray& nodes) = 0;
};

class AtExprBreakFor : public AtExprBreakClauseToken {
    DECLARE_SERIAL(AtExprBreakFor)
public:
    AtExprBreakFor();
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
    WORD GetOptionFlag() const override { return 1; }
    CExpr* BuildBreakList(CObArray& nodes) override;
};

// Base of the break option report.
class AtExprAggrBreakOptionToken : public AtExprToken {
    DECLARE_DYNAMIC(AtExprAggrBreakOptionToken)
public:
    using AtExprToken::AtExprToken;
    BOOL IsBreakOption() const override { return TRUE; }
    virtual WORD GetOptionFlag() const = 0;
};

class AtExprPrefilter : public AtExprToken {
    DECLARE_SERIAL(AtExprPrefilter)
public:
    AtExprPrefilter();
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};

// Base of the catalog metadata reference: the metadata id, and the object
// it names once resolved in the current catalog (not owned).
class AtExprMetaToken : public AtExprToken {
    DECLARE_DYNAMIC(AtExprMetaToken)
public:
    using AtExprToken::AtExprToken;
    BOOL GetText(CString& text, const void* context) const override;
    void GetDisplayText(CString& text) const override;
    void GetDefinitionText(CString& text) const override;
    void GetHelpText(CString& text) const override;
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;
    virtual IExprMetaObject* GetMetaObject() const { return nullptr; }

    IExprMetaObject* ResolveMetaObject() const;
    const ExprMetaId& GetMetaId() const { return m_metaId; }

protected:
    mutable IExprMetaObject* m_meta = nullptr;
    ExprMetaId m_metaId;
};
