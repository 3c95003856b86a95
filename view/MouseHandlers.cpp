/*
 * Turns button, move and timer events into clicks, band rectangles, selections, resizes and drags.
 * The base class records an anchor on the press, recomputes the band on captured moves, and on the
 * release measures the travel to call either the click or the rectangle virtual. The selection
 * class looks at each event first: a hit on the selection's tracker may start a resize or arm a
 * drag, and what it does not take falls through to the base. Anchor, current point, band and drag
 * flags are shared by both classes, and a release counts only after a press that set its flag and
 * took the capture.
 */
#include "MouseHandlers.h"

#include "NotBuilt.h"
#include "ZelTextIds.h"
#include "view/ReportViewInput.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtOleObject.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RatHdlr, CObject)
IMPLEMENT_DYNAMIC(SelHdlr, RatHdlr)

// The list's zone cursors are the view's.
static_assert(kListColumnZoneCursor == kCursorColumnZone && kListRowZoneCursor == kCursorRowZone);

namespace {

// Orders the corners so that the size comes out non-negative whichever way the mouse went: (50,10)
// and (20,40) give left 20, top 10, right 50, bottom 40, hence a size of 30 by 30.
CRect NormalizedRect(CPoint a, CPoint b) {
    CRect rect(a, b);
    rect.NormalizeRect();
    return rect;
}

// Expects device pixels. One axis over the limit is enough and the limit itself still counts as a
// click: (4,-4) is a click, (5,0) is a drag.
bool IsBeyondClick(CSize size) {
    return std::abs(size.cx) > kDoubleClickWidth || std::abs(size.cy) > kDoubleClickHeight;
}

// Whether pAncestor lies above pObject in the layout.
bool IsLayoutAncestor(const AtRepObj* pAncestor, const AtRepObj* pObject) {
    // The walk starts at the parent, so an object does not count as its own ancestor.
    for (const AtRepObj* p = pObject->GetParent(); p != nullptr; p = p->GetParent()) {
        if (p == pAncestor) return true;
    }
    return false;
}

// Shift-click in a list: every column from the first to the last selected
// column of the list is selected over the rows the list's selected objects
// span together (whole columns when one of them covers every row). False
// when no column of the list is selected.
bool ExtendSelectionInList(InListFr& list, InstanceSelection& selection) {
    AtListFr& frame = list.GetListFrame();
    std::vector<AtRepObj*> selected;
    if (!selection.GetSelectedObjects(selected)) return false;
    bool bWhole = false;
    bool bAny = false;
    // The span starts inverted, so the first row span found replaces both ends. Spans 3 to 5 and 8
    // to 8 end as 3 to 8.
    DWORD dwFirst = ~DWORD(0), dwLast = 0;
    for (AtRepObj* pObject : selected) {
        if (!IsLayoutAncestor(&frame, pObject)) continue;
        bAny = true;
        DWORD dwFrom = 0, dwTo = 0;
        // An object without a row span of its own covers the whole column. One such object is
        // enough to make the result whole columns, whatever spans the others give.
        if (!selection.GetObjectRowSpan(pObject, dwFrom, dwTo)) {
            bWhole = true;
            continue;
        }
        dwFirst = std::min(dwFirst, dwFrom);
        dwLast = std::max(dwLast, dwTo);
    }
    if (!bAny) return false;
    // The bodies are gathered in the list's column order, since "between" is decided by position
    // in this vector. Columns without a body are left out.
    std::vector<AtRepObj*> bodies;
    for (POSITION pos = frame.GetColumns().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(frame.GetColumns().GetNext(pos));
        if (pColumn->GetBody() != nullptr) bodies.push_back(pColumn->GetBody());
    }
    auto isSelected = [&](const AtRepObj* pBody) { return selection.FindRange(pBody) != nullptr; };
    const auto first = std::find_if(bodies.begin(), bodies.end(), isSelected);
    // Still needed after bAny: the selected object may lie in the list without being a column
    // body.
    if (first == bodies.end()) return false;
    // The base of the reverse search stands one past the last selected body, so the half-open loop
    // takes in both ends. With five bodies and numbers 1 and 3 selected, first is 1, last is 4,
    // and the loop visits 1, 2 and 3.
    const auto last = std::find_if(bodies.rbegin(), bodies.rend(), isSelected).base();
    for (auto it = first; it != last; ++it) {
        // Each column's old ranges go first, so that afterwards all of them hold the same rows.
        selection.DeselectAllOf(*it);
        if (bWhole) selection.SelectAllOf(*it);
        else selection.SelectRange(*it, dwFirst, dwLast);
    }
    return true;
}

// The list nearest around the frame at the point, or null.
InListFr* ListAround(InFrame* pFrame) {
    // The search begins with the frame itself, so a hit directly on a list finds that list. A null
    // frame gives null.
    for (InRepObj* p = pFrame; p != nullptr; p = p->GetParent())
        if (auto* pList = dynamic_cast<InListFr*>(p)) return pList;
    return nullptr;
}

// Shift-click: the frame around the clicked instance selects every one of
// its instances that lies wholly inside the union of the selected
// instances' rectangles (the clicked one among them), as a user extends a
// run of cells or objects.
void ExtendSelectionInFrame(InRepFr& page, InstanceSelection& selection, CPoint at) {
    POINT client{0, 0};
    InFrame* pInner = page.LocateAt(at, client, FALSE);
    // A list is extended by columns and rows. Only when that finds nothing to extend does the
    // rectangle rule below apply.
    if (InListFr* pList = ListAround(pInner); pList != nullptr && ExtendSelectionInList(*pList, selection)) return;
    // The parent is wanted, not the frame that was hit: the run is extended among the siblings of
    // the clicked instance.
    InRepObj* pParent = pInner != nullptr ? pInner->GetParent() : nullptr;
    // A column title's band hands the selection on to its list.
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(InColumnTitles))) pParent = pParent->GetParent();
    InFrame* pFrame = pParent != nullptr ? pParent->AsFrame() : nullptr;
    if (pFrame == nullptr) return;
    std::vector<AtRepObj*> selected;
    if (!selection.GetSelectedObjects(selected) || selected.empty()) return;
    std::vector<InRepObj*> instances;
    pFrame->CollectInstances(instances);
    // Instances are matched through their layout object, so every instance in this frame of a
    // selected object widens the union, whatever its key.
    CRect united;
    for (InRepObj* pInstance : instances) {
        if (pInstance == pFrame) continue;
        if (std::find(selected.begin(), selected.end(), pInstance->GetLayoutObject()) == selected.end()) continue;
        const CRect rect(pInstance->GetPageRect());
        if (united.IsRectEmpty()) united = rect;
        else united.UnionRect(united, rect);
    }
    if (united.IsRectEmpty()) return;
    for (InRepObj* pInstance : instances) {
        if (pInstance == pFrame) continue;
        CRect rect(pInstance->GetPageRect());
        CRect inside;
        // An instance lies wholly inside when clipping it to the union changes nothing. For a
        // union of (0,0,40,10), an instance at (15,0,25,10) is selected, while one at (35,0,45,10)
        // is clipped to (35,0,40,10) and stays out.
        inside.IntersectRect(rect, united);
        if (!rect.IsRectEmpty() && inside.EqualRect(&rect)) selection.SelectInstance(pInstance->GetLayoutObject(), pInstance->GetKey());
    }
}

}  // namespace

