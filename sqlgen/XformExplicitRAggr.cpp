/*
 * Gives running aggregates that carry an ordering of their own a select below them that delivers
 * rows in that order. The controller collects such aggregates per select, and the transformer
 * groups them by compatible ordering and handles one group at a time. For each group it either
 * sorts the existing derived table or wraps the current select in a new outer one that takes over
 * the group's columns. m_pCurrent carries the state between groups: it stays where it is or moves
 * to the sub-select, so later groups are worked in further down.
 */
#include "XformExplicitRAggr.h"

#include <algorithm>
#include <memory>

#include "CExprAggr.h"
#include "CExprROrdering.h"
#include "TransformerSupport.h"
#include "XformSortBy.h"

IMPLEMENT_DYNAMIC(CRqtXformerExplicitRAggr, CVerticalTransformer)

namespace {

struct ExplicitRAggrCandidate : TransformationCandidate {
    using TransformationCandidate::TransformationCandidate;
    // Owned by the candidate until the transformer's constructor releases it; a candidate that is
    // never turned into a transformer frees the list itself.
    std::unique_ptr<CompositePtrRqt> aggregates{new CompositePtrRqt};
};

// The class test comes first because the static_cast is valid only for CExprAggrWithR.
BOOL HasPendingExplicitOrdering(CExprAggr& aggregate) {
    return aggregate.IsKindOf(RUNTIME_CLASS(CExprAggrWithR)) &&
           static_cast<CExprAggrWithR&>(aggregate).HasExplicitOrdering();
}

// Membership is by node identity: an equivalent aggregate elsewhere in the tree does not belong to
// the group.
BOOL InGroup(const CExprAggr* pAggregate, const std::vector<CExprAggr*>& group) {
    return std::find(group.begin(), group.end(), pAggregate) != group.end();
}

BOOL ContainsGroupAggregate(CExpr* pExpression, const std::vector<CExprAggr*>& group) {
    std::vector<CExprAggr*> all;
    CollectAllAggregates(pExpression, all);
    return std::any_of(all.begin(), all.end(), [&](CExprAggr* a) { return InGroup(a, group); });
}

// Every column node at any depth becomes a copy of the expression of the
// select's column it names.
CExpr* ReplaceColumnRefs(CExpr* pNode, const CRqtSpecSelect& select) {
    if (pNode == nullptr) return nullptr;
    if (pNode->IsColumnReference()) {
        CRqtSpecProject* pProjection = select.GetProjection();
        CDerivedColumn* pNamed = pProjection != nullptr ? pProjection->FindColumnByName(pNode) : nullptr;
        // The copy is returned without being walked, since its column references already belong to
        // the select's own level. A name the select does not project stays as it is.
        return pNamed != nullptr && pNamed->GetExpression() != nullptr ? pNamed->GetExpression()->DeepCopy()
                                                                       : pNode;
    }
    for (int i = 0; i < pNode->GetOperandCount(); ++i) {
        CExpr* pOperand = pNode->GetOperand(i);
        CExpr* pNew = ReplaceColumnRefs(pOperand, select);
        if (pNew != pOperand) pNode->SetOperand(i, pNew);
    }
    return pNode;
}

}  // namespace

// ---- the controller --------------------------------------------------------------------------------

BOOL CRqtXCtlrExplicitRAggr::CollectExplicitRunningAggregates(const CRqtSpecSelect& select,
                                                              CompositePtrRqt& list) {
    for (int i = 0; i < ColumnCount(select); ++i) {
        CDerivedColumn* pColumn = ColumnAt(select, i);
        // A column contributes at most the one aggregate that FindAggregate hands back, and the
        // IsChild test keeps a node reached through two columns from being listed twice.
        CExprAggr* pFound = nullptr;
        if (pColumn != nullptr &&
            FindAggregate(pColumn->GetExpression(), &pFound, HasPendingExplicitOrdering) &&
            !list.IsChild(pFound))
            list.AddChild(pFound);
    }
    return list.GetChildCount() > 0;
}

void CRqtXCtlrExplicitRAggr::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    pNode->VisitChildren(*this, pContext);
    auto* pSelect = dynamic_cast<CRqtSpecSelect*>(pNode);
    if (pSelect == nullptr) return;
    ExplicitRAggrCandidate candidate(pNode, this);
    if (CollectExplicitRunningAggregates(*pSelect, *candidate.aggregates)) Queue(candidate, pContext);
}

CRqtTransformer* CRqtXCtlrExplicitRAggr::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerExplicitRAggr(candidate, GetPriority());
}

// ---- the transformer ----------------------------------------------------------------------------------

