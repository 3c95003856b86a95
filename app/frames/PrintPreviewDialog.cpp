/*
 * Shows a report's pages on screen as the print job would format them, one or two at a time and at
 * three zoom levels. PrintReportPages formats on a 600-dpi reference context, PrintPreviewModel
 * keeps the current page, the zoom and the page count shown, and the canvas draws the pages the
 * model hands out. Buttons and keys both end in RunCommand, which changes the model and then calls
 * RefreshPages to bring buttons, page text, scroll area and picture into line. Print merely closes
 * the dialog with its own code, which Run reports to the caller.
 */
#include "PrintPreviewDialog.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "AppCommands.h"
#include "GdiDC.h"
#include "GdiObjects.h"
#include "WxModal.h"
#include "WxPaintBridge.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtRepFr.h"

namespace {

// Pixels, whatever the zoom: the space around and between the sheets, and how far a sheet's shadow
// is shifted.
constexpr int kGap = 16;
constexpr int kShadow = 4;
// A screen's pixels per 0.1 mm at 100 percent.
constexpr double kScreenScale = 96.0 / 254.0;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The numbers hold no percent sign, so filling "%1" cannot disturb the search for "%2". A text
// without "%2" ignores b.
std::string Insert(UINT nId, int a, int b = 0) {
    std::string text = ZelGetString(nId);
    if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, std::to_string(a));
    if (const size_t at = text.find("%2"); at != std::string::npos) text.replace(at, 2, std::to_string(b));
    return text;
}

PreviewKey KeyOf(int nWxKey) {
    switch (nWxKey) {
        case WXK_ESCAPE: return PreviewKey::Escape;
        case WXK_PAGEUP: return PreviewKey::PageUp;
        case WXK_PAGEDOWN: return PreviewKey::PageDown;
        case WXK_F1: return PreviewKey::F1;
        default: return PreviewKey::Other;
    }
}

}  // namespace

PrintPreviewDialog::PrintPreviewDialog(wxWindow* pParent, AtRepFr& report, const std::string& title,
                                       const PrintPaper& paper, std::function<void()> refreshViews)
    : wxDialog(pParent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(640, 480),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_paper(paper) {
    std::string caption = ZelGetString(IDS_PREVIEW_TITLE);
    if (const size_t at = caption.find("%1"); at != std::string::npos) caption.replace(at, 2, title);
    SetTitle(wxString::FromUTF8(caption));

    // The pages as the print job makes them.
    const int nWide = paper.bPortrait ? paper.nWidth : paper.nHeight;
    const int nHigh = paper.bPortrait ? paper.nHeight : paper.nWidth;
    // The sheet's sides are already swapped for landscape, as DesktopPrinter does it, so that
    // lines and pages break as in print.
    m_pPrinter = CDC::CreateReferencePrinter(nWide, nHigh, 600);
    m_pPages = std::make_unique<PrintReportPages>(report, title, std::move(refreshViews));
    // Comes before the model is made, so the model starts on pages that already have their printer
    // context.
    m_pPages->BeginPrinting(*m_pPrinter);
    m_pModel = std::make_unique<PrintPreviewModel>(*m_pPages);

    m_pBar = new wxPanel(this, wxID_ANY);
    auto* pBarSizer = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int nId;
        UINT nText;
    } buttons[] = {{ID_PREVIEW_PRINT, IDS_PREVIEW_PRINT},        {ID_PREVIEW_NEXT, IDS_PREVIEW_NEXT},
                   {ID_PREVIEW_PREV, IDS_PREVIEW_PREVIOUS},      {ID_PREVIEW_NUMPAGE, IDS_PREVIEW_TWO_PAGES},
                   {ID_PREVIEW_ZOOM_IN, IDS_PREVIEW_ZOOM_IN},    {ID_PREVIEW_ZOOM_OUT, IDS_PREVIEW_ZOOM_OUT},
                   {ID_PREVIEW_CLOSE, IDS_PREVIEW_CLOSE},        {ID_PREVIEW_HELP, IDS_PREVIEW_HELP}};
    for (const auto& button : buttons) {
        auto* pButton = new wxButton(m_pBar, button.nId, Text(button.nText), wxDefaultPosition, wxDefaultSize,
                                     wxBU_EXACTFIT);
        // The id is captured by value, as the loop variable is gone when the button is pressed.
        pButton->Bind(wxEVT_BUTTON, [this, nId = button.nId](wxCommandEvent&) { RunCommand(nId); });
        pBarSizer->Add(pButton, 0, wxALL, 2);
    }
    m_pPageText = new wxStaticText(m_pBar, wxID_ANY, "", wxDefaultPosition, wxSize(90, -1));
    pBarSizer->Add(m_pPageText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    m_pBar->SetSizer(pBarSizer);

    // The sheets are centred and scaled to the window, so a new size moves everything and the
    // whole canvas must be repainted.
    m_pCanvas = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE);
    // Tells the toolkit not to erase the background; OnPaint must therefore fill the whole client
    // area itself.
    m_pCanvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_pCanvas->SetScrollRate(10, 10);
    m_pCanvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    // The size decides the fitting scale and whether two pages may be shown. Skip lets the
    // toolkit's own handling of the event follow.
    m_pCanvas->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        RefreshPages();
        event.Skip();
    });

    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(m_pBar, 0, wxEXPAND);
    pSizer->Add(m_pCanvas, 1, wxEXPAND);
    SetSizer(pSizer);

    // The hook sees a key before the control with the focus does, so Page Up and Escape work while
    // a button has it.
    Bind(wxEVT_CHAR_HOOK, &PrintPreviewDialog::OnCharHook, this);
    // The title bar's close box takes the same way out as the Close button.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(wxID_CANCEL); });
    RefreshPages();
}

