#include "AtXtabQueryBuilder.h"

#include <algorithm>

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "CrosstabQueryColumns.h"
#include "CrosstabMetaQuery.h"
#include "DetailSpec.h"
#include "ExprTokenEdits.h"
#include "NotBuilt.h"
#include "query/xtab/AtXtabQuery.h"

namespace {

int GroupLevelCount(const AtQuery& query) {
    std::vector<AtQCol*> levels;
    query.GetGroupColumnsByLevel(levels);
    return static_cast<int>(levels.size());
}

BOOL SameExpression(const AtExpr* pA, const AtExpr* pB) {
    if (pA == nullptr || pB == nullptr) return pA == pB;
    return pA->HasSameTokens(pB);
}

BOOL SameList(const CObList& list, const std::vector<AtQCol*>& items) { return QueryColumnsOf(list) == items; }

}  // namespace

AtXtabQueryBuilder::AtXtabQueryBuilder(AtXtabQuery* pQuery, CrosstabMetaQuery* pMetaQuery, ColumnMap& map)
    : AtQueryStructuredBuilder(map), m_pQuery(pQuery), m_pMetaQuery(pMetaQuery) {}

AtQuery* AtXtabQueryBuilder::GetTargetQuery() const { return m_pQuery; }
AtQuery* AtXtabQueryBuilder::GetQuery() const { return m_pQuery; }
MetaQuery* AtXtabQueryBuilder::GetMetaQuery() const { return m_pMetaQuery; }
StructuredMetaQuery* AtXtabQueryBuilder::GetStructuredMetaQuery() const { return m_pMetaQuery; }

AtQCol* AtXtabQueryBuilder::ItemOf(LONG nId) const { return m_map.GetItem(nId); }

std::vector<AtQCol*> AtXtabQueryBuilder::ItemsOf(const std::vector<LONG>& ids) const {
    std::vector<AtQCol*> items;
    for (LONG nId : ids)
        if (AtQCol* q = ItemOf(nId)) items.push_back(q);
    return items;
}

void AtXtabQueryBuilder::Begin() {
    m_pInner = dynamic_cast<AtPowerQuery*>(m_pQuery->GetInnerQuery());
    if (m_pInner == nullptr) ZEL_NOT_BUILT();
    m_bRebuildQuery = m_pMetaQuery->GetRebuildFlag();
    MoveOwnedRootItems(*m_pInner);
    m_queryColumnsOfColumns.clear();
    m_columnPairs.clear();
}

void AtXtabQueryBuilder::WriteColumns() {
    // Every placed column must still be the query column the build paired
    // it with: writing new columns, placeholders' expansions and new
    // crosstab calculations into a crosstab is not built.
    std::vector<LONG> ids(m_pMetaQuery->GetColumnItemIds());
    ids.insert(ids.end(), m_pMetaQuery->GetRowItemIds().begin(), m_pMetaQuery->GetRowItemIds().end());
    for (const auto& pCell : m_pMetaQuery->GetCells()) ids.push_back(pCell->column.GetId());
    for (LONG nId : ids) {
        const Column column = m_pMetaQuery->GetColumn(nId);
        if (ItemOf(nId) == nullptr || column.IsNew()) ZEL_NOT_BUILT();
    }
    std::vector<LONG> queryColumnIds;
    m_pMetaQuery->GetQueryColumnIds(queryColumnIds);
    for (LONG nId : queryColumnIds)
        if (m_pMetaQuery->GetColumn(nId).IsCrosstabCalculation() && m_pMetaQuery->GetColumn(nId).IsNew())
            ZEL_NOT_BUILT();
    RemoveStaleSummaries();
}

const CrosstabCell* AtXtabQueryBuilder::FindSavedCell(const CrosstabCell& cell) const {
    const AtQCol* pItem = ItemOf(cell.column.GetId());
    for (const auto& pSaved : m_pMetaQuery->GetSavedCells())
        if (ItemOf(pSaved->column.GetId()) == pItem) return pSaved.get();
    return nullptr;
}

