/*
 * Walks an expression tree bottom up and sorts its nodes into group specifications. Analyze
 * gathers what one node needs in a local list: AnalyzeAggregate and AnalyzeOperands fill it, the
 * latter by calling Analyze again for the operands, and Merge then folds it into the caller's
 * list. The mode flags hold for the whole descent, so the entry points change them through
 * FlagScope. The static functions further down work on finished specifications and compare them by
 * level, by prefix and by what a grouping list can compute.
 */
#include "SqlGroupAnalyzer.h"

#include <algorithm>

#include "CCondExpr.h"
#include "CExprAggr.h"

namespace {

// Sets a flag for the duration of one call.
class FlagScope {
public:
    FlagScope(BOOL& rbFlag, BOOL bValue) : m_rbFlag(rbFlag), m_bPrevious(rbFlag) { m_rbFlag = bValue; }
    // Runs on an exception too, so a failed analysis does not leave its mode switched on for the
    // next call.
    ~FlagScope() { m_rbFlag = m_bPrevious; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    BOOL& m_rbFlag;
    BOOL m_bPrevious;
};

CExprAggr* AsAggregate(CExpr* pNode) {
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprAggr)) ? static_cast<CExprAggr*>(pNode) : nullptr;
}

CSqlGroupSpec* NewSpec(const CExpr* pList) { return pList != nullptr ? new CSqlGroupSpec(*pList) : new CSqlGroupSpec; }

int ItemCount(const CExpr* pList) { return pList != nullptr ? pList->GetOperandCount() : 0; }

}  // namespace

BOOL MSqlGrpExprAnalyzer::CollectGroupSpecs(CExpr* pNode, std::vector<CSqlGroupSpec*>& list) {
    return Analyze(pNode, list, nullptr, 1);
}

BOOL MSqlGrpExprAnalyzer::CollectGroupSpecsWithAtLists(CExpr* pNode, std::vector<CSqlGroupSpec*>& list) {
    FlagScope atLists(m_bAtLists, TRUE);
    return Analyze(pNode, list, nullptr, 1);
}

// The aggregate becomes the enclosing one of the items found. In nested mode aggregates get no
// specification of their own; the descent goes through them to the column references inside.
BOOL MSqlGrpExprAnalyzer::CollectNestedGroupSpecs(CExprAggr* pAggregate, CExpr* pNode,
                                                  std::vector<CSqlGroupSpec*>& list) {
    FlagScope nested(m_bNested, TRUE);
    return Analyze(pNode, list, pAggregate, 1);
}

BOOL MSqlGrpExprAnalyzer::Analyze(CExpr* pNode, std::vector<CSqlGroupSpec*>& list, CExprAggr* pEnclosing,
                                  int nArgument) {
    if (pNode == nullptr) return TRUE;
    CExprAggr* pAggregate = AsAggregate(pNode);
    // Constants need no grouping and add nothing. An aggregate over a constant is let through,
    // because it still needs a specification for its for-list.
    if ((pNode->IsConstant() && pAggregate == nullptr) || pNode->IsKindOf(RUNTIME_CLASS(CExprOpaqueSubquery)))
        return TRUE;
    // A list of its own lets AnalyzeOperands count the specifications of this subtree alone; the
    // caller's list may already hold those of siblings. Until Merge takes them over they belong to
    // this call, hence the cleanup on an exception.
    std::vector<CSqlGroupSpec*> local;
    BOOL bAnswer = FALSE;
    try {
        if (pAggregate != nullptr) {
            AnalyzeAggregate(pEnclosing, *pAggregate, local, nArgument);
            // Outside nested mode the answer for an aggregate stays FALSE, so the expression
            // around it does not count as constant.
            if (m_bNested) bAnswer = AnalyzeOperands(pEnclosing, pNode, local, nArgument);
        } else {
            bAnswer = AnalyzeOperands(pEnclosing, pNode, local, nArgument);
        }
    } catch (...) {
        for (CSqlGroupSpec* pSpec : local) delete pSpec;
        throw;
    }
    Merge(local, list);
    return bAnswer;
}

