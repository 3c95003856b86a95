/*
 * Binds a layout object to one row and place, then draws, finds, maps, selects and stores the
 * result as a node of a tree. A node's position is in its parent's client coordinates; the insets
 * its border gave at binding lie between its bounds and its own client area. Mapping to the page
 * climbs the parents, while drawing and hit testing go down through a frame's children, shifting
 * the coordinates at each level. A parent must be bound before its children, which may take their
 * size from it. Only children are owned: a frame deletes them.
 */
#include "output/instances/InRepObj.h"

#include "output/instances/PropertyDrawing.h"

#include "layout/model/AtFrame.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"

#include "Exceptions.h"
#include "GdiDC.h"
#include "GdiObjects.h"
#include "MFCArchive.h"
#include "ArchiveMode.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>

IMPLEMENT_SERIAL(InRepObj, ZelObject, 0)
IMPLEMENT_SERIAL(InFrame, InRepObj, 0)

namespace {

// The button-face grey of the hatch over hidden objects.
constexpr COLORREF kHiddenHatchColour = RGB(0x80, 0x80, 0x80);

// The right and bottom edges lie outside: in a rectangle from 0 to 10, 9 is inside and 10 is not,
// so two neighbours sharing an edge never both claim a point.
bool InRect(const RECT& rect, const POINT& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

InFrame* ParentFrame(const InRepObj& instance) {
    return instance.GetParent() != nullptr ? instance.GetParent()->AsFrame() : nullptr;
}

// Rectangles that are apart or only touch give all zeros, and zeros met with anything give zeros
// again, so a chain of intersections can be tested for emptiness at its end.
RECT Intersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
    return r;
}

}  // namespace

InRepObj::InRepObj() = default;

InRepObj::InRepObj(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) {
    // Not the virtual call of a kind: a kind's constructor binds its own part.
    InRepObj::Init(pDC, pObject, position, dwKey, pParent);
}

InRepObj::~InRepObj() = default;

// ---- binding ----

void InRepObj::Init(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) {
    m_pObject = pObject;
    m_pParent = pParent;
    m_position = position;
    m_dwKey = dwKey;
    m_bHidden = FALSE;
    DWORD row = dwKey;
    m_pBorder = &pObject->GetBorder(&row, TRUE);
    m_pPattern = pObject->HasBackground() ? &pObject->GetPattern(&row, TRUE) : nullptr;
    m_bRepeatedValue = FALSE;
    m_size = pObject->GetSize();

    if (pParent != nullptr) {
        // Only an instance with a parent can be hidden or sized by it; a page root keeps the FALSE
        // and the layout size set above.
        m_bHidden = pObject->IsHidden() || pObject->IsConditionallyHidden(&row);
        const SIZE room = pParent->GetClientSize();
        // A list parent's content width (widen-to-content, mode 4) is the
        // list instance's business; every other parent gives its client width.
        const int horizontal = pObject->GetHorizontalMode();
        // The width is also written to the layout object, which is shared between rows, so binding
        // one instance changes the layout's own size.
        if (horizontal == SIZE_MODE_PARENT || horizontal == SIZE_MODE_CLIENT_WIDTH) {
            m_position.x = 0;
            m_size.cx = room.cx;
            pObject->SetWidthOnly(room.cx);
        }
        if (pObject->GetVerticalMode() == SIZE_MODE_PARENT) {
            m_position.y = 0;
            m_size.cy = room.cy;
            pObject->SetHeightOnly(room.cy);
        }
    }

    m_insets = RECT{0, 0, 0, 0};
    if (m_pBorder != nullptr && pDC != nullptr) {
        // The border shrinks a copy of the bounds and the differences become the insets. At x 100
        // and width 500, an inner rectangle from 103 to 597 gives 3 on the left and 100 + 500 -
        // 597 = 3 on the right. Position and size must be final by now.
        RECT inner{m_position.x, m_position.y, m_position.x + m_size.cx, m_position.y + m_size.cy};
        InsetByBorder(*m_pBorder, *pDC, inner);
        m_insets = RECT{inner.left - m_position.x, inner.top - m_position.y, m_position.x + m_size.cx - inner.right,
                        m_position.y + m_size.cy - inner.bottom};
    }
}

