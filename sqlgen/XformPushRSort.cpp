/*
 * Moves the sort of a statement down a chain of nested selects, to where running aggregates are
 * computed. Analyze starts with an empty list, and WalkSelectChain hands it down; each level that
 * takes it merges its own ORDER BY. The walk leads to a candidate, to a retry after clearing the
 * collected aggregates, or to a done mark. The transformer then empties the ORDER BY slots down to
 * the target and places the sort there or on a new select below it. A pool owns the lists of one
 * walk, and the chosen one passes through candidate and transformer into a select.
 */
#include "XformPushRSort.h"

#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CRqtXformerPushRSort, CVerticalTransformer)

namespace {

struct PushRSortCandidate : TransformationCandidate {
    using TransformationCandidate::TransformationCandidate;
    // Deletes a list that no transformer has taken; the transformer's constructor sets pSort to
    // null when it takes it.
    ~PushRSortCandidate() override { delete pSort; }
    CRqtSpecSelect* pTarget = nullptr;
    CRqtSpecOrderBy* pSort = nullptr;  // owned until the transformer takes it
    BOOL bApplyLater = FALSE;
    BOOL bRanking = FALSE;
};

// Lists enter the pool as soon as they are made, so an early return on some level needs no
// clean-up. The plain pointers handed around are valid as long as the pool holds them.
CRqtSpecOrderBy* Pooled(CRqtXCtlrPushRSort::ListPool& pool, CRqtSpecOrderBy* pList) {
    pool.emplace_back(pList);
    return pList;
}

CRqtSpecOrderBy* Copy(CRqtXCtlrPushRSort::ListPool& pool, const CRqtSpecOrderBy& list) {
    return Pooled(pool, CopyRequestNodeAs(&list));
}

BOOL HasFilter(const CRqtSpecSelect& select) {
    return select.GetDataCondition() != nullptr || select.GetSummaryCondition() != nullptr;
}

// Some aggregate of the expression conflicts with the sort (asked depth
// first until one does); the agreeing ones extend it.
BOOL Conflicts(CExpr* pExpression, CRqtSpecOrderBy& sort) {
    std::vector<CExprAggr*> aggregates;
    CollectAllAggregates(pExpression, aggregates);
    // Aggregates asked before the conflicting one may already have extended the sort, so a caller
    // must not use the list after TRUE.
    for (CExprAggr* pAggregate : aggregates)
        if (pAggregate->ConflictsWithOrderBy(sort)) return TRUE;
    return FALSE;
}

}  // namespace

// ---- the controller ----------------------------------------------------------------------------------

BOOL CRqtXCtlrPushRSort::HasRankingAggregate(const CRqtSpecSelect& select) {
    for (int i = 0; i < ColumnCount(select); ++i)
        if (CDerivedColumn* pColumn = ColumnAt(select, i);
            pColumn != nullptr && ContainsRankingAggregate(pColumn->GetExpression()))
            return TRUE;
    const CRqtSpecHaving* pHaving = select.GetHaving();
    return pHaving != nullptr && ContainsRankingAggregate(AsExpression(pHaving->GetCondition()));
}

