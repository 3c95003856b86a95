/*
 * Shows the items of a TreeItemBook in a wxTreeCtrl and turns mouse, key and timer input into
 * calls on that book. The book holds the true state: its callbacks add, delete and change toolkit
 * items, and after the user's input SyncSelection puts the toolkit's selection and caret back to
 * what the book says. m_wxItems links the two numberings. A drag runs from OnLeftDown through
 * OnMotion, which calls BeginDrag and then follows the pointer, to OnLeftUp, which calls DropAt;
 * two timers scroll and open items meanwhile. The owner is asked and told through events sent by
 * Send, whose answers steer the drag.
 */
#include "ZelTreeCtrl.h"

#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "ZelMessageBox.h"
#include "controls/model/TreeDragRules.h"

wxDEFINE_EVENT(ZEL_EVT_TREE_ITEM_CLICKED, ZelTreeEvent);
wxDEFINE_EVENT(ZEL_EVT_TREE_ITEM_DBLCLICKED, ZelTreeEvent);
wxDEFINE_EVENT(ZEL_EVT_TREE_ITEM_CAN_DRAG, ZelTreeEvent);
wxDEFINE_EVENT(ZEL_EVT_TREE_ITEM_HANDLE_DROPPED, ZelTreeEvent);
wxDEFINE_EVENT(ZEL_EVT_TREE_ITEM_DROPPED, ZelTreeEvent);
wxDEFINE_EVENT(ZEL_EVT_TREE_SELECTDROPTARGET_OTHER_TREE, ZelTreeEvent);
wxDEFINE_EVENT(ZEL_EVT_TREE_VSCROLL_OTHER_TREE, ZelTreeEvent);

namespace {

// The button is not in this mask, so a click on it goes to the toolkit, which opens or closes the
// item. The indent counts as part of the item.
constexpr int kOnItem = wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMINDENT;

void WarningSound() { ZelMessageBeep(MB_ICONEXCLAMATION); }

// The window a drag is over: the tree or list control holding the deepest
// window at the point (a list control draws its rows in a child window).
wxWindow* DropWindowAt(const wxPoint& screenPoint) {
    wxWindow* pFound = wxFindWindowAtPoint(screenPoint);
    for (wxWindow* p = pFound; p != nullptr && !p->IsTopLevel(); p = p->GetParent())
        if (dynamic_cast<ZelTreeWindow*>(p) != nullptr || dynamic_cast<wxListCtrl*>(p) != nullptr) return p;
    // Neither a tree nor a list holds the point: the window found goes back as it is, for
    // m_windowDrop to judge, or null when no window of the program is there.
    return pFound;
}

TreeItemBook::Key BookKey(int code) {
    switch (code) {
    case WXK_UP: return TreeItemBook::Key::Up;
    case WXK_DOWN: return TreeItemBook::Key::Down;
    case WXK_HOME: return TreeItemBook::Key::Home;
    case WXK_END: return TreeItemBook::Key::End;
    case WXK_LEFT: return TreeItemBook::Key::Left;
    case WXK_RIGHT: return TreeItemBook::Key::Right;
    case WXK_DELETE: return TreeItemBook::Key::Delete;
    case WXK_PAGEUP:
    case WXK_PAGEDOWN: return TreeItemBook::Key::OtherNavigation;
    case WXK_SHIFT:
    case WXK_CONTROL:
    case WXK_ALT:
    case WXK_WINDOWS_LEFT:
    case WXK_WINDOWS_RIGHT:
    case WXK_MENU: return TreeItemBook::Key::Control;
    // Backspace (8), Tab (9), Enter (13) and Escape (27) lie below 0x20 and count as Control; 'A'
    // (65) counts as Character. Delete is 127 and would come out as a character here, so it needs
    // its own case above.
    default: return code < 0x20 ? TreeItemBook::Key::Control : TreeItemBook::Key::Character;
    }
}

}  // namespace

// The event carries the tree's window id, so a handler bound to that id gets it. Without a tree
// the id is wxID_ANY.
ZelTreeEvent::ZelTreeEvent(wxEventType type, ZelTreeWindow* pTree, TreeItem item)
    : wxCommandEvent(type, pTree != nullptr ? pTree->GetId() : wxID_ANY), m_pTree(pTree), m_item(item) {}

