// The SQL nodes that operator and predicate tokens build from the operand
// nodes the conversion hands them (AtExprSqlConversion.cpp). The operands
// pass to the node.
#include "AtExprOperatorTokens.h"

#include "CCondExpr.h"
#include "CExprArithmetic.h"
#include "CExprFunction.h"
#include "CExprLiteral.h"
#include "CExprStructural.h"
#include "CollArrays.h"
#include "ExprNodeOperands.h"

namespace {

// Takes slots 0 and 1. OperandAt has to leave the slots filled, because BuildRequestNode reads
// both operands first and then passes the same array here to be read again.
template <class T>
CExpr* Binary(CObArray& operands) {
    auto* node = new T;
    node->Init(OperandAt(operands, 0), OperandAt(operands, 1));
    return node;
}

// Makes a new literal for each call, because a node takes over its operands: Contains needs two
// wildcards and cannot put one literal into both sums.
CExpr* WildcardLiteral() {
    auto* literal = new CExprCharLiteral;
    literal->SetCharValue("%");
    return literal;
}

// Takes nodes instead of the operand array, since the wildcard literals are not in that array.
CExpr* Addition(CExpr* left, CExpr* right) {
    auto* node = new CExprAddition;
    node->Init(left, right);
    return node;
}

CExpr* Like(CExpr* value, CExpr* pattern) {
    auto* node = new CCondExprLike;
    node->Init(value, pattern, FALSE, "");
    return node;
}

template <class T>
CExpr* Quantified(CObArray& operands, WORD flags) {
    auto* node = new T;
    node->Init(OperandAt(operands, 0), AtExprQuantPredicateToken::ComparisonKindFromBit(flags), OperandAt(operands, 1));
    return node;
}

}  // namespace

CExpr* AtExprOperatorToken::BuildRequestNode(CObArray& operands, WORD flags) {
    CExpr* op0 = OperandAt(operands, 0);
    CExpr* op1 = OperandAt(operands, 1);
    switch (m_id) {
        case TokId::Multiply: return Binary<CExprMultiplication>(operands);
        case TokId::Divide: return Binary<CExprDivision>(operands);
        case TokId::Plus: {
            if (op0 == nullptr) return op1;  // a unary plus is its operand
            // Only AtExprOperatorPlus carries a mode. Undecided is treated like Addition; just
            // Concatenation joins strings.
            const auto* plus = dynamic_cast<const AtExprOperatorPlus*>(this);
            if (plus != nullptr && plus->GetMode() == AtExprOperatorPlus::Concatenation)
                return Binary<CExprFnStringConcat>(operands);
            return Binary<CExprAddition>(operands);
        }
        case TokId::Minus: {
            // A unary minus has null in slot 0 and its operand in slot 1, so op0 decides between
            // subtraction and negation.
            if (op0 != nullptr) return Binary<CExprSubtraction>(operands);
            auto* node = new CExprUnaryMinus;
            node->Init(op1);
            return node;
        }
        case TokId::Concat: return Binary<CExprFnStringConcat>(operands);
        case TokId::Equal:
        case TokId::GreaterThan:
        case TokId::GreaterEqual:
        case TokId::LessThan:
        case TokId::LessEqual:
        // Holds only while the token ids from Equal to NotEqual are consecutive and in the order
        // of these cases: LessThan is Equal + 3, so its kind is 66. ComparisonKindFromBit has the
        // same kinds as a table, and the two must agree.
        case TokId::NotEqual: return MakeComparison(63 + (m_id - TokId::Equal), op0, op1);
        case TokId::Not: {
            auto* node = new CCondExprNot;
            node->Init(op0);
            return node;
        }
        case TokId::Or: return Binary<CCondExprOr>(operands);
        case TokId::And: return Binary<CCondExprAnd>(operands);
        case TokId::In: {
            auto* node = new CCondExprIn;
            node->Init(op0, op1, FALSE);
            return node;
        }
        case TokId::Between: {
            auto* node = new CCondExprBetween;
            node->Init(op0, op1, OperandAt(operands, 2), FALSE);
            return node;
        }
        case TokId::IsMissing:
        case TokId::IsNotMissing: {
            auto* node = new CCondExprNullPred;
            node->Init(op0, m_id == TokId::IsNotMissing);
            return node;
        }
        case TokId::Like: return Like(op0, op1);
        // The like node folds these patterns into one literal, or hands the
        // wildcards to the binder; see CCondExprLike.
        case TokId::StartsWith: {
            CExprHolder pattern(Addition(op1, WildcardLiteral()));
            return Like(op0, pattern.Release());
        }
        case TokId::Contains: {
            // For the operand 'mit' the first sum is '%' + 'mit' and the second adds '%' behind
            // it, which gives the pattern %mit%. Each holder keeps its part until Release passes
            // it on.
            CExprHolder left(Addition(WildcardLiteral(), op1));
            CExprHolder pattern(Addition(left.Release(), WildcardLiteral()));
            return Like(op0, pattern.Release());
        }
        case TokId::Exists: {
            auto* node = new CCondExprExists;
            node->Init(op0);
            return node;
        }
        // Here flags is read as one comparison bit: 4 becomes kind 66 (<). The other nodes ignore
        // flags.
        case TokId::Any: return Quantified<CCondExprAny>(operands, flags);
        case TokId::All: return Quantified<CCondExprAll>(operands, flags);
        default: return nullptr;
    }
}

// Operands: the looked-up value, then (match, result) pairs, then the
// default.
CExpr* AtExprLookup::BuildRequestNode(CObArray& operands, WORD) {
    const INT_PTR count = operands.GetSize();
    if (count < 2) return nullptr;
    CObArray pairs;
    // With six operands the pairs are slots 1 to 4 and the default is slot 5; with two operands
    // there are no pairs.
    for (INT_PTR i = 1; i + 1 < count; ++i) pairs.Add(operands.GetAt(i));
    auto* node = new CExprLookupCase;
    node->Init(OperandAt(operands, 0), OperandAt(operands, count - 1), pairs);
    return node;
}