// Sets the same members as Init, from a border and pattern found earlier. It evaluates no
// condition, hidden state or parent-given size, so it is right only for an object that has none of
// these. A member added to Init has to be set here too.
void InRepObj::BindUnconditioned(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent,
                                 const AtBorder* pBorder, const AtPattrn* pPattern, bool bBorderWidth) {
    m_pObject = pObject;
    m_pParent = pParent;
    m_position = position;
    m_dwKey = dwKey;
    m_bHidden = FALSE;
    m_pBorder = pBorder;
    m_pPattern = pPattern;
    m_bRepeatedValue = FALSE;
    m_size = pObject->GetSize();
    m_insets = RECT{0, 0, 0, 0};
    if (bBorderWidth && m_pBorder != nullptr && pDC != nullptr) {
        // The border's device widths round differently at each place.
        RECT inner{m_position.x, m_position.y, m_position.x + m_size.cx, m_position.y + m_size.cy};
        InsetByBorder(*m_pBorder, *pDC, inner);
        m_insets = RECT{inner.left - m_position.x, inner.top - m_position.y, m_position.x + m_size.cx - inner.right,
                        m_position.y + m_size.cy - inner.bottom};
    }
}

// ---- drawing ----

BOOL InRepObj::Draw(CDC* pDC) {
    const RECT own = GetBounds();
    // A metafile has no visible area to test against, so everything is recorded into it; on other
    // DCs an instance outside the clipping is skipped, with its children, and FALSE tells so.
    if (!pDC->IsMetafile() && !pDC->RectVisible(own)) return FALSE;
    DrawBackground(pDC);
    DrawInterior(pDC);
    if (m_pBorder != nullptr) DrawBorder(pDC);
    if (m_bHidden) {
        // Without raster operations: the grey diagonal cross hatch drawn
        // transparently over what the instance drew, no outline, so that
        // the hidden object's content stays readable under it.
        const CBrush hatch = CBrush::Hatch(HS_DIAGCROSS, kHiddenHatchColour);
        const CPen noPen(PS_NULL, 0, 0);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const CBrush* pOldBrush = pDC->SelectObject(&hatch);
        const CPen* pOldPen = pDC->SelectObject(&noPen);
        pDC->Rectangle(own);
        // The old pen and brush go back before the local ones are destroyed, since a GDI object
        // must not be deleted while a DC has it selected.
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
        pDC->SetBkMode(oldMode);
    }
    return TRUE;
}

void InRepObj::DrawInterior(CDC* pDC) {
    if (m_pObject != nullptr) m_pObject->AdjustInstance(pDC, m_position, m_size, m_dwKey);
}

void InRepObj::DrawBackground(CDC* pDC) {
    if (m_pPattern == nullptr) return;
    const CPoint origin = pDC->GetViewportOrg();
    DrawPattern(*pDC, *m_pPattern, GetBounds(), origin.x, origin.y);
}

void InRepObj::DrawBorder(CDC* pDC) {
    IReportViewState* pView = GetReportView();
    const BOOL bOutline = pView != nullptr && pView->IsShowingGuides();
    const CString label = bOutline ? GetOutlineLabel() : CString();
    ::DrawBorder(*pDC, *m_pBorder, GetBounds(), bOutline, bOutline ? static_cast<const char*>(label) : nullptr);
}

