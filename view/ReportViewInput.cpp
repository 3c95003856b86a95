#include "ReportViewInput.h"

#include <algorithm>


#include "view/DropRebind.h"
#include "GdiDC.h"
#include "PrefAccessors.h"
#include "view/ViewFeedback.h"

#include "QueryPromptList.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InListFr.h"
#include "layout/bitmaps/BMPLib.h"
#include "layout/model/AtColTitles.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtTextFr.h"
#include "NotBuilt.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "view/PlacingHandlers.h"

ReportViewInput::ReportViewInput(ReportView& view, IReportViewDocument& document, IViewInputWindow& window)
    : m_view(view), m_document(document), m_window(window), m_pHandler(std::make_unique<SelHdlr>()) {
    m_selection.SetView(&m_view);
}

ReportViewInput::~ReportViewInput() {
    m_pHandler.reset();
    m_retired.clear();
}

template <class Call>
void ReportViewInput::Dispatch(Call call) {
    ++m_nDispatchDepth;
    try {
        call();
    } catch (...) {
        --m_nDispatchDepth;
        if (m_nDispatchDepth == 0) m_retired.clear();
        throw;
    }
    --m_nDispatchDepth;
    if (m_nDispatchDepth == 0) m_retired.clear();
}

void ReportViewInput::SetHandler(std::unique_ptr<RatHdlr> pHandler) {
    if (!pHandler) return;
    if (m_pHandler) {
        m_pHandler->CancelTracking(*this);
        if (m_nDispatchDepth > 0) m_retired.push_back(std::move(m_pHandler));
    }
    m_pHandler = std::move(pHandler);
}

// ---- events ----

void ReportViewInput::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_window.IsCustomizingToolBars()) {
        m_window.Beep();
        return;
    }
    Dispatch([&] {
        ResetHandler();
        m_pHandler->OnLButtonDown(*this, nFlags, point);
    });
}

void ReportViewInput::OnRButtonDown(UINT nFlags, CPoint point) {
    if (m_window.IsCustomizingToolBars()) {
        m_window.Beep();
        return;
    }
    Dispatch([&] {
        ResetHandler();
        m_pHandler->OnRButtonDown(*this, nFlags, point);
    });
}

void ReportViewInput::RefreshFormatBarAfter(RatHdlr& handler) {
    if (handler.IsKindOf(RUNTIME_CLASS(SelHdlr))) m_window.UpdateFormatBar(true);
}

void ReportViewInput::OnLButtonUp(UINT nFlags, CPoint point) {
    Dispatch([&] {
        RatHdlr& handler = *m_pHandler;
        if (handler.OnLButtonUp(*this, nFlags, point) == 0) return;
        // The handler may have been replaced while it ran; the one that
        // answered is still alive until Dispatch ends.
        RefreshFormatBarAfter(handler);
        if (handler.RevertsToSelectTool() != 0) OnSelectTool();
    });
}

void ReportViewInput::OnRButtonUp(UINT nFlags, CPoint point) {
    Dispatch([&] {
        RatHdlr& handler = *m_pHandler;
        if (handler.OnRButtonUp(*this, nFlags, point) != 0) RefreshFormatBarAfter(handler);
    });
}

void ReportViewInput::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_window.IsCustomizingToolBars()) {
        m_window.Beep();
        return;
    }
    if (m_doubleClickDrill && m_doubleClickDrill()) return;
    Dispatch([&] { m_pHandler->OnLButtonDblClk(*this, nFlags, point); });
}

void ReportViewInput::OnMouseMove(UINT nFlags, CPoint point) {
    Dispatch([&] { m_pHandler->OnMouseMove(*this, nFlags, point); });
}

void ReportViewInput::OnSetCursor(CPoint point) {
    Dispatch([&] { m_pHandler->OnSetCursor(*this, point); });
}

void ReportViewInput::OnCaptureLost() {
    Dispatch([&] { m_pHandler->CancelTracking(*this); });
}

void ReportViewInput::OnTimer(UINT nId, CPoint cursor) {
    if (nId != kAutoScrollTimer) return;
    Dispatch([&] { m_pHandler->OnAutoScrollTick(*this, cursor); });
}

void ReportViewInput::ScrollByKey(bool bVertical, int nCode) {
    // The view's own bars (page layout); a list frame's bars are not the
    // view's to scroll here.
    if (bVertical) m_view.OnVScroll(nCode, 0);
    else m_view.OnHScroll(nCode, 0);
}

