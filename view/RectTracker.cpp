/*
 * Keeps a selection rectangle in logical units and converts it to device pixels to draw it,
 * hit-test it and drag it. A drag starts in BeginTrack, which fixes the handle and the starting
 * rectangle. TrackMove then recomputes the rectangle from that start, applies the minimum size and
 * the grid, and updates the focus rectangle. EndTrack converts the changed sides back to logical
 * units, while CancelTrack restores the start. Hit tests take device rectangles that may be
 * inverted, and NormalizeHit turns their handle codes into the positions seen on screen.
 */
#include "RectTracker.h"

#include "GdiDC.h"
#include "GdiObjects.h"
#include "PrefAccessors.h"
#include "PrefStore.h"
#include "view/ViewFeedback.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Where a handle sits: the side its square starts from (left or right,
// top or bottom of the inflated rectangle), the handle-size steps back
// from it, whether it is centred along the side, and its mirrors.
struct HandleInfo {
    bool bRight;
    int hx;
    int cx;
    bool bBottom;
    int hy;
    int cy;
    int nMirrorX;
    int nMirrorY;
};

// Indexed by hit code, so the rows must stay in the order of kHitTopLeft to kHitLeft. The mirror
// columns hold hit codes too: top-left mirrors to 1 (top-right) across and to 3 (bottom-left)
// down.
constexpr std::array<HandleInfo, 8> kHandles{{
    {false, 0, 0, false, 0, 0, 1, 3},  // top-left
    {true, -1, 0, false, 0, 0, 0, 2},  // top-right
    {true, -1, 0, true, -1, 0, 3, 1},  // bottom-right
    {false, 0, 0, true, -1, 0, 2, 0},  // bottom-left
    {false, 0, 1, false, 0, 0, 4, 6},  // top
    {true, -1, 0, false, 0, 1, 7, 5},  // right
    {false, 0, 1, true, -1, 0, 6, 4},  // bottom
    {false, 0, 0, false, 0, 1, 5, 7},  // left
}};

// The sides a handle moves.
struct Sides {
    bool bLeft, bTop, bRight, bBottom;
};
Sides MovedSides(int nHandle) {
    switch (nHandle) {
    case kHitTopLeft: return {true, true, false, false};
    case kHitTopRight: return {false, true, true, false};
    case kHitBottomRight: return {false, false, true, true};
    case kHitBottomLeft: return {true, false, false, true};
    case kHitTop: return {false, true, false, false};
    case kHitRight: return {false, false, true, false};
    case kHitBottom: return {false, false, false, true};
    case kHitLeft: return {true, false, false, false};
    // kHitMiddle arrives here, which gives BeginTrack the left and top sides to measure its offset
    // from.
    default: return {true, true, true, true};  // the whole rectangle
    }
}

CRect Normalized(CRect rect) {
    rect.NormalizeRect();
    return rect;
}

// The 8 by 8 hatch of the border and the inside.
const CBrush& HatchBrush() {
    // Built on first use and shared by all trackers afterwards.
    static const CBrush brush = CBrush::Pattern({0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88});
    return brush;
}

}  // namespace

UINT TrackerCursorForHit(int nHit) {
    switch (nHit) {
    case kHitTopLeft:
    case kHitBottomRight: return kCursorSizeNWSE;
    case kHitTopRight:
    case kHitBottomLeft: return kCursorSizeNESW;
    case kHitTop:
    case kHitBottom: return kCursorSizeNS;
    case kHitRight:
    case kHitLeft: return kCursorSizeWE;
    case kHitMiddle: return kCursorTrack;
    case kHitBorder: return kCursorMove;
    default: return 0;
    }
}

GridSnap CurrentGridSnap() {
    GridSnap snap;
    snap.bSnap = PrefGetSnapToGrid() != 0;
    snap.nGrid = static_cast<int>(PrefGetGridSize());
    return snap;
}

