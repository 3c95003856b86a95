/*
 * Applies commands to the columns behind the selected objects: wrapping them in a database
 * function, adding summaries, editing a column's definition, and switching the query's snapshot
 * and retrieval settings. RunSelectionCommand and GetSelectionCommandState dispatch by number, and
 * both sides find the query through SelectedQueryFrame, so the first selected object decides which
 * query is meant. Functions, summaries and the snapshot switch push the undo step first, then
 * change the model, then update the views. Editing a definition records its step only after the
 * dialog, and the retrieval switch records none.
 */
#include "view/commands/SelectionCommands.h"

#include "view/commands/DataDefinitionCommand.h"
#include "view/commands/SelectionSummaryLayout.h"
#include "view/ViewCommandTarget.h"

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtExprUserFunctionToken.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "CFunctionDefinitionHolder.h"
#include "Cloning.h"
#include "ExprTypes.h"
#include "ZelTextIds.h"
#include "ZelStrings.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>

namespace {

// The archive mode of in-memory copies that stay in this process.
constexpr int kCloneInProcess = 2;

// The mediators are copied out by value, because the list that collected them ends with this
// function. An object without columns gives an empty vector.
std::vector<ReportQColMediator> ColumnsOf(AtRepObj& object) {
    QMedList list;
    object.CollectColumnMediators(list, FALSE, 1);
    std::vector<ReportQColMediator> columns;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        columns.push_back(*list.MediatorAt(pos));
        list.GetNext(pos);
    }
    return columns;
}

// The column mediators of every selected object, in selection order,
// duplicates kept.
std::vector<ReportQColMediator> SelectedColumns(const ViewCommandTarget& target) {
    // Two selected objects on one column give two entries, so EditSelectedColumnDefinition then
    // counts two columns and refuses.
    std::vector<ReportQColMediator> columns;
    for (AtRepObj* pObject : target.SelectedObjects()) {
        std::vector<ReportQColMediator> own = ColumnsOf(*pObject);
        columns.insert(columns.end(), own.begin(), own.end());
    }
    return columns;
}

// An unbound column fits no mask, and the test for it comes first so that its data type is not
// asked for. Callers that accept any type test bit 1 of the mask themselves.
bool Fits(const ReportQColMediator& column, WORD wMask) {
    return column.IsBound() && IsTypeInMask(column.GetDataType(), wMask) != 0;
}

CFunctionDefinitionHolder* LookUpFunction(ISelectionCommandHost& host, UINT nFunctionNameId) {
    return host.LookupDatabaseFunction(CString(ZelGetString(nFunctionNameId)));
}

// Takes null, so that conditions which test this first may use the pointer after it.
bool IsListQueryFrame(const ReportQueryMediator* pFrame) { return pFrame != nullptr && pFrame->IsPowerQuery(); }

// The objects a summary works on, in selection order: a column title
// stands for its column's object, which is listed once.
std::vector<AtRepObj*> SummaryTargets(const ViewCommandTarget& target, bool bOneColumnOnly) {
    std::vector<AtRepObj*> targets;
    auto add = [&](AtRepObj* pObject) {
        if (pObject != nullptr && std::find(targets.begin(), targets.end(), pObject) == targets.end())
            targets.push_back(pObject);
    };
    for (AtRepObj* pObject : target.SelectedObjects()) {
        // The count is taken on the selected object itself, for a title before it is exchanged for
        // its column's object. Callers therefore have to count the columns of the result again.
        if (bOneColumnOnly && ColumnsOf(*pObject).size() != 1) continue;
        if (auto* pTitle = dynamic_cast<AtTitleFr*>(pObject)) {
            AtTitledEntry* pEntry = pTitle->GetTitledEntry();
            add(pEntry != nullptr ? pEntry->GetEntryObject() : nullptr);
        } else {
            targets.push_back(pObject);
        }
    }
    return targets;
}

