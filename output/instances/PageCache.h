// PageCache: the pages a view shows, formatted when they are first asked
// for. A page is found by its page-down and panel-across numbers (from 0);
// each page row records the row key where it starts. Asking for page row n
// formats the rows up to n that are not known yet, each from the first
// panel of the row above it (nothing past row n is formatted), and the
// panels of a row are formatted together, so that the report's paging
// state is that of the row while its panels are made.
//
// The cache keeps the rows it formatted: each is needed to continue below
// it. Clear drops them (after a change of the layout or the data).
//
// User-interface thread only.
#pragma once

#include "wintypes.h"

#include <memory>
#include <vector>

class AtRepFr;
class CDC;
class InRepFr;

class PageCache {
public:
    PageCache(AtRepFr& report, CDC* pDC);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    // The page, owned by the cache; null past the last page row or the
    // row's last panel.
    InRepFr* GetPage(int nPageDown, int nPanelAcross);
    // The page rows formatted so far; whether the last of them is the
    // report's last.
    int GetKnownRowCount() const { return static_cast<int>(m_rows.size()); }
    BOOL IsComplete() const { return m_bComplete; }
    // The row key where the page row starts (it must be known).
    DWORD GetRowStartKey(int nPageDown) const { return m_rows[static_cast<size_t>(nPageDown)].dwStartKey; }
    int GetPanelCount(int nPageDown) const {
        return static_cast<int>(m_rows[static_cast<size_t>(nPageDown)].panels.size());
    }
    void Clear();

private:
    struct PageRow {
        DWORD dwStartKey = 0;
        DWORD dwHighestKey = 0;
        std::vector<std::unique_ptr<InRepFr>> panels;
    };
    // The first row key the page shows that the row above did not.
    DWORD StartKeyOf(InRepFr& page) const;
    // Formats the next page row; FALSE when the report has no more.
    BOOL FormatNextRow();

    AtRepFr& m_report;
    CDC* m_pDC;
    std::vector<PageRow> m_rows;
    BOOL m_bComplete = FALSE;
};
