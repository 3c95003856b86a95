#include "PlacingHandlers.h"

#include "view/DropRebind.h"
#include "view/RectTracker.h"
#include "view/ReportViewInput.h"

#include "layout/model/AtRepObj.h"
#include "output/instances/InRepFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/AtQCol.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "NotBuilt.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

#include <vector>

IMPLEMENT_DYNAMIC(ROHdlr, RatHdlr)
IMPLEMENT_DYNAMIC(DropHdlr, ROHdlr)
IMPLEMENT_DYNAMIC(CalcHdlr, DropHdlr)

ROHdlr::ROHdlr(ReportViewInput& view, UINT nInsertTextId, std::vector<std::unique_ptr<AtRepObj>> objects, UINT nCursorId)
    : m_nInsertTextId(nInsertTextId), m_objects(std::move(objects)), m_nCursorId(nCursorId), m_pView(&view) {
    view.Window().SetCapture();
    // The cursor shows at once whether the objects can go where it is.
    m_current = view.ToLogical(view.Window().GetCursorPos());
    OnSetCursor(view, view.Window().GetCursorPos());
}

ROHdlr::~ROHdlr() {
    if (m_pView != nullptr && m_pView->Window().HasCapture()) m_pView->Window().ReleaseCapture();
    LetGoOfObjects();
}

void ROHdlr::LetGoOfObjects() {
    if (m_nInsertTextId == kInsertPaste) DiscardReadObjects(m_objects);
    else m_objects.clear();
}

bool ROHdlr::CanPlaceAtCurrentPoint(ReportViewInput& view) {
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return false;
    POINT client{};
    InFrame* pTarget = pPage->LocateAt(m_current, client, TRUE);
    if (pTarget == nullptr) return false;
    for (const auto& pObject : m_objects) {
        if (!pObject->CanAcceptDrop(pTarget->GetLayoutObject())) return false;
    }
    return true;
}

int ROHdlr::OnLButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) {
    view.Window().ReleaseCapture();
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return 0;
    m_bounds = pPage->GetPageRect();
    const CPoint saved = m_current;
    m_current = view.ToLogical(point);
    const bool bQualifies = CanPlaceAtCurrentPoint(view) && view.GetViewClientRect().PtInRect(point);
    m_current = saved;
    if (bQualifies) return RatHdlr::OnLButtonDown(view, nFlags, point);
    // Nowhere to go: back to the selection tool, the objects discarded.
    view.OnSelectTool();
    return 1;
}

int ROHdlr::OnRButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) {
    view.Window().ReleaseCapture();
    return RatHdlr::OnRButtonDown(view, nFlags, point);
}

int ROHdlr::OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) {
    const int nResult = RatHdlr::OnMouseMove(view, nFlags, point);
    if (nResult == 1) OnSetCursor(view, point);
    return nResult;
}

int ROHdlr::OnSetCursor(ReportViewInput& view, CPoint) {
    if (!CanPlaceAtCurrentPoint(view) && !m_bLeftDrag) {
        view.Window().SetCursor(kCursorCannotPlace);
    } else if (m_nInsertTextId == kInsertPaste) {
        view.Window().SetCursor(kCursorPaste);
    } else if (!m_objects.empty()) {
        view.Window().SetCursor(m_nCursorId);
    }
    return 0;
}

void ROHdlr::ComputeTrackRect() {
    const GridSnap snap = CurrentGridSnap();
    if (!snap.bSnap) {
        RatHdlr::ComputeTrackRect();
        return;
    }
    // The anchor-to-current rectangle on the grid, then the flat test and
    // the page's clip.
    RECT rect{m_anchor.x, m_anchor.y, m_current.x, m_current.y};
    SnapRectToGrid(rect, snap.nGrid);
    const CPoint anchor = m_anchor;
    const CPoint current = m_current;
    m_anchor = CPoint(rect.left, rect.top);
    m_current = CPoint(rect.right, rect.bottom);
    RatHdlr::ComputeTrackRect();
    m_anchor = anchor;
    m_current = current;
}

void ROHdlr::ReleaseCaptureForDialogs(ReportViewInput& view) {
    // Placing may open the query dialog or a sheet: with the view still
    // holding the mouse, their buttons would never see a click.
    if (view.Window().HasCapture()) view.Window().ReleaseCapture();
}

void ROHdlr::PlaceObjects(ReportViewInput& view) {
    view.PlaceObjects(std::move(m_objects), m_band, false, 1, true);
}

void ROHdlr::OnLeftClick(ReportViewInput& view, UINT) {
    ReleaseCaptureForDialogs(view);
    view.Window().SetCursor(kCursorArrow);
    if (CanPlaceAtCurrentPoint(view)) {
        if (m_nInsertTextId == kInsertPaste) view.PasteObjectsAt(std::move(m_objects), m_band, true);
        else PlaceObjects(view);
    }
    // What was not handed over goes.
    LetGoOfObjects();
}