// ---- RatHdlr ----

RatHdlr::~RatHdlr() {
    // m_nTimer, not the view pointer, tells whether the timer runs: the pointer keeps its value
    // after the timer is stopped. The view has to outlive a handler whose timer is still running.
    if (m_nTimer != 0 && m_pTimerView != nullptr) m_pTimerView->Window().KillTimer(kAutoScrollTimer);
}

// Clips the dragged rectangle to the page. On a page from 0 to 1000, a drag from (900,200) to
// (1100,500) leaves the band (900,200,1000,500). A drag that misses the page leaves a null band,
// which ButtonUp takes as the sign to deliver no left drag.
void RatHdlr::ComputeTrackRect() {
    const CRect rect(m_anchor.x, m_anchor.y, m_current.x, m_current.y);
    const bool bFlat = m_anchor.x == m_current.x || m_anchor.y == m_current.y;
    // A point or a line has no area and would vanish in the intersection, so it is kept unclipped
    // while its end is on the page. A click depends on this: anchor and current at (120,80) give
    // the band (120,80,120,80), whose top-left corner is where OnLeftClick looks. Such a band is
    // not normalized and runs from the anchor to the current point.
    if (bFlat && m_bounds.PtInRect(m_current)) {
        m_band = rect;
        return;
    }
    CRect normal = rect;
    normal.NormalizeRect();
    if (!m_band.IntersectRect(&normal, &m_bounds)) m_band = CRect();
}

