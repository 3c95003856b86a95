/*
 * Builds the condition part of an SQL expression tree, writes it out as text, negates it, compares
 * it and stores it in an archive. Each node's text is put together from its operands' text, so
 * GenerateSql recurses down the tree and appends to one shared string. Negation builds new nodes
 * and leaves the old tree alone: connectives swap and with or, comparisons swap their operator,
 * flagged predicates flip a flag, and what has no negation goes under a not. Init hands a node its
 * operands, so it has to run before a new node is written or negated. The MakeAnd and MakeOr
 * family at the end joins separate conditions into one tree.
 */
#include "CCondExpr.h"

#include "CExprArithmetic.h"
#include "CExprLiteral.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "SqlArchiveFlags.h"
#include "SqlGenerationRun.h"

// IMPLEMENT_DYNAMIC gives a class the runtime type that IsKindOf tests; IMPLEMENT_SERIAL also lets
// an archive create it by its class name. Renaming a serial class therefore makes stored trees
// that name it unreadable.
IMPLEMENT_DYNAMIC(CCondExpr, CExpr)
IMPLEMENT_DYNAMIC(CCondExprConnective, CCondExpr)
IMPLEMENT_SERIAL(CCondExprAnd, CCondExprConnective, 0)
IMPLEMENT_SERIAL(CCondExprOr, CCondExprConnective, 0)
IMPLEMENT_SERIAL(CCondExprNot, CCondExprConnective, 0)
IMPLEMENT_DYNAMIC(CCondExprComparison, CCondExpr)
IMPLEMENT_SERIAL(CCondExprCmpEqual, CCondExprComparison, 0)
IMPLEMENT_SERIAL(CCondExprCmpGt, CCondExprComparison, 0)
IMPLEMENT_SERIAL(CCondExprCmpGe, CCondExprComparison, 0)
IMPLEMENT_SERIAL(CCondExprCmpLt, CCondExprComparison, 0)
IMPLEMENT_SERIAL(CCondExprCmpLe, CCondExprComparison, 0)
IMPLEMENT_SERIAL(CCondExprCmpNe, CCondExprComparison, 0)
IMPLEMENT_DYNAMIC(CCondExprFlagged, CCondExpr)
IMPLEMENT_SERIAL(CCondExprNullPred, CCondExprFlagged, 0)
IMPLEMENT_SERIAL(CCondExprLike, CCondExprFlagged, 0)
IMPLEMENT_SERIAL(CCondExprMatchPattern, CCondExprFlagged, 0)
IMPLEMENT_SERIAL(CCondExprBetween, CCondExprFlagged, 0)
IMPLEMENT_SERIAL(CCondExprIn, CCondExprFlagged, 0)
IMPLEMENT_SERIAL(CCondExprExists, CCondExpr, 0)
IMPLEMENT_DYNAMIC(CCondExprQuantifiedPredicate, CCondExpr)
IMPLEMENT_SERIAL(CCondExprAny, CCondExprQuantifiedPredicate, 0)
IMPLEMENT_SERIAL(CCondExprAll, CCondExprQuantifiedPredicate, 0)
IMPLEMENT_SERIAL(CCondExprSome, CCondExprQuantifiedPredicate, 0)