// Integer division truncates toward zero, so a negative remainder never passes the test. With a
// grid of 10, 16 gives 20, 15 gives 10, and -16 (quotient -1, remainder -6) gives -10.
int SnapToGrid(int nValue, int nGrid) {
    if (nGrid < 1) return nValue;
    const int q = nValue / nGrid;
    const int r = nValue % nGrid;
    return r > nGrid / 2 ? nGrid * (q + 1) : nGrid * q;
}

// Each side rounds on its own, so the size can change: with a grid of 10, sides at 4 and 16 become
// 0 and 20.
void SnapRectToGrid(RECT& rect, int nGrid) {
    rect.left = SnapToGrid(rect.left, nGrid);
    rect.top = SnapToGrid(rect.top, nGrid);
    rect.right = SnapToGrid(rect.right, nGrid);
    rect.bottom = SnapToGrid(rect.bottom, nGrid);
}

int CZelRectTracker::SharedHandleSize() {
    static const int nSize = PrefCreate().ReadProfileInt("windows", "oleinplaceborderwidth", 6, nullptr);
    return nSize;
}

CZelRectTracker::CZelRectTracker(const RECT& rect, UINT nStyle)
    : m_nStyle(nStyle), m_rect(rect), m_nHandleSize(SharedHandleSize()) {
    // Set in the body because m_minimum is declared before m_nHandleSize; in the initialiser list
    // it would read the handle size before that is set. A handle size of 6 gives a minimum of 12
    // by 12.
    m_minimum = CSize(m_nHandleSize * 2, m_nHandleSize * 2);
}

CRect CZelRectTracker::GetDeviceRect(const CDC& dc) const {
    CRect rect = m_rect;
    dc.LPtoDP(&rect);
    rect.NormalizeRect();
    return rect;
}

// The area that holds the handles and the hatched border. With handles of 6, sides at 0 and 100
// become -3 and 103, or -4 and 104 with an outline style.
CRect CZelRectTracker::TrueRectOf(const CRect& device) const {
    CRect rect = Normalized(device);
    int nInflate = GetHandleSize(rect) / 2;
    if ((m_nStyle & (kTrackSolidLine | kTrackGreyLine)) != 0) ++nInflate;
    rect.InflateRect(nInflate, nInflate);
    return rect;
}

CRect CZelRectTracker::GetTrueRect(const CDC& dc) const { return TrueRectOf(GetDeviceRect(dc)); }

int CZelRectTracker::GetHandleSize(const CRect& rect) const {
    const int nSize = m_nHandleSize;
    if ((m_nStyle & kTrackResizeOutside) != 0) return nSize;
    // Absolute values, because hit tests pass rectangles that are not normalised. With a size of
    // 6, a shorter side of 8 gives handles of 4.
    const int nShorter = std::min(std::abs(rect.Width()), std::abs(rect.Height()));
    return nShorter < nSize * 2 ? nShorter / 2 : nSize;
}

// Bit n stands for hit code n: 0x50 is top and bottom, 0xA0 is right and left, 0xF0 the four side
// handles without the corners. With handles of 6, a side of 22 leaves 4 pixels beyond three
// handles and drops the corners, while 23 keeps them.
UINT CZelRectTracker::GetHandleMask(const CRect& rect) const {
    const UINT both = kTrackOnlyTopBottom | kTrackOnlyLeftRight;
    if ((m_nStyle & both) == both) return 0;
    if ((m_nStyle & kTrackOnlyTopBottom) != 0) return 0x50;
    if ((m_nStyle & kTrackOnlyLeftRight) != 0) return 0xA0;
    const int nSize = GetHandleSize(rect) * 3;
    if (std::abs(rect.Width()) - nSize < 5 || std::abs(rect.Height()) - nSize < 5) return 0xF0;
    return 0xFF;
}

// The two mirrors apply one after the other, so with both extents negative top-left goes 0 to 1 to
// 2, bottom-right. Codes outside 0 to 7 pass through unchanged.
int CZelRectTracker::NormalizeHit(int nHit, const CRect& rect) {
    if (nHit < 0 || nHit > 7) return nHit;
    if (rect.Width() < 0) nHit = kHandles[static_cast<size_t>(nHit)].nMirrorX;
    if (rect.Height() < 0) nHit = kHandles[static_cast<size_t>(nHit)].nMirrorY;
    return nHit;
}