// The model was built on the pages, so it goes first; m_pPrinter, which the pages were begun on,
// is a member and still exists here.
PrintPreviewDialog::~PrintPreviewDialog() {
    // The pages go before the report is given back to the screen.
    m_pModel.reset();
    m_pPages.reset();
}

bool PrintPreviewDialog::Run(IWxModalRunner& runner) {
    m_nResult = runner.Run(*this, "print-preview");
    return m_nResult == ID_PREVIEW_PRINT;
}

// In a modal run the code travels through EndModal and comes back from the runner. If the dialog
// is not modal it is only hidden, and m_nResult holds the code.
void PrintPreviewDialog::Finish(int nCode) {
    m_nResult = nCode;
    if (IsModal())
        EndModal(nCode);
    else
        Hide();
}

// Pixels per 0.1 mm. One upright sheet of 2159 by 2794 in an 800 by 600 canvas: the width allows
// 768 / 2159 = 0.356, the height 568 / 2794 = 0.203, so the smaller, 0.203, fits the whole sheet.
// The floor of 0.01 keeps the scale positive in a window smaller than its gaps.
double PrintPreviewDialog::Scale() const {
    const wxSize client = m_pCanvas->GetClientSize();
    const int nShown = m_pModel->ShownPages();
    const int nWide = m_paper.bPortrait ? m_paper.nWidth : m_paper.nHeight;
    const int nHigh = m_paper.bPortrait ? m_paper.nHeight : m_paper.nWidth;
    const double fit = std::max(0.01, std::min(double(client.GetWidth() - (nShown + 1) * kGap) / nShown / nWide,
                                               double(client.GetHeight() - 2 * kGap) / nHigh));
    switch (m_pModel->ZoomLevel()) {
        case 0: return fit;
        // Halfway between fit and full size: 0.203 and 0.378 give about 0.291. The inner max keeps
        // zooming from shrinking the sheet: with a fit of 0.5 all three levels give 0.5.
        case 1: return (fit + std::max(fit, kScreenScale)) / 2;
        default: return std::max(fit, kScreenScale);
    }
}

