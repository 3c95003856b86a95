/*
 * Puts scroll bars on the lists of the page a report view shows and turns bar events, keys, wheel
 * turns, drags and found rows into steps of the list's ListScroller. Attach builds one entry per
 * scrolling list, PlaceBars fits the bars to the window and SyncBars copies the scroller's state
 * into them. Scrolling of either kind goes through RunStep, which runs the step inside the view's
 * device context, then updates the bars and repaints the list if it moved. m_nActive, the index of
 * the list the keys scroll, is set by a click, a bar, the wheel or a found row. Drop must run
 * before the page instance goes, since the entries and m_pPage refer to it.
 */
#include "ViewListScrolling.h"

#include <wx/scrolbar.h>
#include <wx/settings.h>

#include <algorithm>

#include "GdiDC.h"
#include "ListViewModeBar.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "view/ReportView.h"

namespace {

// The scroll code of a bar's event; -1 for tracking and the end of a
// scroll, which move nothing.
int CodeOf(const wxScrollEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLL_LINEUP) return SB_LINEUP;
    if (type == wxEVT_SCROLL_LINEDOWN) return SB_LINEDOWN;
    if (type == wxEVT_SCROLL_PAGEUP) return SB_PAGEUP;
    if (type == wxEVT_SCROLL_PAGEDOWN) return SB_PAGEDOWN;
    if (type == wxEVT_SCROLL_TOP) return SB_TOP;
    if (type == wxEVT_SCROLL_BOTTOM) return SB_BOTTOM;
    // The list moves when the thumb is let go.
    if (type == wxEVT_SCROLL_THUMBRELEASE) return SB_THUMBPOSITION;
    return -1;
}

wxRect DeviceRect(CDC& dc, RECT rect) {
    dc.LPtoDP(&rect);
    // The mapping may turn an axis round, so the converted top can lie below the bottom: top 100
    // and bottom 40 become top 40 and height 60. The Contains and Intersect tests made on these
    // rectangles need sizes that are not negative.
    const int left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    const int top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
    return wxRect(left, top, right - left, bottom - top);
}

// Answers pixels: a metric of 17 stays 17, while 8, or the -1 the toolkit gives for a metric it
// does not know, becomes 16.
int ScrollBarWidth(wxWindow* pWindow) {
    const int nWidth = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, pWindow);
    // Overlay scroll bars of the theme answer nothing useful.
    return nWidth >= 12 ? nWidth : 16;
}

}  // namespace

ViewListScrolling::ViewListScrolling(wxWindow* pView) : m_pView(pView) {}

ViewListScrolling::~ViewListScrolling() { Drop(); }

void ViewListScrolling::Drop() {
    // The bars are child windows of m_pView and go through Destroy, not delete; the scrollers go
    // with the vector. The null m_pPage makes the next Attach build anew, and the null
    // m_pReportView makes OnBar ignore an event that still arrives.
    for (ScrolledList& list : m_lists) {
        for (ListScrollBarWindow* pBar : {list.pVertical, list.pHorizontal})
            if (pBar != nullptr) pBar->Destroy();
    }
    m_lists.clear();
    m_pPage = nullptr;
    m_pReportView = nullptr;
    m_nActive = 0;
}

void ViewListScrolling::SizeSelectionZones(ReportView& view) {
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return;
    std::vector<InRepObj*> instances;
    pPage->CollectInstances(instances);
    const int nBar = ScrollBarWidth(m_pView);
    CDC& dc = view.GetViewDC();
    SIZE bar{nBar, nBar};
    dc.DPtoLP(&bar);
    view.ReleaseViewDC();
    // The converted size takes its sign from the direction of the axes; the list wants plain
    // extents.
    bar.cx = std::abs(bar.cx);
    bar.cy = std::abs(bar.cy);
    for (InRepObj* pInstance : instances)
        if (auto* pList = dynamic_cast<InListFr*>(pInstance)) pList->SetSelectionZoneBar(bar);
}

