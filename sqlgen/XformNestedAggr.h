// The nested-aggregate pair (priority 9). An aggregate over other
// aggregates (an average of group totals, a maximum of counts, an aggregate
// whose lists or ordering hold one) cannot be computed in one select: the
// select is nested as often as the depth requires, the inner aggregates are
// computed as result columns of the inner select and the outer aggregate
// over them in the select above.
#pragma once

#include "CRqtSpecNode.h"
#include "CVerticalTransformer.h"

class CExpr;
class CExprAggr;

class CRqtXCtlrNestedAggr : public CRqtTransformationController {
public:
    CRqtXCtlrNestedAggr() : CRqtTransformationController(9) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;

    // The outermost nesting aggregates of each column, each with its column
    // (a column listed once per aggregate); TRUE when any.
    static BOOL FindNestedAggregates(const CRqtSpecNode& node, CompositePtrRqt& aggregates,
                                     CompositePtrRqt& columns);
};

class CRqtXformerNestedAggr : public CVerticalTransformer {
    DECLARE_DYNAMIC(CRqtXformerNestedAggr)
public:
    // Takes over the candidate's lists.
    CRqtXformerNestedAggr(TransformationCandidate& candidate, WORD nPriority);
    ~CRqtXformerNestedAggr() override;
    void Transform() override;

private:
    void NestOnce(int nFirst);
    void RewriteNestedAggregate(CExprAggr* pAggregate, CRqtSpecSelect& inner, int nIndex);
    CDerivedColumn* PushDownItem(CRqtSpecSelect& inner, CExpr* pExpression, int nIndex);
    CExprAggr* AggregateAt(int nIndex) const;
    CDerivedColumn* ColumnAt(int nIndex) const;
    void SwapEntries(int i, int j);
    void RemoveEntry(int nIndex);
    void AppendEntry(CExprAggr* pAggregate, CDerivedColumn* pColumn);

    CRqtSpecSelect* m_pSelect;
    CompositePtrRqt* m_pAggregates;  // owned
    CompositePtrRqt* m_pColumns;     // owned, parallel; null entries are cancelled
};
