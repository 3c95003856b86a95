/*
 * Walks a report's pages by holding one page row of panels and an index into it. First formats the
 * opening row, after any skipped ones, and Next moves across the panels, then replaces them with
 * the row below. First must run before the other calls, as the index starts at -1. The page count
 * is made by running such a walk to its end.
 */
#include "output/instances/PageIterMech.h"

#include "output/instances/InRepFr.h"
#include "output/instances/PageLayout.h"

#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

PageIterMech::PageIterMech(AtRepFr& report, CDC* pDC, int nLastRow, int nSkip)
    : m_report(report), m_pDC(pDC), m_nLastRow(nLastRow), m_nSkip(nSkip) {}

PageIterMech::~PageIterMech() = default;

void PageIterMech::First() {
    m_bStoppedAtLastRow = false;
    DWORD dwKey = 0;
    m_report.GetQueryMediator()->FetchFirstRow(dwKey);
    std::unique_ptr<InRepFr> pPage(FormatReportPage(m_report, m_pDC, dwKey, FORM_PAGE_FIRST, nullptr));
    // With a skip of 2, rows 0 and 1 are formatted and dropped, and the walk begins with m_nRow at
    // 2.
    for (m_nRow = 0; m_nRow < m_nSkip; ++m_nRow) {
        if (!pPage->HasMoreDown()) {
            // Skipped past the last page row: done with nothing to deliver.
            m_panels.clear();
            // Any index from 0 up counts as done against an empty panel list.
            m_nIndex = 1;
            return;
        }
        // The next row is formatted before the one it continues goes.
        std::unique_ptr<InRepFr> pNext(
            FormatReportPage(m_report, m_pDC, pPage->GetKey(), FORM_PAGE_NEXT_DOWN, pPage.get()));
        pPage = std::move(pNext);
    }
    GatherPanels(pPage.release());
}

// Takes ownership of the page. The old panels are deleted first, so whatever was formatted from
// them must be finished by now.
BOOL PageIterMech::GatherPanels(InRepFr* pPage) {
    m_panels.clear();
    m_panels.emplace_back(pPage);
    while (m_panels.back()->HasMoreAcross()) {
        InRepFr* pLast = m_panels.back().get();
        m_panels.emplace_back(FormatReportPage(m_report, m_pDC, pLast->GetKey(), FORM_PAGE_NEXT_ACROSS, pLast));
    }
    m_nIndex = 0;
    return m_panels.back()->HasMoreAcross();
}

void PageIterMech::Next() {
    ++m_nIndex;
    if (!IsDone() || m_panels.empty()) return;
    InRepFr* pFirst = m_panels.front().get();
    if (!pFirst->HasMoreDown()) return;
    // Tested only once the report is known to have more below, so a report that ends exactly on
    // the last row does not count as stopped.
    if (m_nRow >= m_nLastRow) {
        m_bStoppedAtLastRow = true;
        return;
    }
    // Formatted while pFirst is still alive, since GatherPanels deletes it.
    InRepFr* pNext = FormatReportPage(m_report, m_pDC, pFirst->GetKey(), FORM_PAGE_NEXT_DOWN, pFirst);
    GatherPanels(pNext);
    ++m_nRow;
}

WORD CountReportPageRows(AtRepFr& report, CDC* pDC) {
    // The last row index is 65534, so at most 65535 rows are walked and the count fits a WORD.
    PageIterMech pages(report, pDC, kLastPossiblePage - 1, 0);
    WORD nRows = 0;
    for (pages.First(); !pages.IsDone(); pages.Next()) {
        WORD wDown = 0;
        WORD wAcross = 0;
        pages.Current()->GetPageNumbers(wDown, wAcross);
        if (wAcross == 0 && nRows < kLastPossiblePage) ++nRows;
    }
    return nRows;
}

// The message shows a count, not an index: a last row of 9 puts 10 in place of the marker. A text
// without the marker is returned unchanged.
std::string PageLimitReason(int nLastRow) {
    std::string reason = ZelGetString(IDS_PUBLISH_PAGE_LIMIT);
    if (const size_t at = reason.find("%1"); at != std::string::npos)
        reason.replace(at, 2, std::to_string(static_cast<long>(nLastRow) + 1));
    return reason;
}
