/*
 * Keeps the layout of a crosstab: ordered item ids on the row and column edges, the cells with
 * their aggregates and summary flags, and the query columns behind them. Edge and cell edits go
 * through the column table of the base class, and edge edits also reach the grouping model. The
 * row and column methods share one implementation, which gets an Edge naming the id list and the
 * total flag to work on. While editing, each cell holds its flags by item id in itemFlags;
 * LoadCellLevelFlags and StoreCellLevelFlags convert them from and to the positional levels. The
 * Rebuild methods derive the edge grouping and the sort list from the current edge order.
 */
#include "CrosstabMetaQuery.h"

#include <algorithm>

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtExprToken.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "ColumnMaking.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "CrosstabQueryColumns.h"
#include "ExprTokenIds.h"
#include "NlsInfo.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

// Data types of an expression, as the query layer numbers them.
constexpr int kTypeNumber = 2;
constexpr int kTypeString = 3;
constexpr int kTypeInterval = 7;
constexpr int kTypeLastCountable = 8;

BOOL Contains(const std::vector<LONG>& ids, LONG nId) { return std::find(ids.begin(), ids.end(), nId) != ids.end(); }

// Removes the first occurrence and does nothing for an id that is not there, so callers need no
// check of their own.
void Erase(std::vector<LONG>& ids, LONG nId) {
    const auto it = std::find(ids.begin(), ids.end(), nId);
    if (it != ids.end()) ids.erase(it);
}

// The code of an aggregate token's class; 0 for any other token.
int AggregateCodeOf(const AtExprToken* pToken) {
    if (pToken == nullptr || !pToken->IsAggregate()) return CellAggregate::None;
    switch (pToken->GetId()) {
    case TokId::Min: return CellAggregate::Min;
    case TokId::Max: return CellAggregate::Max;
    case TokId::Avg: return CellAggregate::Avg;
    case TokId::Sum: return CellAggregate::Sum;
    case TokId::Count: return CellAggregate::Count;
    default: return CellAggregate::None;
    }
}

}  // namespace

// ---------------------------------------------------------------- CrosstabCell

CrosstabCell::CrosstabCell(const CrosstabCell& other)
    : column(other.column),
      levels(other.levels),
      relatedColumn(other.relatedColumn),
      option(other.option),
      cellAggregate(other.cellAggregate),
      summaryAggregate(other.summaryAggregate),
      rowTotal(other.rowTotal),
      columnTotal(other.columnTotal) {}

// ---------------------------------------------------------------- CrosstabMetaQuery

LONG CrosstabMetaQuery::GetChangeCount() const {
    // The edge grouping model counts its own changes; without this sum a change made just there
    // would not show in the total.
    return StructuredMetaQuery::GetChangeCount() + m_edgeGroupingModel.GetChangeCount();
}

// Like the other id getters, appends to the caller's list and leaves what is in it.
void CrosstabMetaQuery::GetColumnIds(std::vector<LONG>& ids) const {
    ids.insert(ids.end(), m_placedIds.begin(), m_placedIds.end());
}

void CrosstabMetaQuery::GetColumnEdgeIds(std::vector<LONG>& ids) const {
    ids.insert(ids.end(), m_columnItemIds.begin(), m_columnItemIds.end());
}

void CrosstabMetaQuery::GetRowEdgeIds(std::vector<LONG>& ids) const {
    ids.insert(ids.end(), m_rowItemIds.begin(), m_rowItemIds.end());
}

void CrosstabMetaQuery::GetQueryColumnIds(std::vector<LONG>& ids) const {
    ids.insert(ids.end(), m_queryColumnIds.begin(), m_queryColumnIds.end());
}

void CrosstabMetaQuery::SetItemFlag(LONG nItemId, int nFlag) {
    // Writes the flag into each cell and creates the entry where the cell has none for this item.
    for (auto& pCell : m_cells) pCell->itemFlags[nItemId] = nFlag;
}

// ---------------------------------------------------------------- edges

void CrosstabMetaQuery::AddRowItem(const Column& column, LONG nBeforeId) { AddEdgeItem(RowEdge(), column, nBeforeId); }
void CrosstabMetaQuery::AddColumnItem(const Column& column, LONG nBeforeId) {
    AddEdgeItem(ColumnEdge(), column, nBeforeId);
}
void CrosstabMetaQuery::RemoveRowItem(LONG nId) { RemoveEdgeItem(RowEdge(), nId); }
void CrosstabMetaQuery::RemoveColumnItem(LONG nId) { RemoveEdgeItem(ColumnEdge(), nId); }
void CrosstabMetaQuery::MoveRowItem(LONG nId, LONG nBeforeId) { MoveEdgeItem(RowEdge(), nId, nBeforeId); }
void CrosstabMetaQuery::MoveColumnItem(LONG nId, LONG nBeforeId) { MoveEdgeItem(ColumnEdge(), nId, nBeforeId); }

