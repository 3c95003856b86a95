// The explicit running-aggregate pair (priority 45). A running aggregate
// with an ordering of its own can only be computed over rows that arrive in
// that order: the aggregates of a select are grouped by compatible
// orderings (one a key-by-key prefix of the other), and for each group the
// select is split so that the group's aggregates are computed in an outer
// select over an inner select whose ORDER BY is that ordering. A select
// that already reads one sub-select and computes nothing but running
// aggregates reuses it: the ordering goes into the sub-select.
#pragma once

#include <vector>

#include "CVerticalTransformer.h"

class CExprAggr;
class CExprROrderedBy;

class CRqtXCtlrExplicitRAggr : public CRqtTransformationController {
public:
    CRqtXCtlrExplicitRAggr() : CRqtTransformationController(45) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;
    // Clears the flag word.
    void Reset() override { SetFlags(0); }

    // For each column in order, the first aggregate of its expression (node
    // before operands) that is a running aggregate with an explicit ordering
    // still to apply; TRUE when one was found.
    static BOOL CollectExplicitRunningAggregates(const CRqtSpecSelect& select, CompositePtrRqt& list);
};

class CRqtXformerExplicitRAggr : public CVerticalTransformer {
    DECLARE_DYNAMIC(CRqtXformerExplicitRAggr)
public:
    // One ordering and the aggregates that share a compatible one.
    struct OrderingGroup {
        CExprROrderedBy* pKey = nullptr;  // the ordering of one member, not owned
        std::vector<CExprAggr*> aggregates;
    };

    // Takes over the candidate's aggregate holder.
    CRqtXformerExplicitRAggr(TransformationCandidate& candidate, WORD nPriority);
    ~CRqtXformerExplicitRAggr() override;
    void Transform() override;

    static void GroupByOrdering(const CompositePtrRqt& aggregates, std::vector<OrderingGroup>& groups);
    // b has fewer keys than a.
    static BOOL IsLongerOrdering(const CExprROrderedBy& a, const CExprROrderedBy& b);

private:
    void SplitForOrdering(const OrderingGroup& group);
    void MoveGroupColumns(const OrderingGroup& group, CRqtSpecProject& inner, CRqtSpecProject& outer);

    CRqtSpecSelect* m_pCurrent;      // moves down when a sub-select is reused
    CompositePtrRqt* m_pAggregates;  // owned
};