namespace {


// "(" operand ")", unless the operand is a parenthesis node.
void WriteConnectiveOperand(const CExpr* pOperand, CString& text) {
    if (pOperand == nullptr) return;
    // A parenthesis node brings its own pair, so a second one here would double it.
    if (pOperand->IsKindOf(RUNTIME_CLASS(CExprParenthesis))) {
        const_cast<CExpr*>(pOperand)->GenerateSql(text);
        return;
    }
    text += '(';
    const_cast<CExpr*>(pOperand)->GenerateSql(text);
    text += ')';
}

CExpr* Parenthesized(CExpr* pNode) {
    auto* pParen = new CExprParenthesis;
    pParen->Init(pNode);
    return pParen;
}

// Gives a new node that the caller owns, or null for a missing operand.
CExpr* CopyOf(const CExpr* pNode) { return pNode != nullptr ? pNode->DeepCopy() : nullptr; }

// The negation of an operand, or - for an operand that has none (a value
// used as a condition) - a not over a copy of it.
CExpr* NegationOf(const CExpr* pOperand) {
    // The result is a new node owned by the caller, and null only when there was no operand.
    if (pOperand == nullptr) return nullptr;
    if (CExpr* pNegated = pOperand->Negate()) return pNegated;
    auto* pNot = new CCondExprNot;
    pNot->Init(pOperand->DeepCopy());
    return pNot;
}

// The blanks belong to the operator's text, so callers add none. A kind outside 63 to 68 gives an
// empty text.
const char* ComparisonText(int nKind) {
    switch (nKind) {
        case 63: return " = ";
        case 64: return " > ";
        case 65: return " >= ";
        case 66: return " < ";
        case 67: return " <= ";
        case 68: return " <> ";
        default: return "";
    }
}


}  // namespace

// ---- atomic predicates -----------------------------------------------------------------

void CCondExpr::CollectConjuncts(CObList& list) const { list.AddTail(DeepCopy()); }
// An atomic predicate is a list of one term, whichever way the condition is split. The list gets a
// copy, so its nodes live apart from this tree.
void CCondExpr::CollectDisjuncts(CObList& list) const { list.AddTail(DeepCopy()); }

// ---- and, or, not --------------------------------------------------------------------------

void CCondExprAnd::Init(CExpr* pLeft, CExpr* pRight) {
    // An or directly below an and gets a parenthesis node in the tree itself, as and binds
    // tighter: "a or b and c" would read as a or (b and c). The text still shows one pair, since
    // WriteConnectiveOperand adds none around such a node.
    auto wrap = [](CExpr* pNode) { return pNode != nullptr && pNode->IsDisjunction() ? Parenthesized(pNode) : pNode; };
    InitBinary(78, wrap(pLeft), wrap(pRight));
}

void CCondExprAnd::GenerateSql(CString& text) {
    WriteConnectiveOperand(GetOperand(0), text);
    text += " and ";
    WriteConnectiveOperand(GetOperand(1), text);
}

// De Morgan's rule: "(A = 1) and (B > 2)" becomes "(A <> 1) or (B <= 2)". The holders keep the
// negated operands until Init takes them.
CExpr* CCondExprAnd::Negate() const {
    CExprHolder left(NegationOf(GetOperand(0)));
    CExprHolder right(NegationOf(GetOperand(1)));
    auto* pOr = new CCondExprOr;
    pOr->Init(left.Release(), right.Release());
    return pOr;
}

void CCondExprOr::GenerateSql(CString& text) {
    WriteConnectiveOperand(GetOperand(0), text);
    text += " or ";
    WriteConnectiveOperand(GetOperand(1), text);
}

// An and below this or turns into an or when negated; the new and's Init then wraps it, so the
// grouping survives.
CExpr* CCondExprOr::Negate() const {
    CExprHolder left(NegationOf(GetOperand(0)));
    CExprHolder right(NegationOf(GetOperand(1)));
    auto* pAnd = new CCondExprAnd;
    pAnd->Init(left.Release(), right.Release());
    return pAnd;
}

void CCondExprNot::Init(CExpr* pOperand) {
    // "not a and b" would negate a alone, so an and or an or goes into parentheses first.
    // GenerateSql relies on this, as it writes none itself.
    if (pOperand != nullptr && (pOperand->IsDisjunction() || pOperand->IsAndNode())) pOperand = Parenthesized(pOperand);
    InitUnary(80, pOperand);
}

void CCondExprNot::GenerateSql(CString& text) {
    text += "not ";
    WriteOperandSql(0, text);
}

// A not stays one term. "not (a or b)" is not split into "not a" and "not b" here, though the two
// mean the same.
void CCondExprNot::CollectConjuncts(CObList& list) const { list.AddTail(DeepCopy()); }
void CCondExprNot::CollectDisjuncts(CObList& list) const { list.AddTail(DeepCopy()); }