// nHandle must be 0 to 7, as it indexes the table. For sides at 0 and 100 with handles of 6 and no
// outline, the outer rectangle runs from -2 to 102: the left handles span -2 to 4, the right ones
// 96 to 102 and the centred ones 47 to 53.
CRect CZelRectTracker::GetHandleRect(int nHandle, const CRect& rect) const {
    CRect outer = Normalized(rect);
    if ((m_nStyle & (kTrackSolidLine | kTrackGreyLine)) != 0) outer.InflateRect(1, 1);
    const int nCode = NormalizeHit(nHandle, rect);
    const int nSize = GetHandleSize(rect);
    outer.InflateRect(nSize / 2 - 1, nSize / 2 - 1);
    const int nWidth = outer.Width();
    const int nHeight = outer.Height();
    const HandleInfo& info = kHandles[static_cast<size_t>(nCode)];
    const int left = (info.bRight ? outer.right : outer.left) + nSize * info.hx + info.cx * (nWidth - nSize) / 2;
    const int top = (info.bBottom ? outer.bottom : outer.top) + nSize * info.hy + info.cy * (nHeight - nSize) / 2;
    return CRect(left, top, left + nSize, top + nSize);
}

// Returns the code before mirroring, so callers that need the visible position pass it through
// NormalizeHit. Handles are tested before the inside, and where they overlap the lowest code wins,
// which puts corners ahead of sides.
int CZelRectTracker::HitTestHandles(CPoint point, const CRect& rect) const {
    if (!TrueRectOf(rect).PtInRect(point)) return kHitNothing;
    const UINT mask = GetHandleMask(rect);
    for (int i = 0; i < 8; ++i) {
        if ((mask & (1u << i)) != 0 && GetHandleRect(i, rect).PtInRect(point)) return i;
    }
    // With a hatched border the whole band around the rectangle counts as the middle, so dragging
    // the border moves the rectangle.
    if ((m_nStyle & kTrackHatchedBorder) != 0) return kHitMiddle;
    CRect inside = Normalized(rect);
    inside.InflateRect(1, 1);
    return inside.PtInRect(point) ? kHitMiddle : kHitNothing;
}

int CZelRectTracker::HitTest(CPoint point, const CDC& dc) const {
    CRect rect = m_rect;
    dc.LPtoDP(&rect);
    if (!TrueRectOf(rect).PtInRect(point)) return kHitNothing;
    if ((m_nStyle & (kTrackResizeInside | kTrackResizeOutside)) != 0) return HitTestHandles(point, rect);
    return kHitMiddle;
}

UINT CZelRectTracker::GetCursorAt(CPoint point, const CDC& dc) const {
    CRect rect = m_rect;
    dc.LPtoDP(&rect);
    int nHit = NormalizeHit(HitTestHandles(point, rect), rect);
    if (nHit == kHitNothing) return 0;
    // HitTestHandles never returns kHitBorder; the band is told apart only here, for the cursor,
    // as a middle hit outside the rectangle itself.
    if (nHit == kHitMiddle && (m_nStyle & kTrackHatchedBorder) != 0 && !Normalized(rect).PtInRect(point)) nHit = kHitBorder;
    return TrackerCursorForHit(nHit);
}

