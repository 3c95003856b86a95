/*
 * Keeps the status bar's panes as data and paints them on request. A setter changes the pane in
 * m_states first and then, when its state is the shown one, invalidates the pane on the surface
 * and updates it; DrawItem reads the same stored pane to paint it. SetState is the step that hands
 * a whole set of styles and widths to the surface. State and pane numbers are direct vector
 * indexes, so callers must pass ones that exist.
 */
#include "StatusBarPanes.h"

#include "GdiDC.h"
#include "GdiDefs.h"
#include "GdiObjects.h"
#include "StatusPaneImages.h"

namespace {

// The four kind bits together; DrawItem paints nothing for a style that has none of them.
constexpr DWORD kKinds = SBPS_TEXT | SBPS_IMAGE | SBPS_PERCENT | SBPS_MARKER;

}  // namespace

BOOL CPane::SetStyle(DWORD dwStyle) {
    // The bits that are new in this style. Going from SBPS_TEXT to SBPS_TEXT | SBPS_DISABLED adds
    // 0x04000000 alone, so the text stays.
    const DWORD added = dwStyle & ~m_dwStyle;
    if ((added & (SBPS_TEXT | SBPS_IMAGE)) != 0) {
        m_strText.clear();
        m_nValue = -1;
    } else if ((dwStyle & (SBPS_PERCENT | SBPS_MARKER)) != 0 && (m_dwStyle & (SBPS_PERCENT | SBPS_MARKER)) == 0) {
        m_strText.clear();
        m_nValue = 0;
    }
    // Stored last, because both tests above compare the new style with the old one.
    m_dwStyle = dwStyle;
    return TRUE;
}

BOOL CPane::SetWidth(int nWidth) {
    // A width of 0 or less is refused and the former one stays; SetPaneStyle relies on this.
    if (nWidth <= 0) return FALSE;
    m_nWidth = nWidth;
    return TRUE;
}

BOOL CPane::SetValue(int nValue, int nKind) {
    // The style taken as unsigned: a percent bar or a marker.
    if (m_dwStyle < SBPS_PERCENT || nValue < 0 || nValue > 100) return FALSE;
    // Value and kind change together: a refused call returns above and leaves both as they were.
    m_nValue = nValue;
    m_nMarkerKind = nKind;
    return TRUE;
}

BOOL CPane::SetText(const std::string& text, UINT nAlign) {
    if ((m_dwStyle & SBPS_TEXT) == 0) return FALSE;
    m_strText = text;
    m_nTextAlign = nAlign;
    return TRUE;
}

BOOL CPane::SetImage(UINT nImageId) {
    if ((m_dwStyle & SBPS_IMAGE) == 0) return FALSE;
    // Looked up before anything is stored, so an unknown id (size 0 by 0) leaves the former
    // picture and width in place.
    const SIZE size = StatusPaneImageSize(nImageId);
    if (size.cx <= 0) return FALSE;
    m_nImageId = nImageId;
    // A 16-pixel picture gives a width of 14. It is just stored here; SetState passes it to the
    // surface.
    m_nWidth = size.cx - 2;
    return TRUE;
}

CState::CState(int nPanes) : m_panes(static_cast<size_t>(nPanes < 1 ? 1 : nPanes)) {
    // The size is at least 1, so front() exists. The stretch bit is added to the default text
    // style, giving 0x18000000, and as no kind bit is new the text and value stay at their
    // defaults.
    m_panes.front().SetStyle(m_panes.front().GetStyle() | SBPS_STRETCH);
}

// The surface is already called from here, through SetStateCount and SetState, so it must be ready
// to take panes before the bar is built.
CTavStatusBar::CTavStatusBar(IStatusBarSurface& surface) : m_surface(surface) { SetStateCount(1); }

BOOL CTavStatusBar::SetStateCount(int nStates) {
    // Every earlier state goes, with its texts and values; the count is raised to at least 1 so
    // that state 0 exists to be shown.
    m_states.clear();
    for (int i = 0; i < (nStates < 1 ? 1 : nStates); ++i) m_states.push_back(std::make_unique<CState>(1));
    return SetState(0);
}

BOOL CTavStatusBar::SetPaneCount(int nState, int nPanes) {
    // The state is replaced whole: styles, texts and values of its former panes are lost, even
    // when the count is unchanged.
    m_states[static_cast<size_t>(nState)] = std::make_unique<CState>(nPanes);
    return IsShown(nState) ? SetState(nState) : TRUE;
}

