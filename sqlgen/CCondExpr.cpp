#include "CCondExpr.h"

IMPLEMENT_DYNAMIC(CCondExpr, CExpr)
IMPLEMENT_DYNAMIC(CCondExprConnective, CCondExpr)
IMPLEMENT_SERIAL(CCondExprAnd, CCondExprConnective, 0)
IMPLEMENT_DYNAMIC(CCondExprComparison, CCondExpr)
IMPLEMENT_SERIAL(CCondExprCmpEqual, CCondExprComparison, 0)
IMPLEMENT_SERIAL(CCondExprCmpGt, CCondExprComparison, 0)
IMPLEMENT_SERIAL(CCondExprCmpGe, CCondExprComparison, 0)
IMPLEMENT_SERIAL(CCondExprCmpLt, CCondExprComparison, 0)
IMPLEMENT_SERIAL(CCondExprCmpLe, CCondExprComparison, 0)
IMPLEMENT_SERIAL(CCondExprCmpNe, CCondExprComparison, 0)

namespace {

CExpr* WrapDisjunction(CExpr* pNode) {
    if (pNode == nullptr || !pNode->IsDisjunction()) return pNode;
    auto* pParen = new CExprParenthesis;
    pParen->Init(pNode);
    return pParen;
}

void WriteConnectiveOperand(CExpr* pOperand, CString& text) {
    if (pOperand == nullptr) return;
    if (pOperand->IsKindOf(RUNTIME_CLASS(CExprParenthesis))) {
        pOperand->GenerateSql(text);
        return;
    }
    text += '(';
    pOperand->GenerateSql(text);
    text += ')';
}

}  // namespace

void CCondExprAnd::Init(CExpr* pLeft, CExpr* pRight) { InitBinary(78, WrapDisjunction(pLeft), WrapDisjunction(pRight)); }

void CCondExprAnd::GenerateSql(CString& text) {
    WriteConnectiveOperand(GetOperand(0), text);
    text += " and ";
    WriteConnectiveOperand(GetOperand(1), text);
}

void CCondExprComparison::GenerateSql(CString& text) {
    static const char* const kOperators[] = {" = ", " > ", " >= ", " < ", " <= ", " <> "};
    const int nKind = GetComparisonKind();
    if (CExpr* pLeft = GetOperand(0)) pLeft->GenerateSql(text);
    if (nKind >= 63 && nKind <= 68) text += kOperators[nKind - 63];
    if (CExpr* pRight = GetOperand(1)) pRight->GenerateSql(text);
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
        default: return nullptr;
    }
    pNode->Init(pLeft, pRight);
    return pNode;
}

CExpr* MakeAnd(CExpr* a, CExpr* b) {
    if (a == nullptr) return b;
    if (b == nullptr) return a;
    auto* pAnd = new CCondExprAnd;
    pAnd->Init(a, b);
    return pAnd;
}
