/*
 * Registers the operator, predicate and lookup token classes with the run-time class system and
 * holds the little code they need beyond their rows. For a quantified comparison, a comparison
 * token is first turned into a bit, and AtExprOperatorToken::BuildRequestNode later turns such a
 * bit into the kind of the any or all node. The plus token also archives its mode, which decides
 * there between addition and concatenation. Its reading and writing must keep the same order.
 */
#include "AtExprOperatorTokens.h"

#include "ExprEnvironment.h"
#include "MFCArchive.h"
#include "BuildNumbers.h"

// These three are bases with type information only. The tokens declared with DECLARE_SERIAL need
// IMPLEMENT_SERIAL instead, which also takes a schema number.
IMPLEMENT_DYNAMIC(AtExprOperatorToken, AtExprToken)
IMPLEMENT_DYNAMIC(AtExprPredicateToken, AtExprOperatorToken)
IMPLEMENT_DYNAMIC(AtExprQuantPredicateToken, AtExprPredicateToken)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorMultiply, AtExprOperatorToken, TokId::Multiply)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorDivide, AtExprOperatorToken, TokId::Divide)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorMinus, AtExprOperatorToken, TokId::Minus)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorConcat, AtExprOperatorToken, TokId::Concat)
IMPLEMENT_SERIAL(AtExprOperatorPlus, AtExprOperatorToken, 0)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorEqual, AtExprPredicateToken, TokId::Equal)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorGreaterThan, AtExprPredicateToken, TokId::GreaterThan)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorGreaterEqual, AtExprPredicateToken, TokId::GreaterEqual)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorLessThan, AtExprPredicateToken, TokId::LessThan)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorLessEqual, AtExprPredicateToken, TokId::LessEqual)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorNotEqual, AtExprPredicateToken, TokId::NotEqual)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorNot, AtExprPredicateToken, TokId::Not)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorOr, AtExprPredicateToken, TokId::Or)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorAnd, AtExprPredicateToken, TokId::And)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorIn, AtExprPredicateToken, TokId::In)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorBetween, AtExprPredicateToken, TokId::Between)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorIsMissing, AtExprPredicateToken, TokId::IsMissing)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorIsNotMissing, AtExprPredicateToken, TokId::IsNotMissing)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorStartsWith, AtExprPredicateToken, TokId::StartsWith)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorContains, AtExprPredicateToken, TokId::Contains)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorLike, AtExprPredicateToken, TokId::Like)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorAny, AtExprQuantPredicateToken, TokId::Any)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorAll, AtExprQuantPredicateToken, TokId::All)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprOperatorExists, AtExprQuantPredicateToken, TokId::Exists)
ZEL_EXPR_IMPLEMENT_ROW_TOKEN(AtExprLookup, AtExprToken, TokId::Lookup)
IMPLEMENT_SERIAL(AtExprMap, AtExprToken, 0)
IMPLEMENT_SERIAL(AtExprDefault, AtExprToken, 0)

WORD AtExprQuantPredicateToken::GetComparisonBit(const AtExprToken& comparison) {
    switch (comparison.GetId()) {
        case TokId::Equal: return 1;
        case TokId::NotEqual: return 2;
        case TokId::LessThan: return 4;
        case TokId::LessEqual: return 8;
        case TokId::GreaterThan: return 16;
        case TokId::GreaterEqual: return 32;
        default: return 0;
    }
}

int AtExprQuantPredicateToken::ComparisonKindFromBit(WORD bit) {
    // The value must be exactly one bit: 5, which is = and < together, gives 0 and neither 63 nor
    // 66.
    switch (bit) {
        case 1: return 63;
        case 2: return 68;
        case 4: return 66;
        case 8: return 67;
        case 16: return 64;
        case 32: return 65;
        default: return 0;
    }
}

AtExprOperatorPlus::AtExprOperatorPlus() : AtExprOperatorToken(ExprTokenRowOf(TokId::Plus)) {}

void AtExprOperatorPlus::Serialize(MFCArchive& ar) {
    AtExprOperatorToken::Serialize(ar);
    // The mode follows the base data in both directions. The qualified name calls this version
    // even if a derived class overrides SerializeValue.
    AtExprOperatorPlus::SerializeValue(ar);
}

void AtExprOperatorPlus::SerializeValue(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(m_mode));
        return;
    }
    // Files of these older builds have no mode word: they always added.
    if (IsExprFileOlderThan(ar, ZEL_BUILD_REPORT_ADDITION_MODE, ZEL_BUILD_ADDITION_MODE)) {
        // No word is read here, since ReadWord would take bytes that belong to whatever follows
        // the token.
        m_mode = Addition;
        return;
    }
    // The word passes through SHORT, so 0xFFFF comes back as -1. For building the node only 0
    // (Concatenation) matters; other values add.
    m_mode = static_cast<SHORT>(ar.ReadWord());
}
