// The scrolling lists of the page a report window shows in screen layout:
// for each list instance of the page whose list frame asks for scroll bars
// (view/ListScroller.h), its vertical bar at the list's right edge and its
// horizontal bar at its bottom edge (ListScrollBarWindow), shown while its
// rows or columns do not fit. The bars' scrolling, the view's keys (while
// a list was clicked last, or the page holds one) and the wheel over a
// list scroll that list; the list's part of the window is painted again.
//
// The scrollers belong to one page instance: they are made when a page is
// shown (before it is drawn) and dropped before its instances go (the
// view's pages-changing hook) or another page is shown.
//
// User-interface thread only.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "view/ListScroller.h"

class InListFr;
class InRepFr;
class ListScrollBarWindow;
class ReportView;
class wxScrollEvent;
class wxWindow;

class ViewListScrolling {
public:
    // pView: the report window's view, the bars' parent.
    explicit ViewListScrolling(wxWindow* pView);
    ~ViewListScrolling();
    ViewListScrolling(const ViewListScrolling&) = delete;
    ViewListScrolling& operator=(const ViewListScrolling&) = delete;

    // The scrollers of the page the view shows (none in page layout or
    // without a page); nothing when they stand for that page already.
    // Answers whether the page got scrollers it did not have (its lists are
    // drawn through them).
    bool Attach(ReportView& view);
    void Drop();
    // Every list of the page shown, in either layout, takes the system
    // scroll bar's size in the view's logical units: it sizes the strips at
    // the list's edges where a press selects a whole row or column.
    void SizeSelectionZones(ReportView& view);
    // The bars placed again (the zoom or the window changed).
    void PlaceBars(ReportView& view);

    // Keys and wheel: SB_ codes on the list that takes them; true when it
    // moved (and its part of the window is painted again).
    bool ScrollActiveList(ReportView& view, bool bVertical, int nCode);
    // The wheel over a list at the point (device pixels of the view).
    bool ScrollListAt(ReportView& view, wxPoint point, bool bVertical, int nCode, int nLines);
    // A click at the point makes the list there the one the keys scroll.
    void NoteClick(wxPoint point);
    // A drag at the point (device pixels of the view) resting over an edge
    // of a list that scrolls in its window: with bScroll the list scrolls
    // one line toward that edge (a tick of the drag's auto-scroll). False
    // when the point lies in no list's edge zone, or the list has reached
    // its end that way.
    bool AutoScrollAt(ReportView& view, wxPoint point, bool bScroll);
    // A row the find found in one of the lists brought into its window
    // (ListScroller::ShowRow); true when the list moved.
    bool ShowFoundRow(ReportView& view, const InListFr& list, uint64_t rowKey);

    size_t Count() const { return m_lists.size(); }
    ListScroller& Scroller(size_t n) const { return *m_lists[n].pScroller; }
    ListScrollBarWindow* VerticalBar(size_t n) const { return m_lists[n].pVertical; }
    ListScrollBarWindow* HorizontalBar(size_t n) const { return m_lists[n].pHorizontal; }
    // The list's client area in device pixels of the view.
    wxRect ListRect(size_t n) const { return m_lists[n].rect; }

private:
    struct ScrolledList {
        std::unique_ptr<ListScroller> pScroller;
        ListScrollBarWindow* pVertical = nullptr;
        ListScrollBarWindow* pHorizontal = nullptr;
        wxRect rect;
        // The least size the toolkit lays each bar out in, measured as it
        // is made; whether the part of the bar inside the window is room
        // enough for it (a bar without it is hidden).
        wxSize verticalLeast;
        wxSize horizontalLeast;
        bool bVerticalRoom = false;
        bool bHorizontalRoom = false;
        // Where a thumb was dragged or warped to, until the scroll ends.
        int nTracked = -1;
    };
    void OnBar(wxScrollEvent& event);
    // The step with the view's context prepared, the bars and the list's
    // part of the window after it.
    template <class Step>
    bool RunStep(ReportView& view, ScrolledList& list, Step step);
    void SyncBars(ScrolledList& list);
    // The point in the list's client coordinates (logical units), its
    // client size and the system bar's size in them.
    struct ListPoint {
        CPoint point;
        CSize client;
        CSize bar;
    };
    ListPoint ToListClient(ReportView& view, ScrolledList& list, wxPoint point);

    wxWindow* m_pView;
    ReportView* m_pReportView = nullptr;
    InRepFr* m_pPage = nullptr;
    std::vector<ScrolledList> m_lists;
    size_t m_nActive = 0;
};
