/*
 * Keeps a sliding window over the numbered printer pages: page n sits at index n - m_dropped - 1
 * of m_pages. GetPage adds whole rows through FormatNextRow until n is known or the report ends.
 */
#include "PrintPageCache.h"

void PrintPageCache::Clear() {
    m_pages.clear();
    m_rowStarts.clear();
    m_dropped = 0;
    m_complete = false;
}

IPrintPage* PrintPageCache::GetPage(int n) {
    if (n < 1) return nullptr;
    // A dropped page cannot be reached going forward, so formatting restarts at page 1.
    if (n <= m_dropped) Clear();
    while (KnownPages() < n)
        if (!FormatNextRow()) return nullptr;
    return m_pages[static_cast<size_t>(n - m_dropped - 1)].get();
}

bool PrintPageCache::FormatNextRow() {
    if (m_complete) return false;
    std::unique_ptr<IPrintPage> pFirst;
    if (m_rowStarts.empty()) {
        pFirst = m_formatter.FormatFirst();
    } else {
        // The row below continues from the first panel of the last row,
        // wherever that row started.
        IPrintPage& above = *m_pages[static_cast<size_t>(m_rowStarts.back() - m_dropped - 1)];
        if (above.HasMoreDown()) pFirst = m_formatter.FormatNextDown(above);
    }
    if (!pFirst) {
        m_complete = true;
        return false;
    }
    const int nStart = KnownPages() + 1;
    // If row one held pages 1 to 3, m_dropped becomes 3 and page 4 takes index 0. The clear
    // destroys the row above, so pFirst has to be formatted from it beforehand.
    if (!m_keepPages && !m_rowStarts.empty()) {
        // Only the row being printed is held.
        m_dropped = KnownPages();
        m_pages.clear();
    }
    m_rowStarts.push_back(nStart);
    m_pages.push_back(std::move(pFirst));
    AddRowPanels();
    if (!m_pages[static_cast<size_t>(nStart - m_dropped - 1)]->HasMoreDown()) m_complete = true;
    return true;
}

void PrintPageCache::AddRowPanels() {
    while (m_pages.back()->HasMoreAcross()) {
        std::unique_ptr<IPrintPage> pNext = m_formatter.FormatNextAcross(*m_pages.back());
        if (!pNext) break;
        m_pages.push_back(std::move(pNext));
    }
}
