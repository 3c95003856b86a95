#include "PlacingHandlers.h"

#include "view/DropRebind.h"
#include "view/RectTracker.h"
#include "view/ReportViewInput.h"

#include "layout/model/AtRepObj.h"
#include "output/instances/InRepFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "query/AtQCol.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "NotBuilt.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(ROHdlr, RatHdlr)
IMPLEMENT_DYNAMIC(DropHdlr, ROHdlr)
IMPLEMENT_DYNAMIC(CalcHdlr, DropHdlr)
IMPLEMENT_DYNAMIC(DataHdlr, DropHdlr)
IMPLEMENT_DYNAMIC(RPTDataHdlr, DataHdlr)

namespace {

constexpr SIZE kDataFrameSize{100, 100};

// The query of the first selected object that has one.
ReportQueryMediator* SelectionQuery(ReportViewInput& view) {
    std::vector<AtRepObj*> selected;
    if (!view.Selection().GetSelectedObjects(selected)) return nullptr;
    for (AtRepObj* pObject : selected)
        if (ReportQueryMediator* pQuery = pObject->FindQueryMediator()) return pQuery;
    return nullptr;
}

IPlacementDialogs& PlacementDialogsOf(ReportViewInput& view) {
    IPlacementDialogs* pDialogs = view.View().PlacementDialogs();
    if (pDialogs == nullptr) ZEL_NOT_BUILT();
    return *pDialogs;
}

}  // namespace

ROHdlr::ROHdlr(ReportViewInput& view, UINT nInsertTextId, std::vector<std::unique_ptr<AtRepObj>> objects, UINT nCursorId)
    : m_nInsertTextId(nInsertTextId), m_objects(std::move(objects)), m_nCursorId(nCursorId), m_pView(&view) {
    // Captured before any button is pressed: the base's OnMouseMove stores logical points only
    // while the mouse is captured, and CanPlaceAtCurrentPoint needs m_current in logical units.
    view.Window().SetCapture();
    // The cursor shows at once whether the objects can go where it is.
    m_current = view.ToLogical(view.Window().GetCursorPos());
    // During construction this calls the version of this class, even when a derived handler is
    // being built.
    OnSetCursor(view, view.Window().GetCursorPos());
}

ROHdlr::~ROHdlr() {
    // The view must outlive the handler. The capture is given back only if the view still holds
    // it.
    if (m_pView != nullptr && m_pView->Window().HasCapture()) m_pView->Window().ReleaseCapture();
    LetGoOfObjects();
}

void ROHdlr::LetGoOfObjects() {
    // Pasted objects came from reading and are given up through DiscardReadObjects; others are
    // simply destroyed. This runs after each placement and again in the destructor, so it has to
    // accept an empty list.
    if (m_nInsertTextId == kInsertPaste) DiscardReadObjects(m_objects);
    else m_objects.clear();
}

bool ROHdlr::CanPlaceAtCurrentPoint(ReportViewInput& view) {
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return false;
    POINT client{};
    InFrame* pTarget = pPage->LocateAt(m_current, client, TRUE);
    if (pTarget == nullptr) return false;
    // One refusal refuses the whole set. An empty list passes wherever a frame lies under the
    // point, so callers that need an object test for that themselves.
    for (const auto& pObject : m_objects) {
        if (!pObject->CanAcceptDrop(pTarget->GetLayoutObject())) return false;
    }
    return true;
}

int ROHdlr::OnLButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) {
    // Ends the capture held since construction. If the press qualifies, the base takes a new one
    // for the drag; if not, the message box gets a free mouse.
    view.Window().ReleaseCapture();
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return 0;
    m_bounds = pPage->GetPageRect();
    // CanPlaceAtCurrentPoint reads m_current, so the press point is put there for the two tests
    // and the old point restored afterwards.
    const CPoint saved = m_current;
    m_current = view.ToLogical(point);
    // While the mouse is captured, presses beside the view arrive here as well.
    const bool bInView = view.GetViewClientRect().PtInRect(point) != FALSE;
    const bool bQualifies = CanPlaceAtCurrentPoint(view) && bInView;
    POINT client{};
    // Chooses the message: a frame that refuses the objects is told apart from a spot with no
    // frame at all.
    const bool bInPart = pPage->LocateAt(m_current, client, TRUE) != nullptr;
    m_current = saved;
    if (bQualifies) return RatHdlr::OnLButtonDown(view, nFlags, point);
    // Nowhere to go: the user is told why (a press beside the view says
    // nothing), then back to the selection tool, the objects discarded.
    if (bInView && !m_objects.empty())
        ZelMessageBoxById(bInPart ? IDS_PLACE_NOT_HERE : IDS_PLACE_OUTSIDE_PARTS, MB_ICONSTOP,
                          m_objects.front()->GetName().GetString());
    // Going back to the selection tool gives up this handler, so none of its members are used
    // after the call.
    view.OnSelectTool();
    return 1;
}

int ROHdlr::OnRButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) {
    view.Window().ReleaseCapture();
    return RatHdlr::OnRButtonDown(view, nFlags, point);
}

