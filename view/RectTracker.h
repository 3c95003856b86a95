// CZelRectTracker: the rectangle the report view's selection keeps around
// its selected instances: its outline, hatching and resize handles, its hit
// tests and cursors for the selection tool, and the resize or move of the
// rectangle with the mouse, snapped to the grid when the preferences ask.
//
// The rectangle is kept in the view's logical units (0.1 mm); handles and
// hit tests work in device pixels through the view's prepared DC.
//
// The window cannot draw outside its paint, so the tracker is drawn as part
// of the overlay painted after the page (Draw), and a resize is a capture
// state machine the window drives with its mouse events (BeginTrack,
// TrackMove, EndTrack, CancelTrack) instead of a nested message loop; the
// focus rectangle of a running track is overlay state too.
//
// SnapRectToGrid is the grid rounding the placing tools use as well.
//
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

class CDC;

// Styles.
constexpr UINT kTrackSolidLine = 1;
constexpr UINT kTrackGreyLine = 2;
constexpr UINT kTrackHatchedBorder = 4;
constexpr UINT kTrackResizeInside = 8;
constexpr UINT kTrackResizeOutside = 16;
constexpr UINT kTrackHatchInside = 32;
constexpr UINT kTrackOnlyTopBottom = 64;
constexpr UINT kTrackOnlyLeftRight = 128;

// Hit codes: the handles 0 to 7, then inside and the hatched border.
constexpr int kHitNothing = -1;
constexpr int kHitTopLeft = 0;
constexpr int kHitTopRight = 1;
constexpr int kHitBottomRight = 2;
constexpr int kHitBottomLeft = 3;
constexpr int kHitTop = 4;
constexpr int kHitRight = 5;
constexpr int kHitBottom = 6;
constexpr int kHitLeft = 7;
constexpr int kHitMiddle = 8;
constexpr int kHitBorder = 9;

// The platform's tracker cursors, by hit code.
constexpr UINT kCursorSizeNWSE = 0x7907;
constexpr UINT kCursorSizeNESW = 0x7908;
constexpr UINT kCursorSizeNS = 0x7909;
constexpr UINT kCursorSizeWE = 0x790A;
constexpr UINT kCursorTrack = 0x790B;
constexpr UINT kCursorMove = 0x790C;
UINT TrackerCursorForHit(int nHit);

// Grid snapping as the preferences give it (snap to grid, grid size).
struct GridSnap {
    bool bSnap = false;
    int nGrid = 0;
};
// The preferences' snapping, read now.
GridSnap CurrentGridSnap();

// One coordinate to the grid: up when the remainder is more than half the
// grid, else down (an exact half rounds down); a negative coordinate is
// never rounded away from zero. A grid below 1 leaves it.
int SnapToGrid(int nValue, int nGrid);
void SnapRectToGrid(RECT& rect, int nGrid);

class CZelRectTracker {
public:
    // The handle size from the preferences (section "windows", key
    // "oleinplaceborderwidth", 6 when unset), read once for the process.
    static int SharedHandleSize();

    CZelRectTracker(const RECT& rect, UINT nStyle);
    virtual ~CZelRectTracker() = default;

    const CRect& Rect() const { return m_rect; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    UINT Style() const { return m_nStyle; }
    int HandleSize() const { return m_nHandleSize; }
    CSize MinimumSize() const { return m_minimum; }

    // The rectangle in device units, normalised; and that inflated by half
    // the handle size (one more with an outline style).
    CRect GetDeviceRect(const CDC& dc) const;
    CRect GetTrueRect(const CDC& dc) const;
    CRect TrueRectOf(const CRect& device) const;
    // The handle size for a device rectangle: half its shorter side where
    // that is shorter than two handles (not with handles outside).
    int GetHandleSize(const CRect& rect) const;
    // The handles shown (bit n for handle n).
    UINT GetHandleMask(const CRect& rect) const;
    // The square of a handle for a device rectangle.
    CRect GetHandleRect(int nHandle, const CRect& rect) const;
    // The handle's mirror for a rectangle of negative width or height.
    static int NormalizeHit(int nHit, const CRect& rect);
    // Hit tests of a device point against a device rectangle (not
    // normalised) and against the tracker (through the DC).
    int HitTestHandles(CPoint point, const CRect& rect) const;
    int HitTest(CPoint point, const CDC& dc) const;
    // The cursor at a client point: its id, or 0 where nothing is hit.
    UINT GetCursorAt(CPoint point, const CDC& dc) const;

    // The outline, hatching and handles in device units over the page.
    void Draw(CDC& dc) const;

    // ---- resizing and moving ----
    // Starts a track at the device point: false when nothing is hit (or a
    // track already runs).
    bool BeginTrack(CPoint point, const CDC& dc, bool bAllowInvert = false);
    bool IsTracking() const { return m_bTracking; }
    // The mouse moved: the sides follow.
    void TrackMove(CPoint point);
    // The button went up at the point: the tracker keeps the sides that
    // changed (in logical units); true when its rectangle changed.
    bool EndTrack(CPoint point, const CDC& dc);
    // Escape, the other button or the capture lost without a move: the
    // starting rectangle stays.
    void CancelTrack();
    // The focus rectangle shown while tracking (device units); null when
    // none.
    const CRect* GetFocusRect() const { return m_bFocusShown ? &m_focus : nullptr; }
    int TrackedHandle() const { return m_nTrackHandle; }
    void SetGridSnap(const GridSnap& snap) { m_snap = snap; }

protected:
    // Called with the tracked rectangle on every move; keeps it at least
    // the minimum size unless inverting is allowed.
    virtual void AdjustRect(int nHandle, CRect& rect);
    virtual void OnChangedRect(const CRect&) {}

private:
    // Moves the tracked sides to the point.
    CRect TrackedRectAt(CPoint point) const;
    // The tracked sides to the point; whether the rectangle changed.
    bool FollowPoint(CPoint point);
    void SnapTrackRect(CRect& rect, int nHandle) const;

    UINT m_nStyle = 0;
    CRect m_rect;
    CSize m_minimum;
    int m_nHandleSize = 6;
    bool m_bAllowInvert = false;
    GridSnap m_snap;

    bool m_bTracking = false;
    int m_nTrackHandle = kHitNothing;
    CRect m_start;        // device, at the start
    CRect m_startLogical;
    CPoint m_offset;      // from the moved sides to the point
    CRect m_current;      // device
    CRect m_focus;
    bool m_bFocusShown = false;
    bool m_bMoved = false;
};
