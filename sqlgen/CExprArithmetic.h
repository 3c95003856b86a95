// Arithmetic nodes: multiplication (kind 4), division (5), addition (6),
// subtraction (7) and unary minus (8). They add no parentheses: an operand
// that needs them is a parenthesis node built from the expression's own.
// Besides their text they answer which column decides the order of the
// expression, and the subtraction and division take part in the rewrite of
// expressions over running aggregates.
#pragma once

#include "CExpr.h"

class CExprBinaryArithmetic : public CExpr {
    DECLARE_DYNAMIC(CExprBinaryArithmetic)
public:
    CExprBinaryArithmetic() = default;
    void Init(CExpr* pLeft, CExpr* pRight) { InitBinary(GetArithmeticKind(), pLeft, pRight); }
    // left, the operator between blanks, right.
    void GenerateSql(CString& text) override;
    virtual int GetArithmeticKind() const = 0;
    virtual const char* GetOperatorText() const = 0;
};

#define ZEL_DECLARE_ARITHMETIC(class_name, kind, op, overrides)           \
    class class_name : public CExprBinaryArithmetic {                     \
        DECLARE_SERIAL(class_name)                                        \
    public:                                                               \
        class_name() { SetKind(kind); }                                   \
        int GetArithmeticKind() const override { return kind; }           \
        const char* GetOperatorText() const override { return op; }       \
        const CExpr* FindOrderingColumn(int nDirection, int& rnOut) const override; \
        overrides                                                         \
    };

ZEL_DECLARE_ARITHMETIC(CExprMultiplication, 4, " * ", )
// A divisor over implicit running aggregates is rewritten (or its running
// aggregates made plain).
ZEL_DECLARE_ARITHMETIC(CExprDivision, 5, " / ", int RewriteOperands() override;)
ZEL_DECLARE_ARITHMETIC(CExprAddition, 6, " + ", )
// x minus a constant below 1.001 becomes CASE WHEN d > 0 THEN d END.
ZEL_DECLARE_ARITHMETIC(CExprSubtraction, 7, " - ", BOOL BuildRewrittenCopy(CExpr*& rpCopy) const override;)
#undef ZEL_DECLARE_ARITHMETIC

// "- " operand.
class CExprUnaryMinus : public CExpr {
    DECLARE_SERIAL(CExprUnaryMinus)
public:
    CExprUnaryMinus() { SetKind(8); }
    void Init(CExpr* pOperand) { InitUnary(8, pOperand); }
    void GenerateSql(CString& text) override;
    const CExpr* FindOrderingColumn(int nDirection, int& rnOut) const override;
};