void ReportViewInput::OnKeyDown(UINT nKey, bool bCtrlDown) {
    if (m_window.IsCustomizingToolBars()) {
        m_window.Beep();
        return;
    }
    switch (nKey) {
    case kVkReturn: OnLButtonDblClk(0, CPoint(0, 0)); break;
    case kVkControl:
        // An auto-repeated key-down while the state is recorded changes
        // nothing.
        if (bCtrlDown != m_bCtrlState) m_bCtrlState = !m_bCtrlState;
        break;
    case kVkEscape: {
        // A resize in progress takes the key itself: only the resize is
        // abandoned. Otherwise the key is the Escape command.
        auto* pTool = dynamic_cast<SelHdlr*>(m_pHandler.get());
        if (pTool != nullptr && pTool->IsResizing()) {
            Dispatch([&] { m_pHandler->CancelTracking(*this); });
        } else {
            OnEscape();
        }
        break;
    }
    case kVkPrior: ScrollByKey(true, SB_PAGEUP); break;
    case kVkNext: ScrollByKey(true, SB_PAGEDOWN); break;
    case kVkEnd: ScrollByKey(true, SB_BOTTOM); break;
    case kVkHome: ScrollByKey(true, SB_TOP); break;
    case kVkUp: ScrollByKey(true, SB_LINEUP); break;
    case kVkDown: ScrollByKey(true, SB_LINEDOWN); break;
    case kVkLeft: ScrollByKey(false, SB_LINEUP); break;
    case kVkRight: ScrollByKey(false, SB_LINEDOWN); break;
    case kVkB:
    case kVkI:
        // Bold and italic on the selected text frames (the format
        // commands' font shortcut).
        if (!bCtrlDown) break;
        if (!m_fontShortcut) ZEL_NOT_BUILT();
        m_fontShortcut(nKey == kVkB ? 0 : 1);
        break;
    case kVkF3:
        // The next occurrence of the view's search in list columns.
        if (!m_findNextKey) ZEL_NOT_BUILT();
        m_findNextKey();
        break;
    default: break;
    }
}

void ReportViewInput::OnKeyUp(UINT nKey) {
    if (nKey == kVkControl) m_bCtrlState = !m_bCtrlState;
}

// ---- tools ----

void ReportViewInput::OnSelectTool() { SetHandler(std::make_unique<SelHdlr>()); }

bool ReportViewInput::IsSelectToolEnabled() const { return m_document.IsLayoutEditAllowed() != FALSE; }

bool ReportViewInput::IsSelectToolChecked() const {
    return IsSelectToolEnabled() && m_pHandler->IsKindOf(RUNTIME_CLASS(SelHdlr));
}

void ReportViewInput::ResetHandler() {
    if (!m_document.IsLayoutEditAllowed()) SetHandler(std::make_unique<RatHdlr>());
}

bool ReportViewInput::IsInsertToolActive(UINT nInsertTextId) const {
    const auto* pTool = dynamic_cast<const ROHdlr*>(m_pHandler.get());
    return pTool != nullptr && pTool->GetInsertTextId() == nInsertTextId;
}

void ReportViewInput::OnSnapToGrid() { PrefSetSnapToGrid(PrefGetSnapToGrid() != 0 ? 0 : 1, TRUE); }

bool ReportViewInput::IsSnapToGridChecked() const { return PrefGetSnapToGrid() != 0; }

// ---- selection and activation commands ----

void ReportViewInput::OnEscape() {
    if (!m_selection.IsEmpty() && GetCurrentPageInstance() != nullptr) {
        m_selection.Clear();
        m_window.RepaintFeedback();
        m_window.UpdateFormatBar(true);
        m_window.UpdateWindow();
    }
    m_window.ClearStatusMessage();
    // Prompts that nothing uses any more go with the selection.
    if (ReportQueryMediator* pMediator = m_view.Report().FindQueryMediator(); pMediator != nullptr) {
        if (AtQuery* pQuery = pMediator->GetQuery()) GetQueryPromptServices().RemoveUnusedPrompts(*pQuery);
    }
    Dispatch([&] {
        m_pHandler->CancelTracking(*this);
        m_window.ReleaseCapture();
        SetHandler(std::make_unique<SelHdlr>());
    });
    m_document.UpdateAllViews(kHintRepaint);
}