void MSqlGrpExprAnalyzer::AnalyzeAggregate(CExprAggr* pEnclosing, CExprAggr& aggregate,
                                           std::vector<CSqlGroupSpec*>& local, int nArgument) {
    if (m_bSplitProgramAggregates && aggregate.MustComputeInProgram()) {
        // Passes the aggregate as its own node. The inner pass comes back to this function with
        // m_bNested set, skips this call, and Analyze then descends into the operands, so the
        // recursion ends after one turn.
        if (!m_bNested) CollectNestedGroupSpecs(&aggregate, &aggregate, local);
        aggregate.SetActive(TRUE);
        return;
    }
    if (m_bNested) return;
    const CExpr* pGrouping = aggregate.GetForList();
    // The at-list replaces the for-list only when it is strictly longer or there is no for-list: 2
    // at-items beat 1 for-item, but with 2 against 2 the for-list stays.
    if (m_bAtLists && !aggregate.IsDatabaseComputed() && aggregate.GetAtList() != nullptr &&
        (pGrouping == nullptr || ItemCount(aggregate.GetAtList()) > ItemCount(pGrouping)))
        pGrouping = aggregate.GetAtList();
    CSqlGroupSpec* pSpec = NewSpec(pGrouping);
    pSpec->AddFoundAtHead({pEnclosing == nullptr, &aggregate, TRUE, pEnclosing});
    aggregate.SetActive(nArgument == 0);
    local.insert(local.begin(), pSpec);
}

BOOL MSqlGrpExprAnalyzer::AnalyzeOperands(CExprAggr* pEnclosing, CExpr* pNode, std::vector<CSqlGroupSpec*>& local,
                                          int nArgument) {
    // A node with operands starts as constant and loses that as soon as one operand is not; a leaf
    // answers for itself.
    BOOL bAnswer = pNode->GetOperandCount() > 0 ? TRUE : pNode->IsConstant();
    CExprAggr* pOperandsEnclosing = AsAggregate(pNode) != nullptr ? AsAggregate(pNode) : pEnclosing;
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (CExpr* pOperand = pNode->GetOperand(i))
            if (!Analyze(pOperand, local, pOperandsEnclosing, nArgument)) bAnswer = FALSE;
    const BOOL bTopLevel = pEnclosing == nullptr;
    // Nothing below gave a specification, yet the node is not constant, as with a plain column. It
    // becomes a detail item of a specification without grouping expressions. Nested mode records
    // column references only.
    if (local.empty() && !bAnswer) {
        if ((m_bNested && !pNode->IsColumnReference()) || pNode->IsKindOf(RUNTIME_CLASS(CExprOpaqueSubquery)))
            return bAnswer;
        auto* pSpec = new CSqlGroupSpec;
        pSpec->AddFoundAtHead({bTopLevel, pNode, FALSE, pEnclosing});
        local.insert(local.begin(), pSpec);
    } else if (local.size() == 1 && !m_bNested && !pNode->IsKindOf(RUNTIME_CLASS(CExprParenthesis)) &&
               !pNode->IsKindOf(RUNTIME_CLASS(CCondExpr)) && (!m_bScalarItemsOnly || pNode->IsScalarValue())) {
        // sum(x) / count(y) over one for-list: the division is the item.
        CSqlGroupSpec* pSpec = local.front();
        // Must be read before ClearFound, which drops the items that carry the mark.
        const BOOL bFromAggregate = pSpec->HasAggregateItem();
        pSpec->ClearFound();
        pSpec->AddFoundAtHead({bTopLevel, pNode, bFromAggregate, pEnclosing});
    }
    return bAnswer;
}