void CrosstabMetaQuery::MoveRowItems(const ColumnList& columns, LONG nBeforeId) {
    SetModified(TRUE);
    // Going through the list in order keeps that order: moving a and b before x puts a before x,
    // then b before x, giving a, b, x. The target itself is skipped, because MoveEdgeItem takes an
    // item out before it looks for the target.
    for (const Column& column : columns)
        if (column.GetId() != nBeforeId) MoveRowItem(column.GetId(), nBeforeId);
}

void CrosstabMetaQuery::MoveColumnItems(const ColumnList& columns, LONG nBeforeId) {
    SetModified(TRUE);
    for (const Column& column : columns)
        if (column.GetId() != nBeforeId) MoveColumnItem(column.GetId(), nBeforeId);
}

void CrosstabMetaQuery::AddEdgeItem(Edge edge, const Column& column, LONG nBeforeId) {
    const LONG nId = AddColumn(column);
    // Read before the edge changes, so the new item follows the state the edge had: all or some
    // summaries give 1, none gives 0.
    const int nFlag = GetSummaryState(edge) != NoSummaries ? 1 : 0;
    // An id that is not on the edge, such as -1, appends the item as the new innermost one.
    const auto before = std::find(edge.ids.begin(), edge.ids.end(), nBeforeId);
    if (before == edge.ids.end()) {
        // The former innermost item stops being innermost and takes a real flag.
        if (!edge.ids.empty()) SetItemFlag(edge.ids.back(), nFlag);
        edge.ids.push_back(nId);
    } else {
        edge.ids.insert(before, nId);
    }
    m_placedIds.push_back(nId);
    // A new innermost item may get 0 here; GetSummaryState and StoreCellLevelFlags both set the
    // innermost item to 1 whatever is stored.
    SetItemFlag(nId, nFlag);
    SetColumnsChanged(TRUE);
    GroupingModel& model = GetGroupingModel();
    // The model has to learn of the column before GetItem can be asked for the item to group.
    model.Refresh(ColumnChangeSet::Added(column));
    model.GroupColumn(model.GetItem(nId));
}

void CrosstabMetaQuery::RemoveEdgeItem(Edge edge, LONG nId) {
    if (HasColumn(nId)) {
        Erase(m_placedIds, nId);
        RemoveColumn(nId);
        Erase(edge.ids, nId);
        // Drops the flag from each cell, so an item added later under the same id does not start
        // with an old value.
        for (auto& pCell : m_cells) pCell->itemFlags.erase(nId);
    }
    SetColumnsChanged(TRUE);
    // The column may already have left the table, so the change set is built from the bare id.
    // Grouping, filters and sorts each get it, since each may refer to the column.
    const ColumnChangeSet changes = ColumnChangeSet::Removed(Column(nId));
    GetGroupingModel().Refresh(changes);
    GetFilterSet().ExpandColumnRefs(changes);
    GetSortList().ApplyChanges(changes);
}

void CrosstabMetaQuery::MoveEdgeItem(Edge edge, LONG nId, LONG nBeforeId) {
    const int nFlag = GetSummaryState(edge) != NoSummaries ? 1 : 0;
    SetModified(TRUE);
    if (nBeforeId == -1) {
        if (!Contains(edge.ids, nId)) return;
        // Done while the former innermost item is still at the back; after the move it is an outer
        // item and needs a real flag.
        SetItemFlag(edge.ids.back(), nFlag);
        Erase(edge.ids, nId);
        edge.ids.push_back(nId);
        return;
    }
    // Both ids must be on this edge. An unknown target moves nothing, whereas AddEdgeItem appends
    // in that case.
    if (!HasColumn(nId) || !HasColumn(nBeforeId) || !Contains(edge.ids, nId) || !Contains(edge.ids, nBeforeId)) return;
    // The moved item may have been innermost with its forced 1; in its outer place it takes the
    // flag that fits the edge's state.
    SetItemFlag(nId, nFlag);
    Erase(edge.ids, nId);
    edge.ids.insert(std::find(edge.ids.begin(), edge.ids.end(), nBeforeId), nId);
}

