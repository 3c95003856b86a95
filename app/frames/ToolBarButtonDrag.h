// The bars' buttons moved and removed with the mouse while the bars are
// customised: a left press on a button of a bar open to customising takes
// the button (the toolkit's own press is held back, so its command does not
// run), the pointer carries it, and where the button is let go decides:
// over a bar, it goes before the button there (at the end in the bar's
// empty space); off every bar, it is removed. While it is carried, the bar
// under the pointer opens a gap where it would land and the pointer shows
// whether it would land or go.
//
// The toolkit's bar windows deliver no presses of their tools to the
// program, so the press is taken from the toolkit's tool items themselves,
// and the carrying follows the pointer's state (the toolkit holds the
// pointer for the pressed item until the button is let go). Without
// customising, every press is the bar's own.
#pragma once

#include <wx/timer.h>

#include <functional>

#include "wintypes.h"

class wxPoint;
class wxToolBar;

class ToolBarButtonDrag {
public:
    // Where a carried button may land: the bar window under a point of the
    // screen that takes buttons (null: none), and the drop of button k of
    // a bar at a point (off every bar: removed).
    struct Host {
        std::function<wxToolBar*(const wxPoint& screenPoint)> dropTargetAt;
        std::function<bool(UINT nBarId)> isOpenToCustomizing;
        std::function<void(UINT nBarId, size_t nButton, const wxPoint& screenPoint)> drop;
    };

    explicit ToolBarButtonDrag(Host host);
    ~ToolBarButtonDrag();
    ToolBarButtonDrag(const ToolBarButtonDrag&) = delete;
    ToolBarButtonDrag& operator=(const ToolBarButtonDrag&) = delete;

    // The bar window's tools take presses while customising (every bar
    // window once, after it is realised).
    void Watch(wxToolBar& window, UINT nBarId);

    bool IsCarrying() const { return m_bCarrying; }

    // The toolkit's press on a tool item of a watched bar; true when it
    // was taken.
    bool OnItemPress(UINT nBarId, void* pToolbar, void* pItem);

private:
    void OnTick();
    void ShowGap(wxToolBar* pTarget, const wxPoint& screenPoint);
    // The pointer over the pressed item by its name in the cursor theme;
    // null: the usual one again.
    void SetPointer(const char* lpszName);

    Host m_host;
    wxTimer m_follow;
    bool m_bCarrying = false;
    UINT m_nBarId = 0;
    size_t m_nButton = 0;
    // The toolkit bar showing the gap, and the item that stands for the
    // carried button there (kept for the object's life).
    void* m_pGapBar = nullptr;
    void* m_pGapItem = nullptr;
    // The window the toolkit keeps the pointer for while it is carried.
    void* m_pCursorWindow = nullptr;
};