void RatHdlr::ShowBand(ReportViewInput& view, bool bShow) {
    if (m_bBandShown == bShow) return;
    m_bBandShown = bShow;
    view.Window().RepaintFeedback();
}

// rBand is left untouched when no band is shown.
bool RatHdlr::GetShownBand(CRect& rBand) const {
    if (!m_bBandShown) return false;
    rBand = m_band;
    return true;
}

// Without a page nothing is recorded: no drag flag and no capture, so ButtonUp ignores the release
// that follows.
int RatHdlr::ButtonDown(ReportViewInput& view, CPoint point, bool bRight) {
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return 0;
    (bRight ? m_bRightDrag : m_bLeftDrag) = true;
    m_bounds = pPage->GetPageRect();
    m_nTimer = 0;
    // Both ends start at the press, so a release without movement measures zero travel.
    m_anchor = m_current = view.ToLogical(point);
    ComputeTrackRect();
    // Only a left drag shows its band; a point has none to show.
    ShowBand(view, !bRight && BandHasArea());
    // The capture keeps moves and the release coming when the mouse leaves the window. OnMouseMove
    // and ButtonUp both test it to know that a track is running.
    view.Window().SetCapture();
    return 1;
}

int RatHdlr::OnLButtonDown(ReportViewInput& view, UINT, CPoint point) { return ButtonDown(view, point, false); }

int RatHdlr::OnRButtonDown(ReportViewInput& view, UINT, CPoint point) { return ButtonDown(view, point, true); }

int RatHdlr::OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) {
    int nResult = 0;
    const bool bLeftDown = (nFlags & kMouseLeft) != 0;
    if (!view.Window().HasCapture()) {
        m_current = point;  // device units while nothing is captured
    } else {
        WORD wCode = 0;
        // In the scroll zone the band stands still: the first such move hides it and starts the
        // timer, and the ticks do the scrolling. m_current is not updated here and the result
        // stays 0.
        if (view.GetAutoScrollCode(point, wCode)) {
            if (m_nTimer == 0) {
                if (bLeftDown && BandHasArea()) ShowBand(view, false);
                view.Window().StartTimer(kAutoScrollTimer, kAutoScrollPeriod);
                m_nTimer = kAutoScrollTimer;
                m_pTimerView = &view;
            }
        } else {
            // Back out of the zone the timer stops, and the band is recomputed against the view as
            // it has scrolled meanwhile.
            if (m_nTimer != 0) {
                view.Window().KillTimer(kAutoScrollTimer);
                m_nTimer = 0;
            }
            m_current = view.ToLogical(point);
            ComputeTrackRect();
            ShowBand(view, bLeftDown && BandHasArea());
            nResult = 1;
        }
    }
    view.Window().ShowRulerMarks(view.Window().ClientToScreen(point));
    return nResult;
}

void RatHdlr::OnAutoScrollTick(ReportViewInput& view, CPoint point) {
    WORD wCode = 0;
    // The zone is looked up anew on each tick, so the direction follows the cursor. Outside the
    // zone a tick does nothing, and the timer runs on until a move, a release or a cancel stops
    // it.
    if (view.GetAutoScrollCode(point, wCode)) view.AutoScroll(wCode);
}