CString InRepObj::GetOutlineLabel() const {
    if (m_pObject == nullptr) return CString();
    // The report's data frame says so before its name.
    AtRepObj* pReport = m_pObject->GetReportFrame();
    const bool bDataFrame = pReport != nullptr && static_cast<AtRepObj*>(pReport->GetDataFrame()) == m_pObject;
    CString label = bDataFrame ? CString(ZelGetString(IDS_DATA_FRAME_LABEL)) : CString();
    label += m_pObject->GetName();
    return label;
}

// ---- finding and hit testing ----

InRepObj* InRepObj::FindInstance(const AtRepObj* pObject, DWORD dwKey) {
    return pObject == m_pObject && dwKey == m_dwKey ? this : nullptr;
}

void InRepObj::CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list) {
    if (IsInstanceOf(pObject)) list.push_back(this);
}

InRepObj* InRepObj::HitTest(const POINT& point) { return InRect(GetBounds(), point) ? this : nullptr; }

void InRepObj::CollectInstances(std::vector<InRepObj*>& list) { list.push_back(this); }

BOOL InRepObj::OnLButtonDown(IInstanceSelection& selection, const POINT& point) {
    if (!InRect(GetBounds(), point)) return FALSE;
    AtFrame* pLayoutParent = m_pObject->GetParent();
    if (pLayoutParent != nullptr && pLayoutParent->IsListFrame() && m_pParent != nullptr &&
        m_pParent->IsFormInstance()) {
        m_pObject->SelectRelated(selection, FALSE);
    } else {
        selection.AddInstance(m_pObject, m_dwKey);
    }
    return TRUE;
}

// A band selects what it reaches but not what surrounds it. For an instance from 0 to 100 on both
// axes, a band from 80 to 120 meets it in 80 to 100 and selects it; a band from 20 to 40 meets it
// in 20 to 40, which is the band itself, and does not. Dragging inside a frame thus leaves the
// frame out.
BOOL InRepObj::OnSelect(IInstanceSelection& selection, const RECT& band) {
    m_pObject->SetSingleSelection(FALSE);
    const RECT met = Intersection(GetBounds(), band);
    const bool bEmpty = met.left >= met.right || met.top >= met.bottom;
    const bool bBandInside = met.left == band.left && met.top == band.top && met.right == band.right &&
                             met.bottom == band.bottom;
    if (bEmpty || bBandInside) return FALSE;
    selection.AddInstance(m_pObject, m_dwKey);
    return TRUE;
}

void InRepObj::GetChildArray(std::vector<InRepObj*>& children) { children.clear(); }

// No shift by default. Drawing, GetPagePosition and GetAbsoluteRect all add what this gives, so
// they stay in step.
void InRepObj::MapChildPosition(const InRepObj*, POINT&) const {}

BOOL InRepObj::ContainsPoint(const POINT& point) { return InRect(GetBounds(), point); }

BOOL InRepObj::GetPointCursor(const POINT& point, UINT&) { return ContainsPoint(point); }

// The client area inside the border, not the outer bounds, in the parent's client coordinates.
void InRepObj::GetRect(RECT& rect) const {
    const POINT origin = GetClientOrigin();
    const SIZE size = GetClientSize();
    rect = RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
}

IReportViewState* InRepObj::GetReportView() const {
    return m_pObject != nullptr ? m_pObject->GetReportView() : nullptr;
}

ReportQueryMediator* InRepObj::FindQueryMediator() const {
    return m_pObject != nullptr ? m_pObject->FindQueryMediator() : nullptr;
}

// ---- geometry and mapping ----

RECT InRepObj::GetBounds() const {
    return RECT{m_position.x, m_position.y, m_position.x + m_size.cx, m_position.y + m_size.cy};
}

POINT InRepObj::GetClientOrigin() const { return POINT{m_position.x + m_insets.left, m_position.y + m_insets.top}; }

SIZE InRepObj::GetClientSize() const {
    return SIZE{m_size.cx - m_insets.left - m_insets.right, m_size.cy - m_insets.top - m_insets.bottom};
}