ZelTreeWindow::ZelTreeWindow(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxTreeCtrl(pParent, id, pos, size,
                 wxTR_HIDE_ROOT | wxTR_MULTIPLE | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxBORDER_SUNKEN),
      m_scrollTimer(this), m_hoverTimer(this) {
    // The hidden root must exist before the view is set, because OnItemInserted appends the book's
    // top-level items under it.
    AddRoot(wxString());
    m_book.SetView(this);
    Bind(wxEVT_LEFT_DOWN, &ZelTreeWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &ZelTreeWindow::OnLeftDClick, this);
    Bind(wxEVT_LEFT_UP, &ZelTreeWindow::OnLeftUp, this);
    Bind(wxEVT_MOTION, &ZelTreeWindow::OnMotion, this);
    Bind(wxEVT_KEY_DOWN, &ZelTreeWindow::OnKeyDown, this);
    Bind(wxEVT_CHAR, &ZelTreeWindow::OnChar, this);
    Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& event) { OnExpanding(event, kTreeExpanded); });
    Bind(wxEVT_TREE_ITEM_COLLAPSING, [this](wxTreeEvent& event) { OnExpanding(event, kTreeCollapsed); });
    // The toolkit's own drag start never runs; drags start from the motion.
    Bind(wxEVT_TREE_BEGIN_DRAG, [](wxTreeEvent& event) { event.Veto(); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { CancelDrag(); });
    // Both timers are owned by this window and send the same event type, so they are told apart by
    // address; the event of another timer is passed on.
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
        if (&event.GetTimer() == &m_scrollTimer) OnScrollTimer();
        else if (&event.GetTimer() == &m_hoverTimer) OnHoverTimer();
        else event.Skip();
    });
}

// Capture must be given up before the window goes, and the book is detached so that it no longer
// calls a view that is being destroyed.
ZelTreeWindow::~ZelTreeWindow() {
    m_scrollTimer.Stop();
    m_hoverTimer.Stop();
    if (HasCapture()) ReleaseMouse();
    m_book.SetView(nullptr);
}

// dragSource is tested in BeginDrag of this tree. dropTarget is tested on the tree under the
// pointer, by the tree the drag started in.
void ZelTreeWindow::SetDragDropOptions(bool dragSource, bool dropTarget, bool option3, bool option4, bool option5) {
    m_dragSource = dragSource;
    m_dropTarget = dropTarget;
    m_option3 = option3;
    m_option4 = option4;
    m_option5 = option5;
}

// Each call needs its EndRefill: the window stays frozen, and shows no changes, until the Thaw
// there.
void ZelTreeWindow::BeginRefill() {
    Freeze();
    m_book.DeleteAllItems();
    m_book.SaveItemStates();
}

void ZelTreeWindow::EndRefill() {
    // Done while still frozen, so that the user does not see the items open one after another.
    m_book.RestoreExpandStates();
    Thaw();
    Refresh();
}

// Book items count from 1 and slots from 0: item 3 is in slot 2. Zero, negative and too large
// numbers give an invalid id, as does the emptied slot of a deleted item, so callers test IsOk.
wxTreeItemId ZelTreeWindow::WxItem(TreeItem item) const {
    if (item <= 0 || item > static_cast<int>(m_wxItems.size())) return wxTreeItemId();
    return m_wxItems[item - 1];
}

TreeItem ZelTreeWindow::BookItem(const wxTreeItemId& id) const {
    // Tested first because emptied slots hold invalid ids too, and an invalid id could otherwise
    // match one of them.
    if (!id.IsOk()) return kNoTreeItem;
    for (size_t i = 0; i < m_wxItems.size(); ++i)
        if (m_wxItems[i] == id) return static_cast<TreeItem>(i + 1);
    // The hidden root ends here as well, since it has no slot.
    return kNoTreeItem;
}

