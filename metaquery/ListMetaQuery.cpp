/*
 * Carries out column edits of a list query on several structures: the column table, the order in
 * m_columnOrder, the grouping model, the sort list and, for deletions, the filters. The table and
 * the order change first, and the dependents are told afterwards through a ColumnChangeSet.
 * Columns can also be bound inside placeholder columns, so lookup, dropping and replacing deal
 * with both forms. Summaries are placed anew in two ways: DeriveGrouping resets them one by one,
 * NormalizeSummaries ungroups and regroups the levels around them.
 */
#include "ListMetaQuery.h"

#include <algorithm>

#include "AtExpr.h"
#include "ColumnKinds.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"

void ListMetaQuery::GetColumnIds(std::vector<LONG>& ids) const {
    ids.insert(ids.end(), m_columnOrder.begin(), m_columnOrder.end());
}

void ListMetaQuery::AddColumnAt(const Column& column, LONG nBeforeId) {
    const LONG nId = AddColumn(column);
    // An id absent from the order gives end(), so the column is appended.
    const auto before = std::find(m_columnOrder.begin(), m_columnOrder.end(), nBeforeId);
    m_columnOrder.insert(before, nId);
    ++m_nListChangeCount;
}

void ListMetaQuery::InsertColumn(const Column& column, LONG nBeforeId) {
    AddColumnAt(column, nBeforeId);
    const ColumnChangeSet changes = ColumnChangeSet::Added(column);
    GetGroupingModel().Refresh(changes);
    GetSortList().ApplyChanges(changes);
}

void ListMetaQuery::MoveColumn(LONG nId, LONG nBeforeId) {
    const auto at = std::find(m_columnOrder.begin(), m_columnOrder.end(), nId);
    if (nBeforeId == -1) {
        if (at == m_columnOrder.end()) return;
        m_columnOrder.erase(at);
        m_columnOrder.push_back(nId);
        ++m_nListChangeCount;
        return;
    }
    const auto before = std::find(m_columnOrder.begin(), m_columnOrder.end(), nBeforeId);
    if (!HasColumn(nId) || !HasColumn(nBeforeId) || at == m_columnOrder.end() || before == m_columnOrder.end() ||
        at == before)
        return;
    // The column takes the place nBeforeId had, so the direction is read before the erase. In 1,
    // 2, 3, 4, moving 4 to 2 gives 1, 4, 2, 3, and moving 1 to 3 gives 2, 3, 1, 4.
    const bool bBeforeIsEarlier = std::distance(m_columnOrder.begin(), before) < std::distance(m_columnOrder.begin(), at);
    m_columnOrder.erase(at);
    auto target = std::find(m_columnOrder.begin(), m_columnOrder.end(), nBeforeId);
    if (!bBeforeIsEarlier) ++target;
    m_columnOrder.insert(target, nId);
    ++m_nListChangeCount;
}

void ListMetaQuery::DeleteColumn(LONG nId) {
    // The returned copy is kept because the table no longer has the column when the others are
    // told.
    const Column removed = RemoveColumn(nId);
    m_columnOrder.remove(nId);
    ++m_nListChangeCount;
    const ColumnChangeSet changes = ColumnChangeSet::Removed(removed);
    GetGroupingModel().Refresh(changes);
    GetSortList().ApplyChanges(changes);
    GetFilterSet().ExpandColumnRefs(changes);
}

BOOL ListMetaQuery::DropColumn(const Column& column) {
    const Column found = FindColumn(column);
    BOOL bResult = FALSE;
    ColumnChangeSet changes;
    // FindColumn may also return a column bound inside another; HasColumn tells it from one of the
    // query's own, and only an own column is deleted and reported as TRUE.
    if (!found.IsNull() && HasColumn(found.GetId())) {
        DeleteColumn(found.GetId());
        bResult = TRUE;
    } else {
        for (LONG nId : m_columnOrder) {
            const Column candidate = GetColumn(nId);
            const ColumnInfoVisitor info(candidate);
            if (!info.IsPlaceHolder() || info.IsCalculation()) continue;
            for (const Column& bound : info.GetBoundColumns())
                if (bound.GetId() == column.GetId() && candidate.Unbind(bound)) {
                    changes.removed.push_back(bound);
                    break;
                }
        }
    }
    CalcUpdateVisitor update(column, &GetGroupingModel(), GetColumnTable());
    for (LONG nId : std::vector<LONG>(m_columnOrder.begin(), m_columnOrder.end())) GetColumn(nId).Accept(update);
    // After a deletion the change set is empty and this merely reapplies the summary defaults;
    // after an unbinding it also removes the items of the bound columns.
    GetGroupingModel().Refresh(changes);
    SetColumnsChanged(TRUE);
    return bResult;
}

