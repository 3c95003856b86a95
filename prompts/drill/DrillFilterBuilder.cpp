#include "DrillFilterBuilder.h"

#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtPrompt.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "CCondExpr.h"
#include "CExprPromptMarker.h"
#include "DrillFilter.h"
#include "DrillValueList.h"
#include "PromptValueExpr.h"

#include <algorithm>
#include <memory>

namespace {

// The prompts of the expression's prompt tokens that are not parameter
// prompts, each once, appended.
void CollectDrillPrompts(const AtExpr& expression, std::vector<AtPrompt*>& rPrompts) {
    std::vector<AtExprToken*> tokens;
    expression.FindPromptTokens(&tokens, TRUE);
    for (AtExprToken* pToken : tokens) {
        auto* pPrompt = dynamic_cast<AtPrompt*>(pToken->GetPrompt());
        if (pPrompt == nullptr || pPrompt->IsParameterPrompt()) continue;
        if (std::find(rPrompts.begin(), rPrompts.end(), pPrompt) == rPrompts.end()) rPrompts.push_back(pPrompt);
    }
}

// Switches the prompts to value-marker mode for the scope's lifetime: while
// in it they build a value marker in place of their answer.
class ValueMarkerMode {
public:
    explicit ValueMarkerMode(const std::vector<AtPrompt*>& prompts) : m_prompts(prompts) {
        for (AtPrompt* pPrompt : m_prompts) pPrompt->SetValueMarkerMode(TRUE);
    }
    ~ValueMarkerMode() { Off(); }
    ValueMarkerMode(const ValueMarkerMode&) = delete;
    ValueMarkerMode& operator=(const ValueMarkerMode&) = delete;
    void Off() {
        for (AtPrompt* pPrompt : m_prompts) pPrompt->SetValueMarkerMode(FALSE);
    }

private:
    const std::vector<AtPrompt*>& m_prompts;
};

// The columns split by whether their expression holds an aggregate (list
// order kept).
void SplitColumns(const CObList& columns, CObList& rDetail, CObList& rSummary) {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = columns.GetNext(pos);
        auto* pColumn = DYNAMIC_DOWNCAST(AtQCol, pObject);
        if (pColumn == nullptr) continue;
        const AtExpr* pExpr = pColumn->GetExpression();
        if (pExpr != nullptr && pExpr->ContainsAggregate())
            rSummary.AddTail(pColumn);
        else
            rDetail.AddTail(pColumn);
    }
}

// The builder's working copy: the values copied, except that a group
// directly inside the top list holding one value alone stands as that
// value.
CObList* MakeWorkingCopy(const CObList* pValues) {
    CObList* pWorking = pValues != nullptr ? CopyDrillValueList(*pValues) : new CObList;
    for (POSITION pos = pWorking->GetHeadPosition(); pos != nullptr;) {
        const POSITION here = pos;
        CObList* pNested = AsDrillValueList(pWorking->GetNext(pos));
        if (pNested == nullptr || pNested->GetCount() != 1 || AsDrillValue(pNested->GetHead()) == nullptr) continue;
        pWorking->SetAt(here, pNested->RemoveHead());
        delete pNested;
    }
    return pWorking;
}

void ClearUsedMarks(const CObList& list) {
    std::vector<PromptValueExpr*> values;
    FlattenDrillValues(list, values);
    for (PromptValueExpr* pValue : values) pValue->SetUsed(FALSE);
}

