/*
 * Decides which tab page a dialog shows and how its tab buttons stack, without touching a window.
 * Start groups the visible tabs into rows once and makes the first page through the callback given
 * to SetPageMaker, so callbacks and tab states have to be set before it. SelectPage then checks
 * the tab, asks the current page, makes the new page, brings its row to the front and drops the
 * old page. Place computes positions from the current row order, so reordering rows never alters
 * the tab specs.
 */
#include "dialogs/format/model/TabHost.h"

#include <algorithm>
#include <cstdlib>

namespace fmtdlg {

void TabRows::Build(const std::vector<TabSpec>& tabs) {
    m_rows.clear();
    std::vector<int> rowTops;
    for (const TabSpec& tab : tabs) {
        if (!tab.bVisible) continue;
        // Each row is measured by the tab that opened it. Tops 0, 9 and 18 give two rows: 9 joins
        // 0, while 18 is compared with 0, not 9.
        size_t row = 0;
        while (row < m_rows.size() && std::abs(rowTops[row] - tab.rect.top) >= kTabRowTolerance) ++row;
        if (row == m_rows.size()) {
            m_rows.emplace_back();
            rowTops.push_back(tab.rect.top);
        }
        m_rows[row].push_back(tab.nPageId);
    }
    auto leftOf = [&](int nId) {
        for (const TabSpec& tab : tabs)
            if (tab.nPageId == nId) return tab.rect.left;
        return 0;
    };
    // Stable, so tabs with equal left edges keep the order they have in the list.
    for (auto& row : m_rows)
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return leftOf(a) < leftOf(b); });
}

int TabRows::RowOf(int nPageId) const {
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (std::find(m_rows[row].begin(), m_rows[row].end(), nPageId) != m_rows[row].end())
            return static_cast<int>(row);
    return -1;
}

void TabRows::MoveToFront(int nRow) {
    // RowOf's -1 lands here too, so callers may pass its result unchecked.
    if (nRow <= 0 || nRow >= Count()) return;
    // Rows 0, 1, 2, 3 with nRow 2 become 2, 0, 1, 3; rows behind the chosen one stay put.
    std::rotate(m_rows.begin(), m_rows.begin() + nRow, m_rows.begin() + nRow + 1);
}

std::map<int, CRect> TabRows::Place(const std::vector<TabSpec>& tabs, const CRect& frame) const {
    std::map<int, CRect> places;
    if (tabs.empty()) return places;
    const int nRowHeight = tabs.front().rect.Height();
    auto find = [&](int nId) -> const TabSpec* {
        for (const TabSpec& tab : tabs)
            if (tab.nPageId == nId) return &tab;
        return nullptr;
    };
    for (int k = 0; k < Count(); ++k) {
        int x = frame.left + k * kTabRowStepX;
        // With the frame's top at 100 and a height of 20, row 0 starts at 80 and row 1 at 60.
        const int y = frame.top - nRowHeight - k * nRowHeight;
        for (int nId : Row(k)) {
            const TabSpec* pTab = find(nId);
            // An id missing from the given list takes no width, so its right neighbour closes up.
            if (pTab == nullptr) continue;
            places[nId] = CRect(x, y, x + pTab->rect.Width(), y + pTab->rect.Height());
            x += pTab->rect.Width();
        }
    }
    return places;
}

CRect TabRows::RearFrame(const CRect& frame, int nRow, int nRowHeight) {
    CRect rear = frame;
    rear.OffsetRect(nRow * kTabRowStepX, -nRow * nRowHeight);
    return rear;
}

TabHostModel::TabHostModel(std::vector<TabSpec> tabs, int nInitialPage, int* pLastPageStore)
    : m_tabs(std::move(tabs)), m_nInitial(nInitialPage), m_pLastPageStore(pLastPageStore) {}

TabHostModel::~TabHostModel() {
    // The last page is dropped here, so whatever the drop callback captures must outlive the host.
    if (m_pPage != nullptr && m_drop) m_drop(m_pPage);
}

void TabHostModel::SetPageMaker(std::function<ITabPage*(int)> make, std::function<void(ITabPage*)> drop) {
    m_make = std::move(make);
    m_drop = std::move(drop);
}

