// Condition nodes of the SQL expression tree: the six comparisons, the null
// test, like, match pattern, between, in, exists, the quantified
// comparisons and the connectives and, or and not. Each writes its own SQL
// text, builds its negation (a new node; the node itself never changes) and
// takes part in the normal forms (CondNormalForms.cpp): negations pushed to
// the predicates, conjunctive normal form, conjuncts and disjuncts.
//
// Keywords are written in upper case (" LIKE ", " IS", " NULL", " BETWEEN ",
// " IN ", "EXISTS  ") and the connectives in lower case (" and ", " or ",
// "not ").
#pragma once

#include <vector>

#include "CExprStructural.h"

class CCondExpr : public CExpr {
    DECLARE_DYNAMIC(CCondExpr)
public:
    CCondExpr() = default;
    BOOL IsPredicate() const override { return TRUE; }
    BOOL IsScalarValue() const override { return FALSE; }
    // An atomic predicate: a deep copy.
    CExpr* RemoveNot() const override { return DeepCopy(); }
    CExpr* ToConjunctiveForm() const override { return DeepCopy(); }
    // Atomic predicates are their own only conjunct and disjunct (a deep
    // copy of the node is appended).
    void CollectConjuncts(CObList& list) const override;
    void CollectDisjuncts(CObList& list) const override;
};

class CCondExprConnective : public CCondExpr {
    DECLARE_DYNAMIC(CCondExprConnective)
public:
    CCondExprConnective() = default;
    BOOL IsAtomicPredicate() const override { return FALSE; }
};

// left and right, each in parentheses (a parenthesis operand writes its
// own) (kind 78).
class CCondExprAnd : public CCondExprConnective {
    DECLARE_SERIAL(CCondExprAnd)
public:
    CCondExprAnd() = default;
    // An or operand is first wrapped in a parenthesis node.
    void Init(CExpr* pLeft, CExpr* pRight);
    void GenerateSql(CString& text) override;
    CExpr* Negate() const override;
    CExpr* RemoveNot() const override;
    CExpr* ToConjunctiveForm() const override;
    CExpr* SimplifyConjunction() const override;
    BOOL NeedsDistribution() const override;
    BOOL IsConjunction() const override { return TRUE; }
    BOOL IsAndNode() const override { return TRUE; }
    void CollectConjuncts(CObList& list) const override;
};

// left or right (kind 79).
class CCondExprOr : public CCondExprConnective {
    DECLARE_SERIAL(CCondExprOr)
public:
    CCondExprOr() = default;
    void Init(CExpr* pLeft, CExpr* pRight) { InitBinary(79, pLeft, pRight); }
    void GenerateSql(CString& text) override;
    CExpr* Negate() const override;
    CExpr* RemoveNot() const override;
    CExpr* ToConjunctiveForm() const override;
    BOOL NeedsDistribution() const override;
    BOOL IsDisjunction() const override { return TRUE; }
    void CollectDisjuncts(CObList& list) const override;
    // The duplicate-free copy: the distinct disjuncts as a balanced or.
    CExpr* Clone() const override;
};

// "not " operand (kind 80).
class CCondExprNot : public CCondExprConnective {
    DECLARE_SERIAL(CCondExprNot)
public:
    CCondExprNot() = default;
    // An and or an or operand is first wrapped in a parenthesis node.
    void Init(CExpr* pOperand);
    void GenerateSql(CString& text) override;
    // A copy of the operand.
    CExpr* Negate() const override;
    // The operand's negation (a copy of the not when the operand has none).
    CExpr* RemoveNot() const override;
    void CollectConjuncts(CObList& list) const override;
    void CollectDisjuncts(CObList& list) const override;
};

// A comparison: kind 63 =, 64 >, 65 >=, 66 <, 67 <=, 68 <>.
class CCondExprComparison : public CCondExpr {
    DECLARE_DYNAMIC(CCondExprComparison)
public:
    CCondExprComparison() = default;
    void Init(CExpr* pLeft, CExpr* pRight) { InitBinary(GetComparisonKind(), pLeft, pRight); }
    void GenerateSql(CString& text) override;
    // The opposite comparison over copies of both operands.
    CExpr* Negate() const override;
    virtual int GetComparisonKind() const = 0;
};

