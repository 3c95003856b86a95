// The summary-filter pair (priority 7). SQL cannot filter on aggregates in
// a WHERE clause, so a flat select with a summary filter is nested once:
// the inner select computes the grouping columns, the aggregates of the
// filter and the aggregates computed before the filter applies (prefilter
// ones) as result columns; the outer select applies the condition in its
// WHERE clause over those names and computes the aggregates that follow the
// filter (typically totals of a coarser level) over the inner result.
#pragma once

#include <vector>

#include "CExprAggr.h"
#include "CVerticalTransformer.h"
#include "CollLists.h"

class CExpr;
class CExprAggr;
class CSqlGroupSpec;
class ISqlQueryColumn;

class CRqtXCtlrSFilter : public CRqtTransformationController {
public:
    CRqtXCtlrSFilter() : CRqtTransformationController(7) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;

    // The filter compares no aggregate and no column computes an aggregate
    // before the filter: the condition stays in the select's WHERE clause.
    static BOOL IsTransformUnneeded(const CRqtSpecSelect& select);
};

class CRqtXformerSFilter : public CVerticalTransformer {
    DECLARE_DYNAMIC(CRqtXformerSFilter)
public:
    CRqtXformerSFilter(TransformationCandidate& candidate, WORD nPriority);
    void Transform() override;

    void SplitProjection(CRqtSpecSelect& inner, CRqtSpecProject& outer);
    // The expression to put in X's place: its aggregates (those that pass
    // the test, all without one) become inner result columns read by name.
    CExpr* SplitAggregates(CExpr* pX, CRqtSpecSelect& inner, AggregateTest test);
    // The level of the filter's aggregates; FALSE when it cannot be found.
    static BOOL CollectFilterLevel(CExpr* pX, int& rnLevel, std::vector<CExpr*>& plainColumns,
                                   std::vector<ISqlQueryColumn*>& levelColumns, BOOL bCrosstab,
                                   int nGroupLevels);
    // Marks the aggregates computed before the filter; TRUE when X still
    // holds one computed after it.
    static BOOL MarkPrefilterAggregates(CExpr* pX, int nLevel, BOOL bCrosstab, BOOL bOption,
                                        const std::vector<CSqlGroupSpec*>& specs);
    static BOOL RefersToDetailColumn(const CExpr* pX);
    void MoveSummaryFilterUp(CRqtSpecSelect& inner, CRqtSpecSelect& outer);

private:
    // The one grouping specification of the select's summary condition
    // (owned by the caller), or none.
    static void MergedConditionSpec(const CRqtSpecSelect& select, std::vector<CSqlGroupSpec*>& specs);

    CRqtSpecSelect* m_pSelect;
};