int ROHdlr::OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) {
    const int nResult = RatHdlr::OnMouseMove(view, nFlags, point);
    // The result 1 means that the base has just updated m_current, on which the choice of cursor
    // depends.
    if (nResult == 1) OnSetCursor(view, point);
    return nResult;
}

int ROHdlr::OnSetCursor(ReportViewInput& view, CPoint) {
    // During a left drag the placing cursor stays even over a spot that refuses the objects,
    // because the press has already qualified. With an empty list that is not a paste the cursor
    // is left as it was.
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
    // The base works on m_anchor and m_current, so the snapped corners are lent to it and the true
    // points put back. Otherwise each move would snap points already snapped, and ButtonUp would
    // measure the click distance from the grid instead of the mouse.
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
    // Tested again at the release, since the mouse may have moved a little after the press
    // qualified.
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
    // ButtonUp keeps m_bLeftDrag set while it delivers, so a rectangle begun on a good spot is
    // placed even if it ends over one that refuses the objects.
    if (CanPlaceAtCurrentPoint(view) || m_bLeftDrag) {
        if (m_nInsertTextId == kInsertPaste) {
            // A paste places at the point even when a rectangle was dragged.
            OnLeftClick(view, nFlags);
            return;
        }
        // The flag is 0 for a drag along a line: 50 wide and 0 high has the area 0, so
        // m_bBandNotEmpty is false.
        view.PlaceObjects(std::move(m_objects), m_band, true, m_bBandNotEmpty ? 1 : 0, true);
    }
    LetGoOfObjects();
}

// ---- DropHdlr ----

int DropHdlr::OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) {
    const int nResult = ROHdlr::OnMouseMove(view, nFlags, point);
    // The target follows the mouse only while it hovers. With a button down it stays as it was
    // until the click or rectangle is delivered.
    if ((nFlags & (kMouseLeft | kMouseRight | kMouseMiddle)) != 0 || m_objects.empty()) return nResult;
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return nResult;
    POINT client{};
    InFrame* pFrame = pPage->LocateAt(view.ToLogical(point), client, TRUE);
    AtRepObj* pObject = pFrame != nullptr ? pFrame->GetLayoutObject() : nullptr;
    const DWORD dwKey = pFrame != nullptr ? pFrame->GetKey() : 0;
    // One layout object can have several instances, so the key is compared too. Moves within the
    // same instance cost no repaint. Off every frame the target becomes null and the mark goes.
    if (pObject == m_pTarget && dwKey == m_dwTargetKey) return nResult;
    m_pTarget = pObject;
    m_dwTargetKey = dwKey;
    m_hover = point;
    view.Window().RepaintFeedback();
    return nResult;
}

bool DropHdlr::GetTargetRect(ReportViewInput& view, CRect& rRect) const {
    InRepFr* pPage = view.GetCurrentPageInstance();
    // The instance is looked up by object and key at each call rather than kept as a pointer, so a
    // target that no longer has an instance on the page gives false.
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
    // The mark goes first, because placing changes the layout that the target points into.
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
    ReportQueryMediator* pQuery = SelectionQuery(view);
    if (pQuery == nullptr && pTarget->GetLayoutObject() != nullptr) pQuery = pTarget->GetLayoutObject()->FindQueryMediator();
    if (pQuery == nullptr) pQuery = view.View().Report().FindQueryMediator();
    // A query that is no power query cannot take a new calculation, and the objects are then
    // discarded by the caller.
    if (pQuery == nullptr || !pQuery->IsPowerQuery()) return false;
    AtExpr* pExpression = PlacementDialogsOf(view).EditNewCalculation(*pQuery);
    if (pExpression == nullptr) return false;
    // Recorded once the dialog is confirmed and before the column is added, so that one step
    // covers both the query's change and the placed frame.
    view.PushUndo(IDS_UNDO_PLACE);
    AtQCol* pColumn = nullptr;
    // With a fixed column list the column is created and added here. Otherwise the query binds the
    // expression and reports what it added; the first of these is used, and none at all ends the
    // attempt.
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
    // The order matters: the dialog opens only when the point can take the object.
    if (CanPlaceAtCurrentPoint(view) && AskCalculation(view)) {
        // The step was recorded before the query changed.
        view.PlaceObjects(std::move(m_objects), m_band, false, 1, false);
    }
    LetGoOfObjects();
}

// A dragged rectangle counts as a click here, so it does not give the frame its size.
void CalcHdlr::OnLeftDragRect(ReportViewInput& view, UINT nFlags) { OnLeftClick(view, nFlags); }

// ---- DataHdlr ----

namespace {

std::vector<std::unique_ptr<AtRepObj>> DataPlaceholder() {
    std::vector<std::unique_ptr<AtRepObj>> objects;
    // Without an object in the list, any frame would count as accepting and the hover target would
    // not follow the mouse. This one stands in until the columns are chosen.
    objects.push_back(std::make_unique<AtTextFr>(kDataFrameSize));
    return objects;
}

}  // namespace

DataHdlr::DataHdlr(ReportViewInput& view, UINT nInsertTextId)
    : DropHdlr(view, nInsertTextId, DataPlaceholder(), kCursorDataItems) {}