void ROHdlr::OnLeftDragRect(ReportViewInput& view, UINT nFlags) {
    ReleaseCaptureForDialogs(view);
    view.Window().SetCursor(kCursorArrow);
    if (CanPlaceAtCurrentPoint(view) || m_bLeftDrag) {
        if (m_nInsertTextId == kInsertPaste) {
            // A paste places at the point even when a rectangle was dragged.
            OnLeftClick(view, nFlags);
            return;
        }
        view.PlaceObjects(std::move(m_objects), m_band, true, m_bBandNotEmpty ? 1 : 0, true);
    }
    LetGoOfObjects();
}

// ---- DropHdlr ----

int DropHdlr::OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) {
    const int nResult = ROHdlr::OnMouseMove(view, nFlags, point);
    if ((nFlags & (kMouseLeft | kMouseRight | kMouseMiddle)) != 0 || m_objects.empty()) return nResult;
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return nResult;
    POINT client{};
    InFrame* pFrame = pPage->LocateAt(view.ToLogical(point), client, TRUE);
    AtRepObj* pObject = pFrame != nullptr ? pFrame->GetLayoutObject() : nullptr;
    const DWORD dwKey = pFrame != nullptr ? pFrame->GetKey() : 0;
    if (pObject == m_pTarget && dwKey == m_dwTargetKey) return nResult;
    m_pTarget = pObject;
    m_dwTargetKey = dwKey;
    m_hover = point;
    view.Window().RepaintFeedback();
    return nResult;
}

bool DropHdlr::GetTargetRect(ReportViewInput& view, CRect& rRect) const {
    InRepFr* pPage = view.GetCurrentPageInstance();
    InRepObj* pInstance = m_pTarget != nullptr && pPage != nullptr ? pPage->FindInstance(m_pTarget, m_dwTargetKey) : nullptr;
    if (pInstance == nullptr) return false;
    rRect = pInstance->GetPageRect();
    return true;
}

void DropHdlr::ReleaseTarget(ReportViewInput& view) {
    if (m_pTarget == nullptr) return;
    m_pTarget = nullptr;
    m_dwTargetKey = 0;
    view.Window().RepaintFeedback();
}

void DropHdlr::OnLeftClick(ReportViewInput& view, UINT nFlags) {
    ReleaseTarget(view);
    ROHdlr::OnLeftClick(view, nFlags);
}

void DropHdlr::OnLeftDragRect(ReportViewInput& view, UINT nFlags) {
    ReleaseTarget(view);
    ROHdlr::OnLeftDragRect(view, nFlags);
}

// ---- CalcHdlr ----

bool CalcHdlr::AskCalculation(ReportViewInput& view) {
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr || m_objects.empty()) return false;
    POINT client{};
    InFrame* pTarget = pPage->LocateAt(m_current, client, TRUE);
    // A frame that takes no text (a chart) is refused before the query
    // changes.
    if (pTarget == nullptr || !pTarget->AcceptsObjects(m_objects.front().get())) {
        ZelMessageBoxById(IDS_PLACE_NOT_HERE, MB_ICONSTOP, m_objects.front()->GetName().GetString());
        return false;
    }
    // The query of the selection, else the frame's there, else the report's.
    ReportQueryMediator* pQuery = nullptr;
    std::vector<AtRepObj*> selected;
    if (view.Selection().GetSelectedObjects(selected) && !selected.empty()) pQuery = selected.front()->FindQueryMediator();
    if (pQuery == nullptr && pTarget->GetLayoutObject() != nullptr) pQuery = pTarget->GetLayoutObject()->FindQueryMediator();
    if (pQuery == nullptr) pQuery = view.View().Report().FindQueryMediator();
    if (pQuery == nullptr || !pQuery->IsPowerQuery()) return false;
    IPlacementDialogs* pDialogs = view.View().PlacementDialogs();
    if (pDialogs == nullptr) ZEL_NOT_BUILT();
    AtExpr* pExpression = pDialogs->EditNewCalculation(*pQuery);
    if (pExpression == nullptr) return false;
    view.PushUndo(IDS_UNDO_PLACE);
    AtQCol* pColumn = nullptr;
    if (pQuery->IsColumnListFixed()) {
        pColumn = new AtQCol(pExpression);
        pQuery->AddColumn(ReportQColMediator(pColumn), -1, FALSE, TRUE);
    } else {
        CObList added;
        pQuery->BindExpressionToColumn(pExpression, &added, -1, FALSE);
        pColumn = added.IsEmpty() ? nullptr : static_cast<AtQCol*>(added.GetHead());
    }
    if (pColumn == nullptr) return false;
    auto pFrame = std::make_unique<AtTextFr>(m_objects.front()->GetSize(), ReportQColMediator(pColumn), FALSE);
    pFrame->SetWordWrap(FALSE);
    pFrame->SetMultiLine(FALSE);
    m_objects.front() = std::move(pFrame);
    return true;
}

void CalcHdlr::OnLeftClick(ReportViewInput& view, UINT) {
    ReleaseCaptureForDialogs(view);
    view.Window().SetCursor(kCursorArrow);
    ReleaseTarget(view);
    if (CanPlaceAtCurrentPoint(view) && AskCalculation(view)) {
        // The step was recorded before the query changed.
        view.PlaceObjects(std::move(m_objects), m_band, false, 1, false);
    }
    LetGoOfObjects();
}

void CalcHdlr::OnLeftDragRect(ReportViewInput& view, UINT nFlags) { OnLeftClick(view, nFlags); }
