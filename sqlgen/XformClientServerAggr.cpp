#include "XformClientServerAggr.h"

#include <memory>

#include "CExprAggr.h"
#include "CRqtSpecSelect.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CRqtXformerClientServerAggr, CRqtTransformer)

namespace {

struct ClientServerCandidate : TransformationCandidate {
    ClientServerCandidate(CRqtSpecNode* pNode, CRqtTransformationController* pController)
        : TransformationCandidate(pNode, pController) {}
    std::unique_ptr<CompositePtrRqt> columns{new CompositePtrRqt};
    CRqtSpecSelect* pOuter = nullptr;
    CRqtSpecSelect* pFirst = nullptr;
    CRqtSpecSelect* pLast = nullptr;
};

// Among the derived tables of the outer select's FROM entries, the select
// that covers x with the lowest grouping level.
CRqtSpecSelect* FindCoveringSubSelect(const CRqtSpecSelect& outer, const CRqtSpecSelect& x) {
    CRqtSpecJoin* pFrom = outer.GetFromList();
    return pFrom != nullptr ? pFrom->FindRefiningDerivedSelect(&x) : nullptr;
}

// first, then the covering chain up to its end.
CRqtSpecSelect* EndOfChain(const CRqtSpecSelect& outer, CRqtSpecSelect* pFirst) {
    CRqtSpecSelect* pLast = pFirst;
    while (CRqtSpecSelect* pNext = FindCoveringSubSelect(outer, *pLast)) pLast = pNext;
    return pLast;
}

// A select that reads derived tables stands for the select of its single
// FROM entry.
CRqtSpecSelect* ThroughSingleSubSelect(CRqtSpecSelect* pSelect) {
    if (pSelect == nullptr || !pSelect->ContainsDerivedTable()) return pSelect;
    CRqtSpecSelect* pSingle = pSelect->GetSingleDerivedSelect();
    return pSingle != nullptr ? pSingle : pSelect;
}

}  // namespace

// ---- the controller ------------------------------------------------------------------------------

BOOL CRqtXCtlrClientServerAggr::FindMovableColumns(CRqtSpecSelect& select, CompositePtrRqt& columns,
                                                   CRqtSpecSelect*& rpOuter, CRqtSpecSelect*& rpFirst,
                                                   CRqtSpecSelect*& rpLast) {
    rpOuter = select.GetOuterSelect();
    if (rpOuter == nullptr) return FALSE;
    rpFirst = FindCoveringSubSelect(*rpOuter, select);
    if (rpFirst == nullptr) return FALSE;
    rpLast = EndOfChain(*rpOuter, rpFirst);
    const BOOL bGrouped = rpLast->GetGroupLevel() != 0x7FFF;
    columns.ClearChildren();
    for (int i = 0; i < ColumnCount(select); ++i) {
        CDerivedColumn* pColumn = ColumnAt(select, i);
        const CExpr* pExpression = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
        // Over groups, an aggregate that needs the rows below them keeps its
        // level select, which computes its aggregates itself.
        const AggregateTest blocking =
            bGrouped ? +[](CExprAggr& a) -> BOOL { return !a.IsDatabaseComputed() || a.NeedsRowsBelowGroups(); }
                     : +[](CExprAggr& a) -> BOOL { return !a.IsDatabaseComputed(); };
        const BOOL bBlocking = FindAggregate(pExpression, nullptr, blocking);
        if (bBlocking) return FALSE;
        if (HasAggregate(pExpression)) columns.AddChild(pColumn);
    }
    return columns.GetChildCount() > 0;
}

void CRqtXCtlrClientServerAggr::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    pNode->VisitChildren(*this, pContext);
    auto* pSelect = dynamic_cast<CRqtSpecSelect*>(pNode);
    if (pSelect == nullptr || !pSelect->IsFlatSelect()) return;
    ClientServerCandidate candidate(pNode, this);
    if (!FindMovableColumns(*pSelect, *candidate.columns, candidate.pOuter, candidate.pFirst,
                            candidate.pLast))
        return;
    Queue(candidate, pContext);
}

CRqtTransformer* CRqtXCtlrClientServerAggr::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerClientServerAggr(candidate, GetPriority());
}

// ---- the transformer -------------------------------------------------------------------------------

