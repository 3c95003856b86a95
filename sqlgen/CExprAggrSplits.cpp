// Aggregate splitting and level analysis: the split of an aggregate into an
// inner aggregate computed per group of an inner select (or of a finer
// list) and an outer aggregate over the inner results, the level analysis
// that derives an aggregate's at-list from the grouping levels of the
// columns it reads, and the rewrite of a percentage into a division of two
// sums.
#include "CExprAggr.h"
#include "CExprArithmetic.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "CollLists.h"
#include "SqlGroupAnalyzer.h"

namespace {

int ItemCount(const CExpr* pList) { return pList != nullptr ? pList->GetOperandCount() : 0; }

// A new column list with deep copies of the list's items (an empty one for
// none).
CExprColList* CopyList(const CExpr* pList) {
    auto* pCopy = new CExprColList;
    if (pList != nullptr) {
        // Frees the new list if copying the items throws; on success the caller owns it.
        CExprHolder copy(pCopy);
        pCopy->CopyItems(*pList);
        copy.Release();
    }
    return pCopy;
}

// The list cut after its first item equivalent to the expression.
void CutAfter(CExprColList& list, const CExpr* pExpression) {
    // For the expression b, the list (a, b, c) becomes (a, b). A list without an equivalent item
    // stays whole.
    for (int i = 0; i < list.GetOperandCount(); ++i)
        if (IsEquivalentExpr(list.GetOperand(i), pExpression)) {
            list.SetOperandCount(i + 1);
            return;
        }
}

// The column reference through which an outer level reads what the table
// projects for the expression (taken over; a reused column leaves it with
// the caller, so it goes). A new node owned by the caller.
CExpr* ProjectedReference(CRqtSpecTable& table, CExpr* pExpression) {
    CExprHolder expression(pExpression);
    BOOL bReused = FALSE;
    CDerivedColumn* pColumn = table.AddColumn(pExpression, nullptr, FALSE, bReused);
    if (pColumn == nullptr) return nullptr;
    // A newly added column has taken over the expression, so the holder must let go of it. On a
    // reused column or a failure the holder deletes it.
    if (!bReused) expression.Release();
    return pColumn->GetName() != nullptr ? pColumn->GetName()->DeepCopy() : nullptr;
}

// Every item of the list becomes the reference of the mapper's column for it.
void MapListItems(CExpr* pList, CRqtSpecTable* pMapper) {
    // Without a mapper the lists keep their original expressions.
    if (pList == nullptr || pMapper == nullptr) return;
    for (int i = 0; i < pList->GetOperandCount(); ++i) {
        CExpr* pItem = pList->GetOperand(i);
        if (pItem == nullptr) continue;
        // The table gets a copy because the item still belongs to the list at this point. An item
        // for which no reference comes back stays as it is.
        if (CExpr* pReference = ProjectedReference(*pMapper, pItem->DeepCopy())) pList->SetOperand(i, pReference);
    }
}

// Level 0 counts as grouped too; 0x7FFF alone marks a select that is not.
BOOL IsGroupedSelect(const CRqtSpecSelect& select) { return select.GetGroupLevel() != 0x7FFF; }

template <class T>
T* NewRunning(CExpr* pExpression, CExpr* pForList, CExpr* pAtList, BOOL bRunning, BOOL bDistinct, BOOL bPrefilter,
              BOOL bImplicitRunning) {
    auto* pNode = new T;
    pNode->Init(pExpression, pForList, pAtList, bRunning, bDistinct, bPrefilter, nullptr, bImplicitRunning);
    return pNode;
}

CExpr* NewDivision(CExpr* pNumerator, CExpr* pDenominator) {
    auto* pDivision = new CExprDivision;
    pDivision->Init(pNumerator, pDenominator);
    return pDivision;
}

BOOL PrefixCompatible(const CExpr* a, const CExpr* b) { return ListsPrefixEquivalent(a, b); }

}  // namespace

// ---- splits over an inner select -----------------------------------------------------------------

CExpr* CExprAggr::SplitForInnerSelect(CRqtSpecSelect&, CRqtSpecTable*, WORD) { return this; }

