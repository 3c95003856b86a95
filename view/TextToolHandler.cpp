/*
 * Runs the text tool, which either opens the editor on a text already on the page or places a new
 * text frame and opens the editor in it. Mouse moves record whether the pointer is over text, and
 * the button handlers choose between the two paths by that flag, leaving placement to DropHdlr.
 * Both paths end in BeginEdit, which moves m_state from placing to editing or, on failure, to
 * ended. The destructor closes an editor that is still open.
 */
#include "view/TextToolHandler.h"

#include "view/ReportViewInput.h"

#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(TFTextHdlr, DropHdlr)

namespace {

// The width of a clicked-in text frame; its height is one line of its font
// and a little room.
constexpr int kClickedTextWidth = 500;
constexpr int kLineRoom = 5;

// The frame starts with no size; OnLeftClick sets one before placing it, and after a drag
// EditPlacedText applies the band's.
std::vector<std::unique_ptr<AtRepObj>> NewTextFrame() {
    std::vector<std::unique_ptr<AtRepObj>> objects;
    objects.push_back(std::make_unique<AtTextFr>(SIZE{0, 0}));
    return objects;
}

// Measures with the frame's own font, or with the font already in the DC if none is resolved. The
// old font goes back before the view's DC is released. A height of 40 with external leading 2
// gives 47.
int LineHeight(ReportViewInput& view, AtTextFr& frame) {
    CDC& dc = view.View().GetViewDC();
    LOGFONT logFont{};
    int nPointSize = 0;
    COLORREF colour = 0;
    DWORD dwKey = 0;
    const auto* pFont = static_cast<const CFont*>(frame.ResolveRowFormat(&dc, &logFont, &nPointSize, &colour, &dwKey, TRUE));
    const CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    if (pOld != nullptr) dc.SelectObject(pOld);
    view.View().ReleaseViewDC();
    return metrics.tmHeight + metrics.tmExternalLeading + kLineRoom;
}

}  // namespace

TFTextHdlr::TFTextHdlr(ReportViewInput& view) : DropHdlr(view, kInsertTextFrame, NewTextFrame(), kCursorTextFrame) {}

TFTextHdlr::~TFTextHdlr() {
    // A failed BeginEdit clears m_pEdited, so the null test keeps EndTextEdit from running for an
    // editor that never opened.
    if ((m_state == kEditing || m_state == kEnded) && m_pEdited != nullptr && m_pEditView != nullptr)
        m_pEditView->EndTextEdit(*m_pEdited);
}

// Returns null when there is no current page, nothing lies at the point, or the instance hit is
// not a text.
InRepObj* TFTextHdlr::TextInstanceAt(ReportViewInput& view, CPoint point) {
    InRepFr* pPage = view.GetCurrentPageInstance();
    if (pPage == nullptr) return nullptr;
    POINT client{};
    InFrame* pFrame = pPage->LocateAt(view.ToLogical(point), client, FALSE);
    if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(InTextFr))) return nullptr;
    return pFrame;
}

int TFTextHdlr::OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) {
    // The editor takes the mouse while it is open.
    if (m_state == kEditing || m_state == kEnded) return 0;
    // The cursor and both button handlers rely on this flag, so it must be refreshed before the
    // base class handles the move.
    m_bOverText = TextInstanceAt(view, point) != nullptr;
    return DropHdlr::OnMouseMove(view, nFlags, point);
}

int TFTextHdlr::OnSetCursor(ReportViewInput& view, CPoint point) {
    // The order of the tests matters: a point where nothing can be placed wins over every other
    // state, unless a left drag is under way.
    if (!CanPlaceAtCurrentPoint(view) && !m_bLeftDrag) view.Window().SetCursor(kCursorCannotPlace);
    else if (m_state != kPlacing) view.Window().SetCursor(kCursorArrow);
    else if (m_bOverText) view.Window().SetCursor(kCursorIBeam);
    else view.Window().SetCursor(kCursorTextFrame);
    (void)point;
    return 0;
}

int TFTextHdlr::OnLButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) {
    if (m_state == kEditing) return 0;
    if (m_bOverText) {
        EditTextAt(view, point);
        return 0;
    }
    return DropHdlr::OnLButtonDown(view, nFlags, point);
}

