/*
 * Groups a report query by the columns behind the selected objects, removes that grouping, and
 * adds header or footer frames for those columns to a list frame. RunGroupCommand picks the path
 * from the command number and the Ctrl key, while CanAddGroupBands and GetGroupCommandState work
 * out the enabled state. Columns are read from the objects' column mediators and grouped through
 * the query mediator. The editing paths push their undo step before the first change, and Regroup
 * runs after a batch of columns rather than after each one. The views are refreshed last.
 */
#include "view/GroupCommands.h"

#include "view/ArrangeCommands.h"
#include "view/FormatViewDialogs.h"
#include "view/ViewCommandTarget.h"

#include "ZelMessageBox.h"
#include "ZelTextIds.h"

#include "AtQuery.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <vector>

namespace {

// The level mode of a column that is already grouped; columns in another mode are the ones still
// to be grouped.
constexpr int kLevelGrouped = 1;
// The data type of values that cannot group (long binary data).
constexpr int kUngroupableDataType = 8;

// Keeps the first occurrence of each column in selection order, which becomes the order of the new
// group levels. Objects giving A, B and then B, C yield A, B, C. The results are held by value
// because own is destroyed at the end of each turn.
std::vector<ReportQColMediator> SelectedColumns(const std::vector<AtRepObj*>& objects) {
    std::vector<ReportQColMediator> columns;
    QMedList seen;
    for (AtRepObj* pObject : objects) {
        QMedList own;
        pObject->CollectColumnMediators(own, FALSE, 0);
        for (POSITION pos = own.GetHeadPosition(); pos != nullptr; own.GetNext(pos)) {
            const ReportQColMediator& column = *own.MediatorAt(pos);
            if (seen.Find(column) != nullptr) continue;
            seen.AddColumn(column);
            columns.push_back(column);
        }
    }
    return columns;
}

// Counts the objects in the report tree whose own query mediator holds a query.
// GroupSelectedColumns uses the number to decide whether to ask and which question to show.
int CountReportQueries(AtRepFr& report) {
    int nQueries = 0;
    PreOrderReportObjectIter walk(&report);
    for (walk.First(); !walk.IsDone(); walk.Next()) {
        AtRepObj* pObject = walk.CurrentItem();
        if (pObject != nullptr && pObject->GetQueryMediator() != nullptr && pObject->GetQueryMediator()->IsQuery(nullptr))
            ++nQueries;
    }
    return nQueries;
}

void Regroup(ReportQueryMediator& mediator) {
    if (AtQuery* pQuery = mediator.GetQuery()) pQuery->RegroupColumns();
}

// The two output arguments of FindBand are dropped, as the callers need just the returned frame.
AtFrame* ListFrameOf(AtRepObj& object) {
    AtRepObj* pBand = nullptr;
    BOOL bRepeating = FALSE;
    return object.FindBand(pBand, bRepeating, &object);
}

// The first object must lie in a frame, and each object examined must have columns. The answer
// depends on the selection order: objects before a list frame are checked in full, those after it
// are not looked at.
bool CanAddGroupBands(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty() || ListFrameOf(*objects.front()) == nullptr) return false;
    for (AtRepObj* pObject : objects) {
        QMedList columns;
        pObject->CollectColumnMediators(columns, FALSE, 0);
        if (columns.IsEmpty()) return false;
        // A list frame with columns enables at once.
        if (dynamic_cast<AtListFr*>(pObject) != nullptr) return true;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; columns.GetNext(pos)) {
            const ReportQColMediator& column = *columns.MediatorAt(pos);
            // One such column disables the command for the whole selection. Just the low byte of
            // the flags counts: 0x100 passes, 0x101 does not.
            if (column.IsSummary() || (column.GetFlags() & 0xFF) != 0 ||
                column.GetDataType() == kUngroupableDataType)
                return false;
        }
    }
    return true;
}

}  // namespace