int RatHdlr::ButtonUp(ReportViewInput& view, UINT nFlags, CPoint point, bool bRight) {
    // A release without its own press, or after the capture was lost, is ignored.
    if (!(bRight ? m_bRightDrag : m_bLeftDrag) || !view.Window().HasCapture()) return 0;
    if (m_nTimer != 0) {
        view.Window().KillTimer(kAutoScrollTimer);
        m_nTimer = 0;
    }
    ShowBand(view, false);
    // The last move may have left m_current behind, as it does in the scroll zone, so the band is
    // taken again from the release point.
    m_current = view.ToLogical(point);
    ComputeTrackRect();
    m_bBandNotEmpty = m_band.Width() * m_band.Height() > 0;
    // The distance comes from the unclipped points and in device pixels, so neither the page's
    // edge nor the zoom can turn a drag into a click. A press at (10,10) released at (14,13) is a
    // click, released at (15,10) a rectangle.
    const CSize size = view.ToDevice(NormalizedRect(m_anchor, m_current).Size());
    // The capture goes before delivery, because a click may open a menu or an editor that needs
    // the mouse itself.
    view.Window().ReleaseCapture();
    // A left drag wholly outside the page delivers nothing.
    if (!bRight && m_band.IsRectNull()) return 0;
    // The drag flag holds while the click or rectangle is delivered.
    if (bRight) {
        if (IsBeyondClick(size)) OnRightDragRect(view, nFlags);
        else OnRightClick(view, nFlags);
        m_bRightDrag = false;
    } else {
        if (IsBeyondClick(size)) OnLeftDragRect(view, nFlags);
        else OnLeftClick(view, nFlags);
        m_bLeftDrag = false;
    }
    return 1;
}

int RatHdlr::OnLButtonUp(ReportViewInput& view, UINT nFlags, CPoint point) { return ButtonUp(view, nFlags, point, false); }

int RatHdlr::OnRButtonUp(ReportViewInput& view, UINT nFlags, CPoint point) { return ButtonUp(view, nFlags, point, true); }

int RatHdlr::OnSetCursor(ReportViewInput& view, CPoint) {
    view.Window().SetCursor(kCursorArrow);
    return 0;
}

// May be called at any time: with no band shown and no timer running it changes nothing.
int RatHdlr::CancelTracking(ReportViewInput& view) {
    ShowBand(view, false);
    if (m_nTimer != 0) {
        view.Window().KillTimer(kAutoScrollTimer);
        m_nTimer = 0;
    }
    return 1;
}

// ---- SelHdlr ----

SelHdlr::~SelHdlr() {
    // A text edit still open is ended through the view that started it. Both pointers are set in
    // OnLButtonDblClk.
    if (m_nEditState == kEditText && m_pEdited != nullptr && m_pEditView != nullptr) m_pEditView->EndTextEdit(*m_pEdited);
}

// Also fills the instances of the selection on the current page, which the callers pass on to
// CanDragInstances. Any result other than kHitNothing means that the tracker exists.
int SelHdlr::HitSelection(ReportViewInput& view, CPoint point, std::vector<InRepObj*>& instances) {
    InstanceSelection& selection = view.Selection();
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return kHitNothing;
    selection.CollectInstances(pPage, instances);
    // The tracker is built when the selection is painted; a press before
    // that paint builds it now.
    if (selection.GetTracker() == nullptr) selection.UpdateTracker(pPage);
    CZelRectTracker* pTracker = selection.GetTracker();
    if (pTracker == nullptr) return kHitNothing;
    CDC& dc = view.View().GetViewDC();
    int nHit = pTracker->HitTest(point, dc);
    view.View().ReleaseViewDC();
    // The tracker's inside also takes in the gaps between instances. With instances at (0,0,10,10)
    // and (90,0,100,10), a press at (50,5) is inside the tracker but on neither of them, so it
    // counts as no hit and can start a new band.
    if (nHit == kHitMiddle) {
        const CPoint logical = view.ToLogical(point);
        const bool bInside = std::any_of(instances.begin(), instances.end(), [&](InRepObj* pInstance) {
            return CRect(pInstance->GetPageRect()).PtInRect(logical) != FALSE;
        });
        if (selection.IsEmpty() || !bInside) nHit = kHitNothing;
    }
    return nHit;
}