#define ZEL_DECLARE_COMPARISON(class_name, kind)                 \
    class class_name : public CCondExprComparison {              \
        DECLARE_SERIAL(class_name)                               \
    public:                                                      \
        class_name() { SetKind(kind); }                          \
        int GetComparisonKind() const override { return kind; }  \
    };

ZEL_DECLARE_COMPARISON(CCondExprCmpEqual, 63)
ZEL_DECLARE_COMPARISON(CCondExprCmpGt, 64)
ZEL_DECLARE_COMPARISON(CCondExprCmpGe, 65)
ZEL_DECLARE_COMPARISON(CCondExprCmpLt, 66)
ZEL_DECLARE_COMPARISON(CCondExprCmpLe, 67)
ZEL_DECLARE_COMPARISON(CCondExprCmpNe, 68)
#undef ZEL_DECLARE_COMPARISON

// The predicates with a negated flag (16 bits after the node part): null
// test, like, match pattern, between and in. Negation inverts the flag;
// equivalence also asks the same class and flag.
class CCondExprFlagged : public CCondExpr {
    DECLARE_DYNAMIC(CCondExprFlagged)
public:
    CCondExprFlagged() = default;
    BOOL IsNegated() const { return m_bNegated; }
    void SetNegated(BOOL b) { m_bNegated = b ? TRUE : FALSE; }
    CExpr* Negate() const override;
    BOOL IsEquivalent(const CExpr* pOther) const override;
    void Serialize(MFCArchive& ar) override;

private:
    BOOL m_bNegated = FALSE;
};

// value IS [NOT] NULL (kind 69).
class CCondExprNullPred : public CCondExprFlagged {
    DECLARE_SERIAL(CCondExprNullPred)
public:
    CCondExprNullPred() = default;
    void Init(CExpr* pValue, BOOL bNegated);
    void GenerateSql(CString& text) override;
};

// value [NOT] LIKE pattern [ESCAPE e] (kind 70). Starts-with and contains
// reach it as a pattern that adds "%" literals to the operand: over a
// character literal the wildcards are folded into one literal, over a
// numbered marker the marker is written alone and the like kind recorded
// for the binder; any other operand is written with the concatenation
// operator, so no wildcard is ever lost.
class CCondExprLike : public CCondExprFlagged {
    DECLARE_SERIAL(CCondExprLike)
public:
    CCondExprLike() = default;
    void Init(CExpr* pValue, CExpr* pPattern, BOOL bNegated, const char* lpszEscape);
    const CString& GetEscapeText() const { return m_escape; }
    void GenerateSql(CString& text) override;
    // The flag part, then the reserved and the escape texts.
    void Serialize(MFCArchive& ar) override;
    BOOL IsEquivalent(const CExpr* pOther) const override;

private:
    CString m_reserved;  // never set; stored and compared
    CString m_escape;
};

// "(matchpattern(" value "," pattern ") <> 0)", negated "== 0)" (kind 71).
class CCondExprMatchPattern : public CCondExprFlagged {
    DECLARE_SERIAL(CCondExprMatchPattern)
public:
    CCondExprMatchPattern() = default;
    void Init(CExpr* pValue, CExpr* pPattern, BOOL bNegated);
    void GenerateSql(CString& text) override;
};

// value [NOT] BETWEEN low AND high (kind 72).
class CCondExprBetween : public CCondExprFlagged {
    DECLARE_SERIAL(CCondExprBetween)
public:
    CCondExprBetween() = default;
    void Init(CExpr* pValue, CExpr* pLow, CExpr* pHigh, BOOL bNegated);
    void GenerateSql(CString& text) override;
};

// value [NOT] IN list (the list writes its parentheses) (kind 74).
class CCondExprIn : public CCondExprFlagged {
    DECLARE_SERIAL(CCondExprIn)
public:
    CCondExprIn() = default;
    void Init(CExpr* pValue, CExpr* pList, BOOL bNegated);
    void GenerateSql(CString& text) override;
};

// "EXISTS  " sub-query (kind 73).
class CCondExprExists : public CCondExpr {
    DECLARE_SERIAL(CCondExprExists)
public:
    CCondExprExists() = default;
    void Init(CExpr* pSubquery) { InitUnary(73, pSubquery); }
    void GenerateSql(CString& text) override;
    // A not over a copy: exists has no flag of its own.
    CExpr* Negate() const override;
};

