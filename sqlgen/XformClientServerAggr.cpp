#include "XformClientServerAggr.h"

#include <memory>
#include <vector>

#include "CCondExpr.h"
#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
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

// ---- a level select that nothing reads any more ----

// TRUE when a node of the tree, outside the skipped subtree, is one of the
// names.
bool RefersToAnyName(const CRqtSpecNode* pNode, const std::vector<const CExpr*>& names, const CRqtSpecNode* pSkipped) {
    if (pNode == nullptr || pNode == pSkipped) return false;
    if (const auto* pExpr = dynamic_cast<const CExpr*>(pNode))
        for (const CExpr* pName : names)
            if (IsEquivalentExpr(pExpr, pName)) return true;
    const auto* pComposite = dynamic_cast<const CRqtSpecComposite*>(pNode);
    for (int i = 0; pComposite != nullptr && i < pComposite->GetChildCount(); ++i)
        if (RefersToAnyName(pComposite->GetChild(i), names, pSkipped)) return true;
    return false;
}

void CollectConjuncts(CExpr* pNode, std::vector<CExpr*>& terms) {
    pNode = SkipParentheses(pNode);
    if (pNode == nullptr) return;
    if (pNode->IsKindOf(RUNTIME_CLASS(CCondExprAnd))) {
        for (int i = 0; i < pNode->GetOperandCount(); ++i) CollectConjuncts(pNode->GetOperand(i), terms);
        return;
    }
    terms.push_back(pNode);
}

// a = b over the two names, in either order.
bool IsEqualityOf(CExpr* pNode, const CExpr* a, const CExpr* b) {
    pNode = SkipParentheses(pNode);
    if (pNode == nullptr || !pNode->IsKindOf(RUNTIME_CLASS(CCondExprCmpEqual)) || pNode->GetOperandCount() != 2)
        return false;
    const CExpr* pLeft = SkipParentheses(pNode->GetOperand(0));
    const CExpr* pRight = SkipParentheses(pNode->GetOperand(1));
    return (IsEquivalentExpr(pLeft, a) && IsEquivalentExpr(pRight, b)) ||
           (IsEquivalentExpr(pLeft, b) && IsEquivalentExpr(pRight, a));
}

// x IS NULL (not negated) over the name.
bool IsNullTestOf(CExpr* pNode, const CExpr* pName) {
    pNode = SkipParentheses(pNode);
    auto* pTest = dynamic_cast<CCondExprNullPred*>(pNode);
    return pTest != nullptr && !pTest->IsNegated() && pTest->GetOperandCount() == 1 &&
           IsEquivalentExpr(SkipParentheses(pTest->GetOperand(0)), pName);
}

// The term the SQL grouping joins a level select with on one grouping
// column: the finer select's value equals the level's, or both are null.
bool IsNullSafeJoinTerm(CExpr* pTerm, const CExpr* pLevelName, const CExpr* pFinerName) {
    pTerm = SkipParentheses(pTerm);
    if (pTerm == nullptr || !pTerm->IsKindOf(RUNTIME_CLASS(CCondExprOr)) || pTerm->GetOperandCount() != 2) return false;
    CExpr* pBoth = SkipParentheses(pTerm->GetOperand(1));
    if (!IsEqualityOf(pTerm->GetOperand(0), pLevelName, pFinerName) || pBoth == nullptr ||
        !pBoth->IsKindOf(RUNTIME_CLASS(CCondExprAnd)) || pBoth->GetOperandCount() != 2)
        return false;
    return (IsNullTestOf(pBoth->GetOperand(0), pLevelName) && IsNullTestOf(pBoth->GetOperand(1), pFinerName)) ||
           (IsNullTestOf(pBoth->GetOperand(0), pFinerName) && IsNullTestOf(pBoth->GetOperand(1), pLevelName));
}

// TRUE when the join of the level select's entry keeps the outer rows as
// they are: the level groups the rows the finer select reads (the same
// tables and data filter), no summary filter or HAVING drops a group, and
// the entry's condition is a null-safe join term on each of its grouping
// columns with the finer select's column of the same expression, so that
// every finer row meets exactly its own group.
bool JoinKeepsTheRows(const CRqtSpecTableReference& entry, const CRqtSpecSelect& level, const CRqtSpecSelect& finer) {
    if (level.GetFromList() != finer.GetFromList() || level.GetDataFilter() != finer.GetDataFilter() ||
        level.GetSummaryFilter() != nullptr || level.GetHaving() != nullptr || level.HasLocalGroupBy())
        return false;
    CRqtSpecGroupBy* pGroupBy = level.GetGroupBy();
    if (pGroupBy == nullptr || pGroupBy->GetOperandCount() == 0) return false;
    std::vector<CExpr*> terms;
    CollectConjuncts(dynamic_cast<CExpr*>(entry.GetCondition()), terms);
    if (terms.size() != static_cast<size_t>(pGroupBy->GetOperandCount())) return false;
    std::vector<bool> used(terms.size(), false);
    for (int g = 0; g < pGroupBy->GetOperandCount(); ++g) {
        const CExpr* pColumn = pGroupBy->GetOperand(g);
        const CDerivedColumn* pLevel = level.GetProjection()->FindColumnByExpression(pColumn);
        const CDerivedColumn* pFiner = finer.GetProjection()->FindColumnByExpression(pColumn);
        if (pLevel == nullptr || pFiner == nullptr) return false;
        bool bFound = false;
        for (size_t t = 0; t < terms.size() && !bFound; ++t)
            if (!used[t] && IsNullSafeJoinTerm(terms[t], pLevel->GetName(), pFiner->GetName())) used[t] = bFound = true;
        if (!bFound) return false;
    }
    return true;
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
            pEntry->GetDerivedSelect() != m_pInner)
            continue;
        if (pEntry->GetCondition() == nullptr || IsUnreadJoinedLevel(*pEntry, *pLast)) pFrom->RemoveChild(pEntry);
        break;
    }
}

BOOL CRqtXformerClientServerAggr::IsUnreadJoinedLevel(const CRqtSpecTableReference& entry,
                                                      const CRqtSpecSelect& finer) const {
    // A level select joined by a condition whose aggregates all moved out
    // is only read by that condition: when the join keeps the rows as they
    // are, the entry goes with its condition (the database then neither
    // groups nor joins for nothing).
    if (m_pInner == &finer || !JoinKeepsTheRows(entry, *m_pInner, finer)) return FALSE;
    std::vector<const CExpr*> names;
    for (int c = 0; c < ColumnCount(*m_pInner); ++c)
        if (const CDerivedColumn* pColumn = ColumnAt(*m_pInner, c); pColumn != nullptr && pColumn->GetName() != nullptr)
            names.push_back(pColumn->GetName());
    return !RefersToAnyName(m_pOuter, names, &entry);
}
