/*
 * Puts an edited crosstab meta-query back into the crosstab query and into the inner query whose
 * rows the crosstab pivots. Begin fetches the inner query and must run before the other write
 * steps, which use it without asking again. The column, filter, grouping and sort steps then write
 * into the two queries, finding query columns through the shared column map and a placeholder's
 * columns through the record of this write's expansions. Along the way a rebuild flag collects
 * whether rows, headings or totals have changed. Finish comes last: it either gives the crosstab
 * new row, column and cell lists or keeps them and adds the new calculations in place.
 */
#include "AtXtabQueryBuilder.h"

#include <algorithm>

#include "AtColumnRef.h"
#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "CrosstabQueryColumns.h"
#include "CrosstabMetaQuery.h"
#include "DetailSpec.h"
#include "ExprTokenEdits.h"
#include "PromptManager.h"
#include "ColumnMaking.h"
#include "query/xtab/AtXtabQuery.h"

namespace {

// Callers pass the crosstab itself, not the inner query. The count is also the index by which
// CellChangedAtLevel knows the grand total over the rows.
int GroupLevelCount(const AtQuery& query) {
    std::vector<AtQCol*> levels;
    query.GetGroupColumnsByLevel(levels);
    return static_cast<int>(levels.size());
}

// Two absent expressions are equal and one absent is a difference. Otherwise the tokens decide, so
// a fresh clone that reads the same as the old filter is no change although it is another object.
BOOL SameExpression(const AtExpr* pA, const AtExpr* pB) {
    if (pA == nullptr || pB == nullptr) return pA == pB;
    return pA->HasSameTokens(pB);
}

// Compares pointers in order: the same query columns in another sequence count as a different
// list.
BOOL SameList(const CObList& list, const std::vector<AtQCol*>& items) { return QueryColumnsOf(list) == items; }

}  // namespace

AtXtabQueryBuilder::AtXtabQueryBuilder(AtXtabQuery* pQuery, CrosstabMetaQuery* pMetaQuery, ColumnMap& map)
    : AtQueryStructuredBuilder(map), m_pQuery(pQuery), m_pMetaQuery(pMetaQuery) {}

AtQuery* AtXtabQueryBuilder::GetTargetQuery() const { return m_pQuery; }
AtQuery* AtXtabQueryBuilder::GetQuery() const { return m_pQuery; }
MetaQuery* AtXtabQueryBuilder::GetMetaQuery() const { return m_pMetaQuery; }
StructuredMetaQuery* AtXtabQueryBuilder::GetStructuredMetaQuery() const { return m_pMetaQuery; }

AtQCol* AtXtabQueryBuilder::ItemOf(LONG nId) const { return m_map.GetItem(nId); }

// Ids without a query column are left out, so the result can be shorter than the ids and its
// positions need not match theirs.
std::vector<AtQCol*> AtXtabQueryBuilder::ItemsOf(const std::vector<LONG>& ids) const {
    std::vector<AtQCol*> items;
    for (LONG nId : ids)
        if (AtQCol* q = ItemOf(nId)) items.push_back(q);
    return items;
}

// Tells how a column appears in the crosstab: through its own query column (Ordinary), not at all
// (Option), or through the query columns this write made for it (Expanded). The option test comes
// first, so a column that answers to both tests is left out rather than expanded.
AtXtabQueryBuilder::Part AtXtabQueryBuilder::PartOf(const Column& column) const {
    // A template edits the placeholders themselves: they are written as
    // they stand.
    if (IsTemplate()) return Part::Ordinary;
    const ColumnInfoVisitor info(column);
    if (info.IsPlaceHolderOption()) return Part::Option;
    return info.IsPlaceHolder() || info.IsCalculation() ? Part::Expanded : Part::Ordinary;
}

// Holds only what the current write made, since Begin empties the record. A column for which
// nothing was made gives an empty list.
std::vector<AtQCol*> AtXtabQueryBuilder::ExpansionOf(const Column& column) const {
    const auto it = m_queryColumnsOfColumns.find(column);
    return it != m_queryColumnsOfColumns.end() ? it->second : std::vector<AtQCol*>{};
}