bool ViewListScrolling::Attach(ReportView& view) {
    InRepFr* pPage = view.IsPageLayout() ? nullptr : view.GetCurrentPageInstance();
    // The page is compared by address. While it stays the same the scrollers are kept, and with
    // them the rows and columns the lists were scrolled to.
    if (pPage != nullptr && pPage == m_pPage && m_pReportView == &view) return false;
    Drop();
    if (pPage == nullptr) return false;
    m_pPage = pPage;
    m_pReportView = &view;
    std::vector<InRepObj*> instances;
    pPage->CollectInstances(instances);
    // The lists first: a scroller replaces its list's bands, and with them
    // the instances collected in them.
    std::vector<InListFr*> lists;
    for (InRepObj* pInstance : instances) {
        auto* pList = dynamic_cast<InListFr*>(pInstance);
        if (pList != nullptr && (pList->HasVerticalScrollBar() || pList->HasHorizontalScrollBar())) lists.push_back(pList);
    }
    const int nBar = ScrollBarWidth(m_pView);
    for (InListFr* pList : lists) {
        CDC& dc = view.GetViewDC();
        SIZE room{nBar, nBar};
        dc.DPtoLP(&room);
        room.cx = std::abs(room.cx);
        room.cy = std::abs(room.cy);
        ScrolledList scrolled;
        // The context has to be given back on both ways out, since a constructor that throws would
        // otherwise leave GetViewDC without its ReleaseViewDC.
        try {
            scrolled.pScroller = std::make_unique<ListScroller>(*pList, &dc, room);
        } catch (...) {
            view.ReleaseViewDC();
            throw;
        }
        view.ReleaseViewDC();
        scrolled.pVertical = new ListScrollBarWindow(m_pView, *pList, true);
        scrolled.pHorizontal = new ListScrollBarWindow(m_pView, *pList, false);
        scrolled.verticalLeast = scrolled.pVertical->GetBestSize();
        scrolled.horizontalLeast = scrolled.pHorizontal->GetBestSize();
        for (ListScrollBarWindow* pBar : {scrolled.pVertical, scrolled.pHorizontal}) {
            // The bars stay hidden until PlaceBars knows whether there is room for them and
            // SyncBars whether they are needed.
            pBar->Hide();
            pBar->Bind(wxEVT_SCROLL_LINEUP, &ViewListScrolling::OnBar, this);
            pBar->Bind(wxEVT_SCROLL_LINEDOWN, &ViewListScrolling::OnBar, this);
            pBar->Bind(wxEVT_SCROLL_PAGEUP, &ViewListScrolling::OnBar, this);
            pBar->Bind(wxEVT_SCROLL_PAGEDOWN, &ViewListScrolling::OnBar, this);
            pBar->Bind(wxEVT_SCROLL_TOP, &ViewListScrolling::OnBar, this);
            pBar->Bind(wxEVT_SCROLL_BOTTOM, &ViewListScrolling::OnBar, this);
            pBar->Bind(wxEVT_SCROLL_THUMBRELEASE, &ViewListScrolling::OnBar, this);
            // These two have no scroll code of their own, but OnBar needs them: the first notes
            // where the thumb is, the second tells that the scroll has ended.
            pBar->Bind(wxEVT_SCROLL_THUMBTRACK, &ViewListScrolling::OnBar, this);
            pBar->Bind(wxEVT_SCROLL_CHANGED, &ViewListScrolling::OnBar, this);
        }
        m_lists.push_back(std::move(scrolled));
    }
    PlaceBars(view);
    return !m_lists.empty();
}

void ViewListScrolling::PlaceBars(ReportView& view) {
    for (ScrolledList& list : m_lists) {
        InListFr& instance = list.pScroller->Instance();
        CDC& dc = view.GetViewDC();
        const RECT client = instance.GetPageClientRect();
        const RECT body = instance.GetBodyRect();
        // The body rectangle counts from the list's corner, the client rectangle from the page's.
        // What the body leaves free at the right and bottom is the bars' room: a client 400 wide
        // with body.right at 380 leaves 20, so the vertical bar takes the last 20 units. Each bar
        // stops short of the other's strip, which keeps the corner between them empty.
        const SIZE room{client.right - client.left - body.right, client.bottom - client.top - body.bottom};
        list.rect = DeviceRect(dc, client);
        const wxRect vertical =
            DeviceRect(dc, RECT{client.right - room.cx, client.top + body.top, client.right, client.bottom - room.cy});
        const wxRect horizontal =
            DeviceRect(dc, RECT{client.left, client.bottom - room.cy, client.right - room.cx, client.bottom});
        view.ReleaseViewDC();
        // A list taller or wider than the window keeps its bars inside it.
        const wxRect window(wxPoint(0, 0), m_pView->GetClientSize());
        // Room is judged on the part inside the window, so a bar that is mostly scrolled out of
        // view counts as having none and gets hidden.
        const wxRect shownVertical = vertical.Intersect(window);
        const wxRect shownHorizontal = horizontal.Intersect(window);
        // The toolkit cannot lay a bar out in less than its own least size.
        auto fits = [](const wxSize& least, const wxRect& shown) {
            return shown.GetWidth() >= least.GetWidth() && shown.GetHeight() >= least.GetHeight();
        };
        list.bVerticalRoom = fits(list.verticalLeast, shownVertical);
        list.bHorizontalRoom = fits(list.horizontalLeast, shownHorizontal);
        if (list.pScroller->ShowsVerticalBar() && list.bVerticalRoom && list.pVertical->GetRect() != shownVertical)
            list.pVertical->SetSize(shownVertical);
        if (list.pScroller->ShowsHorizontalBar() && list.bHorizontalRoom && list.pHorizontal->GetRect() != shownHorizontal)
            list.pHorizontal->SetSize(shownHorizontal);
        SyncBars(list);
    }
}

