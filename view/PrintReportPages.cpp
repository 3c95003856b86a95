/*
 * Formats a report page by page for a print job and puts the report back afterwards. BeginPrinting
 * must come first, since it supplies the device context that Format needs. Each later page is then
 * formatted from the page before it, using that page's key and instance. EndPrinting undoes the
 * layout and page total.
 */
#include "PrintReportPages.h"

#include "output/instances/InRepFr.h"
#include "output/instances/PageIterMech.h"
#include "output/instances/PageLayout.h"

#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiDC.h"

PrintReportPage::PrintReportPage(InRepFr* pPage) : m_pPage(pPage) {}
PrintReportPage::~PrintReportPage() = default;

bool PrintReportPage::HasMoreDown() const { return m_pPage->HasMoreDown() != FALSE; }
bool PrintReportPage::HasMoreAcross() const { return m_pPage->HasMoreAcross() != FALSE; }
void PrintReportPage::Draw(CDC& dc) { m_pPage->Draw(&dc); }

PrintReportPages::~PrintReportPages() {
    // A job dropped without EndPrinting still gives the report its layout back.
    if (m_bBegun) EndPrinting();
}

CRect PrintReportPages::GetMargins() const {
    return CRect(m_report.GetMargin(MARGIN_LEFT), m_report.GetMargin(MARGIN_TOP), m_report.GetMargin(MARGIN_RIGHT),
                 m_report.GetMargin(MARGIN_BOTTOM));
}

void PrintReportPages::BeginPrinting(CDC& dc) {
    m_pDC = &dc;
    SetTenthMillimetreMapping(dc, 100);
    // Remembered only on the first call: a repeated BeginPrinting would otherwise record the page
    // layout set below as the one to restore.
    if (!m_bBegun) m_bWasScreen = m_report.IsScreenLayout();
    m_bBegun = true;
    m_report.SetScreenLayout(FALSE);
    // "Page n of m" needs m before the first page is formatted for good.
    if (m_report.ShowsPageCount())
        m_report.SetPageTotal(m_countPages ? m_countPages(dc) : CountReportPageRows(m_report, m_pDC));
    // The program's count formats in a page-layout scope of the document,
    // which hands the report back in the document's layout: a report shown
    // in screen layout would print the window's page.
    m_report.SetScreenLayout(FALSE);
}

void PrintReportPages::EndPrinting() {
    // Makes a second call harmless, so the destructor does not refresh the views again after a
    // normal end.
    if (!m_bBegun) return;
    m_bBegun = false;
    m_report.SetPageTotal(0);
    CObList objects;
    m_report.CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
        static_cast<AtRepObj*>(objects.GetNext(pos))->ResetAutoSizeForPrint();
    m_report.SetScreenLayout(m_bWasScreen);
    // Runs last, so that the refresh finds the restored layout, a cleared page total and reset
    // sizes.
    if (m_refreshViews) m_refreshViews();
}

std::unique_ptr<IPrintPage> PrintReportPages::Format(DWORD dwKey, int nMode, IPrintPage* pBase) {
    if (m_pDC == nullptr) return nullptr;
    // The cast relies on the base page having been made by this class. The base stays owned by the
    // caller.
    InRepFr* pPrevious = pBase != nullptr ? &static_cast<PrintReportPage*>(pBase)->Page() : nullptr;
    InRepFr* pPage = FormatReportPage(m_report, m_pDC, dwKey, nMode, pPrevious);
    if (pPage == nullptr) return nullptr;
    return std::make_unique<PrintReportPage>(pPage);
}

std::unique_ptr<IPrintPage> PrintReportPages::FormatFirst() {
    // The key stays 0 when the report has no query mediator.
    DWORD dwKey = 0;
    if (ReportQueryMediator* pMediator = m_report.GetQueryMediator()) pMediator->FetchFirstRow(dwKey);
    return Format(dwKey, FORM_PAGE_FIRST, nullptr);
}

std::unique_ptr<IPrintPage> PrintReportPages::FormatNextDown(IPrintPage& base) {
    return Format(static_cast<PrintReportPage&>(base).Page().GetKey(), FORM_PAGE_NEXT_DOWN, &base);
}

std::unique_ptr<IPrintPage> PrintReportPages::FormatNextAcross(IPrintPage& base) {
    return Format(static_cast<PrintReportPage&>(base).Page().GetKey(), FORM_PAGE_NEXT_ACROSS, &base);
}
