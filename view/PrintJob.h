// The report view's print job: the settings the print commands leave for
// it, the print dialog's answer with its collated copies, and the loop over
// copies and pages that sends the formatted pages to a printer.
//
//     PrintSettings settings = FilePrintSettings();
//     PrintJobOutcome outcome = RunPrintJob(settings, report, ui, state);
//
// The printer is an IPrinter (the toolkit's print job, or a fake of the
// tests); the dialogs and the status dialog are behind IPrintJobUi; the
// report's pages come through IPrintJobReport. Pages are formatted through a
// PrintPageCache as far as the printer asks for them.
//
// A job that is cancelled or whose page cannot be printed is ended on the
// printer (AbortDoc): nothing is left half-spooled.
//
// User-interface thread only.
#pragma once

#include "PrintPageCache.h"
#include "ViewMapping.h"

#include "wintypes.h"

#include <memory>
#include <string>

// The last page of "all pages".
constexpr int kPrintAllPages = 65535;
// The job's document name is the title cut to this many characters.
constexpr int kPrintDocNameLength = 31;

// What the print commands leave in the view for the next job.
struct PrintSettings {
    bool showPrintDialog = true;
    bool presetRange = false;  // from and to given beforehand (automation)
    int printFrom = 1;         // from <= to, pages from 1
    int printTo = 1;
    int copies = 1;            // times the job itself prints the range
    bool keepPages = false;    // formatted pages stay for every copy
};

// File > Print: the dialog, no range, one copy.
PrintSettings FilePrintSettings();
// The direct print command: the dialog only while Ctrl is held.
PrintSettings DirectPrintSettings(bool bCtrlDown);
// Printing pages from automation: no dialog, the range in either order, the
// copies made by the job (its pages kept when there are several).
PrintSettings PrintPagesSettings(int nCopies, int nFrom, int nTo);

// What the print dialog answers (or the printer's defaults without it).
struct PrintDialogData {
    int fromPage = 1;
    int toPage = kPrintAllPages;
    int minPage = 1;
    int maxPage = kPrintAllPages;
    int copies = 1;        // the Copies field: copies the printer makes
    bool collate = false;  // the Collate check box
    std::string printer;   // the printer's name
    std::string port;      // where it prints (a file, a queue)
};

// The print dialog's extension on OK: with Collate on the job prints the
// range Copies times (pages kept) and the printer once each; with it off the
// printer makes the copies.
void ApplyCollatedCopies(PrintDialogData& dialog, PrintSettings& settings);

// A printer as the job drives it.
class IPrinter {
public:
    virtual ~IPrinter() = default;
    // The printer's capabilities: resolution, printable area, sheet.
    virtual DeviceMetrics GetMetrics() const = 0;
    // The context pages are formatted on (the printer's measures).
    virtual CDC& GetInformationDC() = 0;
    // false when the job cannot start.
    virtual bool StartDoc(const std::string& name) = 0;
    // The page's context in device pixels, (0, 0) at the printable corner;
    // null when the page cannot start.
    virtual CDC* StartPage() = 0;
    // false when the page could not be printed.
    virtual bool EndPage() = 0;
    virtual bool EndDoc() = 0;
    // Ends a job that is given up: what was sent is thrown away.
    virtual void AbortDoc() = 0;
};

// The print dialog, the printer it chose, the status dialog and messages.
class IPrintJobUi {
public:
    virtual ~IPrintJobUi() = default;
    // The dialog (shown), or the default printer's settings; false when
    // cancelled or when there is no printer.
    virtual bool AskPrintDialog(bool bShown, PrintDialogData& dialog) = 0;
    // The printer the dialog chose; null when it cannot be opened.
    virtual std::unique_ptr<IPrinter> OpenPrinter(const PrintDialogData& dialog) = 0;
    // The status dialog: the document, the printer and its port, then the
    // page being printed; its Cancel button.
    virtual void BeginStatus(const std::string& document, const std::string& printer, const std::string& port) = 0;
    virtual void ShowStatusPage(int nPage) = 0;
    // Also pumps the interface between pages (the abort procedure).
    virtual bool IsCancelled() = 0;
    virtual void EndStatus() = 0;
    virtual void EnableMainWindow(bool bEnable) = 0;
    virtual void ShowMessage(UINT nTextId) = 0;
};

// The report being printed.
class IPrintJobReport : public IPrintPageFormatter {
public:
    virtual std::string GetTitle() const = 0;
    // left, top, right, bottom (0.1 mm)
    virtual CRect GetMargins() const = 0;
    // Before the first page: pages are formatted on dc (page layout, the
    // page total of "page n of m").
    virtual void BeginPrinting(CDC& dc) = 0;
    // After the job: the screen measures and shows the report again.
    virtual void EndPrinting() = 0;
};

// The view's flags while a job runs: the Print command is disabled.
struct PrintJobState {
    bool output = false;    // from the job's start to its end
    bool printing = false;  // while pages go to the printer
};

enum class PrintJobResult {
    Printed,
    Cancelled,    // in the dialog: nothing happened
    NoPrinter,    // the chosen printer could not be opened (told)
    NotStarted,   // the printer refused the document (told)
    Aborted,      // cancelled while printing, or a page failed: ended
    Failed,       // the printer could not finish the document (told)
};

struct PrintJobOutcome {
    PrintJobResult result = PrintJobResult::Cancelled;
    int nSheets = 0;     // pages sent to the printer
    int nKnownPages = 0; // printer pages the report was found to have
};

PrintJobOutcome RunPrintJob(PrintSettings& settings, IPrintJobReport& report, IPrintJobUi& ui, PrintJobState& state);

// Draws a printer page on the page context: mapped to 0.1 mm at 100
// percent, the report's margins less the printer's unprintable offsets.
void DrawPrinterPage(CDC& dc, IPrintPage& page, const CRect& margins, const DeviceMetrics& printer);
// The printer's unprintable offset (0.1 mm): half the paper less its
// printable size, across and down.
CPoint PrinterOffset(const DeviceMetrics& printer);

// The title as the job's document name: at most 31 characters (UTF-8).
std::string PrintDocumentName(const std::string& title);
