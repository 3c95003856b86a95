// The scroll state of the report view in page layout, without windows: the
// mapping mode and total size, the page and line steps in device pixels,
// the two own scroll bars (enabled, range, position), whether each is
// needed, and where the bars and the four page buttons go. The window feeds
// it the inner client size and applies what it answers: the bar states and
// rectangles, and the pixels to scroll (ScrolledBy, accumulated until read).
#pragma once

#include "GdiDC.h"
#include "GdiDefs.h"

#include <array>

// Scroll-bar notification codes.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr int kNoScroll = 0xFF;  // no scrolling in that direction

// The code word of OnScroll: the low byte horizontal, the high vertical.
constexpr UINT ScrollCodeWord(int horizontal, int vertical) {
    return static_cast<UINT>((horizontal & 0xFF) | ((vertical & 0xFF) << 8));
}

struct ScrollBarState {
    bool enabled = false;
    int min = 0;
    int max = 0;
    int pos = 0;
};

// Control ids of the page buttons, in the order of PageButtonRects.
constexpr int kPreviousPageButton = 103;
constexpr int kNextPageButton = 104;
constexpr int kPreviousPanelButton = 105;
constexpr int kNextPanelButton = 106;

// The page area of page layout: the client rectangle less a vertical bar's
// width minus 1 on the right and at the bottom.
CRect InnerClientRect(const CRect& client, int vscrollWidth);
// The vertical and horizontal bar, 17 pixels short of each end for the
// buttons.
struct ScrollBarRects {
    CRect vertical;
    CRect horizontal;
};
ScrollBarRects PlaceScrollBars(const CRect& inner, int vscrollWidth);
// Previous page, next page, previous panel, next panel.
std::array<CRect, 4> PageButtonRects(const CRect& inner);

// The bars and buttons where they stand; Place moves only those whose
// rectangle differs (bars by their whole rectangle, buttons by their
// corner) and answers how many moved.
class PageLayoutPlacement {
public:
    int Place(const CRect& inner, int vscrollWidth);
    const ScrollBarRects& Bars() const { return m_bars; }
    const std::array<CRect, 4>& Buttons() const { return m_buttons; }

private:
    ScrollBarRects m_bars;
    std::array<CRect, 4> m_buttons{};
};

// An in-place frame around the view: the rectangle widened by a bar where
// the device total exceeds it (adjust type outside).
CRect CalcOutsideWindowRect(const CRect& rect, CSize totalDevice, CSize sbSize);

class ViewScrollModel {
public:
    // sbSize: the widths of a vertical and a horizontal bar (1 less each
    // when the view has a border).
    explicit ViewScrollModel(CSize sbSize) : m_sbSize(sbSize) {}

    // Stores the mode and total (negative parts become 0) and the steps in
    // device pixels, measured on the screen DC (whose state is kept). A
    // page step of 0 is a tenth of the total, a line step of 0 a tenth of
    // the page step. Answers whether the mapping mode changed (the window
    // then repaints) and updates the bars.
    bool SetScrollSizes(CDC& screen, int mapMode, CSize total, CSize page = CSize(), CSize line = CSize());

    // The inner client size, as the window measures it after a resize;
    // updates the bars.
    void SetClientSize(CSize inner);

    // Applies the codes of one notification; answers whether it scrolled.
    bool OnScroll(UINT codeWord, int pos, bool doScroll = true);
    bool OnScrollBy(CSize offset, bool doScroll = true);
    // A logical position converted on the screen DC (except in MM_TEXT).
    void ScrollToPosition(CDC& screen, CPoint logical);
    void ScrollToDevicePosition(CPoint device);

    // The DC of page layout: the mode, and the scroll offset as viewport
    // origin unless it prints.
    void PrepareDC(CDC& dc) const;

    // What a horizontal or vertical notification of the view does: scroll
    // when that bar is needed.
    bool OnHScroll(int code, int pos) { return m_needH && OnScroll(ScrollCodeWord(code, kNoScroll), pos); }
    bool OnVScroll(int code, int pos) { return m_needV && OnScroll(ScrollCodeWord(kNoScroll, code), pos); }

    int MapMode() const { return m_mapMode; }
    CSize TotalDevice() const { return m_totalDev; }
    CSize PageStep() const { return m_pageDev; }
    CSize LineStep() const { return m_lineDev; }
    const ScrollBarState& Horizontal() const { return m_h; }
    const ScrollBarState& Vertical() const { return m_v; }
    CPoint DevicePosition() const { return CPoint(m_h.pos, m_v.pos); }
    bool HorizontalNeeded() const { return m_needH; }
    bool VerticalNeeded() const { return m_needV; }
    // The pixels the page area moved since the last call (the window
    // scrolls its contents by them), then (0, 0).
    CSize TakeScrolled();

private:
    void UpdateBars();
    void ScrollBarStateFor(CSize client, CSize& range, CPoint& move);

    CSize m_sbSize;
    CSize m_client;
    int m_mapMode = 0;
    CSize m_total;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    ScrollBarState m_h;
    ScrollBarState m_v;
    bool m_needH = false;
    bool m_needV = false;
    bool m_insideUpdate = false;
    CSize m_scrolled;
};
