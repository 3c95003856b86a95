// The mouse of a report window: the toolkit's button, move, double-click
// and capture events of the report view's window turned into the calls of
// the view's input side (view/ReportViewInput.h), and what that side asks
// of a window: the capture, the drag's auto-scroll timer, the cursors of
// the tools and the tracker, and the repaint of the feedback painted over
// the page.
//
// User-interface thread only.
#pragma once

#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <memory>

#include "view/ReportViewInput.h"

class ReportViewMouse : public IViewInputWindow {
public:
    // Binds the window's mouse events; guard runs each event's handling
    // (a failure is told at the window's boundary).
    ReportViewMouse(wxWindow& window, ReportView& view, IReportViewDocument& document,
                    std::function<void(const std::function<void()>&)> guard);
    ~ReportViewMouse() override;
    ReportViewMouse(const ReportViewMouse&) = delete;
    ReportViewMouse& operator=(const ReportViewMouse&) = delete;

    ReportViewInput& Input() { return *m_pInput; }
    UINT CursorId() const { return m_nCursor; }

    // ---- IViewInputWindow ----
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override { return m_window.HasCapture(); }
    bool AnyCapture() const override { return wxWindow::GetCapture() != nullptr; }
    void StartTimer(UINT nId, UINT nPeriod) override;
    void KillTimer(UINT nId) override;
    void SetCursor(UINT nCursorId) override;
    CPoint ClientToScreen(CPoint point) const override;
    CPoint GetCursorPos() const override;
    ReportView::ScreenExtent GetScreenExtent() const override;
    void RepaintFeedback() override { m_window.Refresh(false); }
    void UpdateWindow() override { m_window.Update(); }
    void Beep() override { wxBell(); }
    void ShowContextMenu(const std::vector<AtRepObj*>& objects, CPoint screen) override;

private:
    static UINT Flags(const wxMouseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxWindow& m_window;
    std::function<void(const std::function<void()>&)> m_guard;
    std::unique_ptr<ReportViewInput> m_pInput;
    wxTimer m_timer;
    UINT m_nCursor = kCursorArrow;
};