// An expanded column must have a query column in the map as well: without one it contributes
// nothing, whatever its expansion holds.
std::vector<AtQCol*> AtXtabQueryBuilder::ContributionOf(LONG nId) const {
    AtQCol* q = ItemOf(nId);
    if (q == nullptr) return {};
    const Column column = m_pMetaQuery->GetColumn(nId);
    switch (PartOf(column)) {
    case Part::Ordinary:
        return {q};
    case Part::Option:
        return {};
    case Part::Expanded:
        return ExpansionOf(column);
    }
    return {};
}

// Keeps the order of the ids and puts an expansion in its column's place: an ordinary column
// followed by a placeholder expanded to two gives three query columns, the ordinary one first.
std::vector<AtQCol*> AtXtabQueryBuilder::ContributionsOf(const std::vector<LONG>& ids) const {
    std::vector<AtQCol*> items;
    for (LONG nId : ids) {
        const std::vector<AtQCol*> own = ContributionOf(nId);
        items.insert(items.end(), own.begin(), own.end());
    }
    return items;
}

// The list receives pointers only; both queries keep their columns, and the caller may simply let
// the list go.
void AtXtabQueryBuilder::CollectBothColumnLists(CObList& list) const {
    list.AddTail(&m_pQuery->GetColumnList());
    list.AddTail(&m_pInner->GetColumnList());
}

void AtXtabQueryBuilder::Begin() {
    m_pInner = dynamic_cast<AtPowerQuery*>(m_pQuery->GetInnerQuery());
    // A crosstab meta-query is only made from a crosstab with its inner
    // query, so a crosstab without one is not the query it was made from.
    if (m_pInner == nullptr) AfxThrowInvalidArgException();
    // The meta-query's own wish is the starting value; the later steps only ever raise the flag,
    // so no step can undo another's demand for a rebuild.
    m_bRebuildQuery = m_pMetaQuery->GetRebuildFlag();
    MoveOwnedRootItems(*m_pInner);
    // Entries left from an earlier write would be taken for this write's expansions and end up on
    // the edges.
    m_queryColumnsOfColumns.clear();
    m_columnPairs.clear();
}

void AtXtabQueryBuilder::WriteColumns() {
    // The structured column steps write the data columns into the inner
    // query; the crosstab's own steps follow.
    WriteQueryColumns();
    RebindAllExpressions();
    ApplyQueuedItems();
    RemoveStaleSummaries();
    // Comes after the stale summaries are gone: a calculation that refers to a summary just taken
    // out no longer resolves and has to be dropped with it.
    CheckCalculations();
}

// Column edge first, then row edge, then cells. WriteGrouping numbers the group levels in the same
// order.
std::vector<LONG> AtXtabQueryBuilder::EdgeAndCellIds() const {
    std::vector<LONG> ids(m_pMetaQuery->GetColumnItemIds());
    ids.insert(ids.end(), m_pMetaQuery->GetRowItemIds().begin(), m_pMetaQuery->GetRowItemIds().end());
    for (const auto& pCell : m_pMetaQuery->GetCells()) ids.push_back(pCell->column.GetId());
    return ids;
}

void AtXtabQueryBuilder::VisitWritableColumns(ColumnVisitor& visitor) {
    // Only the edges and cells make query columns: a crosstab has no place
    // for any other new column, and its own calculations are added apart.
    for (LONG nId : EdgeAndCellIds()) m_pMetaQuery->GetColumn(nId).Accept(visitor);
}

// Has query columns made for the edges and cells that need them. An ordinary column needs them
// only while it has none, whereas a placeholder is expanded anew on each write.
void AtXtabQueryBuilder::CollectNewItems(ReportQColVisitor& visitor) {
    AddedQueryColumns& added = AddedQueryColumns::Instance();
    added.RemoveAll();
    const BOOL bTemplate = IsTemplate();
    for (LONG nId : EdgeAndCellIds()) {
        const Column column = m_pMetaQuery->GetColumn(nId);
        // Asked before the visitor runs, because the answer changes as soon as the first query
        // column made is registered.
        const BOOL bHadItem = ItemOf(nId) != nullptr;
        const Part part = PartOf(column);
        if (bTemplate ? bHadItem : bHadItem && part == Part::Ordinary) continue;
        std::vector<AtQCol*> made;
        visitor.GetQueryColumnsOf(column, made);
        for (AtQCol* pMade : made) {
            if (pMade == nullptr) continue;
            // Only the first query column made for an id enters the map. The others of an
            // expansion are reached through ExpansionOf, so code that needs all of them must not
            // rely on ItemOf.
            if (!bHadItem && ItemOf(nId) == nullptr) m_map.Register(nId, pMade);
            // An option placeholder's columns are made only to be taken out
            // again when the crosstab is finished.
            if (part != Part::Option) added.Add(pMade);
        }
    }
}

