/*
 * Runs the two format commands over the objects selected in the active report window. The
 * selection goes one of three ways: to the Format sheet, to the report properties when it holds
 * nothing but report frames, or to the property sheet for the objects' kind. Both sheets can
 * record on the view's undo stack, and after OK the document is marked modified before the view is
 * updated and redrawn.
 */
#include "FormatCommand.h"

#include <vector>

#include "ChildFrame.h"
#include "NotBuilt.h"
#include "ReportPageView.h"
#include "ReportPropertiesCommand.h"
#include "dialogs/report/model/ReportProperties.h"
#include "app/ReportDocument.h"
#include "dialogs/format/FormatSheet.h"
#include "dialogs/format/ObjectKindSheets.h"
#include "dialogs/format/model/ObjectSheetModel.h"
#include "dialogs/format/model/ReportViewSheetHost.h"
#include "layout/model/AtRepFr.h"
#include "view/ReportView.h"
#include "view/ReportViewInput.h"
#include "view/UndoStack.h"
#include "view/ViewCommandTarget.h"

namespace {

// True promises a window with a report and at least one object, so callers use pActive without
// testing it again.
bool SelectedObjects(ChildFrame* pActive, std::vector<AtRepObj*>& objects) {
    if (pActive == nullptr || pActive->Document().GetReport() == nullptr) return false;
    ReportViewInput* pInput = pActive->View().Input();
    return pInput != nullptr && pInput->Selection().GetSelectedObjects(objects) && !objects.empty();
}

}  // namespace

bool IsFormatCommand(int nCommand) { return nCommand == ID_OBJECT_PROPERTIES || nCommand == ID_FORMAT_OBJECTS; }

bool IsFormatCommandEnabled(ChildFrame* pActive) {
    std::vector<AtRepObj*> objects;
    return CZelDoc::IsLayoutEditAllowed() && SelectedObjects(pActive, objects);
}

void RunFormatCommand(int nCommand, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner) {
    std::vector<AtRepObj*> objects;
    // The same conditions as IsFormatCommandEnabled, so a command arriving while disabled does
    // nothing.
    if (!CZelDoc::IsLayoutEditAllowed() || !SelectedObjects(pActive, objects)) return;
    ReportPageView& view = pActive->View();
    UndoRecorder undo(view.UndoStack());
    if (nCommand == ID_FORMAT_OBJECTS) {
        fmtdlg::FormatSheetModel sheet(objects);
        if (!RunFormatSheet(pParent, sheet, 0, &undo, runner)) return;
        pActive->Document().SetModifiedFlag(TRUE);
        view.UpdateView(kHintRebuild);
        view.Refresh();
        return;
    }
    // One object of another kind is enough to clear this: two report frames and a picture go to
    // the object sheet.
    bool bAllReportFrames = true;
    for (AtRepObj* pObject : objects)
        if (dynamic_cast<AtRepFr*>(pObject) == nullptr) bAllReportFrames = false;
    // The report frame's properties are the report properties dialog's.
    if (bAllReportFrames) {
        RunReportPropertiesCommand(pActive, pParent, runner, REPORT_PAGE_TYPE);
        return;
    }
    RunObjectPropertySheet(*pActive, pParent, runner, objects, 0);
}

bool RunObjectPropertySheet(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner,
                            const std::vector<AtRepObj*>& objects, int nPage, bool bRecordUndo) {
    ReportPageView& view = window.View();
    if (objects.empty() || view.Core() == nullptr || view.Input() == nullptr) return false;
    UndoRecorder undo(view.UndoStack());
    // Without a recorder the host has nowhere to put an undo step; the rest of the run is the
    // same.
    fmtdlg::ReportViewSheetHost host(*view.Core(), view.Input()->Selection(), bRecordUndo ? &undo : nullptr);
    fmtdlg::ObjectSheetModel sheet(objects, host);
    // Each kind of object has its own sheet: text, form frame, picture,
    // graph, list frame.
    if (!RunObjectSheetFor(pParent, sheet, nPage, runner)) return false;
    window.Document().SetModifiedFlag(TRUE);
    // The hint is read after the sheet has run, because it depends on what was changed there.
    view.UpdateView(sheet.nUpdateHint);
    view.Refresh();
    return true;
}