// A press inside the selection only arms a drag and still goes to the base, so a release without
// movement arrives as a click. A press on a handle starts a resize and returns before the base, so
// there is no anchor, band or drag flag for it.
int SelHdlr::OnLButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) {
    std::vector<InRepObj*> instances;
    const int nHit = HitSelection(view, point, instances);
    InstanceSelection& selection = view.Selection();
    if (nHit == kHitMiddle && view.CanDragInstances(instances)) {
        m_bDragArmed = true;
    } else if (nHit >= kHitTopLeft && nHit <= kHitLeft) {
        // The resize runs while the button is down (TrackMove), and ends
        // at its button-up (OnLButtonUp).
        CZelRectTracker* pTracker = selection.GetTracker();
        // Set at each press, so a changed grid setting holds from the next resize on.
        pTracker->SetGridSnap(CurrentGridSnap());
        CDC& dc = view.View().GetViewDC();
        const bool bStarted = !view.Window().AnyCapture() && pTracker->BeginTrack(point, dc);
        // The starting rectangle is kept because ApplyResize needs the difference from it when
        // several instances are selected.
        m_resizeStartDevice = pTracker->GetTrueRect(dc);
        view.View().ReleaseViewDC();
        if (bStarted) {
            m_bResizing = true;
            view.Window().SetCapture();
            view.Window().ShowSelectionInfo();
            return 1;
        }
    }
    view.Window().ShowSelectionInfo();
    return RatHdlr::OnLButtonDown(view, nFlags, point);
}

int SelHdlr::OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) {
    if (m_bResizing) {
        if (CZelRectTracker* pTracker = view.Selection().GetTracker()) pTracker->TrackMove(point);
        view.Window().RepaintFeedback();
        return 1;
    }
    // m_bDragging keeps a move that arrives while DragInstances is still running from starting a
    // second drag.
    if (m_bDragArmed && !m_bDragging) {
        m_current = view.ToLogical(point);
        std::vector<InRepObj*> instances;
        // The drag waits until the mouse is beyond the click distance from the anchor that the
        // base set on the press. The instances are collected and tested again here, because a
        // right press arms the drag without testing them.
        if (IsBeyondClick(view.ToDevice(NormalizedRect(m_anchor, m_current).Size())) &&
            view.Selection().CollectInstances(view.GetCurrentPageInstance(), instances) && view.CanDragInstances(instances)) {
            // While the state is busy, OnSetCursor shows the plain arrow. The earlier state is put
            // back afterwards, so an open text edit is not forgotten.
            const int nState = m_nEditState;
            m_nEditState = kEditBusy;
            m_bDragging = true;
            // The drag takes the mouse over: no band, no capture of ours.
            ShowBand(view, false);
            view.Window().ReleaseCapture();
            view.DragInstances(instances, point);
            m_bDragging = false;
            m_nEditState = nState;
            // The press is used up by the drag. With its flag cleared, a button-up that still
            // arrives delivers no click.
            ClearDragFlags();
            m_bDragArmed = false;
            return 1;
        }
    }
    return RatHdlr::OnMouseMove(view, nFlags, point);
}