// Works on a copy, so a refusal leaves the list from the level above as it was. rpSortOut is set
// on success and for a ranking select; after other refusals it still holds what the caller had in
// it.
BOOL CRqtXCtlrPushRSort::CanApplySort(CRqtSpecSelect& S, CRqtSpecOrderBy* pSort, CRqtSpecOrderBy*& rpSortOut,
                                      Status& status, BOOL& rbOwnOrder, ListPool& pool) {
    rbOwnOrder = FALSE;
    status.bRanking = FALSE;
    if (pSort == nullptr) return FALSE;
    CRqtSpecOrderBy* pK = Copy(pool, *pSort);
    const CRqtSpecOrderBy* pOwn = S.GetOrderBy();
    // This refusal comes before rbOwnOrder is set, so a level whose ORDER BY cannot be merged is
    // not treated as one to apply later.
    if (pOwn != nullptr && !pK->MergeWith(*pOwn)) return FALSE;
    if (S.IsFlatSelect() && !S.HasResultOrderAggregate()) {
        rpSortOut = pK;
        return TRUE;
    }
    rbOwnOrder = pOwn != nullptr && pOwn->GetSpecCount() > 0;
    // DISTINCT rules the sort out, except for a select with one column and one sort key of its
    // own.
    const BOOL bDistinctBlocks =
        S.IsDistinct() && !(ColumnCount(S) == 1 && rbOwnOrder && pOwn->GetSpecCount() == 1);
    const CRqtSpecGroupBy* pGroupBy = S.GetGroupBy();
    if (bDistinctBlocks || (pGroupBy != nullptr && pGroupBy->GetOutput()) || HasRankingAggregate(S)) {
        // A ranking select refuses as well, but it hands out the merged keys, still untranslated,
        // because the transformer has a way of its own to nest such a select.
        if (HasRankingAggregate(S)) {
            status.bRanking = TRUE;
            rpSortOut = pK;
        }
        return FALSE;
    }
    if (!pK->TranslateThroughSelect(S)) return FALSE;
    for (int i = 0; i < ColumnCount(S); ++i) {
        CDerivedColumn* pColumn = ColumnAt(S, i);
        CExpr* pExpression = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
        const CExprAggr* pOwnAggregate = AsAggregate(pExpression);
        // An aggregate that follows the result order accepts the sort it is given and is not
        // asked. The others may refuse or add to pK.
        if (pOwnAggregate != nullptr && FollowsResultOrder(*pOwnAggregate)) continue;
        if (Conflicts(pExpression, *pK)) return FALSE;
    }
    if (const CRqtSpecHaving* pHaving = S.GetHaving())
        if (Conflicts(AsExpression(pHaving->GetCondition()), *pK)) return FALSE;
    rpSortOut = pK;
    return TRUE;
}

BOOL CRqtXCtlrPushRSort::TryApplySort(CRqtSpecSelect& S, CRqtSpecOrderBy* pSort, CRqtSpecOrderBy*& rpSortOut,
                                      Status& status, ListPool& pool) {
    BOOL bOwnOrder = FALSE;
    const BOOL bApplies = CanApplySort(S, pSort, rpSortOut, status, bOwnOrder, pool);
    // A level that refuses but has an ORDER BY of its own can still become the target;
    // WalkSelectChain sees to that through this flag.
    status.bApplyLater = !bApplies && bOwnOrder;
    if (status.bApplyLater && rpSortOut == nullptr && pSort != nullptr) rpSortOut = Copy(pool, *pSort);
    return bApplies;
}

// rpTarget and rpSortOut are shared by all levels, so they end up with what the deepest successful
// or deferring level stored. TRUE means that this level took the sort or defers it, and that no
// running aggregate below is out of the sort's reach.
BOOL CRqtXCtlrPushRSort::WalkSelectChain(CRqtSpecSelect& S, CRqtSpecSelect*& rpTarget, CRqtSpecOrderBy* pSort,
                                         CRqtSpecOrderBy*& rpSortOut, std::vector<CExprAggr*>& collected,
                                         Status& status, BOOL bAllowed, ListPool& pool) {
    S.CollectResultOrderAggregates(collected);
    BOOL bApplied = FALSE;
    BOOL bDeferredHere = FALSE;
    if (bAllowed && TryApplySort(S, pSort, rpSortOut, status, pool)) {
        rpTarget = &S;
        // The flag lags one level behind. For a chain of top, A with a filter, and B, taking A
        // sets bFiltered and taking B then sets bPassesFilter, because the sort has now moved
        // below A's filter.
        if (status.bFiltered) status.bPassesFilter = TRUE;
        status.bFiltered = HasFilter(S);
        bApplied = TRUE;
    } else if (bAllowed && status.bApplyLater) {
        rpTarget = &S;
        if (status.bFiltered) status.bPassesFilter = TRUE;
        bDeferredHere = TRUE;
    }
    CRqtSpecSelect* pInner = S.GetSingleDerivedSelect();
    const size_t nCollected = collected.size();
    if (pInner != nullptr) {
        CRqtSpecOrderBy* pHanded = rpSortOut;
        // Passing bApplied on stops the sort at the first level that refuses or defers. Below it
        // the walk continues just to collect aggregates.
        const BOOL bGoesOn =
            WalkSelectChain(*pInner, rpTarget, pHanded, rpSortOut, collected, status, bApplied, pool);
        // The sort went no further, yet running aggregates were collected at the inner level or
        // deeper. They would accumulate in the wrong order, so the attempt fails.
        if (!bGoesOn && collected.size() != nCollected) return FALSE;
    }
    return bApplied || bDeferredHere;
}

