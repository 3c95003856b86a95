/*
 * Breaks a select's summary condition into conjuncts and moves those that match a grouped select
 * below into its HAVING clause. Each conjunct is kept in two forms: the resolved copy supplies the
 * grouping spec and becomes the HAVING condition, while the original goes back into the filter if
 * no target is found. Targets are assigned first and entries with the same target are merged
 * afterwards, so Transform writes one HAVING per target. The entries move from candidate to
 * transformer by swap.
 */
#include "XformHaving.h"

#include "CCondExpr.h"
#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "SqlGroupAnalyzer.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CRqtXformerHaving, CRqtTransformer)

namespace {

struct HavingCandidate : TransformationCandidate {
    using TransformationCandidate::TransformationCandidate;
    HavingEntries entries;
};

void Discard(CExpr*& pNode) {
    // A node that has a parent belongs to that tree and is left alone; the caller's pointer is
    // cleared either way.
    if (pNode != nullptr && pNode->HasNoParents()) delete pNode;
    pNode = nullptr;
}

// Both lists hold the same number of equivalent items.
BOOL SameColumns(const CExpr& a, const CExpr& b) {
    // The count test is needed because (country) is a prefix of (country, city) without being the
    // same grouping.
    return a.GetOperandCount() == b.GetOperandCount() && ListsPrefixEquivalent(&a, &b);
}

// Clearing the field keeps the entry's destructor away from a node that has been handed on.
CExpr* Take(CExpr*& pNode) {
    CExpr* p = pNode;
    pNode = nullptr;
    return p;
}

}  // namespace

HavingEntry::~HavingEntry() {
    Discard(pConjunct);
    Discard(pResolved);
    // The spec is plainly owned, unlike the two expressions. The target belongs to the select tree
    // and is not touched.
    delete pSpec;
}

BOOL CRqtXCtlrHaving::CollectGroupedSelects(CRqtSpecSelect& select, std::vector<CRqtSpecSelect*>& selects) {
    CObList list;
    std::vector<CRqtSpecTableReference*> references;
    CollectTableReferences(select, references);
    // One reference that refuses ends the search before selects is filled, and Analyze then leaves
    // the whole select alone.
    for (CRqtSpecTableReference* pReference : references)
        if (!pReference->CollectGroupingSelects(list)) return FALSE;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        selects.push_back(static_cast<CRqtSpecSelect*>(list.GetNext(pos)));
    return TRUE;
}

void CRqtXCtlrHaving::AssignTargets(HavingEntries& entries, const std::vector<CRqtSpecSelect*>& selects) {
    // With several grouped selects, level and columns must both agree. Given selects by (country)
    // and by (country, city), a conjunct grouped by country goes to the first. If two selects
    // match, the later one wins.
    if (selects.size() > 1) {
        for (CRqtSpecSelect* pTarget : selects) {
            CRqtSpecGroupBy* pGroupBy = pTarget->GetGroupBy();
            if (pGroupBy == nullptr || !pGroupBy->GetOutput()) continue;
            for (auto& pEntry : entries)
                if (pEntry->pSpec != nullptr && pEntry->pSpec->GetLevel() == pGroupBy->GetGroupLevel() &&
                    SameColumns(*pGroupBy, *pEntry->pSpec))
                    pEntry->pTarget = pTarget;
        }
        return;
    }
    if (selects.size() != 1) return;
    CRqtSpecSelect* pTarget = selects.front();
    CRqtSpecGroupBy* pGroupBy = pTarget->GetGroupBy();
    if (pGroupBy != nullptr && pGroupBy->GetOutput()) {
        // With a single grouped select the level alone decides; the columns are not compared.
        for (auto& pEntry : entries)
            if (pEntry->pSpec != nullptr && pEntry->pSpec->GetLevel() == pGroupBy->GetGroupLevel())
                pEntry->pTarget = pTarget;
        // Returns even when nothing matched, so the rule below is reached just for a select
        // without an output GROUP BY.
        return;
    }
    // The whole filter must be one conjunct of level 0. With two conjuncts neither gets a target.
    if (entries.size() == 1 && entries.front()->pSpec != nullptr && entries.front()->pSpec->GetLevel() == 0)
        entries.front()->pTarget = pTarget;
}

