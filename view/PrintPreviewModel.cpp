/*
 * Steps a print preview through its pages and zoom levels. Each step reports false and leaves the
 * state alone when it is refused. Moving forward or jumping asks the page cache first, which may
 * format a page, while moving back only checks the page number.
 */
#include "PrintPreviewModel.h"

#include "ZelTextIds.h"

PreviewKeyAction PreviewActionForKey(PreviewKey key) {
    switch (key) {
        case PreviewKey::Escape: return PreviewKeyAction::Close;
        case PreviewKey::PageUp: return PreviewKeyAction::PreviousPage;
        case PreviewKey::PageDown: return PreviewKeyAction::NextPage;
        case PreviewKey::F1: return PreviewKeyAction::Help;
        case PreviewKey::Other: break;
    }
    return PreviewKeyAction::None;
}

int PrintPreviewModel::ShownPages() const { return IsTwoPages() ? 2 : 1; }

IPrintPage* PrintPreviewModel::ShownPage(int i) {
    if (i < 0 || i >= ShownPages()) return nullptr;
    return m_cache.GetPage(m_nCurrent + i);
}

bool PrintPreviewModel::NextPage() {
    // With two pages shown, not past the last one.
    if (!CanGoNext()) return false;
    // The step is one page even with two shown: with five pages, 3 and 4 become 4 and 5, and the
    // next step is refused because page 6 is missing.
    ++m_nCurrent;
    return true;
}

bool PrintPreviewModel::PreviousPage() {
    if (m_nCurrent <= 1) return false;
    --m_nCurrent;
    return true;
}

bool PrintPreviewModel::GoToPage(int n) {
    // HasPage is tested last because it may have to format. A jump can land on the last page with
    // two pages shown, and ShownPage(1) is then null.
    if (n < 1 || n == m_nCurrent || !HasPage(n)) return false;
    m_nCurrent = n;
    return true;
}

UINT PrintPreviewModel::NumPageTextId() const {
    return IsTwoPages() ? IDS_PREVIEW_ONE_PAGE : IDS_PREVIEW_TWO_PAGES;
}

bool PrintPreviewModel::ZoomIn() {
    if (m_nZoom >= 2) return false;
    ++m_nZoom;
    return true;
}

bool PrintPreviewModel::ZoomOut() {
    if (m_nZoom <= 0) return false;
    --m_nZoom;
    return true;
}