void CZelRectTracker::Draw(CDC& dc) const {
    // Must be taken before the mapping mode changes, since the conversion depends on the view's
    // mapping.
    const CRect device = GetDeviceRect(dc);
    const int nSaved = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    if ((m_nStyle & (kTrackSolidLine | kTrackGreyLine)) != 0) {
        const CPen pen((m_nStyle & kTrackGreyLine) != 0 ? CPen(PS_SOLID, 0, RGB(0xC0, 0xC0, 0xC0))
                                                        : CPen(PS_SOLID, 0, RGB(0, 0, 0)));
        const CBrush hollow = CBrush::Hollow();
        const CPen* pOldPen = dc.SelectObject(&pen);
        const CBrush* pOldBrush = dc.SelectObject(&hollow);
        CRect outline = device;
        outline.InflateRect(1, 1);
        dc.Rectangle(outline);
        // The old pen and brush go back before the local ones are destroyed at the end of this
        // block.
        dc.SelectObject(pOldPen);
        dc.SelectObject(pOldBrush);
    }
    if ((m_nStyle & kTrackHatchInside) != 0) {
        dc.SetBkMode(TRANSPARENT);
        dc.FillRect(CRect(device.left + 1, device.top + 1, device.right, device.bottom), HatchBrush());
    }
    if ((m_nStyle & kTrackHatchedBorder) != 0) {
        // The top and bottom strips take the full width and the side strips only the height
        // between them, so the corners are filled once.
        const CRect outer = TrueRectOf(device);
        dc.SetBkMode(OPAQUE);
        dc.FillRect(CRect(outer.left, outer.top, outer.right, device.top), HatchBrush());
        dc.FillRect(CRect(outer.left, device.bottom, outer.right, outer.bottom), HatchBrush());
        dc.FillRect(CRect(outer.left, device.top, device.left, device.bottom), HatchBrush());
        dc.FillRect(CRect(device.right, device.top, outer.right, device.bottom), HatchBrush());
    }
    if ((m_nStyle & (kTrackResizeInside | kTrackResizeOutside)) != 0) {
        const UINT mask = GetHandleMask(device);
        for (int i = 0; i < 8; ++i) {
            if ((mask & (1u << i)) != 0) InvertDeviceRect(dc, GetHandleRect(i, device), RGB(0xC0, 0xC0, 0xC0));
        }
    }
    dc.RestoreDC(nSaved);
}

// The hit test needs the rectangle as converted, possibly inverted, but the track keeps the
// mirrored handle and a normalised start. From here on a left handle really moves the left side.
bool CZelRectTracker::BeginTrack(CPoint point, const CDC& dc, bool bAllowInvert) {
    if (m_bTracking) return false;
    CRect device = m_rect;
    dc.LPtoDP(&device);
    const int nHit = HitTestHandles(point, device);
    if (nHit == kHitNothing) return false;
    m_bAllowInvert = bAllowInvert;
    m_bTracking = true;
    m_nTrackHandle = NormalizeHit(nHit, device);
    m_start = Normalized(device);
    m_startLogical = m_rect;
    m_current = m_start;
    m_bFocusShown = false;
    m_bMoved = false;
    // The point's offset from the sides it moves (the left and top for the
    // whole rectangle).
    const Sides sides = MovedSides(m_nTrackHandle);
    // Keeps the grabbed side from jumping to the pointer. With the right side at 100 and a press
    // at 103 the offset is 3, so moving to 123 puts the side at 120.
    m_offset = CPoint(point.x - (sides.bLeft ? m_start.left : m_start.right),
                      point.y - (sides.bTop ? m_start.top : m_start.bottom));
    return true;
}

// Works from the starting rectangle rather than the current one, so clamping and snapping do not
// add up over many moves. A side dragged past its opposite gives a negative width or height.
CRect CZelRectTracker::TrackedRectAt(CPoint point) const {
    CRect rect = m_start;
    const int x = point.x - m_offset.x;
    const int y = point.y - m_offset.y;
    if (m_nTrackHandle == kHitMiddle) {
        rect.OffsetRect(x - m_start.left, y - m_start.top);
        return rect;
    }
    const Sides sides = MovedSides(m_nTrackHandle);
    if (sides.bLeft) rect.left = x;
    if (sides.bRight) rect.right = x;
    if (sides.bTop) rect.top = y;
    if (sides.bBottom) rect.bottom = y;
    return rect;
}