void AtXtabQueryBuilder::RemoveQueuedItems(AtQuery& query) {
    DiscardedQueryColumns& discarded = DiscardedQueryColumns::Instance();
    for (AtQCol* q : discarded.GetColumns()) {
        const LONG nId = m_map.GetId(q);
        // A queued column stays in the query only when the map knows it, the meta-query still has
        // its column and that column is a crosstab member. The tests run in this order because a
        // negative id must not be looked up.
        if (nId < 0 || !m_pMetaQuery->HasColumn(nId) || !m_pMetaQuery->GetColumn(nId).IsCrosstabMember())
            TakeOutOfQuery(query, q);
    }
    TakeOutDroppedCrosstabColumns();
}

// Removes from the crosstab's own list the query columns whose meta-query columns were dropped.
// Query columns unknown to the map are left alone.
void AtXtabQueryBuilder::TakeOutDroppedCrosstabColumns() {
    DiscardedQueryColumns& discarded = DiscardedQueryColumns::Instance();
    for (AtQCol* q : QueryColumnsOf(m_pQuery->GetColumnList())) {
        const LONG nId = m_map.GetId(q);
        if (nId < 0 || !m_pMetaQuery->HasColumn(nId)) continue;
        const Column column = m_pMetaQuery->GetColumn(nId);
        if (!column.IsDropped() || column.IsNew()) continue;
        // Without this the map would go on answering with a query column that the dialog driver
        // deletes when the edit ends.
        m_map.Unregister(nId, q);
        QueueDiscarded(discarded, q);
        TakeOutOfQuery(*m_pQuery, q);
    }
}

void AtXtabQueryBuilder::MarkUsedItems(const std::vector<LONG>& ids) {
    // The query columns keep no mark word of their own: the columns in use
    // are told by the list of new ones alone.
    AddedQueryColumns& added = AddedQueryColumns::Instance();
    for (LONG nId : ids)
        if (AtQCol* q = ItemOf(nId); q != nullptr && !added.Contains(q)) added.Add(q);
}

// True when each reference in the expression leads to a column that still exists. A column
// reference needs an undropped meta-query column with a query column in the map; a query-column
// reference needs its target in the crosstab or the inner query. An expression without references
// passes, an absent one does not.
BOOL AtXtabQueryBuilder::IsResolvable(const AtExpr* pExpr) const {
    if (pExpr == nullptr) return FALSE;
    for (const AtExprToken* pToken : pExpr->GetTokens()) {
        if (const AtColumnRef* pRef = ColumnRefOfToken(pToken)) {
            const LONG nId = pRef->GetColumnId();
            if (!m_pMetaQuery->HasColumn(nId) || m_pMetaQuery->GetColumn(nId).IsDropped() || ItemOf(nId) == nullptr)
                return FALSE;
            continue;
        }
        const AtValue* pValue = ValueOfToken(pToken);
        if (pValue == nullptr || pValue->GetValueKind() != AtValueKind::QueryColumnRef) continue;
        const AtQCol* q = pValue->GetQueryColumn();
        if (q == nullptr) return FALSE;
        if (m_pQuery->GetColumnList().Find(const_cast<AtQCol*>(q)) != nullptr ||
            m_pInner->GetColumnList().Find(const_cast<AtQCol*>(q)) != nullptr)
            continue;
        // The reference may point to an object in neither list while a column with the same object
        // id stands in one of them; that counts as found.
        if (FindColumnWithObjectId(*m_pInner, q->GetObjectID()) == nullptr &&
            FindColumnWithObjectId(*m_pQuery, q->GetObjectID()) == nullptr)
            return FALSE;
    }
    return TRUE;
}

// The copy belongs to the caller, who releases it or hands it on; the meta-query's own expression
// stays as it was. References are matched against the columns of both queries, since a calculation
// may use either.
AtExpr* AtXtabQueryBuilder::ReboundCopy(const Column& column) {
    AtExpr* pCopy = CloneColumnExpression(column);
    CObList both;
    CollectBothColumnLists(both);
    RebindExpression(pCopy, &both);
    return pCopy;
}