// ---------------------------------------------------------------- cells

BOOL CrosstabMetaQuery::AddCell(const Column& column) {
    AddColumn(column);
    auto pCell = std::make_unique<CrosstabCell>();
    pCell->column = column;
    // Taken before the cell joins: the first cell starts with no summaries.
    const int nColumnFlag = GetColumnSummaryState() != NoSummaries ? 1 : 0;
    const int nRowFlag = GetRowSummaryState() != NoSummaries ? 1 : 0;
    pCell->itemFlags.clear();
    for (LONG nId : m_rowItemIds) pCell->itemFlags[nId] = nRowFlag;
    pCell->rowTotal = nRowFlag;
    for (LONG nId : m_columnItemIds) pCell->itemFlags[nId] = nColumnFlag;
    pCell->columnTotal = nColumnFlag;
    // Levels get one zero for each edge item; the real values stay in itemFlags until
    // StoreCellLevelFlags writes them.
    pCell->levels.resize(m_rowItemIds.size() + m_columnItemIds.size(), 0);
    // Needs the cell's column set, as it visits that column, and may rename and wrap the column's
    // expression in place.
    InitCellAggregate(column.GetExpression(), *pCell, FALSE);
    m_cells.push_back(std::move(pCell));
    SetColumnsChanged(TRUE);
    return TRUE;
}

void CrosstabMetaQuery::RemoveCell(LONG nId) {
    const auto it = std::find_if(m_cells.begin(), m_cells.end(),
                                 [nId](const std::unique_ptr<CrosstabCell>& p) { return p->column.GetId() == nId; });
    if (it == m_cells.end()) return;
    Erase(m_placedIds, nId);
    RemoveColumn(nId);
    m_cells.erase(it);
    SetColumnsChanged(TRUE);
}

void CrosstabMetaQuery::MoveCell(LONG nId, LONG nBeforeId) {
    SetModified(TRUE);
    auto find = [this](LONG n) {
        return std::find_if(m_cells.begin(), m_cells.end(),
                            [n](const std::unique_ptr<CrosstabCell>& p) { return p->column.GetId() == n; });
    };
    const auto from = find(nId);
    // Ids that name no cell move nothing.
    if (from == m_cells.end() || (nBeforeId != -1 && find(nBeforeId) == m_cells.end())) return;
    std::unique_ptr<CrosstabCell> pCell = std::move(*from);
    // The slot holds a null pointer after the move and find dereferences each one, so it has to go
    // before the next search. The erase also invalidates iterators, hence the second lookup of the
    // target.
    m_cells.erase(from);
    m_cells.insert(nBeforeId == -1 ? m_cells.end() : find(nBeforeId), std::move(pCell));
}

void CrosstabMetaQuery::MoveCells(const ColumnList& columns, LONG nBeforeId) {
    SetModified(TRUE);
    for (const Column& column : columns)
        if (column.GetId() != nBeforeId) MoveCell(column.GetId(), nBeforeId);
}

// The cell stays owned by m_cells. The pointer survives a MoveCell, which moves the owner and not
// the cell, but not a RemoveCell.
CrosstabCell* CrosstabMetaQuery::FindCell(LONG nId) const {
    for (const auto& pCell : m_cells)
        if (pCell->column.GetId() == nId) return pCell.get();
    return nullptr;
}

// Makes deep copies, so later edits of the cells leave the saved ones alone. The copy constructor
// takes levels but not itemFlags: flags changed since the last StoreCellLevelFlags are not in the
// copy.
void CrosstabMetaQuery::RefreshSavedCells() {
    m_savedCells.clear();
    for (const auto& pCell : m_cells) m_savedCells.push_back(std::make_unique<CrosstabCell>(*pCell));
}

// ---------------------------------------------------------------- query columns

void CrosstabMetaQuery::AddQueryColumn(const Column& column, AtQCol* pQueryColumn) {
    const LONG nId = column.GetId();
    // A second call for the same id adds no duplicate; it just replaces the query column when one
    // is given, and a null pointer leaves the present one.
    if (!Contains(m_queryColumnIds, nId)) {
        column.SetCrosstabMember(TRUE);
        AddColumn(column);
        m_queryColumnIds.push_back(nId);
    }
    if (pQueryColumn != nullptr) m_queryColumnItems[nId] = pQueryColumn;
}

