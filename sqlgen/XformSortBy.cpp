/*
 * Gives running aggregates that lack an order an explicit one, taken from the ORDER BY of their
 * select. Analyze pairs such aggregates with their column expressions in two parallel lists; the
 * transformer copies the lists and walks them in step. Transform attaches an ordering for each
 * pair and then looks once more inside the aggregates it served. The lists hold bare pointers into
 * the expression tree, so the nodes must stay alive from Analyze to Transform.
 */
#include "XformSortBy.h"

#include <memory>
#include <vector>

#include "CExprAggr.h"
#include "CExprROrdering.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CRqtXformerSortBy, CRqtTransformer)

namespace {

struct SortByCandidate : TransformationCandidate {
    using TransformationCandidate::TransformationCandidate;
    // Filled in step: entries at the same position belong together, with a null expression for an
    // aggregate of the summary condition.
    CObList aggregates;
    CObList expressions;
};

// Appends every aggregate of the tree that needs an ordering, paired with
// the expression.
void CollectNeedingOrdering(CExpr* pNode, CExpr* pExpression, CObList& aggregates, CObList& expressions) {
    std::vector<CExprAggr*> all;
    CollectAllAggregates(pNode, all);
    for (CExprAggr* pAggregate : all) {
        if (!NeedsOrdering(*pAggregate)) continue;
        aggregates.AddTail(pAggregate);
        expressions.AddTail(pExpression);
    }
}

}  // namespace

BOOL NeedsOrdering(const CExprAggr& aggregate) {
    return aggregate.IsKindOf(RUNTIME_CLASS(CExprAggrWithR)) &&
           static_cast<const CExprAggrWithR&>(aggregate).IsUnorderedExplicitRunning();
}

CExprROrderedBy* BuildRunningOrderFromOrderBy(const CRqtSpecOrderBy& orderBy,
                                              const CRqtSpecProject& selectList, const CExpr* pExcluded,
                                              const CExprAggr& aggregate) {
    // Compares through a stripped copy, so the caller's aggregate stays as it is. Column copies
    // below lose their ordering the same way, which lets two aggregates that differ only in their
    // ordering count as equivalent.
    CExprHolder self(aggregate.DeepCopy());
    auto* pSelf = static_cast<CExprAggr*>(self.Get());
    pSelf->SetOperand(CExprAggr::ORDERING, nullptr);
    if (pSelf->IsKindOf(RUNTIME_CLASS(CExprAggrWithR)))
        static_cast<CExprAggrWithR*>(pSelf)->SetOrderingFromSortBy(FALSE);
    std::vector<CExprRSortSpec*> keys;
    try {
        for (int i = 0; i < orderBy.GetSpecCount(); ++i) {
            const CRqtSpecSortSpec* pKey = orderBy.GetSpec(i);
            const CDerivedColumn* pColumn =
                pKey != nullptr ? selectList.FindColumnByName(pKey->GetExpression()) : nullptr;
            // A key that names no column with an expression is skipped, so the ordering can have
            // fewer keys than the ORDER BY, or none.
            if (pColumn == nullptr || pColumn->GetExpression() == nullptr) continue;
            // Matches by node identity. A null pExcluded excludes nothing, since null expressions
            // were skipped above.
            if (pColumn->GetExpression() == pExcluded) continue;
            CExprHolder copy(pColumn->GetExpression()->DeepCopy());
            if (CExprAggr* pRunning = FindRunningAggregate(copy.Get())) {
                pRunning->SetOperand(CExprAggr::ORDERING, nullptr);
                if (pRunning->IsKindOf(RUNTIME_CLASS(CExprAggrWithR)))
                    static_cast<CExprAggrWithR*>(pRunning)->SetOrderingFromSortBy(FALSE);
                // Ordering an aggregate by itself would be circular. With ORDER BY A, R, B, where
                // column R computes this aggregate, the keys are A and B.
                if (IsEquivalentExpr(pRunning, pSelf)) continue;
            }
            auto* pSpec = new CExprRSortSpec;
            // Listed before Init, so that the catch block still finds the key if Init throws.
            keys.push_back(pSpec);
            pSpec->Init(copy.Release(), pKey->GetDirection());
        }
        auto* pOrdering = new CExprROrderedBy;
        pOrdering->SetSortSpecs(keys);
        return pOrdering;
    } catch (...) {
        // A key that already has a parent belongs to an ordering and is left alone.
        for (CExprRSortSpec* pSpec : keys)
            if (pSpec->HasNoParents()) delete pSpec;
        throw;
    }
}

BOOL CRqtXCtlrSortBy::FindCandidates(const CRqtSpecSelect& select, CObList& aggregates,
                                     CObList& expressions) {
    for (int i = 0; i < ColumnCount(select); ++i)
        if (CDerivedColumn* pColumn = ColumnAt(select, i))
            CollectNeedingOrdering(pColumn->GetExpression(), pColumn->GetExpression(), aggregates,
                                   expressions);
    if (CExpr* pCondition = AsExpression(select.GetSummaryCondition()))
        CollectNeedingOrdering(pCondition, nullptr, aggregates, expressions);
    return !aggregates.IsEmpty();
}

