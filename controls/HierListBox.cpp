/*
 * Shows a HierListModel in a wxVListBox and keeps the two selections in step. A user's click
 * changes the window's selection first, and TryBefore copies it into the model before the dialog's
 * handlers run; changes made by the model come back through EntriesChanged and NotifySelChange,
 * which overwrite the window's selection. The mouse handlers share the press state to tell a click
 * from a drag, and a drag asks the drop handler of the list under the pointer. The default image
 * strip is drawn here too.
 */
#include "HierListBox.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "TransparentBitmaps.h"
#include "controls/model/MetaListModels.h"

namespace {

// ---- the image strip -------------------------------------------------------------------

constexpr int kCellWidth = HierListModel::kImageWidth;
constexpr int kCellHeight = HierListModel::kItemHeight;

void Table(wxDC& dc, int x, int y, int w, int h) {
    dc.SetPen(wxPen(wxColour(0, 0, 128)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(x, y, w, h);
    dc.SetBrush(wxBrush(wxColour(0, 0, 128)));
    dc.DrawRectangle(x, y, w, 3);
    // The lines start below the 3-pixel header and stop short of the border: with y = 2 and h = 12
    // they fall at 7 and 10.
    for (int row = y + 5; row < y + h - 1; row += 3) dc.DrawLine(x + 1, row, x + w - 1, row);
    dc.DrawLine(x + w / 2, y + 3, x + w / 2, y + h - 1);
}

void Folder(wxDC& dc, const wxColour& colour) {
    dc.SetPen(wxPen(wxColour(96, 64, 0)));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(4, 3, 7, 3);
    dc.DrawRectangle(4, 5, 16, 9);
}

void Person(wxDC& dc, int x, const wxColour& colour) {
    dc.SetPen(wxPen(wxColour(64, 32, 0)));
    dc.SetBrush(wxBrush(colour));
    dc.DrawEllipse(x + 3, 1, 7, 7);
    dc.DrawRoundedRectangle(x, 8, 13, 7, 3);
}

// Coordinates are relative to the cell, as MakeStrip moves the origin. The marks fill only a
// corner or a line of their cell, so that they can lie over another picture without hiding it. A
// cell with no case stays plain background.
void DrawCell(wxDC& dc, int cell) {
    switch (cell) {
        case kCellDatabase:
            dc.SetPen(wxPen(wxColour(96, 96, 0)));
            dc.SetBrush(wxBrush(wxColour(230, 200, 60)));
            dc.DrawRectangle(6, 4, 12, 9);
            dc.DrawEllipse(6, 10, 12, 5);
            dc.DrawEllipse(6, 1, 12, 5);
            break;
        case kCellUserClassMark:
            dc.SetPen(wxPen(wxColour(0, 96, 0)));
            dc.SetBrush(wxBrush(wxColour(0, 160, 0)));
            dc.DrawRectangle(17, 0, 6, 6);
            break;
        case kCellLevel: Folder(dc, wxColour(240, 210, 100)); break;
        case kCellTable: Table(dc, 4, 2, 16, 12); break;
        case kCellJoinedWithCondition:
        case kCellJoinedWithoutCondition:
            Table(dc, 1, 1, 9, 8);
            Table(dc, 14, 7, 9, 8);
            // The joining line is solid for a join with a condition and dotted for one without.
            dc.SetPen(wxPen(wxColour(192, 0, 0), 1, cell == kCellJoinedWithCondition ? wxPENSTYLE_SOLID : wxPENSTYLE_DOT));
            dc.DrawLine(10, 5, 14, 11);
            break;
        case kCellKeyMark:
            dc.SetPen(wxPen(wxColour(128, 96, 0)));
            dc.SetBrush(wxBrush(wxColour(255, 220, 0)));
            dc.DrawEllipse(0, 9, 6, 6);
            dc.DrawLine(6, 12, 11, 12);
            break;
        case kCellDeniedMark:
            dc.SetPen(wxPen(wxColour(220, 0, 0), 2));
            dc.DrawLine(15, 8, 22, 15);
            dc.DrawLine(22, 8, 15, 15);
            break;
        case kCellTableNotFoundMark:
        case kCellNodeNotFoundMark:
            dc.SetPen(wxPen(wxColour(220, 0, 0), 2));
            dc.DrawLine(3, 14, 21, 2);
            break;
        case kCellColumn:
        case kCellValue:
            dc.SetPen(wxPen(wxColour(0, 0, 128)));
            dc.SetBrush(wxBrush(wxColour(200, 220, 255)));
            dc.DrawRectangle(9, 1, 6, 14);
            break;
        case kCellFilterMark:
            dc.SetPen(wxPen(wxColour(0, 96, 160)));
            dc.SetBrush(wxBrush(wxColour(0, 160, 255)));
            {
                const wxPoint funnel[] = {{15, 8}, {23, 8}, {20, 12}, {20, 15}, {18, 15}, {18, 12}};
                dc.DrawPolygon(6, funnel);
            }
            break;
        case kCellSchemaLevel: Folder(dc, wxColour(150, 200, 240)); break;
        case kCellFileLevel:
            dc.SetPen(wxPen(wxColour(64, 64, 64)));
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(6, 1, 12, 14);
            dc.DrawLine(8, 5, 16, 5);
            dc.DrawLine(8, 8, 16, 8);
            break;
        case kCellCreatorClass: Person(dc, 5, wxColour(255, 200, 0)); break;
        case kCellParentClass:
            Person(dc, 9, wxColour(120, 170, 255));
            Person(dc, 2, wxColour(120, 170, 255));
            break;
        case kCellClosedParentMark:
            dc.SetPen(wxPen(wxColour(0, 0, 0)));
            dc.DrawLine(0, 3, 5, 3);
            dc.DrawLine(2, 1, 2, 6);
            break;
        case kCellLeafClass: Person(dc, 5, wxColour(120, 170, 255)); break;
        default: break;
    }
}

wxBitmap MakeStrip() {
    wxBitmap strip(kCellWidth * kHierListCellCount, kCellHeight, 24);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
    dc.Clear();
    for (int cell = 0; cell < kHierListCellCount; ++cell) {
        // Shifts the origin so that each picture draws from x = 0: with cells 24 wide, cell 2
        // lands at 48.
        dc.SetDeviceOrigin(cell * kCellWidth, 0);
        DrawCell(dc, cell);
    }
    dc.SelectObject(wxNullBitmap);
    return strip;
}

}  // namespace

const wxBitmap& HierListImageStrip() {
    // Made on the first call, not at program start, because bitmaps and DCs need the toolkit to be
    // running. Later calls share the same strip.
    static const wxBitmap strip = MakeStrip();
    return strip;
}

// ---- HierListBox -----------------------------------------------------------------------

HierListBox::HierListBox(wxWindow* pParent, wxWindowID id, std::unique_ptr<HierListModel> pModel,
                         const wxBitmap& strip, const wxPoint& pos, const wxSize& size)
    : wxVListBox(pParent, id, pos, size, (pModel->IsMultiSelect() ? wxLB_MULTIPLE : 0) | wxBORDER_SUNKEN),
      m_pModel(std::move(pModel)),
      m_strip(strip) {
    // The base class has already read pModel for the selection style; that works because bases are
    // initialised before members, so the pointer had not yet been moved from.
    m_pModel->SetView(this);
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // Leaving out Skip keeps the list box's own handling of space from changing the selection,
        // and no wxEVT_CHAR follows for the key.
        if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers()) m_pModel->OnChar(U' ');
        else event.Skip();
    });
    Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        const wxChar ch = event.GetUnicodeKey();
        if (ch != WXK_NONE && ch != U' ' && wxIsalnum(ch)) m_pModel->OnChar(static_cast<char32_t>(ch));
        else event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        m_pressed = true;
        m_pressPoint = event.GetPosition();
        m_pressIndex = VirtualHitTest(event.GetPosition().y);
        // A plain press on a selected entry of a list the user drags from
        // keeps the selection until the button comes up without a drag: the
        // press may begin dragging all of it.
        m_deferredClick = m_dragSource && m_pModel->IsMultiSelect() && m_pressIndex >= 0 &&
                          IsSelected(static_cast<size_t>(m_pressIndex)) && !event.HasAnyModifiers();
        // Without Skip the toolkit does not see the press, so it neither collapses the selection
        // nor sets the focus; the focus is therefore set here. OnLeftUp makes up for the click.
        if (m_deferredClick) SetFocus();
        else event.Skip();
    });
    // A second press soon after the first comes as a double click: it may
    // begin a drag as well.
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        m_pressed = true;
        m_pressPoint = event.GetPosition();
        m_pressIndex = VirtualHitTest(event.GetPosition().y);
        m_deferredClick = false;
        event.Skip();
    });
    Bind(wxEVT_MOTION, &HierListBox::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &HierListBox::OnLeftUp, this);
    // The toolkit requires a window that captures the mouse to handle the loss of the capture. The
    // drag ends without a drop.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(); });
}

