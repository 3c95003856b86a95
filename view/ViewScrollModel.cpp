/*
 * Turns sizes and scroll notifications into bar ranges, positions and a pixel offset for the
 * window to apply. SetScrollSizes and SetClientSize both lead to UpdateBars, which recomputes the
 * ranges and pulls the position back into them; the scrolling methods then move within those
 * ranges. Until both sizes are known the ranges are 0, so a position requested earlier is clamped
 * to 0. Movement gathers in m_scrolled until TakeScrolled empties it.
 */
#include "ViewScrollModel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kButtonRoom = 17;  // pixels left free at each end of a bar

// Field by field: the framework's comparison operators are ambiguous to
// C++20 between a const and a non-const operand.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int Clamp(int64_t value, int max) {
    // A negative max counts as 0, since std::clamp is undefined when its upper bound lies below
    // the lower.
    return static_cast<int>(std::clamp<int64_t>(value, 0, std::max(max, 0)));
}

}  // namespace

CRect InnerClientRect(const CRect& client, int vscrollWidth) {
    CRect inner = client;
    // A client 800 wide with bars of 17 leaves 784, so the vertical bar spans 784 to 801 and its
    // last pixel column falls just outside the client.
    inner.right -= vscrollWidth - 1;
    inner.bottom -= vscrollWidth - 1;
    return inner;
}

ScrollBarRects PlaceScrollBars(const CRect& inner, int w) {
    const LONG L = inner.left, T = inner.top, R = inner.right, B = inner.bottom;
    return ScrollBarRects{CRect(R, T + kButtonRoom, R + w, B - kButtonRoom),
                          CRect(L + kButtonRoom, B, R - kButtonRoom, B + w)};
}

std::array<CRect, 4> PageButtonRects(const CRect& inner) {
    const LONG L = inner.left, T = inner.top, R = inner.right, B = inner.bottom;
    // The buttons fill the 17-pixel gaps that PlaceScrollBars leaves at the bar ends. Their order
    // must match the control ids.
    return {CRect(R, T, R + 16, T + 17), CRect(R, B - 17, R + 16, B), CRect(L, B, L + 17, B + 16),
            CRect(R - 17, B, R, B + 16)};
}

int PageLayoutPlacement::Place(const CRect& inner, int vscrollWidth) {
    int moved = 0;
    const ScrollBarRects bars = PlaceScrollBars(inner, vscrollWidth);
    if (!SameRect(bars.vertical, m_bars.vertical)) {
        m_bars.vertical = bars.vertical;
        ++moved;
    }
    if (!SameRect(bars.horizontal, m_bars.horizontal)) {
        m_bars.horizontal = bars.horizontal;
        ++moved;
    }
    const auto buttons = PageButtonRects(inner);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Button sizes are fixed, so comparing the corner is enough to notice a move.
        if (buttons[i].left != m_buttons[i].left || buttons[i].top != m_buttons[i].top) {
            m_buttons[i] = buttons[i];
            ++moved;
        }
    }
    return moved;
}

CRect CalcOutsideWindowRect(const CRect& rect, CSize totalDevice, CSize sbSize) {
    CRect outside = rect;
    // Content that is too tall needs a vertical bar and so more width. Both tests use the original
    // rectangle, so one added bar does not call for the other.
    if (totalDevice.cy > rect.Height()) {
        outside.right += sbSize.cx;
    }
    if (totalDevice.cx > rect.Width()) {
        outside.bottom += sbSize.cy;
    }
    return outside;
}

bool ViewScrollModel::SetScrollSizes(CDC& screen, int mapMode, CSize total, CSize page, CSize line) {
    const int oldMode = m_mapMode;
    m_mapMode = mapMode;
    m_total = CSize(std::max<LONG>(total.cx, 0), std::max<LONG>(total.cy, 0));
    m_totalDev = m_total;
    m_pageDev = page;
    m_lineDev = line;
    // The mapping mode is only borrowed for the conversions; the caller's DC gets its own state
    // back.
    screen.SaveDC();
    screen.SetMapMode(mapMode);
    screen.LPtoDP(&m_totalDev);
    screen.LPtoDP(&m_pageDev);
    screen.LPtoDP(&m_lineDev);
    screen.RestoreDC(-1);
    // Modes whose y axis points up answer negative heights.
    m_totalDev.cy = std::abs(m_totalDev.cy);
    m_pageDev.cy = std::abs(m_pageDev.cy);
    m_lineDev.cy = std::abs(m_lineDev.cy);
    // The page step is settled before the line step, which derives from it: a total of 2000 pixels
    // gives steps of 200 and 20.
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    UpdateBars();
    return oldMode != mapMode;
}

void ViewScrollModel::SetClientSize(CSize inner) {
    m_client = inner;
    UpdateBars();
}

// Each bar takes room from the other direction, so one can make the other necessary. With a total
// of 1000 x 990, a client of 800 x 1000 and bars of 17, the x range is 200; the horizontal bar
// lifts the y range from -10 to 7, the vertical bar is needed too, and the x range ends at 217.
void ViewScrollModel::ScrollBarStateFor(CSize client, CSize& range, CPoint& move) {
    range = m_totalDev - client;
    move = DevicePosition();
    m_needH = range.cx > 0;
    if (!m_needH) {
        move.x = 0;
    } else {
        range.cy += m_sbSize.cy;
    }
    m_needV = range.cy > 0;
    if (!m_needV) {
        move.y = 0;
    } else {
        range.cx += m_sbSize.cx;
    }
    // With this, a needed vertical range includes the horizontal bar's height exactly once,
    // whether or not that bar can scroll.
    if (m_needV && !m_needH) {
        range.cy += m_sbSize.cy;
    }
    // When the content shrinks or the window grows, the old position may lie past the new end; it
    // is pulled back to it.
    if (range.cx > 0 && move.x >= range.cx) move.x = range.cx;
    if (range.cy > 0 && move.y >= range.cy) move.y = range.cy;
}