void AddSummariesOf(const ViewCommandTarget& target, ReportQueryMediator& frame, AtTextFr& text,
                    const ReportQColMediator& column, const AtExprToken& aggregate) {
    // A column whose type the aggregate does not take is passed over without a message, so in a
    // mixed selection the other columns still get their summary.
    if (!Fits(column, aggregate.GetArgType(0))) return;
    SelectionSummaryLayout layout(text, column);
    frame.AddSummaryColumns(layout, column, &aggregate);
    (void)target;
}

// With Ctrl and one column: the column's data definition. The step is
// recorded only when the dialog changed the column, with the old
// expression in its snapshot.
void EditDefinitionOf(const ViewCommandTarget& target, ISelectionCommandHost& host, const ReportQColMediator& column) {
    ReportQueryMediator* pFrame = SelectedQueryFrame(target);
    if (pFrame == nullptr || column.GetQCol() == nullptr) return;
    AtQCol* pColumn = column.GetQCol();
    // A mediator of its own, so that the crosstab's inner query can be put in below without
    // touching the one the report uses.
    ReportQueryMediator query;
    query.SetQuery(pFrame->GetQuery());
    // In a crosstab a column that stands for another of the inner list
    // query is edited there, and the crosstab is built again afterwards.
    bool bResetCrosstab = false;
    if (pFrame->IsXtabQuery() && column.IsAssociatedInCrosstab(*pFrame)) {
        ReportQColMediator associated;
        column.GetAssociatedColumn(associated);
        ReportQueryMediator inner = pFrame->GetInnerQueryMediator();
        // A column that is associated with itself is edited where it is; only a different one in
        // an inner list query is exchanged, together with the query the dialog gets.
        if (associated.IsBound() && associated != column && inner.IsPowerQuery()) {
            pColumn = associated.GetQCol();
            query.SetQuery(inner.GetQuery());
            bResetCrosstab = true;
        }
    }
    // Copied before the dialog, which changes the column in place. When the dialog is cancelled,
    // the pointer frees the copy and no undo step appears.
    std::unique_ptr<AtExpr> pOld(static_cast<AtExpr*>(Clone(pColumn->GetExpression(), kCloneInProcess)));
    if (!host.EditColumnDefinition(*pColumn, query)) return;
    auto* pNew = static_cast<AtExpr*>(Clone(pColumn->GetExpression(), kCloneInProcess));
    // The old expression goes back in just for the moment the undo step is taken, then the new one
    // replaces it. If A was edited to B, the column holds A at PushUndo and B afterwards. Without
    // the exchange the step would hold B, and undo would change nothing.
    pColumn->SetExpression(pOld.release(), TRUE);
    target.PushUndo(IDS_UNDO_DATA_DEFINITION, FALSE);
    pColumn->SetExpression(pNew, TRUE);
    // The crosstab is built from the inner query, so its own results are out of date once a column
    // there has changed.
    if (bResetCrosstab) pFrame->Invalidate(TRUE);
    target.Selection().Clear();
    target.UpdateAllViews(kHintRebuild);
}

}  // namespace

const std::vector<SelectionFunctionCommand>& SelectionFunctionCommands() {
    // Built at the first call and shared afterwards. Recognising, enabling and running all walk
    // this table, so one row adds a function to all three.
    static const std::vector<SelectionFunctionCommand> commands = {
        {41009, IDS_FUNCTION_NAME_ABS, IDS_UNDO_FUNCTION_ABS},
        {41055, IDS_FUNCTION_NAME_UPPER, IDS_UNDO_FUNCTION_UPPER},
        {41056, IDS_FUNCTION_NAME_LOWER, IDS_UNDO_FUNCTION_LOWER},
        {41066, IDS_FUNCTION_NAME_LENGTH, IDS_UNDO_FUNCTION_LENGTH},
        {41065, IDS_FUNCTION_NAME_TRIM, IDS_UNDO_FUNCTION_TRIM},
        {41059, IDS_FUNCTION_NAME_LTRIM, IDS_UNDO_FUNCTION_LTRIM},
        {41067, IDS_FUNCTION_NAME_RTRIM, IDS_UNDO_FUNCTION_RTRIM},
    };
    return commands;
}

