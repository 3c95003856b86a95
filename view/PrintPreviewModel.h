// The print preview without its window: the printer pages it shows (one or
// two side by side, from the current page), its steps, its zoom, what its
// bar's buttons say and allow, and the keys its bar passes on.
//
// Every formatted page stays in the cache (going back needs no formatting);
// a page is formatted when it is shown, and the page after the shown ones
// when the preview asks whether it can step on.
#pragma once

#include "PrintPageCache.h"

#include "wintypes.h"

// What a key pressed in the preview or on its bar does.
enum class PreviewKeyAction { None, Close, PreviousPage, NextPage, Help };
// The keys, by the toolkit-free codes the windows translate to.
enum class PreviewKey { Other, Escape, PageUp, PageDown, F1 };
PreviewKeyAction PreviewActionForKey(PreviewKey key);

class PrintPreviewModel {
public:
    // canShowTwo: the window is wide enough for two pages side by side.
    explicit PrintPreviewModel(IPrintPageFormatter& formatter) : m_cache(formatter, true) {}

    // The first shown page (from 1) and how many are shown.
    int CurrentPage() const { return m_nCurrent; }
    int ShownPages() const;
    // The shown page i (0 or 1); null past the report's end.
    IPrintPage* ShownPage(int i);
    bool HasPage(int n) { return m_cache.GetPage(n) != nullptr; }

    bool CanGoNext() { return HasPage(m_nCurrent + ShownPages()); }
    bool CanGoPrevious() const { return m_nCurrent > 1; }
    bool NextPage();
    bool PreviousPage();
    bool GoToPage(int n);

    // One or two pages.
    void SetCanShowTwo(bool b) { m_bCanShowTwo = b; }
    bool IsTwoPages() const { return m_bTwo && m_bCanShowTwo && !IsZoomed(); }
    void ToggleTwoPages() { m_bTwo = !m_bTwo; }
    // The one/two page button: disabled while zoomed in or when only one
    // page can show; its text offers the other mode.
    bool IsNumPageEnabled() const { return !IsZoomed() && m_bCanShowTwo; }
    UINT NumPageTextId() const;

    // Zoom: 0 the whole page, 1 and 2 closer.
    int ZoomLevel() const { return m_nZoom; }
    bool IsZoomed() const { return m_nZoom > 0; }
    bool ZoomIn();
    bool ZoomOut();

    PrintPageCache& Cache() { return m_cache; }

private:
    PrintPageCache m_cache;
    int m_nCurrent = 1;
    bool m_bTwo = false;
    bool m_bCanShowTwo = true;
    int m_nZoom = 0;
};