// This node stays on as the outer aggregate, and the select projects what it reads. Over a select
// grouped by (a, b), SUM(x) has the select deliver the sum of x for each (a, b) and then sums that
// column. A missing or constant expression needs nothing projected, so just the lists and the
// database flag change.
CExpr* CExprAggr::SplitSameKind(CRqtSpecSelect& select, CRqtSpecTable* pMapper, WORD nMode) {
    CExpr* pExpression = GetExpression();
    CExprHolder inner;
    if (pExpression != nullptr && !pExpression->IsConstant()) {
        // An ungrouped select delivers the rows themselves, so the plain expression is enough and
        // this node does the whole computation.
        if (!IsGroupedSelect(select)) {
            inner.Reset(pExpression->DeepCopy());
        } else {
            // A second copy of the group-by columns, kept as a possible at-list for this node; the
            // inner aggregate gets its own.
            CExprHolder l1(CopyList(select.GetGroupBy()));
            CExprAggr* pInner = NewOfSameClass();
            inner.Reset(pInner);
            // Built while this node still has its distinct flag, which the inner aggregate must
            // inherit before it is cleared below. InitAggregate takes no running flag, so the
            // inner aggregate is a plain one per group even when this node is running.
            pInner->InitAggregate(GetName(), pExpression->DeepCopy(), CopyList(select.GetGroupBy()), nullptr,
                                  IsDistinct(), nMode == SPLIT_SUMMARY_FILTER ? TRUE : GetPrefilter(), nullptr, 4,
                                  nullptr);
            pInner->SetDatabaseComputed(nMode == SPLIT_CLIENT_SERVER);
            // Duplicates do not change a minimum or maximum, so distinct can be dropped without an
            // at-list to replace it.
            if (IsKindOf(RUNTIME_CLASS(CExprAggrMin)) || IsKindOf(RUNTIME_CLASS(CExprAggrMax))) {
                SetDistinct(FALSE);
            } else if (IsDistinct()) {
                // The at-list takes over the work of the distinct flag. With x summed over groups
                // (a, x, b), the same x turns up once for each b; cut to (a, x), the list lets
                // each x contribute once per a.
                CutAfter(*static_cast<CExprColList*>(l1.Get()), pExpression);
                SetDistinct(FALSE);
                SetAtList(l1.Release());
            } else if (nMode == SPLIT_SUMMARY_FILTER && ItemCount(GetAtList()) == 0 &&
                       (GetForList() == nullptr || PrefixCompatible(GetForList(), l1.Get()))) {
                SetAtList(l1.Release());
            }
        }
    }
    SetDatabaseComputed(FALSE);
    // The lists are mapped only after the comparisons above, which need the original expressions,
    // and after the at-list is set, so that a new at-list is turned into references too.
    MapListItems(GetForList(), pMapper);
    MapListItems(GetAtList(), pMapper);
    if (inner) SetExpression(ProjectedReference(select, inner.Release()));
    return this;
}

#define ZEL_SAME_KIND_SPLIT(class_name)                                                                   \
    CExpr* class_name::SplitForInnerSelect(CRqtSpecSelect& select, CRqtSpecTable* pMapper, WORD nMode) { \
        return SplitSameKind(select, pMapper, nMode);                                                     \
    }                                                                                                     \
    CExpr* class_name::SplitByList(const CExpr& list) { return SplitByListSameKind(list); }
// For these three the results per group combine with the same operation: the minimum of minimums,
// the maximum of maximums, the sum of sums.
ZEL_SAME_KIND_SPLIT(CExprAggrMin)
ZEL_SAME_KIND_SPLIT(CExprAggrMax)
ZEL_SAME_KIND_SPLIT(CExprAggrSum)
#undef ZEL_SAME_KIND_SPLIT