CExpr* CCondExprNot::Negate() const { return CopyOf(GetOperand(0)); }

// Unlike Negate, this keeps the node's meaning and only drops the word: "not (A = 1)" can come
// back as "A <> 1". When the operand has no negation the result is a plain copy, so the caller
// gets a new node either way.
CExpr* CCondExprNot::RemoveNot() const {
    const CExpr* pOperand = GetOperand(0);
    CExpr* pNegated = pOperand != nullptr ? pOperand->Negate() : nullptr;
    return pNegated != nullptr ? pNegated : DeepCopy();
}

// ---- comparisons ------------------------------------------------------------------------------

void CCondExprComparison::GenerateSql(CString& text) {
    WriteOperandSql(0, text);
    text += ComparisonText(GetComparisonKind());
    WriteOperandSql(1, text);
}

// "A > 5" becomes "A <= 5": kind 64 maps to 67, and MakeComparison picks the class for it.
CExpr* CCondExprComparison::Negate() const {
    CExprHolder left(CopyOf(GetOperand(0)));
    CExprHolder right(CopyOf(GetOperand(1)));
    CCondExprComparison* pNode = MakeComparison(NegateComparisonKind(GetComparisonKind()), left.Get(), right.Get());
    left.Release();
    right.Release();
    return pNode;
}

// The kinds swap in pairs (63 with 68, 64 with 67, 65 with 66), so negating twice gives the first
// kind back. With a NULL operand both members of a pair are unknown in SQL, just as a not would
// be. Any other kind gives 0, for which MakeComparison makes no node.
int NegateComparisonKind(int nKind) {
    switch (nKind) {
        case 63: return 68;
        case 68: return 63;
        case 64: return 67;
        case 67: return 64;
        case 65: return 66;
        case 66: return 65;
        default: return 0;
    }
}

CCondExprComparison* MakeComparison(int nKind, CExpr* pLeft, CExpr* pRight) {
    CCondExprComparison* pNode = nullptr;
    switch (nKind) {
        case 63: pNode = new CCondExprCmpEqual; break;
        case 64: pNode = new CCondExprCmpGt; break;
        case 65: pNode = new CCondExprCmpGe; break;
        case 66: pNode = new CCondExprCmpLt; break;
        case 67: pNode = new CCondExprCmpLe; break;
        case 68: pNode = new CCondExprCmpNe; break;
        // Returns before Init, so the operands have not been handed over and are still the
        // caller's.
        default: return nullptr;
    }
    pNode->Init(pLeft, pRight);
    return pNode;
}

// ---- flagged predicates ------------------------------------------------------------------------

CExpr* CCondExprFlagged::Negate() const {
    // The copy has this node's class and operands, which the cast relies on; only the flag
    // differs, so BETWEEN becomes NOT BETWEEN without a not node.
    CExpr* pCopy = DeepCopy();
    auto* pFlagged = static_cast<CCondExprFlagged*>(pCopy);
    pFlagged->m_bNegated = !m_bNegated;
    return pCopy;
}

BOOL CCondExprFlagged::IsEquivalent(const CExpr* pOther) const {
    // The exact class is compared before the cast, because only flagged predicates have
    // m_bNegated.
    return CExpr::IsEquivalent(pOther) && pOther->GetRuntimeClass() == GetRuntimeClass() &&
           static_cast<const CCondExprFlagged*>(pOther)->m_bNegated == m_bNegated;
}

void CCondExprFlagged::Serialize(MFCArchive& ar) {
    // Base data first, then the flag in 16 bits. Both directions have to keep this order and
    // width, or the fields after it are read from the wrong place.
    CCondExpr::Serialize(ar);
    if (ar.IsStoring())
        WriteFlag16(ar, m_bNegated);
    else
        m_bNegated = ReadFlag16(ar);
}

void CCondExprNullPred::Init(CExpr* pValue, BOOL bNegated) {
    InitUnary(69, pValue);
    SetNegated(bNegated);
}

void CCondExprNullPred::GenerateSql(CString& text) {
    WriteOperandSql(0, text);
    text += " IS";
    if (IsNegated()) text += " NOT";
    text += " NULL";
}

