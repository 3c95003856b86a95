/*
 * Carries out drops and totals clicks directly on a crosstab meta-query held by reference, so the
 * page keeps no state of its own. A drop resolves the dragged ids to columns, picks one of five
 * tree pairs, and reports which trees to fill again and which columns changed edge. Drops and
 * totals clicks set the modified flag first, so it is set even when a drop then moves nothing.
 */
#include "dialogs/query/model/SnapshotCrosstabPageModel.h"

#include "CrosstabMetaQuery.h"

namespace querydlg {

namespace {

// Keeps the order of the ids and skips those the meta-query does not hold, so a stale id in a drag
// is ignored and the rest still move.
ColumnList ColumnsOf(const CrosstabMetaQuery& metaQuery, const std::vector<LONG>& ids) {
    ColumnList columns;
    for (LONG nId : ids)
        if (metaQuery.HasColumn(nId)) columns.push_back(metaQuery.GetColumn(nId));
    return columns;
}

}  // namespace

SnapshotCrosstabPageModel::SnapshotCrosstabPageModel(CrosstabMetaQuery& metaQuery) : m_metaQuery(metaQuery) {}

CrosstabDropResult SnapshotCrosstabPageModel::Drop(CrosstabTree source, CrosstabTree target,
                                                   const std::vector<LONG>& dragged, LONG nTargetId) {
    m_metaQuery.SetModified(TRUE);
    CrosstabDropResult result;
    // Resolved before any removal: a move between the edges takes the columns off one edge first
    // and then adds them to the other from this list, with no second lookup by id.
    const ColumnList columns = ColumnsOf(m_metaQuery, dragged);
    if (columns.empty()) return result;
    using T = CrosstabTree;
    if (source == T::ColumnEdge && target == T::ColumnEdge) {
        m_metaQuery.MoveColumnItems(columns, nTargetId);
        // A reorder within one tree leaves the change set empty, since no column changed its role;
        // the refill list alone tells the page what to show again.
        result.refill = {T::ColumnEdge};
    } else if (source == T::RowEdge && target == T::RowEdge) {
        m_metaQuery.MoveRowItems(columns, nTargetId);
        result.refill = {T::RowEdge};
    } else if (source == T::Cells && target == T::Cells) {
        m_metaQuery.MoveCells(columns, nTargetId);
        result.refill = {T::Cells};
    } else if (source == T::ColumnEdge && target == T::RowEdge) {
        // Taken off its edge first: taking it off after adding it would
        // take the column out of the meta-query.
        for (const Column& column : columns) m_metaQuery.RemoveColumnItem(column.GetId());
        for (const Column& column : columns) m_metaQuery.AddRowItem(column, nTargetId);
        result.refill = {T::RowEdge, T::ColumnEdge};
        result.changes.changed = columns;
    } else if (source == T::RowEdge && target == T::ColumnEdge) {
        for (const Column& column : columns) m_metaQuery.RemoveRowItem(column.GetId());
        for (const Column& column : columns) m_metaQuery.AddColumnItem(column, nTargetId);
        result.refill = {T::ColumnEdge, T::RowEdge};
        result.changes.changed = columns;
    } else {
        // Cells onto an edge or edge items onto the cells: nothing moves.
        return result;
    }
    result.bHandled = true;
    return result;
}

int SnapshotCrosstabPageModel::ClickRowTotals(int nShownState) {
    m_metaQuery.SetModified(TRUE);
    // A shown 2 (mixed) becomes 0, while 0 and 1 pass through, so the meta-query is set to off or
    // on for these boxes and not to mixed.
    const int nState = nShownState == kTotalsMixed ? 0 : nShownState;
    m_metaQuery.SetRowSummaries(nState);
    // The Profile page builds its query again after a change of the edges.
    m_metaQuery.SetRebuildFlag(TRUE);
    return nState;
}

int SnapshotCrosstabPageModel::ClickColumnTotals(int nShownState) {
    m_metaQuery.SetModified(TRUE);
    const int nState = nShownState == kTotalsMixed ? 0 : nShownState;
    m_metaQuery.SetColumnSummaries(nState);
    return nState;
}

int SnapshotCrosstabPageModel::GetRowTotalsState() { return m_metaQuery.GetRowSummaryState(); }

int SnapshotCrosstabPageModel::GetColumnTotalsState() { return m_metaQuery.GetColumnSummaryState(); }

// The column edge is not tested: one row item and one cell are enough, even with no column item.
bool SnapshotCrosstabPageModel::IsComplete() const {
    return !m_metaQuery.GetRowItemIds().empty() && !m_metaQuery.GetCells().empty();
}

}  // namespace querydlg
