/*
 * Turns an insert command into a mouse tool that holds a new, unplaced layout object; the report
 * itself is not changed here. A table gives each command its object kind, starting size, text id
 * and cursor. RunInsertCommand builds the object and hands its ownership to the view's new
 * handler, except for the text tool, which starts without one. The sub-object commands run one of
 * these insert commands and then give the tool's objects queries of their own.
 */
#include "view/InsertCommands.h"

#include "NotBuilt.h"

#include "charts/AtGraph.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtOleObject.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/PlacingHandlers.h"
#include "view/ReportViewInput.h"
#include "view/TextToolHandler.h"

#include <iterator>
#include <memory>
#include <vector>

namespace {

// A command number must appear only once, as FindInsertCommand returns the first match. The text
// frame's size builds nothing here, because NewObject makes no object for that kind.
const InsertCommand kInsertCommands[] = {
    {41013, InsertKind::FormFrame, {100, 100}, 1000, 34434, 33758, 0, 53},
    {41018, InsertKind::ListFrame, {100, 100}, 1002, 34431, 33755, 38, 56},
    {41015, InsertKind::TextFrame, {0, 0}, 1001, 34433, 33757, 41, 65},
    {41052, InsertKind::Rectangle, {100, 100}, 1006, 34456, 33760, 40, 59},
    {41051, InsertKind::ColumnSpacer, {100, 0}, 1019, 34442, 33761, 35, 51},
    {41017, InsertKind::Bitmap, {100, 100}, 1003, 34440, 33754, 33, 49},
    {41019, InsertKind::Graph, {100, 100}, 1004, 34435, 33759, 37, 54},
    {41020, InsertKind::Ole, {100, 100}, 1005, 34437, 33762, 39, 57},
    {40027, InsertKind::Calculation, {100, 100}, 1010, 34439, 33763, 34, 50},
};

// Entries can share an inner command: 40622 and 40623 both run 41018, the list frame, and differ
// in the crosstab flag that picks the kind of query.
const SubObjectCommand kSubObjectCommands[] = {
    {40620, 41013, false, 60}, {40621, 41019, false, 61}, {40622, 41018, false, 62},
    {40623, 41018, true, 62},  {40624, 41015, false, 63},
};

// The caller owns the result. The text frame kind gives null, so RunInsertCommand has to branch
// off before it calls this.
std::unique_ptr<AtRepObj> NewObject(const InsertCommand& command) {
    switch (command.kind) {
    case InsertKind::FormFrame: return std::make_unique<AtFormFr>(command.size);
    case InsertKind::ListFrame: return std::make_unique<AtListFr>(command.size);
    case InsertKind::Rectangle: return std::make_unique<AtRect>(command.size);
    case InsertKind::ColumnSpacer: return std::make_unique<AtColumnSpacer>(command.size);
    case InsertKind::Bitmap: return std::make_unique<AtRepBMP>(command.size);
    case InsertKind::Ole: return std::make_unique<AtOleObject>(command.size);
    case InsertKind::Graph: {
        auto pGraph = std::make_unique<AtGraph>(AtGraph::NewGraph{});
        pGraph->SetSize(command.size);
        return pGraph;
    }
    case InsertKind::Calculation: {
        // A calculation is a text frame with word wrap and multiple lines turned off.
        auto pFrame = std::make_unique<AtTextFr>(command.size);
        pFrame->SetWordWrap(FALSE);
        pFrame->SetMultiLine(FALSE);
        return pFrame;
    }
    case InsertKind::TextFrame: break;
    }
    return nullptr;
}

}  // namespace

// The pointer refers to the static table, so it stays valid and must not be deleted; an unknown
// number gives null.
const InsertCommand* FindInsertCommand(UINT nCommand) {
    for (const InsertCommand& command : kInsertCommands)
        if (command.nCommand == nCommand) return &command;
    return nullptr;
}

const SubObjectCommand* FindSubObjectCommand(UINT nCommand) {
    for (const SubObjectCommand& command : kSubObjectCommands)
        if (command.nCommand == nCommand) return &command;
    return nullptr;
}