CRqtXformerClientServerAggr::CRqtXformerClientServerAggr(TransformationCandidate& candidate, WORD nPriority)
    : CRqtTransformer(candidate.pController, nPriority) {
    auto& found = static_cast<ClientServerCandidate&>(candidate);
    m_pInner = static_cast<CRqtSpecSelect*>(found.pNode);
    m_pColumns = found.columns.release();
    m_pFirst = found.pFirst;
    m_pOuter = found.pOuter;
    m_pLast = found.pLast;
}

CRqtXformerClientServerAggr::~CRqtXformerClientServerAggr() {
    delete m_pColumns;
}

CExpr* CRqtXformerClientServerAggr::RewriteForOuter(CExpr* pNode, CRqtSpecSelect& first,
                                                    CRqtSpecSelect& last) {
    if (pNode == nullptr) return nullptr;
    if (CExprAggr* pAggregate = AsAggregate(pNode))
        return pAggregate->SplitForInnerSelect(first, &last, CExprAggr::SPLIT_CLIENT_SERVER);
    if (pNode->IsKindOf(RUNTIME_CLASS(CExprDbCol)) || pNode->IsKindOf(RUNTIME_CLASS(CExprDeferred))) {
        BOOL bReused = FALSE;
        CDerivedColumn* pColumn = first.AddColumn(pNode, nullptr, FALSE, bReused);
        return pColumn != nullptr && pColumn->GetName() != nullptr ? pColumn->GetName()->DeepCopy() : pNode;
    }
    for (int i = 0; i < pNode->GetOperandCount(); ++i) {
        CExpr* pOperand = pNode->GetOperand(i);
        if (pOperand == nullptr) continue;
        CExpr* pNew = RewriteForOuter(pOperand, first, last);
        if (pNew != pOperand) pNode->SetOperand(i, pNew);
    }
    return pNode;
}

void CRqtXformerClientServerAggr::Transform() {
    CRqtSpecSelect* pFirst = FindCoveringSubSelect(*m_pOuter, *m_pInner);
    if (pFirst == nullptr) return;
    // The outer select delivers one row per row of the chain's end, the
    // finest of its sub-selects (the coarser ones are joined to it on their
    // grouping columns): the moved aggregates read that select, so that the
    // outer level takes each of its values once. Reading a coarser select
    // of the chain would take each of its values once per finer row.
    CRqtSpecSelect* pLast = ThroughSingleSubSelect(EndOfChain(*m_pOuter, pFirst));
    pFirst = pLast;
    m_pFirst = pFirst;
    m_pLast = pLast;

    CRqtSpecProject* pOuterProjection = m_pOuter->GetProjection();
    for (int c = 0; c < m_pColumns->GetChildCount(); ++c) {
        auto* pColumn = static_cast<CDerivedColumn*>(m_pColumns->GetChild(c));
        CExpr* pName = pColumn->GetName();
        CExpr* pExpression = pColumn->GetExpression();
        if (pName == nullptr || pExpression == nullptr || pOuterProjection == nullptr) continue;
        // The rewrite works on a copy: aggregates split in place, and the
        // inner select must go on computing its own column where it stays
        // in the tree (a level select joined by a condition).
        CRqtHandle keeper;
        CExpr* pCopy = pExpression->DeepCopy();
        keeper.AddChild(pCopy);
        CExpr* pRewritten = RewriteForOuter(pCopy, *pFirst, *pLast);
        keeper.AddChild(pRewritten);
        for (int i = 0; i < pOuterProjection->GetColumnCount(); ++i) {
            CDerivedColumn* pOuter = pOuterProjection->GetColumn(i);
            if (pOuter == nullptr || pOuter->GetExpression() == nullptr) continue;
            if (IsEquivalentExpr(pOuter->GetExpression(), pName)) {
                pOuter->SetExpression(pRewritten);
                continue;
            }
            CExpr* pNew = ReplaceEquivalent(pOuter->GetExpression(), pName, pRewritten);
            if (pNew != pOuter->GetExpression()) pOuter->SetExpression(pNew);
        }
    }

    CRqtSpecJoin* pFrom = m_pOuter->GetFromList();
    for (int i = 0; pFrom != nullptr && i < pFrom->GetChildCount(); ++i) {
        auto* pEntry = dynamic_cast<CRqtSpecTableReference*>(pFrom->GetChild(i));
        if (pEntry == nullptr || pEntry->GetJoinKind() != CRqtSpecTableReference::PLAIN ||
            pEntry->GetCondition() != nullptr || pEntry->GetDerivedSelect() != m_pInner)
            continue;
        pFrom->RemoveChild(pEntry);
        break;
    }
}
