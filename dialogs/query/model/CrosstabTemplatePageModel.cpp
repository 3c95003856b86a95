/*
 * Edits the rows, columns and cells of a crosstab template, where an item can be a placeholder
 * that calculations refer to. Items enter a list through Append and leave it through
 * RemoveFromList, both of which flag the layout as changed, and the host is told of columns added,
 * changed or removed. Removing a placeholder takes the calculations over it along, while moving or
 * editing it points them at its successor. Adding, dropping and removing end in
 * UpdateCompleteness, which sets OK and Convert. Activate loads the cells' level flags and Leave
 * stores them.
 */
#include "CrosstabTemplatePageModel.h"

#include <algorithm>

#include "AtExpr.h"
#include "AtExprTokenFactory.h"
#include "ColumnMaking.h"
#include "CrosstabMetaQuery.h"
#include "ExprTokenEdits.h"
#include "ExprTokenIds.h"
#include "dialogs/query/model/PlaceholderColumnEdit.h"

namespace querydlg {

namespace {

// Looks only at the expression's own tokens, so a calculation that reaches the column through
// another calculation does not count. A column without an expression refers to nothing.
bool RefersTo(const Column& calculation, const Column& column) {
    const AtExpr* pExpr = calculation.GetExpression();
    if (pExpr == nullptr) return false;
    for (const AtExprToken* pToken : pExpr->GetTokens())
        if (ColumnOfReference(ValueOfToken(pToken)) == column) return true;
    return false;
}

}  // namespace

CrosstabTemplatePageModel::CrosstabTemplatePageModel(CrosstabMetaQuery& metaQuery, ICrosstabTemplateHost& host)
    : m_metaQuery(metaQuery), m_host(host) {}

void CrosstabTemplatePageModel::Activate() { m_metaQuery.LoadCellLevelFlags(); }

void CrosstabTemplatePageModel::Leave() {
    m_metaQuery.RebuildEdgeGrouping();
    m_metaQuery.RebuildEdgeSorts();
    m_metaQuery.StoreCellLevelFlags();
}

int CrosstabTemplatePageModel::RowTotalsCheck() const { return EdgeSummaryCheck(m_metaQuery, CrosstabList::Rows); }
int CrosstabTemplatePageModel::ColumnTotalsCheck() const {
    return EdgeSummaryCheck(m_metaQuery, CrosstabList::Columns);
}
int CrosstabTemplatePageModel::ClickRowTotals(int nClickedState) {
    return ClickEdgeSummaries(m_metaQuery, CrosstabList::Rows, nClickedState);
}
int CrosstabTemplatePageModel::ClickColumnTotals(int nClickedState) {
    return ClickEdgeSummaries(m_metaQuery, CrosstabList::Columns, nClickedState);
}

void CrosstabTemplatePageModel::Append(CrosstabList list, const Column& column, LONG nBeforeId) {
    switch (list) {
        case CrosstabList::Rows: m_metaQuery.AddRowItem(column, nBeforeId); break;
        case CrosstabList::Columns: m_metaQuery.AddColumnItem(column, nBeforeId); break;
        case CrosstabList::Cells:
            m_metaQuery.AddCell(column);
            // AddCell takes no position, so the new cell is moved afterwards. With a null id, or
            // one that is not a cell, it stays where AddCell put it.
            if (nBeforeId != ColumnIds::Null && m_metaQuery.FindCell(nBeforeId) != nullptr)
                m_metaQuery.MoveCell(column.GetId(), nBeforeId);
            break;
    }
    m_metaQuery.SetLayoutChanged(TRUE);
    m_host.ColumnsChanged(ColumnChange::Added, column);
}

void CrosstabTemplatePageModel::AddFromTemplate(ItemTemplate source, CrosstabList target) {
    m_metaQuery.SetModified(TRUE);
    if (source == ItemTemplate::Placeholder) {
        // The null column stands for a new placeholder, whereas Edit passes the existing one. An
        // empty result adds nothing.
        if (std::optional<Column> placeholder = m_host.RunPlaceholderEdit(GetNullColumn()))
            Append(target, *placeholder, ColumnIds::Null);
    } else if (std::unique_ptr<AtExpr> pExpr = m_host.RunNewCalculation()) {
        // Has to run while pExpr still holds the expression: release() below hands the raw pointer
        // to the Column and leaves pExpr null.
        pExpr->UpdateKind();
        // The name entered in the editor stays on the expression.
        Append(target, Column(pExpr.release(), CString(), FALSE), ColumnIds::Null);
    }
    UpdateCompleteness();
}

// Goes through the whole column table, not just the three lists, and rewrites the expressions in
// place.
void CrosstabTemplatePageModel::Repoint(const Column& from, const Column& to) {
    for (const auto& entry : m_metaQuery.GetColumnTable()) {
        AtExpr* pExpr = entry.second.GetExpression();
        if (pExpr == nullptr || pExpr == GetEmptyExpression()) continue;
        bool bChanged = false;
        const auto& tokens = pExpr->GetTokens();
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (ColumnOfReference(ValueOfToken(tokens[i])) != from) continue;
            // The new token carries the body of the column, not its id. Tokens are replaced one
            // for one, so the index still fits the list afterwards.
            ReplaceExprToken(*pExpr, i, CreateExprTokenFromValue(TokId::AtValue,
                                                                 ExprTokenValue(ExprTokenValue::ColumnHandle, to.GetBody())));
            bChanged = true;
        }
        // Parsed once, after the last replacement: a calculation that names the column twice gets
        // two new tokens but one Parse and one notice.
        if (bChanged) {
            pExpr->Parse();
            m_host.ColumnsChanged(ColumnChange::Changed, entry.second);
        }
    }
}