ReportQueryMediator* SelectedQueryFrame(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    // With several objects selected, the queries of the later ones are not looked at. The result
    // can be null, and callers have to test it.
    AtRepObj* pStart = objects.empty() ? static_cast<AtRepObj*>(&target.Report()) : objects.front();
    return pStart->FindQueryMediator();
}

// ---- database functions ----

bool IsSelectionFunctionCommand(UINT nCommand) {
    for (const SelectionFunctionCommand& c : SelectionFunctionCommands())
        if (c.nCommand == nCommand) return true;
    return false;
}

// Each selected object must refer to at least one column, yet a single column of fitting type is
// enough. With two columns of which one fits, the command is enabled and ApplyFunctionToSelected
// wraps only that one.
bool CanApplyFunctionToSelection(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nFunctionNameId) {
    ReportQueryMediator* pFrame = SelectedQueryFrame(target);
    if (!IsListQueryFrame(pFrame) || pFrame->HasRemoteSnapshot()) return false;
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return false;
    std::vector<ReportQColMediator> columns;
    for (AtRepObj* pObject : objects) {
        std::vector<ReportQColMediator> own = ColumnsOf(*pObject);
        if (own.empty()) return false;
        columns.insert(columns.end(), own.begin(), own.end());
    }
    CFunctionDefinitionHolder* pDefinition = LookUpFunction(host, nFunctionNameId);
    if (pDefinition == nullptr) return false;
    const WORD wMask = pDefinition->GetArgumentType(0, FALSE);
    // Bit 1 of the mask means that any type is accepted, so the columns' types are not tested.
    if ((wMask & 1) != 0) return true;
    return std::any_of(columns.begin(), columns.end(), [&](const ReportQColMediator& c) { return Fits(c, wMask); });
}

void EditSelectedColumnDefinition(const ViewCommandTarget& target, ISelectionCommandHost& host) {
    const std::vector<ReportQColMediator> columns = SelectedColumns(target);
    // No column at all gets the same message as two or more.
    if (columns.size() == 1)
        EditDefinitionOf(target, host, columns.front());
    else
        host.ShowStopMessage(IDS_SELECT_ONE_DATA_COLUMN);
}

void ApplyFunctionToSelected(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nFunctionNameId,
                             UINT nUndoTextId) {
    // Tested before the function is looked up, so editing the definition does not depend on the
    // database having the function.
    if (target.IsCtrlDown()) {
        EditSelectedColumnDefinition(target, host);
        return;
    }
    const std::vector<ReportQColMediator> columns = SelectedColumns(target);
    CFunctionDefinitionHolder* pDefinition = LookUpFunction(host, nFunctionNameId);
    if (pDefinition == nullptr) return;
    const WORD wMask = pDefinition->GetArgumentType(0, FALSE);
    const bool bAny = (wMask & 1) != 0;
    // Comes after the lookup, so an unknown function leaves no empty undo step, and before the
    // first column is wrapped, so one step takes back all of them.
    target.PushUndo(nUndoTextId, TRUE);
    for (const ReportQColMediator& column : columns) {
        if (column.GetQCol() == nullptr || !(bAny || Fits(column, wMask))) continue;
        // Each column gets a token of its own, as the columns' expressions must not share one.
        column.GetQCol()->WrapInFunction(new AtExprUserFunctionToken(pDefinition));
    }
    target.UpdateAllViews(kHintRebuild);
}

void RunSelectionFunctionCommand(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nCommand) {
    for (const SelectionFunctionCommand& c : SelectionFunctionCommands())
        if (c.nCommand == nCommand) ApplyFunctionToSelected(target, host, c.nFunctionNameId, c.nUndoTextId);
}

// ---- summaries ----

bool IsSummaryCommand(UINT nCommand) { return MakeSummaryToken(nCommand) != nullptr; }

