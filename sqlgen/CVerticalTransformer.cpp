/*
 * Splits one select into two levels and moves work between them. NestUnderNewSelect builds the
 * outer select over the inner names. After that, LiftColumn takes a computation out of the inner
 * projection and uses RewriteOverProjection to express it in inner names, adding inner columns
 * where a needed value has none. PushDownExpression goes the other way and turns names back into
 * what they compute before it adds a column. Nodes are shared between trees and rewritten in
 * place, so handles keep a node alive while it changes holders.
 */
#include "CVerticalTransformer.h"

#include "CExprAggr.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CVerticalTransformer, CRqtTransformer)

CExpr* NameOf(const CDerivedColumn* pColumn) { return pColumn != nullptr ? pColumn->GetName() : nullptr; }

void ProjectNamesOf(CRqtSpecSelect& outer, const CRqtSpecSelect& inner) {
    CRqtSpecProject* pInner = inner.GetProjection();
    if (pInner != nullptr) pInner->AddColumnsAsNames(outer, *pInner, nullptr);
}

void CVerticalTransformer::RepointSortKeys(CRqtSpecOrderBy& orderBy, const CRqtSpecSelect& select) {
    CRqtSpecProject* pProjection = select.GetProjection();
    if (pProjection == nullptr) return;
    for (int i = 0; i < orderBy.GetSpecCount(); ++i) {
        CRqtSpecSortSpec* pKey = orderBy.GetSpec(i);
        if (pKey == nullptr) continue;
        // A key that already names a result column has no column of its
        // own expression: it stays as it is.
        CDerivedColumn* pColumn = pProjection->FindColumnByExpression(pKey->GetExpression());
        // With an inner column a + b named c2, ORDER BY a + b becomes ORDER BY c2, which the outer
        // select can resolve.
        if (pColumn != nullptr && pColumn->GetName() != nullptr) pKey->SetExpression(pColumn->GetName());
    }
}

void CVerticalTransformer::MoveOrderByUp(CRqtSpecSelect& inner, CRqtSpecSelect& outer) {
    CRqtSpecOrderBy* pOrderBy = inner.GetOrderBy();
    if (pOrderBy == nullptr) {
        inner.SetSlot(CRqtSpecSelect::ORDER_BY, nullptr);
        return;
    }
    // The outer select becomes a holder before the inner one lets go, so the list is at no moment
    // without a parent. The keys are still looked up in the inner projection, because they were
    // written over what the inner select computes.
    outer.SetSlot(CRqtSpecSelect::ORDER_BY, pOrderBy);
    inner.SetSlot(CRqtSpecSelect::ORDER_BY, nullptr);
    RepointSortKeys(*pOrderBy, inner);
}

// Answers the node the caller has to put in place of the expression: either the name of a
// projection column or the same node with its operands rewritten in place. For a + b over a
// projection that has neither, a whole match adds one column and answers its name; without it a
// and b become two columns and the sum itself stays above them.
CExpr* CVerticalTransformer::RewriteOverProjection(CRqtSpecProject* pProjection, CExpr* pExpression,
                                                   BOOL bMatchWhole) {
    if (pExpression == nullptr || pProjection == nullptr) return nullptr;
    BOOL bReused = FALSE;
    if (pExpression->IsColumnReference()) {
        if (pProjection->FindColumnByName(pExpression) != nullptr) return pExpression;
        return NameOf(pProjection->AddColumn(pExpression, nullptr, FALSE, bReused));
    }
    // Whole matching is switched on for a subtree as soon as no nested aggregate is left in it,
    // and it stays on for the operands below.
    if (!bMatchWhole && m_bWholeExpressionMatching && !HasNestedAggregateInside(pExpression)) bMatchWhole = TRUE;
    if (bMatchWhole)
        if (CDerivedColumn* pFound = pProjection->FindColumnByExpression(pExpression)) return NameOf(pFound);
    // These kinds are not added as one new column; only their operands are looked at. If c2
    // computes SUM(a), then c2 + 1 stays as it is, so that the projection does not compute over
    // its own aggregate.
    if (!bMatchWhole || pExpression->IsKindOf(RUNTIME_CLASS(CExprParenthesis)) || !pExpression->IsScalarValue() ||
        pExpression->IsConstant() || HasAggregate(pExpression) || RefersToAggregateColumn(pExpression, *pProjection)) {
        for (int i = 0; i < pExpression->GetOperandCount(); ++i) {
            CExpr* pOperand = pExpression->GetOperand(i);
            if (pOperand == nullptr) continue;
            CExpr* pNew = RewriteOverProjection(pProjection, pOperand, bMatchWhole);
            if (pNew != nullptr && pNew != pOperand) pExpression->SetOperand(i, pNew);
        }
        return pExpression;
    }
    return NameOf(pProjection->AddColumn(pExpression, nullptr, FALSE, bReused));
}

