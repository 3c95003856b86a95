/*
 * Nests a flat select under a new one, so that its summary filter can test aggregates as inner
 * result columns. The controller marks filters that need no nesting as handled and queues the
 * others. Transform first lets SplitProjection find the filter's level, mark the aggregates to
 * compute before it and lift the columns whose aggregates come after it. MoveSummaryFilterUp
 * follows, since the split still reads the condition from the inner select. SplitAggregates serves
 * both steps and takes its grouping from that select's GROUP BY slot or from the specifications it
 * finds.
 */
#include "XformSFilter.h"

#include <algorithm>

#include "CCondExpr.h"
#include "CExprAggr.h"
#include "CExprROrdering.h"
#include "CRqtSpecClauses.h"
#include "SqlGroupAnalyzer.h"
#include "SqlTransformQuery.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CRqtXformerSFilter, CVerticalTransformer)

namespace {

// Stands for a level that is not known. The smallest-level search in MarkPrefilterAggregates
// starts at 254, just below it, so an unknown level does not lower that result.
constexpr int kUnset = 255;

// The merge of the specifications into one, when they extend one another.
void MergeToOne(std::vector<CSqlGroupSpec*>& specs) {
    // The vector ends up empty or with one entry, because groupings that do not combine are
    // dropped altogether. Callers test for a size of 1 to learn whether there is a common
    // grouping.
    CSqlGroupSpec* pMerged = nullptr;
    const BOOL bOk = MSqlGrpExprAnalyzer::FindCommonGroupList(specs, pMerged);
    DeleteGroupSpecs(specs);
    if (bOk && pMerged != nullptr) specs.push_back(pMerged);
}

int ItemCount(const CExpr* pList) {
    return pList != nullptr ? pList->GetOperandCount() : 0;
}

// The name of the projection's column for the node (added when missing).
CExpr* InnerName(CRqtSpecProject& projection, CExpr* pNode) {
    BOOL bReused = FALSE;
    return NameCopyOf(projection.AddColumn(pNode, nullptr, FALSE, bReused));
}

BOOL HoldsAggregate(const CExpr* pNode) {
    return HasAggregate(pNode);
}

}  // namespace

// ---- the controller --------------------------------------------------------------------------------

BOOL CRqtXCtlrSFilter::IsTransformUnneeded(const CRqtSpecSelect& select) {
    // Nesting is needed as soon as the condition holds an aggregate or a column holds one marked
    // for computation before the filter.
    if (HasAggregate(AsExpression(select.GetSummaryCondition()))) return FALSE;
    for (int i = 0; i < ColumnCount(select); ++i)
        if (CDerivedColumn* pColumn = ColumnAt(select, i))
            if (FindAggregate(pColumn->GetExpression(), nullptr,
                              [](CExprAggr& a) -> BOOL { return IsPrefilterOnly(&a); }))
                return FALSE;
    return TRUE;
}

void CRqtXCtlrSFilter::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    pNode->VisitChildren(*this, pContext);
    auto* pSelect = dynamic_cast<CRqtSpecSelect*>(pNode);
    if (pSelect == nullptr) return;
    CRqtSpecSummaryFilter* pFilter = pSelect->GetSummaryFilter();
    if (pFilter != nullptr && !pFilter->IsHandled() && pSelect->IsFlatSelect()) {
        if (IsTransformUnneeded(*pSelect)) {
            // The mark keeps the select from being queued when it is analysed again. Transform
            // sets the same mark on the filter it has moved.
            pFilter->SetHandled(TRUE);
            return;
        }
        TransformationCandidate candidate(pNode, this);
        Queue(candidate, pContext);
        return;
    }
    // The prefilter option means something under a summary filter only.
    for (int i = 0; i < ColumnCount(*pSelect); ++i) {
        CDerivedColumn* pColumn = ColumnAt(*pSelect, i);
        CExpr* pExpression = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
        // A column that is itself an aggregate without the option is passed over; other
        // expressions have the flag cleared.
        const CExprAggr* pOwn = AsAggregate(pExpression);
        if (pExpression != nullptr && !(pOwn != nullptr && !pOwn->GetPrefilter()))
            SetPrefilterFlag(pExpression, FALSE);
    }
}

CRqtTransformer* CRqtXCtlrSFilter::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerSFilter(candidate, GetPriority());
}