// A single instance changes its own layout object, a row or column selection changes the list's
// row height or the column's width, and anything else only records an adjustment. The tracker must
// exist, which OnLButtonUp ensures by calling this only after a successful EndTrack.
void SelHdlr::ApplyResize(ReportViewInput& view, const CRect& beforeDevice) {
    InstanceSelection& selection = view.Selection();
    CZelRectTracker* pTracker = selection.GetTracker();
    const int nHandle = pTracker->TrackedHandle();
    CRect rect = pTracker->Rect();
    // A handle can be pulled past the opposite side, which would leave a negative width or height.
    rect.NormalizeRect();
    InRepObj* pSingle = selection.GetSingleInstance();
    if (pSingle != nullptr && !pSingle->IsKindOf(RUNTIME_CLASS(InRepFr))) {
        view.PushUndo(IDS_UNDO_RESIZE);
        AtRepObj* pObject = pSingle->GetLayoutObject();
        // Taken before the size changes, because the alignment and the move below compare against
        // the old rectangle.
        const CRect old = pSingle->GetPageRect();
        // The test relies on the order of the handle codes, corners up to kHitBottomLeft and sides
        // above it. A corner sets both sizes, the top or bottom only the height, the left or right
        // only the width.
        if (nHandle <= kHitBottomLeft) {
            pObject->SetSize(rect.Size());
        } else if (nHandle == kHitTop || nHandle == kHitBottom) {
            pObject->SetHeight(rect.Height());
        } else {
            pObject->SetWidth(rect.Width());
        }
        // In a form the object has a position too. Pulling the left handle from 100 to 80 moves it
        // by -20 and widens it by 20, while the right handle leaves left and top alone and moves
        // it by 0.
        if (auto* pForm = dynamic_cast<AtFormFr*>(pObject->GetParent())) {
            AtAlign align = pObject->GetAlign();
            align.DropBrokenAlignment(old, rect);
            pObject->SetAlign(align);
            pForm->MoveChildBy(pObject, SIZE{rect.left - old.left, rect.top - old.top});
        }
    } else if (selection.IsRowBoundarySelection() || selection.IsWholeColumnSelection()) {
        std::vector<AtRepObj*> objects;
        selection.GetSelectedObjects(objects);
        view.PushUndo(IDS_UNDO_RESIZE);
        if (selection.IsRowBoundarySelection()) {
            AtRepObj* pBand = nullptr;
            BOOL bRepeating = FALSE;
            // The height belongs to the list rather than to one cell, so it is set on the list
            // whose band holds the first selected object.
            if (auto* pList = dynamic_cast<AtListFr*>(objects.front()->FindBand(pBand, bRepeating, objects.front()))) {
                pList->SetColumnHeights(rect.Height());
            }
        } else {
            objects.front()->SetWidth(rect.Width());
        }
    } else {
        // Several instances: the tracker keeps the new rectangle as an
        // adjustment; the objects keep their sizes.
        CDC& dc = view.View().GetViewDC();
        const CRect afterDevice = pTracker->GetTrueRect(dc);
        CRect before = beforeDevice;
        CRect after = afterDevice;
        // Both rectangles are converted before subtracting, so that the adjustment is in logical
        // units. Each edge is recorded on its own: pulling only the right edge from 110 to 130
        // adds 0, 0, 20, 0.
        dc.DPtoLP(&before);
        dc.DPtoLP(&after);
        view.View().ReleaseViewDC();
        selection.AddToAdjustment(after.left - before.left, after.top - before.top, after.right - before.right,
                                  after.bottom - before.bottom);
        view.Window().RepaintFeedback();
        view.Window().ShowSelectionInfo();
        // The layout has not changed here, so no undo step is recorded and no view is rebuilt.
        return;
    }
    view.UpdateAllViews(kHintRebuild);
    view.Window().ShowSelectionInfo();
}

int SelHdlr::OnLButtonUp(ReportViewInput& view, UINT nFlags, CPoint point) {
    if (m_bResizing) {
        m_bResizing = false;
        view.Window().ReleaseCapture();
        CZelRectTracker* pTracker = view.Selection().GetTracker();
        CDC& dc = view.View().GetViewDC();
        // The null test comes first, so bChanged also vouches for the tracker that ApplyResize
        // uses without a test.
        const bool bChanged = pTracker != nullptr && pTracker->EndTrack(point, dc);
        view.View().ReleaseViewDC();
        if (bChanged) ApplyResize(view, m_resizeStartDevice);
        view.Window().RepaintFeedback();
        // The track took the button-up: nothing is delivered.
        return 0;
    }
    // Disarmed before the base delivers: a press inside the selection that did not move is now an
    // ordinary click and may select anew.
    m_bDragArmed = false;
    return RatHdlr::OnLButtonUp(view, nFlags, point);
}

int SelHdlr::OnRButtonUp(ReportViewInput& view, UINT nFlags, CPoint point) {
    m_bDragArmed = false;
    return RatHdlr::OnRButtonUp(view, nFlags, point);
}