// Sorts the crosstab's calculations: new ones are only noted by id, because Finish decides whether
// they can be added in place, while those already written are dropped when a reference no longer
// resolves.
void AtXtabQueryBuilder::CheckCalculations() {
    m_calculationIds.clear();
    std::vector<LONG> ids;
    m_pMetaQuery->GetQueryColumnIds(ids);
    for (LONG nId : ids) {
        const Column column = m_pMetaQuery->GetColumn(nId);
        if (!column.IsCrosstabCalculation()) continue;
        if (column.IsNew() && !column.IsDropped()) {
            m_calculationIds.push_back(nId);
            continue;
        }
        BOOL bResolvable = IsResolvable(column.GetExpression());
        if (bResolvable) {
            // An expression that resolves as it stands is tried once more after rebinding, since
            // that is the form a write would use. The copy serves this test alone and is released
            // at once.
            AtExpr* pCopy = ReboundCopy(column);
            bResolvable = IsResolvable(pCopy);
            if (pCopy != nullptr) pCopy->Release();
        }
        if (!bResolvable) column.SetDropped(TRUE);
    }
    // A calculation that lost what it refers to is not written: it leaves
    // the crosstab now rather than with the next write.
    TakeOutDroppedCrosstabColumns();
}

// Runs from Finish only when the crosstab keeps its lists and is no template. Each expression is
// checked again here, because the steps since CheckCalculations may have changed what it refers
// to.
void AtXtabQueryBuilder::AddCalculations() {
    AddedQueryColumns& added = AddedQueryColumns::Instance();
    for (LONG nId : m_calculationIds) {
        const Column column = m_pMetaQuery->GetColumn(nId);
        column.SetNew(FALSE);
        AtExpr* pCopy = ReboundCopy(column);
        if (pCopy == nullptr || !IsResolvable(pCopy)) {
            if (pCopy != nullptr) pCopy->Release();
            column.SetDropped(TRUE);
            continue;
        }
        const INT_PTR nBefore = m_pQuery->GetColumnList().GetCount();
        m_pQuery->BindExpressionToColumn(pCopy, nullptr, -1, FALSE);
        AtQCol* q = nullptr;
        // The query column is recognized by holding this very copy, not by a name or an id.
        for (AtQCol* pColumn : QueryColumnsOf(m_pQuery->GetColumnList()))
            if (pColumn->GetExpression() == pCopy) q = pColumn;
        if (q == nullptr || m_pQuery->GetColumnList().GetCount() < nBefore) continue;
        // A total over the whole crosstab belongs to no level.
        if (pCopy->HasAggregateWithoutFor()) q->SetLevelMode(0, 0, TRUE);
        // Later writes find the calculation through its query column.
        m_map.Register(nId, q);
        added.Add(q);
    }
    // Emptied so that the same calculations are not added a second time.
    m_calculationIds.clear();
}

// Takes the whole expansion made in this write, or the map's single query column when nothing was
// made.
void AtXtabQueryBuilder::RemovePlaceholderItems(const Column& column) {
    std::vector<AtQCol*> items = ExpansionOf(column);
    if (items.empty())
        if (AtQCol* q = ItemOf(column.GetId())) items.push_back(q);
    // Those that never joined the inner query go to the driver to delete
    // as well.
    DiscardedQueryColumns& discarded = DiscardedQueryColumns::Instance();
    for (AtQCol* q : items) {
        TakeOutOfQuery(*m_pInner, q);
        // A column that still belongs to some query is not queued, as the driver would delete it
        // while that query holds it.
        if (q->GetQuery() == nullptr) QueueDiscarded(discarded, q);
    }
}

// Cells are matched by their query column, not by column id, so a cell whose id changed still
// finds its saved state as long as both ids lead to the same query column.
const CrosstabCell* AtXtabQueryBuilder::FindSavedCell(const CrosstabCell& cell) const {
    const AtQCol* pItem = ItemOf(cell.column.GetId());
    for (const auto& pSaved : m_pMetaQuery->GetSavedCells())
        if (ItemOf(pSaved->column.GetId()) == pItem) return pSaved.get();
    return nullptr;
}

