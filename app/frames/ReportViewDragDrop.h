// Drag and drop of the report window on the toolkit: the drag of selected
// report objects out of the view (the toolkit's drag source over the data a
// copy renders: the program's own formats by name and text) and the view
// as the toolkit's drop target, both over view/ViewDragDrop.h. The
// right-button mark and the column-insertion answer stay inside the
// program; the toolkit sees copy, move and link only, and the drag shows
// the column-insertion cursor while a view answers it. A drag resting
// along an edge of the view scrolls it on a timer; one resting along an edge
// of a list that scrolls in its window (screen layout) scrolls that list a
// line every 200 ms instead, until the pointer leaves the list's edges.
//
// User-interface thread only.
#pragma once

#include "view/ViewDragDrop.h"

#include <wx/timer.h>

#include <memory>

class ChildFrame;
class ReportViewInput;
class wxWindow;

class ReportViewDragDrop : public IViewDragHost {
public:
    // window: the view's window, which becomes the drop target.
    ReportViewDragDrop(wxWindow& window, ReportViewInput& input);
    ~ReportViewDragDrop() override;
    ReportViewDragDrop(const ReportViewDragDrop&) = delete;
    ReportViewDragDrop& operator=(const ReportViewDragDrop&) = delete;

    ViewDragDrop& Core() { return *m_pCore; }

    // IViewDragHost
    BOOL RenderDragData(const std::vector<AtRepObj*>& objects, ClipboardData& data) override;
    DWORD RunDrag(const ClipboardData& data, const CRect& start, CSize offset, DWORD dwAllowed) override;
    std::vector<AtRepObj*> ObjectsDraggedElsewhere() override;
    void ActivateForDrop() override;
    UINT TrackDropMenu(CPoint screen) override;

private:
    class DropTarget;

    // The drag at the point scrolls the view while it rests along an edge.
    void FollowDragPoint(CPoint point, const ClipboardData& offered);
    void StopDragScroll() {
        m_scrollTimer.Stop();
        m_listTimer.Stop();
    }
    void OnScrollTimer();
    // The list under the resting pointer scrolls a line toward its edge.
    void OnListScrollTimer();

    // A timer that calls back its owner (the view's window has timers of
    // its own).
    class ScrollTimer : public wxTimer {
    public:
        ScrollTimer(ReportViewDragDrop& owner, void (ReportViewDragDrop::*tick)()) : m_owner(owner), m_tick(tick) {}
        void Notify() override { (m_owner.*m_tick)(); }

    private:
        ReportViewDragDrop& m_owner;
        void (ReportViewDragDrop::*m_tick)();
    };

    wxWindow& m_window;
    ReportViewInput& m_input;
    std::unique_ptr<ViewDragDrop> m_pCore;
    ScrollTimer m_scrollTimer{*this, &ReportViewDragDrop::OnScrollTimer};
    ScrollTimer m_listTimer{*this, &ReportViewDragDrop::OnListScrollTimer};
    CPoint m_dragPoint{0, 0};
    ClipboardData m_offered;
};