void ViewScrollModel::UpdateBars() {
    if (m_insideUpdate) {
        return;
    }
    m_insideUpdate = true;
    // Returning here leaves ranges and positions as they were, so a window shrunk to almost
    // nothing keeps its place.
    if (!(m_client.cx > m_sbSize.cx && m_client.cy > m_sbSize.cy)) {
        // No room for bars: disabled, unless the area has no size at all.
        if (m_client.cx > 0 && m_client.cy > 0) {
            m_h.enabled = m_v.enabled = false;
        }
        m_insideUpdate = false;
        return;
    }
    // Enabled whether or not they can scroll: the page buttons sit at
    // their ends.
    m_h.enabled = m_v.enabled = true;
    CSize range;
    CPoint move;
    ScrollBarStateFor(m_client, range, move);
    ScrollToDevicePosition(move);
    if (m_needH) {
        m_h.min = 0;
        m_h.max = range.cx;
    }
    if (m_needV) {
        m_v.min = 0;
        m_v.max = range.cy;
    }
    m_insideUpdate = false;
}

// The position is taken as given, without clamping; UpdateBars and ScrollToPosition bring it into
// range before they call.
void ViewScrollModel::ScrollToDevicePosition(CPoint device) {
    const CPoint old = DevicePosition();
    m_h.pos = device.x;
    m_v.pos = device.y;
    // Old less new is the way the contents move: going from 100 to 150 adds -50, a shift up or
    // left.
    m_scrolled += old - device;
}

void ViewScrollModel::ScrollToPosition(CDC& screen, CPoint logical) {
    CPoint device = logical;
    if (m_mapMode != MM_TEXT) {
        screen.SaveDC();
        screen.SetMapMode(m_mapMode);
        // In modes whose y axis points up, places below the top have negative y and convert to
        // positive device positions.
        screen.LPtoDP(&device);
        screen.RestoreDC(-1);
    }
    ScrollToDevicePosition(CPoint(Clamp(device.x, m_h.max), Clamp(device.y, m_v.max)));
}

bool ViewScrollModel::OnScroll(UINT codeWord, int pos, bool doScroll) {
    // Gives the wanted position in 64 bits, so a step from near the int limit cannot wrap. An
    // unlisted code such as kNoScroll returns the current position, hence an offset of 0 on that
    // axis.
    auto next = [pos](int code, int current, int page, int line) -> int64_t {
        switch (code) {
        case SB_LINEUP: return int64_t{current} - line;
        case SB_LINEDOWN: return int64_t{current} + line;
        case SB_PAGEUP: return int64_t{current} - page;
        case SB_PAGEDOWN: return int64_t{current} + page;
        case SB_THUMBPOSITION: return pos;  // the page moves when the thumb is released
        case SB_TOP: return 0;
        case SB_BOTTOM: return INT_MAX;
        default: return current;  // thumb tracking, end of scroll, none
        }
    };
    // The one pos serves both axes, so a thumb code should stand in one byte only, with kNoScroll
    // in the other, as OnHScroll and OnVScroll arrange.
    const int64_t x = next(static_cast<int>(codeWord & 0xFF), m_h.pos, m_pageDev.cx, m_lineDev.cx);
    const int64_t y = next(static_cast<int>((codeWord >> 8) & 0xFF), m_v.pos, m_pageDev.cy, m_lineDev.cy);
    // Clamped here already, so that INT_MAX less a position cannot overflow.
    const CSize offset(Clamp(x, m_h.max) - m_h.pos, Clamp(y, m_v.max) - m_v.pos);
    return OnScrollBy(offset, doScroll);
}

bool ViewScrollModel::OnScrollBy(CSize offset, bool doScroll) {
    // Clamped again because callers may come here directly with any offset. A disabled bar holds
    // its position.
    const int x = m_h.enabled ? Clamp(int64_t{m_h.pos} + offset.cx, m_h.max) : m_h.pos;
    const int y = m_v.enabled ? Clamp(int64_t{m_v.pos} + offset.cy, m_v.max) : m_v.pos;
    if (x == m_h.pos && y == m_v.pos) {
        return false;
    }
    // Without doScroll the position still changes, but no pixels are reported for the window to
    // shift.
    if (doScroll) {
        m_scrolled += CSize(m_h.pos - x, m_v.pos - y);
    }
    m_h.pos = x;
    m_v.pos = y;
    return true;
}

void ViewScrollModel::PrepareDC(CDC& dc) const {
    dc.SetMapMode(m_mapMode);
    // A position of 150 draws the page 150 pixels further up or left. Printed output must not
    // depend on where the screen is scrolled.
    if (!dc.IsPrinting()) {
        dc.SetViewportOrg(-m_h.pos, -m_v.pos);
    }
}

CSize ViewScrollModel::TakeScrolled() {
    const CSize scrolled = m_scrolled;
    m_scrolled = CSize();
    return scrolled;
}