// nIndex counts the level bytes from 0, and the number of group levels stands for the grand total.
// With two group levels, 0 and 1 compare levels[0] and levels[1], while 2 compares rowTotal. A new
// cell, another number of levels or another aggregate is a change at whatever index is asked.
BOOL AtXtabQueryBuilder::CellChangedAtLevel(const CrosstabCell& cell, size_t nIndex) const {
    const CrosstabCell* pSaved = FindSavedCell(cell);
    if (pSaved == nullptr || pSaved->levels.size() != cell.levels.size() ||
        pSaved->cellAggregate != cell.cellAggregate || pSaved->summaryAggregate != cell.summaryAggregate)
        return TRUE;
    const size_t nLevels = static_cast<size_t>(GroupLevelCount(*m_pQuery));
    // Past the group levels stands the grand total over the rows.
    if (nIndex == nLevels ? pSaved->rowTotal != cell.rowTotal
                          : nIndex >= cell.levels.size() || pSaved->levels[nIndex] != cell.levels[nIndex])
        return TRUE;
    // A different column edge makes even an unchanged level count as changed, because the
    // summaries are spread over the column headings.
    return !SameList(m_pQuery->GetColumnItems(), ItemsOf(m_pMetaQuery->GetColumnItemIds()));
}

// Looks at levels and totals only. The aggregates are not compared here; they travel in the cell
// specs that Finish makes.
BOOL AtXtabQueryBuilder::CellChanged(const CrosstabCell& cell) const {
    const CrosstabCell* pSaved = FindSavedCell(cell);
    return pSaved == nullptr || pSaved->levels != cell.levels || pSaved->rowTotal != cell.rowTotal ||
           pSaved->columnTotal != cell.columnTotal;
}