TreeItem ZelTreeWindow::HitItem(const wxPoint& clientPoint, int* pFlags) const {
    int flags = 0;
    // HitTest is not const in wxTreeCtrl but leaves the tree unchanged, hence the cast.
    const wxTreeItemId id = const_cast<ZelTreeWindow*>(this)->HitTest(clientPoint, flags);
    if (pFlags != nullptr) *pFlags = flags;
    return BookItem(id);
}

std::string ZelTreeWindow::TipAt(const wxPoint& clientPoint) const {
    int flags = 0;
    const TreeItem item = HitItem(clientPoint, &flags);
    const TreeItemRecord* record = m_book.GetRecord(item);
    // Without an image list there is no tip at all, not even for labels.
    if (item == kNoTreeItem || GetImageList() == nullptr) return std::string();
    if (flags & wxTREE_HITTEST_ONITEMICON) {
        if (!m_showTips || record == nullptr) return std::string();
        return "Image : " + record->imageTip;
    }
    if (flags & wxTREE_HITTEST_ONITEMLABEL) {
        // A label's own tip shows whatever m_showTips says; only the fallback to the item's text
        // depends on it.
        if (record != nullptr && !record->labelTip.empty()) return record->labelTip;
        return m_showTips ? m_book.GetItemText(item) : std::string();
    }
    return std::string();
}

// ---- the view of the book ------------------------------------------------------

void ZelTreeWindow::OnItemInserted(TreeItem item) {
    const TreeItem parent = m_book.GetParent(item);
    const wxTreeItemId parentId = parent == kNoTreeItem ? GetRootItem() : WxItem(parent);
    if (!parentId.IsOk()) return;
    const int image = m_book.GetImage(item);
    const wxTreeItemId id = AppendItem(parentId, wxString::FromUTF8(m_book.GetItemText(item)), image, image);
    // The slot follows from the item's number and not from the order of arrival: item 5 with three
    // slots grows the vector to five and leaves slot 3 empty.
    if (static_cast<int>(m_wxItems.size()) < item) m_wxItems.resize(item);
    m_wxItems[item - 1] = id;
    SetItemBold(id, m_book.IsBold(item));
    SetItemHasChildren(id, m_book.ItemHasChildren(item));
    // A parent the book holds expanded opens once it has children.
    if (parent != kNoTreeItem && m_book.IsExpanded(parent) && !IsExpanded(parentId)) {
        // Expand raises the toolkit's expanding event; the flag makes OnExpanding ignore it, as
        // the book already holds the parent expanded.
        m_inToolkitExpansion = true;
        Expand(parentId);
        m_inToolkitExpansion = false;
    }
}

void ZelTreeWindow::OnItemDeleted(TreeItem item) {
    const wxTreeItemId id = WxItem(item);
    if (id.IsOk()) Delete(id);
    // The slot is emptied and not erased, since erasing it would shift the items behind it away
    // from their numbers.
    m_wxItems[item - 1] = wxTreeItemId();
    // The drag state must not keep the number of an item that is gone. Callers that still need the
    // dragged item after a deletion hold a copy of it.
    if (m_dragged == item) m_dragged = kNoTreeItem;
    if (m_dropTargetItem == item) m_dropTargetItem = kNoTreeItem;
    if (m_highlighted == item) m_highlighted = kNoTreeItem;
    if (m_hoverItem == item) m_hoverItem = kNoTreeItem;
}

void ZelTreeWindow::OnItemChanged(TreeItem item) {
    const wxTreeItemId id = WxItem(item);
    if (!id.IsOk()) return;
    if (IsSelected(id) != m_book.IsSelected(item)) SelectItem(id, m_book.IsSelected(item));
    SetItemBold(id, m_book.IsBold(item));
    const int image = m_book.GetImage(item);
    // Both states get the same image, so that selecting an item does not change its picture.
    SetItemImage(id, image, wxTreeItemIcon_Normal);
    SetItemImage(id, image, wxTreeItemIcon_Selected);
    SetItemHasChildren(id, m_book.ItemHasChildren(item));
}