void CrosstabTemplatePageModel::Drop(CrosstabList source, const std::vector<LONG>& ids, CrosstabList target,
                                     LONG nTargetId, bool bCopy) {
    m_metaQuery.SetModified(TRUE);
    // Within one list the columns themselves are moved, so references to them need no change and
    // the host gets no notice.
    if (source == target) {
        ColumnList columns;
        for (LONG nId : ids)
            if (m_metaQuery.HasColumn(nId)) columns.push_back(m_metaQuery.GetColumn(nId));
        if (target == CrosstabList::Rows)
            m_metaQuery.MoveRowItems(columns, nTargetId);
        else if (target == CrosstabList::Columns)
            m_metaQuery.MoveColumnItems(columns, nTargetId);
        else
            m_metaQuery.MoveCells(columns, nTargetId);
    } else {
        // Between lists a copy is inserted even for a move. The host then hears Added for the
        // copy, Changed for the calculations over the original, and Removed for the original, in
        // that order.
        for (LONG nId : ids) {
            if (!m_metaQuery.HasColumn(nId) || !CrosstabListHolds(m_metaQuery, source, nId)) continue;
            const Column dragged = m_metaQuery.GetColumn(nId);
            const Column copy = CopyCrosstabColumn(dragged);
            Append(target, copy, nTargetId);
            if (bCopy) continue;
            // A move keeps what refers to the item: the calculations take
            // the copy in its place before the item leaves its edge.
            Repoint(dragged, copy);
            // Passing false leaves the calculations alone, since by now they refer to the copy and
            // must not go with the original.
            RemoveOne(source, nId, false);
        }
    }
    UpdateCompleteness();
}

void CrosstabTemplatePageModel::RemoveFromList(CrosstabList list, LONG nId) {
    switch (list) {
        case CrosstabList::Rows: m_metaQuery.RemoveRowItem(nId); break;
        case CrosstabList::Columns: m_metaQuery.RemoveColumnItem(nId); break;
        case CrosstabList::Cells: m_metaQuery.RemoveCell(nId); break;
    }
    m_metaQuery.SetLayoutChanged(TRUE);
}

void CrosstabTemplatePageModel::RemoveOne(CrosstabList list, LONG nId, bool bWithDependants) {
    if (!m_metaQuery.HasColumn(nId)) return;
    // Fetched before the removal, because both the search for dependants and the final notice
    // still need the column.
    const Column column = m_metaQuery.GetColumn(nId);
    // Only a placeholder takes its calculations along. All three lists are searched, as a
    // calculation over a placeholder in the rows may well be a cell. Each dependant is reported
    // before the placeholder itself.
    if (bWithDependants && CrosstabColumnKind(column).bPlaceholder) {
        for (CrosstabList edge : {CrosstabList::Rows, CrosstabList::Columns, CrosstabList::Cells}) {
            for (LONG nOther : Ids(edge)) {
                if (nOther == nId) continue;
                const Column other = m_metaQuery.GetColumn(nOther);
                if (!RefersTo(other, column)) continue;
                RemoveFromList(edge, nOther);
                m_host.ColumnsChanged(ColumnChange::Removed, other);
            }
        }
    }
    RemoveFromList(list, nId);
    m_host.ColumnsChanged(ColumnChange::Removed, column);
}

void CrosstabTemplatePageModel::Remove(CrosstabList list, const std::vector<LONG>& ids) {
    m_metaQuery.SetModified(TRUE);
    // Removing a placeholder can take out a calculation that is also among the ids; RemoveOne
    // skips an id that is no longer in the column table when its turn comes.
    for (LONG nId : ids) RemoveOne(list, nId, true);
    UpdateCompleteness();
}

void CrosstabTemplatePageModel::Edit(CrosstabList list, LONG nId) {
    m_metaQuery.SetModified(TRUE);
    if (!m_metaQuery.HasColumn(nId) || !CrosstabListHolds(m_metaQuery, list, nId)) return;
    const Column column = m_metaQuery.GetColumn(nId);
    if (!CrosstabColumnKind(column).bPlaceholder) {
        if (m_host.RunEditDefinition(column)) m_host.ColumnsChanged(ColumnChange::Changed, column);
        return;
    }
    // Cancel gives nothing and ends the edit. After OK the body decides: the same body needs no
    // replacement and gets only the final notice, while a new one also reports every calculation
    // that ReplacePlaceholder hands back. No item enters or leaves a list, so completeness is not
    // worked out again.
    const std::optional<Column> edited = m_host.RunPlaceholderEdit(column);
    if (!edited) return;
    // The new placeholder takes the old one's place under the same id; the
    // calculations over it follow it to its new body.
    if (edited->GetBody() != column.GetBody())
        for (const Column& changed : ReplacePlaceholder(m_metaQuery, *edited))
            m_host.ColumnsChanged(ColumnChange::Changed, changed);
    m_host.ColumnsChanged(ColumnChange::Changed, *edited);
}

void CrosstabTemplatePageModel::Convert() {
    // Relies on the flag from the last UpdateCompleteness, not on the lists themselves, so a
    // change to the lists has to be followed by that call.
    if (m_bConvertEnabled) m_host.PostConversion();
}

// The column edge may be empty: one row item and one cell are enough.
bool CrosstabTemplatePageModel::IsComplete() const {
    return !Ids(CrosstabList::Rows).empty() && !Ids(CrosstabList::Cells).empty();
}

void CrosstabTemplatePageModel::UpdateCompleteness() {
    m_bConvertEnabled = IsComplete();
    m_host.EnableOK(m_bConvertEnabled);
}

}  // namespace querydlg