void InRepObj::AddClientOrigin(POINT& point) const {
    const POINT origin = GetClientOrigin();
    point.x += origin.x;
    point.y += origin.y;
}

void InRepObj::OffsetByClientOrigin(RECT& rect) const {
    const POINT origin = GetClientOrigin();
    rect.left += origin.x;
    rect.right += origin.x;
    rect.top += origin.y;
    rect.bottom += origin.y;
}

// Adds each ancestor's client origin on the way up, the root's included. An instance at (10, 20)
// in a frame at (100, 200) with insets of 3, itself in a page at (0, 0) without insets, gives
// (113, 223).
POINT InRepObj::GetPagePosition() const {
    POINT point = m_position;
    const InRepObj* pChild = this;
    for (const InRepObj* pParent = m_pParent; pParent != nullptr; pChild = pParent, pParent = pParent->m_pParent) {
        pParent->AddClientOrigin(point);
        pParent->MapChildPosition(pChild, point);
    }
    return point;
}

RECT InRepObj::GetPageRect() const {
    const POINT at = GetPagePosition();
    return RECT{at.x, at.y, at.x + m_size.cx, at.y + m_size.cy};
}

RECT InRepObj::GetPageClientRect() const {
    RECT rect = GetPageRect();
    rect.left += m_insets.left;
    rect.top += m_insets.top;
    rect.right -= m_insets.right;
    rect.bottom -= m_insets.bottom;
    return rect;
}

RECT InRepObj::GetClippedRect() const {
    RECT rect = GetPageClientRect();
    if (m_pParent != nullptr) rect = Intersection(rect, m_pParent->GetClippedRect());
    return rect;
}

void InRepObj::ToPagePoint(POINT& point) const {
    const POINT at = GetPagePosition();
    point.x += at.x + m_insets.left;
    point.y += at.y + m_insets.top;
}

// Goes up one level only and leaves out the parent's client origin, so the result is in the
// parent's client coordinates; GetPageRect gives page coordinates.
RECT InRepObj::GetAbsoluteRect() const {
    POINT at = m_position;
    if (m_pParent != nullptr) m_pParent->MapChildPosition(this, at);
    return RECT{at.x, at.y, at.x + m_size.cx, at.y + m_size.cy};
}

void InRepObj::MapRectOrigin(RECT& rect) const {
    POINT origin{rect.left, rect.top};
    ToPagePoint(origin);
    rect = RECT{origin.x, origin.y, origin.x + (rect.right - rect.left), origin.y + (rect.bottom - rect.top)};
}

// Null means either that no level shows the object or that the one that does is the root.
InRepObj* InRepObj::FindOwnerAbove(const AtRepObj* pObject) const {
    for (const InRepObj* pLevel = this; pLevel != nullptr; pLevel = pLevel->m_pParent) {
        if (pLevel->m_pObject == pObject) return pLevel->m_pParent;
    }
    return nullptr;
}

// The search starts with this instance. rOffset grows by the client origin of each level passed,
// but not by that of the match, so a match at once leaves it unchanged; when nothing matches it
// has grown by all levels.
InRepObj* InRepObj::FindAncestorOf(const std::vector<const AtRepObj*>& objects, POINT& rOffset) {
    for (InRepObj* pLevel = this; pLevel != nullptr; pLevel = pLevel->m_pParent) {
        if (std::find(objects.begin(), objects.end(), pLevel->m_pObject) != objects.end()) return pLevel;
        pLevel->AddClientOrigin(rOffset);
    }
    return nullptr;
}

// ---- the picture of an instance ----

