#include "view/commands/DataDefinitionCommand.h"

#include "view/ViewCommandTarget.h"
#include "view/commands/QueryEditCommands.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "Cloning.h"
#include "ZelTextIds.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <memory>

namespace {

// The archive mode of in-memory copies that stay in this process.
constexpr int kCloneInProcess = 2;

std::vector<ReportQColMediator> ColumnsOf(AtRepObj& object) {
    QMedList list;
    object.CollectColumnMediators(list, FALSE, 0);
    std::vector<ReportQColMediator> columns;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) columns.push_back(*list.MediatorAt(pos));
    return columns;
}

// The six values the placeholder dialog edits of a described column.
struct PlaceholderValues {
    CString name;    // the database name the template's query described
    CString prompt;  // the alias
    int type = 0;
    BOOL optional = FALSE;
    BOOL multiple = FALSE;
    BOOL option = FALSE;

    static PlaceholderValues Of(const AtQCol& column) {
        return {column.GetDatabaseName(), column.GetAlias(), column.GetDescribedType(), column.IsIndirect(),
                column.IsMultiValued(), column.GetPlaceholderOption()};
    }
    void ApplyTo(AtQCol& column) const {
        column.SetDatabaseName(name.GetString());
        column.SetAlias(prompt.GetString());
        column.SetDescribedType(type);
        column.SetIndirect(optional);
        column.SetMultiValued(multiple);
        column.SetPlaceholderOption(option);
    }
    bool operator==(const PlaceholderValues& other) const {
        return name == other.name && prompt == other.prompt && type == other.type && optional == other.optional &&
               multiple == other.multiple && option == other.option;
    }
};

// Another column of the query carries the name, in any letter case.
bool IsNameTaken(AtQuery& query, const AtQCol& column, const CString& name) {
    CObList& columns = query.GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = static_cast<AtQCol*>(columns.GetNext(pos));
        if (pOther != &column && pOther->GetName().CompareNoCase(name) == 0) return true;
    }
    return false;
}

// The placeholder dialog over the column until its name is free; the
// column is written only inside the undo step.
void EditPlaceholder(const ViewCommandTarget& target, ISelectionCommandHost& host, AtQCol& column, AtQuery& query,
                     ReportQueryMediator& frame) {
    const PlaceholderValues before = PlaceholderValues::Of(column);
    PlaceholderValues after = before;
    for (;;) {
        if (!host.EditPlaceholder(column, query)) {
            before.ApplyTo(column);
            return;
        }
        after = PlaceholderValues::Of(column);
        if (after.name.CompareNoCase(before.name) == 0 || !IsNameTaken(query, column, after.name)) break;
        host.ShowInformation(IDS_DATADEF_NAME_TAKEN, before.name);
    }
    // The step holds the column as it was.
    before.ApplyTo(column);
    if (before == after) return;
    target.PushUndo(IDS_UNDO_DATA_DEFINITION, TRUE);
    after.ApplyTo(column);
    frame.Invalidate(TRUE);
    target.Report().RefreshChildren();
    target.UpdateAllViews();
}

// What the data definition dialog changes of a column: its expression and
// the level its summary is computed at.
struct ColumnDefinition {
    std::unique_ptr<AtExpr> pExpression;
    int nGrouping = 0;
    int nLevel = 0;

    static ColumnDefinition Of(const AtQCol& column) {
        ColumnDefinition definition;
        if (column.GetExpression() != nullptr)
            definition.pExpression.reset(static_cast<AtExpr*>(Clone(column.GetExpression(), kCloneInProcess)));
        definition.nGrouping = column.GetGroupingKind();
        definition.nLevel = column.GetLevel();
        return definition;
    }
    // Into the column: a summary associated with its level, or left on the
    // rows it is computed from.
    void ApplyTo(AtQCol& column, AtQuery& query) const {
        if (pExpression) column.SetExpression(static_cast<AtExpr*>(Clone(pExpression.get(), kCloneInProcess)), TRUE);
        if (nGrouping == QColGrouping::Associated) query.AssociateColumn(&column, nLevel);
        else if (nGrouping == QColGrouping::Detail && column.GetGroupingKind() != QColGrouping::Detail)
            query.UngroupColumn(&column, TRUE);
    }
};

void EditExpression(const ViewCommandTarget& target, ISelectionCommandHost& host, AtQCol& column, AtQuery& query,
                    ReportQueryMediator& frame, bool bInner) {
    const ColumnDefinition before = ColumnDefinition::Of(column);
    ReportQueryMediator bound;
    bound.SetQuery(&query);
    if (!host.EditColumnDefinition(column, bound)) return;
    const ColumnDefinition after = ColumnDefinition::Of(column);
    // The step holds the column as it was, the redo list stays.
    before.ApplyTo(column, query);
    target.PushUndo(IDS_UNDO_DATA_DEFINITION, FALSE);
    after.ApplyTo(column, query);
    if (bInner) frame.Invalidate(TRUE);
    target.Report().RefreshChildren();
    target.Selection().Clear();
    target.UpdateAllViews();
}

}  // namespace

bool IsDataDefinitionCommand(UINT nCommand) {
    return nCommand == kCommandDataDefinition || nCommand == kCommandDataDefinitionMenu;
}

bool CanEditDataDefinition(const ViewCommandTarget& target) { return viewcmd::IsDataDefinitionEnabled(target); }

void EditDataDefinition(const ViewCommandTarget& target, ISelectionCommandHost& host) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return;
    const std::vector<ReportQColMediator> columns = ColumnsOf(*objects.front());
    ReportQueryMediator* pFrame = SelectedQueryFrame(target);
    if (columns.empty() || pFrame == nullptr || pFrame->GetQuery() == nullptr) return;
    const ReportQColMediator& shown = columns.front();
    AtQCol* pColumn = shown.GetQCol();
    if (pColumn == nullptr) return;
    AtQuery* pQuery = pFrame->GetQuery();
    // A crosstab's column that stands for one of its inner list query is
    // defined there.
    bool bInner = false;
    if (pFrame->IsXtabQuery() && shown.IsAssociatedInCrosstab(*pFrame)) {
        ReportQColMediator associated;
        shown.GetAssociatedColumn(associated);
        const ReportQueryMediator inner = pFrame->GetInnerQueryMediator();
        if (associated.GetQCol() != nullptr && inner.GetQuery() != nullptr) {
            pColumn = associated.GetQCol();
            pQuery = inner.GetQuery();
            bInner = true;
        }
    }
    if (pColumn->IsDescribedColumn()) EditPlaceholder(target, host, *pColumn, *pQuery, *pFrame);
    else EditExpression(target, host, *pColumn, *pQuery, *pFrame, bInner);
}