// The one list of summary commands: IsSummaryCommand only asks whether a token comes back and
// drops it. The caller owns the token; null means that the number is not a summary.
std::unique_ptr<AtExprToken> MakeSummaryToken(UINT nCommand) {
    switch (nCommand) {
        case kCommandSummarySum: return std::make_unique<AtExprAggrSum>();
        case kCommandSummaryMin: return std::make_unique<AtExprAggrMin>();
        case kCommandSummaryMax: return std::make_unique<AtExprAggrMax>();
        case kCommandSummaryAvg: return std::make_unique<AtExprAggrAvg>();
        case kCommandSummaryCount: return std::make_unique<AtExprAggrCount>();
        case kCommandSummaryPercentage: return std::make_unique<AtExprAggrPercentage>();
        case kCommandSummaryPercentile: return std::make_unique<AtExprAggrPercentile>();
        case kCommandSummaryRank: return std::make_unique<AtExprAggrRank>();
        default: return nullptr;
    }
}

bool SelectionHasNonDetailText(const ViewCommandTarget& target) {
    for (AtRepObj* pObject : target.SelectedObjects()) {
        if (dynamic_cast<AtTextFr*>(pObject) == nullptr) continue;
        AtRepObj* pBand = nullptr;
        // Starts as FALSE, so a text frame for which FindBand sets nothing counts as outside the
        // detail. Objects other than text frames are not considered.
        BOOL bDetail = FALSE;
        pObject->FindBand(pBand, bDetail, nullptr);
        if (!bDetail) return true;
    }
    return false;
}

bool CanApplyAggregate(const ViewCommandTarget& target, const AtExprToken& aggregate) {
    ReportQueryMediator* pFrame = SelectedQueryFrame(target);
    if (!IsListQueryFrame(pFrame) || !target.HasSelection()) return false;
    // The report's query is tested apart from the selected one, so a remote snapshot on the report
    // rules out summaries in its subreports too.
    ReportQueryMediator* pReportQuery = target.Report().FindQueryMediator();
    if (pReportQuery != nullptr && pReportQuery->HasRemoteSnapshot()) return false;
    for (AtRepObj* pObject : target.SelectedObjects()) {
        if (dynamic_cast<AtTextFr*>(pObject) == nullptr) continue;
        const std::vector<ReportQColMediator> columns = ColumnsOf(*pObject);
        // If the first text frame shows two columns, the command is disabled even when the next
        // one shows a single fitting column.
        if (columns.size() != 1) return false;
        // The first text frame decides.
        return Fits(columns.front(), aggregate.GetArgType(0));
    }
    return false;
}

bool IsSummaryCommandEnabled(const ViewCommandTarget& target, UINT nCommand) {
    std::unique_ptr<AtExprToken> pToken = MakeSummaryToken(nCommand);
    if (pToken == nullptr) return false;
    // Percentage, percentile and rank may sit beside group and fixed bands.
    const bool bPlainAggregate = nCommand != kCommandSummaryPercentage && nCommand != kCommandSummaryPercentile &&
                                 nCommand != kCommandSummaryRank;
    // A sum is therefore disabled as soon as one selected text stands outside the detail, while a
    // rank goes on to the type test below.
    if (bPlainAggregate && SelectionHasNonDetailText(target)) return false;
    return CanApplyAggregate(target, *pToken);
}

void ApplyAggregateToSelected(const ViewCommandTarget& target, const AtExprToken& aggregate, BOOL bRecordUndo) {
    ReportQueryMediator* pFrame = SelectedQueryFrame(target);
    if (pFrame == nullptr) return;
    // With bRecordUndo FALSE no step is pushed, and the caller must have recorded one if the
    // change is to be undone.
    if (bRecordUndo) target.PushUndo(IDS_UNDO_ADD_SUMMARY, TRUE);
    for (AtRepObj* pObject : SummaryTargets(target, false)) {
        auto* pText = dynamic_cast<AtTextFr*>(pObject);
        if (pText == nullptr) continue;
        const std::vector<ReportQColMediator> columns = ColumnsOf(*pText);
        // Counted on the text frame that gets the summary, which for a selected title is not the
        // object that was selected. Frames with no column or several are passed over.
        if (columns.size() == 1) AddSummariesOf(target, *pFrame, *pText, columns.front(), aggregate);
    }
    target.UpdateAllViews(kHintRebuild);
}