int SelHdlr::CancelTracking(ReportViewInput& view) {
    if (m_bResizing) {
        m_bResizing = false;
        // The track is cancelled rather than ended, so ApplyResize is not reached and the objects
        // keep their sizes.
        if (CZelRectTracker* pTracker = view.Selection().GetTracker()) pTracker->CancelTrack();
        view.Window().ReleaseCapture();
        view.Window().RepaintFeedback();
    }
    return RatHdlr::CancelTracking(view);
}

void SelHdlr::OnLeftClick(ReportViewInput& view, UINT nFlags) {
    InstanceSelection& selection = view.Selection();
    // With nothing selected there is nothing to extend or reduce, so Shift and Ctrl are dropped
    // and the click is a plain one.
    const bool bShift = (nFlags & kMouseShift) != 0 && !selection.IsEmpty();
    const bool bCtrl = (nFlags & kMouseCtrl) != 0 && !selection.IsEmpty();
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return;
    size_t nBefore = 0;
    if (!bShift && !bCtrl) {
        // Cleared before the hit test, so a plain click on an empty spot leaves nothing selected.
        selection.Clear();
    } else if (bCtrl) {
        std::vector<InRepObj*> instances;
        selection.CollectInstances(pPage, instances);
        nBefore = instances.size();
    }
    const CPoint at = m_band.TopLeft();
    if (pPage->OnLButtonDown(selection, at)) {
        if (bShift) ExtendSelectionInFrame(*pPage, selection, at);
        if (bCtrl) {
            std::vector<InRepObj*> instances;
            selection.CollectInstances(pPage, instances);
            // The count tells whether the click added anything. With 3 instances before, a click
            // on a new one gives 4 and is done; a click on a selected one still gives 3, so one is
            // removed.
            if (instances.size() <= nBefore) {
                // Already selected: the innermost selected instance at the
                // point is taken out again.
                InRepObj* pKept = nullptr;
                for (InRepObj* pInstance : instances) {
                    if (!CRect(pInstance->GetPageRect()).PtInRect(at)) continue;
                    // A candidate replaces the one kept unless it lies above it in the layout.
                    // With a frame and a cell inside it both selected, the cell wins in either
                    // order of the list.
                    if (pKept == nullptr || !IsLayoutAncestor(pInstance->GetLayoutObject(), pKept->GetLayoutObject())) {
                        pKept = pInstance;
                    }
                }
                if (pKept != nullptr) selection.RemoveInstance(pKept->GetLayoutObject(), pKept->GetKey());
            }
        }
    }
    view.Window().RepaintFeedback();
    view.Window().UpdateWindow();
    view.Window().ShowSelectionInfo();
}

void SelHdlr::OnLeftDragRect(ReportViewInput& view, UINT nFlags) {
    InstanceSelection& selection = view.Selection();
    const bool bShift = (nFlags & kMouseShift) != 0 && !selection.IsEmpty();
    const bool bCtrl = (nFlags & kMouseCtrl) != 0;
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return;
    if (!bCtrl && !bShift) selection.Clear();
    // Shift also fills the space between. With (0,0,50,20) selected and a band adding
    // (100,0,150,20), the second pass covers (0,0,150,20) and so reaches what stands between the
    // two.
    if (pPage->OnSelect(selection, m_band) && bShift) {
        // What lies inside the whole selection, grown by a pixel.
        CRect grown = selection.GetUnionRect();
        const CSize pixel = view.ToLogicalSize(CSize(1, 1));
        grown.InflateRect(pixel.cx, pixel.cy);
        pPage->OnSelect(selection, grown);
    }
    view.Window().RepaintFeedback();
    view.Window().UpdateWindow();
    view.Window().ShowSelectionInfo();
}