BOOL AtXtabQueryBuilder::CellChangedAtLevel(const CrosstabCell& cell, size_t nIndex) const {
    const CrosstabCell* pSaved = FindSavedCell(cell);
    if (pSaved == nullptr || pSaved->levels.size() != cell.levels.size() ||
        pSaved->cellAggregate != cell.cellAggregate || pSaved->summaryAggregate != cell.summaryAggregate)
        return TRUE;
    const size_t nLevels = static_cast<size_t>(GroupLevelCount(*m_pQuery));
    if (nIndex == nLevels ? pSaved->columnTotal != cell.columnTotal
                          : nIndex >= cell.levels.size() || pSaved->levels[nIndex] != cell.levels[nIndex])
        return TRUE;
    return !SameList(m_pQuery->GetColumnItems(), ItemsOf(m_pMetaQuery->GetColumnItemIds()));
}

BOOL AtXtabQueryBuilder::CellChanged(const CrosstabCell& cell) const {
    const CrosstabCell* pSaved = FindSavedCell(cell);
    return pSaved == nullptr || pSaved->levels != cell.levels || pSaved->rowTotal != cell.rowTotal ||
           pSaved->columnTotal != cell.columnTotal;
}

void AtXtabQueryBuilder::RemoveStaleSummaries() {
    const size_t nLevels = static_cast<size_t>(GroupLevelCount(*m_pQuery));
    DiscardedQueryColumns& discarded = DiscardedQueryColumns::Instance();
    for (AtQCol* pSummary : CrosstabSummaryColumns(*m_pQuery)) {
        const int h = pSummary->GetLevel();
        BOOL bStale = FALSE;
        for (const auto& pCell : m_pMetaQuery->GetCells()) {
            if (!SummarizesCell(*pSummary, ItemOf(pCell->column.GetId()))) continue;
            // Level h is summarized by byte h - 1, as the build reads it and
            // the crosstab makes its summaries; level 0 is the whole edge.
            if (h == 0)
                bStale = pCell->columnTotal == 0 || CellChangedAtLevel(*pCell, nLevels);
            else
                bStale = CellChangedAtLevel(*pCell, static_cast<size_t>(h) - 1);
            if (bStale) break;
        }
        if (!bStale) continue;
        const LONG nId = m_map.GetId(pSummary);
        if (nId >= 0) m_map.Unregister(nId, pSummary);
        TakeOutOfQuery(*m_pQuery, pSummary);
        QueueDiscarded(discarded, pSummary);
    }
}

void AtXtabQueryBuilder::WriteFilters() {
    const QueryFilterSet& filters = m_pMetaQuery->GetFilterSet();
    AtPowerQuery& inner = *m_pInner;
    if (filters.GetOptionFree() == 0) inner.SetDistinct(filters.GetOptionValue() != 0);
    // The inner query's filters shape the rows the crosstab is made of: a
    // change means a rebuild. The crosstab's own filters apply to its
    // result and change in place.
    struct Target {
        AtPowerQuery& query;
        int nKind;
        BOOL bSummary;
        BOOL bRebuilds;
    } const targets[] = {{inner, FilterKind::Detail, FALSE, TRUE},
                         {inner, FilterKind::Summary, TRUE, TRUE},
                         {*m_pQuery, FilterKind::CrosstabDetail, FALSE, FALSE},
                         {*m_pQuery, FilterKind::CrosstabSummary, TRUE, FALSE}};
    for (const Target& t : targets) {
        const BOOL bDisabled = filters.IsDisabled(t.nKind);
        const BOOL bWasDisabled = t.bSummary ? t.query.IsSummaryFilterDisabled() : t.query.IsDetailFilterDisabled();
        if (bDisabled != bWasDisabled) {
            if (t.bSummary)
                t.query.SetSummaryFilterDisabled(bDisabled);
            else
                t.query.SetDetailFilterDisabled(bDisabled);
            if (t.bRebuilds) m_bRebuildQuery = TRUE;
        }
        AtExpr* pFilter = filters.GetFilter(t.nKind);
        const AtExpr* pOld = t.bSummary ? t.query.GetSummaryFilter() : t.query.GetDetailFilter();
        if (pFilter == nullptr && pOld == nullptr) continue;
        AtExpr* pCopy = CloneExpression(pFilter);
        RebindExpression(pCopy, &t.query.GetColumnList());
        if (t.bRebuilds && !SameExpression(pOld, pCopy)) m_bRebuildQuery = TRUE;
        if (t.bSummary)
            t.query.SetSummaryFilter(pCopy, TRUE);
        else
            t.query.SetDetailFilter(pCopy, TRUE);
    }
}

