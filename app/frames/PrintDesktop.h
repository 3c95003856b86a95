// The print job's side on the toolkit: the printer (the toolkit's print
// operation behind a spool of the pages, and a 600-dpi printer context of
// the same paper that the pages are formatted on, as the publishers format
// them), and what the job shows (the print dialog through the modal runner,
// the status dialog with its Cancel button, messages).
#pragma once

#include <memory>
#include <string>

#include "WxPrintSpool.h"
#include "view/PrintJob.h"

class AtRepFr;
class IWxModalRunner;
class wxDialog;
class wxWindow;
struct AppPrinterDefaults;

// The paper a report prints on (0.1 mm, upright): its own, or the default
// printer's when it follows the printer or has none.
struct PrintPaper {
    int nWidth = 2159;
    int nHeight = 2794;
    bool bPortrait = true;
    // The printer's paper of the report's own size; 0 for a size of its own.
    int nPaperCode = 0;
};
PrintPaper ReportPrintPaper(const AtRepFr& report, const AppPrinterDefaults& printer);

class DesktopPrinter : public IPrinter {
public:
    DesktopPrinter(const WxPrintTarget& target, wxWindow* pParent);
    ~DesktopPrinter() override;

    DeviceMetrics GetMetrics() const override;
    CDC& GetInformationDC() override { return *m_pInformation; }
    bool StartDoc(const std::string& name) override { return m_spool.StartDoc(name); }
    CDC* StartPage() override { return m_spool.StartPage(); }
    bool EndPage() override { return m_spool.EndPage(); }
    bool EndDoc() override { return m_spool.EndDoc(); }
    void AbortDoc() override { m_spool.AbortDoc(); }

private:
    WxPrintSpool m_spool;
    std::unique_ptr<CDC> m_pInformation;
};

// The status dialog's text item ids.
constexpr int ID_PRINT_STATUS_DOCUMENT = 201;
constexpr int ID_PRINT_STATUS_PRINTER = 202;
constexpr int ID_PRINT_STATUS_PORT = 203;
constexpr int ID_PRINT_STATUS_PAGE = 204;

class DesktopPrintJobUi : public IPrintJobUi {
public:
    DesktopPrintJobUi(wxWindow* pParent, IWxModalRunner& runner, const PrintPaper& paper)
        : m_pParent(pParent), m_runner(runner), m_paper(paper) {}
    ~DesktopPrintJobUi() override;

    bool AskPrintDialog(bool bShown, PrintDialogData& dialog) override;
    std::unique_ptr<IPrinter> OpenPrinter(const PrintDialogData& dialog) override;
    void BeginStatus(const std::string& document, const std::string& printer, const std::string& port) override;
    void ShowStatusPage(int nPage) override;
    bool IsCancelled() override;
    void EndStatus() override;
    void EnableMainWindow(bool bEnable) override;
    void ShowMessage(UINT nTextId) override;

    // The status dialog while the job runs (tests press its Cancel).
    wxDialog* GetStatusDialog() const { return m_pStatus; }

private:
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
    PrintPaper m_paper;
    wxDialog* m_pStatus = nullptr;
    bool m_bCancelled = false;
};
