#include "PublishRun.h"

#include "PublishDocument.h"
#include "PublishFailure.h"

#include "catalog/logon/CatalogArgumentChecks.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ProcessController.h"
#include "ZelMessagePump.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

// The activity controller of a run: messages pumped, the user may cancel
// (Escape or the status bar's button).
const ProcessControllerInfo kRunController(1, TRUE, TRUE, TRUE, nullptr, 0);
// The exit code a quit message met while waiting is posted again with.
constexpr int kQuitWhileWaiting = 18;

void RunIdle(IZelMessagePump& pump) {
    pump.OnIdle(0);
    pump.OnIdle(1);
}

}  // namespace

bool EnsureReportRows(AtRepFr& report, CString& error) {
    ReportQueryMediator* pMediator = report.GetQueryMediator();
    const int nRan = pMediator != nullptr ? pMediator->EnsureQueryRan() : 1;
    if (nRan == 1) return true;
    error = ZelGetString(nRan < 0 ? IDS_PUBLISH_STALE_COLUMNS : IDS_PUBLISH_QUERY_NOT_RUN);
    return false;
}

PublishRunScope::PublishRunScope(IPublishDocument& document, bool bSuppressViewDrawing)
    : m_document(document), m_bScreenLayout(document.IsScreenLayout()) {
    document.SetScreenLayout(FALSE);
    if (bSuppressViewDrawing) {
        IPublishView* pView = document.GetPublishView();
        if (pView != nullptr && !pView->IsDrawingSuppressed()) {
            pView->SetDrawingSuppressed(true);
            m_pSuppressedView = pView;
        }
    }
    m_pController = std::make_unique<ProcessControllerScope>(kRunController);
}

PublishRunScope::~PublishRunScope() {
    m_pController.reset();
    m_document.SetScreenLayout(m_bScreenLayout);
    if (m_pSuppressedView != nullptr) m_pSuppressedView->SetDrawingSuppressed(false);
}

bool WaitForViewRedraw(IPublishDocument* pDocument, DWORD dwLimitMs) {
    IPublishView* pView = pDocument != nullptr ? pDocument->GetPublishView() : nullptr;
    if (pView == nullptr) return true;
    IZelMessagePump& pump = *ZelGetMessagePump();
    pView->ClearDrawn();
    pDocument->UpdateAllViews(kPublishUpdateHint);
    const DWORD dwStart = ZelGetTickCount();
    bool bQuit = false;
    while (!pView->IsDrawn() && !bQuit) {
        const DWORD dwElapsed = ZelGetTickCount() - dwStart;
        if (dwElapsed >= dwLimitMs) break;
        ZelMsg msg;
        bool bHandled = false;
        while (pump.PeekMessage(msg)) {
            if (msg.message == WM_QUIT) {
                // The application's own loop ends on it; waiting longer
                // would only meet it again.
                pump.PostQuitMessage(kQuitWhileWaiting);
                bQuit = true;
                break;
            }
            pump.DispatchMessage(msg);
            bHandled = true;
        }
        RunIdle(pump);
        if (!bHandled && !bQuit && !pView->IsDrawn())
            pump.WaitForMessageOrDescriptor(-1, static_cast<int>(dwLimitMs - dwElapsed));
    }
    RunIdle(pump);
    const bool bDrawn = pView->IsDrawn();
    pView->ClearDrawn();
    return bDrawn;
}

BOOL PublishForAutomation(IPublishDocument& document, const std::function<bool(CString& error)>& run) {
    // However the run ends, the views have drawn the report (or the wait
    // ran out) before the caller hears of it.
    CString error;
    bool bDone = false;
    try {
        bDone = run(error);
    } catch (const CatalogAutomationError&) {
        WaitForViewRedraw(&document);
        throw;
    } catch (...) {
        error = CurrentPublishFailureText();
    }
    WaitForViewRedraw(&document);
    if (!bDone) ThrowAutomationError(IDS_PUBLISH_FAILED, error);
    return TRUE;
}