void CRqtXCtlrHaving::MergeEntriesByTarget(HavingEntries& entries) {
    // Null targets compare equal too, so the conjuncts that stay behind also become one entry.
    // Targets A, none, A, none end as two entries: the first with the third, and the second with
    // the fourth.
    for (size_t p = 0; p < entries.size(); ++p)
        for (size_t q = p + 1; q < entries.size();) {
            if (entries[q]->pTarget != entries[p]->pTarget) {
                // The index advances on a mismatch alone, since an erase brings the next entry to
                // the same position.
                ++q;
                continue;
            }
            HavingEntry& first = *entries[p];
            HavingEntry& second = *entries[q];
            auto* pConjunct = new CCondExprAnd;
            // Take empties both fields before the AND is stored, so neither operand is left with
            // two owners.
            pConjunct->Init(Take(first.pConjunct), Take(second.pConjunct));
            first.pConjunct = pConjunct;
            auto* pResolved = new CCondExprAnd;
            pResolved->Init(Take(first.pResolved), Take(second.pResolved));
            first.pResolved = pResolved;
            // The second entry's expressions are gone by now; erasing it frees just its spec.
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(q));
        }
}

BOOL CRqtXCtlrHaving::SplitIntoHavingEntries(const CExpr& condition, const CObList& references,
                                             const std::vector<CRqtSpecSelect*>& selects,
                                             HavingEntries& entries) {
    CObList conjuncts;
    CollectConjunctiveParts(&condition, conjuncts);
    while (!conjuncts.IsEmpty()) {
        auto pEntry = std::make_unique<HavingEntry>();
        pEntry->pConjunct = static_cast<CExpr*>(conjuncts.RemoveHead());
        // The grouping is read from the resolved copy, because the original names result columns
        // and does not show the aggregates behind them.
        pEntry->pResolved = pEntry->pConjunct->CloneWith(references);
        MSqlGrpExprAnalyzer analyzer;
        std::vector<CSqlGroupSpec*> specs;
        analyzer.CollectGroupSpecs(pEntry->pResolved, specs);
        // A conjunct with no grouping, or with two as in a comparison of sums over different
        // groupings, gets no spec and therefore cannot be given a target.
        if (specs.size() == 1) {
            pEntry->pSpec = specs.front();
        } else {
            DeleteGroupSpecs(specs);
        }
        entries.push_back(std::move(pEntry));
    }
    AssignTargets(entries, selects);
    // Merging has to follow assignment: it compares targets, and a merged entry keeps just the
    // first spec.
    MergeEntriesByTarget(entries);
    for (const auto& pEntry : entries)
        if (pEntry->pTarget != nullptr) return TRUE;
    return FALSE;
}

void CRqtXCtlrHaving::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    pNode->VisitChildren(*this, pContext);
    auto* pSelect = dynamic_cast<CRqtSpecSelect*>(pNode);
    if (pSelect == nullptr || pSelect->GetSummaryFilter() == nullptr || pSelect->IsFlatSelect()) return;
    const CExpr* pCondition = AsExpression(pSelect->GetSummaryCondition());
    if (pCondition == nullptr) return;
    std::vector<CRqtSpecSelect*> selects;
    if (!CollectGroupedSelects(*pSelect, selects)) return;
    // CloneWith takes a CObList, so the references gathered in the vector are copied over.
    CObList references;
    std::vector<CRqtSpecTableReference*> entries;
    CollectTableReferences(*pSelect, entries);
    for (CRqtSpecTableReference* pReference : entries) references.AddTail(pReference);
    HavingCandidate candidate(pNode, this);
    if (SplitIntoHavingEntries(*pCondition, references, selects, candidate.entries))
        Queue(candidate, pContext);
}

CRqtTransformer* CRqtXCtlrHaving::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerHaving(candidate, GetPriority());
}

CRqtXformerHaving::CRqtXformerHaving(TransformationCandidate& candidate, WORD nPriority)
    : CRqtTransformer(candidate.pController, nPriority),
      m_pSelect(static_cast<CRqtSpecSelect*>(candidate.pNode)) {
    m_entries.swap(static_cast<HavingCandidate&>(candidate).entries);
}

void CRqtXformerHaving::Transform() {
    CExpr* pKept = nullptr;
    for (auto& pEntry : m_entries) {
        // Merging left one entry per target, so no second entry overwrites this HAVING. The
        // original conjunct stays in the entry and is discarded with it.
        if (pEntry->pTarget != nullptr) {
            auto* pHaving = new CRqtSpecHaving;
            pEntry->pTarget->SetSlot(CRqtSpecSelect::HAVING, pHaving);
            pHaving->SetCondition(Take(pEntry->pResolved));
            continue;
        }
        pKept = MakeAnd(pKept, Take(pEntry->pConjunct));
    }
    if (pKept != nullptr) {
        // The filter now holds just the conjuncts that found no target.
        if (CRqtSpecSummaryFilter* pFilter = m_pSelect->GetSummaryFilter()) pFilter->SetCondition(pKept);
    } else {
        // Every conjunct has moved down, so the filter slot is emptied rather than left with a
        // condition that is already applied below.
        m_pSelect->SetSlot(CRqtSpecSelect::SUMMARY_FILTER, nullptr);
    }
}