void ZelTreeWindow::SyncSelection() {
    // The toolkit's selecting and focusing move its current item and may
    // toggle others; after the user's input the book's states are put back
    // whole: the caret first, then every item's selection.
    OnCaretChanged(m_book.GetCaret());
    for (size_t i = 0; i < m_wxItems.size(); ++i) {
        const wxTreeItemId& id = m_wxItems[i];
        const bool selected = m_book.IsSelected(static_cast<TreeItem>(i + 1));
        if (id.IsOk() && IsSelected(id) != selected) SelectItem(id, selected);
    }
    // Repeated because the SelectItem calls above may have moved the toolkit's current item.
    OnCaretChanged(m_book.GetCaret());
}

void ZelTreeWindow::OnItemExpandChanged(TreeItem item) {
    // Set when the change began in the toolkit, which is then already opening or closing the item
    // itself.
    if (m_inToolkitExpansion) return;
    const wxTreeItemId id = WxItem(item);
    if (!id.IsOk()) return;
    m_inToolkitExpansion = true;
    if (m_book.IsExpanded(item)) Expand(id);
    else Collapse(id);
    m_inToolkitExpansion = false;
}

void ZelTreeWindow::OnCaretChanged(TreeItem item) {
    const wxTreeItemId id = WxItem(item);
    if (id.IsOk() && GetFocusedItem() != id) SetFocusedItem(id);
}

// Runs before the toolkit opens or closes the item. The event is not vetoed, so the toolkit
// completes the step; the flag keeps the book's OnItemExpandChanged from asking for it a second
// time.
void ZelTreeWindow::OnExpanding(wxTreeEvent& event, int action) {
    event.Skip();
    if (m_inToolkitExpansion) return;
    const TreeItem item = BookItem(event.GetItem());
    if (item == kNoTreeItem) return;
    m_inToolkitExpansion = true;
    m_book.Expand(item, action);
    m_inToolkitExpansion = false;
}

// ---- the user ------------------------------------------------------------------------

namespace {

// When the user pressed or moved: the X server's time of the event, so that
// a press and a move handled together on a busy machine are still as far
// apart as the hand made them; the clock now for an event made by the
// program itself, which carries no time.
long long EventMillis(const wxMouseEvent& event) {
    return event.GetTimestamp() != 0 ? static_cast<long long>(event.GetTimestamp()) : wxGetLocalTimeMillis().GetValue();
}

}  // namespace

// Handlers run before this returns, so the event can live on the stack and its answer can be read
// at once. An event nobody answers gives 0, which callers take as leave to go on with their own
// handling.
long ZelTreeWindow::Send(wxEventType type, TreeItem item, const wxPoint& point, TreeItem dropItem, int direction) {
    // An ITEM_DROPPED without an item reports a drop that nothing took, and its GetTree is null.
    // The event object set below still names this tree.
    ZelTreeEvent event(type, type == ZEL_EVT_TREE_ITEM_DROPPED && item == kNoTreeItem ? nullptr : this, item);
    event.SetEventObject(this);
    event.m_point = point;
    event.m_dropItem = dropItem;
    event.m_direction = direction;
    ProcessWindowEvent(event);
    return event.GetAnswer();
}

void ZelTreeWindow::OnLeftDown(wxMouseEvent& event) {
    m_pressTime = EventMillis(event);
    // Without multiSelect the toolkit handles the press alone, and the book is not told of it.
    if (!m_book.multiSelect) {
        event.Skip();
        return;
    }
    int flags = 0;
    const TreeItem item = HitItem(event.GetPosition(), &flags);
    if (item != kNoTreeItem && (flags & kOnItem)) {
        // The toolkit does not see this press, so the focus it would have set is set here.
        SetFocus();
        m_pressPoint = event.GetPosition();
        m_book.Press(item, event.ShiftDown(), event.ControlDown());
    } else {
        event.Skip();  // the buttons and the empty space
    }
    SyncSelection();
    // Sent after the sync, so the owner finds the selection this press made. A press on empty
    // space is reported too, with kNoTreeItem.
    Send(ZEL_EVT_TREE_ITEM_CLICKED, item);
}

