/*
 * Carries out the File menu's print commands for one report window. Print and preview share one
 * gate: neither starts while g_state.output is set or g_bPreviewing is true, and both need the
 * window to hold an AtRepFr. The preview only reports that its Print button was pressed; the job
 * follows once the dialog is gone and the gate is open again. Printer setup passes by this gate
 * and needs no window.
 */
#include "PrintCommands.h"

#include "WxToolkit.h"

#include "ChildFrame.h"
#include "PageCountCommand.h"
#include "PrintDesktop.h"
#include "PrintPreviewDialog.h"
#include "PrintSetupDialog.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "layout/model/AtRepFr.h"
#include "view/PrintReportPages.h"

namespace {

// The job or preview that runs (one at a time: both are modal).
PrintJobState g_state;
bool g_bPreviewing = false;

// Null when the document has no report or one of another type; callers test for it before use.
AtRepFr* ReportOf(ChildFrame& window) { return dynamic_cast<AtRepFr*>(window.Document().GetReport()); }

std::string TitleOf(ChildFrame& window) { return window.GetDocumentTitle(); }

// After printing the screen shows the report again.
std::function<void()> RefreshOf(ChildFrame& window) {
    // Holds the window by reference, so the function must not be called after the window is gone.
    return [&window] { window.Refresh(); };
}

}  // namespace

bool IsPrintJobRunning() { return g_state.output || g_bPreviewing; }

bool IsPrintCommand(int nCommand) {
    return nCommand == ID_FILE_PRINT || nCommand == ID_FILE_PRINT_DIRECT || nCommand == ID_FILE_PRINT_PREVIEW ||
           nCommand == ID_FILE_PRINT_SETUP;
}

bool IsPrintCommandEnabled(int nCommand, ChildFrame* pWindow) {
    if (nCommand == ID_FILE_PRINT_SETUP) return true;
    return pWindow != nullptr && ReportOf(*pWindow) != nullptr && !IsPrintJobRunning();
}

PrintJobOutcome PrintReportWindow(ChildFrame& window, PrintSettings settings, CZelApp& app, IWxModalRunner& runner) {
    AtRepFr* pReport = ReportOf(window);
    // Without a report or during another run, a default outcome comes back and nothing is shown.
    if (pReport == nullptr || IsPrintJobRunning()) return {};
    // A report of a standard paper's size prints on that paper.
    pReport->DeterminePaperCode([&app](int nWidth, int nLength) { return app.FindPaper(nWidth, nLength); });
    PrintReportPages pages(*pReport, TitleOf(window), RefreshOf(window));
    // "Page n of m" counts on the printer's context, as long work.
    pages.SetPageCounter([&window](CDC& dc) { return CountPagesWithStatus(window.Document(), &dc); });
    // Built after DeterminePaperCode, since ReportPrintPaper reads the report's paper code.
    DesktopPrintJobUi ui(&window, runner, ReportPrintPaper(*pReport, app.GetPrinterDefaults()));
    return RunPrintJob(settings, pages, ui, g_state);
}

void PreviewReportWindow(ChildFrame& window, CZelApp& app, IWxModalRunner& runner) {
    AtRepFr* pReport = ReportOf(window);
    if (pReport == nullptr || IsPrintJobRunning()) return;
    // Outside the block, so the answer outlives the dialog and the mode bit, which both end at the
    // closing brace.
    bool bPrint = false;
    {
        // The application's preview mode bit while the preview shows; its
        // end clears every mode bit.
        struct PreviewMode {
            explicit PreviewMode(CZelApp& a) : app(a) { app.SetPreviewKind(0); }
            ~PreviewMode() { app.ClearPreviewKind(); }
            CZelApp& app;
        } mode(app);
        g_bPreviewing = true;
        PrintPreviewDialog preview(&window, *pReport, TitleOf(window),
                                   ReportPrintPaper(*pReport, app.GetPrinterDefaults()), RefreshOf(window));
        bPrint = preview.Run(runner);
        g_bPreviewing = false;
    }
    // Only here is g_bPreviewing false again; inside the block PrintReportWindow would return at
    // once.
    if (bPrint) PrintReportWindow(window, FilePrintSettings(), app, runner);
}

void RunPrintCommand(int nCommand, ChildFrame* pWindow, CZelApp& app, IWxModalRunner& runner) {
    if (nCommand == ID_FILE_PRINT_SETUP) {
        RunPrintSetup(pWindow, app, runner);
        return;
    }
    // Checked again here, so a command that arrives while it is disabled does nothing. An id that
    // is no print command falls through the tests below.
    if (pWindow == nullptr || !IsPrintCommandEnabled(nCommand, pWindow)) return;
    if (nCommand == ID_FILE_PRINT)
        PrintReportWindow(*pWindow, FilePrintSettings(), app, runner);
    else if (nCommand == ID_FILE_PRINT_DIRECT)
        PrintReportWindow(*pWindow, DirectPrintSettings(ZelWxIsCtrlDown()), app, runner);
    else if (nCommand == ID_FILE_PRINT_PREVIEW)
        PreviewReportWindow(*pWindow, app, runner);
}