BOOL AtXtabQueryBuilder::GroupingNeedsRewrite() const {
    std::vector<LONG> edgeIds(m_pMetaQuery->GetColumnItemIds());
    edgeIds.insert(edgeIds.end(), m_pMetaQuery->GetRowItemIds().begin(), m_pMetaQuery->GetRowItemIds().end());
    std::vector<AtQCol*> levels;
    m_pInner->GetGroupColumnsByLevel(levels);
    if (levels.size() != edgeIds.size()) return TRUE;
    for (const AtQCol* q : levels)
        if (q == nullptr || q->GetGroupingKind() != QColGrouping::Grouped) return TRUE;
    int nLevel = 0;
    for (LONG nId : edgeIds) {
        const AtQCol* q = ItemOf(nId);
        if (q == nullptr) continue;
        if (!IsTemplate() && (q->IsDescribedColumn() || q->ExpressionRefersToDescribedColumn())) return TRUE;
        ++nLevel;
        if (q->GetLevel() != nLevel || levels[static_cast<size_t>(nLevel) - 1] != q) return TRUE;
    }
    for (const auto& pCell : m_pMetaQuery->GetCells()) {
        const AtQCol* q = ItemOf(pCell->column.GetId());
        if (q == nullptr) continue;
        if (!IsTemplate() && (q->IsDescribedColumn() || q->ExpressionRefersToDescribedColumn())) return TRUE;
        if (q->GetLevel() != nLevel) return TRUE;
    }
    return FALSE;
}

void AtXtabQueryBuilder::WriteGrouping() {
    if (!GroupingNeedsRewrite()) return;
    AtPowerQuery& inner = *m_pInner;
    inner.TruncateGroupLevels(0);
    int nLevels = 0;
    for (AtQCol* q : ItemsOf(m_pMetaQuery->GetColumnItemIds())) inner.GroupColumn(q, 0, TRUE), ++nLevels;
    for (AtQCol* q : ItemsOf(m_pMetaQuery->GetRowItemIds())) inner.GroupColumn(q, 0, TRUE), ++nLevels;
    for (const auto& pCell : m_pMetaQuery->GetCells())
        if (AtQCol* q = ItemOf(pCell->column.GetId())) inner.AssociateColumn(q, nLevels);
    inner.NormalizeGrouping();
}

void AtXtabQueryBuilder::SetItemSort(AtQCol* q, int nOrder, int nPosition, BOOL bRowItem, BOOL bColumnItem) {
    // A rise to descending, a fall back to ascending and the turn from
    // ascending to descending reorder the crosstab's headings.
    auto reorders = [](int nFrom, int nTo, BOOL bFromNone) {
        return (bFromNone && nFrom == QColSort::None && nTo == QColSort::Descending) ||
               (nFrom == QColSort::Descending && nTo == QColSort::Ascending) ||
               (nFrom == QColSort::Ascending && nTo == QColSort::Descending);
    };
    if (bColumnItem) {
        if (AtQCol* pOwn = FindColumnWithObjectId(*m_pQuery, q->GetObjectID());
            pOwn != nullptr && reorders(pOwn->GetSortOrder(), nOrder, TRUE)) {
            pOwn->SetSort(nOrder, nPosition);
            m_pQuery->ClearResultsAndInvalidate();
            m_bRebuildQuery = TRUE;
        }
    } else if (reorders(q->GetSortOrder(), nOrder, bRowItem)) {
        m_bRebuildQuery = TRUE;
    }
    q->SetSort(nOrder, nPosition);
}

