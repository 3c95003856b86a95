/*
 * Turns the sort and group columns of an ordering input into one list of ordering keys without
 * redundant entries. BuildOrderingKeys runs the steps: it makes the sort keys and the group keys,
 * appends copies of the group expressions to the caller's list and merges both key lists. Levels
 * decide how sort keys fall between group keys; a sort key's level is either set or comes from the
 * group spec found in its expression. Keys are passed as raw pointers in vectors, and each vector
 * owns its keys until the merge moves them on.
 */
#include "OrderingKeys.h"

#include <algorithm>
#include <memory>

#include "CExprAggr.h"
#include "SqlGroupAnalyzer.h"
#include "TransformerSupport.h"

// The key owns its group spec, but the column expression is the one from the select list and is
// not freed here, so the select list has to outlive the key.
CSortSpecX::~CSortSpecX() { delete m_pGroupSpec; }

void CSortSpecX::Init(const char* lpszName, CExpr* pColumnExpression, CSqlGroupSpec* pGroupSpec, int nDirection) {
    InitWithName(lpszName, nDirection);
    m_pColumnExpression = pColumnExpression;
    // An earlier spec is freed before the new one is stored, so Init must not be given the spec
    // the key already holds.
    delete m_pGroupSpec;
    m_pGroupSpec = pGroupSpec;
}

// Without a group spec the key counts as deeper than every level below 0x7FFF, which places it
// behind them.
WORD CSortSpecX::GetGroupSpecLevel() const { return m_pGroupSpec != nullptr ? m_pGroupSpec->GetLevel() : 0x7FFF; }

WORD CSBySortSpec::GetLevel() const {
    if (HasExplicitLevel()) return GetSetLevel();
    return GetGroupSpecLevel();
}

namespace {

CDerivedColumn* ColumnOf(const CRqtSpecProject& selectList, int nReportIndex) {
    return nReportIndex >= 0 ? selectList.GetColumn(nReportIndex) : nullptr;
}

CString NameTextOf(const CDerivedColumn& column) {
    CString text;
    if (CExpr* pName = column.GetName()) pName->GenerateSql(text);
    return text;
}

void DeleteKeys(std::vector<CSortSpecX*>& keys) {
    for (CSortSpecX* pKey : keys) delete pKey;
    keys.clear();
}

// The key for the column, or null when the column gives none.
template <class Key>
Key* MakeKey(const CRqtSpecProject& selectList, const SqlOrderingColumn& column, int nDirection) {
    CDerivedColumn* pColumn = ColumnOf(selectList, column.nReportIndex);
    if (pColumn == nullptr || pColumn->GetExpression() == nullptr) return nullptr;
    BOOL bFailed = FALSE;
    std::unique_ptr<CSqlGroupSpec> spec(PickDeepestGroupSpec(pColumn->GetExpression(), bFailed));
    // Only a failed analysis prevents the key. An expression with no spec, or with specs that do
    // not fit together, still gets a key without group columns.
    if (bFailed) return nullptr;
    auto key = std::make_unique<Key>();
    key->Init(NameTextOf(*pColumn), pColumn->GetExpression(), spec.release(), nDirection);
    return key.release();
}

const CExpr* ItemOf(const CSqlGroupSpec& spec, int i) { return spec.GetOperand(i); }

}  // namespace

BOOL AreGroupSpecsCompatible(const CSqlGroupSpec& earlier, const CSqlGroupSpec& later) {
    // The earlier spec has to be a prefix of the later one: (a, b) fits (a, b, c) but not (b, a,
    // c). An empty earlier spec fits everything.
    if (earlier.GetOperandCount() > later.GetOperandCount()) return FALSE;
    for (int i = 0; i < earlier.GetOperandCount(); ++i)
        if (!IsEquivalentExpr(ItemOf(earlier, i), ItemOf(later, i))) return FALSE;
    return TRUE;
}

CSqlGroupSpec* PickDeepestGroupSpec(CExpr* pExpression, BOOL& rbFailed) {
    rbFailed = FALSE;
    MSqlGrpExprAnalyzer analyzer;
    std::vector<CSqlGroupSpec*> specs;
    struct Cleanup {
        std::vector<CSqlGroupSpec*>& specs;
        ~Cleanup() {
            for (CSqlGroupSpec* pSpec : specs) delete pSpec;
        }
    } cleanup{specs};
    // A true answer from the analyzer means failure here, not success.
    if (analyzer.CollectGroupSpecs(pExpression, specs)) {
        rbFailed = TRUE;
        return nullptr;
    }
    CSqlGroupSpec* pPicked = nullptr;
    // Each spec at the same or a deeper level must extend the one picked so far: (a) at level 1
    // followed by (a, b) at level 2 picks (a, b), while (a) followed by (b, c) gives null without
    // reporting a failure. Shallower specs are skipped without comparison.
    for (CSqlGroupSpec* pSpec : specs) {
        if (pPicked != nullptr && pSpec->GetLevel() < pPicked->GetLevel()) continue;
        if (pPicked != nullptr && !AreGroupSpecsCompatible(*pPicked, *pSpec)) return nullptr;
        pPicked = pSpec;
    }
    // The picked spec leaves the vector before the cleanup runs, since the caller now owns it.
    if (pPicked != nullptr) specs.erase(std::find(specs.begin(), specs.end(), pPicked));
    return pPicked;
}