void ReportViewInput::OnSelectReport() {
    OnEscape();
    m_selection.SelectAllOf(&m_view.Report());
    if (GetCurrentPageInstance() != nullptr) {
        m_window.RepaintFeedback();
        m_window.UpdateWindow();
    }
}

bool ReportViewInput::CanSelectParent() {
    std::vector<InRepObj*> instances;
    if (m_selection.IsEmpty() || !m_selection.CollectInstances(GetCurrentPageInstance(), instances)) return false;
    AtFrame* pParent = instances.front()->GetLayoutObject()->GetParent();
    for (InRepObj* pInstance : instances) {
        if (pInstance->GetLayoutObject()->GetParent() != pParent) return false;
    }
    return pParent != nullptr && pParent->GetParent() != nullptr;
}

void ReportViewInput::OnSelectParent() {
    std::vector<InRepObj*> instances;
    m_selection.CollectInstances(GetCurrentPageInstance(), instances);
    m_selection.Clear();
    for (InRepObj* pInstance : instances) {
        if (InRepObj* pParent = pInstance->GetParent()) m_selection.SelectInstance(pParent->GetLayoutObject(), pParent->GetKey());
    }
    m_window.RepaintFeedback();
    m_window.UpdateFormatBar(true);
    m_window.ShowSelectionInfo();
}

void ReportViewInput::OnEditInPlace() {
    if (m_window.IsCustomizingToolBars()) {
        m_window.Beep();
        return;
    }
    Dispatch([&] { m_pHandler->OnLButtonDblClk(*this, 0, CPoint(0, 0)); });
}

bool ReportViewInput::IsSingleTextInstanceSelected() {
    std::vector<InRepObj*> instances;
    m_selection.CollectInstances(GetCurrentPageInstance(), instances);
    return instances.size() == 1 && instances.front()->IsKindOf(RUNTIME_CLASS(InTextFr));
}

// ---- mapping ----

namespace {

// A point or size through the view's prepared DC, either way.
template <class Value>
Value MapThroughViewDC(ReportView& view, Value value, bool bToLogical) {
    CDC& dc = view.GetViewDC();
    if (bToLogical) dc.DPtoLP(&value);
    else dc.LPtoDP(&value);
    view.ReleaseViewDC();
    return value;
}

}  // namespace

CPoint ReportViewInput::ToLogical(CPoint device) { return MapThroughViewDC(m_view, device, true); }

CPoint ReportViewInput::ToDevice(CPoint logical) { return MapThroughViewDC(m_view, logical, false); }

CSize ReportViewInput::ToDevice(CSize logical) { return MapThroughViewDC(m_view, logical, false); }

CSize ReportViewInput::ToLogicalSize(CSize device) { return MapThroughViewDC(m_view, device, true); }

bool ReportViewInput::GetAutoScrollCode(CPoint client, WORD& rwCode) {
    return GetAutoScrollCode(client, m_view.GetViewClientRect(), rwCode);
}

bool ReportViewInput::GetAutoScrollCode(CPoint client, const CRect& rect, WORD& rwCode) {
    const CPoint topLeft = m_window.ClientToScreen(rect.TopLeft());
    const CPoint bottomRight = m_window.ClientToScreen(rect.BottomRight());
    return m_view.GetAutoScrollCode(m_window.ClientToScreen(client), CRect(topLeft, bottomRight), m_window.GetScreenExtent(),
                                    &rwCode) != FALSE;
}

void ReportViewInput::AutoScroll(WORD wCode) {
    const int nHorizontal = wCode & 0xFF;
    const int nVertical = (wCode >> 8) & 0xFF;
    if (nHorizontal != 0xFF) m_view.OnHScroll(nHorizontal, 0);
    if (nVertical != 0xFF) m_view.OnVScroll(nVertical, 0);
}

// ---- services ----

bool ReportViewInput::CanDragInstances(const std::vector<InRepObj*>& instances) const {
    return m_pDragSource != nullptr && !instances.empty() && m_pDragSource->CanDragInstances(instances);
}

void ReportViewInput::DragInstances(const std::vector<InRepObj*>& instances, CPoint point) {
    if (m_pDragSource != nullptr) m_pDragSource->DragInstances(instances, point);
}

