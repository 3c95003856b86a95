/*
 * Turns reference and punctuation tokens of an expression into display text, request nodes and
 * archived data. GetText gives the text, with some tokens answering from their own members and
 * others from the environment or string resources. BuildRequestNode takes operand nodes that are
 * already built and returns a new node, or null where the token yields none. Serialize writes the
 * AtExprToken or AtExprFunctionToken part first and then the class's own SerializeValue, so
 * loading must follow the same order. Column and user tokens look outside themselves through the
 * expression environment, while the pass-through tokens carry their own text or function name.
 */
#include "AtExprReferenceTokens.h"

#include "CExprAggr.h"
#include "CExprFunction.h"
#include "CExprLiteral.h"
#include "CExprStructural.h"
#include "CollArrays.h"
#include "ExprEnvironment.h"
#include "ExprStrings.h"
#include "MFCArchive.h"
#include "SqlGenerationRun.h"

#include <cctype>
#include <memory>

ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprLeftParenthesis, AtExprToken, TokId::LeftParen)
IMPLEMENT_SERIAL(AtExprRightParenthesis, AtExprToken, 0)
IMPLEMENT_SERIAL(AtExprComma, AtExprToken, 0)
IMPLEMENT_DYNAMIC(AtExprConditionalToken, AtExprToken)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprConditionalIf, AtExprConditionalToken, TokId::If)
IMPLEMENT_SERIAL(AtExprConditionalThen, AtExprConditionalToken, 0)
IMPLEMENT_SERIAL(AtExprConditionalElse, AtExprConditionalToken, 0)
IMPLEMENT_SERIAL(AtExprAtColumnMeta, AtExprMetaToken, 0)
IMPLEMENT_SERIAL(AtExprUserID, AtExprToken, 0)
IMPLEMENT_SERIAL(AtExprDatabasePassThroughToken, AtExprToken, 0)
IMPLEMENT_SERIAL(AtTypeInSqlToken, AtExprToken, 0)
IMPLEMENT_SERIAL(AtExprDatabasePassThroughFunctionToken, AtExprFunctionToken, 0)

// ---------------------------------------------------------------- parenthesis, if

CExpr* AtExprLeftParenthesis::BuildRequestNode(CObArray& operands, WORD) {
    // With no operand the node is still made, around a null child.
    auto* node = new CExprParenthesis;
    node->Init(operands.GetSize() > 0 ? static_cast<CExpr*>(operands.GetAt(0)) : nullptr);
    return node;
}

// With flag 1 and operands c1, v1, c2, v2, e, the count drops from 5 to 4: e becomes the else
// value and the other four go into pairs in their given order. Without the flag all operands are
// taken as pairs and the else value stays null.
CExpr* AtExprConditionalIf::BuildRequestNode(CObArray& operands, WORD flags) {
    CObArray pairs;
    INT_PTR count = operands.GetSize();
    CExpr* elseValue = nullptr;
    // The decrement also shortens the loop below, which keeps the else value out of the pairs.
    if ((flags & 1) != 0 && count > 0) elseValue = static_cast<CExpr*>(operands.GetAt(--count));
    for (INT_PTR i = 0; i < count; ++i) pairs.Add(operands.GetAt(i));
    auto* node = new CExprIfCase;
    node->Init(elseValue, pairs);
    return node;
}

// ---------------------------------------------------------------- comma

BOOL AtExprComma::GetText(CString& text, const void*) const {
    // A separator of "; " gives ";". The token's own word is loaded only when the separator is
    // empty, and text is emptied if that load fails, so the caller's old content never remains.
    const CString separator = GetExprEnvironment().GetListSeparator();
    if (!separator.IsEmpty())
        text = separator.Left(1);
    else if (!LoadExprString(m_nameStringId, text))
        text.Empty();
    return FALSE;
}

// ---------------------------------------------------------------- column metadata

AtExprAtColumnMeta::AtExprAtColumnMeta() : AtExprMetaToken(ExprTokenRowOf(TokId::ColumnMeta)) {}

// m_meta has to be set before TakeTypeFromColumn, which reads it. A null column leaves id and
// types as the default constructor set them.
AtExprAtColumnMeta::AtExprAtColumnMeta(IExprMetaObject* column) : AtExprAtColumnMeta() {
    m_meta = column;
    if (column) {
        m_metaId = column->GetMetaId();
        TakeTypeFromColumn();
    }
}

// Keeps the two type fields in step: m_dataType is the column's value type and m_resultTypes the
// mask of that same type.
void AtExprAtColumnMeta::TakeTypeFromColumn() {
    if (!m_meta) return;
    const int type = m_meta->GetValueType();
    m_resultTypes = MaskOfType(type);
    m_dataType = type;
}

