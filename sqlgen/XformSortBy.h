// The sort-by pair (priority 3, the first of the pipeline). A running
// aggregate that does not follow the result order and has no ordering of
// its own gets one: the ORDER BY of the select that computes it, written
// over that select's column expressions (the aggregate's own column left
// out). Later controllers see running aggregates that know their order.
#pragma once

#include "CRqtTransformer.h"
#include "CollLists.h"

class CExpr;
class CExprAggr;
class CExprROrderedBy;
class CRqtSpecNode;
class CRqtSpecOrderBy;
class CRqtSpecProject;
class CRqtSpecSelect;

class CRqtXCtlrSortBy : public CRqtTransformationController {
public:
    CRqtXCtlrSortBy() : CRqtTransformationController(3) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;

    // The aggregates that need an ordering, each with the expression of its
    // column (null for one in the summary condition); TRUE when any.
    static BOOL FindCandidates(const CRqtSpecSelect& select, CObList& aggregates, CObList& expressions);
};

class CRqtXformerSortBy : public CRqtTransformer {
    DECLARE_DYNAMIC(CRqtXformerSortBy)
public:
    // Takes over the candidate's two lists.
    CRqtXformerSortBy(TransformationCandidate& candidate, WORD nPriority);
    void Transform() override;

    static CExprROrderedBy* BuildOrdering(const CRqtSpecSelect& select, const CExprAggr& aggregate,
                                          const CExpr* pColumnExpression);
    static void AttachOrdering(CExprAggr& aggregate, const CExprROrderedBy& ordering);

private:
    CRqtSpecSelect* m_pSelect;
    CObList m_aggregates;   // CExprAggr*, nodes of the tree
    CObList m_expressions;  // CExpr* or null, parallel
};

// The running order a select's ORDER BY gives one of its running
// aggregates: a key per ORDER BY key over a copy of the expression of the
// column it names, without the aggregate's own column (pExcluded) and
// without a column computing that same aggregate.
CExprROrderedBy* BuildRunningOrderFromOrderBy(const CRqtSpecOrderBy& orderBy,
                                              const CRqtSpecProject& selectList, const CExpr* pExcluded,
                                              const CExprAggr& aggregate);
// An aggregate with a running form, not following the result order, not
// ordered by this pair yet, with no running order of its own.
BOOL NeedsOrdering(const CExprAggr& aggregate);