CRqtXformerExplicitRAggr::CRqtXformerExplicitRAggr(TransformationCandidate& candidate, WORD nPriority)
    : CVerticalTransformer(candidate.pController, nPriority),
      m_pCurrent(static_cast<CRqtSpecSelect*>(candidate.pNode)),
      m_pAggregates(static_cast<ExplicitRAggrCandidate&>(candidate).aggregates.release()) {}

CRqtXformerExplicitRAggr::~CRqtXformerExplicitRAggr() {
    delete m_pAggregates;
}

// Strict comparison: orderings of equal length leave the existing key and group order alone.
BOOL CRqtXformerExplicitRAggr::IsLongerOrdering(const CExprROrderedBy& a, const CExprROrderedBy& b) {
    return b.GetSpecCount() < a.GetSpecCount();
}

void CRqtXformerExplicitRAggr::GroupByOrdering(const CompositePtrRqt& aggregates,
                                               std::vector<OrderingGroup>& groups) {
    for (int i = 0; i < aggregates.GetChildCount(); ++i) {
        CExprAggr* pAggregate = AsAggregate(aggregates.GetChild(i));
        CExprROrderedBy* pOrdering = pAggregate != nullptr ? pAggregate->GetOrdering() : nullptr;
        if (pOrdering == nullptr) continue;
        // Each ordering is compared with the group's current key, which is the longest ordering
        // the group has seen. An aggregate that brings a longer one goes to the front and supplies
        // the new key.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const OrderingGroup& g) { return g.pKey->IsCompatibleWith(*pOrdering); });
        if (it != groups.end()) {
            if (IsLongerOrdering(*pOrdering, *it->pKey)) {
                it->aggregates.insert(it->aggregates.begin(), pAggregate);
                it->pKey = pOrdering;
            } else {
                it->aggregates.push_back(pAggregate);
            }
            continue;
        }
        OrderingGroup group;
        group.pKey = pOrdering;
        group.aggregates.push_back(pAggregate);
        // Only the front group is compared, so the longest key of the new groups leads but the
        // rest are not sorted: incompatible orderings of 1, 3 and 2 keys end up as 3, 1, 2.
        if (!groups.empty() && IsLongerOrdering(*pOrdering, *groups.front().pKey))
            groups.insert(groups.begin(), group);
        else
            groups.push_back(group);
    }
}

void CRqtXformerExplicitRAggr::Transform() {
    std::vector<OrderingGroup> groups;
    GroupByOrdering(*m_pAggregates, groups);
    for (const OrderingGroup& group : groups) SplitForOrdering(group);
    // Cleared only now, because the groups hold plain pointers to the listed aggregates and their
    // orderings.
    m_pAggregates->ClearChildren();
}

void CRqtXformerExplicitRAggr::MoveGroupColumns(const OrderingGroup& group, CRqtSpecProject& inner,
                                                CRqtSpecProject& outer) {
    // Works on a snapshot, since AddColumn and LiftColumn change the inner projection during the
    // loop; columns added on the way are not visited.
    std::vector<CDerivedColumn*> columns;
    for (int i = 0; i < inner.GetColumnCount(); ++i)
        if (CDerivedColumn* pColumn = inner.GetColumn(i)) columns.push_back(pColumn);
    CRqtHandle keeper;
    for (CDerivedColumn* pColumn : columns) keeper.AddChild(pColumn);

    for (CDerivedColumn* pColumn : columns) {
        // Columns without an aggregate of the group stay in the inner select.
        if (!ContainsGroupAggregate(pColumn->GetExpression(), group.aggregates)) continue;
        // The walk: node before operands; an aggregate the inner select
        // computes becomes an inner column read by name; a running aggregate
        // of the group ends it.
        BOOL bStop = FALSE;
        // The lambda receives itself as a parameter because it has no name to recurse by.
        auto walk = [&](auto& self, CExpr* pNode) -> void {
            if (pNode == nullptr || bStop) return;
            if (CExprAggr* pAggregate = AsAggregate(pNode)) {
                if (InGroup(pAggregate, group.aggregates) && pAggregate->IsRunning()) {
                    bStop = TRUE;
                    return;
                }
                // Plain aggregates must be computed below, before the rows are accumulated. A
                // running aggregate of another group also stays below, with its ordering still to
                // be handled. For SUM(a) / RSUM(b) with RSUM(b) in the group, SUM(a) becomes an
                // inner column read by name, and the walk stops at RSUM(b).
                const BOOL bInnerComputed =
                    !pAggregate->IsRunning() ||
                    (!InGroup(pAggregate, group.aggregates) && HasPendingExplicitOrdering(*pAggregate));
                if (bInnerComputed) {
                    BOOL bReused = FALSE;
                    // The new inner column is excluded from the replacement; otherwise it would
                    // read its own name instead of computing the aggregate.
                    CDerivedColumn* pInnerColumn = inner.AddColumn(pAggregate, nullptr, FALSE, bReused);
                    if (pInnerColumn != nullptr && pInnerColumn->GetName() != nullptr)
                        ReplaceInParentsByNew(pAggregate, pInnerColumn->GetName()->DeepCopy(), pInnerColumn);
                    return;
                }
            }
            for (int i = 0; i < pNode->GetOperandCount() && !bStop; ++i) self(self, pNode->GetOperand(i));
        };
        walk(walk, pColumn->GetExpression());
        LiftColumn(pColumn, inner, outer);
    }
}