// Equality means that both tokens resolve to the same column object. A token whose column cannot
// be resolved equals nothing, not even itself.
BOOL AtExprAtColumnMeta::IsEqual(const AtExprToken& other) const {
    if (other.GetId() != GetId()) return FALSE;
    const auto* meta = dynamic_cast<const AtExprAtColumnMeta*>(&other);
    if (!meta) return FALSE;
    IExprMetaObject* mine = ResolveMetaObject();
    return mine != nullptr && mine == meta->ResolveMetaObject();
}

CExpr* AtExprAtColumnMeta::BuildRequestNode(CObArray&, WORD) {
    IExprMetaObject* column = ResolveMetaObject();
    return column != nullptr ? GetExprEnvironment().CreateColumnNode(column) : nullptr;
}

void AtExprAtColumnMeta::Serialize(MFCArchive& ar) {
    // AtExprToken is called directly because the AtExprMetaToken part is written by SerializeValue
    // below. The qualified call there keeps a derived override from running in its place.
    AtExprToken::Serialize(ar);
    AtExprAtColumnMeta::SerializeValue(ar);
}

void AtExprAtColumnMeta::SerializeValue(MFCArchive& ar) {
    AtExprMetaToken::SerializeValue(ar);
    // The type is taken afresh from the column after loading. If the column does not resolve, the
    // type fields are left alone.
    if (ar.IsLoading() && ResolveMetaObject()) TakeTypeFromColumn();
}

// ---------------------------------------------------------------- user id

AtExprUserID::AtExprUserID() : AtExprToken(ExprTokenRowOf(TokId::UserID)) {}

BOOL AtExprUserID::GetText(CString& text, const void* context) const {
    if (context)
        text = m_userName;
    else
        LoadNameText(text, m_nameStringId);
    return TRUE;
}

// Also refreshes m_userName, which GetText shows when it is given a context, so that text follows
// the latest build.
CExpr* AtExprUserID::BuildRequestNode(CObArray&, WORD) {
    m_userName = GetExprEnvironment().GetCurrentUserName();
    auto literal = std::make_unique<CExprCharLiteral>();
    literal->SetCharValue(m_userName);
    return literal.release();
}

void AtExprUserID::Serialize(MFCArchive& ar) {
    AtExprToken::Serialize(ar);
    AtExprUserID::SerializeValue(ar);
}

// An empty string still goes out to hold the place in the archive, because loading reads one
// string here.
void AtExprUserID::SerializeValue(MFCArchive& ar) {
    // The logon name is resolved at every run; it is not kept in files.
    if (ar.IsStoring())
        ar.WriteString(CString());
    else
        ar.ReadString(m_userName);
}

// ---------------------------------------------------------------- database pass-through

AtExprDatabasePassThroughToken::AtExprDatabasePassThroughToken()
    : AtExprToken(ExprTokenRowOf(TokId::DatabasePassThrough)) {}

AtExprDatabasePassThroughToken::AtExprDatabasePassThroughToken(const CString& text)
    : AtExprDatabasePassThroughToken() {
    m_text = text;
}

BOOL AtExprDatabasePassThroughToken::GetText(CString& text, const void*) const {
    // Text of "ab" is shown as "{ab}", the same form that BuildRequestNode writes into the SQL.
    text = "{" + m_text + "}";
    return TRUE;
}

CExpr* AtExprDatabasePassThroughToken::BuildRequestNode(CObArray&, WORD) {
    auto* node = new CExprOpaque;
    node->SetSqlText("{" + m_text + "}", FALSE);
    return node;
}

void AtExprDatabasePassThroughToken::Serialize(MFCArchive& ar) {
    AtExprToken::Serialize(ar);
    AtExprDatabasePassThroughToken::SerializeValue(ar);
}

void AtExprDatabasePassThroughToken::SerializeValue(MFCArchive& ar) {
    if (ar.IsStoring())
        ar.WriteString(m_text);
    else
        ar.ReadString(m_text);
}

// ---------------------------------------------------------------- typed-in SQL

AtTypeInSqlToken::AtTypeInSqlToken() : AtExprToken(ExprTokenRowOf(TokId::TypeInSql)) {}
AtTypeInSqlToken::AtTypeInSqlToken(const CString& text) : AtTypeInSqlToken() { m_text = text; }

BOOL AtTypeInSqlToken::GetText(CString& text, const void*) const {
    text = m_text;
    return FALSE;
}

// The cast result is tested first, since other may be a token of another class and has no m_text
// then.
BOOL AtTypeInSqlToken::IsEqual(const AtExprToken& other) const {
    const auto* typed = dynamic_cast<const AtTypeInSqlToken*>(&other);
    return typed && other.GetId() == GetId() && typed->m_text == m_text;
}