void ViewListScrolling::SyncBars(ScrolledList& list) {
    // Only what differs is set: a bar set anew is laid out and painted
    // again by the toolkit.
    auto apply = [](wxScrollBar& window, bool bShown, int nPos, int nRange) {
        if (window.IsShown() != bShown) window.Show(bShown);
        if (!bShown) return;
        // The thumb one position wide.
        if (window.GetThumbPosition() != nPos || window.GetRange() != nRange || window.GetThumbSize() != 1 ||
            window.GetPageSize() != 1)
            window.SetScrollbar(nPos, 1, nRange, 1);
    };
    const ListScroller& scroller = *list.pScroller;
    // Positions 0 ... max - min.
    const ListScrollBar& vertical = scroller.VerticalBar();
    // The range counts both ends: with min 1, max 20 and pos 5 the bar gets range 20 and thumb
    // position 4. OnBar adds min again on the way back, so both places must change together.
    apply(*list.pVertical, scroller.ShowsVerticalBar() && list.bVerticalRoom, vertical.pos - vertical.min,
          vertical.max - vertical.min + 1);
    apply(*list.pHorizontal, scroller.ShowsHorizontalBar() && list.bHorizontalRoom, scroller.HorizontalPos(),
          scroller.ColumnCount());
}

// The step may throw; the context is released first and the exception goes on to the caller, with
// bars and window left as they were. Otherwise the bars are synchronised even when nothing moved,
// which puts back a thumb the user dragged to a place the list did not take.
template <class Step>
bool ViewListScrolling::RunStep(ReportView& view, ScrolledList& list, Step step) {
    view.GetViewDC();
    bool bMoved = false;
    try {
        bMoved = step(*list.pScroller);
    } catch (...) {
        view.ReleaseViewDC();
        throw;
    }
    view.ReleaseViewDC();
    SyncBars(list);
    if (bMoved) m_pView->RefreshRect(list.rect);
    return bMoved;
}

void ViewListScrolling::OnBar(wxScrollEvent& event) {
    if (m_pReportView == nullptr) return;
    for (size_t n = 0; n < m_lists.size(); ++n) {
        ScrolledList& list = m_lists[n];
        const bool bVertical = event.GetEventObject() == list.pVertical;
        if (!bVertical && event.GetEventObject() != list.pHorizontal) continue;
        m_nActive = n;
        int nCode = CodeOf(event);
        int nPosition = event.GetPosition();
        // A thumb dragged moves the list when it is let go; a click that
        // warps the thumb ends its scroll without letting go.
        if (event.GetEventType() == wxEVT_SCROLL_THUMBTRACK) {
            list.nTracked = nPosition;
            break;
        }
        // A drag sends THUMBTRACK, then THUMBRELEASE, which moves the list and resets nTracked to
        // -1; a CHANGED after that finds -1 and does nothing. A warp to 7 sends THUMBTRACK with 7
        // and then only CHANGED, so the move to 7 is made here.
        if (event.GetEventType() == wxEVT_SCROLL_CHANGED && list.nTracked >= 0) {
            nCode = SB_THUMBPOSITION;
            nPosition = list.nTracked;
        }
        list.nTracked = -1;
        if (nCode < 0) break;
        RunStep(*m_pReportView, list, [&](ListScroller& scroller) {
            // Vertical bar positions start at 0, the scroller's at min. Horizontal positions need
            // no shift.
            return bVertical ? scroller.OnVScroll(nCode, nPosition + scroller.VerticalBar().min)
                             : scroller.OnHScroll(nCode, nPosition);
        });
        break;
    }
    // The bar may have taken the focus with the click; the view needs it back for its keys.
    m_pView->SetFocus();
}

