// The report view's commands on what is selected: wrap the selected data
// columns in a database function (or, with Ctrl and one column, edit that
// column's definition), add summaries of the selected columns to the query
// and the layout (or, with Ctrl, choose the summary in the summary dialog),
// the state of the form grouping command, the switch of the selected query
// frame's data source between the database and its local snapshot, and the
// switch of its retrieval (off: an update of the view does not run it).
//
// The selected query frame is the query mediator of the first selected
// object (the nearest one up its parents that holds a query), or the
// report's when nothing is selected.
//
// The handlers keep no state; what they need of dialogs, messages and the
// status bar comes through ISelectionCommandHost, which the window layer
// supplies. User-interface thread only.
#pragma once

#include "wintypes.h"

#include <memory>
#include <vector>

class AtExprToken;
class AtQCol;
class AtQuery;
class AtQRef;
class AtRepObj;
class AtTextFr;
class CFunctionDefinitionHolder;
class CString;
class ReportQueryMediator;
class ViewCommandTarget;

// ---- command numbers ----
// The seven function commands, each with the text id that names its
// database function and its undo text id.
struct SelectionFunctionCommand {
    UINT nCommand;
    UINT nFunctionNameId;
    UINT nUndoTextId;
};
const std::vector<SelectionFunctionCommand>& SelectionFunctionCommands();

constexpr UINT kCommandSummarySum = 41063;
constexpr UINT kCommandSummaryMin = 41058;
constexpr UINT kCommandSummaryMax = 41057;
constexpr UINT kCommandSummaryAvg = 41011;
constexpr UINT kCommandSummaryCount = 41061;
constexpr UINT kCommandSummaryPercentage = 41008;
constexpr UINT kCommandSummaryPercentile = 41060;
constexpr UINT kCommandSummaryRank = 41062;
constexpr UINT kCommandFormGrouping = 41071;
constexpr UINT kCommandDataSourceSnapshot = 41072;
constexpr UINT kCommandRetrievalSwitch = 41041;

// The data-source kind of a query that reads its local snapshot.
constexpr int kDataSourceLocalSnapshot = 2;

// What the commands need of the windows.
class ISelectionCommandHost {
public:
    virtual ~ISelectionCommandHost() = default;
    // The definition of the database function of that name in the
    // application's function table (not owned); null when it has none.
    virtual CFunctionDefinitionHolder* LookupDatabaseFunction(const CString& name) = 0;
    // The column's data definition dialog over its query; TRUE on OK, when
    // the column holds the expression the user made.
    virtual BOOL EditColumnDefinition(AtQCol& column, ReportQueryMediator& query) = 0;
    // The summary dialog over the columns; the aggregate chosen (the
    // caller owns it) on OK, null when cancelled.
    virtual AtExprToken* ChooseSummary(const std::vector<AtQRef*>& columns) = 0;
    // A described column's placeholder dialog over the column, which it
    // writes on OK (TRUE); the query the column belongs to.
    virtual BOOL EditPlaceholder(AtQCol& column, AtQuery& query) = 0;
    // A message box with the stop icon.
    virtual void ShowStopMessage(UINT nTextId) = 0;
    // A message box with the information icon, the text's %1 the insert.
    virtual void ShowInformation(UINT nTextId, const CString& insert) = 0;
    // The report is not bound to its catalog any more.
    virtual BOOL IsDetachedFromCatalog() = 0;
    // The status bar's query-state icon after the data source changed.
    virtual void SetQueryStateIcon(int nDataSourceKind, BOOL bRemoteSnapshot) = 0;
};

// The selected query frame; null when neither the first selected object
// nor the report holds a query.
ReportQueryMediator* SelectedQueryFrame(const ViewCommandTarget& target);

// ---- database functions ----
bool IsSelectionFunctionCommand(UINT nCommand);
// A list query without a remote snapshot, every selected object showing a
// column, the function known by the name of the text, and its first
// argument taking any type or the type of one selected column.
bool CanApplyFunctionToSelection(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nFunctionNameId);
// Wraps each selected column whose type fits the function's first argument
// in it, one undo step for all. With Ctrl and one column: that column's
// definition dialog; with Ctrl and any other number: a stop message.
void ApplyFunctionToSelected(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nFunctionNameId,
                             UINT nUndoTextId);
void RunSelectionFunctionCommand(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nCommand);
// The one selected column's definition dialog (Query > Data Definition);
// a stop message for any other number of columns.
void EditSelectedColumnDefinition(const ViewCommandTarget& target, ISelectionCommandHost& host);

// ---- summaries ----
bool IsSummaryCommand(UINT nCommand);
// A new aggregate token of the command's kind (null for another command).
std::unique_ptr<AtExprToken> MakeSummaryToken(UINT nCommand);
// A selected text frame outside the detail rows of a list frame (in a group
// band, a header or footer band, or in no list at all).
bool SelectionHasNonDetailText(const ViewCommandTarget& target);
// A list query, a selection, no remote snapshot of the report's query, and
// the selected text frames each showing one column, the first of which
// fits the aggregate's first argument.
bool CanApplyAggregate(const ViewCommandTarget& target, const AtExprToken& aggregate);
bool IsSummaryCommandEnabled(const ViewCommandTarget& target, UINT nCommand);
// Adds the aggregate's summaries of every selected column that fits it (a
// column title stands for its column's object); bRecordUndo records one
// step first (the report wizard applies its Sum without one).
void ApplyAggregateToSelected(const ViewCommandTarget& target, const AtExprToken& aggregate, BOOL bRecordUndo);
// The summary dialog over the selected columns; on OK one undo step and
// the chosen aggregate's summaries.
void SummarizeSelection(const ViewCommandTarget& target, ISelectionCommandHost& host);
void RunSummaryCommand(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nCommand);

// ---- form grouping and the data source ----
struct CommandState {
    bool bEnabled = false;
    bool bChecked = false;
};
CommandState GetFormGroupingState(const ViewCommandTarget& target);
CommandState GetDataSourceSnapshotState(const ViewCommandTarget& target, ISelectionCommandHost& host);
void ToggleDataSourceSnapshot(const ViewCommandTarget& target, ISelectionCommandHost& host);
// Enabled for a list or grouped query frame whose column list is not fixed
// while the layout may change; checked while its retrieval is on.
CommandState GetRetrievalSwitchState(const ViewCommandTarget& target);
// The retrieval switched over, with no undo step and no update (the next
// update runs the query or not as the switch says); the report is marked
// changed, as the switch is saved with it.
void ToggleRetrievalSwitch(const ViewCommandTarget& target);

// ---- the whole family, for the window layer ----
bool IsSelectionCommand(UINT nCommand);
CommandState GetSelectionCommandState(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nCommand);
void RunSelectionCommand(const ViewCommandTarget& target, ISelectionCommandHost& host, UINT nCommand);
