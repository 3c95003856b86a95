// The order of a running aggregate: its sort keys (CExprRSortSpec, kind 61)
// and the ordering that holds them (CExprROrderedBy, kind 62), with the
// operations that compare, extend and merge orderings. A rank or percentile
// needs its rows ordered within their group; a running aggregate with an
// order of its own writes it after its program notation.
#pragma once

#include <vector>

#include "CExpr.h"

class CExprAggr;

// "[" expression " asc" | " desc" "]"; direction 1 ascending, 0 not
// specified (equivalent to either), other values descending.
class CExprRSortSpec : public CExpr {
    DECLARE_SERIAL(CExprRSortSpec)
public:
    CExprRSortSpec() = default;
    void Init(CExpr* pExpression, int nDirection);
    CExpr* GetExpression() const { return GetOperand(0); }
    int GetDirection() const { return m_nDirection; }
    void GenerateSql(CString& text) override;
    BOOL IsScalarValue() const override { return FALSE; }
    BOOL IsEquivalent(const CExpr* pOther) const override;
    // The node part, then the direction (16 bits).
    void Serialize(MFCArchive& ar) override;

private:
    int m_nDirection = 1;
};

// "<CExprROrderedBy> " and the keys, separated by the list comma.
class CExprROrderedBy : public CExpr {
    DECLARE_SERIAL(CExprROrderedBy)
public:
    CExprROrderedBy() = default;
    // Kind 62 and the keys (taken over) as the operands.
    void SetSortSpecs(const std::vector<CExprRSortSpec*>& specs);
    void AppendSortSpec(CExprRSortSpec* pSpec);
    int GetSpecCount() const { return GetOperandCount(); }
    CExprRSortSpec* GetSpec(int nIndex) const;
    void GenerateSql(CString& text) override;
    BOOL IsScalarValue() const override { return FALSE; }
    // The shorter ordering is, key by key, the start of the longer one.
    BOOL IsCompatibleWith(const CExprROrderedBy& other) const;
    // Missing keys are appended (copies of the items, ascending); present
    // keys must name an equivalent expression. FALSE at the first mismatch.
    BOOL ExtendWithList(const CExpr* pList);
    // The same with another ordering's keys (directions must be compatible).
    BOOL MergeFrom(const CExprROrderedBy& other);
    // The aggregate's for-list, then its at-list.
    BOOL ExtendWithAggregateLists(const CExprAggr& aggregate);
};