void ZelTreeWindow::OnLeftDClick(wxMouseEvent& event) {
    int flags = 0;
    const TreeItem item = HitItem(event.GetPosition(), &flags);
    if (item != kNoTreeItem && (flags & kOnItem)) Send(ZEL_EVT_TREE_ITEM_DBLCLICKED, item);
    // The toolkit's own double click opens or closes the item; noExpandHandling keeps the event
    // from it.
    if (!m_book.noExpandHandling) event.Skip();
}

void ZelTreeWindow::OnLeftUp(wxMouseEvent& event) {
    // Read before Release, which ends the press; the choice below whether to skip depends on it.
    const bool wasPressed = m_book.GetPressedItem() != kNoTreeItem;
    m_book.Release();
    m_pressTime = EventMillis(event);
    SyncSelection();
    // Copy or move as Ctrl stood at the release: on a busy machine the key
    // may be up by the time the release is handled.
    if (m_dragging) DropAt(ClientToScreen(event.GetPosition()), event.ControlDown());
    // A press this tree took is not handed to the toolkit's own release, which
    // would select on its own.
    if (!wasPressed) event.Skip();
    if (wxWindow* pParent = GetParent()) {
        // The parent gets a copy of the release, since mouse events do not travel up by
        // themselves. Its position stays in this tree's client coordinates.
        wxMouseEvent copy(event);
        copy.SetEventObject(this);
        pParent->GetEventHandler()->ProcessEvent(copy);
    }
}

void ZelTreeWindow::OnMotion(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    if (m_dragging) {
        // The owner may refuse the drop here.
        if (Send(ZEL_EVT_TREE_ITEM_CAN_DRAG, m_dragged, point) != 0) {
            SetCursor(wxCursor(wxCURSOR_NO_ENTRY));
            // DropAt reads this flag: a release over a tree after a refusal drops nothing.
            m_dropAllowed = false;
            return;
        }
        SetCursor(wxNullCursor);
        m_dropAllowed = true;
        const wxPoint screen = ClientToScreen(point);
        wxWindow* pWindow = DropWindowAt(screen);
        // The pointer has left the last window, so the marks the drag put on it are taken off
        // before the new window is marked.
        if (pWindow != m_pWindowUnderCursor) {
            if (auto* pOldTree = dynamic_cast<ZelTreeWindow*>(m_pWindowUnderCursor)) pOldTree->SetDropHighlight(kNoTreeItem);
            if (auto* pOldList = dynamic_cast<wxListCtrl*>(m_pWindowUnderCursor))
                for (long row = 0; row < pOldList->GetItemCount(); ++row)
                    pOldList->SetItemState(row, 0, wxLIST_STATE_DROPHILITED);
        }
        // Over no window of the program the previous one stays recorded.
        if (pWindow == nullptr) return;
        m_pWindowUnderCursor = pWindow;
        if (auto* pTree = dynamic_cast<ZelTreeWindow*>(pWindow); pTree != nullptr && pTree->m_dropTarget) {
            const wxPoint local = pTree->ScreenToClient(screen);
            const TreeItem hit = pTree->HitItem(local);
            if (hit != kNoTreeItem) {
                if (m_hoverItem == kNoTreeItem) m_hoverItem = pTree->m_highlighted;
                // On m_hoverItem each move restarts the timer, so the 1500 ms count from the last
                // move there. Over another item a running timer is left alone.
                if (m_hoverTimer.IsRunning() && hit == m_hoverItem) m_hoverTimer.Stop();
                if (!m_hoverTimer.IsRunning()) m_hoverTimer.Start(kHoverTimerMs);
            }
            // The call below runs on the tree under the pointer and drops the target again unless
            // that tree counts as dragging. DropAt resets the flag when the drop lands on that
            // tree.
            pTree->m_dragging = true;
            pTree->OnSelectDropTargetOtherTree(pTree, local, kNoTreeItem);
            Send(ZEL_EVT_TREE_SELECTDROPTARGET_OTHER_TREE, m_dragged, local);
        } else if (auto* pList = dynamic_cast<wxListCtrl*>(pWindow)) {
            int flags = 0;
            // Past the rows HitTest gives -1, which matches no row, so the loop then only clears
            // marks.
            const long row = pList->HitTest(pList->ScreenToClient(screen), flags);
            for (long r = 0; r < pList->GetItemCount(); ++r)
                pList->SetItemState(r, r == row ? wxLIST_STATE_DROPHILITED : 0, wxLIST_STATE_DROPHILITED);
        } else if (m_windowDrop && m_windowDrop(*pWindow, m_dragged, false)) {
            SetCursor(wxNullCursor);
        } else {
            SetCursor(wxCursor(wxCURSOR_NO_ENTRY));
            m_dropAllowed = false;
        }
        return;
    }
    const TreeItem pressed = m_book.GetPressedItem();
    if (pressed != kNoTreeItem && event.LeftIsDown()) {
        // The move must exceed the threshold on one axis: with a metric of 4, a press at x = 100
        // starts a drag at 105, not at 104. Where the platform has no such metric GetMetric gives
        // -1, and the threshold becomes 1.
        const int dx = wxSystemSettings::GetMetric(wxSYS_DRAG_X, this);
        const int dy = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this);
        if (std::abs(point.x - m_pressPoint.x) > std::max(dx, 1) || std::abs(point.y - m_pressPoint.y) > std::max(dy, 1)) {
            // Too soon after the press the move begins nothing yet, and the
            // press is kept: a later move may still begin the drag.
            if (EventMillis(event) - m_pressTime < kDragDelayMs) return;
            // The press ends before the drag is tried, so an item that BeginDrag turns down is not
            // tried again at each further move.
            m_book.DropPress();
            BeginDrag(pressed);
        }
        return;  // the toolkit's own drag detection never sees the move
    }
    // The tip of the image or label under the pointer. The toolkit's own
    // handling of the move is left out: its item tips would replace these.
    const wxString tip = wxString::FromUTF8(TipAt(point));
    // The tooltip is touched only when its text changes, not at each move within the same label.
    if (tip != m_shownTip) {
        m_shownTip = tip;
        if (tip.empty()) UnsetToolTip();
        else SetToolTip(tip);
    }
}