BOOL CTavStatusBar::SetState(int nState) {
    // Set before the surface is called, so that a DrawItem run from SetPanes or Update already
    // reads the new state.
    m_nCurrentState = nState;
    const CState& state = *m_states[static_cast<size_t>(nState)];
    std::vector<std::pair<DWORD, int>> panes;
    for (int i = 0; i < state.GetPaneCount(); ++i) panes.emplace_back(state.Pane(i).GetStyle(), state.Pane(i).GetWidth());
    if (!m_surface.SetPanes(panes)) return FALSE;
    m_surface.Update();
    return TRUE;
}

void CTavStatusBar::SetPaneStyle(int nState, int nPane, DWORD dwStyle, int nWidth) {
    CPane& pane = m_states[static_cast<size_t>(nState)]->Pane(nPane);
    pane.SetStyle(dwStyle);
    pane.SetWidth(nWidth);
    if (!IsShown(nState)) return;
    // The shown bar takes the width as given, even 0; the stored width
    // returns the next time the state is shown.
    m_surface.SetPane(nPane, dwStyle, nWidth);
    // The rectangle is asked for after SetPane, since a new width can move the pane's edges.
    m_surface.Invalidate(m_surface.GetPaneRect(nPane));
    m_surface.Update();
}

void CTavStatusBar::RepaintPane(int nPane) {
    m_surface.Invalidate(m_surface.GetPaneRect(nPane));
    m_surface.Update();
}

BOOL CTavStatusBar::SetPaneText(int nState, int nPane, const std::string& text, UINT nAlign) {
    if (!m_states[static_cast<size_t>(nState)]->Pane(nPane).SetText(text, nAlign)) return FALSE;
    if (IsShown(nState)) RepaintPane(nPane);
    return TRUE;
}

BOOL CTavStatusBar::SetPanePercent(int nState, int nPane, int nPercent) {
    CPane& pane = m_states[static_cast<size_t>(nState)]->Pane(nPane);
    // Tested here because CPane::SetValue would accept a marker pane too.
    if ((pane.GetStyle() & SBPS_PERCENT) == 0) return FALSE;
    // The kind has no effect on a percent bar, but it stays with the pane: turned into a marker
    // later, the pane starts with kind 1, the dark blue one.
    const BOOL bSet = pane.SetValue(nPercent, 1);
    // A refused value still repaints.
    if (IsShown(nState)) RepaintPane(nPane);
    return bSet;
}

// The strip a marker covers at nValue, with a spare pixel on either side. For an item from 0 to
// 200 and value 50, x is 100 - 4 - 1 = 95 and the right edge 106, while the marker covers 96 to
// 104. The spare pixels also take up the small shift that comes from DrawItem measuring inside the
// borders.
RECT CTavStatusBar::MarkerRepaintRect(const RECT& item, int nValue) const {
    const int nWidth = item.right - item.left;
    const int x = item.left + static_cast<int>(nWidth * (nValue * 0.01)) - kMarkerWidth / 2 - 1;
    return RECT{x, item.top, x + kMarkerWidth + 2, item.bottom};
}

BOOL CTavStatusBar::SetPaneMarker(int nState, int nPane, int nPercent, int nKind) {
    CPane& pane = m_states[static_cast<size_t>(nState)]->Pane(nPane);
    if ((pane.GetStyle() & SBPS_MARKER) == 0) return FALSE;
    // Read before SetValue overwrites it, as the old marker has to be erased at its own place.
    const int nOld = pane.GetValue();
    pane.SetValue(nPercent, nKind);
    if (IsShown(nState)) {
        const RECT item = m_surface.GetPaneRect(nPane);
        m_surface.Invalidate(MarkerRepaintRect(item, nOld));
        // Asks the pane rather than using nPercent: after a refused value the marker is still at
        // the old place.
        m_surface.Invalidate(MarkerRepaintRect(item, pane.GetValue()));
        m_surface.Update();
    }
    return TRUE;
}

BOOL CTavStatusBar::SetPaneImage(int nState, int nPane, UINT nBitmapId) {
    if (!m_states[static_cast<size_t>(nState)]->Pane(nPane).SetImage(nBitmapId)) return FALSE;
    if (IsShown(nState)) RepaintPane(nPane);
    return TRUE;
}

int CTavStatusBar::GetPaneStyle(int nState, int nPane, DWORD& rStyle, int& rWidth) const {
    const CPane& pane = m_states[static_cast<size_t>(nState)]->Pane(nPane);
    rStyle = pane.GetStyle();
    // The stored width, which differs from the shown one after SetPaneStyle was given a width of 0
    // or less.
    rWidth = pane.GetWidth();
    return rWidth;
}

void CTavStatusBar::GetPaneMarker(int nState, int nPane, int& rValue, int& rKind) const {
    const CPane& pane = m_states[static_cast<size_t>(nState)]->Pane(nPane);
    rValue = pane.GetValue();
    rKind = pane.GetMarkerKind();
}

