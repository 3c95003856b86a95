/*
 * Answers for a form instance by combining its own state (cell size, row key, pending
 * continuation, navigator flag) with settings read from its layout frame at each call, with a
 * fallback when that frame is missing. Alignment runs from AlignChild through FindColumnSpan,
 * which turns a list column's extent into this form's client space. SetContinuation records where
 * the rows go on and passes the news up to the parent. The editing methods change the layout
 * frame, not the instances; after a move within one form, ShiftMovedInstances brings the existing
 * instances into line without a new formatting.
 */
#include "output/instances/InFormFr.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/FormController.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/AtAlign.h"
#include "output/instances/InListFr.h"
#include "query/mediators/QMedList.h"

#include "GdiDC.h"
#include "MFCArchive.h"
#include "NotBuilt.h"

#include <algorithm>

IMPLEMENT_SERIAL(InFormFr, InFixedFr, 0)
IMPLEMENT_SERIAL(InXFormFr, InFormFr, 0)

InFormFr::InFormFr(CDC* pDC, AtFormFr* pFrame, const POINT& position, DWORD dwKey, InRepObj* pParent)
    : InFixedFr(pDC, pFrame, position, dwKey, pParent) {}

// Null when there is no layout object or it is not a form frame, so callers test the result before
// using it.
AtFormFr* InFormFr::GetFormFrame() const { return dynamic_cast<AtFormFr*>(GetLayoutObject()); }

void InFormFr::Init(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) {
    // The continuation key is not reset here: it has a meaning only while the pending flag is set.
    m_bContinuationPending = FALSE;
    m_bNavigator = FALSE;
    InFixedFr::Init(pDC, pObject, position, dwKey, pParent);
}

void InFormFr::Serialize(MFCArchive& ar) {
    InFixedFr::Serialize(ar);
    AtFormFr* pFrame = GetFormFrame();
    // The order and widths of the fields must match the reading branch below. The flags are
    // written as exactly 1 or 0 and read back as any nonzero value.
    if (ar.IsStoring()) {
        ar.WriteUInt16(m_bContinuationPending ? 1u : 0u);
        ar.WriteDWord(m_dwContinuationKey);
        ar.WriteUInt16(m_bNavigator ? 1u : 0u);
        // The navigator's state follows under the same condition as in the reading branch. The two
        // conditions must stay alike, since only the flag is stored to tell that more data
        // follows.
        if (m_bNavigator && pFrame != nullptr && pFrame->FindFormController() != nullptr)
            pFrame->FindFormController()->SerializeState(ar);
        return;
    }
    const UINT nPending = ar.ReadUInt16();
    const DWORD dwKey = ar.ReadDWord();
    const UINT nNavigator = ar.ReadUInt16();
    m_bContinuationPending = nPending != 0;
    m_dwContinuationKey = dwKey;
    m_bNavigator = nNavigator != 0;
    if (m_bNavigator && pFrame != nullptr && pFrame->FindFormController() != nullptr)
        pFrame->FindFormController()->SerializeState(ar);
}

InRepObj* InFormFr::SetMoreAcross() {
    AtFormFr* pFrame = GetFormFrame();
    if (pFrame != nullptr && pFrame->IsRepeating()) return this;
    return InFixedFr::SetMoreAcross();
}

int InFormFr::GetWidth() const {
    AtFormFr* pFrame = GetFormFrame();
    // The stored size is one cell: with a cell 500 wide and three across the answer is 1500. All
    // cells of a repeating frame share that frame, so each of them answers with the whole block;
    // use GetSize for a single cell.
    return GetSize().cx * (pFrame != nullptr ? pFrame->GetAcrossCount() : 1);
}

int InFormFr::GetHeight() const {
    AtFormFr* pFrame = GetFormFrame();
    return GetSize().cy * (pFrame != nullptr ? pFrame->GetDownCount() : 1);
}

void InFormFr::DrawInterior(CDC* pDC) {
    InFixedFr::DrawInterior(pDC);
    if (!m_bNavigator) return;
    AtFormFr* pFrame = GetFormFrame();
    IFormController* pController = pFrame != nullptr ? pFrame->FindFormController() : nullptr;
    // The navigator is a window on the screen, so it is left where it is while printing. Its
    // corner is given in device coordinates, hence the conversion below.
    if (pController == nullptr || !pController->HasWindow() || pDC->IsPrinting()) return;
    RECT client{};
    GetRect(client);
    POINT corner{client.right, client.bottom};
    pDC->LPtoDP(&corner);
    pController->MoveWindowTo(corner);
}

// A data-bound form answers with its own key at once. Any other form asks the InFrame version
// first and falls back to its own key, so the answer is TRUE in every case.
BOOL InFormFr::GetRowKey(DWORD& rdwKey) {
    AtFormFr* pFrame = GetFormFrame();
    if (pFrame != nullptr && pFrame->IsDataBound()) {
        rdwKey = GetKey();
        return TRUE;
    }
    if (InFrame::GetRowKey(rdwKey)) return TRUE;
    // The page at the top shows the query's row it was formed for.
    rdwKey = GetKey();
    return TRUE;
}

