/*
 * Builds, compares and merges the sort keys of a running aggregate. The ordering keeps its keys as
 * operands, and each key keeps its expression as operand 0. The merging methods walk two lists
 * position by position: a key present on both sides must match, and a missing one is appended as a
 * deep copy, so the two trees share no nodes.
 */
#include "CExprROrdering.h"

#include <algorithm>
#include <memory>

#include "CExprAggr.h"
#include "MFCArchive.h"
#include "SqlText.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(CExprRSortSpec, CExpr, 0)
IMPLEMENT_SERIAL(CExprROrderedBy, CExpr, 0)

namespace {
// The smart pointer frees the key if copying the expression throws; release then hands the key to
// the caller, which must attach it to an ordering.
CExprRSortSpec* NewKey(const CExpr* pExpression, int nDirection) {
    auto pKey = std::make_unique<CExprRSortSpec>();
    pKey->Init(pExpression != nullptr ? pExpression->DeepCopy() : nullptr, nDirection);
    return pKey.release();
}
}  // namespace

void CExprRSortSpec::Init(CExpr* pExpression, int nDirection) {
    InitUnary(61, pExpression);
    m_nDirection = nDirection;
}

void CExprRSortSpec::GenerateSql(CString& text) {
    text += '[';
    if (CExpr* pExpression = GetExpression()) pExpression->GenerateSql(text);
    text += m_nDirection == 1 ? " asc" : " desc";
    text += ']';
}

BOOL CExprRSortSpec::IsEquivalent(const CExpr* pOther) const {
    if (!CExpr::IsEquivalent(pOther) || !pOther->IsKindOf(RUNTIME_CLASS(CExprRSortSpec))) return FALSE;
    const int nOther = static_cast<const CExprRSortSpec*>(pOther)->m_nDirection;
    // Direction 0 matches every direction. The relation therefore does not chain: 1 matches 0 and
    // 0 matches 2, but 1 does not match 2.
    return nOther == m_nDirection || nOther == 0 || m_nDirection == 0;
}

void CExprRSortSpec::Serialize(MFCArchive& ar) {
    CExpr::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteUInt16(static_cast<UINT>(m_nDirection));
    else
        m_nDirection = static_cast<int>(ar.ReadUInt16());
}

void CExprROrderedBy::SetSortSpecs(const std::vector<CExprRSortSpec*>& specs) {
    SetKind(62);
    SetOperandCount(static_cast<int>(specs.size()));
    for (size_t i = 0; i < specs.size(); ++i) SetOperand(static_cast<int>(i), specs[i]);
}

void CExprROrderedBy::AppendSortSpec(CExprRSortSpec* pSpec) {
    const int n = GetOperandCount();
    SetOperandCount(n + 1);
    SetOperand(n, pSpec);
}

// An operand of another class gives null, just like an empty one, so callers treat both as a
// missing key.
CExprRSortSpec* CExprROrderedBy::GetSpec(int nIndex) const {
    CExpr* pNode = GetOperand(nIndex);
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprRSortSpec)) ? static_cast<CExprRSortSpec*>(pNode)
                                                                              : nullptr;
}

void CExprROrderedBy::GenerateSql(CString& text) {
    text += "<CExprROrderedBy> ";
    BOOL bFirst = TRUE;
    for (int i = 0; i < GetOperandCount(); ++i) {
        CExpr* pSpec = GetOperand(i);
        if (pSpec == nullptr) continue;
        // The comma depends on what has been written, not on the index, so a skipped empty operand
        // leaves no stray comma.
        if (!bFirst) text += SqlText(IDS_SQL_LIST_COMMA);
        bFirst = FALSE;
        pSpec->GenerateSql(text);
    }
}

BOOL CExprROrderedBy::IsCompatibleWith(const CExprROrderedBy& other) const {
    // Only the common length is compared, so an empty ordering is compatible with every other.
    const int n = std::min(GetSpecCount(), other.GetSpecCount());
    for (int i = 0; i < n; ++i)
        if (!IsEquivalentExpr(GetSpec(i), other.GetSpec(i))) return FALSE;
    return TRUE;
}

BOOL CExprROrderedBy::ExtendWithList(const CExpr* pList) {
    const int nItems = pList != nullptr ? pList->GetOperandCount() : 0;
    const int n = std::max(GetSpecCount(), nItems);
    for (int i = 0; i < n; ++i) {
        const CExpr* pItem = i < nItems ? pList->GetOperand(i) : nullptr;
        if (pItem == nullptr) continue;
        CExprRSortSpec* pKey = GetSpec(i);
        // The loop runs to the longer length and relies on GetSpec giving null past the last key.
        // Keys [a] with list [a, b] become [a, b]; with list [b] the result is FALSE.
        if (pKey == nullptr) {
            AppendSortSpec(NewKey(pItem, 1));
            continue;
        }
        if (!IsEquivalentExpr(pKey->GetExpression(), pItem)) return FALSE;
    }
    return TRUE;
}

BOOL CExprROrderedBy::MergeFrom(const CExprROrderedBy& other) {
    const int n = std::max(GetSpecCount(), other.GetSpecCount());
    for (int i = 0; i < n; ++i) {
        const CExprRSortSpec* pTheirs = other.GetSpec(i);
        if (pTheirs == nullptr) continue;
        CExprRSortSpec* pMine = GetSpec(i);
        if (pMine == nullptr) {
            AppendSortSpec(NewKey(pTheirs->GetExpression(), pTheirs->GetDirection()));
            continue;
        }
        // A match keeps this ordering's own key, including its direction, even when one of the two
        // directions is 0.
        if (!IsEquivalentExpr(pMine, pTheirs)) return FALSE;
    }
    return TRUE;
}

BOOL CExprROrderedBy::ExtendWithAggregateLists(const CExprAggr& aggregate) {
    // Both lists are matched from the first key. For-list [a] and at-list [a, b] give [a, b]. Keys
    // appended from the for-list stay when the at-list then fails.
    if (aggregate.GetForList() != nullptr && !ExtendWithList(aggregate.GetForList())) return FALSE;
    if (aggregate.GetAtList() != nullptr && !ExtendWithList(aggregate.GetAtList())) return FALSE;
    return TRUE;
}
