/*
 * Decides when the two report-wide commands are available and runs them. The dialogs interface
 * does the choosing and applying, while the code here handles the undo step, the selection and the
 * refresh around it.
 */
#include "view/TemplateCommands.h"

#include "view/FormatViewDialogs.h"
#include "view/ViewCommandTarget.h"

#include "ZelTextIds.h"

#include "layout/model/AtRepFr.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

// Cancelling the choice returns before anything is touched. The undo step has to be pushed before
// the template changes the report.
void ApplyTemplate(ViewCommandTarget& target, IFormatViewDialogs& dialogs) {
    CString path;
    if (!dialogs.ChooseTemplate(path)) return;
    target.PushUndo(IDS_UNDO_APPLY_TEMPLATE);
    target.Selection().Clear();
    // A template that cannot be opened leaves the report as it was: its
    // step would undo nothing, so it goes again.
    if (!dialogs.ApplyTemplate(target, path)) target.UndoSteps().RevertLastStep();
}

void FormatStyles(ViewCommandTarget& target, IFormatViewDialogs& dialogs) {
    if (!dialogs.FormatStyles(target, target.HasSelection())) return;
    // Every object measures itself again with the new styles.
    PreOrderReportObjectIter walk(&target.Report());
    // The iterator may yield null items, which are skipped. The views are updated once, after the
    // whole walk.
    for (walk.First(); !walk.IsDone(); walk.Next())
        if (AtRepObj* pObject = walk.CurrentItem()) pObject->ResetAutoSize();
    target.UpdateAllViews();
}

}  // namespace

bool IsTemplateCommand(UINT nCommand) { return nCommand == kCmdApplyTemplate || nCommand == kCmdFormatStyles; }

// Applying a template needs a layout open to editing and, where a query mediator exists, a column
// list that is not fixed. Other ids get the default state.
ViewCommandState GetTemplateCommandState(const ViewCommandTarget& target, UINT nCommand) {
    ViewCommandState state;
    if (nCommand == kCmdFormatStyles) state.bEnabled = true;
    if (nCommand == kCmdApplyTemplate) {
        const ReportQueryMediator* pMediator = target.Report().GetQueryMediator();
        state.bEnabled = target.Document().IsLayoutEditAllowed() &&
                         (pMediator == nullptr || !pMediator->IsColumnListFixed());
    }
    return state;
}

// Does not consult GetTemplateCommandState; other ids do nothing.
void RunTemplateCommand(ViewCommandTarget& target, IFormatViewDialogs& dialogs, UINT nCommand) {
    if (nCommand == kCmdApplyTemplate) ApplyTemplate(target, dialogs);
    if (nCommand == kCmdFormatStyles) FormatStyles(target, dialogs);
}