bool ZelTreeWindow::BeginDrag(TreeItem item) {
    const TreeItemRecord* record = m_book.GetRecord(item);
    if (!m_dragSource || record == nullptr || !record->draggable)
        return false;
    m_dragged = item;
    // A drag of an unselected item takes only that item.
    if (!m_book.IsSelected(item)) m_book.ClearSelection();
    m_dragging = true;
    m_dropTargetItem = kNoTreeItem;
    // The drag starts over its own tree, so the first move within it does not count as a change of
    // window.
    m_pWindowUnderCursor = this;
    // With the capture, moves and the release arrive here even when the pointer is over another
    // window.
    CaptureMouse();
    m_scrollTimer.Start(kScrollTimerMs);
    // Kept in screen coordinates, because OnScrollTimer compares it with the screen position of
    // the mouse. GetBottom is the last row inside: a client area from y = 200 with height 300
    // gives 200 and 499. It is measured once, at the start of the drag.
    const wxRect client(ClientToScreen(wxPoint(0, 0)), GetClientSize());
    m_clientTop = client.GetTop();
    m_clientBottom = client.GetBottom();
    return true;
}

void ZelTreeWindow::SetDropHighlight(TreeItem item) {
    if (m_highlighted == item) return;
    if (const wxTreeItemId old = WxItem(m_highlighted); old.IsOk()) SetItemDropHighlight(old, false);
    m_highlighted = item;
    if (const wxTreeItemId id = WxItem(item); id.IsOk()) SetItemDropHighlight(id, true);
}

// Run on the tree whose m_dropTargetItem is to change, while pTree is the one that is hit and
// highlighted; OnMotion passes the same tree for both. A given item wins over the point, and
// outside a drag the target and its highlight are cleared.
void ZelTreeWindow::OnSelectDropTargetOtherTree(ZelTreeWindow* pTree, const wxPoint& point, TreeItem item) {
    if (pTree == nullptr) return;
    m_dropTargetItem = item != kNoTreeItem ? item : pTree->HitItem(point);
    if (!m_dragging) m_dropTargetItem = kNoTreeItem;
    pTree->SetDropHighlight(m_dropTargetItem);
}