int TFTextHdlr::OnLButtonUp(ReportViewInput& view, UINT nFlags, CPoint point) {
    // The press opened the editor already.
    if (m_state != kPlacing) return 0;
    if (!m_bOverText) return DropHdlr::OnLButtonUp(view, nFlags, point);
    // Still placing at the release means the press did not open an editor; the pointer came onto
    // text afterwards. The drag is dropped and that text is edited instead.
    CancelTracking(view);
    EditTextAt(view, point);
    return 0;
}

bool TFTextHdlr::BeginEdit(ReportViewInput& view, InRepObj& instance) {
    m_pEditView = &view;
    m_pEdited = &instance;
    // Capture is given up before the editor opens, since the editor takes the mouse from then on.
    if (view.Window().HasCapture()) view.Window().ReleaseCapture();
    if (!view.BeginTextEdit(instance)) {
        m_state = kEnded;
        m_pEdited = nullptr;
        return false;
    }
    m_state = kEditing;
    view.Window().UpdateFormatBar(false);
    return true;
}

void TFTextHdlr::EditTextAt(ReportViewInput& view, CPoint point) {
    // The instance is looked up afresh at the point, and finding none ends the tool's work. The
    // objects to be placed are let go only once the editor has opened.
    ReleaseTarget(view);
    InRepObj* pInstance = TextInstanceAt(view, point);
    if (pInstance == nullptr) {
        m_state = kEnded;
        return;
    }
    if (BeginEdit(view, *pInstance)) LetGoOfObjects();  // nothing is placed
}

void TFTextHdlr::OnLeftClick(ReportViewInput& view, UINT nFlags) {
    if (!CanPlaceAtCurrentPoint(view) && !m_bLeftDrag) {
        view.OnSelectTool();
        return;
    }
    if (GetObjectCount() == 0) return;
    // The pointer is taken before the base class places the object, as EditPlacedText needs it
    // afterwards to find the frame in the report.
    auto* pFrame = static_cast<AtTextFr*>(GetObjectAt(0));
    pFrame->SetMultiLine(FALSE);
    const SIZE size{kClickedTextWidth, LineHeight(view, *pFrame)};
    pFrame->SetSize(size);
    DropHdlr::OnLeftClick(view, nFlags);
    // Its size follows its text from then on.
    if (EditPlacedText(view, pFrame, size)) {
        // Set only after the editor has opened; a frame that was refused must not be touched
        // through this pointer.
        pFrame->SetHorizontalMode(2);
        pFrame->SetVerticalMode(2);
    }
}

void TFTextHdlr::OnLeftDragRect(ReportViewInput& view, UINT nFlags) {
    if (GetObjectCount() == 0) return;
    auto* pFrame = static_cast<AtTextFr*>(GetObjectAt(0));
    // Unlike a clicked frame, a dragged one keeps the size of the band, and its sizing modes and
    // multi-line setting are left alone.
    const SIZE size{Band().Width(), Band().Height()};
    DropHdlr::OnLeftDragRect(view, nFlags);
    EditPlacedText(view, pFrame, size);
}

// Returns true only when the editor opened on the placed frame. Callers may use pFrame afterwards
// only in that case.
bool TFTextHdlr::EditPlacedText(ReportViewInput& view, AtTextFr* pFrame, SIZE size) {
    // A frame the report refused was deleted: only its address is compared.
    CObList objects;
    view.View().Report().CollectObjects(objects);
    if (objects.Find(pFrame) == nullptr) {
        m_state = kEnded;
        view.OnSelectTool();
        return false;
    }
    // Joining its parent sized it by the parent's kind: it gets the size
    // it was placed with, and the page its instance.
    pFrame->SetSize(size);
    // The rebuild must come before the search below, which looks for the new frame's instance on
    // the current page.
    view.UpdateAllViews(kHintRebuild);
    InRepFr* pPage = view.GetCurrentPageInstance();
    std::vector<InRepObj*> instances;
    if (pPage != nullptr) pPage->CollectInstancesOf(pFrame, instances);
    // A frame can have several instances on the page; the first text instance is the one edited.
    for (InRepObj* pInstance : instances) {
        if (!pInstance->IsKindOf(RUNTIME_CLASS(InTextFr))) continue;
        return BeginEdit(view, *pInstance);
    }
    // The frame stays in the report, but the current page shows no text instance of it, so the
    // selection tool takes over without an editor.
    m_state = kNotFound;
    view.OnSelectTool();
    return false;
}