// Each local specification ends up either owned by the list or folded into a match and deleted.
// Inserting at the head reverses the order: A, B merged into an empty list gives B, A. B is also
// compared with A, which is in the list by then.
void MSqlGrpExprAnalyzer::Merge(std::vector<CSqlGroupSpec*>& local, std::vector<CSqlGroupSpec*>& list) {
    for (size_t i = 0; i < local.size(); ++i) {
        CSqlGroupSpec* pSpec = local[i];
        CSqlGroupSpec* pMatch = FindMatchingSpec(*pSpec, list);
        if (pMatch == nullptr) {
            list.insert(list.begin(), pSpec);
            continue;
        }
        if (pMatch->GetOperandCount() == 0 && pSpec->GetOperandCount() > 0) pMatch->CopyItems(*pSpec);
        // Walking backwards while adding at the head keeps the order: x, y merged into z gives x,
        // y, z.
        for (auto it = pSpec->GetFound().rbegin(); it != pSpec->GetFound().rend(); ++it) pMatch->AddFoundAtHead(*it);
        delete pSpec;
    }
    local.clear();
}

// An equivalent candidate with the same aggregate state, or a nested one that is not at group
// level, ends the search at once. Nested group-level candidates only compete by level, and the
// first of equals wins.
CSqlGroupSpec* MSqlGrpExprAnalyzer::FindMatchingSpec(const CSqlGroupSpec& spec, const std::vector<CSqlGroupSpec*>& list) {
    CSqlGroupSpec* pBest = nullptr;
    for (CSqlGroupSpec* pCandidate : list) {
        if (IsEquivalentExpr(pCandidate, &spec) && pCandidate->HasAggregateItem() == spec.HasAggregateItem())
            return pCandidate;
        if (!IsNestedSpec(spec, *pCandidate)) continue;
        if (!pCandidate->IsGroupLevelSpec()) return pCandidate;
        if (pBest == nullptr || pCandidate->GetLevel() > pBest->GetLevel()) pBest = pCandidate;
    }
    return pBest;
}

// Holds only between one group-level specification and one that is not: each item found in the
// latter must be computable from the former's grouping list.
BOOL MSqlGrpExprAnalyzer::IsNestedSpec(const CSqlGroupSpec& a, const CSqlGroupSpec& b) {
    if (a.IsGroupLevelSpec() == b.IsGroupLevelSpec()) return FALSE;
    const CSqlGroupSpec& group = a.IsGroupLevelSpec() ? a : b;
    const CSqlGroupSpec& other = a.IsGroupLevelSpec() ? b : a;
    for (const CSqlGroupSpec::FoundItem& item : other.GetFound())
        if (!IsComputableAt(item.pNode, group, nullptr)) return FALSE;
    return TRUE;
}

BOOL MSqlGrpExprAnalyzer::IsComputableAt(const CExpr* pNode, const CSqlGroupSpec& spec, std::vector<BOOL>* pMarks) {
    if (pNode == nullptr || pNode->IsKindOf(RUNTIME_CLASS(CExprAggr))) return FALSE;
    // The list is searched before the column test below, or a grouped column would be refused.
    // With Region as the only grouping item, Region joined to a constant is computable, but Region
    // joined to the column City is not.
    if (pNode->IsConstant() || FindEquivalentItem(&spec, pNode, pMarks)) return TRUE;
    if (pNode->IsKindOf(RUNTIME_CLASS(CExprDbCol)) || pNode->IsKindOf(RUNTIME_CLASS(CExprOpaque))) return FALSE;
    if (pNode->IsKindOf(RUNTIME_CLASS(CExprDeferred))) {
        const CExpr* pResolved = static_cast<const CExprDeferred*>(pNode)->Resolve();
        return pResolved != nullptr && IsComputableAt(pResolved, spec, pMarks);
    }
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (!IsComputableAt(pNode->GetOperand(i), spec, pMarks)) return FALSE;
    return TRUE;
}

BOOL MSqlGrpExprAnalyzer::AllComputableAt(const CSqlGroupSpec& spec, const CSqlGroupSpec& other) {
    for (int i = 0; i < other.GetOperandCount(); ++i)
        if (!IsComputableAt(other.GetOperand(i), spec, nullptr)) return FALSE;
    return TRUE;
}

