// The rulers of a report window on the toolkit: a window per ruler that
// paints its ruler (view/Ruler.h) through the drawing layer and moves its
// cursor mark with the mouse, and ViewRulers, which lays the two out along
// the top and left edges of a report window's view and feeds them from the
// view.
//
// The report window calls ViewRulers: ShowRulers when its rulers are
// switched, UpdateFromDC whenever the view prepared its DC as it will paint
// (the scale and offset follow the zoom and the scroll position); the mouse
// over the view moves both marks by itself.
#pragma once

#include <wx/window.h>

#include <memory>

#include "view/Ruler.h"

class wxSizer;

class RulerWindow : public wxWindow, public IRulerSurface {
public:
    // bTop: the horizontal ruler; else the vertical one.
    RulerWindow(wxWindow* pParent, bool bTop, int nThickness);
    ~RulerWindow() override;

    CRuler& Ruler() { return *m_pRuler; }
    // While the view follows its sheet (inside its own size and scroll
    // steps), the ruler repaints at the toolkit's next frame instead of at
    // once.
    void DeferUpdates(bool bDefer) { m_bDeferUpdates = bDefer; }

    // IRulerSurface
    RECT GetClientRect() const override;
    POINT ScreenToClient(POINT point) const override;
    POINT ClientToScreen(POINT point) const override;
    void Invalidate(const RECT* pRect) override;
    void Update() override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);

    std::unique_ptr<CRuler> m_pRuler;
    bool m_bDeferUpdates = false;
};

class ViewRulers {
public:
    // The rulers' thickness the view gives them.
    static constexpr int kThickness = 23;

    // The rulers become children of the frame, which lays out its view
    // with them: the top ruler above it, the left ruler beside it. The
    // object goes before the view does.
    ViewRulers(wxWindow* pFrame, wxWindow* pView, bool bShow, bool bInches);
    ~ViewRulers();
    ViewRulers(const ViewRulers&) = delete;
    ViewRulers& operator=(const ViewRulers&) = delete;

    // Shows or hides both; answers the state before.
    bool ShowRulers(bool bShow);
    bool AreShown() const { return m_bShown; }
    void SetUnitInches(bool bInches);

    // The view's DC as it is prepared for painting (measured outside the
    // paint); pageOrigin: the page's origin in the DC's logical units.
    void UpdateFromDC(const CDC& dc, POINT pageOrigin);

    RulerWindow& Top() { return *m_pTop; }
    RulerWindow& Left() { return *m_pLeft; }

private:
    void OnViewMouse(wxMouseEvent& event);

    wxWindow* m_pFrame;
    wxWindow* m_pView;
    RulerWindow* m_pTop;
    RulerWindow* m_pLeft;
    wxWindow* m_pCorner;
    bool m_bShown;
};

// The rulers command: the view's rulers switched to the other state, which
// the preferences keep at once (the next report window opens with it).
void ToggleRulers(ViewRulers& rulers);