void CRqtXCtlrSortBy::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    // Children go first, so inner selects are queued before the select that contains them.
    pNode->VisitChildren(*this, pContext);
    auto* pSelect = dynamic_cast<CRqtSpecSelect*>(pNode);
    if (pSelect == nullptr) return;
    SortByCandidate candidate(pNode, this);
    if (FindCandidates(*pSelect, candidate.aggregates, candidate.expressions)) Queue(candidate, pContext);
}

CRqtTransformer* CRqtXCtlrSortBy::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerSortBy(candidate, GetPriority());
}

CRqtXformerSortBy::CRqtXformerSortBy(TransformationCandidate& candidate, WORD nPriority)
    : CRqtTransformer(candidate.pController, nPriority),
      m_pSelect(static_cast<CRqtSpecSelect*>(candidate.pNode)) {
    // The cast holds because Analyze makes only SortByCandidate objects for this controller.
    // AddTail copies the pointers, not the nodes.
    auto& found = static_cast<SortByCandidate&>(candidate);
    m_aggregates.AddTail(&found.aggregates);
    m_expressions.AddTail(&found.expressions);
}

CExprROrderedBy* CRqtXformerSortBy::BuildOrdering(const CRqtSpecSelect& select, const CExprAggr& aggregate,
                                                  const CExpr* pColumnExpression) {
    const CRqtSpecOrderBy* pOrderBy = select.GetOrderBy();
    if (pOrderBy != nullptr && pOrderBy->GetSpecCount() > 0 && select.GetProjection() != nullptr)
        return BuildRunningOrderFromOrderBy(*pOrderBy, *select.GetProjection(), pColumnExpression, aggregate);
    // No ORDER BY still yields an ordering object, one without keys, so AttachOrdering can take a
    // reference.
    auto* pEmpty = new CExprROrderedBy;
    pEmpty->SetSortSpecs({});
    return pEmpty;
}

void CRqtXformerSortBy::AttachOrdering(CExprAggr& aggregate, const CExprROrderedBy& ordering) {
    CExpr* pCopy = ordering.DeepCopy();
    aggregate.SetOperand(CExprAggr::ORDERING, pCopy);
    if (aggregate.IsKindOf(RUNTIME_CLASS(CExprAggrWithR)))
        static_cast<CExprAggrWithR&>(aggregate).SetOrderingFromSortBy(TRUE);
    // The keys are evaluated together with the aggregate, so they carry the same prefilter mark.
    if (aggregate.GetPrefilter()) SetPrefilterFlag(pCopy, TRUE);
}

void CRqtXformerSortBy::Transform() {
    // The limit of two passes guarantees an end: a new ordering holds copies of column
    // expressions, which can bring in further unordered running aggregates.
    for (int nPass = 0; nPass < 2; ++nPass) {
        POSITION e = m_expressions.GetHeadPosition();
        for (POSITION a = m_aggregates.GetHeadPosition(); a != nullptr;) {
            auto* pAggregate = static_cast<CExprAggr*>(m_aggregates.GetNext(a));
            // Both lists advance before the test below can skip the pair; otherwise they would
            // fall out of step.
            auto* pExpression = static_cast<CExpr*>(m_expressions.GetNext(e));
            // An aggregate listed twice was served by its first pair.
            if (!NeedsOrdering(*pAggregate)) continue;
            std::unique_ptr<CExprROrderedBy> ordering(BuildOrdering(*m_pSelect, *pAggregate, pExpression));
            AttachOrdering(*pAggregate, *ordering);
        }
        if (nPass == 1) break;
        // Running aggregates inside the ones served (their new orderings
        // included) are served once more; none after that.
        CObList nestedAggregates;
        CObList nestedExpressions;
        e = m_expressions.GetHeadPosition();
        for (POSITION a = m_aggregates.GetHeadPosition(); a != nullptr;) {
            auto* pAggregate = static_cast<CExprAggr*>(m_aggregates.GetNext(a));
            auto* pExpression = static_cast<CExpr*>(m_expressions.GetNext(e));
            // Searches the operands, not the aggregate itself, and keeps the outer column's
            // expression, so nested orderings leave out the same column.
            for (int i = 0; i < pAggregate->GetOperandCount(); ++i)
                CollectNeedingOrdering(pAggregate->GetOperand(i), pExpression, nestedAggregates,
                                       nestedExpressions);
        }
        if (nestedAggregates.IsEmpty()) break;
        m_aggregates.RemoveAll();
        m_expressions.RemoveAll();
        m_aggregates.AddTail(&nestedAggregates);
        m_expressions.AddTail(&nestedExpressions);
    }
}