CExpr* CExprAggrCount::SplitForInnerSelect(CRqtSpecSelect& select, CRqtSpecTable* pMapper, WORD nMode) {
    CExpr* pExpression = GetExpression();
    // A count of rows over an ungrouped select reads no value, so nothing is projected for it.
    if (pExpression == nullptr && !IsGroupedSelect(select)) {
        SetDatabaseComputed(FALSE);
        MapListItems(GetForList(), pMapper);
        return this;
    }
    // Over a grouped select, a count (of rows too) counts the detail rows
    // behind its groups: the inner select counts per group, the outer level
    // sums those counts. Counting the groups themselves would answer their
    // number.
    if (IsGroupedSelect(select) && (pExpression == nullptr || !pExpression->IsConstant())) {
        CExprHolder r(CopyList(select.GetGroupBy()));
        // With groups of 3, 2 and 4 rows, the inner counts are 3, 2 and 4 and their sum is 9,
        // while counting the groups would give 3.
        CExprHolder inner(NewRunning<CExprAggrCount>(pExpression != nullptr ? pExpression->DeepCopy() : nullptr,
                                                     CopyList(select.GetGroupBy()), nullptr, FALSE, IsDistinct(),
                                                     nMode == SPLIT_SUMMARY_FILTER ? TRUE : GetPrefilter(), FALSE));
        static_cast<CExprAggr*>(inner.Get())->SetDatabaseComputed(nMode == SPLIT_CLIENT_SERVER);
        // Has to come before the mapping: once the items are references, the original expression
        // no longer finds its match. For a distinct count of x over (a, x, b) the list becomes (a,
        // x), so an x repeated for several b is counted once per a.
        if (IsDistinct() && pExpression != nullptr) CutAfter(*static_cast<CExprColList*>(r.Get()), pExpression);
        MapListItems(r.Get(), pMapper);
        MapListItems(GetForList(), pMapper);
        CExprHolder reference(ProjectedReference(select, inner.Release()));
        // A count of counts is their sum.
        auto* pSum = NewRunning<CExprAggrSum>(reference.Release(), GetForList(), r.Release(), IsRunning(), FALSE,
                                              GetPrefilter(), IsRunning());
        pSum->SetDatabaseComputed(FALSE);
        return pSum;
    }
    SetDatabaseComputed(FALSE);
    MapListItems(GetForList(), pMapper);
    MapListItems(GetAtList(), pMapper);
    // The expression cannot be null here: a count of rows has returned above, whether the select
    // is grouped or not. A constant is left in place because it needs no column of the select.
    if (!pExpression->IsConstant()) SetExpression(ProjectedReference(select, pExpression->DeepCopy()));
    return this;
}