// Goes from the column to its query column, from there to the associated query column, and back
// through the map to a column id. A missing step or a negative id gives the null column.
Column CrosstabMetaQuery::FindSummarizedColumn(const Column& column) const {
    const auto it = m_queryColumnItems.find(column.GetId());
    if (it == m_queryColumnItems.end() || it->second == nullptr) return GetNullColumn();
    const LONG nId = ColumnMap::Instance().GetId(it->second->GetAssociatedColumn());
    return nId >= 0 ? GetColumn(nId) : GetNullColumn();
}

// Brings the query columns in line with the query in three steps: drop those that are not new, add
// one for each column in the query's list, then drop new ones whose expression does not parse. New
// columns survive the first step. Without a query nothing changes.
void CrosstabMetaQuery::ResyncQueryColumns() {
    AtQuery* pQuery = GetQuery();
    if (pQuery == nullptr) return;
    ColumnMap& map = ColumnMap::Instance();
    // Loops over a copy, because the body erases from m_queryColumnIds.
    for (LONG nId : std::vector<LONG>(m_queryColumnIds)) {
        const Column column = GetColumn(nId);
        if (column.IsNew()) continue;
        const auto item = m_queryColumnItems.find(nId);
        // Must come before the erase below, which would invalidate the iterator that supplies the
        // query column. The map's own entry serves when this table has none.
        map.Unregister(nId, item != m_queryColumnItems.end() ? item->second : map.GetItem(nId));
        RemoveColumn(nId);
        m_queryColumnItems.erase(nId);
        Erase(m_queryColumnIds, nId);
    }
    for (POSITION pos = pQuery->GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pItem = static_cast<AtQCol*>(pQuery->GetColumnList().GetNext(pos));
        const Column column = MakeColumnForQueryColumn(pItem);
        // Registered before later lookups, so that FindSummarizedColumn can get from the query
        // column back to this id.
        map.Register(column.GetId(), pItem);
        column.SetCrosstabCalculation(IsCrosstabCalculation(*pItem));
        AddQueryColumn(column, pItem);
    }
    for (LONG nId : std::vector<LONG>(m_queryColumnIds)) {
        const Column column = GetColumn(nId);
        // A column without an expression cannot be parsed and is kept; just a failed Parse drops a
        // new column.
        if (!column.IsNew() || column.GetExpression() == nullptr || column.GetExpression()->Parse()) continue;
        RemoveColumn(nId);
        m_queryColumnItems.erase(nId);
        Erase(m_queryColumnIds, nId);
    }
}

// ---------------------------------------------------------------- summaries

CrosstabMetaQuery::SummaryState CrosstabMetaQuery::GetRowSummaryState() { return GetSummaryState(RowEdge()); }
CrosstabMetaQuery::SummaryState CrosstabMetaQuery::GetColumnSummaryState() { return GetSummaryState(ColumnEdge()); }
void CrosstabMetaQuery::SetRowSummaries(int nState) { SetSummaries(RowEdge(), nState); }
void CrosstabMetaQuery::SetColumnSummaries(int nState) { SetSummaries(ColumnEdge(), nState); }

// Works out the state from the flags and is not const for a reason: it sets the innermost flag in
// each cell to 1, and reading a missing flag creates it as 0.
CrosstabMetaQuery::SummaryState CrosstabMetaQuery::GetSummaryState(Edge edge) {
    size_t nSum = 0;
    for (auto& pCell : m_cells) {
        // The innermost item is always summarized; the others and the
        // whole-edge total count.
        if (!edge.ids.empty()) pCell->itemFlags[edge.ids.back()] = 1;
        for (size_t i = 0; i + 1 < edge.ids.size(); ++i) nSum += pCell->itemFlags[edge.ids[i]] != 0 ? 1 : 0;
        nSum += (*pCell).*edge.pTotal != 0 ? 1 : 0;
    }
    // For two cells and an edge of three items, each cell can count two outer items and one total,
    // so 6 means all, 1 to 5 some and 0 none. Without cells the sum is 0, which gives NoSummaries.
    if (nSum == 0) return NoSummaries;
    // Each cell counts its outer items and its total: as many as the edge
    // has items, and its total alone when the edge is empty.
    return nSum == m_cells.size() * std::max<size_t>(edge.ids.size(), 1) ? AllSummaries : SomeSummaries;
}