// The model is told to forget the window first, so that it cannot call back into a view that is
// being destroyed.
HierListBox::~HierListBox() { m_pModel->SetView(nullptr); }

// Before any handler the dialog bound (those run latest bound first): the
// toolkit's selection into the model, so that the dialog reads the new
// one, and a double click opens or closes its entry; the dialog hears the
// double click of a leaf only.
bool HierListBox::TryBefore(wxEvent& event) {
    if (event.GetEventObject() == this) {
        // While NotifySelChange sends its own event, the selection came from the model and is
        // already shown, so it is not read back.
        if (event.GetEventType() == wxEVT_LISTBOX && !m_notifying) PullSelection();
        if (event.GetEventType() == wxEVT_LISTBOX_DCLICK) {
            PullSelection();
            if (m_pModel->OnDoubleClick()) return true;
        }
    }
    return wxVListBox::TryBefore(event);
}

// Asks the window about each index of the model, so the window's item count must match the
// model's; EntriesChanged sets it.
void HierListBox::PullSelection() {
    if (m_pModel->IsMultiSelect()) {
        for (int i = 0; i < m_pModel->GetCount(); ++i) m_pModel->SetSel(i, IsSelected(static_cast<size_t>(i)));
    } else {
        m_pModel->SetCurSel(GetSelection());
    }
}

