// The report view's insert commands: each makes one new layout object of
// its kind in a default size and hands it to a placing tool, which becomes
// the view's tool; the object lands in the report when the user clicks or
// drags a rectangle on the page (the tool records the undo step then). The
// sub-object commands insert the same kinds and give each new object a
// query of its own.
//
// With Ctrl held a main insert command opens the Insert Other dialog
// instead. The usage features and the status bar's prompt are the window
// layer's: it reads them from the command's row.
//
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

class ReportViewInput;

enum class InsertKind { FormFrame, ListFrame, TextFrame, Rectangle, ColumnSpacer, Bitmap, Graph, Ole, Calculation };

// One main insert command.
struct InsertCommand {
    UINT nCommand;
    InsertKind kind;
    SIZE size;        // logical units (0.1 mm)
    UINT nCursorId;   // shown while the object can be placed
    UINT nInsertTextId;
    UINT nPromptId;   // the status bar's prompt
    int nDirectFeature;  // recorded while the tool is made; 0: none
    int nCtrlFeature;    // recorded before the Insert Other dialog opens
};

// A sub-object command: its inner insert command and the query its new
// objects get.
struct SubObjectCommand {
    UINT nCommand;
    UINT nInnerCommand;
    bool bCrosstab;
    int nFeature;
};

constexpr UINT kCommandInsertOther = 40591;
constexpr UINT kCommandInsertSubreport = 40618;

// The row of a main insert command; null for another command.
const InsertCommand* FindInsertCommand(UINT nCommand);
const SubObjectCommand* FindSubObjectCommand(UINT nCommand);

// The Insert Other dialog (it installs a placing tool when the user picks
// a kind that makes objects).
class IInsertOtherDialog {
public:
    virtual ~IInsertOtherDialog() = default;
    virtual void Run(ReportViewInput& input) = 0;
};

// What the insert commands need of the document beyond the view.
struct InsertDocumentState {
    bool bSnapshot = false;  // the document holds its data as a snapshot
    bool bTemplate = false;  // new queries take the template's fixed column list
};

// Enabled: the layout may be edited; a calculation also needs a query that
// is not typed-in SQL.
bool IsInsertCommandEnabled(ReportViewInput& input, const InsertCommand& command);
// Checked while the current tool places with the command's insert text id
// (the text tool: while it is the tool).
bool IsInsertCommandChecked(ReportViewInput& input, const InsertCommand& command);
// With Ctrl held the Insert Other dialog; otherwise the placing tool of a
// new object in place of the current tool (its unplaced objects go).
void RunInsertCommand(ReportViewInput& input, const InsertCommand& command, bool bCtrlDown,
                      IInsertOtherDialog& insertOther);

bool CanInsertSubObjects(const InsertDocumentState& state);
bool IsSubObjectCommandEnabled(ReportViewInput& input, const SubObjectCommand& command,
                               const InsertDocumentState& state);
// The inner command, then every new object of the placing tool without a
// query of its own gets a new list (or crosstab) query; objects that have
// one keep it, and without a placing tool nothing changes.
void RunSubObjectCommand(ReportViewInput& input, const SubObjectCommand& command, bool bCtrlDown,
                         IInsertOtherDialog& insertOther, const InsertDocumentState& state);