void CrosstabMetaQuery::SetSummaries(Edge edge, int nState) {
    // SomeSummaries describes a mixture and cannot be applied, so it is ignored like an unknown
    // value.
    if (nState != NoSummaries && nState != AllSummaries) return;
    for (auto& pCell : m_cells) {
        SetDefaultSummaryAggregate(*pCell, nState);
        for (LONG nId : edge.ids) pCell->itemFlags[nId] = nState;
        // Overrides the loop above for the innermost item, which stays summarized even when
        // summaries are turned off.
        if (!edge.ids.empty()) pCell->itemFlags[edge.ids.back()] = 1;
        (*pCell).*edge.pTotal = nState;
    }
}

// Picks an aggregate just when summaries are turned on and the cell has none, so an earlier choice
// is kept. Numbers are summed and types 3 to 7 counted; for another type, such as 0 for a missing
// expression, the cell stays without one.
void CrosstabMetaQuery::SetDefaultSummaryAggregate(CrosstabCell& cell, int nState) const {
    if (nState != AllSummaries || cell.summaryAggregate != CellAggregate::None) return;
    const AtExpr* pExpr = cell.column.GetExpression();
    const int nType = pExpr != nullptr ? pExpr->GetDataType() : 0;
    if (nType == kTypeNumber)
        cell.summaryAggregate = CellAggregate::Sum;
    else if (nType >= kTypeString && nType <= kTypeInterval)
        cell.summaryAggregate = CellAggregate::Count;
}

// Chooses the cell's aggregates and, if the expression has none of its own, wraps it in one. The
// cases are tried in order: an existing single aggregate, then calculated placeholders and edited
// numbers, which get no aggregate, then a choice by type. An ordinary number column gets a sum,
// and type 1 or 3 to 8 a count.
void CrosstabMetaQuery::InitCellAggregate(AtExpr* pExpr, CrosstabCell& cell, BOOL bEdited) {
    if (pExpr == nullptr) return;
    if (pExpr->HasSingleAggregate()) {
        // An aggregate of its own: its codes, the expression as it is.
        const int nCode = AggregateCodeOf(pExpr->GetFirstToken());
        cell.cellAggregate = nCode;
        cell.summaryAggregate = nCode;
        return;
    }
    const ColumnInfoVisitor info(cell.column);
    int nType = pExpr->GetDataType();
    if ((info.IsPlaceHolder() && info.IsCalculation()) || (bEdited && nType == kTypeNumber)) {
        cell.cellAggregate = CellAggregate::None;
        cell.summaryAggregate = CellAggregate::None;
        return;
    }
    // For a placeholder the type comes from the placeholder itself; type 0 is treated as a string,
    // so the cell counts.
    if (info.IsPlaceHolder()) nType = info.GetDataType() != 0 ? info.GetDataType() : kTypeString;
    AtExprToken* pAggregate = nullptr;
    UINT nPrefix = 0;
    if (nType == kTypeNumber) {
        pAggregate = new AtExprAggrSum;
        cell.cellAggregate = cell.summaryAggregate = CellAggregate::Sum;
        if (!IsMultiByteEnabled()) nPrefix = IDS_METAQUERY_SUM_CELL_PREFIX;
    } else if (nType == 1 || (nType >= kTypeString && nType <= kTypeLastCountable)) {
        pAggregate = new AtExprAggrCount;
        cell.cellAggregate = cell.summaryAggregate = CellAggregate::Count;
        nPrefix = IDS_METAQUERY_COUNT_CELL_PREFIX;
    }
    // A placeholder has no expression of its own (it answers the shared
    // empty one): its cell takes the codes, and the aggregate is applied
    // to the columns bound to it when the crosstab is written.
    if (pAggregate == nullptr || info.IsPlaceHolder()) {
        // No expression took the token, so it is freed here. Deleting a null pointer, when no type
        // matched, does nothing.
        delete pAggregate;
        return;
    }
    // The prefix and a space go in front of the present name. With a multibyte language a sum gets
    // no prefix and keeps its name, while a count is still renamed.
    if (nPrefix != 0) pExpr->SetName(CString(ZelGetString(nPrefix)) + " " + pExpr->GetName());
    pExpr->WrapWith(pAggregate);
    pExpr->SetKind(AtExpr::KindCalculation);
}

void CrosstabMetaQuery::ReinitCellAggregate(AtExpr* pExpr, LONG nId, BOOL bEdited) {
    if (CrosstabCell* pCell = FindCell(nId)) InitCellAggregate(pExpr, *pCell, bEdited);
}

// ---------------------------------------------------------------- level flags and layout

std::vector<LONG> CrosstabMetaQuery::EdgeItemOrder() const {
    std::vector<LONG> order(m_columnItemIds);
    order.insert(order.end(), m_rowItemIds.begin(), m_rowItemIds.end());
    return order;
}

