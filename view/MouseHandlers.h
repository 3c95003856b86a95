// The report view's mouse handlers (tools). The view owns exactly one, its
// current handler, and passes every button, move and cursor event to it
// (ReportViewInput.h).
//
// RatHdlr, the base, tracks a rubber band from a button-down on a shown
// page to the button-up and delivers a click or a dragged rectangle; it
// does nothing with them itself (the view uses it while the layout may not
// be edited). SelHdlr is the selection tool: clicks and bands select,
// Shift and Ctrl extend and reduce, the handles of the selection's tracker
// resize, a press inside a draggable selection starts its drag, a double
// click opens a text frame's in-place editor.
//
// Points come in client device pixels; the band, the anchor and the bounds
// are logical units of the view's DC. The band is feedback painted over the
// page (GetShownBand) rather than drawn by XOR.
//
// User-interface thread only.
#pragma once

#include "CObject.h"
#include "Geometry.h"
#include "wintypes.h"

#include <vector>

class InRepObj;
class ReportViewInput;

// Key state flags of mouse events.
constexpr UINT kMouseLeft = 0x0001;
constexpr UINT kMouseRight = 0x0002;
constexpr UINT kMouseShift = 0x0004;
constexpr UINT kMouseCtrl = 0x0008;
constexpr UINT kMouseMiddle = 0x0010;

// The system's click distance: a release no farther than this from the
// press (exclusive) is a click.
constexpr int kDoubleClickWidth = 4;
constexpr int kDoubleClickHeight = 4;

class RatHdlr : public CObject {
    DECLARE_DYNAMIC(RatHdlr)
public:
    RatHdlr() = default;
    ~RatHdlr() override;

    virtual int OnLButtonDown(ReportViewInput& view, UINT nFlags, CPoint point);
    virtual int OnLButtonUp(ReportViewInput& view, UINT nFlags, CPoint point);
    virtual int OnLButtonDblClk(ReportViewInput&, UINT, CPoint) { return 0; }
    virtual int OnRButtonDown(ReportViewInput& view, UINT nFlags, CPoint point);
    virtual int OnRButtonUp(ReportViewInput& view, UINT nFlags, CPoint point);
    // 1 when the band was updated.
    virtual int OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point);
    // Sets the cursor for the point; the arrow here.
    virtual int OnSetCursor(ReportViewInput& view, CPoint point);
    // Hides a shown band and stops auto-scrolling.
    virtual int CancelTracking(ReportViewInput& view);
    // 1: after a left button-up the view returns to the selection tool.
    virtual int RevertsToSelectTool() { return 1; }
    virtual void OnLeftClick(ReportViewInput&, UINT) {}
    virtual void OnLeftDragRect(ReportViewInput&, UINT) {}
    virtual void OnRightClick(ReportViewInput&, UINT) {}
    virtual void OnRightDragRect(ReportViewInput&, UINT) {}
    virtual void ComputeTrackRect();

    // One tick of the auto-scroll timer with the cursor at the client point.
    void OnAutoScrollTick(ReportViewInput& view, CPoint point);

    // The band while it is shown (logical units).
    bool GetShownBand(CRect& rBand) const;
    const CRect& Band() const { return m_band; }
    CPoint Anchor() const { return m_anchor; }
    CPoint CurrentPoint() const { return m_current; }
    bool IsBandNotEmpty() const { return m_bBandNotEmpty; }
    bool IsLeftDrag() const { return m_bLeftDrag; }
    bool IsRightDrag() const { return m_bRightDrag; }
    bool IsAutoScrolling() const { return m_nTimer != 0; }

protected:
    int ButtonDown(ReportViewInput& view, CPoint point, bool bRight);
    int ButtonUp(ReportViewInput& view, UINT nFlags, CPoint point, bool bRight);
    void ShowBand(ReportViewInput& view, bool bShow);
    // Whether the band has width and height.
    bool BandHasArea() const { return m_band.Width() != 0 && m_band.Height() != 0; }
    void SetCurrentPoint(CPoint point) { m_current = point; }
    void ClearDragFlags() {
        m_bLeftDrag = false;
        m_bRightDrag = false;
    }

    CPoint m_anchor;
    CPoint m_current;
    CRect m_bounds;
    CRect m_band;
    bool m_bBandNotEmpty = false;
    bool m_bLeftDrag = false;
    bool m_bRightDrag = false;
    UINT m_nTimer = 0;
    bool m_bBandShown = false;
    ReportViewInput* m_pTimerView = nullptr;
};

class SelHdlr : public RatHdlr {
    DECLARE_DYNAMIC(SelHdlr)
public:
    enum EditState { kEditNone = 0, kEditText = 1, kEditBusy = 2 };

    SelHdlr() = default;
    ~SelHdlr() override;

    int OnLButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnLButtonUp(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnLButtonDblClk(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnRButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnRButtonUp(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnSetCursor(ReportViewInput& view, CPoint point) override;
    int CancelTracking(ReportViewInput& view) override;
    void OnLeftClick(ReportViewInput& view, UINT nFlags) override;
    void OnLeftDragRect(ReportViewInput& view, UINT nFlags) override;
    void OnRightClick(ReportViewInput& view, UINT nFlags) override;

    int GetEditState() const { return m_nEditState; }
    InRepObj* GetEditedInstance() const { return m_pEdited; }
    bool IsResizing() const { return m_bResizing; }
    bool IsDragArmed() const { return m_bDragArmed; }

private:
    // The tracker hit at a device point, with the inside counting only
    // over a selected instance.
    int HitSelection(ReportViewInput& view, CPoint point, std::vector<InRepObj*>& instances);
    // The resize that ended with the tracker's new rectangle.
    void ApplyResize(ReportViewInput& view, const CRect& before);

    int m_nEditState = kEditNone;
    ReportViewInput* m_pEditView = nullptr;
    InRepObj* m_pEdited = nullptr;
    bool m_bDragArmed = false;
    bool m_bRightPress = false;
    bool m_bDragging = false;
    bool m_bResizing = false;
    CRect m_resizeStartDevice;
};