void CRqtXCtlrPushRSort::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    auto* pSelect = dynamic_cast<CRqtSpecSelect*>(pNode);
    if (pSelect == nullptr) {
        pNode->VisitChildren(*this, pContext);
        return;
    }
    // A round ends with a candidate, with the done mark or with another try after the collected
    // aggregates have been cleared. The loop relies on ClearResultOrder taking them out of the
    // next collection.
    for (;;) {
        if (pSelect->IsRunningSortDone()) return;
        Status status;
        std::vector<CExprAggr*> collected;
        ListPool pool;
        CRqtSpecOrderBy* pStart = Pooled(pool, new CRqtSpecOrderBy);
        CRqtSpecOrderBy* pSortOut = nullptr;
        CRqtSpecSelect* pTarget = nullptr;
        const BOOL bOk = WalkSelectChain(*pSelect, pTarget, pStart, pSortOut, collected, status, TRUE, pool);
        const BOOL bHasKeys = pSortOut != nullptr && pSortOut->GetSpecCount() > 0;
        // The target must lie below the top, and there must be keys or a ranking level. Without
        // running aggregates the sort is not moved below a filtering level.
        if (bOk && (bHasKeys || status.bRanking) && pTarget != nullptr && pTarget != pSelect &&
            !(collected.empty() && status.bPassesFilter) && pSortOut != nullptr) {
            PushRSortCandidate candidate(pNode, this);
            candidate.pTarget = pTarget;
            // pSortOut points at one of the pool's lists. Releasing that one keeps the pool from
            // deleting what the candidate now owns.
            for (auto& pList : pool)
                if (pList.get() == pSortOut) candidate.pSort = pList.release();
            candidate.bApplyLater = status.bApplyLater;
            candidate.bRanking = status.bRanking;
            Queue(candidate, pContext);
            return;
        }
        if (!collected.empty() && (!bOk || status.bApplyLater)) {
            for (CExprAggr* pAggregate : collected) ClearResultOrder(*pAggregate);
            continue;
        }
        pSelect->SetRunningSortDone();
        return;
    }
}

CRqtTransformer* CRqtXCtlrPushRSort::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerPushRSort(candidate, GetPriority());
}

// ---- the transformer ----------------------------------------------------------------------------------

CRqtXformerPushRSort::CRqtXformerPushRSort(TransformationCandidate& candidate, WORD nPriority)
    : CVerticalTransformer(candidate.pController, nPriority),
      m_pTop(static_cast<CRqtSpecSelect*>(candidate.pNode)) {
    auto& found = static_cast<PushRSortCandidate&>(candidate);
    m_pTarget = found.pTarget;
    m_pSort = found.pSort;
    found.pSort = nullptr;
    m_bApplyLater = found.bApplyLater;
    m_bRanking = found.bRanking;
}

CRqtXformerPushRSort::~CRqtXformerPushRSort() {
    // m_pSort is null once it has moved into a select. A list still here is deleted unless some
    // parent holds it.
    if (m_pSort != nullptr && m_pSort->HasNoParents()) delete m_pSort;
}

void CRqtXformerPushRSort::Transform() {
    // Each level from the top through the target gives up its ORDER BY, since m_pSort alone orders
    // the chain from here on.
    for (CRqtSpecSelect* pSelect = m_pTop; pSelect != nullptr; pSelect = pSelect->GetSingleDerivedSelect()) {
        pSelect->SetSlot(CRqtSpecSelect::ORDER_BY, nullptr);
        if (pSelect == m_pTarget) break;
    }
    // Running aggregates in the target need their rows sorted beforehand, so the sort goes one
    // select deeper. A deferred sort stays on the target itself, and its aggregates lose the
    // result-order option below.
    if (m_pTarget->HasResultOrderAggregate() && !m_bApplyLater) {
        NestUnderTarget(FALSE);
    } else if (m_bRanking) {
        NestUnderTarget(TRUE);
    } else {
        std::vector<CExprAggr*> aggregates;
        m_pTarget->CollectResultOrderAggregates(aggregates);
        for (CExprAggr* pAggregate : aggregates) ClearResultOrder(*pAggregate);
        CRqtSpecProject* pProjection = m_pTarget->GetProjection();
        for (int i = 0; pProjection != nullptr && i < m_pSort->GetSpecCount(); ++i) {
            CRqtSpecSortSpec* pKey = m_pSort->GetSpec(i);
            // A key that already names a column stays. One that equals a column's expression is
            // exchanged for a copy of that column's name.
            if (pKey == nullptr || pProjection->FindColumnByName(pKey->GetExpression()) != nullptr) continue;
            if (CDerivedColumn* pColumn = pProjection->FindColumnByExpression(pKey->GetExpression()))
                pKey->SetExpression(pColumn->GetName()->DeepCopy());
        }
        m_pTarget->SetSlot(CRqtSpecSelect::ORDER_BY, m_pSort);
        m_pSort = nullptr;
    }
    // With these marks Analyze returns at once when it starts at either select again.
    m_pTop->SetRunningSortDone();
    m_pTarget->SetRunningSortDone();
}

