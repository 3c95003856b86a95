// The conversion of an expression's token list into a tree of SQL nodes
// (AtExpr::BuildRequestExpr): a recursive descent that mirrors the
// parser's precedence levels. At each level the operand nodes of an
// operator are collected into an array and the operator's token builds its
// node from them. The descent assumes a valid expression; anything it does
// not expect - a missing token, a token that builds no node, a value whose
// own conversion failed, nesting deeper than the parser allows - ends it,
// and the expression converts to a failed-conversion node, which callers
// detect and which can never be written into a statement.
#include "AtExpr.h"

#include <vector>

#include "AtExprAggregateTokens.h"
#include "AtExprFunctionTokens.h"
#include "AtExprOperatorTokens.h"
#include "AtExprToken.h"
#include "CExprStructural.h"
#include "CollArrays.h"
#include "CollLists.h"
#include "ExprTokenIds.h"
#include "SqlGenerationErrors.h"

namespace {

// How deeply levels may nest: the parser's own limit, so every expression
// that parses also converts, and no input can exhaust the stack.
constexpr int kMaxConversionDepth = 256;

// Operand nodes on their way into a token's node. Nodes that no node took
// over when the array goes (the token built nothing, or an exception ended
// the level) are deleted with it.
class OperandArray {
public:
    OperandArray() = default;
    OperandArray(const OperandArray&) = delete;
    OperandArray& operator=(const OperandArray&) = delete;
    ~OperandArray() { DropUnheld(nullptr); }

    // The pointer goes into the array before the holder lets go of it. If growing the array
    // throws, the holder still owns the node and deletes it.
    void Add(CExprHolder& node) {
        m_nodes.Add(node.Get());
        node.Release();
    }
    // A null entry keeps the place of an operand that is absent, so the token still finds the
    // others at their usual index. DropUnheld skips it.
    void AddNull() { m_nodes.Add(nullptr); }
    CObArray& Array() { return m_nodes; }
    INT_PTR GetSize() const { return m_nodes.GetSize(); }

    // The built node holds what it took; whatever it left is deleted.
    void HandOver(const CExpr* pBuilt) {
        // Every slot is null after this and the array is empty, so the destructor's own pass finds
        // nothing to delete.
        DropUnheld(pBuilt);
        m_nodes.RemoveAll();
    }

private:
    void DropUnheld(const CExpr* pBuilt) {
        for (INT_PTR i = 0; i < m_nodes.GetSize(); ++i) {
            auto* pNode = static_cast<CExpr*>(m_nodes.GetAt(i));
            // Having a parent is the sign that some node took the operand over. The built node
            // itself has no parent yet and may be one of the operands, when a token answers its
            // operand unchanged, so it is excluded by address.
            if (pNode != nullptr && pNode != pBuilt && pNode->HasNoParents()) delete pNode;
            m_nodes.SetAt(i, nullptr);
        }
    }

    CObArray m_nodes;
};

// Each level answers a node that the caller owns and puts into a CExprHolder at once, so an
// exception thrown further on deletes the partial trees while the stack unwinds. All levels share
// m_nPosition: a level starts on its first token and leaves the position on the first token it
// does not use. An instance converts its list once, because the position is never set back.
class ExprSqlConverter {
public:
    explicit ExprSqlConverter(const std::vector<AtExprToken*>& tokens) : m_tokens(tokens) {}

    // The tree of the whole token list; throws CCExprGenerationException.
    CExpr* Convert() {
        CExprHolder tree(BuildOrExpr());
        // Tokens left over mean that the list holds more than one expression, for example two
        // values with no operator between them.
        if (m_nPosition < m_tokens.size()) ThrowCExprGenerationException(0);
        return tree.Release();
    }

private:
    // ---- reading tokens ----
    AtExprToken* Current() const { return m_nPosition < m_tokens.size() ? m_tokens[m_nPosition] : nullptr; }
    // Past the end this answers -1, which lets the operator loops and the tests for optional
    // tokens stop there without an end check of their own.
    int CurrentId() const { return Current() != nullptr ? Current()->GetId() : -1; }
    BOOL AtEnd() const { return m_nPosition >= m_tokens.size(); }
    void Advance() { ++m_nPosition; }
    AtExprToken& Take() {
        AtExprToken* pToken = Current();
        if (pToken == nullptr) ThrowCExprGenerationException(0);
        Advance();
        return *pToken;
    }
    static BOOL IsDataSetPrompt(const AtExprToken* pToken) {
        return pToken != nullptr && (pToken->GetId() == TokId::Prompt || pToken->GetId() == TokId::CatalogPromptRef) &&
               pToken->IsDataSetPromptToken();
    }
    // The current token must have the id (a data-set prompt stands for a
    // data set); answers it and moves past it.
    AtExprToken& ExpectToken(int nId) {
        AtExprToken* pToken = Current();
        // The exception for prompts applies just where a data set is asked for. With any other id
        // a data-set prompt has to match by its own id.
        if (pToken == nullptr || (pToken->GetId() != nId && !(nId == TokId::DataSet && IsDataSetPrompt(pToken))))
            ThrowCExprGenerationException(0);
        Advance();
        return *pToken;
    }

