/*
 * Recognizes, enables and runs the Edit menu's links command for the active report window, with
 * the enabled test repeated when the command runs.
 */
#include "app/frames/EditLinksCommand.h"

#include <wx/menu.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportCommands.h"
#include "app/ReportOleLinks.h"
#include "app/frames/AppCommands.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/ReportWindows.h"
#include "dialogs/report/LinksDialog.h"
#include "services/monitor/UsageMonitor.h"

namespace {

// The usage monitor's feature "Report OLE".
constexpr int kFeatureReportOle = 70;

}  // namespace

bool IsEditLinksCommand(int nMenuId) { return nMenuId == ID_EDIT_LINKS; }

bool IsEditLinksEnabled(ChildFrame* pActive) {
    return pActive != nullptr && IsReportCommandEnabled(pActive->Document(), REPORT_CMD_EDIT_LINKS) != FALSE;
}

void RunEditLinks(ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner) {
    // Also covers a null window, so pActive may be used freely below.
    if (!IsEditLinksEnabled(pActive)) return;
    // Lives to the end of the function, so the feature's scope spans the whole dialog.
    FeatureScope feature(kFeatureReportOle);
    CZelDoc& doc = pActive->Document();
    ReportWindows& windows = pActive->Windows();
    // A frozen link is kept at once: the report saved under its own path.
    ReportOleLinks links(doc, AppProgramStarter(), [&doc, &windows] {
        // The callback holds references to the document and windows, so both must stay alive while
        // links is in use.
        return doc.OnSaveDocument(doc.GetPathName(), windows.DocumentContext()) != FALSE;
    });
    RunEditLinksDialog(pParent, runner, links);
    // Done after the dialog, since a save made from it can change what the title shows.
    pActive->RefreshTitle();
}

void AppendEditLinksMenuItem(wxMenu* pEditMenu) {
    pEditMenu->AppendSeparator();
    pEditMenu->Append(ID_EDIT_LINKS, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_LINKS)));
}