void GroupSelectedColumns(ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    // With nothing selected the report's own query is the target; otherwise the first object's
    // query stands for the whole selection.
    ReportQueryMediator* pMediator =
        objects.empty() ? target.Report().GetQueryMediator() : objects.front()->FindQueryMediator();
    if (pMediator == nullptr || !pMediator->IsQuery(nullptr)) return;
    const std::vector<ReportQColMediator> columns = SelectedColumns(objects);
    // Selected objects that have no columns end up here too, just like an empty selection.
    if (columns.empty()) {
        const int nQueries = CountReportQueries(target.Report());
        // With one query and no group levels there is nothing to remove, so no question appears.
        // With two queries the user is asked even at level 0.
        if ((pMediator->GetMaxGroupLevel() & 0xFF) == 0 && nQueries <= 1) return;
        const UINT nAsk = nQueries > 1 ? IDS_ASK_UNGROUP_QUERIES : IDS_ASK_UNGROUP_QUERY;
        if (ZelMessageBoxById(nAsk, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        target.PushUndo(IDS_UNDO_GROUP_COLUMNS);
        pMediator->TruncateGroupLevels(0);
        target.UpdateAllViews();
        return;
    }
    // Filtering before PushUndo means that a selection whose columns are all grouped leaves no
    // empty undo step behind.
    std::vector<ReportQColMediator> ungrouped;
    for (const ReportQColMediator& column : columns)
        if (column.GetLevelMode() != kLevelGrouped) ungrouped.push_back(column);
    if (ungrouped.empty()) return;
    target.PushUndo(IDS_UNDO_GROUP_COLUMNS);
    // Level 0: after the deepest level; the query regroups once at the end.
    for (const ReportQColMediator& column : ungrouped) pMediator->GroupColumn(column, 0, FALSE);
    Regroup(*pMediator);
    target.Selection().Clear();
    target.UpdateAllViews();
}

void AddGroupBands(ViewCommandTarget& target, IFormatViewDialogs& dialogs, bool bHeader) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return;
    // One list frame anywhere in the selection is enough to switch to the sheet. This comes before
    // PushUndo because the dialog records its own step.
    if (target.Selection().AnyOfClass(RUNTIME_CLASS(AtListFr))) {
        ShowObjectProperties(target, dialogs, kListPageGroups);
        return;
    }
    // The first object's list frame receives the bands of all the selected objects, whichever
    // frame the others lie in.
    auto* pList = dynamic_cast<AtListFr*>(ListFrameOf(*objects.front()));
    target.PushUndo(bHeader ? IDS_UNDO_GROUP_HEADER : IDS_UNDO_GROUP_FOOTER);
    if (pList != nullptr) {
        for (AtRepObj* pObject : objects) {
            ReportQueryMediator* pMediator = pObject->FindQueryMediator();
            if (pMediator == nullptr) continue;
            QMedList columns;
            pObject->CollectColumnMediators(columns, FALSE, 0);
            QMedList queryColumns;
            pMediator->GetColumns(queryColumns);
            bool bGrouped = false;
            int nHandled = 0;
            bool bCreated = false;
            AtFormFr* pBand = nullptr;
            for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; columns.GetNext(pos)) {
                const ReportQColMediator& column = *columns.MediatorAt(pos);
                if (column.GetLevelMode() != kLevelGrouped) {
                    pMediator->GroupColumn(column, 0, FALSE);
                    bGrouped = true;
                }
                // A query with a single column is still grouped but gets no frame; from two
                // columns on, AddGroupFrame is called for each column of the object.
                if (queryColumns.GetCount() >= 2) {
                    bCreated = pList->AddGroupFrame(column, bHeader) != FALSE;
                    pBand = pList->FindGroupFrameFor(column, bHeader);
                    ++nHandled;
                }
            }
            // A field of one column takes its title into the new header.
            if (bHeader && nHandled == 1 && bCreated && pBand != nullptr) {
                // bCreated keeps a header that was there before from taking the title, and
                // nHandled rules out an object with several columns, whose title would fit no
                // single header. An object that is its own title owner stays put.
                AtRepObj* pTitle = pObject->GetTitleOwner();
                if (pTitle != nullptr && pTitle != pObject) {
                    // The title must leave its old parent before the band takes it, or it would
                    // hang in two frames; if RemoveChild fails, the band does not get it.
                    if (AtFrame* pOldParent = pTitle->GetParent(); pOldParent != nullptr && pOldParent->RemoveChild(pTitle))
                        pBand->AddChild(pTitle, SIZE{0, 0});
                }
            }
            if (bGrouped) Regroup(*pMediator);
        }
    }
    target.Selection().Clear();
    // Names are rebuilt once, after the last frame has been added and before the views redraw.
    RebuildReportNames(target.Report());
    target.UpdateAllViews();
}

bool IsGroupCommand(UINT nCommand) {
    return nCommand == kCmdGroupColumns || nCommand == kCmdGroupHeader || nCommand == kCmdGroupFooter;
}

ViewCommandState GetGroupCommandState(const ViewCommandTarget& target, UINT nCommand) {
    ViewCommandState state;
    if (nCommand == kCmdGroupHeader || nCommand == kCmdGroupFooter) state.bEnabled = CanAddGroupBands(target);
    // The group command's own enabling comes with the sort commands; until
    // then it follows the layout editing right and a bound query.
    if (nCommand == kCmdGroupColumns) {
        const ReportQueryMediator* pMediator = target.Report().GetQueryMediator();
        state.bEnabled = target.Document().IsLayoutEditAllowed() && pMediator != nullptr && pMediator->IsQuery(nullptr);
    }
    return state;
}

void RunGroupCommand(ViewCommandTarget& target, IFormatViewDialogs& dialogs, UINT nCommand) {
    if (nCommand == kCmdGroupColumns) {
        // Ctrl opens the query dialog's grouping page.
        if (target.IsCtrlDown()) dialogs.QueryGroupPage(target);
        else GroupSelectedColumns(target);
        return;
    }
    // Tested only after the group command, which also works without a selection, by ungrouping the
    // report's query.
    if (!target.HasSelection()) return;
    if (target.IsCtrlDown()) {
        ShowObjectProperties(target, dialogs, kListPageGroups);
        return;
    }
    AddGroupBands(target, dialogs, nCommand == kCmdGroupHeader);
}
