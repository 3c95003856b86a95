#include "ReportPageView.h"

#include <wx/dcclient.h>

#include "Exceptions.h"
#include "GdiDC.h"
#include "GdiObjects.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/PageLayout.h"
#include "WxPaintBridge.h"

namespace {

// US Letter when the report keeps no page size of its own.
constexpr SIZE kDefaultPaper{2159, 2794};
constexpr int kGap = 16;

int TenthMmToPixels(int n) { return MulDiv(n, 96, 254); }

SIZE PaperOf(const AtRepFr* pReport) {
    if (pReport == nullptr) return kDefaultPaper;
    const SIZE size = pReport->GetPageSize();
    return size.cx > 0 && size.cy > 0 ? size : kDefaultPaper;
}

}  // namespace

ReportPageView::ReportPageView(wxWindow* pParent, AtRepFr* pReport)
    : wxScrolledWindow(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE),
      m_pReport(pReport) {
    const SIZE paper = PaperOf(pReport);
    m_paper = wxSize(TenthMmToPixels(paper.cx), TenthMmToPixels(paper.cy));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetVirtualSize(m_paper.GetWidth() + 2 * kGap, m_paper.GetHeight() + 2 * kGap);
    SetScrollRate(10, 10);
    Bind(wxEVT_PAINT, &ReportPageView::OnPaint, this);
}

ReportPageView::~ReportPageView() = default;

void ReportPageView::FormatFirstPage() {
    m_bFormatted = true;
    if (m_pReport == nullptr) return;
    m_pFormatDC = CDC::CreateScreenInformation();
    SetTenthMillimetreMapping(*m_pFormatDC, 100);
    try {
        m_pPage.reset(FormatReportPage(*m_pReport, m_pFormatDC.get(), 0, FORM_PAGE_FIRST, nullptr));
    } catch (const CException&) {
        // A page that cannot be formatted (its data cannot be had) leaves
        // the paper empty; the report stays open.
        m_pPage.reset();
    }
}

void ReportPageView::OnPaint(wxPaintEvent&) {
    if (!m_bFormatted) FormatFirstPage();
    wxPaintDC paint(this);
    const CBrush desk(RGB(128, 128, 128));
    const CBrush white(RGB(255, 255, 255));
    const CBrush shadow(RGB(64, 64, 64));
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(paint);
    if (!pDC) return;
    int xScroll = 0, yScroll = 0;
    CalcUnscrolledPosition(0, 0, &xScroll, &yScroll);
    const wxSize client = GetClientSize();
    pDC->FillRect(RECT{0, 0, client.GetWidth(), client.GetHeight()}, desk);
    const int x = kGap - xScroll, y = kGap - yScroll;
    pDC->FillRect(RECT{x + 4, y + 4, x + 4 + m_paper.GetWidth(), y + 4 + m_paper.GetHeight()}, shadow);
    pDC->FillRect(RECT{x, y, x + m_paper.GetWidth(), y + m_paper.GetHeight()}, white);
    if (!m_pPage || m_pReport == nullptr) return;
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(RECT{x, y, x + m_paper.GetWidth(), y + m_paper.GetHeight()});
    SetTenthMillimetreMapping(*pDC, 100);
    pDC->SetViewportOrg(x + TenthMmToPixels(m_pReport->GetMargin(MARGIN_LEFT)),
                        y + TenthMmToPixels(m_pReport->GetMargin(MARGIN_TOP)));
    if (m_preparedDCHook) m_preparedDCHook(*pDC, POINT{0, 0});
    m_pPage->Draw(pDC.get());
    pDC->RestoreDC(nSaved);
}