bool ReportViewInput::BeginTextEdit(InRepObj& instance) {
    return m_pTextEditor != nullptr && m_pTextEditor->BeginEdit(instance);
}

void ReportViewInput::EndTextEdit(InRepObj& instance) {
    if (m_pTextEditor != nullptr) m_pTextEditor->EndEdit(instance);
}

// ---- placing at a page point ----

namespace {

// The frame instance at the point of the page, with the point in its
// client coordinates, and whether it is a text field (not a title).
struct PlaceTarget {
    InFrame* pFrame = nullptr;
    POINT client{0, 0};
    bool bText = false;
    // The list the point lay in when the objects go beside it, into the
    // frame that holds it.
    InListFr* pBesideList = nullptr;
};

// A point of the page outside its page header, body and footer (beside a
// body narrower than the window in screen layout, which shows the body
// alone) belongs to the part at its height, else to the body: the report
// frame itself holds nothing but its parts, and an object put there would
// be laid out by no part (printed over the page header). The point in
// that part's client coordinates.
InFrame* PartAtHeight(InRepFr& page, CPoint point, POINT& rClient) {
    auto* pReport = dynamic_cast<AtRepFr*>(page.GetLayoutObject());
    if (pReport == nullptr) return nullptr;
    // The first instance of each part the page shows.
    auto shownPart = [&page](AtFormFr* pPart) -> InFrame* {
        std::vector<InRepObj*> instances;
        if (pPart != nullptr) page.CollectInstancesOf(pPart, instances);
        return instances.empty() ? nullptr : instances.front()->AsFrame();
    };
    InFrame* pChosen = nullptr;
    for (AtFormFr* pPart : {pReport->GetHeaderFrame(), pReport->GetBodyFrame(), pReport->GetFooterFrame()}) {
        InFrame* pFrame = shownPart(pPart);
        if (pFrame == nullptr) continue;
        const RECT rect = pFrame->GetPageRect();
        if (point.y >= rect.top && point.y < rect.bottom) pChosen = pFrame;
    }
    if (pChosen == nullptr) pChosen = shownPart(pReport->GetBodyFrame());
    if (pChosen == nullptr) return nullptr;
    const RECT client = pChosen->GetPageClientRect();
    rClient = POINT{point.x - client.left, point.y - client.top};
    return pChosen;
}

// The outermost list the instance lies in (the instance itself when it is
// one), null when it lies in none.
InListFr* OutermostList(InRepObj* pInstance) {
    InListFr* pList = nullptr;
    for (InRepObj* pAt = pInstance; pAt != nullptr; pAt = pAt->GetParent())
        if (auto* pFound = dynamic_cast<InListFr*>(pAt)) pList = pFound;
    return pList;
}

// Whether the instance is the outermost list's column strip (its column
// titles) or lies in it: what is put there becomes a column of the list.
// A group's heading band inside the list is no strip.
bool LiesInColumnStrip(InRepObj& instance) {
    InListFr* pList = OutermostList(&instance);
    const InRepObj* pStrip = pList != nullptr ? pList->GetTitleBand() : nullptr;
    if (pStrip == nullptr) return false;
    for (const InRepObj* pAt = &instance; pAt != nullptr && pAt != pList; pAt = pAt->GetParent())
        if (pAt == pStrip) return true;
    return false;
}

// Whether the objects are all text frames: a list takes those where they
// land as columns (a data item clicked onto its rows); anything else goes
// into a list only from its column strip.
bool AllText(const std::vector<std::unique_ptr<AtRepObj>>& objects) {
    for (const auto& pObject : objects)
        if (!pObject->IsKindOf(RUNTIME_CLASS(AtTextFr))) return false;
    return true;
}

PlaceTarget FindPlaceTarget(InRepFr* pPage, CPoint point, const std::vector<std::unique_ptr<AtRepObj>>& objects) {
    PlaceTarget target;
    if (pPage == nullptr) return target;
    target.pFrame = pPage->LocateAt(point, target.client, TRUE);
    if (target.pFrame == pPage) {
        POINT client{};
        if (InFrame* pPart = PartAtHeight(*pPage, point, client)) {
            target.pFrame = pPart;
            target.client = client;
        }
    }
    // A picture, a chart or a box drawn on a list's rows or beside its
    // columns goes into the frame that holds the list, where it was drawn:
    // made a column it would stand in every row.
    if (target.pFrame != nullptr && !AllText(objects) && !LiesInColumnStrip(*target.pFrame)) {
        if (InListFr* pList = OutermostList(target.pFrame)) {
            auto* pHolder = dynamic_cast<InFormFr*>(pList->GetParent());
            if (pHolder != nullptr) {
                const RECT client = pHolder->GetPageClientRect();
                target.pFrame = pHolder;
                target.client = POINT{point.x - client.left, point.y - client.top};
                target.pBesideList = pList;
            }
        }
    }
    target.bText = target.pFrame != nullptr && target.pFrame->IsKindOf(RUNTIME_CLASS(InTextFr)) &&
                   !target.pFrame->IsKindOf(RUNTIME_CLASS(InTitleFr));
    return target;
}

// The page rectangle the list's values take on the page: from its first
// column's left to its last column's right (its cells and titles), down
// the whole list, whose rows go on on the pages after.
CRect ListValuesRect(InListFr& list) {
    std::vector<InRepObj*> instances;
    list.CollectInstances(instances);
    CRect values;
    for (InRepObj* pInstance : instances) {
        if (!pInstance->IsKindOf(RUNTIME_CLASS(InTextFr))) continue;
        const CRect cell(pInstance->GetPageRect());
        if (cell.IsRectEmpty()) continue;
        if (values.IsRectEmpty()) values = cell;
        else values.UnionRect(values, cell);
    }
    if (values.IsRectEmpty()) return values;
    const CRect whole(list.GetPageRect());
    values.top = whole.top;
    values.bottom = whole.bottom;
    return values;
}

// The lists whose values an object put into the target would stand beside:
// the list the point lay in, or the lists the target form holds. A band of
// a list (a group's heading) lays out what it takes by the list's rules.
std::vector<InListFr*> NeighbourLists(const PlaceTarget& target, InRepFr* pPage) {
    if (target.pBesideList != nullptr) return {target.pBesideList};
    std::vector<InListFr*> lists;
    if (pPage == nullptr || target.pFrame == nullptr || !target.pFrame->IsKindOf(RUNTIME_CLASS(InFormFr)) ||
        OutermostList(target.pFrame) != nullptr)
        return lists;
    std::vector<InRepObj*> instances;
    pPage->CollectInstances(instances);
    for (InRepObj* pInstance : instances)
        if (auto* pList = dynamic_cast<InListFr*>(pInstance); pList != nullptr && pList->GetParent() == target.pFrame)
            lists.push_back(pList);
    return lists;
}

// Objects put into a form at a page point stay within the printed page:
// screen layout shows no page edge, and an object drawn beyond it would show
// nowhere (the form ends at the page's edge). The distance (zero or less)
// the point moves left, in the target's client coordinates, until the
// objects' right side meets the page's (the widest as wide as the page at
// most). The form rounds the point to the grid: the moved point is rounded
// down, so that the rounding cannot take the objects past the edge again.
// Lists and text fields place what they take by their own rules.
int ShiftIntoPage(const PlaceTarget& target, InRepFr* pPage, AtRepFr& report, CPoint at, int nWidest) {
    if (target.pFrame == nullptr || pPage == nullptr || !target.pFrame->IsKindOf(RUNTIME_CLASS(InFormFr))) return 0;
    const int nPageWidth = report.GetWidth();
    if (nPageWidth <= 0) return 0;
    const int nLeft = at.x - pPage->GetPageRect().left;
    const int nOver = nLeft + std::min(nWidest, nPageWidth) - nPageWidth;
    if (nOver <= 0) return 0;
    LONG x = target.client.x - std::min(nOver, nLeft);
    const LONG nGrid = PrefGetSnapToGrid() != 0 ? static_cast<LONG>(PrefGetGridSize()) : 0;
    if (nGrid > 1 && x > 0) x = x / nGrid * nGrid;
    return static_cast<int>(x - target.client.x);
}

// The width of the widest object as it will be placed: the rectangle's when
// the objects take its size, else their own.
int WidestOf(const std::vector<std::unique_ptr<AtRepObj>>& objects, const CRect& rect, bool bSizeFromRect) {
    int nWidest = 0;
    for (const auto& pObject : objects)
        nWidest = std::max(nWidest, bSizeFromRect ? static_cast<int>(rect.Width()) : pObject->GetWidth());
    return nWidest;
}

// The objects as wide as the page at most, and the point moved so that they
// stand within it.
void KeepWithinPage(PlaceTarget& target, InRepFr* pPage, AtRepFr& report, CPoint at,
                    const std::vector<std::unique_ptr<AtRepObj>>& objects) {
    const int nPageWidth = report.GetWidth();
    for (const auto& pObject : objects)
        if (nPageWidth > 0 && pObject->GetWidth() > nPageWidth) pObject->SetSize(SIZE{nPageWidth, pObject->GetHeight()});
    target.client.x += ShiftIntoPage(target, pPage, report, at, WidestOf(objects, CRect(), false));
}

// A text field takes only text frames, and a frame that takes no objects
// (a chart) none: the first object refused is named. An object may not
// stand over a list's values, which it would hide on the screen and in
// print (where it stands once moved into the page).
bool CheckPlaceTarget(const PlaceTarget& target, const std::vector<std::unique_ptr<AtRepObj>>& objects,
                      const CRect& rect, bool bSizeFromRect, InRepFr* pPage, AtRepFr& report) {
    if (target.pFrame == nullptr) return false;
    for (const auto& pObject : objects) {
        if (target.bText && !pObject->IsKindOf(RUNTIME_CLASS(AtTextFr))) {
            ZelMessageBoxById(IDS_PLACE_TEXT_ONLY, MB_ICONSTOP, pObject->GetName().GetString());
            return false;
        }
        if (!target.pFrame->AcceptsObjects(pObject.get())) {
            ZelMessageBoxById(IDS_PLACE_NOT_HERE, MB_ICONSTOP, pObject->GetName().GetString());
            return false;
        }
    }
    const std::vector<InListFr*> lists = NeighbourLists(target, pPage);
    if (lists.empty()) return true;
    const int nShift = ShiftIntoPage(target, pPage, report, rect.TopLeft(), WidestOf(objects, rect, bSizeFromRect));
    // Placed one below the other from the point down.
    CPoint at(rect.left + nShift, rect.top);
    for (const auto& pObject : objects) {
        const CSize size = bSizeFromRect ? rect.Size() : CSize(pObject->GetWidth(), pObject->GetHeight());
        const CRect placed(at, CSize(std::max<LONG>(1, size.cx), std::max<LONG>(1, size.cy)));
        for (InListFr* pList : lists) {
            const CRect values = ListValuesRect(*pList);
            CRect covered;
            if (values.IsRectEmpty() || !covered.IntersectRect(values, placed)) continue;
            ZelMessageBoxById(nShift != 0 ? IDS_PLACE_BEYOND_PAGE : IDS_PLACE_OVER_LIST, MB_ICONSTOP,
                              pObject->GetName().GetString());
            return false;
        }
        at.y += size.cy + 1;
    }
    return true;
}

bool LiesInList(const InRepObj& instance) {
    for (const InRepObj* pAt = &instance; pAt != nullptr; pAt = pAt->GetParent())
        if (pAt->IsKindOf(RUNTIME_CLASS(InListFr))) return true;
    return false;
}

}  // namespace