bool InRepObj::SaveAsImage(const std::string& path) {
    const SIZE client = GetClientSize();
    const POINT position = m_position;
    // Drawn at the image's corner instead of its place on the page; the position is put back
    // before the file is written, so a failing WritePng does not affect it.
    m_position = POINT{0, 0};

    // The client size in screen pixels (the 0.1 mm of the screen).
    std::unique_ptr<CDC> pScreen = CDC::CreateScreenInformation();
    pScreen->SetMapMode(MM_LOMETRIC);
    SIZE device = client;
    pScreen->LPtoDP(&device);
    const int width = std::max(1, std::abs(static_cast<int>(device.cx)));
    const int height = std::max(1, std::abs(static_cast<int>(device.cy)));

    std::unique_ptr<CDC> pImage = CDC::CreateImage(width, height, pScreen->GetDeviceCaps(LOGPIXELSX));
    SetTenthMillimetreMapping(*pImage);
    Draw(pImage.get());
    m_position = position;
    return pImage->WritePng(path);
}

// ---- stored form ----

void InRepObj::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    SerializeInstance(ar);
}

void InRepObj::SerializeInstance(MFCArchive& ar) {
    if (ar.IsStoring()) {
        // In a shared copy the three references are plain addresses, good only in this process
        // while the layout exists. Otherwise they go through the archive as objects.
        // LoadReferences has to run in the same mode and use the same order: object, pattern,
        // border.
        if (GetArchiveMode() == ZEL_ARCHIVE_COPY_SHARED_REFS) {
            ar.WriteRawPointer(m_pObject);
            ar.WriteRawPointer(m_pPattern);
            ar.WriteRawPointer(m_pBorder);
        } else {
            ar.WriteObject(m_pObject);
            ar.WriteObject(m_pPattern);
            ar.WriteObject(m_pBorder);
        }
        ar.WriteDWord(static_cast<LONG>(m_position.x));
        ar.WriteDWord(static_cast<LONG>(m_position.y));
        ar.WriteDWord(static_cast<LONG>(m_size.cx));
        ar.WriteDWord(static_cast<LONG>(m_size.cy));
        ar.WriteDWord(static_cast<DWORD>(m_dwKey));
        ar.WriteDWord(static_cast<LONG>(m_insets.left));
        ar.WriteDWord(static_cast<LONG>(m_insets.top));
        ar.WriteDWord(static_cast<LONG>(m_insets.right));
        ar.WriteDWord(static_cast<LONG>(m_insets.bottom));
        ar.WriteUInt16(m_bHidden ? 1u : 0u);
        ar.WriteUInt16(m_bRepeatedValue ? 1u : 0u);
        return;
    }
    LoadReferences(ar);
    // In stored order: x, y, width, height, key, then the insets left, top, right, bottom. The key
    // passes through a signed LONG, and the cast back restores it: 0xFFFFFFFF is read as -1 and
    // becomes 0xFFFFFFFF again.
    LONG values[9] = {};
    for (LONG& value : values) ar.ReadDWord(value);
    const UINT hidden = ar.ReadUInt16();
    const UINT repeated = ar.ReadUInt16();
    m_position = POINT{values[0], values[1]};
    m_size = SIZE{values[2], values[3]};
    m_dwKey = static_cast<DWORD>(values[4]);
    m_insets = RECT{values[5], values[6], values[7], values[8]};
    m_bHidden = hidden != 0;
    m_bRepeatedValue = repeated != 0;
    // The parent is not stored; AddChild sets it when the instance is put into a frame again.
    m_pParent = nullptr;
}