// This is the token's only route into a request, since its BuildRequestNode returns null.
CRqtSpecNode* AtTypeInSqlToken::BuildLeafRequestNode() {
    auto* node = new CRqtSpecOpaque;
    node->SetText(m_text);
    return node;
}

void AtTypeInSqlToken::Serialize(MFCArchive& ar) {
    AtExprToken::Serialize(ar);
    AtTypeInSqlToken::SerializeValue(ar);
}

void AtTypeInSqlToken::SerializeValue(MFCArchive& ar) {
    if (ar.IsStoring())
        ar.WriteString(m_text);
    else
        ar.ReadString(m_text);
}

// ---------------------------------------------------------------- pass-through function

AtExprDatabasePassThroughFunctionToken::AtExprDatabasePassThroughFunctionToken()
    : AtExprFunctionToken(ExprTokenRowOf(TokId::DatabasePassThroughFunction)) {}

AtExprDatabasePassThroughFunctionToken::AtExprDatabasePassThroughFunctionToken(const CString& name)
    : AtExprDatabasePassThroughFunctionToken() {
    m_name = name;
}

// "dbo.fn_1" passes; "1fn", "fn(" and "my fn" do not. A dot is accepted anywhere but in first
// place.
BOOL AtExprDatabasePassThroughFunctionToken::IsValidFunctionName(const CString& name) {
    if (name.IsEmpty()) return FALSE;
    // The character functions are undefined for negative values other than EOF, which a plain char
    // above 127 could give. The empty test above makes reading the first character valid.
    const unsigned char first = static_cast<unsigned char>(name[0]);
    if (!(std::isalpha(first) || first == '_')) return FALSE;
    for (char c : name.View()) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || u == '_' || u == '.')) return FALSE;
    }
    return TRUE;
}

namespace {

// The operand nodes of a call are the call's: whatever it does not keep goes
// when it is done, and the array is left empty.
class ConsumedOperands {
public:
    explicit ConsumedOperands(CObArray& operands) : m_operands(operands) {}
    ~ConsumedOperands() {
        for (INT_PTR i = 0; i < m_operands.GetSize(); ++i) {
            auto* node = static_cast<CExpr*>(m_operands.GetAt(i));
            // A node that has a parent by now belongs to that parent's tree and must not be
            // deleted here.
            if (node != nullptr && node->HasNoParents()) delete node;
        }
        m_operands.RemoveAll();
    }
    ConsumedOperands(const ConsumedOperands&) = delete;
    ConsumedOperands& operator=(const ConsumedOperands&) = delete;

private:
    CObArray& m_operands;
};

}  // namespace

CExpr* AtExprDatabasePassThroughFunctionToken::BuildRequestNode(CObArray& operands, WORD) {
    // Declared before the name test so that the operands are consumed on the null return too.
    ConsumedOperands consumed(operands);
    if (!IsValidFunctionName(m_name)) return nullptr;
    CExprHolder opaque(new CExprOpaque);
    CString call = m_name + "(";
    for (INT_PTR i = 0; i < operands.GetSize(); ++i) {
        if (i != 0) call += ",";
        auto* node = static_cast<CExpr*>(operands.GetAt(i));
        if (node == nullptr) continue;
        // Resolving may give a different node. The old one is deleted only if it has no parent,
        // and the new one takes its slot in the array so that ConsumedOperands disposes of it at
        // the end.
        if (CExpr* resolved = ResolveForLists(node, 0); resolved != node) {
            if (node->HasNoParents()) delete node;
            node = resolved;
            operands.SetAt(i, node);
        }
        CString argument;
        {
            // The value the flag had comes back, so that a call inside a
            // projection does not end the projection's own build.
            ProjectionBuildScope projection(TRUE);
            node->GenerateSql(argument);
        }
        // One argument containing a function call is enough to mark the whole node; the mark is
        // never taken back.
        if (ContainsFunctionCall(node)) static_cast<CExprOpaque*>(opaque.Get())->SetContainsFunction(TRUE);
        call += argument;
    }
    // For the name "dbo.f" and arguments written as A and 1 the text is "dbo.f(A,1)"; without
    // operands it is "dbo.f()".
    call += ")";
    static_cast<CExprOpaque*>(opaque.Get())->SetSqlText(call, TRUE);
    return opaque.Release();
}

void AtExprDatabasePassThroughFunctionToken::Serialize(MFCArchive& ar) {
    AtExprFunctionToken::Serialize(ar);
    AtExprDatabasePassThroughFunctionToken::SerializeValue(ar);
}

// A loaded name is stored as read; BuildRequestNode checks it at each build.
void AtExprDatabasePassThroughFunctionToken::SerializeValue(MFCArchive& ar) {
    if (ar.IsStoring())
        ar.WriteString(m_name);
    else
        ar.ReadString(m_name);
}