// Takes out the summaries whose cell no longer asks for them in the same way. If a cell's bytes go
// from 1, 0 to 1, 1 and nothing else changes, the summary at level 1 (byte 0) stays and the one at
// level 2 (byte 1) goes.
void AtXtabQueryBuilder::RemoveStaleSummaries() {
    const size_t nLevels = static_cast<size_t>(GroupLevelCount(*m_pQuery));
    DiscardedQueryColumns& discarded = DiscardedQueryColumns::Instance();
    for (AtQCol* pSummary : CrosstabSummaryColumns(*m_pQuery)) {
        const int h = pSummary->GetLevel();
        BOOL bStale = FALSE;
        for (const auto& pCell : m_pMetaQuery->GetCells()) {
            if (!SummarizesCell(*pSummary, ItemOf(pCell->column.GetId()))) continue;
            // Level h is summarized by byte h - 1, as the build reads it and
            // the crosstab makes its summaries; level 0 is the grand total
            // over the rows, the cell's row summary.
            if (h == 0)
                bStale = pCell->rowTotal == 0 || CellChangedAtLevel(*pCell, nLevels);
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
    // The distinct setting is written only when GetOptionFree answers 0; otherwise the inner query
    // keeps the one it has.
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
        // Each filter is bound to the columns of the query that will hold it, so an inner filter
        // refers to inner columns and a crosstab filter to the crosstab's own.
        RebindExpression(pCopy, &t.query.GetColumnList());
        // Compared after rebinding, when both sides are in the form a query stores, and before the
        // setter below, which replaces the filter pOld points to.
        if (t.bRebuilds && !SameExpression(pOld, pCopy)) m_bRebuildQuery = TRUE;
        if (t.bSummary)
            t.query.SetSummaryFilter(pCopy, TRUE);
        else
            t.query.SetDetailFilter(pCopy, TRUE);
    }
}

void AtXtabQueryBuilder::WritePrompts() {
    AtQueryStructuredBuilder::WritePrompts();
    // The columns and filters that were not written from the meta-query
    // still name the report's prompts: they take this edit's copies too.
    std::vector<AtExpr*> expressions;
    for (AtQuery* pQuery : {static_cast<AtQuery*>(m_pQuery), static_cast<AtQuery*>(m_pInner)})
        for (AtQCol* q : QueryColumnsOf(pQuery->GetColumnList())) expressions.push_back(q->GetExpression());
    expressions.push_back(m_pQuery->GetDetailFilter());
    expressions.push_back(m_pQuery->GetSummaryFilter());
    RemapPromptsToCopies(expressions, PromptCopyMap::Instance());
}

// Checks whether the inner query is already grouped as WriteGrouping would group it. With one
// column item and two row items, the column item must be at level 1, the row items at 2 and 3, and
// the cells at 3, the innermost level.
BOOL AtXtabQueryBuilder::GroupingNeedsRewrite() const {
    std::vector<LONG> edgeIds(m_pMetaQuery->GetColumnItemIds());
    edgeIds.insert(edgeIds.end(), m_pMetaQuery->GetRowItemIds().begin(), m_pMetaQuery->GetRowItemIds().end());
    const BOOL bTemplate = IsTemplate();
    // A placeholder's levels are those of its expansion, which this write
    // made afresh.
    if (!bTemplate)
        for (LONG nId : edgeIds)
            if (PartOf(m_pMetaQuery->GetColumn(nId)) != Part::Ordinary) return TRUE;
    std::vector<AtQCol*> levels;
    m_pInner->GetGroupColumnsByLevel(levels);
    if (levels.size() != edgeIds.size()) return TRUE;
    for (const AtQCol* q : levels)
        if (q == nullptr || q->GetGroupingKind() != QColGrouping::Grouped) return TRUE;
    // Outside a template, an edge or cell column that is described, or refers to a described
    // column, forces the rewrite even when its level is right.
    auto described = [bTemplate](const AtQCol* q) {
        return !bTemplate && (q->IsDescribedColumn() || q->ExpressionRefersToDescribedColumn());
    };
    int nLevel = 0;
    for (LONG nId : edgeIds) {
        const AtQCol* q = ItemOf(nId);
        if (q == nullptr) continue;
        if (described(q)) return TRUE;
        ++nLevel;
        if (q->GetLevel() != nLevel || std::find(levels.begin(), levels.end(), q) == levels.end()) return TRUE;
    }
    for (const auto& pCell : m_pMetaQuery->GetCells()) {
        const AtQCol* q = ItemOf(pCell->column.GetId());
        if (q == nullptr) continue;
        if (described(q) || q->GetLevel() != nLevel) return TRUE;
    }
    return FALSE;
}

void AtXtabQueryBuilder::WriteGrouping() {
    if (!GroupingNeedsRewrite()) return;
    AtPowerQuery& inner = *m_pInner;
    // All levels go first, so that the calls below build the grouping from nothing instead of
    // adding to the old one.
    inner.TruncateGroupLevels(0);
    int nLevels = 0;
    // Column items are grouped before row items. GroupingNeedsRewrite expects this order; changing
    // it in one place only would make each write regroup the query.
    for (const std::vector<LONG>* pIds : {&m_pMetaQuery->GetColumnItemIds(), &m_pMetaQuery->GetRowItemIds()})
        for (AtQCol* q : ContributionsOf(*pIds)) inner.GroupColumn(q, 0, TRUE), ++nLevels;
    for (const auto& pCell : m_pMetaQuery->GetCells())
        for (AtQCol* q : ContributionOf(pCell->column.GetId())) inner.AssociateColumn(q, nLevels);
    inner.NormalizeGrouping();
}

// Sets the sort of an inner query column and raises the rebuild flag when the headings change
// order. Going from none to descending counts for row and column items but not for cells; going
// from none to ascending, or from any order to none, does not count.
void AtXtabQueryBuilder::SetItemSort(AtQCol* q, int nOrder, int nPosition, BOOL bRowItem, BOOL bColumnItem) {
    // A rise to descending, a fall back to ascending and the turn from
    // ascending to descending reorder the crosstab's headings.
    auto reorders = [](int nFrom, int nTo, BOOL bFromNone) {
        return (bFromNone && nFrom == QColSort::None && nTo == QColSort::Descending) ||
               (nFrom == QColSort::Descending && nTo == QColSort::Ascending) ||
               (nFrom == QColSort::Ascending && nTo == QColSort::Descending);
    };
    if (bColumnItem) {
        // For a column item the order to compare with is that of the crosstab's own column with
        // the same object id; the inner column's old order is not asked. Without such a column no
        // rebuild is demanded here.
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
        const Column column = m_pMetaQuery->GetColumn(nId);
        // A placeholder sorts the query columns of its expansion.
        const std::vector<AtQCol*> items =
            PartOf(column) == Part::Ordinary ? std::vector<AtQCol*>{q} : ExpansionOf(column);
        const int nOrder = nKind == 0 ? QColSort::None : nKind == 1 ? QColSort::Ascending : QColSort::Descending;
        // Only entries that really sort use up a position: kinds 2, 0, 1 give descending at 1,
        // none at 0 and ascending at 2. The query columns of one expansion share their entry's
        // position.
        const int nAt = nKind == 0 ? 0 : nPosition++;
        for (AtQCol* pItem : items) SetItemSort(pItem, nOrder, nAt, bRow, bColumn);
    }
}

// More than a test: when the edges and the number of cells agree, the crosstab's existing cell
// specs take over changes from the new ones. It answers TRUE when the crosstab needs the new
// lists.
BOOL AtXtabQueryBuilder::EdgesDiffer(const std::vector<AtQCol*>& rows, const std::vector<AtQCol*>& columns,
                                     CObList& cellSpecs) {
    AtXtabQuery& crosstab = *m_pQuery;
    BOOL bDiffer = !SameList(crosstab.GetRowItems(), rows) || !SameList(crosstab.GetColumnItems(), columns) ||
                   crosstab.GetCellSpecs().GetCount() != cellSpecs.GetCount();
    // Old and new cells are paired by position below, which makes sense only with equal counts and
    // equal edges.
    if (bDiffer) return TRUE;
    // Every cell takes over what needs no run.
    for (POSITION pos = cellSpecs.GetHeadPosition(), at = crosstab.GetCellSpecs().GetHeadPosition();
         pos != nullptr && at != nullptr;) {
        const auto* pNew = static_cast<const DetailSpec*>(cellSpecs.GetNext(pos));
        auto* pOld = static_cast<DetailSpec*>(crosstab.GetCellSpecs().GetNext(at));
        if (pOld->AbsorbChanges(*pNew, crosstab.GetRowItems())) bDiffer = TRUE;
    }
    return bDiffer;
}

// Brings a cell's level bytes in line with the expanded edges; nRows and nColumns count query
// columns, not meta-query items. Take one column item with its total on, then a row placeholder
// expanded to two and an ordinary row item: the bytes 0, 0, 1 become 1, 0, 0, 1.
void AtXtabQueryBuilder::AdjustCellLevels(CrosstabCell& cell, size_t nRows, size_t nColumns) {
    if (CellChanged(cell)) m_bRebuildQuery = TRUE;
    if (IsTemplate()) return;
    // One byte for every collected edge column, column edge first: an
    // expanded item repeats its byte for each of its query columns, and the
    // innermost byte written stays summarized.
    std::vector<BYTE> bytes(nRows + nColumns, 0);
    size_t nOld = 0;
    size_t nWritten = 0;
    BOOL bExpanded = FALSE;
    BOOL bSkipped = FALSE;
    auto pass = [&](const std::vector<LONG>& ids, int nTotal) {
        const size_t nFirst = nWritten;
        for (LONG nId : ids) {
            const Column column = m_pMetaQuery->GetColumn(nId);
            const Part part = PartOf(column);
            if (part == Part::Option) {
                bSkipped = TRUE;
                continue;
            }
            BYTE value = nOld < cell.levels.size() ? cell.levels[nOld] : 0;
            // An edge with a single item has no inner level to tell apart, so its byte follows the
            // cell's total for that edge instead of the stored byte.
            if (nWritten == nFirst && ids.size() == 1) value = static_cast<BYTE>(nTotal != 0 ? 1 : 0);
            const size_t nTimes = part == Part::Expanded ? ExpansionOf(column).size() : 1;
            if (part == Part::Expanded && nTimes > 0) bExpanded = TRUE;
            for (size_t i = 0; i < nTimes && nWritten < bytes.size(); ++i) bytes[nWritten++] = value;
            ++nOld;
        }
        if (bExpanded && nWritten > 0) bytes[nWritten - 1] = 1;
    };
    pass(m_pMetaQuery->GetColumnItemIds(), cell.columnTotal);
    pass(m_pMetaQuery->GetRowItemIds(), cell.rowTotal);
    // An option placeholder left out takes its byte with it: the bytes must
    // still be one for each level the crosstab is made with.
    if (!bExpanded && !bSkipped) return;
    bytes.resize(nWritten);
    if (!bytes.empty()) bytes.back() = 1;
    cell.levels = bytes;
    m_bRebuildQuery = TRUE;
}

// Gathers the edges and cells the meta-query now describes, compares them with the crosstab's and
// then picks between rebuilding and changing in place.
void AtXtabQueryBuilder::Finish() {
    AtQueryStructuredBuilder::Finish();
    const BOOL bTemplate = IsTemplate();
    std::vector<AtQCol*> rows;
    std::vector<AtQCol*> columns;
    for (auto [pIds, pItems] : {std::pair{&m_pMetaQuery->GetRowItemIds(), &rows},
                                std::pair{&m_pMetaQuery->GetColumnItemIds(), &columns}}) {
        for (LONG nId : *pIds) {
            if (!bTemplate && PartOf(m_pMetaQuery->GetColumn(nId)) == Part::Option) {
                RemovePlaceholderItems(m_pMetaQuery->GetColumn(nId));
                continue;
            }
            const std::vector<AtQCol*> own = ContributionOf(nId);
            pItems->insert(pItems->end(), own.begin(), own.end());
        }
    }
    CObList cellSpecs;
    // Both edges must be complete by now: the level bytes are sized by them, and whether a column
    // total makes sense depends on there being a column edge.
    for (const auto& pCell : m_pMetaQuery->GetCells()) {
        AtQCol* q = ItemOf(pCell->column.GetId());
        if (q == nullptr) continue;
        const Part part = PartOf(pCell->column);
        if (part == Part::Option) {
            RemovePlaceholderItems(pCell->column);
            continue;
        }
        AdjustCellLevels(*pCell, rows.size(), columns.size());
        // Without a column edge there is nothing to total across, so the cell's flag is ignored.
        const BOOL bColumnTotal = !columns.empty() && pCell->columnTotal != 0;
        if (part == Part::Ordinary) {
            AtQCol* pRelated = pCell->relatedColumn.IsNull() ? nullptr : ItemOf(pCell->relatedColumn.GetId());
            cellSpecs.AddTail(new DetailSpec(q, pCell->levels, pCell->summaryAggregate, pCell->cellAggregate,
                                             pCell->rowTotal != 0, bColumnTotal, pRelated, pCell->option));
            continue;
        }
        // Each query column of an expanded cell gets a spec of its own with the same levels and
        // aggregates, but none names a related column.
        for (AtQCol* pItem : ExpansionOf(pCell->column))
            cellSpecs.AddTail(new DetailSpec(pItem, pCell->levels, pCell->summaryAggregate, pCell->cellAggregate,
                                             pCell->rowTotal != 0, bColumnTotal, nullptr, pCell->option));
    }
    AtXtabQuery& crosstab = *m_pQuery;
    if (EdgesDiffer(rows, columns, cellSpecs) || m_bRebuildQuery) {
        // The crosstab takes the new lists; its results go, so that its
        // next run makes its columns from them (new calculations join the
        // columns that run makes).
        m_bRebuildQuery = TRUE;
        crosstab.GetRowItems().RemoveAll();
        for (AtQCol* q : rows) crosstab.GetRowItems().AddTail(q);
        crosstab.GetColumnItems().RemoveAll();
        for (AtQCol* q : columns) crosstab.GetColumnItems().AddTail(q);
        CObList& specs = crosstab.GetCellSpecs();
        // The specs belong to the crosstab and are deleted before their list is emptied; the row
        // and column lists above only point to query columns, so clearing them deletes nothing.
        for (POSITION pos = specs.GetHeadPosition(); pos != nullptr;) delete specs.GetNext(pos);
        specs.RemoveAll();
        specs.AddTail(&cellSpecs);
        // AddTail copied the pointers, so the crosstab owns these specs now. Left in this list,
        // they would be deleted by the loop below while the crosstab still uses them.
        cellSpecs.RemoveAll();
        // The cells as just written become the state that the next write compares with; otherwise
        // the same change would be found again.
        m_pMetaQuery->RefreshSavedCells();
    } else if (!bTemplate) {
        AddCalculations();
    }
    // Frees the new specs when the crosstab kept its old ones; after a rebuild the list is already
    // empty.
    for (POSITION pos = cellSpecs.GetHeadPosition(); pos != nullptr;) delete cellSpecs.GetNext(pos);
    // The pivot takes the inner query's marked columns as its cells: a cell
    // added on the page (its aggregate written into the inner query) is
    // marked as the cells of a crosstab just made are. Marking on every
    // write also mends a crosstab stored with a cell that lost its mark.
    CObList cellColumns;
    for (POSITION pos = crosstab.GetCellSpecs().GetHeadPosition(); pos != nullptr;)
        cellColumns.AddTail(static_cast<DetailSpec*>(crosstab.GetCellSpecs().GetNext(pos))->GetColumn());
    crosstab.MarkColumns(cellColumns);
    // Reached on both paths, so a write that needed no rebuild discards the old results too.
    crosstab.ClearResultsAndInvalidate();
}
