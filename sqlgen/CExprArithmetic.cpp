/*
 * Writes arithmetic nodes as SQL text, works out which operand carries the sort order of an
 * expression, and rewrites differences and divisors over running aggregates. Text grows by letting
 * each operand append to the same string. An ordering query walks down through a single operand,
 * turning the direction wherever the arithmetic reverses the order, and ends in null when both
 * sides vary. CExprDivision::RewriteOperands drives the rewrite: it asks its divisor for a changed
 * copy through BuildRewrittenCopy, which CExprSubtraction answers here.
 */
#include "CExprArithmetic.h"

#include "CCondExpr.h"
#include "CExprAggr.h"
#include "CExprLiteral.h"
#include "CRqtSpecClauses.h"

IMPLEMENT_DYNAMIC(CExprBinaryArithmetic, CExpr)
IMPLEMENT_SERIAL(CExprMultiplication, CExprBinaryArithmetic, 0)
IMPLEMENT_SERIAL(CExprDivision, CExprBinaryArithmetic, 0)
IMPLEMENT_SERIAL(CExprAddition, CExprBinaryArithmetic, 0)
IMPLEMENT_SERIAL(CExprSubtraction, CExprBinaryArithmetic, 0)
IMPLEMENT_SERIAL(CExprUnaryMinus, CExpr, 0)

namespace {

const CExpr* Ordering(const CExpr* pOperand, int nDirection, int& rnOut) {
    return pOperand != nullptr ? pOperand->FindOrderingColumn(nDirection, rnOut) : nullptr;
}

BOOL IsConstantNode(const CExpr* pNode) { return pNode != nullptr && pNode->IsConstant(); }
BOOL IsNegative(const CExpr* pNode) { return pNode != nullptr && pNode->IsNegativeConstant(); }

}  // namespace

void CExprBinaryArithmetic::GenerateSql(CString& text) {
    if (CExpr* pLeft = GetOperand(0)) pLeft->GenerateSql(text);
    text += GetOperatorText();
    if (CExpr* pRight = GetOperand(1)) pRight->GenerateSql(text);
}

void CExprUnaryMinus::GenerateSql(CString& text) {
    text += "- ";
    if (CExpr* pOperand = GetOperand(0)) pOperand->GenerateSql(text);
}

// ---- ordering -------------------------------------------------------------------------------

const CExpr* CExprAddition::FindOrderingColumn(int nDirection, int& rnOut) const {
    // Adding a constant shifts all values by the same amount, so the other operand keeps its
    // direction.
    if (IsConstantNode(GetOperand(0))) return Ordering(GetOperand(1), nDirection, rnOut);
    if (IsConstantNode(GetOperand(1))) return Ordering(GetOperand(0), nDirection, rnOut);
    return nullptr;
}

const CExpr* CExprSubtraction::FindOrderingColumn(int nDirection, int& rnOut) const {
    // With x = 1 and 2, 10 - x gives 9 and 8, so a constant on the left turns the direction, while
    // x - 10 keeps it.
    if (IsConstantNode(GetOperand(0))) return Ordering(GetOperand(1), InvertSortDirection(nDirection), rnOut);
    if (IsConstantNode(GetOperand(1))) return Ordering(GetOperand(0), nDirection, rnOut);
    return nullptr;
}

const CExpr* CExprUnaryMinus::FindOrderingColumn(int nDirection, int& rnOut) const {
    return Ordering(GetOperand(0), InvertSortDirection(nDirection), rnOut);
}

const CExpr* CExprMultiplication::FindOrderingColumn(int nDirection, int& rnOut) const {
    int nConstant = -1;
    if (IsConstantNode(GetOperand(0)))
        nConstant = 0;
    else if (IsConstantNode(GetOperand(1)))
        nConstant = 1;
    if (nConstant < 0) return nullptr;
    // nConstant is 0 or 1 here, so 1 - nConstant is the other operand. A negative factor reverses
    // the order: 1 and 3 times -2 give -2 and -6.
    const int nSide = IsNegative(GetOperand(nConstant)) ? InvertSortDirection(nDirection) : nDirection;
    return Ordering(GetOperand(1 - nConstant), nSide, rnOut);
}

const CExpr* CExprDivision::FindOrderingColumn(int nDirection, int& rnOut) const {
    if (IsConstantNode(GetOperand(0))) {
        // c / x falls as x rises when c is positive.
        const int nSide = IsNegative(GetOperand(0)) ? nDirection : InvertSortDirection(nDirection);
        return Ordering(GetOperand(1), nSide, rnOut);
    }
    if (IsConstantNode(GetOperand(1))) {
        const int nSide = IsNegative(GetOperand(1)) ? InvertSortDirection(nDirection) : nDirection;
        return Ordering(GetOperand(0), nSide, rnOut);
    }
    return nullptr;
}

// ---- rewrites over running aggregates ------------------------------------------------------------

BOOL CExprSubtraction::BuildRewrittenCopy(CExpr*& rpCopy) const {
    // Cleared first, so a FALSE return leaves the caller with null.
    rpCopy = nullptr;
    const CExpr* pLeft = GetOperand(0);
    const CExpr* pRight = GetOperand(1);
    if (pLeft == nullptr || pRight == nullptr) return FALSE;
    CExpr* pLeftCopy = nullptr;
    if (!pLeft->BuildRewrittenCopy(pLeftCopy)) return FALSE;
    CExprHolder leftCopy(pLeftCopy);
    // The left copy is only a probe and never enters the result: if the rewrite would change the
    // left side, the difference as a whole is refused.
    if (!IsEquivalentExpr(leftCopy.Get(), pLeft)) return FALSE;
    if (!pRight->IsConstant()) return FALSE;
    // x - (-1) comes back as a plain copy with TRUE, without a CASE around it.
    if (pRight->IsNegativeConstant()) {
        rpCopy = DeepCopy();
        return TRUE;
    }
    if (!IsSmallNumLiteral(pRight)) return FALSE;
    // CASE WHEN d > 0 THEN d END: null wherever the difference is zero or
    // negative.
    auto* pZero = new CExprNumLiteral;
    CExprHolder zero(pZero);
    pZero->SetNumValue("0");
    CExprHolder condition(MakeComparison(64, DeepCopy(), zero.Release()));
    // The difference occurs twice in the CASE, so condition and result each get their own copy, in
    // that order: x - 1 becomes CASE WHEN x - 1 > 0 THEN x - 1 END.
    CObArray pair;
    pair.Add(condition.Release());
    pair.Add(DeepCopy());
    auto* pCase = new CExprIfCase;
    pCase->Init(nullptr, pair);
    rpCopy = pCase;
    return TRUE;
}

int CExprDivision::RewriteOperands() {
    if (CExpr* pLeft = GetOperand(0)) pLeft->RewriteOperands();
    CExpr* pDivisor = GetOperand(1);
    if (pDivisor == nullptr || !HasImplicitRunningAggregate(pDivisor)) return GetOperandCount();
    CExpr* pCopy = nullptr;
    if (pDivisor->BuildRewrittenCopy(pCopy)) {
        // The holder keeps the copy while its own operands are rewritten; Release then hands it to
        // this node.
        CExprHolder copy(pCopy);
        copy->RewriteOperands();
        SetOperand(1, copy.Release());
    } else {
        // No copy could be built, so the divisor stays in place and only its marking changes.
        MarkImplicitRunning(pDivisor, FALSE, TRUE);
    }
    return GetOperandCount();
}
