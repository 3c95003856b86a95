/*
 * Holds the main frame's title and placement rules and the three start steps, which act through
 * the host and leave their requests in the application. The command-line step may post the
 * start-up action and may set a pending macro; the macro step later takes that request and clears
 * it.
 */
#include "MainFrameSteps.h"

#include "PrefAccessors.h"
#include "PrefFolders.h"
#include "PrefStore.h"
#include "ZelApp.h"
#include "ZelTextIds.h"

std::string MainFrameTitle(const std::string& frameTitle, const std::string* pReportTitle) {
    if (pReportTitle == nullptr) return frameTitle;
    return frameTitle + " - [" + *pReportTitle + "]";
}

std::optional<RECT> InitialFramePlacement(int nScreenWidth, int nScreenHeight, int nCaptionHeight) {
    const FramePlacement placement = PrefGetFramePlacement(nScreenWidth, nScreenHeight, nCaptionHeight);
    if (placement.position.x == 0 && placement.position.y == 0 && placement.size.cx == 0 && placement.size.cy == 0)
        return std::nullopt;
    // The last two members hold width and height, not right and bottom: a window at 100, 50 of 800
    // by 600 gives {100, 50, 800, 600}.
    return RECT{placement.position.x, placement.position.y, placement.size.cx, placement.size.cy};
}

void StoreFramePlacement(FrameSizeKind kind, const RECT& windowRect) {
    switch (kind) {
        case FrameSizeKind::Minimized:
            return;
        case FrameSizeKind::Maximized:
            // The stored placement is left alone, so the last restored size survives a maximise.
            PrefSetStartMaximized(1, TRUE);
            return;
        case FrameSizeKind::Restored:
            PrefSetStartMaximized(0, TRUE);
            PrefSetFramePlacement(POINT{windowRect.left, windowRect.top},
                                  SIZE{windowRect.right - windowRect.left, windowRect.bottom - windowRect.top}, TRUE);
            return;
    }
}

void RunCommandLineFileStep(CZelApp& app, IDeferredStepHost& host) {
    if (!host.HasSqlEnvironment()) return;
    host.OpenCommandLineFile();
    // Asked after the file was opened, since that may have opened a catalog. The action is only
    // queued, so the macro request below is set before it runs.
    if (!host.IsCatalogOpen()) host.PostStartupAction();
    if (!app.GetCommandLine().m_bRunAutomated && PrefGetRunStartupFile() != 0) {
        app.SetPendingMacro(PrefGetStartupFile().GetString(), IDS_APP_MACRO_FILE_NOT_FOUND);
        app.SetShowStartupDialog(false);
    }
}

void RunStartupActionStep(IDeferredStepHost& host) {
    if (host.IsCtrlDown()) return;
    std::string path;
    bool bAction = true;
    switch (PrefGetStartupAction()) {
        case 1:
            path = PrefGetLastCatalog().GetString();
            break;
        case 2:
            path = PrefGetStartupCatalog().GetString();
            break;
        default:
            bAction = false;
    }
    if (bAction) {
        // An empty path, when no catalog is stored, is reported like a missing file, and the
        // invocation dialog still follows.
        if (!path.empty() && host.FileExists(path))
            host.OpenCatalogFile(path);
        else
            host.ReportPathError(path);
    }
    host.ShowInvocationDialog();
}

void RunPendingMacroStep(CZelApp& app, IDeferredStepHost& host) {
    if (host.IsCtrlDown()) return;
    app.ClearPendingAction();
    const std::string file = app.GetPendingFile();
    const std::string report = app.GetPendingMacroReport();
    if (report.empty() || host.ConfirmReportMacro(report, file)) host.RunMacro(file, app.GetPendingMissingMessage());
    // Empties the file once the run is over or was refused, and keeps the message.
    app.SetPendingMacro(std::string(), app.GetPendingMissingMessage());
    app.ClearPendingAction();
}
