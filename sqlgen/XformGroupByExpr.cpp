/*
 * Finds columns whose aggregate groups by a computed expression and rewrites the aggregate's for
 * and at lists to name columns of an inner select. Aggregates and their columns travel as two
 * parallel lists, released by the candidate to the transformer and consumed from the end, so an
 * index must mean the same pair in both. Transform tries the existing derived table first; if that
 * leaves the lists filled, one nesting empties them.
 */
#include "XformGroupByExpr.h"

#include <memory>
#include <vector>

#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CRqtXformerGroupByExpr, CVerticalTransformer)

namespace {

struct GroupByExprCandidate : TransformationCandidate {
    using TransformationCandidate::TransformationCandidate;
    // Held by unique_ptr so that a candidate that is never turned into a transformer still frees
    // both lists.
    std::unique_ptr<CompositePtrRqt> aggregates{new CompositePtrRqt};
    std::unique_ptr<CompositePtrRqt> columns{new CompositePtrRqt};
};

// A new list of references to the inner columns made for each entry.
CExpr* PushedList(const CExpr& list, CRqtSpecSelect& inner, BOOL bInline) {
    CRqtSpecProject* pProjection = inner.GetProjection();
    CObList items;
    // Plain column entries are pushed too, not just computed ones, because the aggregate will read
    // the inner select's result and can reach nothing else.
    for (int i = 0; i < list.GetOperandCount(); ++i) {
        CExpr* pEntry = list.GetOperand(i);
        if (pEntry == nullptr || pProjection == nullptr) continue;
        CDerivedColumn* pColumn = nullptr;
        if (bInline) {
            // The entry is written over the inner select's result names, so it has to be
            // translated before it can be computed in there.
            pColumn = CVerticalTransformer::PushDownExpression(*pProjection, pEntry);
        } else {
            BOOL bReused = FALSE;
            // Here the inner select is the one the aggregate came from, so the entry already fits
            // its tables and goes in unchanged.
            pColumn = pProjection->AddColumn(pEntry, nullptr, FALSE, bReused);
        }
        // An entry that gets no named column drops out of the new list.
        if (pColumn != nullptr && pColumn->GetName() != nullptr)
            items.AddTail(pColumn->GetName()->DeepCopy());
    }
    auto* pList = new CExprColList;
    pList->SetItems(items);
    return pList;
}

}  // namespace

BOOL CRqtXCtlrGroupByExpr::FindExpressionGroupings(const CRqtSpecNode& node, CompositePtrRqt& aggregates,
                                                   CompositePtrRqt& columns) {
    const auto* pSelect = dynamic_cast<const CRqtSpecSelect*>(&node);
    if (pSelect == nullptr) return FALSE;
    for (int i = 0; i < ::ColumnCount(*pSelect); ++i) {
        CDerivedColumn* pColumn = ::ColumnAt(*pSelect, i);
        if (pColumn == nullptr) continue;
        if (CExprAggr* pAggregate = FindAggregateWithComputedGrouping(pColumn->GetExpression())) {
            // Both lists grow together, which keeps them parallel.
            aggregates.AddChild(pAggregate);
            columns.AddChild(pColumn);
        }
    }
    return aggregates.GetChildCount() > 0;
}

void CRqtXCtlrGroupByExpr::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    pNode->VisitChildren(*this, pContext);
    GroupByExprCandidate candidate(pNode, this);
    if (FindExpressionGroupings(*pNode, *candidate.aggregates, *candidate.columns))
        Queue(candidate, pContext);
}

CRqtTransformer* CRqtXCtlrGroupByExpr::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerGroupByExpr(candidate, GetPriority());
}

CRqtXformerGroupByExpr::CRqtXformerGroupByExpr(TransformationCandidate& candidate, WORD nPriority)
    : CVerticalTransformer(candidate.pController, nPriority),
      m_pSelect(static_cast<CRqtSpecSelect*>(candidate.pNode)) {
    auto& found = static_cast<GroupByExprCandidate&>(candidate);
    // Ownership passes here; the destructor deletes both lists.
    m_pAggregates = found.aggregates.release();
    m_pColumns = found.columns.release();
}

