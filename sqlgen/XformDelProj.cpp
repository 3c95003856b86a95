/*
 * Removes a select that only re-projects its single derived table and puts the inner select in its
 * place. The controller queues each qualifying select together with the inner one it found.
 * Transform then edits the inner select: it renames or drops columns, adapts the sort keys that
 * named them, and permutes the columns into the outer order before the selects are exchanged.
 */
#include "XformDelProj.h"

#include <vector>

#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CRqtXformerDelProj, CRqtTransformer)

namespace {

struct DelProjCandidate : TransformationCandidate {
    DelProjCandidate(CRqtSpecNode* pNode, CRqtTransformationController* pController, CRqtSpecSelect* pInnerIn)
        : TransformationCandidate(pNode, pController), pInner(pInnerIn) {}
    CRqtSpecSelect* pInner;
};

}  // namespace

CRqtSpecSelect* CRqtXCtlrDelProj::FindRedundantProjection(const CRqtSpecSelect& select) {
    if (select.GetDataFilter() != nullptr || select.GetSummaryFilter() != nullptr ||
        select.GetGroupBy() != nullptr || select.GetHaving() != nullptr)
        return nullptr;
    // An ORDER BY without sort specifications orders nothing, so it does not rule the select out.
    if (const CRqtSpecOrderBy* pOrderBy = select.GetOrderBy();
        pOrderBy != nullptr && pOrderBy->GetSpecCount() > 0)
        return nullptr;
    // A select that makes its rows distinct does something the inner one
    // does not: removing it would deliver duplicates.
    if (select.IsDistinct() || select.HasLocalGroupBy()) return nullptr;
    CRqtSpecSelect* pInner = select.GetSingleDerivedSelect();
    if (pInner == nullptr || select.GetProjection() == nullptr || pInner->GetProjection() == nullptr)
        return nullptr;
    return select.GetProjection()->IsPlainProjectionOf(*pInner->GetProjection()) ? pInner : nullptr;
}

void CRqtXCtlrDelProj::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    pNode->VisitChildren(*this, pContext);
    auto* pSelect = dynamic_cast<CRqtSpecSelect*>(pNode);
    if (pSelect == nullptr) return;
    CRqtSpecSelect* pInner = FindRedundantProjection(*pSelect);
    if (pInner == nullptr) return;
    DelProjCandidate candidate(pNode, this, pInner);
    Queue(candidate, pContext);
}

CRqtTransformer* CRqtXCtlrDelProj::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerDelProj(candidate, GetPriority());
}

CRqtXformerDelProj::CRqtXformerDelProj(TransformationCandidate& candidate, WORD nPriority)
    : CRqtTransformer(candidate.pController, nPriority),
      m_pOuter(static_cast<CRqtSpecSelect*>(candidate.pNode)),
      m_pInner(static_cast<DelProjCandidate&>(candidate).pInner) {}

void CRqtXformerDelProj::Transform() {
    CRqtSpecProject* pOuter = m_pOuter->GetProjection();
    CRqtSpecProject* pInner = m_pInner->GetProjection();
    if (pOuter == nullptr || pInner == nullptr) return;
    CRqtSpecOrderBy* pOrder = m_pInner->GetOrderBy();
    const int n = pOuter->GetColumnCount();
    // target[p] is the current index of the inner column wanted at outer position p, or -1 while
    // none is found.
    std::vector<int> target(static_cast<size_t>(n), -1);

    const int nInner = pInner->GetColumnCount();
    // Runs from the end, so that removing column j leaves the indexes still to be visited
    // unchanged.
    for (int j = nInner - 1; j >= 0; --j) {
        CDerivedColumn* pColumn = pInner->GetColumn(j);
        CExpr* pAlias = pColumn != nullptr ? pColumn->GetName() : nullptr;
        int nFound = -1;
        if (pAlias != nullptr && n > 0) {
            const int d = nInner - 1 - j;
            // The search starts at the outer column equally far from the end and walks backwards
            // with wrap-around. With n = 2, nInner = 3 and j = 0, d is 2 and n - 1 - d is -1,
            // which the second modulo turns into 1.
            const int nStart = (((n - 1 - d) % n) + n) % n;
            for (int k = 0; k < n && nFound < 0; ++k) {
                const int p = ((nStart - k) % n + n) % n;
                CDerivedColumn* pOuterColumn = pOuter->GetColumn(p);
                if (pOuterColumn != nullptr && IsEquivalentExpr(pOuterColumn->GetExpression(), pAlias))
                    nFound = p;
            }
        }
        if (nFound >= 0) {
            target[static_cast<size_t>(nFound)] = j;
            CExpr* pOuterAlias = pOuter->GetColumn(nFound)->GetName();
            // Sort keys are matched by the old alias, so they change before the column is renamed.
            for (int s = 0; pOrder != nullptr && s < pOrder->GetSpecCount(); ++s)
                if (CRqtSpecSortSpec* pKey = pOrder->GetSpec(s);
                    pKey != nullptr && IsEquivalentExpr(pKey->GetExpression(), pAlias))
                    pKey->SetExpression(pOuterAlias);
            pColumn->SetName(pOuterAlias);
            continue;
        }
        // The column leaves the select list; a sort key that named it sorts
        // by what it computed instead.
        for (int s = 0; pOrder != nullptr && pColumn != nullptr && s < pOrder->GetSpecCount(); ++s)
            if (CRqtSpecSortSpec* pKey = pOrder->GetSpec(s); pKey != nullptr &&
                                                             pColumn->GetExpression() != nullptr &&
                                                             IsEquivalentExpr(pKey->GetExpression(), pAlias))
                pKey->SetExpression(pColumn->GetExpression()->DeepCopy());
        pInner->RemoveChildAt(j);
        // Targets recorded so far lie behind j, so they all move down by one.
        for (int& t : target)
            if (t > j) --t;
    }

    for (int p = n - 1; p >= 0; --p) {
        const int t = target[static_cast<size_t>(p)];
        if (t == p || t == -1) continue;
        // The swap sends the column now at p to t, so an earlier position waiting for p must look
        // at t. Inner (a, b, c) under outer (c, a) loses b and gets target {1, 0}; p = 1 swaps the
        // two columns and sets target[0] to 0, leaving (c, a).
        for (int k = 0; k < p; ++k)
            if (target[static_cast<size_t>(k)] == p) target[static_cast<size_t>(k)] = t;
        if (p < pInner->GetChildCount() && t < pInner->GetChildCount()) pInner->SwapChildren(p, t);
    }

    // Comes last, because the loops above still read the outer projection.
    CRqtSpecComposite::ReplaceInParents(m_pOuter, m_pInner, nullptr);
}