// A negative extent is also below the minimum, so this stops a side from crossing its opposite.
// The moved side gives way: with a minimum of 12 and the right side at 100, a left side at 95 goes
// back to 88. An extent the handle does not move is left as it is, even when too small.
void CZelRectTracker::AdjustRect(int nHandle, CRect& rect) {
    if (m_bAllowInvert || nHandle == kHitMiddle) return;
    const Sides sides = MovedSides(nHandle);
    if (rect.Width() < m_minimum.cx) {
        if (sides.bLeft) rect.left = rect.right - m_minimum.cx;
        else if (sides.bRight) rect.right = rect.left + m_minimum.cx;
    }
    if (rect.Height() < m_minimum.cy) {
        if (sides.bTop) rect.top = rect.bottom - m_minimum.cy;
        else if (sides.bBottom) rect.bottom = rect.top + m_minimum.cy;
    }
}

// Whole-rectangle moves are not snapped. MulDiv rounds to the nearest integer, so a grid of 50
// becomes 19 pixels, and a grid of 1 becomes 0, which SnapToGrid treats as no grid.
void CZelRectTracker::SnapTrackRect(CRect& rect, int nHandle) const {
    if (!m_snap.bSnap || nHandle == kHitMiddle) return;
    // The grid is in logical units; device pixels hold it at 100/270.
    const int nGrid = MulDiv(m_snap.nGrid, 100, 270);
    const Sides sides = MovedSides(nHandle);
    if (sides.bLeft) rect.left = SnapToGrid(rect.left, nGrid);
    if (sides.bRight) rect.right = SnapToGrid(rect.right, nGrid);
    if (sides.bTop) rect.top = SnapToGrid(rect.top, nGrid);
    if (sides.bBottom) rect.bottom = SnapToGrid(rect.bottom, nGrid);
}

bool CZelRectTracker::FollowPoint(CPoint point) {
    CRect rect = TrackedRectAt(point);
    AdjustRect(m_nTrackHandle, rect);
    SnapTrackRect(rect, m_nTrackHandle);
    if (rect.EqualRect(&m_current)) return false;
    // OnChangedRect receives the old rectangle when m_current already holds the new one.
    const CRect old = m_current;
    m_current = rect;
    OnChangedRect(old);
    return true;
}

void CZelRectTracker::TrackMove(CPoint point) {
    if (!m_bTracking) return;
    // Once set, the flag stays for the whole track, even if the pointer returns to its starting
    // place.
    if (FollowPoint(point)) m_bMoved = true;
    // Normalised because a track that allows inverting can leave m_current flipped.
    m_focus = Normalized(m_current);
    m_bFocusShown = true;
}

bool CZelRectTracker::EndTrack(CPoint point, const CDC& dc) {
    if (!m_bTracking) return false;
    // The button-up's own position counts as no movement.
    FollowPoint(point);
    m_bTracking = false;
    m_bFocusShown = false;
    // Without an earlier change from TrackMove the original logical rectangle stands, so a plain
    // click cannot alter it through rounding.
    if (!m_bMoved) {
        m_rect = m_startLogical;
        return false;
    }
    // Only the sides that moved take the new logical value, so that the
    // round trip through device pixels leaves the others exact.
    CRect logical = Normalized(m_current);
    dc.DPtoLP(&logical);
    CRect result = m_startLogical;
    result.NormalizeRect();
    const CRect startNorm = Normalized(m_start);
    const CRect endNorm = Normalized(m_current);
    // Sides are compared in device pixels. Dragging only the right handle therefore replaces
    // result.right and keeps the other three from the starting logical values.
    if (endNorm.left != startNorm.left) result.left = logical.left;
    if (endNorm.top != startNorm.top) result.top = logical.top;
    if (endNorm.right != startNorm.right) result.right = logical.right;
    if (endNorm.bottom != startNorm.bottom) result.bottom = logical.bottom;
    // Both rectangles are normalised before the comparison, so straightening an inverted rectangle
    // does not by itself count as a change.
    CRect before = m_startLogical;
    before.NormalizeRect();
    m_rect = result;
    return !result.EqualRect(&before);
}

// Does nothing when no track runs, so it can also be called after EndTrack without undoing the
// result.
void CZelRectTracker::CancelTrack() {
    if (!m_bTracking) return;
    m_bTracking = false;
    m_bFocusShown = false;
    m_rect = m_startLogical;
}