    // ---- building nodes ----
    // The token's node over the operands; a token that builds none, or a
    // value reference whose own conversion failed, ends the conversion.
    static CExpr* Build(AtExprToken& token, OperandArray& operands, WORD wFlags) {
        // A token reports failure in two ways, by a null pointer or by a failed-conversion node,
        // and both become the same exception here. On null, the operands are deleted by the
        // caller's OperandArray as the exception passes through it.
        CExpr* pNode = token.BuildRequestNode(operands.Array(), wFlags);
        if (pNode == nullptr) ThrowCExprGenerationException(0);
        // This comes before the check for a failed node, so the operands are already settled,
        // either held by the node or deleted, when that node is deleted.
        operands.HandOver(pNode);
        if (pNode->IsKindOf(RUNTIME_CLASS(CExprFailedConversion))) {
            if (pNode->HasNoParents()) delete pNode;
            ThrowCExprGenerationException(0);
        }
        return pNode;
    }
    static CExpr* BuildLeaf(AtExprToken& token) {
        OperandArray none;
        return Build(token, none, 0);
    }
    // A null pointer in the list stands for an absent operand. The holders named in it are empty
    // afterwards, which is what allows a call such as left.Reset(BuildOver(op, 0, {&left,
    // &right})): by the time Reset runs, left no longer owns the old operand that the new node now
    // holds.
    static CExpr* BuildOver(AtExprToken& token, WORD wFlags, std::initializer_list<CExprHolder*> nodes) {
        OperandArray operands;
        for (CExprHolder* pNode : nodes) {
            if (pNode == nullptr)
                operands.AddNull();
            else
                operands.Add(*pNode);
        }
        return Build(token, operands, wFlags);
    }

    // Applies a following prefilter option to the node's aggregates.
    void TakePrefilter(CExpr* pNode) {
        // The token is consumed only when there is a node to mark. Otherwise it stays current and
        // the caller meets it.
        if (CurrentId() != TokId::Prefilter || pNode == nullptr) return;
        SetPrefilterFlag(pNode, TRUE);
        Advance();
    }

    // Two levels count themselves, BuildOrExpr and BuildConditionExpr, and every recursion passes
    // through one of them. A plain value uses 2 levels and each pair of parentheses around it adds
    // 2, so 127 nested pairs reach exactly 256 and convert, while 128 pairs throw. A prefix NOT
    // adds 1.
    class DepthGuard {
    public:
        explicit DepthGuard(int& nDepth) : m_nDepth(nDepth) {
            if (++m_nDepth > kMaxConversionDepth) {
                // The destructor does not run for an object whose constructor throws, so the count
                // is taken back here by hand.
                --m_nDepth;
                ThrowCExprGenerationException(0);
            }
        }
        ~DepthGuard() { --m_nDepth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        int& m_nDepth;
    };

    // ---- levels ----
    CExpr* BuildOrExpr() {
        DepthGuard depth(m_nDepth);
        CExprHolder left(BuildAndExpr());
        // The loop makes the operator left-associative: a OR b OR c becomes OR(OR(a, b), c). Since
        // the operands come from BuildAndExpr, a OR b AND c becomes OR(a, AND(b, c)). The lower
        // binary levels work the same way.
        while (CurrentId() == TokId::Or) {
            AtExprToken& op = Take();
            CExprHolder right(BuildAndExpr());
            left.Reset(BuildOver(op, 0, {&left, &right}));
        }
        return left.Release();
    }

    CExpr* BuildAndExpr() {
        CExprHolder left(BuildConditionExpr());
        while (CurrentId() == TokId::And) {
            AtExprToken& op = Take();
            CExprHolder right(BuildConditionExpr());
            left.Reset(BuildOver(op, 0, {&left, &right}));
        }
        return left.Release();
    }

