/*
 * Keeps formatted pages as a growing list of page rows, each owning its panels across. A request
 * by position drives the formatting: rows are appended until the wanted one exists or the report
 * ends. Each new row continues from the first panel of the last row kept, so rows can only be
 * added in order.
 */
#include "output/instances/PageCache.h"

#include "output/instances/InRepFr.h"
#include "output/instances/PageLayout.h"

#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

PageCache::PageCache(AtRepFr& report, CDC* pDC) : m_report(report), m_pDC(pDC) {}

PageCache::~PageCache() = default;

// Deletes every page, so pointers handed out by GetPage die here. The complete flag must go too,
// or FormatNextRow would refuse to start again.
void PageCache::Clear() {
    m_rows.clear();
    m_bComplete = FALSE;
}

InRepFr* PageCache::GetPage(int nPageDown, int nPanelAcross) {
    if (nPageDown < 0 || nPanelAcross < 0) return nullptr;
    while (static_cast<int>(m_rows.size()) <= nPageDown)
        if (!FormatNextRow()) return nullptr;
    auto& panels = m_rows[static_cast<size_t>(nPageDown)].panels;
    return nPanelAcross < static_cast<int>(panels.size()) ? panels[static_cast<size_t>(nPanelAcross)].get() : nullptr;
}

// Takes the smallest key above the previous row's highest: with 12 as that highest and parts keyed
// 10, 15 and 13, the answer is 13. When no part passes it, the previous row's start key is
// repeated.
DWORD PageCache::StartKeyOf(InRepFr& page) const {
    if (m_rows.empty()) return page.GetKey();
    // Every part of a page carries the page's key; the row starts at the
    // first row past those the row above showed.
    const PageRow& above = m_rows.back();
    std::vector<InRepObj*> all;
    page.CollectInstances(all);
    DWORD dwStart = above.dwStartKey;
    bool bFound = false;
    for (InRepObj* p : all)
        if (p->GetKey() > above.dwHighestKey && (!bFound || p->GetKey() < dwStart)) {
            dwStart = p->GetKey();
            bFound = true;
        }
    return dwStart;
}

BOOL PageCache::FormatNextRow() {
    if (m_bComplete) return FALSE;
    std::unique_ptr<InRepFr> pFirst;
    if (m_rows.empty()) {
        DWORD dwKey = 0;
        m_report.GetQueryMediator()->FetchFirstRow(dwKey);
        pFirst.reset(FormatReportPage(m_report, m_pDC, dwKey, FORM_PAGE_FIRST, nullptr));
    } else {
        InRepFr* pAbove = m_rows.back().panels.front().get();
        if (!pAbove->HasMoreDown()) {
            m_bComplete = TRUE;
            return FALSE;
        }
        pFirst.reset(FormatReportPage(m_report, m_pDC, pAbove->GetKey(), FORM_PAGE_NEXT_DOWN, pAbove));
    }
    PageRow row;
    // Must come before the push_back below, while the last entry of m_rows is still the row above.
    row.dwStartKey = StartKeyOf(*pFirst);
    row.panels.push_back(std::move(pFirst));
    while (row.panels.back()->HasMoreAcross()) {
        InRepFr* pLast = row.panels.back().get();
        row.panels.emplace_back(FormatReportPage(m_report, m_pDC, pLast->GetKey(), FORM_PAGE_NEXT_ACROSS, pLast));
    }
    pFirst = nullptr;
    row.panels.front()->GetHighestKey(row.dwHighestKey);
    // Noted at once, so that IsComplete is true as soon as the last row is made, without a further
    // request.
    if (!row.panels.front()->HasMoreDown()) m_bComplete = TRUE;
    m_rows.push_back(std::move(row));
    return TRUE;
}