bool IsInsertCommandEnabled(ReportViewInput& input, const InsertCommand& command) {
    if (!input.Document().IsLayoutEditAllowed()) return false;
    // Only a calculation depends on the query: a report without a query mediator allows it, a
    // type-in query refuses it.
    if (command.kind == InsertKind::Calculation) {
        ReportQueryMediator* pQuery = input.View().Report().GetQueryMediator();
        return pQuery == nullptr || !pQuery->IsTypeInQuery();
    }
    return true;
}

// The drop and calculation tools are created with the same text id, which is how the active tool
// is matched to its button.
bool IsInsertCommandChecked(ReportViewInput& input, const InsertCommand& command) {
    return input.IsInsertToolActive(command.nInsertTextId);
}

void RunInsertCommand(ReportViewInput& input, const InsertCommand& command, bool bCtrlDown,
                      IInsertOtherDialog& insertOther) {
    // Ctrl is tested first, so it opens the dialog for every kind, the text tool included, and no
    // object is built here.
    if (bCtrlDown) {
        insertOther.Run(input);
        return;
    }
    // The text tool makes its frame where the user clicks.
    if (command.kind == InsertKind::TextFrame) {
        input.SetHandler(std::make_unique<TFTextHdlr>(input));
        return;
    }
    std::vector<std::unique_ptr<AtRepObj>> objects;
    // The vector is moved into the handler below, which then owns the object; it must not be used
    // here after that.
    objects.push_back(NewObject(command));
    // A calculation asks for its expression where the user clicks.
    if (command.kind == InsertKind::Calculation) {
        input.SetHandler(std::make_unique<CalcHdlr>(input, command.nInsertTextId, std::move(objects), command.nCursorId));
        input.Window().SetCursor(command.nCursorId);
        return;
    }
    // The tool it replaces goes with its unplaced objects.
    input.SetHandler(std::make_unique<DropHdlr>(input, command.nInsertTextId, std::move(objects), command.nCursorId));
    input.Window().SetCursor(command.nCursorId);
}

bool CanInsertSubObjects(const InsertDocumentState& state) { return !state.bSnapshot; }

// Both levels must agree: the document has to accept sub-objects and the inner command has to be
// enabled itself.
bool IsSubObjectCommandEnabled(ReportViewInput& input, const SubObjectCommand& command,
                               const InsertDocumentState& state) {
    const InsertCommand* pInner = FindInsertCommand(command.nInnerCommand);
    return CanInsertSubObjects(state) && pInner != nullptr && IsInsertCommandEnabled(input, *pInner);
}

void RunSubObjectCommand(ReportViewInput& input, const SubObjectCommand& command, bool bCtrlDown,
                         IInsertOtherDialog& insertOther, const InsertDocumentState& state) {
    const InsertCommand* pInner = FindInsertCommand(command.nInnerCommand);
    // Tested before the tool changes, so a refused command leaves the current tool in place.
    if (pInner == nullptr || !CanInsertSubObjects(state)) return;
    RunInsertCommand(input, *pInner, bCtrlDown, insertOther);
    // RunInsertCommand returns nothing, so the new objects are reached through the handler that is
    // current after it. A handler that is not an ROHdlr ends the command without creating queries.
    auto* pTool = dynamic_cast<ROHdlr*>(&input.Handler());
    if (pTool == nullptr) return;
    const BOOL bFixedColumns = state.bTemplate ? TRUE : FALSE;
    for (int i = 0; i < pTool->GetObjectCount(); ++i) {
        ReportQueryMediator& own = pTool->GetObjectAt(i)->GetOwnQueryMediator();
        // An object that is already bound keeps its query. The others get theirs while still
        // unplaced, with fixed columns when the document is a template.
        if (own.GetBoundQuery() != nullptr) continue;
        if (command.bCrosstab) own.CreateXtabQuery(bFixedColumns);
        else own.CreatePowerQuery(bFixedColumns);
    }
}