// ---- dragging ----

HierListBox* HierListBox::DropTargetAt(const wxPoint& screen, int& index) {
    index = -1;
    // Climbs from the innermost window at the point to its parents. The nearest HierListBox
    // decides: if it has no drop handler the answer is null, even when a list further out has one.
    // An index of -1 with a list means the pointer is below its last entry.
    for (wxWindow* pWindow = wxFindWindowAtPoint(screen); pWindow != nullptr; pWindow = pWindow->GetParent()) {
        auto* pList = dynamic_cast<HierListBox*>(pWindow);
        if (pList == nullptr) continue;
        if (!pList->m_dropHandler) return nullptr;
        index = pList->VirtualHitTest(pList->ScreenToClient(screen).y);
        return pList;
    }
    return nullptr;
}

void HierListBox::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (!m_dragSource || !m_pressed || !event.LeftIsDown()) return;
    if (!m_dragging) {
        // The system's drag distance may be unknown (-1) or tiny, so at least 3 pixels are needed.
        // Reaching it on one axis is enough: with 3, a move of (2, 2) is still a click and (3, 0)
        // starts a drag.
        const int nDragX = std::max(3, wxSystemSettings::GetMetric(wxSYS_DRAG_X, this));
        const int nDragY = std::max(3, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this));
        const wxPoint moved = event.GetPosition() - m_pressPoint;
        if (std::abs(moved.x) < nDragX && std::abs(moved.y) < nDragY) return;
        // The pressed entry goes with the selection (its press may have
        // just taken it out).
        PullSelection();
        if (m_pressIndex >= 0 && !m_pModel->IsSelected(m_pressIndex)) {
            if (m_pModel->IsMultiSelect()) m_pModel->SetSel(m_pressIndex, true);
            else m_pModel->SetCurSel(m_pressIndex);
            NotifySelChange();
        }
        // With nothing selected there is nothing to drag. m_pressed stays set, so the next
        // movement tries again.
        if (m_pModel->IsMultiSelect() ? m_pModel->GetSelCount() <= 0 : m_pModel->GetCurSel() < 0) return;
        m_dragging = true;
        // With the capture, movement and the release still arrive here when the pointer is over
        // another list or outside the window.
        CaptureMouse();
    }
    int index = -1;
    HierListBox* pTarget = DropTargetAt(ClientToScreen(event.GetPosition()), index);
    // Passing false only asks whether a drop is possible; it is asked on each movement, as the
    // answer may depend on the entry under the pointer.
    const bool bCan = pTarget != nullptr && pTarget->m_dropHandler(*this, index, false);
    SetCursor(wxCursor(bCan ? wxCURSOR_HAND : wxCURSOR_NO_ENTRY));
}