void BuildSortByKeys(const SqlOrderingInput& input, const CRqtSpecProject& selectList, std::vector<CSortSpecX*>& keys) {
    // One slot per sort position. A negative maximum is raised to 0, because as an unsigned size
    // it would ask for a huge vector.
    std::vector<CSortSpecX*> places(static_cast<size_t>(std::max(0, input.nMaxSortPosition)), nullptr);
    try {
        for (const SqlOrderingColumn& column : input.sorted) {
            if (column.nSortPosition <= 0 || column.nSortPosition > input.nMaxSortPosition) continue;
            CSBySortSpec* pKey = MakeKey<CSBySortSpec>(selectList, column, column.nSortOrder);
            if (pKey == nullptr) continue;
            pKey->SetLevel(column.nLevel != 0 ? static_cast<WORD>(column.nLevel) : 0x7FFF);
            CSortSpecX*& place = places[static_cast<size_t>(column.nSortPosition - 1)];
            // If two columns claim the same position, the later one wins and the earlier key is
            // freed.
            delete place;
            place = pKey;
        }
    } catch (...) {
        DeleteKeys(places);
        throw;
    }
    for (CSortSpecX* pKey : places)
        if (pKey != nullptr) keys.push_back(pKey);
    // Without groups the sort positions alone decide the order; the levels matter only when group
    // keys will be merged in.
    if (input.groups.empty()) return;
    // Stable: the first key of the smallest level goes to the front of the
    // rest, again and again.
    for (size_t i = 0; i < keys.size(); ++i) {
        size_t nBest = i;
        for (size_t j = i + 1; j < keys.size(); ++j)
            if (keys[j]->GetLevel() < keys[nBest]->GetLevel()) nBest = j;
        // The rotation moves the best key to the front and shifts those before it by one, keeping
        // their order. Keys A, B, C, D with levels 3, 1, 2, 1 end up as B, D, C, A.
        std::rotate(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.begin() + static_cast<std::ptrdiff_t>(nBest),
                    keys.begin() + static_cast<std::ptrdiff_t>(nBest) + 1);
    }
}

void BuildGroupByKeys(const SqlOrderingInput& input, const CRqtSpecProject& selectList,
                      std::vector<CSortSpecX*>& keys) {
    for (const SqlOrderingColumn& column : input.groups) {
        CDerivedColumn* pColumn = ColumnOf(selectList, column.nReportIndex);
        int nDirection = column.nSortOrder;
        // A column without a direction sorts ascending, unless its expression is itself a minimum
        // aggregate, which sorts descending.
        if (nDirection == 0)
            nDirection = pColumn != nullptr && pColumn->GetExpression() != nullptr &&
                                 pColumn->GetExpression()->IsKindOf(RUNTIME_CLASS(CExprAggrMin))
                             ? SORT_DESCENDING
                             : SORT_ASCENDING;
        if (CGBySortSpec* pKey = MakeKey<CGBySortSpec>(selectList, column, nDirection)) keys.push_back(pKey);
    }
    // Numbered after columns without a key have been skipped, so there are no gaps: the group key
    // at index i has level i + 1, and the merge compares sort keys with that.
    for (size_t i = 0; i < keys.size(); ++i) keys[i]->SetLevel(static_cast<WORD>(i + 1));
}

// Decides whether the sort key comes before the group key at nNext, the next one not yet merged.
// Once the group keys are used up it answers TRUE, which keeps the merge loop from reading past
// their end.
BOOL SortKeyGoesFirst(const CSortSpecX& key, const std::vector<CSortSpecX*>& groupKeys, size_t nNext) {
    if (nNext >= groupKeys.size()) return TRUE;
    const WORD b = key.GetLevel();
    const WORD c = groupKeys[nNext]->GetLevel();
    // A set level wins a tie, so a sort key at level 2 stands before the second group key.
    if (key.HasExplicitLevel() && b <= c) return TRUE;
    if (b > c || ContainsRankingAggregate(key.GetColumnExpression())) return FALSE;
    const CSqlGroupSpec* pSpec = key.GetGroupColumns();
    if (pSpec == nullptr || static_cast<size_t>(pSpec->GetOperandCount()) > groupKeys.size()) return FALSE;
    // The key's group columns must be the leading group keys in the same order; otherwise the key
    // waits until the group keys are through.
    for (int m = 0; m < pSpec->GetOperandCount(); ++m)
        if (!IsEquivalentExpr(ItemOf(*pSpec, m), groupKeys[static_cast<size_t>(m)]->GetColumnExpression())) return FALSE;
    // With a program-only aggregate, all its group columns must already be merged: with two of
    // them, nNext = 1 is too early and nNext = 2 is enough.
    return !HasProgramOnlyAggregate(key.GetColumnExpression()) ||
           static_cast<size_t>(pSpec->GetOperandCount()) < nNext + 1;
}