BOOL InFormFr::GetRowAfter(DWORD dwKey, DWORD& rdwAfter) {
    AtFormFr* pFrame = GetFormFrame();
    return pFrame != nullptr && pFrame->GetRowAfter(dwKey, rdwAfter);
}

BOOL InFormFr::GetRowBefore(DWORD dwKey, DWORD& rdwBefore) {
    AtFormFr* pFrame = GetFormFrame();
    return pFrame != nullptr && pFrame->GetRowBefore(dwKey, rdwBefore);
}

void InFormFr::SetContinuation(DWORD dwKey) {
    m_bContinuationPending = TRUE;
    m_dwContinuationKey = dwKey;
    AtFormFr* pFrame = GetFormFrame();
    // A repeating cell stops here because its continuation is usually taken at once by the next
    // cell of the grid. A mark set on the parent now would remain even if the rows ended in that
    // next cell; FormInstanceLayout::CreateInstance marks the parent itself once the grid is full.
    if (pFrame != nullptr && pFrame->IsRepeating()) return;
    if (InRepObj* pParent = GetParent()) {
        if (InFrame* pParentFrame = pParent->AsFrame()) pParentFrame->SetMoreDown();
    }
}

// Works out x and y separately, starting from the child's present position, so an axis without
// alignment keeps its value. The child must have a layout object.
BOOL InFormFr::AlignChild(InRepObj* pChild, const SIZE& room) {
    const AtAlign& align = pChild->GetLayoutObject()->GetAlign();
    int nHorizontal = 0;
    int nReference = 0;
    ZelObject* pColumn = nullptr;
    align.GetHorizontal(nHorizontal, nReference, pColumn);
    POINT position = pChild->GetPosition();
    const int nWidth = pChild->GetWidth();
    if (nReference == ALIGN_REF_FRAME) {
        if (nHorizontal == ALIGN_HORZ_LEFT)
            position.x = 0;
        else if (nHorizontal == ALIGN_HORZ_CENTRE)
            position.x = (room.cx - nWidth) / 2;
        else if (nHorizontal == ALIGN_HORZ_RIGHT)
            position.x = room.cx - nWidth;
    } else if (nReference == ALIGN_REF_OBJECT) {
        int nLeft = 0;
        int nSpan = 0;
        // For a column at 400 with a span of 200, a child of 150 goes to 400, 425 or 450 for left,
        // centre and right. Right alignment is held at 0, so a child much wider than its column
        // does not start left of the form. With Unchanged the x stays and the vertical alignment
        // still applies.
        const ColumnSpan found = FindColumnSpan(dynamic_cast<AtRepObj*>(pColumn), nLeft, nSpan);
        if (found == ColumnSpan::Missing) return FALSE;
        if (found == ColumnSpan::Found) {
            if (nHorizontal == ALIGN_HORZ_LEFT)
                position.x = nLeft;
            else if (nHorizontal == ALIGN_HORZ_CENTRE)
                position.x = nLeft + (nSpan - nWidth) / 2;
            else if (nHorizontal == ALIGN_HORZ_RIGHT)
                position.x = std::max(0, nLeft + nSpan - nWidth);
        }
    }
    int nVertical = 0;
    int nVerticalReference = 0;
    align.GetVertical(nVertical, nVerticalReference);
    if (nVerticalReference == ALIGN_REF_FRAME) {
        const int nHeight = pChild->GetHeight();
        if (nVertical == ALIGN_VERT_TOP)
            position.y = 0;
        else if (nVertical == ALIGN_VERT_MIDDLE)
            position.y = (room.cy - nHeight) / 2;
        else if (nVertical == ALIGN_VERT_BOTTOM)
            position.y = room.cy - nHeight;
    }
    // Set once at the end, so that the early FALSE above leaves the child untouched.
    pChild->SetPosition(position);
    return TRUE;
}

// The results are usable only with Found: on Unchanged they may already hold the extent in the
// list's space.
InFormFr::ColumnSpan InFormFr::FindColumnSpan(AtRepObj* pColumnBody, int& rnLeft, int& rnWidth) const {
    const InListFr* pList = nullptr;
    for (InRepObj* pUp = GetParent(); pUp != nullptr && pList == nullptr; pUp = pUp->GetParent())
        pList = dynamic_cast<const InListFr*>(pUp);
    if (pList == nullptr || pColumnBody == nullptr) return ColumnSpan::Missing;
    if (!pList->GetColumnExtent(pColumnBody, rnLeft, rnWidth)) return ColumnSpan::Missing;
    // Only the list's own bands follow its columns; a hidden column keeps
    // what stands under it where it is.
    const AtRepObj* pLayout = GetLayoutObject();
    const BOOL bOwnBand = pLayout != nullptr && pLayout->GetParent() == pList->GetLayoutObject();
    if (!bOwnBand || (pColumnBody->IsHidden() && !pList->IsShowingHidden())) return ColumnSpan::Unchanged;
    // The extent is in the list's client space; children sit in this
    // form's client space, inside its own border.
    POINT origin = GetClientOrigin();
    // Sums the client origins from this form up to, but not including, the list. With an own
    // origin of 15 and 25 added by a frame between, a column at 100 has its left at 60 here.
    for (InRepObj* pUp = GetParent(); pUp != nullptr && pUp != pList; pUp = pUp->GetParent()) pUp->AddClientOrigin(origin);
    rnLeft -= origin.x;
    return ColumnSpan::Found;
}

