// Condition nodes of the SQL expression tree: the six comparisons and the
// and connective, which is what join conditions are made of. Comparisons
// write left, the operator between blanks, right; and writes each operand
// in parentheses (a parenthesis node writes its own) joined by " and ".
#pragma once

#include "CExprStructural.h"

class CCondExpr : public CExpr {
    DECLARE_DYNAMIC(CCondExpr)
public:
    CCondExpr() = default;
    BOOL IsPredicate() const override { return TRUE; }
    BOOL IsScalarValue() const override { return FALSE; }
};

class CCondExprConnective : public CCondExpr {
    DECLARE_DYNAMIC(CCondExprConnective)
public:
    CCondExprConnective() = default;
    BOOL IsAtomicPredicate() const override { return FALSE; }
};

class CCondExprAnd : public CCondExprConnective {
    DECLARE_SERIAL(CCondExprAnd)
public:
    CCondExprAnd() = default;
    // Kind 78; an or operand is first wrapped in a parenthesis node.
    void Init(CExpr* pLeft, CExpr* pRight);
    void GenerateSql(CString& text) override;
    BOOL IsConjunction() const override { return TRUE; }
    BOOL IsAndNode() const override { return TRUE; }
};

// A comparison: kind 63 =, 64 >, 65 >=, 66 <, 67 <=, 68 <>.
class CCondExprComparison : public CCondExpr {
    DECLARE_DYNAMIC(CCondExprComparison)
public:
    CCondExprComparison() = default;
    void Init(CExpr* pLeft, CExpr* pRight) { InitBinary(GetComparisonKind(), pLeft, pRight); }
    void GenerateSql(CString& text) override;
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

// A new comparison node of that kind (63 to 68) over the operands, or null
// for another kind (the operands are then left to the caller).
CCondExprComparison* MakeComparison(int nKind, CExpr* pLeft, CExpr* pRight);

// A new and over a and b; the other one when one is null; null for both.
CExpr* MakeAnd(CExpr* a, CExpr* b);