void CCondExprMatchPattern::Init(CExpr* pValue, CExpr* pPattern, BOOL bNegated) {
    InitBinary(71, pValue, pPattern);
    SetNegated(bNegated);
}

void CCondExprMatchPattern::GenerateSql(CString& text) {
    text += "(matchpattern(";
    WriteOperandSql(0, text);
    text += ',';
    WriteOperandSql(1, text);
    // The flag changes the closing test against 0 here, where the other flagged predicates insert
    // a NOT.
    text += IsNegated() ? ") == 0)" : ") <> 0)";
}

void CCondExprBetween::Init(CExpr* pValue, CExpr* pLow, CExpr* pHigh, BOOL bNegated) {
    // GenerateSql goes by these positions: 0 is the value, 1 the low bound, 2 the high bound.
    InitTernary(72, pValue, pLow, pHigh);
    SetNegated(bNegated);
}

void CCondExprBetween::GenerateSql(CString& text) {
    WriteOperandSql(0, text);
    if (IsNegated()) text += " NOT";
    text += " BETWEEN ";
    WriteOperandSql(1, text);
    text += " AND ";
    WriteOperandSql(2, text);
}

void CCondExprIn::Init(CExpr* pValue, CExpr* pList, BOOL bNegated) {
    InitBinary(74, pValue, pList);
    SetNegated(bNegated);
}

void CCondExprIn::GenerateSql(CString& text) {
    WriteOperandSql(0, text);
    if (IsNegated()) text += " NOT";
    text += " IN ";
    // No parentheses are written around the list here, so they have to come from the operand's own
    // text.
    WriteOperandSql(1, text);
}

// ---- like ------------------------------------------------------------------------------------------

void CCondExprLike::Init(CExpr* pValue, CExpr* pPattern, BOOL bNegated, const char* lpszEscape) {
    InitBinary(70, pValue, pPattern);
    SetNegated(bNegated);
    // Kept as SQL text and later written unchanged after ESCAPE, so it has to come with its
    // quotes.
    m_escape = lpszEscape;
}

void CCondExprLike::Serialize(MFCArchive& ar) {
    CCondExprFlagged::Serialize(ar);
    if (ar.IsStoring()) {
        // m_reserved comes before m_escape in the archive, and reading follows the same order.
        ar.WriteString(m_reserved);
        ar.WriteString(m_escape);
        return;
    }
    ar.ReadString(m_reserved);
    ar.ReadString(m_escape);
}

BOOL CCondExprLike::IsEquivalent(const CExpr* pOther) const {
    if (!CCondExprFlagged::IsEquivalent(pOther)) return FALSE;
    // The base test has already shown that both nodes are of the same class, which makes the cast
    // valid.
    const auto* pLike = static_cast<const CCondExprLike*>(pOther);
    return pLike->m_reserved == m_reserved && pLike->m_escape == m_escape;
}

namespace {

// A character literal whose value is exactly "%".
BOOL IsWildcardLiteral(const CExpr* pNode) {
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprCharLiteral)) &&
           static_cast<const CExprCharLiteral*>(pNode)->GetValue() == "%";
}

BOOL IsAddition(const CExpr* pNode) { return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprAddition)); }

// The pattern's operand and its like kind: 'C' for ('%' + x) + '%' (the
// contains shape), 'S' for x + '%' (starts with), 0 for anything else
// (the pattern itself).
const CExpr* PatternOperand(const CExpr* pPattern, char& rKind) {
    rKind = 0;
    // The outermost addition must end in the wildcard. '%' + (x + '%') ends in an addition
    // instead, so it counts as an ordinary pattern and is written as it stands.
    if (!IsAddition(pPattern) || !IsWildcardLiteral(pPattern->GetOperand(1))) return pPattern;
    const CExpr* pLeft = pPattern->GetOperand(0);
    if (IsAddition(pLeft) && IsWildcardLiteral(pLeft->GetOperand(0))) {
        rKind = 'C';
        return pLeft->GetOperand(1);
    }
    // The left side is taken whole: (a + b) + '%' gives 'S' with a + b as its operand.
    rKind = 'S';
    return pLeft;
}