CExpr* CExprAggrAvg::SplitForInnerSelect(CRqtSpecSelect& select, CRqtSpecTable* pMapper, WORD nMode) {
    CExpr* pExpression = GetExpression();
    // Without groups to combine, or with a constant, the average remains one node that reads the
    // projected expression.
    if (pExpression == nullptr || !IsGroupedSelect(select) || pExpression->IsConstant()) {
        SetDatabaseComputed(FALSE);
        MapListItems(GetForList(), pMapper);
        MapListItems(GetAtList(), pMapper);
        if (pExpression != nullptr && !pExpression->IsConstant())
            SetExpression(ProjectedReference(select, pExpression->DeepCopy()));
        return this;
    }
    // The summary filter mode forces the prefilter on the inner aggregates; the outer sums keep
    // the setting of this node.
    const BOOL bPrefilter = nMode == SPLIT_SUMMARY_FILTER ? TRUE : GetPrefilter();
    CExprHolder q(CopyList(select.GetGroupBy()));
    // An average of averages would give each group the same weight. For a group with the value 10
    // and one with 2 and 4, it would be (10 + 3) / 2 = 6.5; the sums and counts give (10 + 6) / (1
    // + 2), about 5.33. So the select delivers a sum and a count, and the outer level divides
    // their totals.
    CExprHolder innerSum(NewRunning<CExprAggrSum>(pExpression->DeepCopy(), CopyList(select.GetGroupBy()), nullptr,
                                                  FALSE, IsDistinct(), bPrefilter, FALSE));
    static_cast<CExprAggr*>(innerSum.Get())->SetDatabaseComputed(nMode == SPLIT_CLIENT_SERVER);
    CExprHolder innerCount(NewRunning<CExprAggrCount>(
        pExpression->DeepCopy(), nMode == SPLIT_CLIENT_SERVER ? nullptr : CopyList(select.GetGroupBy()), nullptr, FALSE,
        IsDistinct(), bPrefilter, FALSE));
    static_cast<CExprAggr*>(innerCount.Get())->SetDatabaseComputed(nMode == SPLIT_CLIENT_SERVER);
    // Cut while the items are still the original expressions; after the mapping the expression
    // would not be found among them.
    if (IsDistinct()) CutAfter(*static_cast<CExprColList*>(q.Get()), pExpression);
    MapListItems(q.Get(), pMapper);
    MapListItems(GetForList(), pMapper);
    // Both lists have been through the same mapper by now, so references are compared with
    // references. A distinct average takes the at-list without this comparison, since the outer
    // sums are not distinct and rely on it to count a repeated value once.
    const BOOL bAtList =
        IsDistinct() || (nMode == SPLIT_SUMMARY_FILTER && (GetForList() == nullptr || PrefixCompatible(GetForList(), q.Get())));
    CExprHolder sumReference(ProjectedReference(select, innerSum.Release()));
    CExprHolder countReference(ProjectedReference(select, innerCount.Release()));
    CExprHolder outerSum(NewRunning<CExprAggrSum>(sumReference.Release(), GetForList(),
                                                  bAtList ? q->DeepCopy() : nullptr, IsRunning(), FALSE, GetPrefilter(),
                                                  IsRunning()));
    CExprHolder outerCount(NewRunning<CExprAggrSum>(countReference.Release(), GetForList(),
                                                    bAtList ? q->DeepCopy() : nullptr, IsRunning(), FALSE,
                                                    GetPrefilter(), IsRunning()));
    static_cast<CExprAggr*>(outerSum.Get())->SetDatabaseComputed(FALSE);
    static_cast<CExprAggr*>(outerCount.Get())->SetDatabaseComputed(FALSE);
    return NewDivision(outerSum.Release(), outerCount.Release());
}

// ---- splits over a finer list ---------------------------------------------------------------------

CExpr* CExprAggr::SplitByList(const CExpr&) { return nullptr; }

CExpr* CExprAggr::SplitByListSameKind(const CExpr& list) {
    CExpr* pExpression = GetExpression();
    // An at-list already settles which combinations contribute, so such an aggregate is not split
    // again. Null tells the caller that nothing was changed.
    if (pExpression == nullptr || pExpression->IsConstant() || ItemCount(GetAtList()) > 0) return nullptr;
    CExprAggr* pInner = NewOfSameClass();
    CExprHolder inner(pInner);
    // Here the inner aggregate is nested directly in this node instead of being projected by a
    // select: SUM(x for a) split by (a, b) becomes SUM(SUM(x for a, b) for a).
    pInner->InitAggregate(GetName(), pExpression->DeepCopy(), CopyList(&list), nullptr, IsDistinct(), GetPrefilter(),
                          nullptr, 4, nullptr);
    pInner->SetDatabaseComputed(FALSE);
    SetExpression(inner.Release());
    // Must follow SetExpression, because the analysis reads the levels of the new inner aggregate.
    AnalyzeLevels(list.GetOperandCount());
    return this;
}

CExpr* CExprAggrCount::SplitByList(const CExpr& list) {
    CExpr* pExpression = GetExpression();
    if (pExpression == nullptr || pExpression->IsConstant() || ItemCount(GetAtList()) > 0) return nullptr;
    // COUNT(x for a) split by (a, b) becomes SUM(COUNT(x for a, b) for a). Distinct goes to the
    // inner count alone: equal counts from different groups must each be added.
    CExprHolder inner(NewRunning<CExprAggrCount>(pExpression->DeepCopy(), CopyList(&list), nullptr, FALSE, IsDistinct(),
                                                 GetPrefilter(), FALSE));
    static_cast<CExprAggr*>(inner.Get())->SetDatabaseComputed(FALSE);
    // Running and implicit running are passed on separately, so an explicit running count becomes
    // an explicit running sum and an implicit one stays implicit.
    auto* pSum = NewRunning<CExprAggrSum>(inner.Release(), GetForList(), nullptr, IsRunning(), FALSE, GetPrefilter(),
                                          IsRunning() && !IsExplicitRunning());
    CExprHolder sum(pSum);
    pSum->AnalyzeLevels(list.GetOperandCount());
    return sum.Release();
}