bool ReportViewInput::InsertIntoTarget(InFrame& target, std::vector<std::unique_ptr<AtRepObj>> objects,
                                       const POINT& client, const SIZE& grabOffset) {
    // A text field merges the objects into its text and a list makes them
    // columns: the selection's instances of either go with the new page.
    if (target.IsKindOf(RUNTIME_CLASS(InTextFr)) || LiesInList(target)) m_selection.Clear();
    // Pasted or dropped pictures bring entries of their own, which the
    // report's library takes once they are placed.
    std::vector<AtRepBMP*> pictures;
    CObList list;
    for (auto& pObject : objects) {
        if (auto* pPicture = dynamic_cast<AtRepBMP*>(pObject.get()); pPicture != nullptr && pPicture->OwnsEntry())
            pictures.push_back(pPicture);
        list.AddTail(pObject.release());
    }
    CDC& dc = m_view.GetViewDC();
    const BOOL bTaken = target.InsertObjectsAt(&dc, list, client, grabOffset);
    m_view.ReleaseViewDC();
    if (bTaken)
        if (BMPLib* pLibrary = m_view.Report().GetBitmapLibrary())
            for (AtRepBMP* pPicture : pictures) pPicture->JoinLibrary(*pLibrary);
    // A frame that takes no objects leaves them: they are deleted.
    if (!bTaken)
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete static_cast<AtRepObj*>(list.GetNext(pos));
    return bTaken != FALSE;
}