void PrintPreviewDialog::RefreshPages() {
    if (m_pCanvas == nullptr) return;
    // Done first, since the labels, the button states and the scale below are read from the model.
    // A canvas of exactly 300 pixels is still too narrow for two pages.
    m_pModel->SetCanShowTwo(m_pCanvas->GetClientSize().GetWidth() > 300);
    if (auto* pNum = FindWindow(ID_PREVIEW_NUMPAGE)) {
        const wxString label = Text(m_pModel->NumPageTextId());
        // Runs on every resize, so the bar is laid out again only when the caption really changes.
        if (pNum->GetLabel() != label) {
            pNum->SetLabel(label);
            // A button fitted to its old caption would cut the new one.
            pNum->InvalidateBestSize();
            m_pBar->Layout();
        }
        pNum->Enable(m_pModel->IsNumPageEnabled());
    }
    if (auto* pNext = FindWindow(ID_PREVIEW_NEXT)) pNext->Enable(m_pModel->CanGoNext());
    if (auto* pPrev = FindWindow(ID_PREVIEW_PREV)) pPrev->Enable(m_pModel->CanGoPrevious());
    // Level 2 is the largest that Scale tells apart, so zooming in ends there.
    if (auto* pIn = FindWindow(ID_PREVIEW_ZOOM_IN)) pIn->Enable(m_pModel->ZoomLevel() < 2);
    if (auto* pOut = FindWindow(ID_PREVIEW_ZOOM_OUT)) pOut->Enable(m_pModel->IsZoomed());
    m_pPageText->SetLabel(wxString::FromUTF8(GetPageText()));
    const double scale = Scale();
    const int nWide = m_paper.bPortrait ? m_paper.nWidth : m_paper.nHeight;
    const int nHigh = m_paper.bPortrait ? m_paper.nHeight : m_paper.nWidth;
    const int nShown = m_pModel->ShownPages();
    // Two upright sheets at a scale of 0.2 are 431 pixels wide each, so the area is 862 + 48 = 910
    // wide and 558 + 32 = 590 high. Scroll bars appear where this exceeds the canvas.
    m_pCanvas->SetVirtualSize(int(nWide * scale) * nShown + (nShown + 1) * kGap, int(nHigh * scale) + 2 * kGap);
    m_pCanvas->Refresh();
}

std::string PrintPreviewDialog::GetPageText() const {
    const int n = m_pModel->CurrentPage();
    // In two-page mode the last page can stand alone; it is then named as a single page.
    return m_pModel->ShownPages() == 2 && m_pModel->HasPage(n + 1) ? Insert(IDS_PREVIEW_PAGES, n, n + 1)
                                                                   : Insert(IDS_PREVIEW_PAGE, n);
}

void PrintPreviewDialog::RunCommand(int nCommand) {
    switch (nCommand) {
        case ID_PREVIEW_NEXT: m_pModel->NextPage(); break;
        case ID_PREVIEW_PREV: m_pModel->PreviousPage(); break;
        case ID_PREVIEW_NUMPAGE: m_pModel->ToggleTwoPages(); break;
        case ID_PREVIEW_ZOOM_IN: m_pModel->ZoomIn(); break;
        case ID_PREVIEW_ZOOM_OUT: m_pModel->ZoomOut(); break;
        // No printing from here: the caller starts the job after the dialog has closed.
        case ID_PREVIEW_PRINT: Finish(ID_PREVIEW_PRINT); return;
        case ID_PREVIEW_CLOSE: Finish(wxID_CANCEL); return;
        // Returns without a refresh, as help changes nothing in the model.
        case ID_PREVIEW_HELP: ShowHelpContext(kPreviewHelpContext); return;
        default: return;
    }
    RefreshPages();
}

// True means the key was used. Keys run the same commands as the buttons, so they refresh the
// window in the same way.
bool PrintPreviewDialog::HandleKey(int nWxKey) {
    switch (PreviewActionForKey(KeyOf(nWxKey))) {
        case PreviewKeyAction::Close: RunCommand(ID_PREVIEW_CLOSE); return true;
        case PreviewKeyAction::PreviousPage: RunCommand(ID_PREVIEW_PREV); return true;
        case PreviewKeyAction::NextPage: RunCommand(ID_PREVIEW_NEXT); return true;
        case PreviewKeyAction::Help: RunCommand(ID_PREVIEW_HELP); return true;
        case PreviewKeyAction::None: break;
    }
    return false;
}