    CExpr* BuildConditionExpr() {
        DepthGuard depth(m_nDepth);
        // The operand is a whole condition, so NOT a = b negates the comparison, while NOT a AND b
        // negates just a, because AND is left to the level above.
        if (CurrentId() == TokId::Not) {
            AtExprToken& op = Take();
            CExprHolder operand(BuildConditionExpr());
            return BuildOver(op, 0, {&operand});
        }
        CExprHolder value(BuildAdditiveExpr());
        if (AtEnd()) return value.Release();
        AtExprToken* pNot = nullptr;
        // A NOT after the value belongs to the predicate that follows. It is kept until that
        // predicate is built and then wrapped around it, so a NOT IN (1, 2) becomes NOT(IN(a,
        // list)).
        if (CurrentId() == TokId::Not) pNot = &Take();
        CExprHolder result;
        const int nId = CurrentId();
        // The range test needs the ids of the comparison operators to stay contiguous, with Equal
        // first and NotEqual last.
        if (nId >= TokId::Equal && nId <= TokId::NotEqual) {
            AtExprToken* pOperator = &Take();
            WORD wFlags = 0;
            CExprHolder right;
            if (CurrentId() == TokId::Any || CurrentId() == TokId::All) {
                // In a quantified comparison the ANY or ALL token builds the node, and the
                // comparison survives only as a flag bit. The bit must be read before pOperator
                // moves on to the quantifier.
                wFlags = AtExprQuantPredicateToken::GetComparisonBit(*pOperator);
                pOperator = &Take();
                AtExprToken& dataSet = ExpectToken(TokId::DataSet);
                right.Reset(BuildLeaf(dataSet));
            } else {
                right.Reset(BuildAdditiveExpr());
            }
            result.Reset(BuildOver(*pOperator, wFlags, {&value, &right}));
        } else if (nId == TokId::In) {
            AtExprToken& op = Take();
            if (CurrentId() == TokId::DataSet || IsDataSetPrompt(Current())) {
                // A data set is the predicate's sub-query and writes its own
                // parentheses; inside a value list it would be one scalar
                // value (its first row only, or an error on more rows).
                CExprHolder dataSet(BuildLeaf(Take()));
                result.Reset(BuildOver(op, 0, {&value, &dataSet}));
                if (pNot != nullptr) return BuildOver(*pNot, 0, {&result});
                return result.Release();
            }
            OperandArray values;
            WORD wIgnored = 0;
            // FALSE stops the reading at the closing parenthesis, so a FOR after a value list is
            // not taken as a break clause.
            BuildCallArguments(values, wIgnored, FALSE);
            CObList items;
            // This list merely lends the pointers to Init. The array remains the owner until
            // HandOver has seen which nodes the value list took.
            for (INT_PTR i = 0; i < values.GetSize(); ++i) items.AddTail(values.Array().GetAt(i));
            auto* pList = new CExprInValueList;
            CExprHolder list(pList);
            pList->Init(items);
            values.HandOver(pList);
            result.Reset(BuildOver(op, 0, {&value, &list}));
        } else if (nId == TokId::Between) {
            AtExprToken& op = Take();
            // Both bounds are read one level below AND, so the first AND is left for ExpectToken.
            // In x BETWEEN 1 AND 5 AND y, the second AND falls to BuildAndExpr, which gives
            // AND(BETWEEN(x, 1, 5), y).
            CExprHolder lower(BuildAdditiveExpr());
            ExpectToken(TokId::And);
            CExprHolder upper(BuildAdditiveExpr());
            result.Reset(BuildOver(op, 0, {&value, &lower, &upper}));
        } else if (nId == TokId::IsMissing || nId == TokId::IsNotMissing) {
            result.Reset(BuildOver(Take(), 0, {&value}));
        } else if (nId == TokId::StartsWith || nId == TokId::Contains || nId == TokId::Like) {
            AtExprToken& op = Take();
            CExprHolder pattern(BuildAdditiveExpr());
            result.Reset(BuildOver(op, 0, {&value, &pattern}));
        } else {
            result.Reset(value.Release());
        }
        if (pNot != nullptr) return BuildOver(*pNot, 0, {&result});
        return result.Release();
    }

    CExpr* BuildAdditiveExpr() {
        if (AtEnd()) ThrowCExprGenerationException(0);
        CExprHolder left;
        if (CurrentId() == TokId::Plus || CurrentId() == TokId::Minus) {
            AtExprToken& sign = Take();
            CExprHolder operand(BuildMultiplicativeExpr());
            // A sign uses the same token as the binary operator, and the null left operand is what
            // tells the two apart. The sign covers the whole product after it: -a * b + c becomes
            // PLUS(MINUS(null, MULTIPLY(a, b)), c).
            left.Reset(BuildOver(sign, 0, {nullptr, &operand}));
        } else {
            left.Reset(BuildMultiplicativeExpr());
        }
        // Concatenation shares the precedence of plus and minus, so a mix of the three is grouped
        // strictly from left to right.
        while (CurrentId() == TokId::Plus || CurrentId() == TokId::Minus || CurrentId() == TokId::Concat) {
            AtExprToken& op = Take();
            CExprHolder right(BuildMultiplicativeExpr());
            left.Reset(BuildOver(op, 0, {&left, &right}));
        }
        return left.Release();
    }