void ReportViewInput::PlaceObjects(std::vector<std::unique_ptr<AtRepObj>> objects, const CRect& rect, bool bSizeFromRect,
                                   int nOrientation, bool bRecordUndo) {
    const CPoint at = rect.TopLeft();
    PlaceTarget target = FindPlaceTarget(GetCurrentPageInstance(), at, objects);
    if (!CheckPlaceTarget(target, objects, rect, bSizeFromRect, GetCurrentPageInstance(), m_view.Report())) return;  // the objects go with the list
    AtFrame* pFirstFrame = nullptr;
    auto* pTargetFrame = dynamic_cast<AtFrame*>(target.pFrame->GetLayoutObject());
    for (const auto& pObject : objects) {
        if (bSizeFromRect) pObject->SetSize(SIZE{rect.Width(), rect.Height()});
        // The object's own query asks its prompts (a frame's query is
        // defined in the query dialog, a picture's sheet opens); a cancel
        // places nothing and records nothing.
        if (!pObject->PromptForQuery(&m_view, rect, pTargetFrame)) return;
        if (pFirstFrame == nullptr) pFirstFrame = pObject->AsFrame();
        if (bSizeFromRect) pObject->SetOrientation(nOrientation);
    }
    if (bRecordUndo) PushUndo(IDS_UNDO_PLACE);
    if (pFirstFrame != nullptr) m_view.Report().SetDefaultDataFrame(pFirstFrame);
    target = FindPlaceTarget(GetCurrentPageInstance(), at, objects);
    if (target.pFrame == nullptr) return;
    KeepWithinPage(target, GetCurrentPageInstance(), m_view.Report(), at, objects);
    for (const auto& pObject : objects) {
        if (pObject->IsKindOf(RUNTIME_CLASS(AtColumnTitles))) {
            m_selection.RemoveTitleFrames();
            break;
        }
    }
    InsertIntoTarget(*target.pFrame, std::move(objects), target.client, SIZE{0, 0});
    m_document.UpdateAllViews(kHintRebuild);
}

