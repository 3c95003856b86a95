/*
 * Turns print settings into a finished or abandoned print job. The settings functions give
 * RunPrintJob its copies and range; it asks the dialog, opens the printer, then pulls pages
 * through a PrintPageCache and draws each with DrawPrinterPage. RunPrintJob writes into the
 * caller's settings, and a JobEnd on its stack undoes the screen and flag changes on every return
 * after the printer opens.
 */
#include "PrintJob.h"

#include "GdiDC.h"
#include "ZelTextIds.h"

#include <algorithm>

PrintSettings FilePrintSettings() { return PrintSettings{}; }

PrintSettings DirectPrintSettings(bool bCtrlDown) {
    PrintSettings settings;
    settings.showPrintDialog = bCtrlDown;
    return settings;
}

// Reversed ranges and copy counts below one are accepted: (0, 9, 4) prints pages 4 to 9 once.
PrintSettings PrintPagesSettings(int nCopies, int nFrom, int nTo) {
    PrintSettings settings;
    settings.showPrintDialog = false;
    settings.presetRange = true;
    settings.printFrom = std::min(nFrom, nTo);
    settings.printTo = std::max(nFrom, nTo);
    settings.copies = std::max(1, nCopies);
    settings.keepPages = settings.copies > 1;
    return settings;
}

void ApplyCollatedCopies(PrintDialogData& dialog, PrintSettings& settings) {
    if (!dialog.collate) return;
    settings.copies = std::max(1, dialog.copies);
    settings.keepPages = true;
    // The printer's own count drops to one because the job now repeats the range; leaving 3 here
    // would give 3 times 3 copies. This has to happen before the dialog data reaches OpenPrinter.
    dialog.copies = 1;
    dialog.collate = false;
}

// Counts characters but cuts at a byte position, so a multi-byte character is never split: 40
// two-byte letters are cut to 31 letters, 62 bytes.
std::string PrintDocumentName(const std::string& title) {
    size_t at = 0;
    for (int n = 0; n < kPrintDocNameLength && at < title.size(); ++n) {
        // One character is one UTF-8 sequence: a lead byte and its
        // continuation bytes.
        ++at;
        while (at < title.size() && (static_cast<unsigned char>(title[at]) & 0xC0) == 0x80) ++at;
    }
    return title.substr(0, at);
}

CPoint PrinterOffset(const DeviceMetrics& printer) {
    // A resolution of zero cannot be divided by, so such a printer gets no offset.
    if (printer.logPixelsX <= 0 || printer.logPixelsY <= 0) return CPoint(0, 0);
    // 254 tenths of a millimetre make an inch: 5100 pixels at 600 per inch become 2159.
    const CSize paper(MulDiv(printer.physicalWidth, 254, printer.logPixelsX),
                      MulDiv(printer.physicalHeight, 254, printer.logPixelsY));
    return PrintableOffsets(printer, paper);
}

void DrawPrinterPage(CDC& dc, IPrintPage& page, const CRect& margins, const DeviceMetrics& printer) {
    const int nSaved = dc.SaveDC();
    SetTenthMillimetreMapping(dc, 100);
    const CPoint offset = PrinterOffset(printer);
    // The device origin is the printable corner, not the paper's edge, so the offset comes off the
    // margin. With a left margin of 200 and an offset of 50 the page starts 150 from that corner.
    dc.SetWindowOrg(-(margins.left - offset.x), -(margins.top - offset.y));
    page.Draw(dc);
    dc.RestoreDC(nSaved);
}

namespace {

// The job's end, whatever way it ends: the report shows on the screen
// again and the view's flags are cleared.
class JobEnd {
public:
    JobEnd(IPrintJobReport& report, IPrintJobUi& ui, PrintJobState& state) : m_report(report), m_ui(ui), m_state(state) {}
    // Undoes only the steps whose flag was set: when StartDoc refuses, the status dialog closes
    // but EndPrinting is not called.
    ~JobEnd() {
        if (m_began) m_report.EndPrinting();
        if (m_status) m_ui.EndStatus();
        if (m_disabled) m_ui.EnableMainWindow(true);
        m_state.printing = false;
        m_state.output = false;
    }
    bool m_began = false;
    bool m_status = false;
    bool m_disabled = false;

private:
    IPrintJobReport& m_report;
    IPrintJobUi& m_ui;
    PrintJobState& m_state;
};

}  // namespace

