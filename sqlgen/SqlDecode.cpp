#include "SqlDecode.h"

#include <cstdlib>

#include "CCondExpr.h"
#include "CExprAggr.h"
#include "CExprFunction.h"
#include "CExprLiteral.h"
#include "CExprStructural.h"
#include "SqlGenerationRun.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"

namespace {

constexpr int kOtherType = 8;
constexpr int kNumberType = 2;

BOOL IsNullLiteral(const CExpr* pNode) {
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprNullLiteral));
}

// The node with one level of parentheses removed.
CExpr* Unwrapped(CExpr* pNode) {
    if (pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprParenthesis)) && pNode->GetOperand(0) != nullptr)
        return pNode->GetOperand(0);
    return pNode;
}

// The text a node writes. The parts of a decode form are written in another
// order than the CASE form writes them, and some only to be looked at, so
// the run's projection-build flag (which function and aggregate nodes lower
// when they are done) is left as it was.
CString PartText(CExpr* pNode) {
    CString text;
    if (pNode == nullptr) return text;
    SqlGenerationRun* pRun = GetCurrentSqlGenerationRun();
    const BOOL bProjectionBuild = pRun != nullptr && pRun->IsProjectionBuild();
    pNode->GenerateSql(text);
    if (pRun != nullptr) pRun->SetProjectionBuild(bProjectionBuild);
    return text;
}

// An operand of the conditional node itself that keeps it from decode.
BOOL BlocksDecode(CExpr* pOperand, int nMode) {
    const BOOL bAggregate =
        nMode == 0 ? FindNonDatabaseAggregate(pOperand) != nullptr : HasAggregate(pOperand);
    return bAggregate || ContainsFunctionCall(pOperand) || SqlDataTypeOf(pOperand) == kOtherType ||
           HoldsCaseText(PartText(pOperand));
}

// A function written under the name of a parameter marker somewhere in the
// tree.
BOOL HoldsMarkerFunction(const CExpr* pNode) {
    if (pNode == nullptr) return FALSE;
    if (pNode->IsKindOf(RUNTIME_CLASS(CExprFnCall)) &&
        CString(static_cast<const CExprFnCall*>(pNode)->GetFunctionName()).Left(2) == ":P")
        return TRUE;
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (HoldsMarkerFunction(pNode->GetOperand(i))) return TRUE;
    return FALSE;
}

// How a predicate is tested in decode: through the value itself (sign mode
// 0) or the sign of a difference (1: must be positive, -1: negative), and
// whether the test matches when the predicate fails (inverted).
struct DecodeTest {
    int nSign = 0;
    BOOL bInverted = FALSE;
};

BOOL ClassifyComparison(int nKind, DecodeTest& test) {
    switch (nKind) {
    case 63: test = {0, FALSE}; return TRUE;   // =
    case 68: test = {0, TRUE}; return TRUE;    // <>
    case 64: test = {1, FALSE}; return TRUE;   // >
    case 65: test = {1, TRUE}; return TRUE;    // >=
    case 66: test = {-1, FALSE}; return TRUE;  // <
    case 67: test = {-1, TRUE}; return TRUE;   // <=
    default: return FALSE;
    }
}

BOOL IsValueListWithPlainFirstItem(const CExpr* pList) {
    if (pList == nullptr || !pList->IsKindOf(RUNTIME_CLASS(CExprInValueList)) || pList->GetOperandCount() == 0)
        return FALSE;
    const CExpr* pFirst = pList->GetOperand(0);
    return pFirst != nullptr && !pFirst->IsKindOf(RUNTIME_CLASS(CExprOpaque));
}

BOOL Classify(CExpr& condition, DecodeTest& test) {
    if (condition.IsKindOf(RUNTIME_CLASS(CCondExprComparison)))
        return ClassifyComparison(static_cast<CCondExprComparison&>(condition).GetComparisonKind(), test);
    if (condition.IsKindOf(RUNTIME_CLASS(CCondExprBetween))) {
        test = static_cast<CCondExprBetween&>(condition).IsNegated() ? DecodeTest{1, FALSE} : DecodeTest{-1, TRUE};
        return TRUE;
    }
    if (condition.IsKindOf(RUNTIME_CLASS(CCondExprNullPred))) {
        test = {0, static_cast<CCondExprNullPred&>(condition).IsNegated()};
        return TRUE;
    }
    if (condition.IsKindOf(RUNTIME_CLASS(CCondExprIn))) {
        if (!IsValueListWithPlainFirstItem(condition.GetOperand(1))) return FALSE;
        test = {0, static_cast<CCondExprIn&>(condition).IsNegated()};
        return TRUE;
    }
    if (condition.IsKindOf(RUNTIME_CLASS(CCondExprLike))) {
        auto& like = static_cast<CCondExprLike&>(condition);
        if (!like.GetEscapeText().IsEmpty() || PartText(like.GetOperand(1)).Find("'%") <= 0) return FALSE;
        test = {0, like.IsNegated()};
        return TRUE;
    }
    return FALSE;
}

