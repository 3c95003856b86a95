// Operator and predicate tokens: arithmetic, concatenation, the logical
// connectives, the comparisons, the predicates and the three words of a
// lookup. Each is its row; the plus token also keeps whether the type
// checker found it to add or to concatenate.
#pragma once

#include "AtExprToken.h"
#include "ExprTokenClassMacros.h"
#include "ExprTokenIds.h"

class AtExprOperatorToken : public AtExprToken {
    DECLARE_DYNAMIC(AtExprOperatorToken)
public:
    using AtExprToken::AtExprToken;
    // The arithmetic, concatenation, comparison, connective or predicate
    // node of the token's id over the operands (AtExprOperatorNodes.cpp).
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
};

class AtExprPredicateToken : public AtExprOperatorToken {
    DECLARE_DYNAMIC(AtExprPredicateToken)
public:
    using AtExprOperatorToken::AtExprOperatorToken;
};

// Base of exists, any and all.
class AtExprQuantPredicateToken : public AtExprPredicateToken {
    DECLARE_DYNAMIC(AtExprQuantPredicateToken)
public:
    using AtExprPredicateToken::AtExprPredicateToken;
    // The bit of a comparison token: = 1, <> 2, < 4, <= 8, > 16, >= 32; 0
    // for any other token.
    static WORD GetComparisonBit(const AtExprToken& comparison);
    // The comparison node kind of a bit: 1 -> 63 (=), 2 -> 68 (<>), 4 -> 66
    // (<), 8 -> 67 (<=), 16 -> 64 (>), 32 -> 65 (>=); else 0.
    static int ComparisonKindFromBit(WORD bit);
};

ZEL_EXPR_ROW_TOKEN(AtExprOperatorMultiply, AtExprOperatorToken, TokId::Multiply)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorDivide, AtExprOperatorToken, TokId::Divide)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorMinus, AtExprOperatorToken, TokId::Minus)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorConcat, AtExprOperatorToken, TokId::Concat)

class AtExprOperatorPlus : public AtExprOperatorToken {
    DECLARE_SERIAL(AtExprOperatorPlus)
public:
    enum Mode { Concatenation = 0, Addition = 1, Undecided = 2 };
    AtExprOperatorPlus();
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;

private:
    int m_mode = Undecided;
};

ZEL_EXPR_ROW_TOKEN(AtExprOperatorEqual, AtExprPredicateToken, TokId::Equal)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorGreaterThan, AtExprPredicateToken, TokId::GreaterThan)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorGreaterEqual, AtExprPredicateToken, TokId::GreaterEqual)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorLessThan, AtExprPredicateToken, TokId::LessThan)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorLessEqual, AtExprPredicateToken, TokId::LessEqual)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorNotEqual, AtExprPredicateToken, TokId::NotEqual)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorNot, AtExprPredicateToken, TokId::Not)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorOr, AtExprPredicateToken, TokId::Or)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorAnd, AtExprPredicateToken, TokId::And)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorIn, AtExprPredicateToken, TokId::In)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorBetween, AtExprPredicateToken, TokId::Between)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorIsMissing, AtExprPredicateToken, TokId::IsMissing)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorIsNotMissing, AtExprPredicateToken, TokId::IsNotMissing)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorStartsWith, AtExprPredicateToken, TokId::StartsWith)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorContains, AtExprPredicateToken, TokId::Contains)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorLike, AtExprPredicateToken, TokId::Like)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorAny, AtExprQuantPredicateToken, TokId::Any)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorAll, AtExprQuantPredicateToken, TokId::All)
ZEL_EXPR_ROW_TOKEN(AtExprOperatorExists, AtExprQuantPredicateToken, TokId::Exists)
ZEL_EXPR_NODE_TOKEN(AtExprLookup, AtExprToken, TokId::Lookup)

// Keywords of a lookup; they build no node.
class AtExprMap : public AtExprToken {
    DECLARE_SERIAL(AtExprMap)
public:
    AtExprMap() : AtExprToken(ExprTokenRowOf(TokId::Map)) {}
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};

class AtExprDefault : public AtExprToken {
    DECLARE_SERIAL(AtExprDefault)
public:
    AtExprDefault() : AtExprToken(ExprTokenRowOf(TokId::Default)) {}
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};