void DataHdlr::MakeColumnFrames(const std::vector<AtQCol*>& columns, BOOL bReportValue) {
    m_objects.clear();
    for (AtQCol* pColumn : columns)
        m_objects.push_back(std::make_unique<AtTextFr>(kDataFrameSize, ReportQColMediator(pColumn), bReportValue));
    m_nCursorId = kCursorColumnFrame;
}

bool DataHdlr::ChooseItems(ReportViewInput& view) {
    IPlacementDialogs& dialogs = PlacementDialogsOf(view);
    // The frame marked while hovering comes first; if there is none, the frame at the release
    // point. It has to be read before ReleaseTarget clears it.
    auto* pTarget = dynamic_cast<AtFrame*>(GetTarget());
    if (pTarget == nullptr) {
        InRepFr* pPage = view.GetCurrentPageInstance();
        POINT client{};
        InFrame* pAt = pPage != nullptr ? pPage->LocateAt(m_current, client, TRUE) : nullptr;
        pTarget = pAt != nullptr ? dynamic_cast<AtFrame*>(pAt->GetLayoutObject()) : nullptr;
    }
    // The query of the frame there, else the selection's, else the report's.
    const auto queryOf = [&]() -> ReportQueryMediator* {
        ReportQueryMediator* pQuery = pTarget != nullptr ? pTarget->FindQueryMediator() : nullptr;
        if (pQuery == nullptr) pQuery = SelectionQuery(view);
        if (pQuery == nullptr) pQuery = view.View().Report().FindQueryMediator();
        return pQuery;
    };
    ReportQueryMediator* pQuery = queryOf();
    ReleaseTarget(view);
    if (pQuery == nullptr) return false;
    std::vector<AtQCol*> columns;
    if (pQuery->IsPowerQuery()) {
        std::vector<AtQCol*> added;
        if (!dialogs.AddDataItems(*pQuery, pTarget, added)) return false;
        // The dialog has already changed the query, so the placement records no step of its own.
        m_bPlacementRecordsUndo = false;
        // The dialog may have put a working copy in the query's place.
        pQuery = queryOf();
        if (pQuery == nullptr) return false;
        QMedList all;
        pQuery->GetColumns(all);
        // Walking the query's own columns gives them in query order and skips added ones that are
        // no longer in it. With A, B, C, D in the query and D, B added, the result is B, D.
        for (POSITION pos = all.GetHeadPosition(); pos != nullptr;) {
            AtQCol* pColumn = all.MediatorAt(pos)->GetQCol();
            all.GetNext(pos);
            if (std::find(added.begin(), added.end(), pColumn) != added.end()) columns.push_back(pColumn);
        }
        // The new columns stay where the user put them rather than moving to
        // their places in the query.
        if (auto* pList = dynamic_cast<AtListFr*>(pTarget); pList != nullptr && !columns.empty())
            pList->SetQueryOrder(FALSE);
    } else {
        m_bPlacementRecordsUndo = true;
        if (!dialogs.ChooseQueryColumns(*pQuery, false, columns)) return false;
    }
    MakeColumnFrames(columns, FALSE);
    // Confirming without a column counts as nothing chosen.
    return !m_objects.empty();
}

void DataHdlr::ChooseAndPlace(ReportViewInput& view, bool bSizeFromBand) {
    ReleaseCaptureForDialogs(view);
    if (CanPlaceAtCurrentPoint(view) && ChooseItems(view)) {
        view.Window().SetCursor(kCursorArrow);
        if (CanPlaceAtCurrentPoint(view)) {
            if (bSizeFromBand)
                view.PlaceObjects(std::move(m_objects), m_band, true, m_bBandNotEmpty ? 1 : 0, m_bPlacementRecordsUndo);
            else
                view.PlaceObjects(std::move(m_objects), m_band, false, 1, m_bPlacementRecordsUndo);
        }
    }
    // Needed for the case where the point was refused and ChooseItems, which releases the target
    // itself, did not run.
    ReleaseTarget(view);
    LetGoOfObjects();
}

void DataHdlr::OnLeftClick(ReportViewInput& view, UINT) { ChooseAndPlace(view, false); }

void DataHdlr::OnLeftDragRect(ReportViewInput& view, UINT) { ChooseAndPlace(view, true); }

// ---- RPTDataHdlr ----

bool RPTDataHdlr::ChooseItems(ReportViewInput& view) {
    IPlacementDialogs& dialogs = PlacementDialogsOf(view);
    ReleaseTarget(view);
    // The report's own query is used whatever frame or selection there is, and the frames are
    // built as report values.
    ReportQueryMediator* pQuery = view.View().Report().FindQueryMediator();
    if (pQuery == nullptr) return false;
    std::vector<AtQCol*> columns;
    if (!dialogs.ChooseQueryColumns(*pQuery, true, columns)) return false;
    // Only columns are chosen here, so the placement records the undo step itself.
    m_bPlacementRecordsUndo = true;
    MakeColumnFrames(columns, TRUE);
    return !m_objects.empty();
}