    CExpr* BuildMultiplicativeExpr() {
        CExprHolder left(BuildPrimaryExpr());
        while (CurrentId() == TokId::Multiply || CurrentId() == TokId::Divide) {
            AtExprToken& op = Take();
            CExprHolder right(BuildPrimaryExpr());
            left.Reset(BuildOver(op, 0, {&left, &right}));
        }
        return left.Release();
    }

    CExpr* BuildPrimaryExpr() {
        AtExprToken* pToken = Current();
        if (pToken == nullptr) ThrowCExprGenerationException(0);
        const int nId = pToken->GetId();
        // The range from Null to IntervalConst must hold nothing but tokens that build their node
        // without operands. An id inserted between them would be converted as such a leaf too.
        if ((nId >= TokId::Null && nId <= TokId::IntervalConst) || nId == TokId::DatabasePassThrough ||
            nId == TokId::ArgumentPlaceHolder || nId == TokId::Prompt || nId == TokId::CatalogPromptRef ||
            nId == TokId::UserID)
            return BuildLeaf(Take());
        if (nId == TokId::AtValue || nId == TokId::ColumnMeta) {
            CExprHolder node(BuildLeaf(Take()));
            TakePrefilter(node.Get());
            return node.Release();
        }
        switch (nId) {
            case TokId::Lookup: return BuildLookupExpr();
            case TokId::Exists: {
                AtExprToken& exists = Take();
                CExprHolder dataSet(BuildLeaf(ExpectToken(TokId::DataSet)));
                return BuildOver(exists, 0, {&dataSet});
            }
            case TokId::If: return BuildIfExpr();
            case TokId::LeftParen: return BuildParenthesized(TRUE);
            default: break;
        }
        // Functions and aggregates are recognized by class, not by id, so a new one needs no entry
        // here as long as its token derives from one of the two classes.
        if (pToken->IsKindOf(RUNTIME_CLASS(AtExprFunctionToken)) || pToken->IsKindOf(RUNTIME_CLASS(AtExprAggregateToken)))
            return BuildCallExpr();
        ThrowCExprGenerationException(0);
    }

    // ---- calls ----
    CExpr* BuildCallExpr() {
        AtExprToken& call = Take();
        OperandArray operands;
        WORD wFlags = 0;
        // The operands arrive in a fixed order, first the arguments and then one column list for
        // each FOR clause that names items. For f(a) FOR b, c they are a and list(b, c), with flag
        // 1.
        BuildCallArguments(operands, wFlags, TRUE);
        CExprHolder node(Build(call, operands, wFlags));
        TakePrefilter(node.Get());
        return node.Release();
    }

    // "(" arguments ")", then, for calls, the FOR clauses.
    void BuildCallArguments(OperandArray& operands, WORD& rwFlags, BOOL bCall) {
        ExpectToken(TokId::LeftParen);
        if (CurrentId() != TokId::RightParen) {
            for (;;) {
                if (CurrentId() == TokId::Distinct) {
                    Advance();
                    rwFlags |= 4;
                }
                if (CurrentId() == TokId::Rows) {
                    Advance();
                    rwFlags |= 256;
                } else {
                    CExprHolder argument(BuildOrExpr());
                    operands.Add(argument);
                }
                if (CurrentId() != TokId::Comma) break;
                Advance();
            }
        }
        ExpectToken(TokId::RightParen);
        if (!bCall) return;
        while (CurrentId() == TokId::BreakFor) {
            // The cast is unchecked and relies on every token with the id BreakFor deriving from
            // AtExprBreakClauseToken.
            auto& breakFor = static_cast<AtExprBreakClauseToken&>(Take());
            rwFlags |= 1;
            if (CurrentId() == TokId::Report) {
                Advance();
                rwFlags |= 128;
                continue;
            }
            OperandArray items;
            BuildBreakItems(items);
            CExpr* pList = breakFor.BuildBreakList(items.Array());
            if (pList == nullptr) ThrowCExprGenerationException(0);
            items.HandOver(pList);
            CExprHolder list(pList);
            operands.Add(list);
        }
    }