// The AND of the conditions that the conjuncts holding a marker of the
// value's name resolve to against the pool; null when none resolves. A
// value that such conjuncts wait for and that none of them can take (it is
// no value of its column's type) goes to rFailed. The value counts as used
// afterwards, so that a value of its name after it never falls back on it.
CExpr* ResolveValue(const CObList& conjuncts, PromptValueExpr& value, const CObList& pool, CObList& rFailed) {
    PromptMarkerResolution resolution(pool);
    std::vector<std::unique_ptr<CExpr>> resolved;
    BOOL bAwaited = FALSE;
    for (POSITION pos = conjuncts.GetHeadPosition(); pos != nullptr;) {
        const auto* pConjunct = static_cast<const CExpr*>(conjuncts.GetNext(pos));
        if (!ContainsPromptMarkerNamed(pConjunct, value.GetItemName())) continue;
        bAwaited = TRUE;
        std::unique_ptr<CExpr> result(pConjunct->ResolvePromptMarkers(0));
        if (result != nullptr) resolved.push_back(std::move(result));
    }
    value.SetUsed(TRUE);
    if (bAwaited && resolved.empty()) rFailed.AddTail(&value);
    // The and node takes the conditions over.
    std::vector<CExpr*> conditions;
    conditions.reserve(resolved.size());
    for (std::unique_ptr<CExpr>& condition : resolved) conditions.push_back(condition.release());
    return MakeBalancedAnd(std::move(conditions));
}

void DeleteConditions(std::vector<CExpr*>& nodes) {
    for (CExpr* pNode : nodes) delete pNode;
    nodes.clear();
}

// Deletes the side's condition and lists (the values are the working
// copy's).
void FreeSide(CExpr*& rpCondition, CObList*& rpApplied, CObList*& rpDropped) {
    delete rpCondition;
    rpCondition = nullptr;
    for (CObList** ppList : {&rpApplied, &rpDropped}) {
        if (*ppList == nullptr) continue;
        FreeDrillListStructure(**ppList);
        delete *ppList;
        *ppList = nullptr;
    }
}

// A group of line values goes to the list when it holds any; otherwise (or
// without a list) it is freed, its values left to the working copy.
void AppendGroupOrFree(CObList* pList, CObList* pGroup) {
    if (pList != nullptr && !pGroup->IsEmpty()) {
        pList->AddTail(static_cast<CObject*>(pGroup));  // as one element
        return;
    }
    FreeDrillListStructure(*pGroup);
    delete pGroup;
}

}  // namespace

BOOL HoldsDrillPrompt(const AtExpr& filter) {
    std::vector<AtPrompt*> prompts;
    CollectDrillPrompts(filter, prompts);
    return prompts.empty() ? FALSE : TRUE;
}

DrillFilterBuilder::~DrillFilterBuilder() { DeleteDrillValueList(m_pWorking); }

DrillFilter* DrillFilterBuilder::Build(const CObList& values, AtExpr* pDetailFilter, AtExpr* pSummaryFilter,
                                       const CObList& columns) {
    CObList detailColumns;
    CObList summaryColumns;
    SplitColumns(columns, detailColumns, summaryColumns);
    DeleteDrillValueList(m_pWorking);
    m_failed.RemoveAll();
    m_pWorking = MakeWorkingCopy(&values);

    Side detail = BuildFilter(pDetailFilter, detailColumns);
    Side summary;
    try {
        summary = BuildFilter(pSummaryFilter, summaryColumns);
    } catch (...) {
        FreeSide(detail.pCondition, detail.pApplied, detail.pDropped);
        throw;
    }
    // A value applied on one side is not dropped on the other, and one
    // applied on both sides is listed on the detail side alone.
    RemoveDrillValuesIn(*summary.pDropped, *detail.pApplied);
    RemoveDrillValuesIn(*detail.pDropped, *summary.pApplied);
    RemoveDrillValuesIn(*summary.pApplied, *detail.pApplied);
    return MakeFilter(&values, detail, summary, pDetailFilter, pSummaryFilter);
}

DrillFilter* DrillFilterBuilder::RebuildForDetailFilter(const DrillFilter& existing, AtExpr* pDetailFilter,
                                                        const CObList& columns) {
    return Rebuild(existing, pDetailFilter, columns, Rebuilt::detail);
}

DrillFilter* DrillFilterBuilder::RebuildForSummaryFilter(const DrillFilter& existing, AtExpr* pSummaryFilter,
                                                         const CObList& columns) {
    return Rebuild(existing, pSummaryFilter, columns, Rebuilt::summary);
}