// For a column item 5, row items 8 and 9 and levels 1, 0, 1, the flags become 5:1, 8:0 and 9:1.
// Items beyond the end of levels get 0. The edges must be filled first, since they supply the ids.
void CrosstabMetaQuery::LoadCellLevelFlags() {
    const std::vector<LONG> order = EdgeItemOrder();
    for (auto& pCell : m_cells) {
        pCell->itemFlags.clear();
        for (size_t k = 0; k < order.size(); ++k) pCell->itemFlags[order[k]] = k < pCell->levels.size() ? pCell->levels[k] : 0;
    }
}

// The reverse of LoadCellLevelFlags: rebuilds levels to the current number of edge items, so edits
// of the edges since loading are taken in. A missing flag is stored as 0 and any nonzero one as 1.
void CrosstabMetaQuery::StoreCellLevelFlags() {
    const std::vector<LONG> order = EdgeItemOrder();
    const LONG nLastColumn = m_columnItemIds.empty() ? ColumnIds::Null : m_columnItemIds.back();
    const LONG nLastRow = m_rowItemIds.empty() ? ColumnIds::Null : m_rowItemIds.back();
    for (auto& pCell : m_cells) {
        pCell->levels.assign(order.size(), 0);
        for (size_t k = 0; k < order.size(); ++k) {
            const LONG nId = order[k];
            const auto flag = pCell->itemFlags.find(nId);
            // Each edge has its own innermost item, so up to two levels are forced to 1.
            const BOOL bInnermost = nId == nLastColumn || nId == nLastRow;
            pCell->levels[k] = bInnermost ? 1 : (flag != pCell->itemFlags.end() && flag->second != 0 ? 1 : 0);
        }
    }
}

void CrosstabMetaQuery::RefreshCellIds(std::vector<LONG>& ids) {
    // Takes out the ids placed by the previous call before adding the current ones, so repeated
    // calls do not pile up entries. An id that RemoveCell already took out is skipped by Erase.
    for (LONG nId : m_cellIds) Erase(m_placedIds, nId);
    m_cellIds.clear();
    for (const auto& pCell : m_cells) {
        m_cellIds.push_back(pCell->column.GetId());
        m_placedIds.push_back(pCell->column.GetId());
    }
    // The caller's list gets the ids in cell order, after what it already holds.
    ids.insert(ids.end(), m_cellIds.begin(), m_cellIds.end());
}

void CrosstabMetaQuery::RebuildEdgeGrouping() {
    m_edgeGroupingModel.Reset();
    // Column items are added and grouped before row items, and each item has to be in the model
    // before GetItem can find it.
    for (LONG nId : EdgeItemOrder()) {
        const GroupingItem item(GetColumn(nId));
        m_edgeGroupingModel.AddItem(item);
        m_edgeGroupingModel.GroupColumn(m_edgeGroupingModel.GetItem(nId));
    }
    std::vector<LONG> cellIds;
    RefreshCellIds(cellIds);
    // Cells hang on the innermost row item, or on the innermost column item when there are no
    // rows. With both edges empty they are added but associated with nothing.
    const LONG nLast = !m_rowItemIds.empty() ? m_rowItemIds.back()
                       : !m_columnItemIds.empty() ? m_columnItemIds.back()
                                                  : ColumnIds::Null;
    for (LONG nId : cellIds) {
        m_edgeGroupingModel.AddItem(GroupingItem(GetColumn(nId)));
        if (nLast != ColumnIds::Null)
            m_edgeGroupingModel.AssociateColumn(m_edgeGroupingModel.GetItem(nId), m_edgeGroupingModel.GetItem(nLast));
    }
}

// Gives the sort list one entry for each edge item, in edge order. An item already sorted keeps
// its direction, another gets 1.
void CrosstabMetaQuery::RebuildEdgeSorts() {
    MetaQuerySortList& sortList = GetSortList();
    std::vector<MetaQuerySortList::Entry> entries;
    for (LONG nId : EdgeItemOrder()) {
        // An id that stands on both edges is entered once, at its column position.
        if (std::any_of(entries.begin(), entries.end(), [nId](const auto& e) { return e.first == nId; })) continue;
        const int nKind = sortList.IndexOf(nId) >= 0 ? sortList.GetDirection(nId) : 1;
        entries.emplace_back(nId, nKind);
    }
    // Assigned last, because the loop still reads the old directions from the same list.
    sortList.Assign(entries);
}