bool ViewListScrolling::ScrollActiveList(ReportView& view, bool bVertical, int nCode) {
    // Drop sets the index to 0, so before any click the first list takes the keys. On a page
    // without scrolling lists this test fails and the key is left to the caller.
    if (m_nActive >= m_lists.size()) return false;
    ScrolledList& list = m_lists[m_nActive];
    return RunStep(view, list, [&](ListScroller& scroller) {
        return bVertical ? scroller.OnVScroll(nCode, 0) : scroller.OnHScroll(nCode, 0);
    });
}

bool ViewListScrolling::ScrollListAt(ReportView& view, wxPoint point, bool bVertical, int nCode, int nLines) {
    for (size_t n = 0; n < m_lists.size(); ++n) {
        ScrolledList& list = m_lists[n];
        if (!list.rect.Contains(point)) continue;
        m_nActive = n;
        return RunStep(view, list, [&](ListScroller& scroller) {
            bool bMoved = false;
            // The scroll call stands before the || so that it runs for every line, even after one
            // has moved the list. With three lines of which only the first moves, the answer is
            // still true. All lines share one RunStep and so one repaint.
            for (int i = 0; i < nLines; ++i)
                bMoved = (bVertical ? scroller.OnVScroll(nCode, 0) : scroller.OnHScroll(nCode, 0)) || bMoved;
            return bMoved;
        });
    }
    return false;
}

void ViewListScrolling::NoteClick(wxPoint point) {
    // A click outside the lists leaves the active one as it was.
    for (size_t n = 0; n < m_lists.size(); ++n)
        if (m_lists[n].rect.Contains(point)) m_nActive = n;
}

bool ViewListScrolling::ShowFoundRow(ReportView& view, const InListFr& list, uint64_t rowKey) {
    for (size_t n = 0; n < m_lists.size(); ++n) {
        ScrolledList& scrolled = m_lists[n];
        // The list is matched by identity, so the caller must pass the instance of the page now
        // attached; any other gives false.
        if (&scrolled.pScroller->Instance() != &list) continue;
        m_nActive = n;
        return RunStep(view, scrolled, [&](ListScroller& scroller) { return scroller.ShowRow(rowKey); });
    }
    return false;
}

ViewListScrolling::ListPoint ViewListScrolling::ToListClient(ReportView& view, ScrolledList& list, wxPoint point) {
    const RECT client = list.pScroller->Instance().GetPageClientRect();
    CDC& dc = view.GetViewDC();
    POINT logical{point.x, point.y};
    dc.DPtoLP(&logical);
    const int nBar = ScrollBarWidth(m_pView);
    SIZE bar{nBar, nBar};
    dc.DPtoLP(&bar);
    // The context is released here because AutoScrollAt goes on to RunStep, which takes it again
    // for itself.
    view.ReleaseViewDC();
    return ListPoint{CPoint(logical.x - client.left, logical.y - client.top),
                     CSize(client.right - client.left, client.bottom - client.top),
                     CSize(std::abs(bar.cx), std::abs(bar.cy))};
}

bool ViewListScrolling::AutoScrollAt(ReportView& view, wxPoint point, bool bScroll) {
    for (size_t n = 0; n < m_lists.size(); ++n) {
        ScrolledList& list = m_lists[n];
        if (!list.rect.Contains(point)) continue;
        const ListPoint at = ToListClient(view, list, point);
        // Without bScroll the list is only asked whether the point has a scroll direction; nothing
        // moves and nothing is painted.
        if (!bScroll) return list.pScroller->AutoScrollDirection(at.point, at.client, at.bar).has_value();
        bool bInZone = false;
        RunStep(view, list, [&](ListScroller& scroller) {
            bInZone = scroller.AutoScrollTick(at.point, at.client, at.bar);
            return bInZone;
        });
        return bInZone;
    }
    return false;
}
