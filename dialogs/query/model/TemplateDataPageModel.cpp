/*
 * Edits the columns of a list meta-query that may hold placeholders: adds, copies, moves, marks
 * and removes them, and works out the buttons for a selection. Removal depends on a usage check
 * over both filters and the other columns' calculations. The adding and removing methods answer
 * with a change set, through which the caller learns what came or went.
 */
#include "dialogs/query/model/TemplateDataPageModel.h"

#include <algorithm>

#include "AtExpr.h"
#include "Cloning.h"
#include "ColumnKinds.h"
#include "ColumnVisitors.h"
#include "ListMetaQuery.h"
#include "MetaQueryParts.h"
#include "dialogs/query/model/PageColumnEdits.h"

namespace querydlg {

namespace {

// A copy made in memory for a new column.
constexpr int kCloneInProcess = 2;

// An unset filter comes in as null and refers to nothing. Otherwise the references are collected
// from the expression and compared by column id.
bool RefersTo(const AtExpr* pExpression, LONG nId) {
    if (pExpression == nullptr) return false;
    ColumnList references;
    CollectColumnReferences(pExpression, references);
    return std::any_of(references.begin(), references.end(), [nId](const Column& c) { return c.GetId() == nId; });
}

}  // namespace

TemplateDataPageModel::TemplateDataPageModel(ListMetaQuery& metaQuery, bool bListReport)
    : m_metaQuery(metaQuery), m_bListReport(bListReport) {}

// The filters are asked first, then every other column that is a calculation. The column itself is
// passed over, so its own definition does not count as a use.
bool TemplateDataPageModel::IsInUse(LONG nId) const {
    const QueryFilterSet& filters = m_metaQuery.GetFilterSet();
    if (RefersTo(filters.GetFilter(FilterKind::Detail), nId) || RefersTo(filters.GetFilter(FilterKind::Summary), nId))
        return true;
    const Column target = m_metaQuery.GetColumn(nId);
    std::vector<LONG> ids;
    m_metaQuery.GetColumnIds(ids);
    for (LONG nOther : ids) {
        if (nOther == nId) continue;
        const Column other = m_metaQuery.GetColumn(nOther);
        if (ColumnInfoVisitor(other).IsCalculation() && CalcPlaceHolder::UsesColumn(other, target)) return true;
    }
    return false;
}

TemplateDataButtons TemplateDataPageModel::GetButtons(const std::vector<LONG>& selected) {
    TemplateDataButtons buttons;
    buttons.bNewPlaceholder = true;
    buttons.bNewCalculation = true;
    if (!selected.empty()) {
        buttons.bMark = true;
        buttons.bEdit = selected.size() == 1;
    }
    std::vector<LONG> ids;
    m_metaQuery.GetColumnIds(ids);
    // Conversion is offered for a list report with at least two columns, whatever is selected.
    buttons.bConvert = m_bListReport && ids.size() > 1;
    if (!selected.empty()) {
        m_metaQuery.SetModified(TRUE);
        // One column in use blocks the whole selection. The check does not leave out the other
        // selected columns: with a calculation and the column it uses both selected, the used one
        // still counts as in use and removal is refused.
        buttons.bRemove = std::none_of(selected.begin(), selected.end(), [this](LONG nId) { return IsInUse(nId); });
    }
    return buttons;
}

void TemplateDataPageModel::ToggleMarks(const std::vector<LONG>& selected) { ToggleColumnMarks(m_metaQuery, selected); }

ColumnChangeSet TemplateDataPageModel::Remove(const std::vector<LONG>& selected) {
    m_metaQuery.SetModified(TRUE);
    // The usage check runs again at the time of removal, because a filter or calculation may have
    // begun to use a column since the buttons were last worked out.
    if (selected.empty() || !GetButtons(selected).bRemove) return ColumnChangeSet();
    return DeleteColumns(m_metaQuery, selected);
}

ColumnChangeSet TemplateDataPageModel::AddPlaceholder(const Column& placeholder) {
    m_metaQuery.SetModified(TRUE);
    m_metaQuery.InsertColumn(placeholder, ColumnIds::Null);
    return ColumnChangeSet::Added(placeholder);
}

ColumnChangeSet TemplateDataPageModel::AddCalculation(std::unique_ptr<AtExpr> pExpression, const CString& name) {
    // Works from the change set, since the new column's id is known only after the helper has made
    // it.
    ColumnChangeSet changes = AddCalculatedColumn(m_metaQuery, std::move(pExpression), name);
    // A calculation made here is marked at once.
    for (const Column& column : changes.added) m_metaQuery.MarkColumn(column.GetId());
    return changes;
}

ColumnChangeSet TemplateDataPageModel::CopyColumns(const std::vector<LONG>& selected) {
    m_metaQuery.SetModified(TRUE);
    ColumnChangeSet changes;
    for (LONG nId : selected) {
        if (!m_metaQuery.HasColumn(nId)) continue;
        const Column column = m_metaQuery.GetColumn(nId);
        const ColumnInfoVisitor info(column);
        Column copy;
        // A calculation is copied by cloning its expression, so that the copy and the source do
        // not share one tree. Any other column is built anew from its name, prompt text, data type
        // and flags.
        if (info.IsCalculation()) {
            auto* pExpression = static_cast<AtExpr*>(Clone(column.GetExpression(), kCloneInProcess));
            // A failed clone skips this column alone; it is neither inserted nor recorded, and the
            // loop goes on.
            if (pExpression == nullptr) continue;
            copy = Column(pExpression, info.GetName(), TRUE);
        } else {
            copy = Column(info.GetName(), info.GetPromptText(), info.GetDataType(), info.IsDirectColumn(),
                          info.IsSingleValued(), info.IsPlaceHolderOption());
        }
        m_metaQuery.InsertColumn(copy, ColumnIds::Null);
        // Recorded after the insertion, so the change set lists just the columns that went in.
        changes.added.push_back(copy);
    }
    return changes;
}

void TemplateDataPageModel::MoveColumns(const std::vector<LONG>& selected, LONG nBeforeId) {
    m_metaQuery.SetModified(TRUE);
    // Moving one at a time before the same anchor keeps the order of the selection: 3 and 4 moved
    // before 9 give 3, 9 and then 3, 4, 9. The anchor itself is skipped when it is among the
    // selected columns, so it stays in place for the others.
    for (LONG nId : selected)
        if (nId != nBeforeId && m_metaQuery.HasColumn(nId)) m_metaQuery.MoveColumn(nId, nBeforeId);
}

}  // namespace querydlg