void ZelTreeWindow::OnVScrollOtherTree(ZelTreeWindow* pTree, int direction) {
    if (pTree == nullptr) return;
    // With C, D and E visible, direction 1 walks from C to E and takes F after it; any other
    // direction takes B before C. At either end of the tree the target stays on the last or first
    // visible item.
    const wxTreeItemId first = pTree->GetFirstVisibleItem();
    if (!first.IsOk()) return;
    wxTreeItemId target = first;
    if (direction == 1) {
        // The last visible item: scrolling down shows the one after it.
        for (wxTreeItemId next = pTree->GetNextVisible(target); next.IsOk() && pTree->IsVisible(next);
             next = pTree->GetNextVisible(next))
            target = next;
        if (const wxTreeItemId after = pTree->GetNextVisible(target); after.IsOk()) target = after;
    } else if (const wxTreeItemId before = pTree->GetPrevVisible(first); before.IsOk()) {
        target = before;
    }
    pTree->EnsureVisible(target);
    pTree->m_dropTargetItem = pTree->BookItem(target);
    pTree->SetDropHighlight(pTree->m_dropTargetItem);
}

void ZelTreeWindow::OnScrollTimer() {
    const wxPoint screen = wxGetMousePosition();
    // The scroll band is as high as a horizontal scroll bar, or 16 pixels where the platform
    // reports no height.
    const int band = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    const int direction = TreeScrollDirection(screen.y, m_clientTop, m_clientBottom, band > 0 ? band : 16, m_tick);
    // A negative direction means no scrolling at this tick.
    if (direction < 0) return;
    // The owner may scroll another tree; unanswered, this tree scrolls.
    if (Send(ZEL_EVT_TREE_VSCROLL_OTHER_TREE, m_dragged, screen, kNoTreeItem, direction) == 0)
        OnVScrollOtherTree(this, direction);
}

void ZelTreeWindow::OnHoverTimer() {
    auto* pTree = dynamic_cast<ZelTreeWindow*>(m_pWindowUnderCursor);
    if (pTree == nullptr) return;
    // The item opens only if it is still both the target and highlighted. The timer repeats, but
    // once the item is expanded further ticks do nothing to it.
    const TreeItem item = pTree->m_dropTargetItem;
    if (item != kNoTreeItem && item == pTree->m_highlighted && pTree->m_book.ItemHasChildren(item) &&
        !pTree->m_book.IsExpanded(item))
        pTree->m_book.Expand(item, kTreeExpanded);
}