DrillFilter* DrillFilterBuilder::Rebuild(const DrillFilter& existing, AtExpr* pFilter, const CObList& columns,
                                         Rebuilt rebuilt) {
    CObList detailColumns;
    CObList summaryColumns;
    SplitColumns(columns, detailColumns, summaryColumns);
    DeleteDrillValueList(m_pWorking);
    m_failed.RemoveAll();
    m_pWorking = MakeWorkingCopy(existing.GetValues());

    // The side that stays keeps its condition as built (the answers of its
    // filter's prompts join it at each run); its lists are filled afresh
    // from the columns alone.
    const BOOL bDetail = rebuilt == Rebuilt::detail;
    Side detail;
    Side summary;
    try {
        detail = BuildFilter(bDetail ? pFilter : nullptr, detailColumns);
        summary = BuildFilter(bDetail ? nullptr : pFilter, summaryColumns);
        Side& kept = bDetail ? summary : detail;
        const CExpr* pKept = bDetail ? existing.GetNewSummaryFilter() : existing.GetNewDetailFilter();
        delete kept.pCondition;
        kept.pCondition = nullptr;
        if (pKept != nullptr) kept.pCondition = pKept->DeepCopy();
    } catch (...) {
        FreeSide(detail.pCondition, detail.pApplied, detail.pDropped);
        FreeSide(summary.pCondition, summary.pApplied, summary.pDropped);
        throw;
    }
    RemoveDrillValuesIn(*summary.pDropped, *detail.pApplied);
    RemoveDrillValuesIn(*detail.pDropped, *summary.pApplied);
    RemoveDrillValuesIn(*summary.pApplied, *detail.pApplied);
    // A value that no column takes is listed as dropped once, on the
    // detail side.
    RemoveDrillValuesIn(*summary.pDropped, *detail.pDropped);
    RemoveDrillValuesIn(*detail.pApplied, *summary.pApplied);
    return MakeFilter(existing.GetValues(), detail, summary, bDetail ? pFilter : existing.GetDetailFilter(),
                      bDetail ? existing.GetSummaryFilter() : pFilter);
}

DrillFilter* DrillFilterBuilder::MakeFilter(const CObList* pValues, Side& detail, Side& summary,
                                            AtExpr* pDetailFilter, AtExpr* pSummaryFilter) {
    DrillFilter::Parts parts;
    try {
        parts.pValues = pValues != nullptr ? CopyDrillValueList(*pValues) : nullptr;
    } catch (...) {
        FreeSide(detail.pCondition, detail.pApplied, detail.pDropped);
        FreeSide(summary.pCondition, summary.pApplied, summary.pDropped);
        throw;
    }
    parts.pNewDetail = detail.pCondition;
    parts.pNewSummary = summary.pCondition;
    parts.pDetailFilter = pDetailFilter;
    parts.pSummaryFilter = pSummaryFilter;
    parts.pAppliedDetail = detail.pApplied;
    parts.pDroppedDetail = detail.pDropped;
    parts.pAppliedSummary = summary.pApplied;
    parts.pDroppedSummary = summary.pDropped;
    parts.pWorking = m_pWorking;
    m_pWorking = nullptr;
    detail = Side();
    summary = Side();
    m_pFilter = new DrillFilter(parts);
    return m_pFilter;
}

