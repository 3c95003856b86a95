/*
 * Passes hits, clicks, band selection and drawing from a frame to its list of children. A point or
 * band is held against the frame's bounds first, then converted to client coordinates and handed
 * to the children, which repeat this when they are such frames themselves. The frame owns its
 * children: loading deletes the old ones.
 */
#include "output/instances/InFixedFr.h"

#include "layout/model/AtRepObj.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/AtAlign.h"

#include "GdiDC.h"
#include "MFCArchive.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(InFixedFr, InFrame, 0)

namespace {

// The right and bottom edges lie outside: with left 10 and right 20, x = 19 is in and 20 is not,
// so neighbours that share an edge never both take a point.
bool InRect(const RECT& rect, const POINT& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

void InFixedFr::Serialize(MFCArchive& ar) {
    InFrame::Serialize(ar);
    std::vector<InRepObj*>& children = ChildList();
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(children.size()));
        for (InRepObj* pChild : children) ar.WriteObject(pChild);
        return;
    }
    // The children read so far go with a failed read; the frame keeps the
    // ones it had.
    const DWORD_PTR nCount = ar.ReadCount();
    std::vector<std::unique_ptr<InRepObj>> read;
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        auto* pChild = static_cast<InRepObj*>(ar.ReadOwnedObject(RUNTIME_CLASS(InRepObj)));
        read.emplace_back(pChild);
    }
    for (InRepObj* pChild : children) delete pChild;
    children.clear();
    for (auto& pChild : read) {
        // A null object record is dropped, so the other methods can call each loaded child
        // untested.
        if (pChild == nullptr) continue;
        pChild->SetParent(this);
        children.push_back(pChild.release());
    }
}

InRepObj* InFixedFr::HitTest(const POINT& point) {
    if (!InRect(GetBounds(), point)) return nullptr;
    POINT client = point;
    ToClientPoint(client);
    for (InRepObj* pChild : ChildList()) {
        if (InRepObj* pHit = pChild->HitTest(client)) return pHit;
    }
    return this;
}

InFrame* InFixedFr::LocateAt(const POINT& point, POINT& rClientPoint, BOOL bAdjust) {
    POINT client{0, 0};
    // The base call tests the point and gives its client form, with which the search goes on into
    // child frames; the innermost frame found answers, and rClientPoint is in its coordinates.
    if (InFrame::LocateAt(point, client, bAdjust) == nullptr) return nullptr;
    for (InRepObj* pChild : ChildList()) {
        InFrame* pFrame = pChild->AsFrame();
        if (pFrame == nullptr) continue;
        if (InFrame* pFound = pFrame->LocateAt(client, rClientPoint, bAdjust)) return pFound;
    }
    rClientPoint = client;
    return this;
}

BOOL InFixedFr::OnLButtonDown(IInstanceSelection& selection, const POINT& point) {
    if (!InRect(GetBounds(), point)) return FALSE;
    POINT client = point;
    ToClientPoint(client);
    for (InRepObj* pChild : ChildList()) {
        if (pChild->OnLButtonDown(selection, client)) return TRUE;
    }
    selection.AddInstance(GetLayoutObject(), GetKey());
    return TRUE;
}

BOOL InFixedFr::OnSelect(IInstanceSelection& selection, const RECT& band) {
    // When the base call takes the band, the children are not asked.
    if (InRepObj::OnSelect(selection, band)) return TRUE;
    const RECT own = GetBounds();
    RECT met{std::max(own.left, band.left), std::max(own.top, band.top), std::min(own.right, band.right),
             std::min(own.bottom, band.bottom)};
    // With own bounds from 100 to 300 and a band from 250 to 400, met runs from 250 to 300; a band
    // that only touches an edge gives an empty one.
    if (met.left >= met.right || met.top >= met.bottom) return FALSE;
    ToClientRect(met);
    BOOL bAny = FALSE;
    for (InRepObj* pChild : ChildList()) {
        // There is no early return, since one band can select several children.
        if (pChild->OnSelect(selection, met)) bAny = TRUE;
    }
    return bAny;
}

BOOL InFixedFr::ContainsPoint(const POINT& point) {
    if (!InRect(GetBounds(), point)) return FALSE;
    return InFrame::ContainsPoint(point);
}

// The DC's state is saved around the clip, so that the clip and whatever
// font the children select end with the frame.
void InFixedFr::DrawInterior(CDC* pDC) {
    RECT client{};
    GetRect(client);
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(client);
    InFrame::DrawInterior(pDC);
    // Restoring to the saved level, not just one step back, also drops states a child saved and
    // left.
    pDC->RestoreDC(nSaved);
}

void InFixedFr::BringToFront(InRepObj* pChild) {
    std::vector<InRepObj*>& children = ChildList();
    auto it = std::find(children.begin(), children.end(), pChild);
    if (it == children.end()) return;
    children.erase(it);
    children.push_back(pChild);
}

void InFixedFr::SplitByAlignMode(std::vector<InRepObj*>& inColumns, std::vector<InRepObj*>& others) {
    IReportViewState* pView = GetReportView();
    const BOOL bShowHidden = pView != nullptr && pView->IsShowingHiddenObjects();
    for (InRepObj* pChild : ChildList()) {
        const AtAlign& align = pChild->GetLayoutObject()->GetAlign();
        if (align.GetHorizontalReference() != ALIGN_REF_OBJECT) {
            others.push_back(pChild);
            continue;
        }
        auto* pColumn = dynamic_cast<AtRepObj*>(align.GetReferenceObject());
        // A child whose column is hidden and not shown goes to neither list. Without a view,
        // hidden objects count as not shown; a reference that is no AtRepObj counts as visible.
        if (pColumn == nullptr || !pColumn->IsHidden() || bShowHidden) inColumns.push_back(pChild);
    }
}