void AtXtabQueryBuilder::WriteSortOrder() {
    const std::vector<LONG>& rows = m_pMetaQuery->GetRowItemIds();
    const std::vector<LONG>& columns = m_pMetaQuery->GetColumnItemIds();
    int nPosition = 1;
    for (const MetaQuerySortList::Entry& entry : m_pMetaQuery->GetSortList().GetEntries()) {
        const auto [nId, nKind] = entry;
        AtQCol* q = ItemOf(nId);
        if (q == nullptr) continue;
        const BOOL bRow = std::find(rows.begin(), rows.end(), nId) != rows.end();
        const BOOL bColumn = std::find(columns.begin(), columns.end(), nId) != columns.end();
        if (nKind == 0)
            SetItemSort(q, QColSort::None, 0, bRow, bColumn);
        else
            SetItemSort(q, nKind == 1 ? QColSort::Ascending : QColSort::Descending, nPosition++, bRow, bColumn);
    }
}

BOOL AtXtabQueryBuilder::EdgesDiffer(const std::vector<AtQCol*>& rows, const std::vector<AtQCol*>& columns,
                                     CObList& cellSpecs) {
    AtXtabQuery& crosstab = *m_pQuery;
    BOOL bDiffer = !SameList(crosstab.GetRowItems(), rows) || !SameList(crosstab.GetColumnItems(), columns) ||
                   crosstab.GetCellSpecs().GetCount() != cellSpecs.GetCount();
    if (bDiffer) return TRUE;
    // Every specification takes over what needs no run.
    for (POSITION pos = cellSpecs.GetHeadPosition(), at = crosstab.GetCellSpecs().GetHeadPosition();
         pos != nullptr && at != nullptr;) {
        const auto* pNew = static_cast<const DetailSpec*>(cellSpecs.GetNext(pos));
        auto* pOld = static_cast<DetailSpec*>(crosstab.GetCellSpecs().GetNext(at));
        if (pOld->AbsorbChanges(*pNew, crosstab.GetRowItems())) bDiffer = TRUE;
    }
    return bDiffer;
}

void AtXtabQueryBuilder::Finish() {
    const std::vector<AtQCol*> rows = ItemsOf(m_pMetaQuery->GetRowItemIds());
    const std::vector<AtQCol*> columns = ItemsOf(m_pMetaQuery->GetColumnItemIds());
    CObList cellSpecs;
    for (const auto& pCell : m_pMetaQuery->GetCells()) {
        AtQCol* q = ItemOf(pCell->column.GetId());
        if (q == nullptr) continue;
        if (CellChanged(*pCell)) m_bRebuildQuery = TRUE;
        AtQCol* pRelated = pCell->relatedColumn.IsNull() ? nullptr : ItemOf(pCell->relatedColumn.GetId());
        cellSpecs.AddTail(new DetailSpec(q, pCell->levels, pCell->summaryAggregate, pCell->cellAggregate,
                                         pCell->rowTotal != 0, !columns.empty() && pCell->columnTotal != 0,
                                         pRelated, pCell->option));
    }
    AtXtabQuery& crosstab = *m_pQuery;
    if (EdgesDiffer(rows, columns, cellSpecs) || m_bRebuildQuery) {
        // The crosstab takes the new lists; its results go, so that its
        // next run makes its columns from them.
        m_bRebuildQuery = TRUE;
        crosstab.GetRowItems().RemoveAll();
        for (AtQCol* q : rows) crosstab.GetRowItems().AddTail(q);
        crosstab.GetColumnItems().RemoveAll();
        for (AtQCol* q : columns) crosstab.GetColumnItems().AddTail(q);
        CObList& specs = crosstab.GetCellSpecs();
        for (POSITION pos = specs.GetHeadPosition(); pos != nullptr;) delete specs.GetNext(pos);
        specs.RemoveAll();
        specs.AddTail(&cellSpecs);
        cellSpecs.RemoveAll();
        m_pMetaQuery->RefreshSavedCells();
    }
    for (POSITION pos = cellSpecs.GetHeadPosition(); pos != nullptr;) delete cellSpecs.GetNext(pos);
    crosstab.ClearResultsAndInvalidate();
}