void InFormFr::AlignChildren() {
    const SIZE room = GetClientSize();
    // A child whose column is missing keeps its place here, whereas
    // FormInstanceLayout::LayOutChildren drops it.
    for (InRepObj* pChild : ChildList()) AlignChild(pChild, room);
}

BOOL InFormFr::InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE& grabOffset) {
    AtFormFr* pFrame = GetFormFrame();
    if (pFrame == nullptr) return FALSE;
    POINT at{SnapToLayoutGrid(point.x - grabOffset.cx), SnapToLayoutGrid(point.y - grabOffset.cy)};
    IReportRoot* pRoot = pFrame->GetReportRoot();
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        pFrame->AddChild(pObject, SIZE{at.x, at.y});
        pObject->AdaptToParent(pDC, pFrame);
        // The height is read after AdaptToParent, so a change made there counts. Without snapping,
        // an object of height 200 at y 100 puts the next one at 301.
        at.y = SnapToLayoutGrid(at.y + pObject->GetHeight() + 1);
        if (pRoot != nullptr) pRoot->AddObjectName(pObject->GetName(), pObject);
    }
    return TRUE;
}

BOOL InFormFr::DropObjects(CObList& objects, const POINT& point, const SIZE& grabOffset, const POINT& dragStart,
                           SIZE& rDelta) {
    AtFormFr* pFrame = GetFormFrame();
    if (objects.IsEmpty() || pFrame == nullptr) return FALSE;
    // Objects dragged out of other frame kinds (list columns) go the plain
    // frame's way.
    AtFrame* pFirstParent = static_cast<AtRepObj*>(objects.GetHead())->GetParent();
    if (dynamic_cast<AtFormFr*>(pFirstParent) == nullptr) ZEL_NOT_BUILT();
    // One delta serves all objects, so they keep their distances from each other. Without
    // snapping, point (500,300), grab offset (20,10) and drag start (400,250) give (80,40); an
    // object at offset (100,60) then lands at (180,100).
    rDelta = SIZE{SnapToLayoutGrid(point.x - grabOffset.cx) - dragStart.x,
                  SnapToLayoutGrid(point.y - grabOffset.cy) - dragStart.y};
    BOOL bStructural = FALSE;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        auto* pOldParent = dynamic_cast<AtFormFr*>(pObject->GetParent());
        SIZE offset{0, 0};
        // An object its old parent keeps stays there: adding it here as well
        // would give it two owners.
        if (pOldParent == nullptr || !pOldParent->GetChildOffset(pObject, offset) || !pOldParent->RemoveChild(pObject)) {
            bStructural = TRUE;
            continue;
        }
        if (pOldParent != pFrame) bStructural = TRUE;
        // The alignment is reset because the next AlignChild would otherwise pull the object back
        // from where it was dropped.
        pObject->SetAlign(AtAlign());
        pFrame->AddChild(pObject, SIZE{offset.cx + rDelta.cx, offset.cy + rDelta.cy});
    }
    return bStructural;
}

void InFormFr::ShiftMovedInstances(InRepObj& page, const CObList& objects, const SIZE& delta) {
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        // The instances are gathered before any is touched, so the loop does not walk a child list
        // while BringToFront works on it.
        std::vector<InRepObj*> instances;
        page.CollectInstancesOf(static_cast<AtRepObj*>(objects.GetNext(pos)), instances);
        for (InRepObj* pInstance : instances) {
            const POINT at = pInstance->GetPosition();
            pInstance->SetPosition(POINT{at.x + delta.cx, at.y + delta.cy});
            if (auto* pParent = dynamic_cast<InFixedFr*>(pInstance->GetParent())) pParent->BringToFront(pInstance);
        }
    }
}

BOOL InXFormFr::InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE& grabOffset) {
    POINT inParent = point;
    // Only the point needs converting; the grab offset is a distance and is the same in both
    // spaces.
    AddClientOrigin(inParent);
    auto* pParent = dynamic_cast<InFormFr*>(GetParent());
    return pParent != nullptr && pParent->InsertObjectsAt(pDC, objects, inParent, grabOffset);
}

BOOL InXFormFr::AcceptsObjects(AtRepObj* pObject) {
    auto* pText = dynamic_cast<AtTextFr*>(pObject);
    // Null and objects of other kinds both end here.
    if (pText == nullptr) return FALSE;
    QMedList columns;
    pText->CollectColumnMediators(columns, FALSE, 0);
    return !columns.IsEmpty();
}