void SummarizeSelection(const ViewCommandTarget& target, ISelectionCommandHost& host) {
    ReportQueryMediator* pFrame = SelectedQueryFrame(target);
    if (pFrame == nullptr) return;
    const std::vector<AtRepObj*> targets = SummaryTargets(target, true);
    // refs owns the references and columns only points at them for the dialog. Each one is
    // allocated separately, so the pointers stay valid while refs grows, and refs must live until
    // ChooseSummary returns.
    std::vector<std::unique_ptr<AtQRef>> refs;
    std::vector<AtQRef*> columns;
    for (AtRepObj* pObject : targets) {
        const std::vector<ReportQColMediator> own = ColumnsOf(*pObject);
        // A title passed the one-column test with its own columns; the object that took its place
        // is tested here.
        if (own.size() != 1 || own.front().GetQCol() == nullptr) continue;
        refs.push_back(std::make_unique<AtQRef>(own.front().GetQCol()));
        columns.push_back(refs.back().get());
    }
    std::unique_ptr<AtExprToken> pAggregate(host.ChooseSummary(columns));
    // Cancelling leaves before the undo step, so nothing is recorded.
    if (pAggregate == nullptr) return;
    target.PushUndo(IDS_UNDO_ADD_SUMMARY, TRUE);
    // Goes over the same targets as were offered to the dialog, and the one chosen aggregate
    // serves them all. Targets that are not text frames are offered but get no summary.
    for (AtRepObj* pObject : targets) {
        auto* pText = dynamic_cast<AtTextFr*>(pObject);
        if (pText == nullptr) continue;
        const std::vector<ReportQColMediator> own = ColumnsOf(*pText);
        if (!own.empty()) AddSummariesOf(target, *pFrame, *pText, own.front(), *pAggregate);
    }
    target.UpdateAllViews(kHintRebuild);
}

void RunSummaryCommand(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nCommand) {
    std::unique_ptr<AtExprToken> pToken = MakeSummaryToken(nCommand);
    // Also ends the command for a number that is not a summary, before Ctrl is looked at.
    if (pToken == nullptr) return;
    // Percentile and rank have no dialog variant.
    if (target.IsCtrlDown() && nCommand != kCommandSummaryPercentile && nCommand != kCommandSummaryRank) {
        SummarizeSelection(target, host);
        return;
    }
    ApplyAggregateToSelected(target, *pToken, TRUE);
}

// ---- form grouping and the data source ----

CommandState GetFormGroupingState(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    CommandState state;
    if (objects.empty()) return state;
    if (objects.size() == 1) {
        AtRepObj* pParent = objects.front()->GetParent();
        // A single object shows the command checked, and it can be used only if the object has
        // children to give to its parent.
        state.bEnabled = pParent != nullptr && objects.front()->HasChildrenFor(pParent);
        state.bChecked = true;
        return state;
    }
    AtRepObj* pParent = objects.front()->GetParent();
    // Several objects can be grouped only inside one form frame. If two stand in one form and a
    // third in another, the command is disabled.
    state.bEnabled = pParent != nullptr && pParent->IsFormFrame() &&
                     std::all_of(objects.begin(), objects.end(), [&](AtRepObj* p) { return p->GetParent() == pParent; });
    return state;
}

CommandState GetDataSourceSnapshotState(const ViewCommandTarget& target, ISelectionCommandHost& host) {
    ReportQueryMediator* pFrame = SelectedQueryFrame(target);
    CommandState state;
    // IsListQueryFrame has to stand before IsColumnListFixed, since it stops the condition when
    // there is no query. The check mark is worked out separately, so a disabled command can still
    // be checked.
    state.bEnabled = !host.IsDetachedFromCatalog() && target.Document().IsLayoutEditAllowed() &&
                     IsListQueryFrame(pFrame) && !pFrame->IsColumnListFixed();
    state.bChecked = pFrame != nullptr && pFrame->GetQuery() != nullptr &&
                     pFrame->GetDataSourceKind() == kDataSourceLocalSnapshot;
    return state;
}