void CRqtXformerExplicitRAggr::SplitForOrdering(const OrderingGroup& group) {
    CRqtSpecSelect& S = *m_pCurrent;
    // A copy is needed twice over: the keys may be rewritten in place below, and the aggregates
    // give up their ORDERING operand at the end.
    auto* pCopy = static_cast<CExprROrderedBy*>(group.pKey->DeepCopy());
    CExprHolder copy(pCopy);
    std::vector<CExprAggr*> toUpdate;

    CRqtSpecSelect* pSub = S.ContainsDerivedTable() ? S.GetSingleDerivedSelect() : nullptr;

    // With only running aggregates here and a single derived table beneath, no new level is
    // needed: the sub-select can deliver the order itself.
    if (S.HasOnlyRunningAggregates() && pSub != nullptr) {
        if (!S.IsDistinct()) S.SetSlot(CRqtSpecSelect::ORDER_BY, nullptr);
        for (int i = 0; i < pCopy->GetSpecCount(); ++i) {
            CExprRSortSpec* pKey = pCopy->GetSpec(i);
            if (pKey == nullptr || pKey->GetExpression() == nullptr) continue;
            // The keys name the sub-select's output columns, but the ORDER BY will stand inside
            // it, so each name gives way to what that column computes. A key total over a column
            // price * qty AS total becomes price * qty.
            CExpr* pNew = ReplaceColumnRefs(pKey->GetExpression(), *pSub);
            if (pNew != pKey->GetExpression()) pKey->SetOperand(0, pNew);
        }
        m_pCurrent = pSub;
        toUpdate = group.aggregates;
    } else {
        // The new outer select takes over the DISTINCT flag, which is cleared on S below:
        // duplicates may only be dropped once the running aggregates have read every row.
        CRqtSpecSelect* pOuter = NewSelect(S.IsDistinct());
        CRqtHandle keeper;
        keeper.AddChild(pOuter);
        // Runs while S still has its full projection, before MoveGroupColumns lifts columns out of
        // it.
        ProjectNamesOf(*pOuter, S);
        // Has to precede the SetSlot below, which overwrites the ORDER BY of S.
        if (S.IsDistinct()) MoveOrderByUp(S, *pOuter);
        MoveGroupColumns(group, *S.GetProjection(), *pOuter->GetProjection());
        pOuter->GetFromList()->AddDerivedTable(&S);
        // The new FROM list is excluded, or the outer select would end up reading itself instead
        // of S.
        CRqtSpecComposite::ReplaceInParents(&S, pOuter, pOuter->GetFromList());
        CompositePtrRqt found;
        // The aggregates are collected afresh from the outer select, where the lifted columns now
        // stand.
        CRqtXCtlrExplicitRAggr::CollectExplicitRunningAggregates(*pOuter, found);
        for (int i = 0; i < found.GetChildCount(); ++i) toUpdate.push_back(AsAggregate(found.GetChild(i)));
    }

    // Read again from m_pCurrent, because the first branch moved it to the sub-select while S
    // still means the old one.
    CRqtSpecSelect& current = *m_pCurrent;
    CRqtSpecOrderBy* pOrderBy = BuildOrderByFromRunningOrder(*pCopy, current);
    if (current.IsDistinct()) current.SetDistinct(FALSE);
    current.SetSlot(CRqtSpecSelect::ORDER_BY, pOrderBy);
    for (CExprAggr* pAggregate : toUpdate) {
        if (pAggregate == nullptr || !pAggregate->IsKindOf(RUNTIME_CLASS(CExprAggrWithR))) continue;
        auto* pRunning = static_cast<CExprAggrWithR*>(pAggregate);
        // All aggregates of the group share this one ORDER BY node. Their own ordering operand is
        // dropped afterwards, since the select below now supplies the order.
        pRunning->SetSortNode(pOrderBy);
        pRunning->SetOrderingApplied();
        pRunning->SetOperand(CExprAggr::ORDERING, nullptr);
    }
}
