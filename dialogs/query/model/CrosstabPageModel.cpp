/*
 * Carries out the commands of a crosstab page on the meta-query's row, column and cell lists. A
 * column is either an item of a list or bound under a placeholder of one, and nearly every command
 * first finds out which, since the two are moved and removed in different ways. Adds, drops and
 * new calculations come down to Bind or Append, removals to Unbind or the list's own remove call,
 * and these mark the meta-query modified and tell the host. Commands that can change what the
 * lists hold end with UpdateCompleteness, which decides whether OK and the conversion are
 * available.
 */
#include "CrosstabPageModel.h"

#include <algorithm>

#include "AtExpr.h"
#include "ColumnMaking.h"
#include "CrosstabMetaQuery.h"
#include "dialogs/query/model/CatalogItemColumns.h"

namespace querydlg {

namespace {

// Query column data type of large binary values: never an edge item.
constexpr int kBlobType = 8;

}  // namespace

CrosstabPageModel::CrosstabPageModel(CrosstabMetaQuery& metaQuery, ICrosstabPageHost& host, bool bTemplate)
    : m_metaQuery(metaQuery), m_host(host), m_bTemplate(bTemplate) {
    // Cleared at the start, so that the flag afterwards reports layout changes made from here on.
    m_metaQuery.SetLayoutChanged(FALSE);
}

// ---------------------------------------------------------------- shown and left

void CrosstabPageModel::Activate() {
    // Counterpart of Leave, which stores the cell level flags again: what the page changes in
    // between reaches the meta-query's stored form through Leave.
    m_metaQuery.LoadCellLevelFlags();
    UpdateCompleteness();
}

void CrosstabPageModel::Leave() {
    m_metaQuery.RebuildEdgeGrouping();
    m_metaQuery.StoreCellLevelFlags();
}

// ---------------------------------------------------------------- summaries

int CrosstabPageModel::RowSummaryCheck() const { return EdgeSummaryCheck(m_metaQuery, CrosstabList::Rows); }
int CrosstabPageModel::ColumnSummaryCheck() const { return EdgeSummaryCheck(m_metaQuery, CrosstabList::Columns); }
int CrosstabPageModel::ClickRowSummaries(int nClickedState) {
    return ClickEdgeSummaries(m_metaQuery, CrosstabList::Rows, nClickedState);
}
int CrosstabPageModel::ClickColumnSummaries(int nClickedState) {
    return ClickEdgeSummaries(m_metaQuery, CrosstabList::Columns, nClickedState);
}

// ---------------------------------------------------------------- columns

Column CrosstabPageModel::ColumnOf(CrosstabList list, LONG nId) const {
    // The meta-query answers for columns it holds itself, whichever list they are in. A bound
    // column is not among them and has to be looked for under the placeholders of the given list.
    if (m_metaQuery.HasColumn(nId)) return m_metaQuery.GetColumn(nId);
    const Column placeholder = PlaceholderHolding(list, nId);
    if (placeholder.IsNull()) return GetNullColumn();
    for (const Column& bound : CrosstabColumnKind(placeholder).bound)
        if (bound.GetId() == nId) return bound;
    return GetNullColumn();
}

Column CrosstabPageModel::PlaceholderHolding(CrosstabList list, LONG nBoundId) const {
    for (LONG nId : Ids(list)) {
        const Column column = m_metaQuery.GetColumn(nId);
        const CrosstabColumnKind kind(column);
        // Calculated placeholders are passed over, so a column that is merely one of their
        // expansions has no holder here and comes back as null from ColumnOf.
        if (!kind.bPlaceholder) continue;
        for (const Column& bound : kind.bound)
            if (bound.GetId() == nBoundId) return column;
    }
    return GetNullColumn();
}

// Finds the placeholder that should take the column, or null. Without a target the whole list is
// searched from its start. With a target the search begins at that item and goes on to the end:
// for ids 10, 11, 12 and target 11, item 10 is never asked. A target that is not in this list is
// never reached, so the answer is null.
Column CrosstabPageModel::FindBindingPlaceholder(CrosstabList list, const Column& column, LONG nTargetId) const {
    const std::vector<LONG> ids = Ids(list);
    if (nTargetId != ColumnIds::Null && !m_metaQuery.HasColumn(nTargetId)) {
        // A bound column under a placeholder: that placeholder.
        const Column holder = PlaceholderHolding(list, nTargetId);
        // The search does not go on to later placeholders: if this one cannot take the column,
        // nothing binds.
        return !holder.IsNull() && holder.CanBind(column) ? holder : GetNullColumn();
    }
    bool bReached = nTargetId == ColumnIds::Null;
    for (LONG nId : ids) {
        bReached = bReached || nId == nTargetId;
        if (!bReached) continue;
        const Column candidate = m_metaQuery.GetColumn(nId);
        if (candidate.CanBind(column)) return candidate;
    }
    return GetNullColumn();
}

void CrosstabPageModel::Bind(const Column& placeholder, const Column& column) {
    placeholder.Bind(column);
    // Follows the binding, so that the calculated placeholders are expanded for a column that is
    // already in place.
    UpdateCalculatedPlaceholders(m_metaQuery, placeholder, column);
    Note(column);
}

void CrosstabPageModel::Unbind(const Column& placeholder, const Column& column) {
    placeholder.Unbind(column);
    // The null column tells the calculated placeholders to drop the expansions of a column that
    // has left.
    UpdateCalculatedPlaceholders(m_metaQuery, placeholder, GetNullColumn());
    Note(column);
}

void CrosstabPageModel::Note(const Column& column) {
    m_metaQuery.SetModified(TRUE);
    m_host.NoteColumnsChanged(ColumnList{column});
}

void CrosstabPageModel::Append(CrosstabList list, const Column& column, LONG nTargetId) {
    switch (list) {
        case CrosstabList::Rows: m_metaQuery.AddRowItem(column, -1); break;
        case CrosstabList::Columns: m_metaQuery.AddColumnItem(column, -1); break;
        case CrosstabList::Cells:
            // A new cell goes to the end first and is then moved to the target, provided the
            // target is itself a cell. The edges ignore the target and append.
            if (m_metaQuery.AddCell(column) && nTargetId != ColumnIds::Null && m_metaQuery.FindCell(nTargetId) != nullptr)
                m_metaQuery.MoveCell(column.GetId(), nTargetId);
            break;
    }
    m_metaQuery.SetLayoutChanged(TRUE);
    Note(column);
}

// Binds or appends each column in turn. Skipped columns are missing from pPlaced, so it can hold
// fewer ids than there were columns; the result tells whether at least one column was bound.
bool CrosstabPageModel::AddColumns(CrosstabList list, const ColumnList& columns, bool bBindingAllowed, LONG nTargetId,
                                   std::vector<LONG>* pPlaced) {
    bool bBound = false;
    for (const Column& column : columns) {
        const CrosstabColumnKind kind(column);
        // Placeholders are not placed through this path, neither into a list nor under another
        // placeholder.
        if (kind.IsAnyPlaceholder()) continue;
        if (list != CrosstabList::Cells && kind.nDataType == kBlobType) continue;
        // Searched again for each column, because binding the one before may have changed which
        // placeholder can still take another.
        const Column placeholder = bBindingAllowed ? FindBindingPlaceholder(list, column, nTargetId) : GetNullColumn();
        if (!placeholder.IsNull()) {
            Bind(placeholder, column);
            bBound = true;
        } else {
            Append(list, column, nTargetId);
        }
        if (pPlaced != nullptr) pPlaced->push_back(column.GetId());
    }
    UpdateCompleteness();
    return bBound;
}

bool CrosstabPageModel::CanAddCatalogItem(const AtNode& node) { return CanMakeColumnOfItem(node); }

std::vector<LONG> CrosstabPageModel::AddCatalogItems(CrosstabList list, const std::vector<AtNode*>& items, bool bDrop,
                                                     LONG nTargetId) {
    ColumnList columns;
    for (AtNode* pItem : items) {
        // Null items and items that yield no column are dropped, so the returned ids need not
        // match the items one to one.
        if (pItem == nullptr) continue;
        // A local data file's table joins the edit's own local tables, which
        // the inner query takes over only by OK: a Cancel leaves the query
        // as it was.
        const Column column = ColumnOfCatalogItem(*pItem, &m_metaQuery.GetQueryRoot());
        if (!column.IsNull()) columns.push_back(column);
    }
    // A button add binds always; a drop only onto an item.
    std::vector<LONG> ids;
    AddColumns(list, columns, !bDrop || nTargetId != ColumnIds::Null, nTargetId, &ids);
    return ids;
}

// ---------------------------------------------------------------- drags

void CrosstabPageModel::Drop(CrosstabList source, const std::vector<LONG>& ids, CrosstabList target, LONG nTargetId,
                             bool bCopy) {
    if (source == target && !bCopy) {
        MoveWithin(target, ids, nTargetId);
    } else {
        // The new columns are made before either list changes, while the source ids can still be
        // looked up.
        ColumnList made;
        for (LONG nId : ids) {
            const Column column = ColumnOf(source, nId);
            if (column.IsNull()) continue;
            made.push_back(bCopy ? DuplicateColumn(column) : CopyCrosstabColumn(column));
        }
        AddColumns(target, made, nTargetId != ColumnIds::Null, nTargetId);
        // A move is a copy in the target and the dragged columns' removal.
        if (!bCopy) RemoveColumns(source, ids);
    }
    // AddColumns has already updated the state, but before a move took the columns out of the
    // source, which can leave that list incomplete.
    UpdateCompleteness();
}

// Reorders items, binds them to a placeholder or takes bound columns out of one, within a single
// list. Each id is handled on its own, so one that cannot move does not stop the rest.
void CrosstabPageModel::MoveWithin(CrosstabList list, const std::vector<LONG>& ids, LONG nTargetId) {
    for (LONG nId : ids) {
        if (nId == nTargetId) continue;
        const Column dragged = ColumnOf(list, nId);
        if (dragged.IsNull() || CrosstabColumnKind(dragged).IsAnyPlaceholder()) continue;
        // True for an item of the list itself, false for a column bound under a placeholder.
        const bool bHeld = m_metaQuery.HasColumn(nId) && CrosstabListHolds(m_metaQuery, list, nId);
        // Columns bound in the cells are not moved within that list.
        if (!bHeld && list == CrosstabList::Cells) continue;
        const Column placeholder =
            nTargetId == ColumnIds::Null ? GetNullColumn() : FindBindingPlaceholder(list, dragged, nTargetId);
        // The search may have found a placeholder further down than the target. It counts only if
        // the target is that placeholder or a column bound under it. Dropping on plain column 11
        // when placeholder 12 could bind is therefore a reorder, not a binding.
        const bool bTargetBinds = !placeholder.IsNull() && (nTargetId == placeholder.GetId() || !m_metaQuery.HasColumn(nTargetId));
        if (bHeld) {
            if (bTargetBinds) {
                // The column that gets bound is a copy, so it has a new id and the dragged id is
                // no longer valid afterwards.
                const Column copy = CopyCrosstabColumn(dragged);
                RemoveColumns(list, {nId});
                Bind(placeholder, copy);
            } else if (list == CrosstabList::Rows) {
                m_metaQuery.MoveRowItem(nId, nTargetId);
            } else if (list == CrosstabList::Columns) {
                m_metaQuery.MoveColumnItem(nId, nTargetId);
            } else {
                m_metaQuery.MoveCell(nId, nTargetId);
            }
            m_metaQuery.SetModified(TRUE);
            continue;
        }
        // A bound column leaves its placeholder.
        const Column holder = PlaceholderHolding(list, nId);
        // Dropped on no item, the column becomes an item of its own at the end of the edge.
        if (nTargetId == ColumnIds::Null) {
            const Column copy = CopyCrosstabColumn(dragged);
            Unbind(holder, dragged);
            Append(list, copy, ColumnIds::Null);
        } else if (bTargetBinds || (!placeholder.IsNull() && placeholder == holder)) {
            const Column copy = CopyCrosstabColumn(dragged);
            Unbind(holder, dragged);
            Bind(placeholder, copy);
        }
    }
}

// ---------------------------------------------------------------- Remove

void CrosstabPageModel::Remove(CrosstabList list, const std::vector<LONG>& ids) {
    RemoveColumns(list, ids);
    UpdateCompleteness();
}

// Leaves the completeness state to the caller, because Drop and MoveWithin still have work to do
// after it.
void CrosstabPageModel::RemoveColumns(CrosstabList list, const std::vector<LONG>& ids) {
    for (LONG nId : ids) {
        const Column column = ColumnOf(list, nId);
        if (column.IsNull()) continue;
        if (m_metaQuery.HasColumn(nId)) {
            // A placeholder itself stays in its list; what can be removed is the columns bound to
            // it.
            if (CrosstabColumnKind(column).IsAnyPlaceholder()) continue;
            switch (list) {
                case CrosstabList::Rows: m_metaQuery.RemoveRowItem(nId); break;
                case CrosstabList::Columns: m_metaQuery.RemoveColumnItem(nId); break;
                case CrosstabList::Cells: m_metaQuery.RemoveCell(nId); break;
            }
            m_metaQuery.SetLayoutChanged(TRUE);
            Note(column);
        } else {
            // The holder cannot be null: a column the meta-query does not hold was found by
            // ColumnOf through this same search.
            Unbind(PlaceholderHolding(list, nId), column);
        }
    }
}

// ---------------------------------------------------------------- dialogs

void CrosstabPageModel::NewCalculation(const std::vector<AtNode*>& catalogSelection) {
    m_metaQuery.SetModified(TRUE);
    std::unique_ptr<AtExpr> pStart;
    // A single selected catalog item becomes the starting expression; with none or several the
    // editor starts from null.
    if (catalogSelection.size() == 1) {
        if (auto* pItem = dynamic_cast<AtExpr*>(catalogSelection.front()); pItem != nullptr)
            pStart.reset(MakeItemExpression(pItem));
    }
    // The host merely borrows the start expression, which is still owned here, and gives back one
    // that the page owns. Null means that no calculation was made.
    std::unique_ptr<AtExpr> pExpr = m_host.RunNewCalculation(pStart.get());
    if (pExpr) {
        // If no placement is chosen, the finished expression is discarded with its owner.
        if (const std::optional<CalculationPlacement> placement = m_host.AskPlacement()) {
            pExpr->UpdateKind();
            // The column takes over the expression, so pExpr must not be used from here on.
            const Column column(pExpr.release(), "", FALSE);
            const CrosstabList list = *placement == CalculationPlacement::Cells  ? CrosstabList::Cells
                                      : *placement == CalculationPlacement::Rows ? CrosstabList::Rows
                                                                                 : CrosstabList::Columns;
            // No target is given, so the first placeholder of the list that can bind the
            // calculation gets it, and it is appended when there is none.
            const Column placeholder = FindBindingPlaceholder(list, column, ColumnIds::Null);
            if (!placeholder.IsNull())
                Bind(placeholder, column);
            else
                Append(list, column, ColumnIds::Null);
        }
    }
    UpdateCompleteness();
}

void CrosstabPageModel::EditDefinition(CrosstabList list, LONG nId) {
    const Column column = ColumnOf(list, nId);
    // When the host answers false, neither the flags nor the cell's aggregates are touched.
    if (column.IsNull() || !m_host.RunEditDefinition(column)) return;
    m_metaQuery.SetModified(TRUE);
    m_metaQuery.SetDefinitionsChanged(TRUE);
    // A cell takes the aggregates of its new definition.
    if (list == CrosstabList::Cells) m_metaQuery.ReinitCellAggregate(column.GetExpression(), nId, TRUE);
    m_host.NoteColumnsChanged(ColumnList{column});
}

void CrosstabPageModel::Advanced() {
    if (!CanOpenAdvanced()) return;
    // The grouping and the cell level flags are written back first, so that the dialog works on
    // the page's current state. They are loaded again below because the dialog may have changed
    // them.
    Leave();
    if (!m_host.RunAdvanced(m_metaQuery)) return;
    m_metaQuery.SetModified(TRUE);
    m_metaQuery.LoadCellLevelFlags();
}

void CrosstabPageModel::Summarization(LONG nCellId) {
    const CrosstabCell* pCell = m_metaQuery.FindCell(nCellId);
    // An id that names no cell, such as that of an edge item, is ignored.
    if (pCell == nullptr) return;
    if (m_host.RunSummarization(m_metaQuery, pCell->column)) m_metaQuery.SetModified(TRUE);
}

void CrosstabPageModel::Convert() {
    // Relies on the state left by the last UpdateCompleteness and does not check the lists again.
    if (!m_bTemplate && m_bConvertEnabled) m_host.PostConversion();
}

// ---------------------------------------------------------------- states

int CrosstabPageModel::Slots(CrosstabList list) const {
    // Counts the real columns of a list. One plain column, one option and a placeholder with two
    // bound columns give 3; a placeholder with nothing bound adds 0.
    int nSlots = 0;
    for (LONG nId : Ids(list)) {
        const CrosstabColumnKind kind(m_metaQuery.GetColumn(nId));
        // Options are left out before the placeholder test, so columns bound to them do not count
        // either.
        if (kind.bOption) continue;
        nSlots += kind.IsAnyPlaceholder() ? static_cast<int>(kind.bound.size()) : 1;
    }
    return nSlots;
}

bool CrosstabPageModel::HasUnboundDirectPlaceholder(CrosstabList list) const {
    for (LONG nId : Ids(list)) {
        const CrosstabColumnKind kind(m_metaQuery.GetColumn(nId));
        // Calculated placeholders and those not marked direct may stay empty without holding up
        // the edit.
        if (kind.bPlaceholder && kind.bDirect && kind.bound.empty()) return true;
    }
    return false;
}

bool CrosstabPageModel::IsComplete() const {
    if (Ids(CrosstabList::Rows).empty() || Ids(CrosstabList::Cells).empty()) return false;
    // A list can have items and still hold no column, for instance when its one item is an empty
    // placeholder.
    if (Slots(CrosstabList::Rows) == 0 || Slots(CrosstabList::Cells) == 0) return false;
    // The column edge may be empty, but no list may keep a placeholder
    // of a direct column waiting for its column.
    return !HasUnboundDirectPlaceholder(CrosstabList::Rows) && !HasUnboundDirectPlaceholder(CrosstabList::Cells) &&
           !HasUnboundDirectPlaceholder(CrosstabList::Columns);
}

bool CrosstabPageModel::CanOpenAdvanced() const {
    // Asks for less than IsComplete: items in the rows and cells are enough, whether or not they
    // are filled.
    return !m_bTemplate && !Ids(CrosstabList::Rows).empty() && !Ids(CrosstabList::Cells).empty();
}

void CrosstabPageModel::UpdateCompleteness() {
    // One result drives both the OK button and the conversion, so the two cannot disagree.
    m_bConvertEnabled = IsComplete();
    m_host.EnableOK(m_bConvertEnabled);
}

CrosstabPageButtons CrosstabPageModel::ButtonsFor(const std::vector<AtNode*>& catalogSelection, CrosstabList list,
                                                  const std::vector<LONG>& selectedIds) const {
    CrosstabPageButtons buttons;
    // The test for an empty selection is needed because all_of answers true for an empty range,
    // which would enable Add with nothing selected.
    buttons.bAdd = !catalogSelection.empty() &&
                   std::all_of(catalogSelection.begin(), catalogSelection.end(),
                               [](const AtNode* p) { return p != nullptr && CanAddCatalogItem(*p); });
    if (selectedIds.empty()) return buttons;
    // A single blocked column turns off all three commands for the whole selection, so a mixed
    // selection of columns and placeholders can do nothing.
    bool bBlocked = false;
    bool bSummarizable = selectedIds.size() == 1;
    for (LONG nId : selectedIds) {
        const Column column = ColumnOf(list, nId);
        const CrosstabColumnKind kind(column);
        // A column under a calculated placeholder is one of its expansions.
        const Column holder = m_metaQuery.HasColumn(nId) ? GetNullColumn() : PlaceholderHolding(list, nId);
        if (column.IsNull() || kind.IsAnyPlaceholder() || (!m_metaQuery.HasColumn(nId) && holder.IsNull()))
            bBlocked = true;
        // A linked column can still be removed or edited, but it has no summarization of its own
        // to set.
        const bool bLinked = !kind.IsAnyPlaceholder() && !column.GetLinkedColumn().IsNull();
        if (kind.bOption || bLinked) bSummarizable = false;
    }
    buttons.bRemove = !bBlocked;
    buttons.bEditDefinition = !bBlocked && selectedIds.size() == 1;
    buttons.bSummarization = list == CrosstabList::Cells && bSummarizable && !bBlocked;
    // A selection in one of the lists takes precedence: Add is off even if suitable catalog items
    // are selected as well.
    buttons.bAdd = false;
    return buttons;
}

}  // namespace querydlg
