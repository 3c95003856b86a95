// The SQL nodes that operator and predicate tokens build from the operand
// nodes the conversion hands them (AtExprSqlConversion.cpp). The operands
// pass to the node.
#include "AtExprOperatorTokens.h"

#include "CCondExpr.h"
#include "CExprStructural.h"
#include "CollArrays.h"

namespace {

CExpr* Operand(CObArray& operands, INT_PTR nIndex) {
    return nIndex < operands.GetSize() ? static_cast<CExpr*>(operands.GetAt(nIndex)) : nullptr;
}

// The comparison node kind of a comparison token: = 63, > 64, >= 65,
// < 66, <= 67, <> 68.
CExpr* BuildComparison(int nTokenId, CObArray& operands) {
    return MakeComparison(63 + (nTokenId - TokId::Equal), Operand(operands, 0), Operand(operands, 1));
}

}  // namespace

CExpr* AtExprOperatorEqual::BuildRequestNode(CObArray& operands, WORD) { return BuildComparison(m_id, operands); }
CExpr* AtExprOperatorGreaterThan::BuildRequestNode(CObArray& operands, WORD) { return BuildComparison(m_id, operands); }
CExpr* AtExprOperatorGreaterEqual::BuildRequestNode(CObArray& operands, WORD) { return BuildComparison(m_id, operands); }
CExpr* AtExprOperatorLessThan::BuildRequestNode(CObArray& operands, WORD) { return BuildComparison(m_id, operands); }
CExpr* AtExprOperatorLessEqual::BuildRequestNode(CObArray& operands, WORD) { return BuildComparison(m_id, operands); }
CExpr* AtExprOperatorNotEqual::BuildRequestNode(CObArray& operands, WORD) { return BuildComparison(m_id, operands); }

CExpr* AtExprOperatorAnd::BuildRequestNode(CObArray& operands, WORD) {
    auto* node = new CCondExprAnd;
    node->Init(Operand(operands, 0), Operand(operands, 1));
    return node;
}

// Operands: the looked-up value, then (match, result) pairs, then the
// default.
CExpr* AtExprLookup::BuildRequestNode(CObArray& operands, WORD) {
    const INT_PTR count = operands.GetSize();
    if (count < 2) return nullptr;
    CObArray pairs;
    for (INT_PTR i = 1; i + 1 < count; ++i) pairs.Add(operands.GetAt(i));
    auto* node = new CExprLookupCase;
    node->Init(Operand(operands, 0), Operand(operands, count - 1), pairs);
    return node;
}