    void BuildBreakItems(OperandArray& items) {
        for (;;) {
            CExprHolder item(BuildBreakItem());
            items.Add(item);
            // A comma after a break item always continues the break list. In f(g(a) FOR b, c) the
            // c is thus a second break item of g, not a second argument of f.
            if (CurrentId() != TokId::Comma) break;
            Advance();
        }
    }

    CExpr* BuildBreakItem() {
        CExprHolder item;
        if (CurrentId() == TokId::LeftParen)
            item.Reset(BuildParenthesized(TRUE));
        else
            item.Reset(BuildLeaf(ExpectToken(TokId::AtValue)));
        // A prefilter option right after a break item is used up here and marks that item. It
        // reaches the call itself only after a closing parenthesis or FOR REPORT, or as a second
        // option.
        TakePrefilter(item.Get());
        return item.Release();
    }

    // ---- lookup and if ----
    CExpr* BuildLookupExpr() {
        AtExprToken& lookup = Take();
        OperandArray operands;
        CExprHolder key(BuildParenthesized(FALSE));
        operands.Add(key);
        ExpectToken(TokId::In);
        ExpectToken(TokId::LeftParen);
        for (;;) {
            CExprHolder match(BuildOrExpr());
            operands.Add(match);
            ExpectToken(TokId::Map);
            CExprHolder result(BuildOrExpr());
            operands.Add(result);
            if (CurrentId() != TokId::Comma) break;
            Advance();
        }
        ExpectToken(TokId::RightParen);
        ExpectToken(TokId::Default);
        CExprHolder fallback(BuildBranch());
        operands.Add(fallback);
        return Build(lookup, operands, 0);
    }

    // An ELSE IF chain becomes one flat node built by the first IF token, so its length adds no
    // nesting. IF (a) THEN (b) ELSE IF (c) THEN (d) ELSE (e) gives the operands a, b, c, d, e.
    // Flag 1 says that the last operand is an ELSE value and not part of a pair.
    CExpr* BuildIfExpr() {
        AtExprToken& first = ExpectToken(TokId::If);
        OperandArray operands;
        WORD wFlags = 0;
        for (;;) {
            CExprHolder condition(BuildParenthesized(TRUE));
            operands.Add(condition);
            ExpectToken(TokId::Then);
            CExprHolder value(BuildBranch());
            operands.Add(value);
            if (AtEnd() || CurrentId() != TokId::Else) break;
            Advance();
            if (CurrentId() == TokId::If) {
                Advance();
                continue;
            }
            wFlags |= 1;
            CExprHolder elseValue(BuildBranch());
            operands.Add(elseValue);
            break;
        }
        return Build(first, operands, wFlags);
    }

    // A branch is either parenthesized or a bare NULL. A nested IF therefore stands in parentheses
    // of its own, which leaves no doubt about which IF an ELSE belongs to.
    CExpr* BuildBranch() {
        if (CurrentId() == TokId::LeftParen) return BuildParenthesized(TRUE);
        if (CurrentId() == TokId::Null) return BuildLeaf(Take());
        ThrowCExprGenerationException(0);
    }

    // With bWithNode the opening parenthesis token builds a node of its own around the expression,
    // so the grouping stays in the tree. The lookup key is the one caller that takes the bare
    // inner expression.
    CExpr* BuildParenthesized(BOOL bWithNode) {
        AtExprToken& open = ExpectToken(TokId::LeftParen);
        CExprHolder inner(BuildOrExpr());
        ExpectToken(TokId::RightParen);
        if (!bWithNode) return inner.Release();
        return BuildOver(open, 0, {&inner});
    }

    // The vector is borrowed and must outlive the converter and stay unchanged while it runs,
    // since Current reads it by index.
    const std::vector<AtExprToken*>& m_tokens;
    size_t m_nPosition = 0;
    int m_nDepth = 0;
};

}  // namespace

// The answer is never null, and the caller owns it. A failed validation and a failed conversion
// end in the same way, in a node that carries the expression's display text. Other kinds of
// exception are not caught and reach the caller.
CExpr* AtExpr::BuildRequestExpr() {
    CExpr* pTree = nullptr;
    if (Validate(nullptr, TRUE)) {
        try {
            pTree = ExprSqlConverter(m_tokens).Convert();
        } catch (CCExprGenerationException&) {
            pTree = nullptr;
        }
    }
    if (pTree == nullptr) {
        CString text;
        GetDisplayText(text);
        return new CExprFailedConversion(text);
    }
    // The option set on the expression itself is applied once the tree is complete, in addition to
    // any prefilter tokens already handled inside it.
    if (m_prefilter) SetPrefilterFlag(pTree, TRUE);
    return pTree;
}