CExpr* CExprAggrAvg::SplitByList(const CExpr& list) {
    CExpr* pExpression = GetExpression();
    if (pExpression == nullptr || pExpression->IsConstant() || ItemCount(GetAtList()) > 0) return nullptr;
    const BOOL bImplicit = IsRunning() && !IsExplicitRunning();
    // AVG(x for a) split by (a, b) becomes SUM(SUM(x for a, b) for a) / SUM(COUNT(x for a, b) for
    // a), which weights each inner group by its number of values.
    CExprHolder innerSum(NewRunning<CExprAggrSum>(pExpression->DeepCopy(), CopyList(&list), nullptr, FALSE,
                                                  IsDistinct(), GetPrefilter(), FALSE));
    CExprHolder innerCount(NewRunning<CExprAggrCount>(pExpression->DeepCopy(), CopyList(&list), nullptr, FALSE,
                                                      IsDistinct(), GetPrefilter(), FALSE));
    // The for-list is copied for each of the two outer sums, so this node keeps its own and stays
    // unchanged.
    auto* pOuterSum = NewRunning<CExprAggrSum>(innerSum.Release(), GetForList() != nullptr ? GetForList()->DeepCopy() : nullptr,
                                               nullptr, IsRunning(), FALSE, GetPrefilter(), bImplicit);
    CExprHolder outerSum(pOuterSum);
    auto* pOuterCount = NewRunning<CExprAggrSum>(innerCount.Release(),
                                                 GetForList() != nullptr ? GetForList()->DeepCopy() : nullptr, nullptr,
                                                 IsRunning(), FALSE, GetPrefilter(), bImplicit);
    CExprHolder outerCount(pOuterCount);
    // Both sums are analyzed with the same limit, so that numerator and denominator are derived
    // under the same rule.
    pOuterSum->AnalyzeLevels(list.GetOperandCount());
    pOuterCount->AnalyzeLevels(list.GetOperandCount());
    return NewDivision(outerSum.Release(), outerCount.Release());
}

// ---- level analysis ---------------------------------------------------------------------------------