void HierListBox::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    // Both flags are copied first, because EndDrag clears m_dragging and the next press must not
    // find an old deferred click.
    const bool bDragging = m_dragging;
    const bool bDeferred = m_deferredClick;
    m_deferredClick = false;
    EndDrag();
    if (!bDragging) {
        // The click the press held back: the entry alone is selected.
        if (bDeferred && m_pressIndex >= 0 && m_pressIndex < static_cast<int>(GetItemCount()))
            DoHandleItemClick(m_pressIndex, 0);
        return;
    }
    int index = -1;
    HierListBox* pTarget = DropTargetAt(ClientToScreen(event.GetPosition()), index);
    // The handler is asked once more at the release point, and the drop is carried out only if it
    // agrees.
    if (pTarget != nullptr && pTarget->m_dropHandler(*this, index, false)) pTarget->m_dropHandler(*this, index, true);
}

void HierListBox::EndDrag() {
    // Cleared even when no drag had begun, so that later movement cannot start one from an old
    // press.
    m_pressed = false;
    if (!m_dragging) return;
    // Cleared before the mouse is released, so that a nested call finds no drag and returns early.
    m_dragging = false;
    if (HasCapture()) ReleaseMouse();
    SetCursor(wxNullCursor);
}

int HierListBox::MeasureText(const std::string& text) {
    // Measures with the list's own font, the one OnDrawItem uses, so the width matches the text as
    // drawn.
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    return dc.GetTextExtent(wxString::FromUTF8(text)).x;
}

void HierListBox::EntriesChanged() {
    // The count comes first, since the selection calls below need indexes within it.
    SetItemCount(static_cast<size_t>(m_pModel->GetCount()));
    if (m_pModel->IsMultiSelect()) {
        // The old selection belongs to positions that may now hold other entries, so it is dropped
        // before the model's is set.
        DeselectAll();
        for (int i = 0; i < m_pModel->GetCount(); ++i)
            if (m_pModel->IsSelected(i)) Select(static_cast<size_t>(i), true);
    } else {
        SetSelection(m_pModel->GetCurSel());
    }
    Refresh();
}

void HierListBox::NotifySelChange() {
    // The dialog reads the list when it hears the command: show the model's
    // state first.
    EntriesChanged();
    wxCommandEvent event(wxEVT_LISTBOX, GetId());
    event.SetEventObject(this);
    // In a multiple selection no single index is the selection, so the event carries the caret's
    // entry.
    event.SetInt(m_pModel->IsMultiSelect() ? m_pModel->GetCaretIndex() : m_pModel->GetCurSel());
    // ProcessWindowEvent runs the handlers before it returns, so the flag covers exactly this
    // event.
    m_notifying = true;
    ProcessWindowEvent(event);
    m_notifying = false;
}

void HierListBox::OnDrawBackground(wxDC&, const wxRect&, size_t) const {
    // OnDrawItem paints the whole entry.
}

void HierListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    const HierListEntry* pEntry = m_pModel->GetEntry(static_cast<int>(n));
    // An index without an entry, or an entry without an object, leaves its row unpainted.
    if (pEntry == nullptr || pEntry->pObject == nullptr) return;
    std::vector<int> cells;
    m_pModel->GetObjectImages(pEntry->pObject, pEntry->open, cells);
    dc.SetFont(GetFont());
    // The selected look is taken from the model, not from the window's selection, so what is drawn
    // follows the model.
    ZelDrawTransparentEntry(dc, rect, m_pModel->IsSelected(static_cast<int>(n)), m_strip, cells,
                            m_pModel->GetImageWidth(), wxString::FromUTF8(m_pModel->GetObjectText(pEntry->pObject)),
                            pEntry->indent + 3);
}

// Every entry has the same height, so the index is not needed.
wxCoord HierListBox::OnMeasureItem(size_t) const { return m_pModel->GetItemHeight(); }