// Judges the key only against the n keys in front of it. A constant orders nothing, and a repeated
// expression adds nothing after its first use, whatever its direction.
BOOL IsRedundantKey(const CSortSpecX& key, const std::vector<CSortSpecX*>& keys, size_t n) {
    const CExpr* pExpression = key.GetColumnExpression();
    if (pExpression == nullptr || pExpression->IsConstant()) return TRUE;
    for (size_t i = 0; i < n; ++i)
        if (IsEquivalentExpr(keys[i]->GetColumnExpression(), pExpression)) return TRUE;
    if (ContainsRankingAggregate(pExpression)) return FALSE;
    if (const CExprAggr* pAggregate = AsAggregate(const_cast<CExpr*>(pExpression));
        pAggregate != nullptr && pAggregate->IsRunning() && !FollowsResultOrder(*pAggregate)) {
        // A running minimum can only fall, and the other running aggregates are taken as rising. A
        // key in that same direction adds no order; one in the opposite direction has to stay.
        const int nMoves = pAggregate->IsKindOf(RUNTIME_CLASS(CExprAggrMin)) ? SORT_DESCENDING : SORT_ASCENDING;
        return key.GetDirection() == nMoves;
    }
    for (size_t i = 0; i < n; ++i)
        if (keys[i]->GetLevel() > key.GetLevel()) return TRUE;
    const CSqlGroupSpec* pSpec = key.GetGroupColumns();
    if (pSpec == nullptr || key.GetGroupSpecLevel() != n || HasAggregate(pExpression) || pSpec->GetOperandCount() == 0)
        return FALSE;
    // The group columns must appear in the spec's order, but other keys may stand between them: a,
    // x, b covers (a, b), while b, a covers only a.
    int nCovered = 0;
    for (size_t i = 0; i < n && nCovered < pSpec->GetOperandCount(); ++i)
        if (IsEquivalentExpr(keys[i]->GetColumnExpression(), ItemOf(*pSpec, nCovered))) ++nCovered;
    return nCovered == pSpec->GetOperandCount();
}

void RemoveRedundantKeys(std::vector<CSortSpecX*>& keys) {
    // Goes from back to front, so erasing does not shift keys still to be checked, and of two
    // equal expressions the first one survives.
    for (size_t i = keys.size(); i-- > 0;) {
        if (!IsRedundantKey(*keys[i], keys, i)) continue;
        delete keys[i];
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void MergeOrderingKeys(std::vector<CSortSpecX*>& sortKeys, std::vector<CSortSpecX*>& groupKeys,
                       std::vector<CSortSpecX*>& merged) {
    RemoveRedundantKeys(sortKeys);
    size_t s = 0;
    size_t g = 0;
    while (s < sortKeys.size() || g < groupKeys.size()) {
        if (s < sortKeys.size() && SortKeyGoesFirst(*sortKeys[s], groupKeys, g))
            merged.push_back(sortKeys[s++]);
        else
            merged.push_back(groupKeys[g++]);
    }
    // The merged list owns the keys now. Emptying both sources keeps the caller's error handling
    // from freeing them a second time.
    sortKeys.clear();
    groupKeys.clear();
    // A second pass is needed because a group key can repeat a sort key: sort key b at level 1
    // with groups a, b merges to b, a, b, and the last b goes.
    RemoveRedundantKeys(merged);
}

void BuildOrderingKeys(const SqlOrderingInput& input, const CRqtSpecProject& selectList,
                       std::vector<CSortSpecX*>& keys, CExprColList& groupExpressions) {
    std::vector<CSortSpecX*> sortKeys;
    std::vector<CSortSpecX*> groupKeys;
    try {
        BuildSortByKeys(input, selectList, sortKeys);
        BuildGroupByKeys(input, selectList, groupKeys);
        // The group expressions are copied before the merge, which may delete a group key as
        // redundant; the grouping still needs all of them. They are appended behind the operands
        // already in the list.
        CObList copies;
        for (CSortSpecX* pKey : groupKeys)
            if (pKey->GetColumnExpression() != nullptr) copies.AddTail(pKey->GetColumnExpression()->DeepCopy());
        const int nOld = groupExpressions.GetOperandCount();
        groupExpressions.SetOperandCount(nOld + static_cast<int>(copies.GetCount()));
        int i = nOld;
        for (POSITION pos = copies.GetHeadPosition(); pos != nullptr;)
            groupExpressions.SetOperand(i++, static_cast<CExpr*>(copies.GetNext(pos)));
        MergeOrderingKeys(sortKeys, groupKeys, keys);
    } catch (...) {
        DeleteKeys(sortKeys);
        DeleteKeys(groupKeys);
        throw;
    }
}