void CExprAggr::AnalyzeLevels(int nLevelLimit) {
    // A distinct aggregate already says which values contribute. This also makes a repeated call
    // harmless for a node that was turned distinct further down.
    if (IsDistinct()) return;
    const CExpr* pExpression = GetExpression();
    GroupLevelAnalysis analysis;
    if (pExpression != nullptr) FindDeepestGroupLevel(pExpression, analysis);
    // One detail value in the expression is enough to rule out both derivations below, since the
    // value can then differ between rows of the same group.
    const BOOL bDetermined = !analysis.bDetail;
    if (analysis.nLevel > 0 && bDetermined && analysis.pColumn != nullptr) {
        int nLevel = analysis.nLevel;
        // A limit of 3 allows levels up to 2, so a level of 4 is lowered to 2. A limit of 0 leaves
        // the level as found.
        if (nLevelLimit > 0 && nLevel > nLevelLimit - 1) nLevel = nLevelLimit - 1;
        CObList levels;
        analysis.pColumn->BuildSqlGroupExpressions(nLevel, levels);
        auto* pL = new CExprColList;
        CExprHolder l(pL);
        pL->SetItems(levels);
        // For an associated column the at-list is the group columns of its level or stays as it
        // was; the aggregate does not become distinct.
        if (analysis.bAssociated) {
            if (GetForList() == nullptr || PrefixCompatible(GetForList(), pL)) SetAtList(l.Release());
            return;
        }
        if (GetForList() != nullptr && !PrefixCompatible(GetForList(), pL)) return;
        // When the aggregate groups by its own expression, the for-list itself gives the at-list:
        // for x within (a, x, b) it is (a, x). That is the distinct form, so the flag is set with
        // it. Otherwise the group columns of the level serve, and each of their combinations
        // contributes once.
        if (FindEquivalentItem(GetForList(), pExpression, nullptr)) {
            SetAtList(BuildDistinctAtList(pExpression, GetForList()));
            SetDistinct(TRUE);
        } else {
            SetAtList(l.Release());
        }
        return;
    }
    // The second way applies when no grouped column was found: the at-list is then taken from the
    // groupings of the aggregates nested in the expression.
    if (!bDetermined || analysis.nLevel != 0 || !HasNestedAggregate() || pExpression == nullptr) return;
    MSqlGrpExprAnalyzer analyzer;
    std::vector<CSqlGroupSpec*> specs;
    analyzer.CollectGroupSpecs(const_cast<CExpr*>(pExpression), specs);
    // Deletes the collected specs on each of the returns below. pLongest points into them, which
    // is why the at-list receives a copy.
    struct Cleanup {
        std::vector<CSqlGroupSpec*>& specs;
        ~Cleanup() {
            for (CSqlGroupSpec* pSpec : specs) delete pSpec;
        }
    } cleanup{specs};
    const CSqlGroupSpec* pLongest = nullptr;
    for (const CSqlGroupSpec* pSpec : specs) {
        // A spec with neither columns nor an aggregate item offers no grouping to derive from, so
        // the whole derivation is given up.
        if (pSpec->GetOperandCount() == 0 && !pSpec->HasAggregateItem()) return;
        if (pLongest == nullptr || pSpec->GetOperandCount() > pLongest->GetOperandCount()) pLongest = pSpec;
    }
    if (pLongest == nullptr) return;
    // The groupings must nest in one another: (a) and (a, b) lead to the at-list (a, b), while (a)
    // and (b) have no common order and lead to none.
    for (const CSqlGroupSpec* pSpec : specs)
        if (!PrefixCompatible(pSpec, pLongest)) return;
    if (pExpression->ContainsAggregate()) return;
    if (GetForList() != nullptr && !PrefixCompatible(GetForList(), pLongest)) return;
    SetAtList(CopyList(pLongest));
}

// ---- the percentage rewrite ----------------------------------------------------------------------------