void ZelTreeWindow::DropAt(const wxPoint& screenPoint, bool bControlDown) {
    // Set before any event goes out, so that the owner's handlers can read GetCopyMode.
    m_book.copyMode = bControlDown;
    wxWindow* pWindow = DropWindowAt(screenPoint);
    // A copy, because a handler may delete the item or call CancelDrag, and both clear m_dragged
    // while the code below still needs it.
    const TreeItem dragged = m_dragged;
    // Stopped before the handlers run: one that opens a dialog would otherwise let the timers go
    // on scrolling and opening items.
    m_scrollTimer.Stop();
    m_hoverTimer.Stop();
    m_clientTop = m_clientBottom = 0;
    m_tick = 0;
    m_hoverItem = kNoTreeItem;
    if (auto* pTree = dynamic_cast<ZelTreeWindow*>(pWindow); pTree != nullptr && pTree->m_dropTarget) {
        const wxPoint local = pTree->ScreenToClient(screenPoint);
        if (TreeDropRefused(pTree->m_book, pTree == this, pTree->m_dropTarget, dragged, pTree->m_dropTargetItem)) {
            WarningSound();
        } else if (m_dropAllowed) {
            // The bottom of the last root-level item: a drop below it lands there.
            int lastBottom = 0;
            const std::vector<TreeItem>& roots = pTree->m_book.GetChildren(kNoTreeItem);
            wxRect rect;
            // lastBottom stays 0 when the tree is empty or when the last root-level item is out of
            // view, as GetBoundingRect then gives no rectangle.
            if (!roots.empty() && pTree->GetBoundingRect(pTree->WxItem(roots.back()), rect, true))
                lastBottom = rect.GetBottom();
            const TreeItem position = TreeDropPosition(pTree->m_book, pTree->HitItem(local), local.y, lastBottom);
            // The owner is asked first, with the position; only when it leaves the drop unanswered
            // does ITEM_DROPPED follow, without a position.
            if (Send(ZEL_EVT_TREE_ITEM_HANDLE_DROPPED, dragged, local, position) == 0)
                Send(ZEL_EVT_TREE_ITEM_DROPPED, dragged, local);
        }
        // The drag marked the other tree in OnMotion, so its state is put back here; CancelDrag
        // clears only this tree.
        if (pTree != this) {
            pTree->SetDropHighlight(kNoTreeItem);
            pTree->m_dragging = false;
            pTree->m_dropTargetItem = kNoTreeItem;
            pTree->m_dragged = kNoTreeItem;
        }
        CancelDrag();
    } else if (auto* pList = dynamic_cast<wxListCtrl*>(pWindow)) {
        DropOnList(*pList, screenPoint);
    } else if (pWindow != nullptr && m_windowDrop && m_windowDrop(*pWindow, dragged, false)) {
        // The drag is over before the handler does the drop, so it runs with the mouse released
        // and the drag state cleared.
        CancelDrag();
        m_windowDrop(*pWindow, dragged, true);
    } else {
        WarningSound();
        CancelDrag();
        // Without an item, which makes Send leave the tree null: the owner learns that the drag
        // ended outside every target.
        Send(ZEL_EVT_TREE_ITEM_DROPPED, kNoTreeItem);
    }
}

void ZelTreeWindow::DropOnList(wxListCtrl& list, const wxPoint& screenPoint) {
    int flags = 0;
    long row = list.HitTest(list.ScreenToClient(screenPoint), flags);
    for (long r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, wxLIST_STATE_DROPHILITED);
    const TreeItem dragged = m_dragged;
    if (dragged != kNoTreeItem) {
        // A drop past the rows appends: with four rows the new one gets index 4.
        if (row < 0) row = list.GetItemCount();
        // Text and image are read from the book before the item is deleted below.
        const long inserted =
            list.InsertItem(row, wxString::FromUTF8(m_book.GetItemText(dragged)), m_book.GetImage(dragged));
        list.SetItemState(inserted, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // The item leaves the tree; its record stays.
        m_book.DeleteItem(dragged);
    }
    CancelDrag();
}

// May also be called when no drag runs: the capture is tested first, and stopping a stopped timer
// does nothing. After a lost capture HasCapture is already false, so nothing is released twice.
void ZelTreeWindow::CancelDrag() {
    if (HasCapture()) ReleaseMouse();
    m_scrollTimer.Stop();
    m_hoverTimer.Stop();
    m_dragging = false;
    SetDropHighlight(kNoTreeItem);
    m_book.DropPress();
    m_dropTargetItem = kNoTreeItem;
    m_dragged = kNoTreeItem;
    SetCursor(wxNullCursor);
    Refresh();
}

// ---- keys -------------------------------------------------------------------------------

void ZelTreeWindow::OnKeyDown(wxKeyEvent& event) {
    // wxWidgets makes a character event only from a key press that was skipped, so letters reach
    // OnChar only when the book leaves them unhandled here.
    if (!m_book.KeyDown(BookKey(event.GetKeyCode()), event.ShiftDown())) event.Skip();
    SyncSelection();
}

void ZelTreeWindow::OnChar(wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    // GetUnicodeKey gives WXK_NONE for keys without a character, such as the arrows. Control
    // characters are passed on too; a space (0x20) is the first to count as typing.
    if (c == WXK_NONE || c < 0x20) {
        event.Skip();  // Tab and Enter keep the dialog's navigation
        return;
    }
    // No character reaches the toolkit's own incremental search.
    m_book.TypeAhead(static_cast<char32_t>(c));
    // Type-ahead may move the caret and the selection in the book, and the toolkit is brought to
    // the same state.
    SyncSelection();
}