void InRepObj::LoadReferences(MFCArchive& ar) {
    if (GetArchiveMode() == ZEL_ARCHIVE_COPY_SHARED_REFS) {
        m_pObject = static_cast<AtRepObj*>(ar.ReadRawPointer());
        m_pPattern = static_cast<const AtPattrn*>(ar.ReadRawPointer());
        m_pBorder = static_cast<const AtBorder*>(ar.ReadRawPointer());
        return;
    }
    // Each must name an object the layout read before: an instance owns
    // none of them, so one it would make would be nobody's.
    auto readShared = [&ar](const CRuntimeClass* pKind) -> CObject* {
        BOOL bCreated = FALSE;
        CObject* pObject = ar.ReadSharedObject(pKind, bCreated);
        if (bCreated) {
            // Taken out of the archive's table before it is deleted, so that the table is not left
            // with a pointer to freed memory.
            ar.ForgetObject(pObject);
            delete pObject;
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        return pObject;
    };
    AtRepObj* pObject = static_cast<AtRepObj*>(readShared(RUNTIME_CLASS(AtRepObj)));
    const AtPattrn* pPattern = static_cast<const AtPattrn*>(readShared(RUNTIME_CLASS(AtPattrn)));
    const AtBorder* pBorder = static_cast<const AtBorder*>(readShared(RUNTIME_CLASS(AtBorder)));
    m_pObject = pObject;
    m_pPattern = pPattern;
    m_pBorder = pBorder;
}

// ---- InFrame ----

InFrame::~InFrame() {
    for (InRepObj* pChild : m_children) delete pChild;
}

void InFrame::Serialize(MFCArchive& ar) {
    InRepObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteUInt16(m_bMoreDown ? 1u : 0u);
        ar.WriteUInt16(m_bMoreAcross ? 1u : 0u);
        return;
    }
    const UINT down = ar.ReadUInt16();
    const UINT across = ar.ReadUInt16();
    m_bMoreDown = down != 0;
    m_bMoreAcross = across != 0;
}

// The frame owns the child from here on, so it must come from new and belong to no other frame.
// The order of adding is the drawing order: later children lie on top.
void InFrame::AddChild(InRepObj* pChild) {
    pChild->SetParent(this);
    m_children.push_back(pChild);
}

InRepObj* InFrame::FindInstance(const AtRepObj* pObject, DWORD dwKey) {
    if (InRepObj* pFound = InRepObj::FindInstance(pObject, dwKey)) return pFound;
    for (InRepObj* pChild : m_children) {
        if (InRepObj* pFound = pChild->FindInstance(pObject, dwKey)) return pFound;
    }
    return nullptr;
}

void InFrame::CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list) {
    // Does not look inside a match, so an instance of the object nested in another is not listed.
    if (IsInstanceOf(pObject)) {
        list.push_back(this);
        return;
    }
    for (InRepObj* pChild : m_children) pChild->CollectInstancesOf(pObject, list);
}

InRepObj* InFrame::HitTest(const POINT& point) {
    if (!InRect(GetBounds(), point)) return nullptr;
    POINT client = point;
    ToClientPoint(client);
    // Backwards, so that of two overlapping children the one drawn last, on top, is hit. The frame
    // itself answers for its gaps and border.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if (InRepObj* pHit = (*it)->HitTest(client)) return pHit;
    }
    return this;
}

void InFrame::CollectInstances(std::vector<InRepObj*>& list) {
    list.push_back(this);
    for (InRepObj* pChild : m_children) pChild->CollectInstances(list);
}

void InFrame::GetChildArray(std::vector<InRepObj*>& children) { children = m_children; }

// Asks the children alone: a point on none of them is FALSE here, though HitTest would answer with
// the frame if the point is within its bounds.
BOOL InFrame::ContainsPoint(const POINT& point) {
    POINT client = point;
    ToClientPoint(client);
    for (InRepObj* pChild : m_children) {
        if (pChild->ContainsPoint(client)) return TRUE;
    }
    return FALSE;
}

BOOL InFrame::GetPointCursor(const POINT& point, UINT& rnCursor) {
    POINT client = point;
    ToClientPoint(client);
    BOOL bInside = FALSE;
    for (InRepObj* pChild : m_children) {
        // A child may hold the point without changing the cursor; the search then goes on, and the
        // first child to change it ends it.
        const UINT nBefore = rnCursor;
        if (!pChild->GetPointCursor(client, rnCursor)) continue;
        bInside = TRUE;
        if (rnCursor != nBefore) break;
    }
    return bInside;
}