// ---- the transformer ---------------------------------------------------------------------------------

CRqtXformerSFilter::CRqtXformerSFilter(TransformationCandidate& candidate, WORD nPriority)
    : CVerticalTransformer(candidate.pController, nPriority),
      m_pSelect(static_cast<CRqtSpecSelect*>(candidate.pNode)) {}

// Adds nothing when the select has no condition. Since it reads the condition from the select, its
// result changes once MoveSummaryFilterUp has emptied the slot.
void CRqtXformerSFilter::MergedConditionSpec(const CRqtSpecSelect& select,
                                             std::vector<CSqlGroupSpec*>& specs) {
    CExpr* pCondition = AsExpression(select.GetSummaryCondition());
    if (pCondition == nullptr) return;
    MSqlGrpExprAnalyzer analyzer;
    analyzer.CollectGroupSpecs(pCondition, specs);
    MergeToOne(specs);
}

void CRqtXformerSFilter::Transform() {
    CRqtSpecSelect& S = *m_pSelect;
    CRqtSpecSelect* pOuter = NewSelect(S.IsDistinct());
    CRqtHandle keeper;
    keeper.AddChild(pOuter);
    // This has to follow the creation of the outer select, which copies the flag.
    S.SetDistinct(FALSE);
    pOuter->GetFromList()->AddDerivedTable(&S);
    ProjectNamesOf(*pOuter, S);
    MoveOrderByUp(S, *pOuter);
    SplitProjection(S, *pOuter->GetProjection());
    // The condition is to judge aggregates of unfiltered rows, so they are flagged before the
    // filter moves. SplitAggregates relies on the flag when it pushes a whole expression down.
    SetPrefilterFlag(AsExpression(S.GetSummaryCondition()), TRUE);
    MoveSummaryFilterUp(S, *pOuter);
    if (CRqtSpecSummaryFilter* pFilter = pOuter->GetSummaryFilter()) pFilter->SetHandled(TRUE);
    // The outer FROM list must go on holding S, so it is named as the third argument.
    CRqtSpecComposite::ReplaceInParents(&S, pOuter, pOuter->GetFromList());
}

