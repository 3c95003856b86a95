// The group-by-expression pair (priority 21). An aggregate in the program's
// notation that groups by an expression (the year of a date, the first
// letter of a name) gets that expression as a result column of an inner
// select and groups by its name: pushed into the one derived table the
// select reads, or the select is nested once.
#pragma once

#include "CRqtSpecNode.h"
#include "CVerticalTransformer.h"

class CExpr;
class CExprAggr;

class CRqtXCtlrGroupByExpr : public CRqtTransformationController {
public:
    CRqtXCtlrGroupByExpr() : CRqtTransformationController(21) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;

    // Per column, its first aggregate grouped by an expression; TRUE when any.
    static BOOL FindExpressionGroupings(const CRqtSpecNode& node, CompositePtrRqt& aggregates,
                                        CompositePtrRqt& columns);
};

class CRqtXformerGroupByExpr : public CVerticalTransformer {
    DECLARE_DYNAMIC(CRqtXformerGroupByExpr)
public:
    CRqtXformerGroupByExpr(TransformationCandidate& candidate, WORD nPriority);
    ~CRqtXformerGroupByExpr() override;
    void Transform() override;

    // Every grouping entry of the aggregate becomes a reference to a result
    // column of the inner select (written over its names when bInline).
    static void PushGroupingLists(CExprAggr& aggregate, CRqtSpecSelect& inner, BOOL bInline);

private:
    void ReuseDerivedTable();
    void NestOnce();

    CRqtSpecSelect* m_pSelect;
    CompositePtrRqt* m_pAggregates;  // owned
    CompositePtrRqt* m_pColumns;     // owned, parallel
};