// value, the comparison, the quantifier and the sub-query: x > ANY (...).
// The quantifier text and the comparison kind (16 bits) are stored after
// the node part.
class CCondExprQuantifiedPredicate : public CCondExpr {
    DECLARE_DYNAMIC(CCondExprQuantifiedPredicate)
public:
    CCondExprQuantifiedPredicate() = default;
    int GetComparisonKind() const { return m_nComparison; }
    const CString& GetQuantifier() const { return m_quantifier; }
    void GenerateSql(CString& text) override;
    BOOL IsEquivalent(const CExpr* pOther) const override;
    void Serialize(MFCArchive& ar) override;

protected:
    void InitQuantified(const char* lpszQuantifier, CExpr* pValue, int nComparison, CExpr* pSubquery);
    // A new quantified node of class T over copies, with the negated
    // comparison.
    template <class T>
    CExpr* NegateAs() const;

private:
    CString m_quantifier;
    int m_nComparison = 0;
};

class CCondExprAny : public CCondExprQuantifiedPredicate {
    DECLARE_SERIAL(CCondExprAny)
public:
    CCondExprAny() { SetKind(75); }
    void Init(CExpr* pValue, int nComparison, CExpr* pSubquery) { InitQuantified("ANY", pValue, nComparison, pSubquery); }
    CExpr* Negate() const override;  // an all node
};

class CCondExprAll : public CCondExprQuantifiedPredicate {
    DECLARE_SERIAL(CCondExprAll)
public:
    CCondExprAll() { SetKind(76); }
    void Init(CExpr* pValue, int nComparison, CExpr* pSubquery) { InitQuantified("ALL", pValue, nComparison, pSubquery); }
    CExpr* Negate() const override;  // an any node
};

class CCondExprSome : public CCondExprQuantifiedPredicate {
    DECLARE_SERIAL(CCondExprSome)
public:
    CCondExprSome() { SetKind(77); }
    void Init(CExpr* pValue, int nComparison, CExpr* pSubquery) { InitQuantified("SOME", pValue, nComparison, pSubquery); }
    CExpr* Negate() const override;  // an all node
};

// 63 and 68, 64 and 67, 65 and 66 swap; anything else gives 0.
int NegateComparisonKind(int nKind);

// A new comparison node of that kind (63 to 68) over the operands, or null
// for another kind (the operands are then left to the caller).
CCondExprComparison* MakeComparison(int nKind, CExpr* pLeft, CExpr* pRight);

// A new and (or) over a and b; the other one when one is null; null for both.
CExpr* MakeAnd(CExpr* a, CExpr* b);
CExpr* MakeOr(CExpr* a, CExpr* b);
// Neighbours paired into and (or) nodes row by row, an odd last node moved
// on unchanged, until one is left; null for none. The nodes are taken over.
CExpr* MakeBalancedAnd(std::vector<CExpr*> nodes);
CExpr* MakeBalancedOr(std::vector<CExpr*> nodes);
// pFirst (when given) and the list's nodes in order, as a balanced or.
CExpr* MakeBalancedOrOfList(const CObList& list, CExpr* pFirst);

// ---- normal forms over whole conditions (CondNormalForms.cpp) ----
// Takes over the condition and answers the conjunction of its simplified
// conjuncts.
CExpr* NormalizeConjunction(CExpr* pCondition);
// Clause simplification of a list of conjuncts (copies are made): a clause
// that contains another is dropped, of equal ones one survives; the result
// is a balanced and of balanced ors, null for an empty list.
CExpr* SimplifyConjuncts(const CObList& conjuncts);
// RemoveNot, conjunctive form, conjuncts into list (new copies, owned by
// the caller).
void CollectConjunctiveParts(const CExpr* pCondition, CObList& list);
// CollectConjunctiveParts, then SimplifyConjuncts; a new condition.
CExpr* SimplifyCondition(const CExpr* pCondition);
// pFirst (when given) and the list's conditions (taken over) as a balanced and.
CExpr* MakeConjunction(const CObList& list, CExpr* pFirst);
// Deletes every node of the list that nothing holds, and empties it.
void DeleteExprList(CObList& list);