// The number of characters of the value of a character literal's text
// ('O''Neil' holds 6), or -1 when the text is no single literal or its value
// holds a wildcard of its own.
int PrefixLength(const CString& literal) {
    const int nLength = literal.GetLength();
    if (nLength < 2 || literal[0] != '\'' || literal[nLength - 1] != '\'') return -1;
    int nCharacters = 0;
    for (int i = 1; i < nLength - 1; ++i) {
        const char c = literal[i];
        if (c == '\'') {
            if (i + 1 >= nLength - 1 || literal[i + 1] != '\'') return -1;
            ++i;
        } else if (c == '%' || c == '_') {
            return -1;
        }
        // A UTF-8 continuation byte belongs to the character before it.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++nCharacters;
    }
    return nCharacters;
}

// The value and pattern of a like that tests a prefix: "substr( h, 1, n ), "
// and the prefix literal. The pattern is the prefix followed by a "%"
// literal, or a literal ending in "%".
BOOL WriteLikePrefix(CString& text, const CString& value, CExpr* pPattern) {
    CString prefix = PartText(pPattern);
    const int nConcatenated = prefix.Find(" + '%'");
    if (nConcatenated >= 0) {
        prefix = prefix.Left(nConcatenated);
    } else {
        const int nWildcard = prefix.Find("%'");
        if (nWildcard < 0) return FALSE;
        prefix = prefix.Left(nWildcard) + "'";
    }
    // A pattern that is not a plain prefix has no decode form.
    const int nCharacters = PrefixLength(prefix);
    if (nCharacters < 0) return FALSE;
    CString count;
    count.Format("%d", nCharacters);
    text += "substr( " + value + ", 1, " + count + " ), " + prefix;
    return TRUE;
}

BOOL WriteConnective(CString& text, CExpr& condition, const CString& trueText, const CString& falseText) {
    CExpr* pA = condition.GetOperand(0);
    CExpr* pB = condition.GetOperand(1);
    CString inner;
    if (condition.IsKindOf(RUNTIME_CLASS(CCondExprAnd))) {
        if (!WriteDecodeCondition(inner, pB, trueText, falseText)) return FALSE;
        return WriteDecodeCondition(text, pA, inner, falseText);
    }
    if (!WriteDecodeCondition(inner, pB, trueText, falseText)) return FALSE;
    return WriteDecodeCondition(text, pA, trueText, inner);
}

BOOL WritePredicate(CString& text, CExpr& condition, const CString& trueText, const CString& falseText) {
    DecodeTest test;
    if (!Classify(condition, test)) return FALSE;
    const int nType = SqlDataTypeOf(&condition);
    if (nType == 0 || nType == kOtherType || (test.nSign != 0 && nType != kNumberType)) return FALSE;

    const BOOL bDifference = test.nSign != 0;
    const BOOL bNullTest = condition.IsKindOf(RUNTIME_CLASS(CCondExprNullPred));
    CExpr* pValue = condition.GetOperand(0);
    CExpr* pOther = bNullTest ? nullptr : condition.GetOperand(1);
    if (!bDifference) {
        pValue = Unwrapped(pValue);
        pOther = Unwrapped(pOther);
    }
    const BOOL bSwapped = test.nSign == 0 && test.bInverted;
    CString matched = bSwapped ? falseText : trueText;
    const CString& other = bSwapped ? trueText : falseText;
    if (matched.IsEmpty()) matched = "NULL";

    CString out = bDifference ? "decode( sign( " : "decode( ";
    const CString value = IsNullLiteral(pValue) ? CString("NULL") : PartText(pValue);
    if (condition.IsKindOf(RUNTIME_CLASS(CCondExprLike))) {
        if (!WriteLikePrefix(out, value, pOther)) return FALSE;
    } else if (condition.IsKindOf(RUNTIME_CLASS(CCondExprIn))) {
        out += value;
        const int nItems = pOther->GetOperandCount();
        for (int i = 0; i < nItems; ++i) {
            out += ", " + PartText(pOther->GetOperand(i));
            if (i + 1 < nItems) out += ", " + matched;
        }
    } else {
        out += value;
        out += bDifference ? " - " : ", ";
        out += pOther == nullptr || IsNullLiteral(pOther) ? CString("NULL") : PartText(pOther);
        if (condition.IsKindOf(RUNTIME_CLASS(CCondExprBetween))) {
            CExpr* pHigh = condition.GetOperand(2);
            out += " ) * sign( " + value + " - " + (pHigh != nullptr ? PartText(pHigh) : CString("NULL"));
        }
    }
    if (test.nSign == 1) out += " ), 1";
    if (test.nSign == -1) out += " ), -1";
    out += ", " + matched;
    if (test.bInverted && !bDifference && pOther != nullptr) out += ", NULL, " + matched;
    if (test.bInverted && bDifference) out += ", 0, " + matched;
    if (!other.IsEmpty()) out += ", " + other;
    out += " )";
    text += out;
    return TRUE;
}