void ReportViewInput::PasteObjectsAt(std::vector<std::unique_ptr<AtRepObj>> objects, const CRect& rect, bool bRecordUndo) {
    const PlaceTarget target = FindPlaceTarget(GetCurrentPageInstance(), rect.TopLeft(), objects);
    if (!CheckPlaceTarget(target, objects, rect, false, GetCurrentPageInstance(), m_view.Report())) {
        DiscardReadObjects(objects);
        return;
    }
    if (bRecordUndo) PushUndo(IDS_UNDO_PLACE);
    for (const auto& pObject : objects)
        if (AtFrame* pFrame = pObject->AsFrame()) m_view.Report().SetDefaultDataFrame(pFrame);
    // Their data items bind to the target's query as dropped objects' do:
    // a column the query has by id takes the reference, a missing one joins it.
    RebindReadObjects(objects, m_view.Report(), target.pFrame->GetLayoutObject());
    PlaceTarget within = target;
    KeepWithinPage(within, GetCurrentPageInstance(), m_view.Report(), rect.TopLeft(), objects);
    InsertIntoTarget(*target.pFrame, std::move(objects), within.client, SIZE{0, 0});
    m_selection.Clear();
    m_document.UpdateAllViews(kHintRebuild);
}

// ---- feedback ----

void ReportViewInput::DrawFeedback(CDC& dc) {
    InRepFr* pPage = GetCurrentPageInstance();
    if (pPage == nullptr) return;
    m_selection.Draw(dc, pPage);
    CRect band;
    if (m_pHandler->GetShownBand(band)) DrawBand(dc, band);
    if (CZelRectTracker* pTracker = m_selection.GetTracker()) {
        if (const CRect* pFocus = pTracker->GetFocusRect()) DrawFocusDeviceRect(dc, *pFocus);
    }
    // The frame that would take a placing tool's objects, its outline
    // inset by 3 pixels.
    CRect target;
    if (auto* pDrop = dynamic_cast<DropHdlr*>(m_pHandler.get()); pDrop != nullptr && pDrop->GetTargetRect(*this, target)) {
        dc.LPtoDP(&target);
        target.DeflateRect(3, 3);
        DrawFocusDeviceRect(dc, target);
    }
}