CRqtXformerGroupByExpr::~CRqtXformerGroupByExpr() {
    delete m_pAggregates;
    delete m_pColumns;
}

void CRqtXformerGroupByExpr::PushGroupingLists(CExprAggr& aggregate, CRqtSpecSelect& inner, BOOL bInline) {
    // The new list is complete before the setter replaces the old one it was read from. An
    // aggregate without a list is left without one.
    if (const CExpr* pFor = aggregate.GetForList()) aggregate.SetForList(PushedList(*pFor, inner, bInline));
    if (const CExpr* pAt = aggregate.GetAtList()) aggregate.SetAtList(PushedList(*pAt, inner, bInline));
}

void CRqtXformerGroupByExpr::Transform() {
    CRqtSpecSummaryFilter* pFilter = m_pSelect->GetSummaryFilter();
    // A summary filter marked as handled rules out reuse and goes straight to nesting. NestOnce
    // removes every pair, so the loop below runs at most once.
    if (pFilter == nullptr || !pFilter->IsHandled()) ReuseDerivedTable();
    while (m_pColumns->GetChildCount() > 0) NestOnce();
}

void CRqtXformerGroupByExpr::ReuseDerivedTable() {
    // The grouping expressions read what the select reads: the derived
    // table can compute them only when it is all the select reads. Beside
    // a table of its own (the crosstab's main table next to its grouped
    // subtotals) they read columns the derived table cannot see, and the
    // select is nested instead.
    CRqtSpecJoin* pFrom = m_pSelect->GetFromList();
    if (pFrom == nullptr || pFrom->GetChildCount() != 1) return;
    std::vector<CRqtSpecSelect*> derived;
    CollectDerivedSelects(*m_pSelect, derived);
    // A single from entry may still be a plain table, which yields no derived select.
    if (derived.size() != 1) return;
    CRqtSpecSelect* pInner = derived.front();
    // Runs backwards because removing an entry shifts those after it. Pairs are removed even when
    // the child is no aggregate, otherwise Transform would go on to nest.
    for (int i = m_pAggregates->GetChildCount() - 1; i >= 0; --i) {
        if (CExprAggr* pAggregate = AsAggregate(m_pAggregates->GetChild(i)))
            PushGroupingLists(*pAggregate, *pInner, TRUE);
        m_pAggregates->RemoveChildAt(i);
        m_pColumns->RemoveChildAt(i);
    }
}

void CRqtXformerGroupByExpr::NestOnce() {
    CRqtSpecSelect& S = *m_pSelect;
    CRqtSpecSelect* pOuter = NewSelect(S.IsDistinct());
    CRqtHandle keeper;
    keeper.AddChild(pOuter);
    // The outer names are taken before grouping columns are added to S, so those helper columns do
    // not show up in the result.
    ProjectNamesOf(*pOuter, S);
    MoveOrderByUp(S, *pOuter);
    for (int a = m_pAggregates->GetChildCount() - 1; a >= 0; --a) {
        auto* pColumn = static_cast<CDerivedColumn*>(m_pColumns->GetChild(a));
        if (CExprAggr* pAggregate = AsAggregate(m_pAggregates->GetChild(a)))
            PushGroupingLists(*pAggregate, S, FALSE);
        // A column with several neighbouring entries is lifted once, after its last aggregate is
        // pushed. For columns A, B, B, entry 2 is only pushed, entry 1 lifts B and entry 0 lifts
        // A.
        if (a == 0 || m_pColumns->GetChild(a - 1) != pColumn)
            LiftColumn(pColumn, *S.GetProjection(), *pOuter->GetProjection());
        m_pAggregates->RemoveChildAt(a);
        m_pColumns->RemoveChildAt(a);
    }
    pOuter->GetFromList()->AddDerivedTable(&S);
    // DISTINCT now belongs to the outer select. Left inside, it would merge two equal rows of 10
    // and a sum above them would give 10 instead of 20.
    S.SetDistinct(FALSE);
    // The outer from list is named because it is a parent of S as well and must go on reading S;
    // replaced there, the outer select would contain itself.
    CRqtSpecComposite::ReplaceInParents(&S, pOuter, pOuter->GetFromList());
}