// Id 0 means "no page" throughout the host and so matches no tab.
TabSpec* TabHostModel::Find(int nPageId) {
    for (TabSpec& tab : m_tabs)
        if (tab.nPageId == nPageId && nPageId != 0) return &tab;
    return nullptr;
}

const TabSpec* TabHostModel::Find(int nPageId) const { return const_cast<TabHostModel*>(this)->Find(nPageId); }

void TabHostModel::EnableTab(int nPageId, bool bEnabled) {
    if (TabSpec* pTab = Find(nPageId)) pTab->bEnabled = bEnabled;
}

void TabHostModel::ShowTab(int nPageId, bool bVisible) {
    if (TabSpec* pTab = Find(nPageId)) pTab->bVisible = bVisible;
}

bool TabHostModel::IsTabEnabled(int nPageId) const {
    const TabSpec* pTab = Find(nPageId);
    return pTab != nullptr && pTab->bEnabled;
}

bool TabHostModel::CanShowPage(int nPageId) const {
    const TabSpec* pTab = Find(nPageId);
    return pTab != nullptr && pTab->bVisible && pTab->bEnabled;
}

int TabHostModel::GetFirstEnabledPageId() const {
    // Rows hold only tabs that were visible when built, which leaves just the enabled state to
    // test.
    for (int k = 0; k < m_rows.Count(); ++k)
        for (int nId : m_rows.Row(k))
            if (IsTabEnabled(nId)) return nId;
    return 0;
}

bool TabHostModel::Start() {
    m_rows.Build(m_tabs);
    int nPage = m_nInitial;
    if (nPage != 0 && !CanShowPage(nPage)) nPage = 0;
    // The remembered id may belong to a tab that is now hidden or disabled, so it is tested like
    // the initial one.
    if (nPage == 0 && m_pLastPageStore != nullptr && *m_pLastPageStore != 0 && CanShowPage(*m_pLastPageStore))
        nPage = *m_pLastPageStore;
    if (nPage == 0) nPage = GetFirstEnabledPageId();
    if (nPage == 0) return false;
    m_rows.MoveToFront(m_rows.RowOf(nPage));
    MakePage(nPage);
    return true;
}

void TabHostModel::MakePage(int nPageId) {
    ITabPage* pPage = m_make ? m_make(nPageId) : nullptr;
    m_pPage = pPage;
    m_nCurrent = nPageId;
    if (m_pLastPageStore != nullptr) *m_pLastPageStore = nPageId;
}

bool TabHostModel::CurrentPageAccepts() { return m_pPage == nullptr || m_pPage->CanAccept(); }

bool TabHostModel::SelectPage(int nPageId) {
    if (nPageId == m_nCurrent || m_rows.RowOf(nPageId) < 0 || !IsTabEnabled(nPageId)) return false;
    if (!CurrentPageAccepts()) return false;
    // The new page is made first: a page that cannot be made leaves the
    // current one as it was.
    ITabPage* pOld = m_pPage;
    MakePage(nPageId);
    m_rows.MoveToFront(m_rows.RowOf(nPageId));
    if (pOld != nullptr && m_drop) m_drop(pOld);
    return true;
}

int TabHostModel::NeighbourTab(int nPageId, int nDx, int nDy) const {
    const int nRow = m_rows.RowOf(nPageId);
    if (nRow < 0) return nPageId;
    const std::vector<int>& row = m_rows.Row(nRow);
    const int nAt = static_cast<int>(std::find(row.begin(), row.end(), nPageId) - row.begin());
    if (nDx != 0) {
        const int n = static_cast<int>(row.size());
        // The second modulo handles negative steps: from place 0 of three, -1 gives (-1 + 3) % 3 =
        // 2.
        return row[static_cast<size_t>(((nAt + nDx) % n + n) % n)];
    }
    if (nDy != 0 && m_rows.Count() > 1) {
        // Up and Down only ever go between the front row and row 1.
        const std::vector<int>& other = m_rows.Row(nRow == 1 ? 0 : 1);
        // From place 4 the move into a row of three lands on place 2.
        return other[static_cast<size_t>(std::min<int>(nAt, static_cast<int>(other.size()) - 1))];
    }
    return nPageId;
}

}  // namespace fmtdlg
