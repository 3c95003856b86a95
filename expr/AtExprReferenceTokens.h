// Punctuation, the conditional words, and the tokens that refer to
// something outside the expression: a catalog metadata column, the current
// user, a piece of database text passed through unchanged, a piece of
// typed-in SQL, and a database function called by name.
#pragma once

#include "AtExprFunctionTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprToken.h"
#include "ExprTokenClassMacros.h"
#include "ExprTokenIds.h"

class AtExprLeftParenthesis : public AtExprToken {
    DECLARE_SERIAL(AtExprLeftParenthesis)
public:
    AtExprLeftParenthesis() : AtExprToken(ExprTokenRowOf(TokId::LeftParen)) {}
    // A parenthesis node around the first operand.
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
};

class AtExprRightParenthesis : public AtExprToken {
    DECLARE_SERIAL(AtExprRightParenthesis)
public:
    AtExprRightParenthesis() : AtExprToken(ExprTokenRowOf(TokId::RightParen)) {}
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};

class AtExprComma : public AtExprToken {
    DECLARE_SERIAL(AtExprComma)
public:
    AtExprComma() : AtExprToken(ExprTokenRowOf(TokId::Comma)) {}
    // The first character of the user's list separator, else the comma
    // word; no blanks.
    BOOL GetText(CString& text, const void* context) const override;
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};

class AtExprConditionalToken : public AtExprToken {
    DECLARE_DYNAMIC(AtExprConditionalToken)
public:
    using AtExprToken::AtExprToken;
};

class AtExprConditionalIf : public AtExprConditionalToken {
    DECLARE_SERIAL(AtExprConditionalIf)
public:
    AtExprConditionalIf() : AtExprConditionalToken(ExprTokenRowOf(TokId::If)) {}
    // An if-case node over (condition, value) pairs; with flag 1 the last
    // operand is the else value.
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
};

class AtExprConditionalThen : public AtExprConditionalToken {
    DECLARE_SERIAL(AtExprConditionalThen)
public:
    AtExprConditionalThen() : AtExprConditionalToken(ExprTokenRowOf(TokId::Then)) {}
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};

class AtExprConditionalElse : public AtExprConditionalToken {
    DECLARE_SERIAL(AtExprConditionalElse)
public:
    AtExprConditionalElse() : AtExprConditionalToken(ExprTokenRowOf(TokId::Else)) {}
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};

// Reference to a database column of the catalog's metadata.
class AtExprAtColumnMeta : public AtExprMetaToken {
    DECLARE_SERIAL(AtExprAtColumnMeta)
public:
    AtExprAtColumnMeta();
    // Takes the column's id, and its value type as data type and result.
    explicit AtExprAtColumnMeta(IExprMetaObject* column);
    IExprMetaObject* GetMetaObject() const override { return ResolveMetaObject(); }
    BOOL IsEqual(const AtExprToken& other) const override;
    // The column node of the referenced column (made by the catalog through
    // the expression environment); null when the column cannot be resolved.
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;

private:
    void TakeTypeFromColumn();
};

// The user name of the current database logon.
class AtExprUserID : public AtExprToken {
    DECLARE_SERIAL(AtExprUserID)
public:
    AtExprUserID();
    // With a context: the user name last resolved; without: the token word.
    BOOL GetText(CString& text, const void* context) const override;
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;
    const CString& GetUserName() const { return m_userName; }

private:
    CString m_userName;
};

// Database text written into the SQL between braces.
class AtExprDatabasePassThroughToken : public AtExprToken {
    DECLARE_SERIAL(AtExprDatabasePassThroughToken)
public:
    AtExprDatabasePassThroughToken();
    explicit AtExprDatabasePassThroughToken(const CString& text);
    BOOL GetText(CString& text, const void* context) const override;
    // An opaque node writing "{" text "}" (not complete text).
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;
    const CString& GetDatabaseText() const { return m_text; }
    void SetDatabaseText(const CString& text) { m_text = text; }

private:
    CString m_text;
};

// A piece of typed-in SQL text of a query whose statement the user typed.
class AtTypeInSqlToken : public AtExprToken {
    DECLARE_SERIAL(AtTypeInSqlToken)
public:
    AtTypeInSqlToken();
    explicit AtTypeInSqlToken(const CString& text);
    void SetText(const CString& text) { m_text = text; }
    const CString& GetSqlText() const { return m_text; }
    BOOL GetText(CString& text, const void* context) const override;
    BOOL IsEqual(const AtExprToken& other) const override;
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
    // An opaque request node that writes the text unchanged.
    CRqtSpecNode* BuildLeafRequestNode() override;
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;

private:
    CString m_text;
};

// A database function called by name, without a definition. An expression
// holding one is not type-checked.
class AtExprDatabasePassThroughFunctionToken : public AtExprFunctionToken {
    DECLARE_SERIAL(AtExprDatabasePassThroughFunctionToken)
public:
    AtExprDatabasePassThroughFunctionToken();
    explicit AtExprDatabasePassThroughFunctionToken(const CString& name);
    const CString& GetFunctionName() const { return m_name; }
    // The name goes into SQL as it stands: only a plain identifier,
    // optionally qualified ([A-Za-z_][A-Za-z0-9_.]*), is ever written.
    static BOOL IsValidFunctionName(const CString& name);
    // An opaque node with the text name(arg,arg...), the arguments written
    // as SQL; the operand nodes are consumed. Null for a name that is not
    // valid (a stored expression is outside input).
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;

private:
    CString m_name;
};