BOOL MSqlGrpExprAnalyzer::IsComputableAtAll(const CSqlGroupSpec& spec, const std::vector<CSqlGroupSpec*>& list) {
    if (spec.GetLevel() == 32767) return TRUE;
    for (const CSqlGroupSpec* pOther : list)
        if (!AllComputableAt(spec, *pOther)) return FALSE;
    return TRUE;
}

CSqlGroupSpec* MSqlGrpExprAnalyzer::FindDeepestSpec(const std::vector<CSqlGroupSpec*>& list) {
    CSqlGroupSpec* pDeepest = nullptr;
    for (CSqlGroupSpec* pSpec : list)
        if (pDeepest == nullptr || pSpec->GetLevel() > pDeepest->GetLevel()) pDeepest = pSpec;
    return pDeepest;
}

void MSqlGrpExprAnalyzer::MergeIntoDeepestSpec(std::vector<CSqlGroupSpec*>& list) {
    CSqlGroupSpec* pDeepest = FindDeepestSpec(list);
    if (pDeepest == nullptr) return;
    for (CSqlGroupSpec* pSpec : list) {
        if (pSpec == pDeepest) continue;
        std::vector<CSqlGroupSpec::FoundItem>& found = pSpec->GetFound();
        for (auto it = found.begin(); it != found.end();) {
            const bool bHeld = std::any_of(pDeepest->GetFound().begin(), pDeepest->GetFound().end(),
                                           [&](const CSqlGroupSpec::FoundItem& item) { return item.pNode == it->pNode; });
            // Aggregate items stay where they are, as do nodes the deepest specification already
            // holds, which would otherwise be listed twice. Computability is tested only when the
            // deepest one is at group level. A specification emptied this way remains in the list.
            const bool bStays = it->bFromAggregate ||
                                (pDeepest->IsGroupLevelSpec() && !IsComputableAt(it->pNode, *pDeepest, nullptr)) || bHeld;
            if (bStays) {
                ++it;
                continue;
            }
            pDeepest->AddFoundAtHead(*it);
            it = found.erase(it);
        }
    }
}

CSqlGroupSpec* MSqlGrpExprAnalyzer::FindPrefixSpec(const std::vector<CSqlGroupSpec*>& list, const CSqlGroupSpec& spec,
                                                    int& rnPosition) {
    for (size_t i = 0; i < list.size(); ++i)
        if (ListsPrefixEquivalent(list[i], &spec)) {
            rnPosition = static_cast<int>(i);
            return list[i];
        }
    rnPosition = -1;
    return nullptr;
}

BOOL MSqlGrpExprAnalyzer::FindCommonGroupList(const std::vector<CSqlGroupSpec*>& list, CSqlGroupSpec*& rpSpec) {
    rpSpec = nullptr;
    const CSqlGroupSpec* pLongest = nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        // Every pair is compared because the relation is not transitive: A fits both A, B and A,
        // C, but those two do not fit each other.
        for (size_t j = i + 1; j < list.size(); ++j)
            if (!ListsPrefixEquivalent(list[i], list[j])) return FALSE;
        if (pLongest == nullptr || list[i]->GetOperandCount() > pLongest->GetOperandCount()) pLongest = list[i];
    }
    // The cast selects the constructor that takes an expression, as in NewSpec; without it the
    // copy constructor would be chosen. The caller owns the result.
    if (pLongest != nullptr) rpSpec = new CSqlGroupSpec(static_cast<const CExpr&>(*pLongest));
    return TRUE;
}

void MSqlGrpExprAnalyzer::AddMissingGroupingExpressions(CSqlGroupSpec& target, const CSqlGroupSpec& source) {
    for (int i = 0; i < source.GetOperandCount(); ++i) {
        const CExpr* pItem = source.GetOperand(i);
        // The test sees items added in earlier rounds, so a repeated source item is copied once:
        // target A with source B, A, B becomes A, B.
        if (pItem == nullptr || FindEquivalentItem(&target, pItem, nullptr)) continue;
        const int n = target.GetOperandCount();
        target.SetOperandCount(n + 1);
        target.SetOperand(n, pItem->DeepCopy());
    }
}