DrillFilterBuilder::Side DrillFilterBuilder::BuildFilter(AtExpr* pFilter, const CObList& columns) {
    std::vector<AtPrompt*> prompts;
    if (pFilter != nullptr) CollectDrillPrompts(*pFilter, prompts);
    Side side;
    side.pApplied = new CObList;
    side.pDropped = new CObList;
    CObList conjuncts;  // owned
    CObList result;     // owned
    try {
        {
            ValueMarkerMode markerMode(prompts);
            CExprHolder combined(pFilter != nullptr ? pFilter->BuildRequestExpr() : nullptr);
            if (!columns.IsEmpty()) {
                CObList markers;  // the markers of the values' conditions (nodes of those conditions)
                CExpr* pValues = BuildConditions(*m_pWorking, prompts, markers, columns, *side.pApplied,
                                                 *side.pDropped);
                combined.Reset(MakeAnd(combined.Release(), pValues));
            }
            if (combined) CollectConjunctiveParts(combined.Get(), conjuncts);
        }
        CObList marked;  // conjuncts holding markers, not owned
        for (POSITION pos = conjuncts.GetHeadPosition(); pos != nullptr;) {
            auto* pConjunct = static_cast<CExpr*>(conjuncts.GetNext(pos));
            if (pConjunct->ContainsPromptMarker(0))
                marked.AddTail(pConjunct);
            else
                result.AddTail(pConjunct->DeepCopy());
        }
        // The used marks of a build of the other side do not hold here.
        ClearUsedMarks(*m_pWorking);
        CObList failed;
        ResolveValues(result, marked, *m_pWorking, failed);
        // A value that could not take its condition's place filters
        // nothing: it is dropped, not applied.
        for (POSITION pos = failed.GetHeadPosition(); pos != nullptr;) {
            auto* pValue = static_cast<PromptValueExpr*>(failed.GetNext(pos));
            if (!DrillListHolds(*side.pApplied, pValue)) continue;
            CObList one;
            one.AddTail(pValue);
            RemoveDrillValuesIn(*side.pApplied, one);
            side.pDropped->AddTail(pValue);
            m_failed.AddTail(pValue);
        }
        side.pCondition = result.IsEmpty() ? nullptr : SimplifyConjuncts(result);
    } catch (...) {
        DeleteExprList(result);
        DeleteExprList(conjuncts);
        FreeSide(side.pCondition, side.pApplied, side.pDropped);
        throw;
    }
    DeleteExprList(result);
    DeleteExprList(conjuncts);
    return side;
}

CExpr* DrillFilterBuilder::BuildConditions(const CObList& list, const std::vector<AtPrompt*>& prompts,
                                           CObList& markers, const CObList& columns, CObList& rApplied,
                                           CObList& rDropped) {
    std::vector<CExpr*> conditions;
    try {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            CObject* pElement = list.GetNext(pos);
            if (const CObList* pNested = AsDrillValueList(pElement)) {
                auto* pApplied = new CObList;
                auto* pDropped = new CObList;
                CExpr* pCondition = nullptr;
                try {
                    pCondition = BuildConditions(*pNested, prompts, markers, columns, *pApplied, *pDropped);
                } catch (...) {
                    AppendGroupOrFree(nullptr, pApplied);
                    AppendGroupOrFree(nullptr, pDropped);
                    throw;
                }
                if (pCondition != nullptr) conditions.push_back(pCondition);
                AppendGroupOrFree(&rApplied, pApplied);
                AppendGroupOrFree(&rDropped, pDropped);
                continue;
            }
            PromptValueExpr* pValue = AsDrillValue(pElement);
            if (pValue == nullptr) continue;
            if (m_failed.Find(pValue) != nullptr) {
                // Its condition could not take it on the other side.
                rDropped.AddTail(pValue);
                continue;
            }
            if (pValue->GetColumn() != nullptr && columns.Find(pValue->GetColumn()) == nullptr) {
                // Matched a column of the other side, where its condition
                // stands: nothing here (the lists keep it on that side).
                rApplied.AddTail(pValue);
                continue;
            }
            BOOL bNeedsCondition = TRUE;
            if (pValue->IsKindOf(RUNTIME_CLASS(PromptValuePair))) {
                // A pair that answers a prompt of the filter: the prompt's
                // marker takes its value.
                for (AtPrompt* pPrompt : prompts) {
                    if (pPrompt->GetName() != pValue->GetItemName()) continue;
                    pPrompt->SetAnsweredByFilter(TRUE);
                    bNeedsCondition = FALSE;
                }
            }
            for (POSITION mp = markers.GetHeadPosition(); bNeedsCondition && mp != nullptr;) {
                // A value of a name and kind met before reuses that value's
                // condition with its own literal.
                if (static_cast<CExprPromptMarker*>(markers.GetNext(mp))->MatchesValue(*pValue, FALSE))
                    bNeedsCondition = FALSE;
            }
            CExpr* pCondition = bNeedsCondition ? pValue->BuildCondition(markers, columns) : nullptr;
            if (bNeedsCondition && pCondition == nullptr) {
                rDropped.AddTail(pValue);
                continue;
            }
            if (pCondition != nullptr) conditions.push_back(pCondition);
            rApplied.AddTail(pValue);
        }
    } catch (...) {
        DeleteConditions(conditions);
        throw;
    }
    return MakeBalancedAnd(std::move(conditions));
}

