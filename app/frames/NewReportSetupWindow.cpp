#include "NewReportSetupWindow.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "ChildFrame.h"
#include "Exceptions.h"
#include "QueryCommand.h"
#include "ReportPageView.h"
#include "ReportWindows.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/NewReportSetup.h"
#include "app/ReportDocument.h"
#include "app/CatalogSession.h"
#include "app/ZelApp.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "AtPowerQuery.h"
#include "SelectionMenu.h"
#include "dialogs/report/ReportWizardDialog.h"
#include "layout/model/AtListFr.h"
#include "view/ReportViewInput.h"
#include "AtExprToken.h"
#include "view/commands/SelectionCommands.h"

namespace {

bool IsOpen(const ReportWindows& windows, const ChildFrame* pWindow) {
    const std::vector<ChildFrame*>& open = windows.Windows();
    return std::find(open.begin(), open.end(), pWindow) != open.end();
}

class DesktopNewReportSetupUi : public INewReportSetupUi {
public:
    DesktopNewReportSetupUi(ChildFrame& window, ReportWindows& windows) : m_window(window), m_windows(windows) {}

    // The wizard over the open catalog's items and the report's query;
    // Finish builds the report's columns, their frames and their totals.
    int RunReportWizard(CZelDoc& document, ReportWizardResult& result) override {
        CatalogSession* pSession = m_windows.DocumentContext().pSession;
        if (pSession == nullptr || !pSession->IsCatalogOpen() || document.GetReport() == nullptr) {
            ZelMessageBoxById(IDS_REPORT_WIZARD_NO_CATALOG, MB_ICONINFORMATION);
            return IDCANCEL;
        }
        AtRepObj& report = *document.GetReport();
        ReportWizardSetup setup;
        setup.pCatalogRoot = SessionCatalogRoot(pSession);
        setup.pQuery = dynamic_cast<AtPowerQuery*>(report.GetQueryOfMediator());
        const auto* pList = dynamic_cast<AtListFr*>(report.GetDataFrame());
        setup.bListFrame = pList != nullptr;
        setup.bCrosstabFirst =
            pList != nullptr && pList->GetName().CompareNoCase(ZelGetString(IDS_CROSSTAB_FRAME_NAME)) == 0;
        WxModalRunner shown;
        IWxModalRunner& runner = m_windows.ModalRunner() != nullptr ? *m_windows.ModalRunner() : shown;
        ReportWizardAnswer answer;
        if (RunReportWizardDialog(&m_window, runner, setup, answer) != wxID_OK) return IDCANCEL;
        std::vector<AtQCol*> added;
        std::string why;
        if (!BuildWizardReport(report, answer.choices, added, why)) {
            ZelMessageBoxById(IDS_REPORT_WIZARD_BUILD_FAILED, MB_ICONSTOP, why.c_str());
            return IDCANCEL;
        }
        result.title = answer.title;
        result.bCrosstab = answer.choices.nKind == WizardReportChoices::Crosstab;
        // The pages formatted before show objects the build replaced: the
        // view formats them again.
        if (std::optional<ViewCommandTarget> target = m_window.View().CommandTarget())
            target->UpdateAllViews(kHintRebuild);
        document.SetModifiedFlag(TRUE);
        m_window.View().Refresh();
        return REPORT_WIZARD_FINISH;
    }
    // The query dialog over the open catalog's items; OK lays the new
    // columns out in the report and runs its query.
    int RunQueryDialog(CZelDoc&) override {
        WxModalRunner shown;
        IWxModalRunner& runner = m_windows.ModalRunner() != nullptr ? *m_windows.ModalRunner() : shown;
        return RunReportQueryDialog(m_window, &m_window, runner, SessionCatalogRoot(m_windows.DocumentContext().pSession));
    }
    void Message(UINT nTextId, UINT nStyle) override { ZelMessageBoxById(nTextId, nStyle); }
    void PostFileClose() override {
        ChildFrame* pWindow = &m_window;
        ReportWindows* pWindows = &m_windows;
        // Closed once no update of its view is under way (the window and
        // its report would go beneath it).
        ZelWxPost([pWindow, pWindows] {
            if (!IsOpen(*pWindows, pWindow)) return;
            pWindow->View().WhenNotUpdating([pWindow, pWindows] {
                if (IsOpen(*pWindows, pWindow)) pWindow->Close();
            });
        });
    }
    // The view's selection: the new report's columns when the set-up
    // selected them.
    bool HasSelection() override {
        ReportViewInput* pInput = m_window.View().Input();
        return pInput != nullptr && !pInput->Selection().IsEmpty();
    }
    // The wizard's totals: the Sum summaries of the selected columns that
    // take one, without an undo step of their own (the set-up is none).
    void ApplySumToSelection() override {
        std::optional<ViewCommandTarget> target = m_window.View().CommandTarget();
        if (!target) return;
        const std::unique_ptr<AtExprToken> pSum = MakeSummaryToken(kCommandSummarySum);
        if (pSum != nullptr && CanApplyAggregate(*target, *pSum)) ApplyAggregateToSelected(*target, *pSum, FALSE);
    }
    void ClearSelection() override {
        if (ReportViewInput* pInput = m_window.View().Input()) pInput->Selection().Clear();
    }
    // The wizard's report starts its undo history when it is built.
    void ClearUndo() override {}
    void UpdateViews(int) override { m_window.View().Refresh(); }

private:
    ChildFrame& m_window;
    ReportWindows& m_windows;
};

// The set-up of the window's new report, with the program's windows.
void RunNewReportSetupOf(ChildFrame& window, ReportWindows& windows) {
    if (!IsOpen(windows, &window)) return;
    CZelApp* pApp = GetZelApplication();
    DesktopNewReportSetupUi ui(window, windows);
    try {
        RunNewReportSetup(window.Document(), false, pApp != nullptr && pApp->UsesDefaultTemplate(), ui);
    } catch (const CException& e) {
        // The report stays as it was made; its set-up is not offered again.
        window.Document().m_bFirstActivation = FALSE;
        ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.GetErrorMessageText().GetString());
    }
}

}  // namespace

void PostNewReportSetup(ChildFrame& window, ReportWindows& windows) {
    if (!window.Document().m_bFirstActivation) return;
    ChildFrame* pWindow = &window;
    ReportWindows* pWindows = &windows;
    ZelWxPost([pWindow, pWindows] {
        if (!IsOpen(*pWindows, pWindow)) return;
        // Not from the events the window's first update pumps while it
        // runs the template's query: the set-up changes the report, or
        // closes it, beneath that run.
        pWindow->View().WhenNotUpdating([pWindow, pWindows] { RunNewReportSetupOf(*pWindow, *pWindows); });
    });
}