// bOk tells whether the filter's level could be worked out. If not, no aggregate is newly marked
// here and each keeps the prefilter option it came with.
void CRqtXformerSFilter::SplitProjection(CRqtSpecSelect& S, CRqtSpecProject& Q) {
    CRqtSpecProject* pP = S.GetProjection();
    if (pP == nullptr) return;
    int L = kUnset;
    std::vector<CExpr*> plain;
    std::vector<ISqlQueryColumn*> levelColumns;
    ISqlTransformQuery* pQuery = TransformQueryOf(S);
    const BOOL bCrosstab = pQuery != nullptr && pQuery->IsCrosstabQuery();
    const int n = pQuery != nullptr ? pQuery->GetSqlGroupLevelCount() : 0;
    CExpr* pCondition = AsExpression(S.GetSummaryCondition());
    BOOL bOk = CollectFilterLevel(pCondition, L, plain, levelColumns, bCrosstab, n);

    std::vector<CSqlGroupSpec*> specs;
    GroupSpecsCleanup cleanup{specs};
    MergedConditionSpec(S, specs);

    // Keeps the largest level seen. kUnset needs its own test, because as a number it would beat
    // each real level.
    auto raise = [&](int nLevel) {
        if (L == kUnset || L < nLevel) L = nLevel;
    };
    if (bOk) {
        // A plain column counts through the level of its own query column or, if that has none,
        // through an equal expression among the columns gathered from FOR and AT lists. A column
        // found neither way leaves the filter's level open.
        for (CExpr* pColumn : plain) {
            ISqlQueryColumn* pOwner = pColumn->GetSourceQueryColumn();
            if (pOwner != nullptr && pOwner->GetSqlGroupLevel() != 0) {
                raise(pOwner->GetSqlGroupLevel());
                continue;
            }
            auto it = std::find_if(levelColumns.begin(), levelColumns.end(), [&](ISqlQueryColumn* pLevel) {
                return IsEquivalentExpr(pLevel->GetCachedSqlExpression(), pColumn);
            });
            if (it == levelColumns.end()) {
                bOk = FALSE;
                break;
            }
            raise((*it)->GetSqlGroupLevel());
        }
        if (bOk) {
            const BOOL bOption = pQuery != nullptr && pQuery->GetSqlSummaryFilterOption();
            for (int i = pP->GetColumnCount() - 1; i >= 0; --i)
                if (CDerivedColumn* pColumn = pP->GetColumn(i))
                    MarkPrefilterAggregates(pColumn->GetExpression(), L, bCrosstab, bOption, specs);
        }
    }
    // If no column refers to detail rows, the query's group columns become a GROUP BY for the
    // splits below to work with. It is taken out again at the end of the method.
    if (bOk && L != 0 && L != kUnset && pQuery != nullptr) {
        BOOL bDetail = FALSE;
        for (int i = pP->GetColumnCount() - 1; i >= 0 && !bDetail; --i)
            if (CDerivedColumn* pColumn = pP->GetColumn(i))
                bDetail = RefersToDetailColumn(pColumn->GetExpression());
        if (!bDetail && pQuery->GetSqlGroupLevelCount() > 0) {
            CObList groups;
            pQuery->BuildSqlGroupColumns(groups);
            auto* pGroupBy = new CRqtSpecGroupBy;
            S.SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
            pGroupBy->SetItems(groups);
        }
    }
    const int nLast = pP->GetColumnCount() - 1;
    // The start is fixed beforehand and the loop runs down, so columns that the splits add at the
    // end are not visited. Columns without an after-filter aggregate stay in S, where the outer
    // select reads them by name.
    for (int i = nLast; i >= 0; --i) {
        CDerivedColumn* pColumn = pP->GetColumn(i);
        if (pColumn == nullptr || !ContainsAfterFilterAggregate(pColumn->GetExpression())) continue;
        CExpr* pX = pColumn->GetExpression();
        CExpr* pY = SplitAggregates(pX, S, [](CExprAggr& a) -> BOOL { return IsPrefilterOnly(&a); });
        if (pY != nullptr && pY != pX) pColumn->SetExpression(pY);
        if (pY != nullptr) LiftColumn(pColumn, *pP, Q);
    }
    // The clause served the splits; the inner select was queued as a flat one and leaves this
    // method without it.
    if (S.GetGroupBy() != nullptr) S.SetSlot(CRqtSpecSelect::GROUP_BY, nullptr);
}

// An aggregate contributes the level of its FOR list, or of its AT list if it is a within-group
// one, and its argument is not searched. Outside aggregates, column references are collected.
// FALSE ends the walk at once, with the output lists possibly filled in part.
BOOL CRqtXformerSFilter::CollectFilterLevel(CExpr* pX, int& rnLevel, std::vector<CExpr*>& plainColumns,
                                            std::vector<ISqlQueryColumn*>& levelColumns, BOOL bCrosstab,
                                            int nGroupLevels) {
    if (pX == nullptr) return TRUE;
    if (CExprAggr* pAggregate = AsAggregate(pX)) {
        const BOOL bOrdered = pAggregate->IsWithinGroupAggregate();
        const CExpr* pList = bOrdered ? pAggregate->GetAtList() : pAggregate->GetForList();
        int m = 0;
        if (pList != nullptr) {
            if (bCrosstab) {
                m = pList->GetOperandCount();
            } else {
                for (int i = 0; i < pList->GetOperandCount(); ++i) {
                    const CExpr* pEntry = pList->GetOperand(i);
                    ISqlQueryColumn* pOwner = pEntry != nullptr ? pEntry->GetSourceQueryColumn() : nullptr;
                    if (pOwner != nullptr) {
                        levelColumns.push_back(pOwner);
                        m = std::max(m, pOwner->GetSqlGroupLevel());
                    } else if (m != 0) {
                        // An entry without a query column is accepted just after the last group
                        // level. With two levels, entries of level 1, level 2 and none give 1, 2
                        // and then 3; level 1 followed by such an entry fails, since 1 is less
                        // than 2.
                        if (m < nGroupLevels) return FALSE;
                        ++m;
                    }
                }
            }
        }
        // Without a list an ordinary aggregate has level 0, the whole report. A list whose entries
        // give no level counts as unknown instead, and a within-group aggregate fails in both
        // cases.
        if (m == 0 && bOrdered) return FALSE;
        if (m == 0 && ItemCount(pList) > 0) m = kUnset;
        if (rnLevel == kUnset || rnLevel < m) rnLevel = m;
        return TRUE;
    }
    if (pX->IsKindOf(RUNTIME_CLASS(CExprDeferred))) {
        // A deferred expression counts as the column it resolves to; one that resolves to null is
        // passed over.
        if (CExpr* pResolved = static_cast<CExprDeferred*>(pX)->Resolve()) plainColumns.push_back(pResolved);
        return TRUE;
    }
    if (pX->IsColumnReference()) {
        plainColumns.push_back(pX);
        return TRUE;
    }
    for (int i = 0; i < pX->GetOperandCount(); ++i)
        if (!CollectFilterLevel(pX->GetOperand(i), rnLevel, plainColumns, levelColumns, bCrosstab,
                                nGroupLevels))
            return FALSE;
    return TRUE;
}