BOOL IsNumberedMarker(const CExpr* pNode) {
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprNumLiteral)) &&
           static_cast<const CExprNumLiteral*>(pNode)->IsMarker();
}

}  // namespace

void CCondExprLike::GenerateSql(CString& text) {
    WriteOperandSql(0, text);
    if (IsNegated()) text += " NOT";
    text += " LIKE ";
    char kind = 0;
    const CExpr* pOperand = PatternOperand(GetOperand(1), kind);
    // Also covers an addition whose inner operand is missing; the pattern is then written through
    // the normal operand path.
    if (kind == 0 || pOperand == nullptr) {
        WriteOperandSql(1, text);
    } else if (pOperand->IsKindOf(RUNTIME_CLASS(CExprCharLiteral))) {
        // One literal with the wildcards inside it.
        CString value = static_cast<const CExprCharLiteral*>(pOperand)->GetValue();
        // The wildcards join the value before it is quoted, so the result is a single literal:
        // Smith gives '%Smith%' for 'C' and 'Smith%' for 'S'.
        if (kind == 'C') value = "%" + value;
        value += "%";
        text += QuoteSqlCharacters(value);
    } else if (IsNumberedMarker(pOperand) && UsesNumberedMarkers() && !IsProjectionBuild()) {
        // The marker alone; the binder adds the wildcards its entry names.
        const CString& marker = static_cast<const CExprNumLiteral*>(pOperand)->GetValue();
        text += marker;
        // The entry is the kind letter followed by the escape text, or by a blank when there is
        // none: "C " for a contains pattern without an escape. Mid(1) drops the marker's first
        // character, and the entry is recorded under the rest. Without it the wildcards, absent
        // from the text, would be lost.
        CString likeKind(kind);
        likeKind += m_escape.IsEmpty() ? CString(' ') : m_escape;
        RequireSqlGenerationRun().RecordLikeKind(marker.Mid(1), likeKind);
    } else {
        // Any other operand keeps its wildcards through the concatenation
        // operator.
        if (kind == 'C') text += "'%' || ";
        // For a contains pattern over x the text is '%' || x || '%'; a starts-with pattern has
        // only the trailing part.
        const_cast<CExpr*>(pOperand)->GenerateSql(text);
        text += " || '%'";
    }
    // The clause follows the complete pattern, whichever branch wrote it.
    if (!m_escape.IsEmpty()) {
        text += " ESCAPE ";
        text += m_escape;
    }
}

// ---- exists and quantified ----------------------------------------------------------------------

void CCondExprExists::GenerateSql(CString& text) {
    text += "EXISTS  ";
    WriteOperandSql(0, text);
}

// There is no flag to flip, so a copy goes under a not; negating that not gives a copy of the
// EXISTS back.
CExpr* CCondExprExists::Negate() const {
    auto* pNot = new CCondExprNot;
    pNot->Init(DeepCopy());
    return pNot;
}

void CCondExprQuantifiedPredicate::InitQuantified(const char* lpszQuantifier, CExpr* pValue, int nComparison,
                                                  CExpr* pSubquery) {
    m_quantifier = lpszQuantifier;
    // The node keeps the kind it already has, which tells what sort of predicate it is; the
    // operator, 63 to 68, is held apart in m_nComparison.
    InitBinary(GetKind(), pValue, pSubquery);
    m_nComparison = nComparison;
}

void CCondExprQuantifiedPredicate::GenerateSql(CString& text) {
    WriteOperandSql(0, text);
    text += ComparisonText(m_nComparison);
    text += m_quantifier;
    text += ' ';
    WriteOperandSql(1, text);
}

BOOL CCondExprQuantifiedPredicate::IsEquivalent(const CExpr* pOther) const {
    return CExpr::IsEquivalent(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CCondExprQuantifiedPredicate)) &&
           static_cast<const CCondExprQuantifiedPredicate*>(pOther)->m_nComparison == m_nComparison;
}

