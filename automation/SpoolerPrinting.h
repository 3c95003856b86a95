// Printing without windows, as automation prints a report in a program that
// has none: the pages of the print job are drawn into a PDF document, which
// goes to the system's print spooler through its lp command (started with
// an argument vector, never through a shell) on the printer that
// FileSetPrinter chose, the spooler's default printer when none was. The
// document is a private temporary file, removed once the spooler has it.
#pragma once

#include <memory>
#include <string>

#include "view/PrintJob.h"

// Whether the spooler knows a printer of that name (lpstat -p answers 0).
bool SpoolerHasPrinter(const std::string& name);

class SpoolerPrintJobUi : public IPrintJobUi {
public:
    // The paper in 0.1 mm, upright.
    SpoolerPrintJobUi(std::string printer, int nPaperWidth, int nPaperHeight, bool bPortrait);

    bool AskPrintDialog(bool bShown, PrintDialogData& dialog) override;
    std::unique_ptr<IPrinter> OpenPrinter(const PrintDialogData& dialog) override;
    void BeginStatus(const std::string&, const std::string&, const std::string&) override {}
    void ShowStatusPage(int) override {}
    bool IsCancelled() override { return false; }
    void EndStatus() override {}
    void EnableMainWindow(bool) override {}
    // Nobody is there to read it: the job's message is kept for the error.
    void ShowMessage(UINT nTextId) override { m_nMessage = nTextId; }
    UINT GetMessage() const { return m_nMessage; }

private:
    std::string m_printer;
    int m_nPaperWidth;
    int m_nPaperHeight;
    bool m_bPortrait;
    UINT m_nMessage = 0;
};