int CTavStatusBar::GetPaneValue(int nState, int nPane) const {
    return m_states[static_cast<size_t>(nState)]->Pane(nPane).GetValue();
}

std::string CTavStatusBar::GetPaneText(int nState, int nPane) const {
    return m_states[static_cast<size_t>(nState)]->Pane(nPane).GetText();
}

void CTavStatusBar::DrawItem(CDC& dc, int nPane, const RECT& itemRect, const CFont* pFont) const {
    if (m_nCurrentState < 0) return;
    const CPane& pane = m_states[static_cast<size_t>(m_nCurrentState)]->Pane(nPane);
    const DWORD dwStyle = pane.GetStyle();
    // Returns before SaveDC, so that no saved state is left behind on the DC.
    if ((dwStyle & SBPS_DISABLED) != 0 || (dwStyle & kKinds) == 0) return;
    const bool bBorders = (dwStyle & SBPS_NOBORDERS) == 0;
    RECT rect = itemRect;
    // The clip, text mode and font set below last until RestoreDC, so one pane's settings do not
    // reach the next.
    const int nSaved = dc.SaveDC();
    // The order of the tests decides for a style with several kind bits: percent bar, then image,
    // then marker, then text.
    if ((dwStyle & SBPS_PERCENT) != 0) {
        if (bBorders) {
            ++rect.top;
            --rect.bottom;
        }
        if (pane.GetValue() > 0) {
            // The filled part, cut to whole pixels: 25 percent of 150 pixels is 37. The borders
            // take a row at top and bottom but nothing from the sides, and value 0 leaves the
            // background bare.
            rect.right = rect.left + static_cast<int>(pane.GetValue() * 0.01 * (rect.right - rect.left));
            dc.FillRect(rect, CBrush(RGB(0, 0, 255)));
        }
    } else if ((dwStyle & SBPS_IMAGE) != 0) {
        if (bBorders) rect = RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        dc.IntersectClipRect(rect);
        // At the left edge at its own size, centred vertically when lower
        // than the pane.
        const SIZE size = StatusPaneImageSize(pane.GetImage());
        // With an inner height of 20 the 16-pixel picture starts 2 pixels down; in a lower pane it
        // starts at the top and the clip cuts its foot.
        const int y = size.cy < rect.bottom - rect.top ? rect.top + (rect.bottom - rect.top - size.cy) / 2 : rect.top;
        DrawStatusPaneImage(dc, pane.GetImage(), rect.left, y);
    } else if ((dwStyle & SBPS_MARKER) != 0) {
        if (bBorders) rect = RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        dc.IntersectClipRect(rect);
        // The marker's centre at the value's place, centred vertically: a
        // small triangle pointing down, black for kind 0, dark blue else.
        const int xCentre = rect.left + static_cast<int>(pane.GetValue() * 0.01 * (rect.right - rect.left));
        // Half of 9 is 4, so the marker reaches 4 pixels to either side of its centre; at 0 or 100
        // percent the clip cuts off the part beyond the pane.
        const int xLeft = xCentre - kMarkerWidth / 2;
        const int yTop = rect.top + ((rect.bottom - rect.top) - kMarkerHeight) / 2;
        const COLORREF colour = pane.GetMarkerKind() == 0 ? RGB(0, 0, 0) : RGB(0, 0, 128);
        const POINT points[3] = {{xLeft, yTop}, {xLeft + kMarkerWidth - 1, yTop}, {xCentre, yTop + kMarkerHeight - 1}};
        CBrush brush(colour);
        CPen pen(PS_SOLID, 1, colour);
        dc.SelectObject(&brush);
        dc.SelectObject(&pen);
        dc.Polygon(points, 3);
    } else {
        rect.bottom -= 1;
        if (bBorders) rect = RECT{rect.left + 1, rect.top, rect.right - 1, rect.bottom - 1};
        dc.IntersectClipRect(rect);
        dc.SetBkMode(TRANSPARENT);
        if (pFont != nullptr) dc.SelectObject(pFont);
        const bool bRight = (pane.GetTextAlign() & SB_TA_RIGHT) != 0;
        const std::string& text = pane.GetText();
        // Measured after the font is selected, or the width would be that of another font. With
        // the right edge at 99 and a text 40 wide, x is 57; a right-aligned text wider than the
        // pane loses its beginning to the clip.
        const int x = bRight ? rect.right - 2 - dc.GetTextExtent(text).cx : rect.left + 2;
        dc.TextOut(x, rect.top, text);
    }
    dc.RestoreDC(nSaved);
}