CExpr* CExprAggrPercentage::ResolveForList(const CExpr& groupColumns, ISqlQueryColumn* pColumn, BOOL bKindZeroUses,
                                           int nLevelLimit) {
    const CExpr* pExpression = GetExpression();
    GroupLevelAnalysis analysis;
    if (pExpression != nullptr) FindDeepestGroupLevel(pExpression, analysis);
    // The qualified call is needed because the override in this class answers TRUE for a named
    // for-list as well, and the cast below holds for a real star list only.
    if (CExprAggr::HasStarForList()) static_cast<CExprColListStar*>(GetForList())->Resolve(groupColumns);
    const CExpr* pFor = GetForList();
    // TRUE when the percentage groups by its own expression first; the split is then made even
    // though the expression has the level of the column.
    const BOOL e = ItemCount(pFor) > 0 && IsEquivalentExpr(pFor->GetOperand(0), pExpression);
    CExpr* pResult = this;
    if (pColumn != nullptr &&
        (pColumn->GetSqlGroupingKind() == 2 || (pColumn->GetSqlEffectiveLevelMode() == 2 && pColumn->SqlHoldsAggregate())) &&
        (analysis.nLevel != pColumn->GetSqlGroupLevel() || e) && pExpression != nullptr) {
        // The numerator starts from a star list, so it is summed for the group columns in force,
        // whatever the for-list of the percentage says. That list shapes the denominator.
        auto* pNumerator = NewRunning<CExprAggrSum>(pExpression->DeepCopy(), new CExprColListStar, nullptr, IsRunning(),
                                                    IsDistinct(), GetPrefilter(), FALSE);
        CExprHolder numerator(pNumerator);
        pNumerator->ResolveStarForList(groupColumns, pColumn);
        pNumerator->AnalyzeLevels(nLevelLimit);
        auto* pDenominator = NewRunning<CExprAggrSum>(
            pExpression->DeepCopy(), GetForList() != nullptr ? GetForList()->DeepCopy() : nullptr,
            GetAtList() != nullptr ? GetAtList()->DeepCopy() : nullptr, IsRunning(), IsDistinct(), GetPrefilter(), FALSE);
        CExprHolder denominator(pDenominator);
        const int nB = ItemCount(pNumerator->GetForList());
        // A star denominator takes the numerator's columns without the last one: with a numerator
        // for (a, b, c), the denominator is for (a, b). An empty list is left empty, as the count
        // must not go below zero.
        if (pDenominator->HasStarForList()) {
            if (pNumerator->GetForList() != nullptr)
                static_cast<CExprColListStar*>(pDenominator->GetForList())->Resolve(*pNumerator->GetForList());
            CExpr* pDenominatorFor = pDenominator->GetForList();
            if (ItemCount(pDenominatorFor) > 0) pDenominatorFor->SetOperandCount(pDenominatorFor->GetOperandCount() - 1);
        } else if (nB < ItemCount(pDenominator->GetForList())) {
            // A named list longer than the numerator's would describe a smaller group than the
            // numerator. With two numerator columns and four named ones, it is cut to one, so the
            // denominator covers the group around the numerator's.
            pDenominator->GetForList()->SetOperandCount(nB > 0 ? nB - 1 : 0);
        }
        pDenominator->AnalyzeLevels(nLevelLimit);
        pResult = NewDivision(numerator.Release(), denominator.Release());
        // The division stands in the place of the percentage and so takes over its source column.
        pResult->SetSourceColumn(GetSourceColumn());
    } else if (!CExprAggr::HasStarForList() && ItemCount(pFor) > 0 && pExpression != nullptr) {
        // A percentage for named groups is the sum in its group over the sum
        // in the group around it: as two sums, each is an aggregate of its
        // own level, which a grouped query reads from that level's select
        // (left as a percentage, it made the query deliver detail rows).
        auto* pNumerator = NewRunning<CExprAggrSum>(pExpression->DeepCopy(), pFor->DeepCopy(),
                                                    GetAtList() != nullptr ? GetAtList()->DeepCopy() : nullptr,
                                                    IsRunning(), IsDistinct(), GetPrefilter(), FALSE);
        CExprHolder numerator(pNumerator);
        pNumerator->AnalyzeLevels(nLevelLimit);
        CExpr* pEnclosing = pFor->DeepCopy();
        // For the named groups (a, b) the enclosing list is (a); for (a) alone it is empty. The
        // branch requires at least one item, so the count cannot become negative.
        pEnclosing->SetOperandCount(pEnclosing->GetOperandCount() - 1);
        auto* pDenominator = NewRunning<CExprAggrSum>(pExpression->DeepCopy(), pEnclosing,
                                                      GetAtList() != nullptr ? GetAtList()->DeepCopy() : nullptr,
                                                      IsRunning(), IsDistinct(), GetPrefilter(), FALSE);
        CExprHolder denominator(pDenominator);
        pDenominator->AnalyzeLevels(nLevelLimit);
        pResult = NewDivision(numerator.Release(), denominator.Release());
        pResult->SetSourceColumn(GetSourceColumn());
    } else {
        // Neither rewrite applies, so the percentage stays one node, with its star list resolved
        // where the column holds an aggregate and its at-list derived afterwards.
        if (pColumn != nullptr && pColumn->SqlHoldsAggregate() && CExprAggr::HasStarForList())
            CExprAggr::ResolveForList(groupColumns, pColumn, bKindZeroUses, nLevelLimit);
        AnalyzeLevels(nLevelLimit);
    }
    // Set on whichever node is returned, because a division is not an aggregate by its class.
    pResult->SetAggregateFlag(TRUE);
    return pResult;
}