int SelHdlr::OnLButtonDblClk(ReportViewInput& view, UINT, CPoint) {
    // Set only while OnRButtonDown selects what lies under the point. A double click in that time
    // is taken and opens nothing.
    if (m_bRightPress) return 1;
    InstanceSelection& selection = view.Selection();
    std::vector<InRepObj*> instances;
    selection.CollectInstances(view.GetCurrentPageInstance(), instances);
    // An OLE object opens its item in the desktop's program for it.
    if (instances.size() == 1) {
        if (auto* pOle = dynamic_cast<AtOleObject*>(instances.front()->GetLayoutObject())) {
            view.View().ActivateOleObject(pOle);
            return 1;
        }
    }
    if (instances.size() == 1 && instances.front()->IsKindOf(RUNTIME_CLASS(InTextFr))) {
        // State, view and instance are set before the edit begins, so the getters already report
        // them while BeginTextEdit runs. If it fails all three are reset, but the selection stays
        // cleared.
        m_nEditState = kEditText;
        m_pEditView = &view;
        m_pEdited = instances.front();
        selection.Clear();
        view.Window().RepaintFeedback();
        if (!view.BeginTextEdit(*m_pEdited)) {
            m_nEditState = kEditNone;
            m_pEditView = nullptr;
            m_pEdited = nullptr;
        }
        view.Window().UpdateFormatBar(false);
        return 1;
    }
    return 0;
}

int SelHdlr::OnRButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) {
    m_bRightPress = true;
    InstanceSelection& selection = view.Selection();
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (!selection.IsEmpty() && pPage != nullptr) {
        std::vector<InRepObj*> instances;
        selection.CollectInstances(pPage, instances);
        const CPoint logical = view.ToLogical(point);
        const bool bInside = std::any_of(instances.begin(), instances.end(), [&](InRepObj* pInstance) {
            return CRect(pInstance->GetPageRect()).PtInRect(logical) != FALSE;
        });
        // A right press on a selected instance keeps the whole selection for the menu; anywhere
        // else the old selection is dropped first.
        if (!bInside) {
            selection.Clear();
            view.Window().RepaintFeedback();
            view.Window().UpdateWindow();
        }
    }
    if (selection.IsEmpty()) {
        // What lies under the point is selected as by a left click.
        OnLButtonDown(view, (nFlags & ~kMouseRight) | kMouseLeft, point);
        OnLButtonUp(view, nFlags & ~kMouseRight, point);
    }
    view.Window().ShowSelectionInfo();
    m_bRightPress = false;
    // Set after the played click, whose OnLButtonUp would clear it. Whether the instances may
    // really be dragged is tested on the first move beyond the click distance.
    m_bDragArmed = true;
    return RatHdlr::OnRButtonDown(view, nFlags, point);
}

void SelHdlr::OnRightClick(ReportViewInput& view, UINT) {
    std::vector<AtRepObj*> objects;
    view.Selection().GetSelectedObjects(objects);
    const CPoint screen = view.Window().ClientToScreen(view.ToDevice(m_current));
    const int nState = m_nEditState;
    // Busy while the menu is open, so OnSetCursor shows the arrow; the previous state returns
    // afterwards.
    m_nEditState = kEditBusy;
    view.Window().ShowContextMenu(objects, screen);
    m_nEditState = nState;
}

int SelHdlr::OnSetCursor(ReportViewInput& view, CPoint point) {
    if (m_nEditState == kEditBusy) {
        view.Window().SetCursor(kCursorArrow);
        return 0;
    }
    if (view.View().IsPrinting() || view.GetCurrentPageInstance() == nullptr) return 0;
    std::vector<InRepObj*> instances;
    const int nHit = HitSelection(view, point, instances);
    // The inside of the tracker gets a tracker cursor only when a press there could start a drag.
    // Handles get theirs in any case.
    if (nHit != kHitNothing && (nHit != kHitMiddle || view.CanDragInstances(instances))) {
        CDC& dc = view.View().GetViewDC();
        const UINT nCursor = view.Selection().GetTracker()->GetCursorAt(point, dc);
        view.View().ReleaseViewDC();
        if (nCursor != 0) {
            view.Window().SetCursor(nCursor);
            return 1;
        }
    }
    // A cursor of the page's own under the point: a list's selection zones.
    UINT nCursor = kCursorArrow;
    // nCursor goes in as the arrow, which is what shows where the page sets no cursor of its own.
    view.GetCurrentPageInstance()->GetPointCursor(view.ToLogical(point), nCursor);
    view.Window().SetCursor(nCursor);
    return 0;
}