void PrintPreviewDialog::OnCharHook(wxKeyEvent& event) {
    // Unused keys are passed on; without Skip, Tab and the other keys would no longer reach the
    // controls.
    if (!HandleKey(event.GetKeyCode())) event.Skip();
}

void PrintPreviewDialog::OnPaint() {
    // Made before any early return, because a paint handler must create its wxPaintDC even if it
    // draws nothing; on some platforms the window would otherwise be asked to paint again and
    // again.
    wxPaintDC paint(m_pCanvas);
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(paint);
    if (!pDC) return;
    const wxSize client = m_pCanvas->GetClientSize();
    pDC->FillRect(RECT{0, 0, client.GetWidth(), client.GetHeight()}, CBrush(RGB(128, 128, 128)));
    int xScroll = 0, yScroll = 0;
    // Gives the scroll position in pixels. The paint context is not shifted for scrolling, so the
    // offset is subtracted by hand below.
    m_pCanvas->CalcUnscrolledPosition(0, 0, &xScroll, &yScroll);
    const double scale = Scale();
    const int nWide = m_paper.bPortrait ? m_paper.nWidth : m_paper.nHeight;
    const int nHigh = m_paper.bPortrait ? m_paper.nHeight : m_paper.nWidth;
    // Cut to whole pixels just as in RefreshPages, so the drawn sheets match the scroll area.
    const int w = int(nWide * scale), h = int(nHigh * scale);
    const CRect margins = m_pPages->GetMargins();
    const int nShown = m_pModel->ShownPages();
    // The sheets stand centred when they are smaller than the window.
    const int nTotal = w * nShown + (nShown - 1) * kGap;
    // Two sheets of 431 pixels need 878 with their gap; in a canvas 1000 wide they start at 61. If
    // they do not fit, they start at kGap, less the scroll offset.
    const int x0 = std::max(kGap, (client.GetWidth() - nTotal) / 2) - xScroll;
    const int y0 = std::max(kGap, (client.GetHeight() - h) / 2) - yScroll;
    for (int i = 0; i < nShown; ++i) {
        IPrintPage* pPage = m_pModel->ShownPage(i);
        // With no page for this place its space stays grey; a first sheet keeps its place, since
        // nTotal counts both.
        if (pPage == nullptr) break;
        const int x = x0 + i * (w + kGap);
        // The shadow goes first and the white sheet covers most of it, leaving strips of kShadow
        // pixels at the right and bottom.
        pDC->FillRect(RECT{x + kShadow, y0 + kShadow, x + kShadow + w, y0 + kShadow + h}, CBrush(RGB(64, 64, 64)));
        pDC->FillRect(RECT{x, y0, x + w, y0 + h}, CBrush(RGB(255, 255, 255)));
        // The clip and the mapping below hold for one sheet only; the next one is again placed in
        // pixels.
        const int nSaved = pDC->SaveDC();
        pDC->IntersectClipRect(RECT{x, y0, x + w, y0 + h});
        // 0.1 mm at the preview's scale, the origin at the margins.
        pDC->SetMapMode(MM_ANISOTROPIC);
        // The large extent keeps four decimals of the scale in whole numbers: at 0.2033 the
        // viewport is 2033 pixels for 10000 units, so 100 mm, or 1000 units, takes 203 pixels.
        pDC->SetWindowExt(10000, 10000);
        pDC->SetViewportExt(std::max(1, int(10000 * scale + 0.5)), std::max(1, int(10000 * scale + 0.5)));
        // Page coordinates start at the margins' corner: a left margin of 254 at a scale of 0.2
        // puts the origin 51 pixels inside the sheet's edge.
        pDC->SetViewportOrg(x + int(margins.left * scale + 0.5), y0 + int(margins.top * scale + 0.5));
        pPage->Draw(*pDC);
        pDC->RestoreDC(nSaved);
    }
}