// Puts a new sorted select between the target and its sources. The target keeps its columns and
// its grouping, while the FROM list, both filters and the sort go to the inner select.
void CRqtXformerPushRSort::NestUnderTarget(BOOL bRanking) {
    CRqtSpecSelect& G = *m_pTarget;
    CRqtSpecProject* pP = G.GetProjection();
    CRqtSpecSelect* pInner = NewSelect(FALSE);
    CRqtHandle keeper;
    keeper.AddChild(pInner);
    CRqtSpecProject* pQ = pInner->GetProjection();
    for (int i = 0; pP != nullptr && i < pP->GetColumnCount(); ++i) {
        CDerivedColumn* pColumn = pP->GetColumn(i);
        CExpr* pExpression = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
        if (pExpression == nullptr) continue;
        CRqtHandle held;
        // Holds the expression while it changes places between the column and the inner
        // projection.
        held.AddChild(pExpression);
        if (!bRanking || ContainsResultOrderAggregate(pExpression)) {
            CExpr* pNew = RewriteOverProjection(pQ, pExpression, TRUE);
            if (pNew != nullptr && pNew != pExpression) pColumn->SetExpression(pNew);
        } else {
            // Here the whole expression, with its ranking, is computed in the inner select and the
            // target just reads its name.
            BOOL bReused = FALSE;
            CDerivedColumn* pInnerColumn = pQ->AddColumn(pExpression, nullptr, FALSE, bReused);
            pColumn->SetExpression(pInnerColumn->GetName()->DeepCopy());
        }
    }
    // The inner select takes each clause before the target's slot is overwritten, so the clause
    // has a holder throughout.
    pInner->SetSlot(CRqtSpecSelect::FROM_LIST, G.GetFromList());
    auto* pJoin = new CRqtSpecJoin;
    G.SetSlot(CRqtSpecSelect::FROM_LIST, pJoin);
    pJoin->AddDerivedTable(pInner);
    pInner->SetSlot(CRqtSpecSelect::DATA_FILTER, G.GetDataFilter());
    pInner->SetSlot(CRqtSpecSelect::SUMMARY_FILTER, G.GetSummaryFilter());
    G.SetSlot(CRqtSpecSelect::DATA_FILTER, nullptr);
    G.SetSlot(CRqtSpecSelect::SUMMARY_FILTER, nullptr);
    for (int i = 0; i < m_pSort->GetSpecCount(); ++i) {
        CRqtSpecSortSpec* pKey = m_pSort->GetSpec(i);
        if (pKey == nullptr || pKey->GetExpression() == nullptr) continue;
        if (bRanking) {
            // The column loop has already turned these columns into names of inner columns, so a
            // copy of the named column's expression is a key the inner select knows. With the
            // loops exchanged, the key would get the old expression.
            CDerivedColumn* pNamed = pP != nullptr ? pP->FindColumnByName(pKey->GetExpression()) : nullptr;
            if (pNamed != nullptr && pNamed->GetExpression() != nullptr)
                pKey->SetExpression(pNamed->GetExpression()->DeepCopy());
        } else {
            CRqtHandle held;
            held.AddChild(pKey->GetExpression());
            CExpr* pNew = RewriteOverProjection(pQ, pKey->GetExpression(), TRUE);
            if (pNew != nullptr && pNew != pKey->GetExpression()) pKey->SetExpression(pNew);
        }
    }
    pInner->SetSlot(CRqtSpecSelect::ORDER_BY, m_pSort);
    m_pSort = nullptr;
    pInner->SetRunningSortDone();
}