void CCondExprQuantifiedPredicate::Serialize(MFCArchive& ar) {
    CCondExpr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_quantifier);
        // The operator follows the quantifier's text and takes 16 bits; reading mirrors both.
        ar.WriteUInt16(static_cast<UINT>(m_nComparison));
        return;
    }
    ar.ReadString(m_quantifier);
    m_nComparison = static_cast<int>(ar.ReadUInt16());
}

// Negating a quantified predicate changes both the operator and the quantifier: "A = ANY q"
// becomes "A <> ALL q", and "A > ALL q" becomes "A <= ANY q". T is the class of the opposite
// quantifier.
template <class T>
CExpr* CCondExprQuantifiedPredicate::NegateAs() const {
    CExprHolder value(CopyOf(GetOperand(0)));
    CExprHolder subquery(CopyOf(GetOperand(1)));
    auto* pNode = new T;
    pNode->Init(value.Release(), NegateComparisonKind(m_nComparison), subquery.Release());
    return pNode;
}

CExpr* CCondExprAny::Negate() const { return NegateAs<CCondExprAll>(); }
CExpr* CCondExprAll::Negate() const { return NegateAs<CCondExprAny>(); }
// SOME means the same as ANY in SQL, so it also turns into ALL. Negating twice therefore ends at
// ANY, not SOME, with the meaning unchanged.
CExpr* CCondExprSome::Negate() const { return NegateAs<CCondExprAll>(); }

// ---- building connectives ----------------------------------------------------------------------

CExpr* MakeAnd(CExpr* a, CExpr* b) {
    // Null stands for an absent condition, so a caller can start from null and add terms one by
    // one. Two nulls give null; otherwise the result holds the nodes passed in, not copies.
    if (a == nullptr) return b;
    if (b == nullptr) return a;
    auto* pAnd = new CCondExprAnd;
    pAnd->Init(a, b);
    return pAnd;
}

CExpr* MakeOr(CExpr* a, CExpr* b) {
    // An absent term is skipped and does not count as true, so joining null with b gives b alone.
    if (a == nullptr) return b;
    if (b == nullptr) return a;
    auto* pOr = new CCondExprOr;
    pOr->Init(a, b);
    return pOr;
}

namespace {
// Joins neighbours row by row, which keeps their order and the tree shallow. Five nodes a to e
// become ab, cd, e, then abcd, e, then one root: three levels of connectives where a chain would
// have four. This matters for long lists, as GenerateSql and Negate recurse once per level. A
// single node comes back without a connective, an empty list gives null.
CExpr* MakeBalanced(std::vector<CExpr*> nodes, CExpr* (*make)(CExpr*, CExpr*)) {
    if (nodes.empty()) return nullptr;
    while (nodes.size() > 1) {
        std::vector<CExpr*> row;
        for (size_t i = 0; i + 1 < nodes.size(); i += 2) row.push_back(make(nodes[i], nodes[i + 1]));
        // With an odd count the last node has no partner and moves up unchanged; otherwise it
        // would drop out of the condition.
        if (nodes.size() % 2 != 0) row.push_back(nodes.back());
        nodes.swap(row);
    }
    return nodes.front();
}
}  // namespace

CExpr* MakeBalancedAnd(std::vector<CExpr*> nodes) { return MakeBalanced(std::move(nodes), MakeAnd); }
CExpr* MakeBalancedOr(std::vector<CExpr*> nodes) { return MakeBalanced(std::move(nodes), MakeOr); }

// pFirst, when given, comes ahead of the list's nodes. The tree is built from the list's own
// nodes, not from copies, while the list still points to them, so they must not be deleted through
// the list as well.
CExpr* MakeBalancedOrOfList(const CObList& list, CExpr* pFirst) {
    std::vector<CExpr*> nodes;
    if (pFirst != nullptr) nodes.push_back(pFirst);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        nodes.push_back(static_cast<CExpr*>(const_cast<CObList&>(list).GetNext(pos)));
    return MakeBalancedOr(std::move(nodes));
}
