/*
 * Shared helpers for the transformers: checked casts, questions about the aggregates in an
 * expression, access to the parts of a select, and copying or replacing of nodes. The questions
 * mostly pass a small predicate to FindAggregate, and the select helpers accept a missing FROM
 * list or projection. Functions that collect append to the caller's list without clearing it.
 */
#include "TransformerSupport.h"

#include <algorithm>
#include <memory>

#include "ArchiveMode.h"
#include "Cloning.h"
#include "Exceptions.h"

CExprAggr* AsAggregate(CRqtSpecNode* pNode) {
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprAggr)) ? static_cast<CExprAggr*>(pNode)
                                                                         : nullptr;
}

CExpr* AsExpression(CRqtSpecNode* pNode) {
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExpr)) ? static_cast<CExpr*>(pNode) : nullptr;
}

BOOL FollowsResultOrder(const CExprAggr& aggregate) {
    return aggregate.IsImplicitRunning();
}

void ClearResultOrder(CExprAggr& aggregate) {
    // The type test guards the cast, since the clearing method is reached through CExprAggrWithR.
    if (aggregate.IsKindOf(RUNTIME_CLASS(CExprAggrWithR)) && aggregate.IsImplicitRunning())
        static_cast<CExprAggrWithR&>(aggregate).ClearImplicitRunning();
}

BOOL IsRankingAggregate(const CExprAggr& aggregate) {
    return aggregate.IsKindOf(RUNTIME_CLASS(CExprAggrRank)) ||
           aggregate.IsKindOf(RUNTIME_CLASS(CExprAggrPerc)) ||
           aggregate.IsKindOf(RUNTIME_CLASS(CExprAggrNTile)) ||
           aggregate.IsKindOf(RUNTIME_CLASS(CExprAggrTertile));
}

BOOL ContainsRankingAggregate(const CExpr* pNode) {
    return FindAggregate(pNode, nullptr, [](CExprAggr& a) -> BOOL { return IsRankingAggregate(a); });
}

BOOL ContainsResultOrderAggregate(const CExpr* pNode) {
    return HasImplicitRunningAggregate(pNode);
}

BOOL ContainsAfterFilterAggregate(const CExpr* pNode) {
    // An aggregate counts as after-filter when its prefilter setting is off; one such aggregate is
    // enough.
    return FindAggregate(pNode, nullptr, [](CExprAggr& a) -> BOOL { return !a.GetPrefilter(); });
}

BOOL IsPrefilterOnly(const CExpr* pNode) {
    // Also TRUE for an expression in which no aggregate is found.
    return !ContainsAfterFilterAggregate(pNode);
}

BOOL IsRunningAggregate(const CExpr* pNode) {
    // The cast only serves AsAggregate, which takes a non-const node; nothing is modified here.
    const CExprAggr* pAggregate = AsAggregate(const_cast<CExpr*>(pNode));
    return pAggregate != nullptr && pAggregate->IsKindOf(RUNTIME_CLASS(CExprAggrWithR)) &&
           pAggregate->IsRunning();
}

void CollectAllAggregates(CExpr* pNode, std::vector<CExprAggr*>& list) {
    if (pNode == nullptr) return;
    if (CExprAggr* pAggregate = AsAggregate(pNode))
        if (std::find(list.begin(), list.end(), pAggregate) == list.end()) list.push_back(pAggregate);
    for (int i = 0; i < pNode->GetOperandCount(); ++i) CollectAllAggregates(pNode->GetOperand(i), list);
}

CExpr* SkipParentheses(CExpr* pNode) {
    // Stops at a parenthesis without an operand and answers that node, so a non-null argument
    // never gives null.
    while (pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprParenthesis)) &&
           pNode->GetOperand(0) != nullptr)
        pNode = pNode->GetOperand(0);
    return pNode;
}

CRqtSpecNode* CopyRequestNode(const CRqtSpecNode* pNode) {
    if (pNode == nullptr) return nullptr;
    CObject* pCopy = Clone(pNode, ZEL_ARCHIVE_DEEP_COPY);
    // A failed copy throws, so null comes back only for a null argument.
    if (pCopy == nullptr) AfxThrowArchiveException(CArchiveException::generic);
    return static_cast<CRqtSpecNode*>(pCopy);
}

void CollectTableReferences(const CRqtSpecSelect& select, std::vector<CRqtSpecTableReference*>& list) {
    CRqtSpecJoin* pFrom = select.GetFromList();
    for (int i = 0; pFrom != nullptr && i < pFrom->GetChildCount(); ++i) {
        CRqtSpecNode* pEntry = pFrom->GetChild(i);
        if (pEntry != nullptr && pEntry->IsKindOf(RUNTIME_CLASS(CRqtSpecTableReference)))
            list.push_back(static_cast<CRqtSpecTableReference*>(pEntry));
    }
}

void CollectDerivedSelects(const CRqtSpecSelect& select, std::vector<CRqtSpecSelect*>& list) {
    std::vector<CRqtSpecTableReference*> references;
    CollectTableReferences(select, references);
    // Goes one level deep: selects inside the derived ones are not collected, and references
    // without a derived select are skipped.
    for (CRqtSpecTableReference* pReference : references)
        if (CRqtSpecSelect* pInner = pReference->GetDerivedSelect()) list.push_back(pInner);
}

int ColumnCount(const CRqtSpecSelect& select) {
    CRqtSpecProject* pProjection = select.GetProjection();
    return pProjection != nullptr ? pProjection->GetColumnCount() : 0;
}

CDerivedColumn* ColumnAt(const CRqtSpecSelect& select, int nIndex) {
    CRqtSpecProject* pProjection = select.GetProjection();
    return pProjection != nullptr ? pProjection->GetColumn(nIndex) : nullptr;
}

CRqtSpecSelect* NewSelect(BOOL bDistinct) {
    // Held by a smart pointer so that the select is deleted if Init throws; after release the
    // caller owns it.
    auto pSelect = std::make_unique<CRqtSpecSelect>();
    pSelect->Init(bDistinct);
    return pSelect.release();
}

void ReplaceInParentsByNew(CRqtSpecNode* pNode, CRqtSpecNode* pNew, CRqtSpecNode* pExcluded) {
    // The handle takes the new node as its child before the swap and outlives it, so the node has
    // a parent throughout the replacement. Keep this order.
    CRqtHandle keeper;
    keeper.AddChild(pNew);
    CRqtSpecComposite::ReplaceInParents(pNode, pNew, pExcluded);
}

void DeleteGroupSpecs(std::vector<CSqlGroupSpec*>& specs) {
    for (CSqlGroupSpec* pSpec : specs) delete pSpec;
    // Empties the list so that no deleted pointers stay in it and it can be filled again.
    specs.clear();
}

CExpr* NameCopyOf(const CDerivedColumn* pColumn) {
    // Null for a missing column and for one without a name; otherwise a deep copy, separate from
    // the column's own name.
    return pColumn != nullptr && pColumn->GetName() != nullptr ? pColumn->GetName()->DeepCopy() : nullptr;
}