BOOL CVerticalTransformer::LiftColumn(CDerivedColumn* pColumn, CRqtSpecProject& inner, CRqtSpecProject& outer) {
    if (pColumn == nullptr) return FALSE;
    CExpr* pName = pColumn->GetName();
    if (pName == nullptr) return FALSE;
    // The column survives its removal from the inner projection while its
    // computation moves up.
    CRqtHandle keeper;
    keeper.AddChild(pColumn);
    CExpr* pLifted = pColumn->GetExpression();
    CRqtHandle liftedKeeper;
    if (pLifted != nullptr) liftedKeeper.AddChild(pLifted);
    BOOL bMatched = FALSE;
    for (int i = 0; i < outer.GetColumnCount(); ++i) {
        CDerivedColumn* pOuter = outer.GetColumn(i);
        if (pOuter == nullptr || !IsEquivalentExpr(pOuter->GetExpression(), pName)) continue;
        if (!bMatched) {
            // The column has to leave before the rewrite; otherwise its expression could be
            // matched to the column itself and the answer would be its own name.
            inner.RemoveChild(pColumn);
            pLifted = RewriteOverProjection(&inner, pLifted, !m_bWholeExpressionMatching);
            if (pLifted != nullptr) liftedKeeper.AddChild(pLifted);
            bMatched = TRUE;
        }
        pOuter->SetExpression(pLifted);
    }
    // Only an outer column that is exactly the name counts as a match. A name used just inside
    // larger outer expressions leaves the inner column where it is.
    if (!bMatched) return FALSE;
    // The inner column is gone by now, so names inside larger outer expressions must follow: if c3
    // was lifted as c1 / c2, then c3 + 1 becomes c1 / c2 + 1.
    for (int i = 0; i < outer.GetColumnCount(); ++i) {
        CDerivedColumn* pOuter = outer.GetColumn(i);
        if (pOuter == nullptr || pOuter->GetExpression() == nullptr || pOuter->GetExpression() == pLifted) continue;
        CExpr* pNew = ReplaceEquivalent(pOuter->GetExpression(), pName, pLifted);
        if (pNew != pOuter->GetExpression()) pOuter->SetExpression(pNew);
    }
    return TRUE;
}

CDerivedColumn* CVerticalTransformer::PushDownExpression(CRqtSpecProject& projection, CExpr* pExpression) {
    if (pExpression == nullptr) return nullptr;
    if (pExpression->IsColumnReference()) {
        if (CDerivedColumn* pNamed = projection.FindColumnByName(pExpression))
            if (pNamed->GetExpression() != nullptr) pExpression = pNamed->GetExpression();
    } else {
        // Changes the caller's expression in place. A bare name is handled in the branch above,
        // because InlineCorrelations replaces operands only and not the root.
        InlineCorrelations(projection, pExpression);
    }
    BOOL bReused = FALSE;
    return projection.AddColumn(pExpression, nullptr, FALSE, bReused);
}

void CVerticalTransformer::InlineCorrelations(CRqtSpecProject& projection, CExpr* pExpression) {
    if (pExpression == nullptr) return;
    for (int i = 0; i < pExpression->GetOperandCount(); ++i) {
        CExpr* pOperand = pExpression->GetOperand(i);
        if (pOperand == nullptr) continue;
        // The inserted copy is not searched again for names. Copying gives each occurrence its own
        // tree and leaves the column's expression untouched.
        if (pOperand->IsColumnReference()) {
            CDerivedColumn* pNamed = projection.FindColumnByName(pOperand);
            if (pNamed != nullptr && pNamed->GetExpression() != nullptr)
                pExpression->SetOperand(i, pNamed->GetExpression()->DeepCopy());
        } else {
            InlineCorrelations(projection, pOperand);
        }
    }
}

BOOL CVerticalTransformer::RefersToAggregateColumn(const CExpr* pExpression, const CRqtSpecProject& projection) {
    if (pExpression == nullptr) return FALSE;
    for (int i = 0; i < pExpression->GetOperandCount(); ++i) {
        const CExpr* pOperand = pExpression->GetOperand(i);
        if (pOperand == nullptr) continue;
        if (pOperand->IsColumnReference()) {
            const CDerivedColumn* pNamed = projection.FindColumnByName(pOperand);
            if (pNamed != nullptr && HasAggregate(pNamed->GetExpression())) return TRUE;
        }
        if (RefersToAggregateColumn(pOperand, projection)) return TRUE;
    }
    return FALSE;
}

CRqtSpecSelect* CVerticalTransformer::NestUnderNewSelect(CRqtSpecSelect& select) {
    CRqtSpecSelect* pOuter = NewSelect(select.IsDistinct());
    CRqtHandle keeper;
    keeper.AddChild(pOuter);
    ProjectNamesOf(*pOuter, select);
    MoveOrderByUp(select, *pOuter);
    // DISTINCT was read for the outer select before it is cleared here. The outer FROM list is
    // passed to the replacement because it now leads to the select itself, and a swap there would
    // make the outer select read from itself.
    pOuter->GetFromList()->AddDerivedTable(&select);
    select.SetDistinct(FALSE);
    CRqtSpecComposite::ReplaceInParents(&select, pOuter, pOuter->GetFromList());
    return pOuter;
}
