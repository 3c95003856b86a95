// The running-sort push-down pair (priority 60). A running aggregate that
// follows the result order accumulates in the order the statement delivers
// its rows, but after the nesting transformers the ORDER BY sits on the
// outermost select while the running aggregates may be computed further
// down. This pair walks down each outermost select's chain of nested
// selects, finds the deepest select that can take the sort (its keys
// translated level by level into that select's expressions) and moves the
// ORDER BY there; a select that cannot be sorted itself (grouped, DISTINCT,
// ranking) gets a new sorted select below it.
#pragma once

#include <memory>
#include <vector>

#include "CVerticalTransformer.h"

class CExprAggr;
class CRqtSpecOrderBy;

class CRqtXCtlrPushRSort : public CRqtTransformationController {
public:
    // The state of one walk down a chain.
    struct Status {
        BOOL bFiltered = FALSE;      // the last level that took the sort filters rows
        BOOL bPassesFilter = FALSE;  // the chosen level lies below a filtering one
        BOOL bApplyLater = FALSE;    // the level just examined sorts by itself
        BOOL bRanking = FALSE;       // the level just examined ranks
    };
    // The sort lists made during one walk; the one handed on is taken out.
    using ListPool = std::vector<std::unique_ptr<CRqtSpecOrderBy>>;

    CRqtXCtlrPushRSort() : CRqtTransformationController(60) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;

    static BOOL HasRankingAggregate(const CRqtSpecSelect& select);
    static BOOL CanApplySort(CRqtSpecSelect& select, CRqtSpecOrderBy* pSort, CRqtSpecOrderBy*& rpSortOut,
                             Status& status, BOOL& rbOwnOrder, ListPool& pool);

private:
    BOOL WalkSelectChain(CRqtSpecSelect& select, CRqtSpecSelect*& rpTarget, CRqtSpecOrderBy* pSort,
                         CRqtSpecOrderBy*& rpSortOut, std::vector<CExprAggr*>& collected, Status& status,
                         BOOL bAllowed, ListPool& pool);
    BOOL TryApplySort(CRqtSpecSelect& select, CRqtSpecOrderBy* pSort, CRqtSpecOrderBy*& rpSortOut,
                      Status& status, ListPool& pool);
};

class CRqtXformerPushRSort : public CVerticalTransformer {
    DECLARE_DYNAMIC(CRqtXformerPushRSort)
public:
    // Takes over the candidate's sort list.
    CRqtXformerPushRSort(TransformationCandidate& candidate, WORD nPriority);
    ~CRqtXformerPushRSort() override;
    void Transform() override;

private:
    void NestUnderTarget(BOOL bRanking);

    CRqtSpecSelect* m_pTop;
    CRqtSpecSelect* m_pTarget;
    CRqtSpecOrderBy* m_pSort;  // owned until it moves into a select
    BOOL m_bApplyLater;
    BOOL m_bRanking;
};