void DrillFilterBuilder::ResolveValues(CObList& rOut, const CObList& conjuncts, const CObList& list,
                                       CObList& rFailed) {
    CObList pool;
    std::vector<PromptValueExpr*> values;
    FlattenDrillValues(list, values);
    for (PromptValueExpr* pValue : values) pool.AddTail(pValue);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CObject* pElement = list.GetNext(pos);
        if (PromptValueExpr* pValue = AsDrillValue(pElement)) {
            if (CExpr* pResolved = ResolveValue(conjuncts, *pValue, pool, rFailed)) rOut.AddTail(pResolved);
            continue;
        }
        const CObList* pGroup = AsDrillValueList(pElement);
        if (pGroup == nullptr) continue;
        // An OR group: each alternative with its own literals.
        std::vector<CExpr*> alternatives;
        try {
            for (POSITION gp = pGroup->GetHeadPosition(); gp != nullptr;) {
                CObject* pAlternative = pGroup->GetNext(gp);
                CExpr* pResolved = nullptr;
                if (PromptValueExpr* pOne = AsDrillValue(pAlternative)) {
                    CObList alone;
                    alone.AddTail(pOne);
                    pResolved = ResolveValue(conjuncts, *pOne, alone, rFailed);
                } else if (const CObList* pAnd = AsDrillValueList(pAlternative)) {
                    CObList parts;
                    try {
                        ResolveValues(parts, conjuncts, *pAnd, rFailed);
                    } catch (...) {
                        DeleteExprList(parts);
                        throw;
                    }
                    pResolved = MakeConjunction(parts, nullptr);
                }
                if (pResolved != nullptr) alternatives.push_back(pResolved);
            }
        } catch (...) {
            DeleteConditions(alternatives);
            throw;
        }
        if (CExpr* pEither = MakeBalancedOr(std::move(alternatives))) rOut.AddTail(pEither);
    }
}

void DrillFilterBuilder::ApplyValuesToPrompts(const CObList& values, AtQuery& query) {
    CObList expressions;
    if (!query.CollectPromptExpressions(expressions, TRUE) || expressions.IsEmpty()) return;
    std::vector<PromptValueExpr*> pairs;
    FlattenDrillValues(values, pairs);
    std::vector<AtPrompt*> handled;
    for (POSITION pos = expressions.GetHeadPosition(); pos != nullptr;) {
        const auto* pExpr = DYNAMIC_DOWNCAST(AtExpr, expressions.GetNext(pos));
        if (pExpr == nullptr) continue;
        std::vector<AtPrompt*> prompts;
        CollectDrillPrompts(*pExpr, prompts);
        for (AtPrompt* pPrompt : prompts) {
            if (std::find(handled.begin(), handled.end(), pPrompt) != handled.end()) continue;
            handled.push_back(pPrompt);
            for (const PromptValueExpr* pValue : pairs) {
                const auto* pPair = DYNAMIC_DOWNCAST(PromptValuePair, const_cast<PromptValueExpr*>(pValue));
                if (pPair == nullptr || pPair->GetItemName() != pPrompt->GetName()) continue;
                pPrompt->SetValueText(pPair->GetValue());
                break;
            }
        }
    }
}