// Flags the aggregates that can be computed before the filter because their groups are at least as
// fine as the filter's level. TRUE means that the expression still has an aggregate for after the
// filter.
BOOL CRqtXformerSFilter::MarkPrefilterAggregates(CExpr* pX, int nLevel, BOOL bCrosstab, BOOL bOption,
                                                 const std::vector<CSqlGroupSpec*>& specs) {
    if (pX == nullptr) return FALSE;
    CExprAggr* pAggregate = AsAggregate(pX);
    if (pAggregate == nullptr) {
        BOOL bAfter = FALSE;
        // There is no early exit, because the visit itself sets the flags and each operand needs
        // it.
        for (int i = 0; i < pX->GetOperandCount(); ++i)
            if (MarkPrefilterAggregates(pX->GetOperand(i), nLevel, bCrosstab, bOption, specs)) bAfter = TRUE;
        return bAfter;
    }
    // Aggregates inside the argument, the ordering and the lists are judged on their own and their
    // answers are dropped. Nesting in a list is noted, since it matters for this aggregate's own
    // case.
    if (HoldsAggregate(pAggregate->GetExpression()))
        MarkPrefilterAggregates(pAggregate->GetExpression(), nLevel, bCrosstab, bOption, specs);
    if (HoldsAggregate(pAggregate->GetOrdering()))
        MarkPrefilterAggregates(pAggregate->GetOrdering(), nLevel, bCrosstab, bOption, specs);
    BOOL bNested = FALSE;
    for (CExpr* pList : {pAggregate->GetForList(), pAggregate->GetAtList()})
        if (HoldsAggregate(pList)) {
            MarkPrefilterAggregates(pList, nLevel, bCrosstab, bOption, specs);
            bNested = TRUE;
        }
    if (!pAggregate->IsWithinGroupAggregate()) {
        const BOOL bLevelSet = nLevel != kUnset;
        BOOL bCovered = TRUE;
        BOOL bAllKnown = TRUE;
        // The largest and smallest level in the FOR list. Without a list hi stays 0, so the
        // aggregate passes below just for a filter of level 0.
        int hi = 0;
        int lo = 254;
        if (const CExpr* pFor = pAggregate->GetForList()) {
            bCovered = FALSE;
            if (bCrosstab) {
                hi = pFor->GetOperandCount();
                lo = 1;
            } else {
                // The FOR list has to agree with the filter's merged grouping and be at least as
                // long: (a, b) covers (a), but (a) does not cover (a, b).
                if (specs.size() == 1 && ListsPrefixEquivalent(specs.front(), pFor))
                    bCovered = pFor->GetOperandCount() >= specs.front()->GetOperandCount();
                int v = kUnset;
                for (int i = 0; i < pFor->GetOperandCount(); ++i) {
                    const CExpr* pEntry = pFor->GetOperand(i);
                    ISqlQueryColumn* pOwner = pEntry != nullptr ? pEntry->GetSourceQueryColumn() : nullptr;
                    // An entry without a query column counts with the level of the entry before
                    // it, or as unknown if it comes first.
                    if (pOwner != nullptr)
                        v = pOwner->GetSqlGroupLevel();
                    else
                        bAllKnown = FALSE;
                    hi = std::max(hi, v);
                    lo = std::min(lo, v);
                }
                if (bOption && bCovered && !bLevelSet) hi = kUnset;
            }
            bCovered = bCovered || bAllKnown;
        }
        // A filter of level 1 and a FOR list of levels 1 and 2 give lo 1 and hi 2, and as 2 >= 1
        // the aggregate is flagged. For a filter of level 2, a list of level 1 alone has hi 1 and
        // stays for after the filter.
        if (bCovered &&
            ((!bLevelSet && hi == kUnset && !bNested) || ((hi == 0 || lo == 1) && hi >= nLevel))) {
            SetPrefilterFlag(pAggregate, TRUE);
            return FALSE;
        }
    }
    return !IsPrefilterOnly(pAggregate);
}

