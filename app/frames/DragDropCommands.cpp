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
class WindowCopySpecialHost : public ICopySpecialHost {
public:
    explicit WindowCopySpecialHost(ChildFrame& window) : m_window(window) {}
    void CopyWholeReport() override {
        ClipboardData data;
        PutObjectNotAvailableText(data);
        Put(data);
    }
    void CopyRows(const CopySpecialChoice& choice) override {
        AtRepObj* pReport = m_window.Document().GetReport();
        ReportQueryMediator* pQuery = pReport != nullptr ? pReport->GetQueryMediator() : nullptr;
        if (pQuery == nullptr) return;
        pQuery->EnsureQueryData();
        std::vector<int> columns(choice.columns.begin(), choice.columns.end());
        const ReportDataClip clip(std::move(columns), choice.dwFirstRow, choice.dwLastRow, choice.bHeadings ? TRUE : FALSE);
        ClipboardData data;
        ReportDataCopyResult result;
        if (clip.Render(*pQuery, data, result)) Put(data);
    }
    void ShowMessage(UINT nMessageId) override { ZelMessageBoxById(nMessageId, MB_ICONEXCLAMATION); }

private:
    void Put(const ClipboardData& data) {
        if (!ZelService<IZelClipboard>::Get().Put(data)) ShowMessage(IDS_VIEW_COPY_FAILED);
    }
    ChildFrame& m_window;
};

}  // namespace

bool IsDragDropCommand(int nMenuId) { return nMenuId == ID_EDIT_COPY_SPECIAL; }

bool IsDragDropCommandEnabled(int, ChildFrame* pActive) {
    return pActive != nullptr && pActive->View().Input() != nullptr;
}

void RunDragDropCommand(int nMenuId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner) {
    if (nMenuId != ID_EDIT_COPY_SPECIAL || pActive == nullptr) return;
    std::optional<ViewCommandTarget> target = pActive->View().CommandTarget();
    if (!target) return;
    FeatureScope feature(kFeatureSelectionClipboard);
    WindowCopySpecialDialog dialog(pParent, runner);
    WindowCopySpecialHost host(*pActive);
    OnCopySpecial(*target, dialog, host);
}

void AppendDragDropMenuItems(wxMenu* pEditMenu) {
    // Right after Copy, else at the end.
    size_t nPos = 0;
    if (pEditMenu->FindChildItem(ID_EDIT_COPY_SELECTION, &nPos) != nullptr)
        pEditMenu->Insert(nPos + 1, ID_EDIT_COPY_SPECIAL, DialogText(IDS_MENU_EDIT_COPY_SPECIAL));
    else
        pEditMenu->Append(ID_EDIT_COPY_SPECIAL, DialogText(IDS_MENU_EDIT_COPY_SPECIAL));
}