PrintJobOutcome RunPrintJob(PrintSettings& settings, IPrintJobReport& report, IPrintJobUi& ui, PrintJobState& state) {
    PrintJobOutcome outcome;
    PrintDialogData dialog;
    if (settings.presetRange) {
        dialog.fromPage = settings.printFrom;
        dialog.toPage = settings.printTo;
    } else {
        // Settings may still hold the count of an earlier job, since ApplyCollatedCopies writes to
        // them.
        settings.copies = 1;
    }
    if (!ui.AskPrintDialog(settings.showPrintDialog, dialog)) return outcome;
    // The dialog's extension reports collated copies only when it was shown.
    if (settings.showPrintDialog) ApplyCollatedCopies(dialog, settings);
    std::unique_ptr<IPrinter> pPrinter = ui.OpenPrinter(dialog);
    if (!pPrinter) {
        ui.ShowMessage(IDS_PRINT_START_FAILED);
        outcome.result = PrintJobResult::NoPrinter;
        return outcome;
    }

    // Declared after pPrinter and before the cache, so on return the cached pages go first, then
    // EndPrinting runs while the printer still exists.
    JobEnd end(report, ui, state);
    state.output = true;
    ui.BeginStatus(report.GetTitle(), dialog.printer, dialog.port);
    end.m_status = true;
    if (!pPrinter->StartDoc(PrintDocumentName(report.GetTitle()))) {
        ui.ShowMessage(IDS_PRINT_START_FAILED);
        outcome.result = PrintJobResult::NotStarted;
        return outcome;
    }
    ui.EnableMainWindow(false);
    end.m_disabled = true;

    // The range in either order, inside the dialog's pages; the last page
    // of all pages means "until the report ends".
    int nFirst = std::min(dialog.fromPage, dialog.toPage);
    int nLast = std::max(dialog.fromPage, dialog.toPage);
    nFirst = std::clamp(nFirst, dialog.minPage, dialog.maxPage);
    nLast = std::clamp(nLast, dialog.minPage, dialog.maxPage);
    // One past the last page, so 3 to 5 ends at 6. For all pages the null from GetPage normally
    // ends the loop.
    const int nEnd = nLast == kPrintAllPages ? kPrintAllPages : nLast + 1;

    state.printing = true;
    // Must come before the first GetPage, which formats pages on this context.
    report.BeginPrinting(pPrinter->GetInformationDC());
    end.m_began = true;
    const DeviceMetrics metrics = pPrinter->GetMetrics();
    const CRect margins = report.GetMargins();
    PrintPageCache cache(report, settings.keepPages || settings.copies > 1);

    bool bAborted = false;
    for (int nCopy = 1; nCopy <= settings.copies && !bAborted; ++nCopy) {
        for (int nPage = nFirst; nPage != nEnd && !bAborted; ++nPage) {
            IPrintPage* pPage = cache.GetPage(nPage);
            // Running out of pages is no failure: only this copy ends, and the document is still
            // finished with EndDoc.
            if (pPage == nullptr) break;
            ui.ShowStatusPage(nPage);
            CDC* pDC = pPrinter->StartPage();
            if (pDC == nullptr) {
                bAborted = true;
                break;
            }
            DrawPrinterPage(*pDC, *pPage, margins, metrics);
            // Counted before EndPage, so a page that fails there is included.
            ++outcome.nSheets;
            if (!pPrinter->EndPage() || ui.IsCancelled()) bAborted = true;
        }
    }
    outcome.nKnownPages = cache.KnownPages();
    if (bAborted) {
        // Given up: the job is ended on the printer, not left open.
        pPrinter->AbortDoc();
        outcome.result = PrintJobResult::Aborted;
    } else if (pPrinter->EndDoc()) {
        outcome.result = PrintJobResult::Printed;
    } else {
        ui.ShowMessage(IDS_PRINT_FAILED);
        outcome.result = PrintJobResult::Failed;
    }
    return outcome;
}