// An ordinary aggregate hides the columns in it, while a within-group one without nested
// aggregates is searched through its argument. A column without a query column counts as detail,
// which keeps SplitProjection from setting a GROUP BY.
BOOL CRqtXformerSFilter::RefersToDetailColumn(const CExpr* pX) {
    if (pX == nullptr) return FALSE;
    if (const CExprAggr* pAggregate = AsAggregate(const_cast<CExpr*>(pX))) {
        if (!pAggregate->HasNestedAggregate() && pAggregate->IsWithinGroupAggregate())
            return RefersToDetailColumn(pAggregate->GetExpression());
        return FALSE;
    }
    if (pX->IsColumnReference()) {
        ISqlQueryColumn* pOwner = pX->GetSourceQueryColumn();
        return pOwner == nullptr || pOwner->GetSqlFlags() != 0 || pOwner->GetSqlGroupLevel() == 0;
    }
    for (int i = 0; i < pX->GetOperandCount(); ++i)
        if (RefersToDetailColumn(pX->GetOperand(i))) return TRUE;
    return FALSE;
}

// Answers the expression that is to stand in place of pX. It can be another node, so a caller that
// owns the place must store it; operands further down are replaced directly. The test picks the
// aggregate operands that become inner columns whole, and a null test picks all of them.
CExpr* CRqtXformerSFilter::SplitAggregates(CExpr* pX, CRqtSpecSelect& S, AggregateTest test) {
    if (pX == nullptr) return pX;
    CRqtSpecProject* pP = S.GetProjection();
    if (pP == nullptr) return pX;
    int nStart = 0;
    BOOL bAverage = FALSE;
    CExprAggr* pAggregate = AsAggregate(pX);
    if (pAggregate != nullptr && !HasAggregate(pAggregate->GetExpression()) &&
        !pAggregate->MustComputeInProgram() && !pAggregate->NeedsRowsBelowGroups()) {
        std::vector<CSqlGroupSpec*> specs;
        GroupSpecsCleanup cleanup{specs};
        MergedConditionSpec(S, specs);
        if (CRqtSpecGroupBy* pGroupBy = S.GetGroupBy()) {
            bAverage = pAggregate->IsKindOf(RUNTIME_CLASS(CExprAggrAvg));
            CRqtHandle kept;
            // The filter's grouping items missing from the GROUP BY are added for this split and
            // the saved copy is put back afterwards. With GROUP BY (a) and a filter grouping (a,
            // b), the split sees (a, b) and the next column finds (a) again.
            if (specs.size() == 1) {
                kept.AddChild(pGroupBy->DeepCopy());
                if (ListsPrefixEquivalent(specs.front(), pGroupBy))
                    for (int i = 0; i < specs.front()->GetOperandCount(); ++i)
                        if (const CExpr* pItem = specs.front()->GetOperand(i);
                            pItem != nullptr && !FindEquivalentItem(pGroupBy, pItem, nullptr)) {
                            const int n = pGroupBy->GetOperandCount();
                            pGroupBy->SetOperandCount(n + 1);
                            pGroupBy->SetOperand(n, pItem->DeepCopy());
                        }
            }
            pX = pAggregate->SplitForInnerSelect(S, nullptr, CExprAggr::SPLIT_SUMMARY_FILTER);
            if (specs.size() == 1) S.SetSlot(CRqtSpecSelect::GROUP_BY, kept.GetChild(0));
            // The split has dealt with operand 0, so the operand loop below starts behind it.
            nStart = 1;
        } else {
            const CExpr* pFor = pAggregate->GetForList();
            const size_t nBefore = specs.size();
            MSqlGrpExprAnalyzer analyzer;
            // Without a GROUP BY, the grouping comes from the FOR entries merged with the filter's
            // own. Entries holding an after-filter aggregate are left out of it.
            for (int i = 0; i < ItemCount(pFor); ++i)
                if (CExpr* pEntry = pFor->GetOperand(i);
                    pEntry != nullptr && !ContainsAfterFilterAggregate(pEntry))
                    analyzer.CollectGroupSpecs(pEntry, specs);
            const BOOL bGrew = specs.size() != nBefore;
            if (bGrew) MergeToOne(specs);
            if (specs.size() == 1) {
                const CSqlGroupSpec& G = *specs.front();
                // No split takes place if the argument is itself a grouping item, or if the FOR
                // list brought no specification of its own and disagrees with the filter's
                // grouping.
                const BOOL bMatched = FindEquivalentItem(&G, pAggregate->GetExpression(), nullptr) ||
                                      (pFor != nullptr && !bGrew && !ListsPrefixEquivalent(&G, pFor));
                if (!bMatched) {
                    auto* pTemporary = new CRqtSpecGroupBy;
                    S.SetSlot(CRqtSpecSelect::GROUP_BY, pTemporary);
                    pTemporary->CopyColumnsFrom(G);
                    bAverage = pAggregate->IsKindOf(RUNTIME_CLASS(CExprAggrAvg));
                    pX = pAggregate->SplitForInnerSelect(S, nullptr, CExprAggr::SPLIT_SUMMARY_FILTER);
                    S.SetSlot(CRqtSpecSelect::GROUP_BY, nullptr);
                    nStart = 1;
                }
            }
        }
        // A split average is final as it stands; the steps below would take its new parts apart
        // again.
        if (bAverage) return pX;
    }
    CExpr* pY = SkipParentheses(pX);
    // An expression whose aggregates all belong before the filter goes down in one piece, as one
    // inner column. Conditions, orderings, lists and sort keys are no values for a column, so the
    // loop below handles their operands one by one.
    if (HasAggregate(pY) && !ContainsAfterFilterAggregate(pY) && !pY->IsKindOf(RUNTIME_CLASS(CCondExpr)) &&
        !pY->IsKindOf(RUNTIME_CLASS(CExprROrderedBy)) && !pY->IsKindOf(RUNTIME_CLASS(CExprColList)) &&
        !pY->IsKindOf(RUNTIME_CLASS(CExprRSortSpec)))
        return InnerName(*pP, pX);
    for (int i = nStart; i < pX->GetOperandCount(); ++i) {
        CExpr* pOperand = pX->GetOperand(i);
        if (pOperand == nullptr) continue;
        CExpr* pZ = SkipParentheses(pOperand);
        CExprAggr* pInnerAggregate = AsAggregate(pZ);
        if (pInnerAggregate == nullptr || (test != nullptr && !test(*pInnerAggregate))) {
            CExpr* pR = SplitAggregates(pOperand, S, test);
            if (pR != nullptr && pR != pOperand) pX->SetOperand(i, pR);
        } else {
            // Holds the aggregate while its operand slot is overwritten. Parentheses around it go
            // with the slot, as the name needs none.
            CRqtHandle keeper;
            keeper.AddChild(pZ);
            pX->SetOperand(i, InnerName(*pP, pZ));
        }
    }
    return pX;
}

void CRqtXformerSFilter::MoveSummaryFilterUp(CRqtSpecSelect& S, CRqtSpecSelect& O) {
    CRqtSpecSummaryFilter* pFilter = S.GetSummaryFilter();
    if (pFilter == nullptr) return;
    // The outer select holds the filter before the inner one lets go of it.
    O.SetSlot(CRqtSpecSelect::SUMMARY_FILTER, pFilter);
    S.SetSlot(CRqtSpecSelect::SUMMARY_FILTER, nullptr);
    CExpr* pCondition = AsExpression(pFilter->GetCondition());
    if (pCondition == nullptr) return;
    // With a null test each aggregate operand becomes an inner column whole. The rewrite that
    // follows puts what is left of the condition in terms of the inner projection, so it must run
    // second.
    SplitAggregates(pCondition, S, nullptr);
    CExpr* pW = RewriteOverProjection(S.GetProjection(), pCondition, TRUE);
    if (pW != nullptr && pW != pCondition) pFilter->SetCondition(pW);
}
