// The print preview of a report ("print-preview" for the modal runner): a
// window over the program with the
// preview's bar along its top (Print, Next Page, Prev Page, One or Two
// Pages, Zoom In, Zoom Out, Close, Help, and the page shown) and the pages below,
// formatted as the print job formats them (page layout at 100 percent on a
// 600-dpi printer of the report's paper) and drawn by the drawing layer on
// white sheets. Esc closes it; Page Up and Page Down turn pages wherever the
// focus is, the bar included. Pages are formatted when they are shown and
// kept while the preview lasts; closing it gives the report back to the
// screen (the refresh the caller gave runs).
//
// The preview is modal: while it shows, nothing closes or changes the
// report it borrows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>

#include "PrintDesktop.h"
#include "view/PrintPreviewModel.h"
#include "view/PrintReportPages.h"

class IWxModalRunner;
class wxButton;
class wxPanel;
class wxScrolledWindow;
class wxStaticText;

// The bar's command ids.
constexpr int ID_PREVIEW_PRINT = 11300;
constexpr int ID_PREVIEW_NEXT = 11302;
constexpr int ID_PREVIEW_PREV = 11303;
constexpr int ID_PREVIEW_NUMPAGE = 11301;
constexpr int ID_PREVIEW_ZOOM_IN = 11304;
constexpr int ID_PREVIEW_ZOOM_OUT = 11305;
constexpr int ID_PREVIEW_CLOSE = 11306;
constexpr int ID_PREVIEW_HELP = 1038;
// The help topic of the Print Preview command.
constexpr DWORD kPreviewHelpContext = 0x1E109;

class PrintPreviewDialog : public wxDialog {
public:
    PrintPreviewDialog(wxWindow* pParent, AtRepFr& report, const std::string& title, const PrintPaper& paper,
                       std::function<void()> refreshViews);
    ~PrintPreviewDialog() override;

    // Shows it through the runner; true when the bar's Print closed it.
    bool Run(IWxModalRunner& runner);

    PrintPreviewModel& Model() { return *m_pModel; }
    wxPanel& Bar() { return *m_pBar; }
    // How the last run ended (wxID_CANCEL, ID_PREVIEW_PRINT).
    int GetResult() const { return m_nResult; }
    // Runs a bar command as its button does.
    void RunCommand(int nCommand);
    // A key as the bar and the pages take it; false when it is not theirs.
    bool HandleKey(int nWxKey);
    // The page text of the bar ("Page 2").
    std::string GetPageText() const;

private:
    void OnPaint();
    void OnCharHook(wxKeyEvent& event);
    // Ends the preview (modal or shown by a test's runner).
    void Finish(int nCode);
    void RefreshPages();
    // Pixels per 0.1 mm at the zoom, for pages of the client's size.
    double Scale() const;

    PrintPaper m_paper;
    std::unique_ptr<CDC> m_pPrinter;
    std::unique_ptr<PrintReportPages> m_pPages;
    std::unique_ptr<PrintPreviewModel> m_pModel;
    wxPanel* m_pBar = nullptr;
    wxScrolledWindow* m_pCanvas = nullptr;
    wxStaticText* m_pPageText = nullptr;
    int m_nResult = 0;
};
