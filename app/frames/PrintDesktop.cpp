/*
 * Gives the print job its paper, its printer and its windows. ReportPrintPaper settles the sheet,
 * DesktopPrintJobUi keeps a copy of it, and OpenPrinter turns that copy and the dialog's answers
 * into the target of a DesktopPrinter. The printer formats on a reference context and sends pages
 * through its spool. While the job runs, a modeless status dialog shows the page, and its Cancel
 * button only sets a flag that IsCancelled reads after letting pending events run.
 */
#include "PrintDesktop.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "GdiDC.h"
#include "PrintDialog.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/AppPrinter.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "layout/model/AtRepFr.h"

namespace {

// Fills the first "%1" only; a text without it stays as it is. The value goes in before the
// conversion, so it must be UTF-8 too.
wxString Insert(UINT nId, const std::string& value) {
    std::string text = ZelGetString(nId);
    if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
    return wxString::FromUTF8(text);
}

}  // namespace

PrintPaper ReportPrintPaper(const AtRepFr& report, const AppPrinterDefaults& printer) {
    PrintPaper paper;
    const SIZE size = report.GetPageSize();
    // One missing side is enough to take the printer's paper; the paper code then stays 0.
    if (report.FollowsPrinter() || size.cx <= 0 || size.cy <= 0) {
        paper.nWidth = printer.nWidth;
        paper.nHeight = printer.nLength;
    } else {
        paper.nWidth = size.cx;
        paper.nHeight = size.cy;
        // A negative code counts as no standard paper and becomes 0.
        paper.nPaperCode = std::max(0, report.GetPaperCode());
    }
    // The orientation is the report's own even when the size came from the printer.
    paper.bPortrait = report.IsPortrait() != FALSE;
    return paper;
}

DesktopPrinter::DesktopPrinter(const WxPrintTarget& target, wxWindow* pParent) : m_spool(target, pParent) {
    // The paper is given upright, so landscape swaps the sides: 2159 by 2794 becomes 2794 wide and
    // 2159 high.
    const int nWide = target.bPortrait ? target.nPaperWidth : target.nPaperHeight;
    const int nHigh = target.bPortrait ? target.nPaperHeight : target.nPaperWidth;
    m_pInformation = CDC::CreateReferencePrinter(nWide, nHigh, target.nDpi);
}

DesktopPrinter::~DesktopPrinter() = default;

DeviceMetrics DesktopPrinter::GetMetrics() const {
    // The toolkit's page context covers the whole sheet: nothing of it is
    // unprintable to the program.
    DeviceMetrics metrics = DeviceMetrics::Of(*m_pInformation);
    metrics.horzRes = metrics.physicalWidth = m_spool.GetSheetWidth();
    metrics.vertRes = metrics.physicalHeight = m_spool.GetSheetHeight();
    return metrics;
}

// The Cancel handler holds this object's address, so the status dialog must not stay behind when
// the object goes.
DesktopPrintJobUi::~DesktopPrintJobUi() { EndStatus(); }

bool DesktopPrintJobUi::AskPrintDialog(bool bShown, PrintDialogData& dialog) {
    // With the dialog, its OK or Cancel decides whether the job goes on; the loop below serves
    // only a job without it.
    if (bShown) return RunPrintDialog(m_pParent, m_runner, dialog);
    // Without the dialog: the default printer with its defaults (the file
    // printer needs a file, which only the dialog names).
    for (const std::string& name : ZelListPrinters()) {
        if (name == kWxFilePrinterName) continue;
        dialog.printer = name;
        return true;
    }
    ShowMessage(IDS_PRINT_NO_PRINTER);
    return false;
}

std::unique_ptr<IPrinter> DesktopPrintJobUi::OpenPrinter(const PrintDialogData& dialog) {
    WxPrintTarget target;
    target.printer = dialog.printer;
    if (dialog.printer == kWxFilePrinterName) {
        // The file printer needs its file.
        if (dialog.port.empty()) return nullptr;
        // Set for the file printer alone; for another printer a port left in the data is ignored.
        target.outputFile = dialog.port;
    }
    target.nPaperWidth = m_paper.nWidth;
    target.nPaperHeight = m_paper.nHeight;
    target.nPaperId = WxPaperOfCode(m_paper.nPaperCode);
    target.bPortrait = m_paper.bPortrait;
    target.nCopies = dialog.copies;
    return std::make_unique<DesktopPrinter>(target, m_pParent);
}

void DesktopPrintJobUi::BeginStatus(const std::string& document, const std::string& printer, const std::string& port) {
    // A dialog left from an earlier start is closed first, so m_pStatus never loses track of one.
    EndStatus();
    m_bCancelled = false;
    m_pStatus = new wxDialog(m_pParent, wxID_ANY, wxString::FromUTF8(ZelGetProductName()));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    const struct {
        int nId;
        wxString text;
    } items[] = {{ID_PRINT_STATUS_DOCUMENT, wxString::FromUTF8(document)},
                 {ID_PRINT_STATUS_PRINTER, wxString::FromUTF8(printer)},
                 {ID_PRINT_STATUS_PORT, Insert(IDS_PRINT_STATUS_PORT, port)},
                 {ID_PRINT_STATUS_PAGE, wxString()}};
    for (const auto& item : items)
        pSizer->Add(new wxStaticText(m_pStatus, item.nId, item.text, wxDefaultPosition, wxSize(320, -1)), 0,
                    wxLEFT | wxRIGHT | wxTOP, 10);
    auto* pCancel = new wxButton(m_pStatus, wxID_CANCEL);
    // The event is not skipped, so the toolkit's own handling of Cancel does not run: the dialog
    // stays until EndStatus.
    pCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_bCancelled = true; });
    pSizer->Add(pCancel, 0, wxALIGN_CENTER | wxALL, 10);
    m_pStatus->SetSizerAndFit(pSizer);
    m_pStatus->Centre();
    // Shown modeless, because the job must go on running after this call.
    m_pStatus->Show();
    pCancel->SetFocus();
}

void DesktopPrintJobUi::ShowStatusPage(int nPage) {
    if (m_pStatus == nullptr) return;
    if (auto* pPage = dynamic_cast<wxStaticText*>(m_pStatus->FindWindow(ID_PRINT_STATUS_PAGE)))
        pPage->SetLabel(Insert(IDS_PRINT_STATUS_PAGE, std::to_string(nPage)));
}

// Event handlers can run inside this call. Yield(true) returns quietly when a yield is already
// under way, and the flag is read after it, so a press just handled counts at once.
bool DesktopPrintJobUi::IsCancelled() {
    // The abort procedure: the interface stays alive between pages, and its
    // Cancel button can be pressed.
    if (wxTheApp != nullptr) wxTheApp->Yield(true);
    return m_bCancelled;
}

void DesktopPrintJobUi::EndStatus() {
    if (m_pStatus == nullptr) return;
    // The toolkit may delete the window later, when it is idle; clearing the pointer now makes a
    // second EndStatus harmless.
    m_pStatus->Destroy();
    m_pStatus = nullptr;
}

void DesktopPrintJobUi::EnableMainWindow(bool bEnable) {
    if (m_pParent == nullptr) return;
    // Acts on the whole top-level window, not just on the parent that was passed in.
    if (wxWindow* pTop = wxGetTopLevelParent(m_pParent)) pTop->Enable(bEnable);
}

void DesktopPrintJobUi::ShowMessage(UINT nTextId) { ZelMessageBoxById(nTextId, MB_OK | MB_ICONSTOP); }
