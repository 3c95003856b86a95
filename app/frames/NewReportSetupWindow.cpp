#include "NewReportSetupWindow.h"

#include <algorithm>

#include "ChildFrame.h"
#include "Exceptions.h"
#include "NotBuilt.h"
#include "ReportPageView.h"
#include "ReportWindows.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "app/NewReportSetup.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "WxToolkit.h"

namespace {

bool IsOpen(const ReportWindows& windows, const ChildFrame* pWindow) {
    const std::vector<ChildFrame*>& open = windows.Windows();
    return std::find(open.begin(), open.end(), pWindow) != open.end();
}

class DesktopNewReportSetupUi : public INewReportSetupUi {
public:
    DesktopNewReportSetupUi(ChildFrame& window, ReportWindows& windows) : m_window(window), m_windows(windows) {}

    // The report wizard and the query dialog are dialogs of their own
    // subsystems, not built yet.
    int RunReportWizard(CZelDoc&, ReportWizardResult&) override { ZEL_NOT_BUILT(); }
    int RunQueryDialog(CZelDoc&) override { ZEL_NOT_BUILT(); }
    void Message(UINT nTextId, UINT nStyle) override { ZelMessageBoxById(nTextId, nStyle); }
    void PostFileClose() override {
        ChildFrame* pWindow = &m_window;
        ReportWindows* pWindows = &m_windows;
        ZelWxPost([pWindow, pWindows] {
            if (IsOpen(*pWindows, pWindow)) pWindow->Close();
        });
    }
    // The page the window shows has no selection and no undo history.
    bool HasSelection() override { return false; }
    void ApplySumToSelection() override { ZEL_NOT_BUILT(); }
    void ClearSelection() override {}
    void ClearUndo() override {}
    void UpdateViews(int) override { m_window.View().Refresh(); }

private:
    ChildFrame& m_window;
    ReportWindows& m_windows;
};

}  // namespace

void PostNewReportSetup(ChildFrame& window, ReportWindows& windows) {
    if (!window.Document().m_bFirstActivation) return;
    ChildFrame* pWindow = &window;
    ReportWindows* pWindows = &windows;
    ZelWxPost([pWindow, pWindows] {
        if (!IsOpen(*pWindows, pWindow)) return;
        CZelApp* pApp = GetZelApplication();
        DesktopNewReportSetupUi ui(*pWindow, *pWindows);
        try {
            RunNewReportSetup(pWindow->Document(), false, pApp != nullptr && pApp->UsesDefaultTemplate(), ui);
        } catch (const CException& e) {
            // The report stays as it was made; its set-up is not offered again.
            pWindow->Document().m_bFirstActivation = FALSE;
            ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.GetErrorMessageText().GetString());
        }
    });
}
