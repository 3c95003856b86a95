/*
 * Runs the Copy Special command of a report window and makes the clipboard copies behind it.
 * RunDragDropCommand gives OnCopySpecial the window's command target, a dialog and a host, and the
 * host's methods carry out the copy through PutWholeReport or PutRows. CopyWindowData and
 * CopyWindowReport use the same two helpers without a dialog or a message. A failed copy is thus
 * told to the user only on the host's path.
 */
#include "DragDropCommands.h"

#include <wx/menu.h>

#include "ChildFrame.h"
#include "ClipInsertCommands.h"
#include "CopySpecialDialog.h"
#include "DialogSupport.h"
#include "ReportPageView.h"
#include "ZelClipboard.h"
#include "ZelMessageBox.h"
#include "ZelService.h"
#include "ZelTextIds.h"
#include "app/ReportDocClipboard.h"
#include "app/ReportDocument.h"
#include "layout/model/AtRepObj.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"
#include "services/monitor/UsageMonitor.h"

#include <optional>
#include <vector>

namespace {

// The usage feature of the clipboard commands.
constexpr int kFeatureSelectionClipboard = 78;

// The copies onto the program's clipboard: the whole report as the
// report's page item gives it without a selection (no picture of a page
// goes with a copy here), or the chosen columns' rows as text.
// The whole report as the clipboard takes it.
bool PutWholeReport() {
    ClipboardData data;
    PutObjectNotAvailableText(data);
    return ZelService<IZelClipboard>::Get().Put(data);
}

// The rows of the columns as text; false when nothing was put.
bool PutRows(ChildFrame& window, const ReportDataClip& clip) {
    AtRepObj* pReport = window.Document().GetReport();
    ReportQueryMediator* pQuery = pReport != nullptr ? pReport->GetQueryMediator() : nullptr;
    if (pQuery == nullptr) return false;
    // The query data is ensured before Render reads rows from the mediator. Put runs only if
    // Render succeeds, so a failed rendering does not reach the clipboard.
    pQuery->EnsureQueryData();
    ClipboardData data;
    ReportDataCopyResult result;
    return clip.Render(*pQuery, data, result) && ZelService<IZelClipboard>::Get().Put(data);
}

class WindowCopySpecialHost : public ICopySpecialHost {
public:
    explicit WindowCopySpecialHost(ChildFrame& window) : m_window(window) {}
    void CopyWholeReport() override {
        if (!PutWholeReport()) ShowMessage(IDS_VIEW_COPY_FAILED);
    }
    void CopyRows(const CopySpecialChoice& choice) override {
        std::vector<int> columns(choice.columns.begin(), choice.columns.end());
        const ReportDataClip clip(std::move(columns), choice.dwFirstRow, choice.dwLastRow, choice.bHeadings ? TRUE : FALSE);
        AtRepObj* pReport = m_window.Document().GetReport();
        // A window without a report or query ends quietly here. PutRows would return false for it
        // as well, and the user would then get the copy-failed message.
        if (pReport == nullptr || pReport->GetQueryMediator() == nullptr) return;
        if (!PutRows(m_window, clip)) ShowMessage(IDS_VIEW_COPY_FAILED);
    }
    void ShowMessage(UINT nMessageId) override { ZelMessageBoxById(nMessageId, MB_ICONEXCLAMATION); }

private:
    ChildFrame& m_window;
};

}  // namespace

bool IsDragDropCommand(int nMenuId) { return nMenuId == ID_EDIT_COPY_SPECIAL; }

// The menu id plays no part; the state depends only on an active window whose view has an input.
bool IsDragDropCommandEnabled(int, ChildFrame* pActive) {
    return pActive != nullptr && pActive->View().Input() != nullptr;
}

void RunDragDropCommand(int nMenuId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner) {
    if (nMenuId != ID_EDIT_COPY_SPECIAL || pActive == nullptr) return;
    // The target is optional, and a view that gives none ends the command before the usage feature
    // is opened or a dialog is made.
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget();
    if (!target) return;
    // A named local, so that it lives to the end of the function and spans both the dialog and the
    // copy.
    FeatureScope feature(kFeatureSelectionClipboard);
    WindowCopySpecialDialog dialog(pParent, runner);
    WindowCopySpecialHost host(*pActive);
    OnCopySpecial(*target, dialog, host);
}

void AppendDragDropMenuItems(wxMenu* pEditMenu) {
    // Right after Copy, else at the end.
    size_t nPos = 0;
    // FindChildItem sets nPos to the position of Copy within this menu: with Copy at 3, the new
    // item goes in at 4.
    if (pEditMenu->FindChildItem(ID_EDIT_COPY_SELECTION, &nPos) != nullptr)
        pEditMenu->Insert(nPos + 1, ID_EDIT_COPY_SPECIAL, DialogText(IDS_MENU_EDIT_COPY_SPECIAL));
    else
        pEditMenu->Append(ID_EDIT_COPY_SPECIAL, DialogText(IDS_MENU_EDIT_COPY_SPECIAL));
}

bool CopyWindowData(ChildFrame& window) {
    AtRepObj* pReport = window.Document().GetReport();
    ReportQueryMediator* pQuery = pReport != nullptr ? pReport->GetQueryMediator() : nullptr;
    if (pQuery == nullptr) return false;
    QMedList all;
    pQuery->GetColumns(all);
    std::vector<int> columns;
    // Columns are passed by their index in the mediator's list, so three columns give 0, 1, 2.
    for (int n = 0; n < static_cast<int>(all.GetCount()); ++n) columns.push_back(n);
    return PutRows(window, ReportDataClip(std::move(columns), 0, ReportDataClip::kAllRows, TRUE));
}

bool CopyWindowReport(ChildFrame&) { return PutWholeReport(); }