void InFrame::DrawInterior(CDC* pDC) {
    InRepObj::DrawInterior(pDC);
    const POINT origin = GetClientOrigin();
    for (InRepObj* pChild : m_children) {
        // Moving the window origin by the negative offset puts the child's (0, 0) on the frame's
        // client origin: with that at (103, 203) and no shift from MapChildPosition, the origin
        // moves by (-103, -203).
        POINT at{0, 0};
        MapChildPosition(pChild, at);
        // The child's coordinates are this frame's client coordinates.
        const CPoint oldOrigin = pDC->OffsetWindowOrg(-(origin.x + at.x), -(origin.y + at.y));
        pChild->Draw(pDC);
        pDC->SetWindowOrg(oldOrigin.x, oldOrigin.y);
    }
}

InFrame* InFrame::LocateAt(const POINT& point, POINT& rClientPoint, BOOL bAdjust) {
    RECT own = GetBounds();
    // A parent frame may change the rectangle before the test, through AdjustClientRect, which by
    // default leaves it alone. rClientPoint is written only on a hit.
    if (bAdjust && ParentFrame(*this) != nullptr) ParentFrame(*this)->AdjustClientRect(own, this);
    if (!InRect(own, point)) return nullptr;
    rClientPoint = point;
    ToClientPoint(rClientPoint);
    return this;
}

// Marks this frame and each frame above it, and returns the topmost one reached; the climb ends
// where the parent is missing or is no frame.
InRepObj* InFrame::SetMoreDown() {
    m_bMoreDown = TRUE;
    InFrame* pParent = ParentFrame(*this);
    return pParent != nullptr ? pParent->SetMoreDown() : this;
}

InRepObj* InFrame::SetMoreAcross() {
    m_bMoreAcross = TRUE;
    InFrame* pParent = ParentFrame(*this);
    return pParent != nullptr ? pParent->SetMoreAcross() : this;
}

void InFrame::AdjustClientRect(RECT&, const InRepObj*) {}

// A plain frame knows no rows and passes the question up, as the next two methods do. At the top
// the answer is FALSE and the key is left untouched.
BOOL InFrame::GetRowKey(DWORD& rdwKey) {
    InFrame* pParent = ParentFrame(*this);
    return pParent != nullptr ? pParent->GetRowKey(rdwKey) : FALSE;
}

BOOL InFrame::GetRowAfter(DWORD dwKey, DWORD& rdwAfter) {
    InFrame* pParent = ParentFrame(*this);
    return pParent != nullptr ? pParent->GetRowAfter(dwKey, rdwAfter) : FALSE;
}

BOOL InFrame::GetRowBefore(DWORD dwKey, DWORD& rdwBefore) {
    InFrame* pParent = ParentFrame(*this);
    return pParent != nullptr ? pParent->GetRowBefore(dwKey, rdwBefore) : FALSE;
}

BOOL InFrame::HasMore(int nDirection) const {
    if (nDirection == 1) return m_bMoreDown;
    if (nDirection == 2) return m_bMoreAcross;
    return FALSE;
}

void InFrame::ToClientPoint(POINT& point) const {
    const POINT origin = GetClientOrigin();
    point.x -= origin.x;
    point.y -= origin.y;
}

void InFrame::ToClientRect(RECT& rect) const {
    const POINT origin = GetClientOrigin();
    rect.left -= origin.x;
    rect.right -= origin.x;
    rect.top -= origin.y;
    rect.bottom -= origin.y;
}

// The inverse of ToPagePoint. With the frame at page position (113, 223) and insets of 3, page
// point (120, 230) becomes (4, 4).
void InFrame::FromPagePoint(POINT& point) const {
    const POINT at = GetPagePosition();
    point.x -= at.x + GetInsets().left;
    point.y -= at.y + GetInsets().top;
}

void InFrame::FromPageRect(RECT& rect) const {
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    FromPagePoint(topLeft);
    FromPagePoint(bottomRight);
    rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}