BOOL ChoosesDecode(CExpr& node) {
    return DialectHasDecode() && CanUseDecode(&node, HasFullOuterJoin() || HasSnapshotTable(), FALSE);
}

}  // namespace

BOOL HoldsCaseText(const CString& text) {
    return text.Find("CASE") >= 0 && text.Find("WHEN") >= 0 && text.Find("THEN") >= 0;
}

BOOL PrefAllowDecode() {
    return std::atoi(PrefReadNumbered(IDS_SECTION_QUERY, IDS_KEY_ALLOW_DECODE, "1")) != 0;
}

BOOL DialectHasDecode() {
    const CString code = GetSqlDatabaseCode();
    return code == "O6" || code == "OR";
}

BOOL CanUseDecode(CExpr* pNode, BOOL bBlocked, BOOL bNested) {
    const int nMode = GetCaseRenderingMode();
    if (pNode == nullptr || nMode == 1 || bBlocked || !PrefAllowDecode()) return FALSE;
    if (!bNested)
        for (int i = 0; i < pNode->GetOperandCount(); ++i)
            if (CExpr* pOperand = pNode->GetOperand(i); pOperand != nullptr && BlocksDecode(pOperand, nMode))
                return FALSE;
    // Below the node only the marker functions still matter; the mode and
    // the preference answer the same at every depth.
    return !HoldsMarkerFunction(pNode);
}

BOOL WriteDecodeCondition(CString& text, CExpr* pCondition, const CString& trueText, const CString& falseText) {
    if (pCondition == nullptr) return FALSE;
    if (pCondition->IsKindOf(RUNTIME_CLASS(CExprParenthesis)))
        return WriteDecodeCondition(text, pCondition->GetOperand(0), trueText, falseText);
    if (pCondition->IsKindOf(RUNTIME_CLASS(CCondExprNot)))
        return WriteDecodeCondition(text, pCondition->GetOperand(0), falseText, trueText);
    if (pCondition->IsKindOf(RUNTIME_CLASS(CCondExprAnd)) || pCondition->IsKindOf(RUNTIME_CLASS(CCondExprOr)))
        return WriteConnective(text, *pCondition, trueText, falseText);
    return WritePredicate(text, *pCondition, trueText, falseText);
}

BOOL WriteLookupDecode(CExprLookupCase& node, CString& text) {
    if (!ChoosesDecode(node)) return FALSE;
    CString out = "decode( " + PartText(node.GetOperand(0));
    for (int i = 2; i + 1 < node.GetOperandCount(); i += 2)
        out += ", " + PartText(node.GetOperand(i)) + ", " + PartText(node.GetOperand(i + 1));
    CExpr* pDefault = node.GetOperand(1);
    if (pDefault != nullptr && !IsNullLiteral(pDefault)) out += ", " + PartText(pDefault);
    out += " )";
    text += out;
    return TRUE;
}

BOOL WriteIfCaseDecode(CExprIfCase& node, CString& text) {
    // Operand 0 the else value, then (condition, value) pairs: at least one
    // pair, and no condition without its value.
    int n = node.GetOperandCount();
    if (n < 3 || n % 2 == 0 || !ChoosesDecode(node)) return FALSE;
    CString built;
    for (BOOL bFirst = TRUE; n > 1; n -= 2, bFirst = FALSE) {
        CExpr* pValue = Unwrapped(node.GetOperand(n - 1));
        CString trueText;
        if (!IsNullLiteral(pValue)) {
            if (pValue != nullptr && SqlDataTypeOf(pValue) != kOtherType) trueText = PartText(pValue);
            if (trueText.IsEmpty()) return FALSE;
        }
        CString falseText;
        if (bFirst) {
            CExpr* pElse = Unwrapped(node.GetOperand(0));
            if (pElse == nullptr || IsNullLiteral(pElse)) return FALSE;
            if (SqlDataTypeOf(pElse) != kOtherType) falseText = PartText(pElse);
            if (falseText.IsEmpty()) return FALSE;
        } else {
            falseText = built;
        }
        built.Empty();
        if (!WriteDecodeCondition(built, node.GetOperand(n - 2), trueText, falseText)) return FALSE;
    }
    text += built;
    return TRUE;
}