void ToggleDataSourceSnapshot(const ViewCommandTarget& target, ISelectionCommandHost& host) {
    ReportQueryMediator* pFrame = SelectedQueryFrame(target);
    if (pFrame == nullptr || pFrame->GetQuery() == nullptr) return;
    target.PushUndo(IDS_UNDO_DATA_SOURCE, TRUE);
    // Any kind other than the local snapshot becomes the snapshot, and the snapshot becomes 0. The
    // earlier kind is not remembered: a query of kind 4 switched twice ends at 0, and only undo
    // brings 4 back.
    const int nKind = pFrame->GetDataSourceKind() == kDataSourceLocalSnapshot ? 0 : kDataSourceLocalSnapshot;
    pFrame->SetDataSourceKind(nKind, FALSE);
    target.Report().RefreshChildren();
    target.UpdateAllViews(kHintRebuild);
    // Uses the new kind, but asks for the remote snapshot only now, after the change.
    host.SetQueryStateIcon(nKind, pFrame->HasRemoteSnapshot());
}

CommandState GetRetrievalSwitchState(const ViewCommandTarget& target) {
    ReportQueryMediator* pFrame = SelectedQueryFrame(target);
    CommandState state;
    // The null test inside IsListQueryFrame again protects the call after it.
    state.bEnabled = IsListQueryFrame(pFrame) && !pFrame->IsColumnListFixed() && target.Document().IsLayoutEditAllowed();
    state.bChecked = pFrame != nullptr && pFrame->GetBoundQuery() != nullptr && pFrame->GetRetrievalFlag();
    return state;
}

void ToggleRetrievalSwitch(const ViewCommandTarget& target) {
    ReportQueryMediator* pFrame = SelectedQueryFrame(target);
    if (!IsListQueryFrame(pFrame)) return;
    // Only the switch changes: no undo step is pushed and no view is updated, so the document has
    // to be marked modified by hand for the setting to be saved.
    pFrame->SetRetrievalFlag(!pFrame->GetRetrievalFlag());
    target.Document().SetModifiedFlag(TRUE);
}

// ---- the whole family ----

bool IsSelectionCommand(UINT nCommand) {
    // The form grouping command is not part of this family; GetFormGroupingState is called on its
    // own.
    return IsSelectionFunctionCommand(nCommand) || IsSummaryCommand(nCommand) || nCommand == kCommandDataSourceSnapshot ||
           nCommand == kCommandRetrievalSwitch || IsDataDefinitionCommand(nCommand);
}

CommandState GetSelectionCommandState(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nCommand) {
    CommandState state;
    if (nCommand == kCommandDataSourceSnapshot) return GetDataSourceSnapshotState(target, host);
    if (nCommand == kCommandRetrievalSwitch) return GetRetrievalSwitchState(target);
    if (IsDataDefinitionCommand(nCommand)) {
        state.bEnabled = CanEditDataDefinition(target);
        return state;
    }
    if (IsSummaryCommand(nCommand)) {
        state.bEnabled = IsSummaryCommandEnabled(target, nCommand);
        return state;
    }
    // A number that no row matches leaves the state as it was constructed.
    for (const SelectionFunctionCommand& c : SelectionFunctionCommands())
        if (c.nCommand == nCommand) state.bEnabled = CanApplyFunctionToSelection(target, host, c.nFunctionNameId);
    return state;
}

// Does not test the command's state, so the caller asks GetSelectionCommandState first. A number
// outside the family falls to the last branch, where no table row matches and nothing happens.
void RunSelectionCommand(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nCommand) {
    if (nCommand == kCommandDataSourceSnapshot)
        ToggleDataSourceSnapshot(target, host);
    else if (nCommand == kCommandRetrievalSwitch)
        ToggleRetrievalSwitch(target);
    else if (IsDataDefinitionCommand(nCommand))
        EditDataDefinition(target, host);
    else if (IsSummaryCommand(nCommand))
        RunSummaryCommand(target, host, nCommand);
    else
        RunSelectionFunctionCommand(target, host, nCommand);
}