BOOL ListMetaQuery::ReplaceColumn(const Column& newColumn, const Column& oldColumn) {
    const Column target = FindColumn(oldColumn);
    if (!target.IsNull() && target.CanBind(newColumn)) {
        target.Bind(newColumn);
        // The placeholder keeps its grouping item: a level stays a level.
        GroupingModel& model = GetGroupingModel();
        if (model.GetItem(target.GetId()).IsNull()) model.AddItem(GroupingItem(target));
        CalcUpdateVisitor update(target, newColumn, &model, GetColumnTable());
        for (LONG nId : std::vector<LONG>(m_columnOrder.begin(), m_columnOrder.end())) GetColumn(nId).Accept(update);
    } else {
        // Appended, then moved: with 5, 6 and a new 9 for 5, the order goes to 5, 6, 9 and then 9,
        // 5, 6; the old column stays.
        InsertColumn(newColumn, -1);
        MoveColumn(newColumn.GetId(), oldColumn.GetId());
        MarkColumn(newColumn.GetId());
        NormalizeSummaries();
    }
    SetColumnsChanged(TRUE);
    return TRUE;
}

Column ListMetaQuery::FindColumn(const Column& column) const {
    const Column own = GetColumn(column.GetId());
    if (!own.IsNull()) return own;
    const CString name = column.GetName();
    for (const auto& entry : GetColumnTable()) {
        ColumnList bound;
        // Bound columns match by id or by name, but an empty name matches nothing.
        entry.second.GetBoundColumns(bound);
        for (const Column& candidate : bound)
            if (candidate.GetId() == column.GetId() || (!name.IsEmpty() && candidate.GetName() == name)) return candidate;
    }
    return GetNullColumn();
}

Column ListMetaQuery::FindColumnForItem(const AtQCol* pQueryItem) const {
    const LONG nId = ColumnMap::Instance().GetId(pQueryItem);
    return nId == -1 ? GetNullColumn() : FindColumnById(nId);
}

void ListMetaQuery::DeriveGrouping() {
    std::vector<LONG> ids;
    GetColumnIds(ids);
    for (LONG nId : ids) {
        const GroupingItem item = GetGroupingModel().GetItem(nId);
        auto* pSummary = dynamic_cast<SummaryItem*>(item.GetItem());
        // Items that are no summaries, the null item among them, fail the cast; a summary serving
        // as a level is left as it is.
        if (pSummary == nullptr || item.IsGrouped()) continue;
        const AtExpr* pExpr = item.GetColumn().GetExpression();
        if (pExpr == nullptr || !pExpr->HasAggregateWithoutFor()) continue;
        // The smart state puts the mode back to automatic; the reset then
        // files the summary at its automatic level.
        pSummary->SetState(&SmartState::Instance());
        MakeDetail(nId);
    }
    IncrementChangeCount();
}

void ListMetaQuery::NormalizeSummaries() {
    if (!IsGroupingEnabled()) return;
    std::vector<LONG> ids;
    GetColumnIds(ids);
    GroupingModel& model = GetGroupingModel();
    auto isSummaryItem = [&](const GroupingItem& item) { return item.IsSummary(); };
    auto answersSummaryTest = [&](const GroupingItem& item) {
        const AtExpr* pExpr = item.GetColumn().GetExpression();
        return pExpr != nullptr && pExpr->ContainsAggregate();
    };
    // 1. Is a summary computed report-wide?
    BOOL bReportWide = FALSE;
    // Read before the ungrouping below, which can move summaries and so change the answer.
    for (LONG nId : ids) {
        const GroupingItem item = model.GetItem(nId);
        if (isSummaryItem(item) && answersSummaryTest(item) && item.GetParent() == model.GetNamedLevelItem())
            bReportWide = TRUE;
    }
    // 2. Every level is ungrouped, outermost first.
    std::vector<LONG> levels;
    for (const GroupingItem& level : model.GetLevelOrder())
        if (level.GetColumnId() >= 0) levels.push_back(level.GetColumnId());
    // The model's GroupColumn makes each level the innermost, so going outermost first rebuilds
    // named, A, B in that order. Levels that are summaries are not grouped again.
    for (LONG nId : levels) UngroupColumn(nId);
    // 3. The levels are grouped again in their order (ungrouping alone would
    // lose the query's grouping); the summaries are placed anew when one was
    // report-wide.
    for (LONG nId : levels)
        if (!isSummaryItem(model.GetItem(nId))) GroupColumn(nId);
    if (!bReportWide) return;
    // Summaries without an aggregate wait until those with one have been placed.
    std::vector<LONG> waiting;
    for (LONG nId : ids) {
        const GroupingItem item = model.GetItem(nId);
        if (!isSummaryItem(item)) continue;
        if (answersSummaryTest(item))
            MakeDetail(nId);
        else
            waiting.push_back(nId);
    }
    for (LONG nId : waiting) AssociateColumn(nId, GetBaseItem().GetColumnId());
    const ColumnChangeSet changes = ColumnChangeSet::Changed(GetNullColumn());
    // Refresh applies the summary defaults once everything is placed, and the sort list is told
    // after the model has settled.
    model.Refresh(changes);
    GetSortList().ApplyChanges(changes);
}
