/*
 * Builds the dialogs' list controls on wxWidgets. In the draggable list a press does not start a
 * drag at once: it arms a timer or begins the drag, motion cancels a pending start, and the
 * release looks up the list under the pointer and lets that list change its own entries. Source
 * and target meet through m_pSource, which the release hands over before the drop handler runs.
 * The other controls translate toolkit events into callbacks or list-box commands for their owner,
 * and the template list also asks about, announces and carries out the deletion of a file.
 */
#include "Lists.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "Edits.h"

namespace {

// A metric of 0 or less counts as unknown, so the start delays are never built on a negative time.
int DoubleClickTime() {
    // GTK's double-click time; 500 ms where the toolkit has none.
    const int ms = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    return ms > 0 ? ms : 500;
}

}  // namespace

// ---- DragDropList ----------------------------------------------------------------------

DragDropList::DragDropList(wxWindow* pParent, wxWindowID id, const Options& options, const wxPoint& pos,
                           const wxSize& size)
    : wxVListBox(pParent, id, pos, size, wxLB_MULTIPLE | wxBORDER_SUNKEN),
      m_options(options),
      m_startTimer(this),
      m_scrollTimer(this),
      m_reselectTimer(this) {
    // The row height is the font's line height plus 4: text is drawn 2 pixels below the top, which
    // leaves 2 below it. A font 15 pixels high gives rows of 19. DropTest calculates with the same
    // number, so painting and dropping agree on where an entry lies.
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    m_entryHeight = dc.GetCharHeight() + 4;
    Bind(wxEVT_LEFT_DOWN, &DragDropList::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &DragDropList::OnLeftUp, this);
    Bind(wxEVT_MOTION, &DragDropList::OnMotion, this);
    // wxWidgets requires a window that captures the mouse to handle the loss of the capture. The
    // drag ends here without a drop.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
    // All three timers have this window as owner, so their events arrive here and are told apart
    // by address. The start timer and the reselect timer share one handler.
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
        if (&event.GetTimer() == &m_scrollTimer) OnScrollTimer();
        else OnStartTimer(event.GetTimer());
    });
}

// A window must not be destroyed while it still holds the mouse capture.
DragDropList::~DragDropList() {
    m_startTimer.Stop();
    m_scrollTimer.Stop();
    m_reselectTimer.Stop();
    if (HasCapture()) ReleaseMouse();
}

// With a double-click time of 500 ms this gives 501, and with 200 ms it gives 250. Waiting past
// the double-click time keeps a double click from turning into a drag.
int DragDropList::StartDelayUnselected() { return std::max(DoubleClickTime() + 1, 250); }
int DragDropList::StartDelaySelected() { return DoubleClickTime() + 1; }

int DragDropList::AddString(const std::string& text, std::intptr_t data) { return InsertString(-1, text, data); }

// An index below 0 or beyond the end appends: with three entries, index 7 inserts at 3, and 3 is
// returned. The list is rebuilt from a snapshot that carries the selection flags, so the selected
// entries stay selected although their numbers shift.
int DragDropList::InsertString(int index, const std::string& text, std::intptr_t data) {
    std::vector<ListEntry> entries = Entries();
    const int at = index < 0 || index > GetCount() ? GetCount() : index;
    entries.insert(entries.begin() + at, ListEntry{text, data, false});
    SetEntries(entries);
    return at;
}

// An index out of range is ignored. The selection flag is erased with its entry, so the entries
// behind it keep their own selection.
void DragDropList::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) return;
    std::vector<ListEntry> entries = Entries();
    entries.erase(entries.begin() + index);
    SetEntries(entries);
}

void DragDropList::ResetContent() { SetEntries({}); }

std::string DragDropList::GetText(int index) const {
    return index >= 0 && index < GetCount() ? m_entries[index].text : std::string();
}

std::intptr_t DragDropList::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? m_entries[index].data : 0;
}

void DragDropList::SetSel(int index, bool select) {
    if (index >= 0 && index < GetCount()) Select(index, select);
}

int DragDropList::GetSelCount() const { return static_cast<int>(GetSelectedCount()); }

// The flags stored in m_entries may be out of date, because the user's clicks change the toolkit's
// selection alone. Each flag is therefore read afresh here, and code that edits the entries has to
// start from this copy and not from m_entries.
std::vector<ListEntry> DragDropList::Entries() const {
    std::vector<ListEntry> entries = m_entries;
    for (int i = 0; i < GetCount(); ++i) entries[i].selected = IsSelected(i);
    return entries;
}

// Every change of the entries goes through here, because painting indexes m_entries by row number
// without a check: the vector and the item count have to change together. The old selection
// belongs to the old row numbers, so it is dropped before the flags of the new entries are
// applied.
void DragDropList::SetEntries(const std::vector<ListEntry>& entries) {
    m_entries = entries;
    SetItemCount(entries.size());
    DeselectAll();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].selected) Select(i, true);
    Refresh();
}

void DragDropList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    // The system colours at every paint; the toolkit fills a selected
    // entry's background itself.
    dc.SetTextForeground(wxSystemSettings::GetColour(IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                     : wxSYS_COLOUR_WINDOWTEXT));
    dc.DrawText(wxString::FromUTF8(m_entries[n].text), rect.x + 2, rect.y + 2);
}

wxCoord DragDropList::OnMeasureItem(size_t) const { return m_entryHeight; }

bool DragDropList::CanDragItem(bool, int) { return true; }
bool DragDropList::CanDropItem(const wxPoint&, bool, int, bool, bool) { return true; }

// Runs on the list that receives the drop. Only a plain drag within one list moves entries; a drop
// from another list copies them and leaves the source as it was.
void DragDropList::OnDropItem(const wxPoint&, bool copy, int index, bool, bool sameList, DragDropList*) {
    if (!sameList || copy) CopyFromSource(index);
    else MoveSelected(index);
}

// Both lists are taken as separate snapshots before anything changes. Source and target can thus
// be the same list, as in a copy within it, without the insertion disturbing what is being read.
void DragDropList::CopyFromSource(int index) {
    if (m_pSource == nullptr) return;
    std::vector<ListEntry> entries = Entries();
    ListCopyFromSource(entries, m_pSource->Entries(), index, m_options.duplicatesAllowed);
    SetEntries(entries);
}

void DragDropList::MoveSelected(int index) {
    std::vector<ListEntry> entries = Entries();
    ListMoveSelected(entries, index);
    SetEntries(entries);
}

// The command is processed before this returns, so the dialog's handler has already run when the
// caller goes on.
void DragDropList::NotifySelChange() {
    wxCommandEvent event(wxEVT_LISTBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(GetSelection());
    ProcessWindowEvent(event);
}

// Decides between the toolkit's selection and a drag. Calling Skip() lets wxVListBox handle the
// press as a click; leaving it out keeps the selection as it is. Presses with Shift, or with Ctrl
// where copying is not allowed, belong to the toolkit entirely and arm no timer.
void DragDropList::OnLeftDown(wxMouseEvent& event) {
    m_ctrlAtPress = event.ControlDown();
    if (!m_options.dragEnabled || (event.ControlDown() && !m_options.copyAllowed) || event.ShiftDown()) {
        event.Skip();
        return;
    }
    m_pressPoint = event.GetPosition();
    m_pSource = this;
    const int entry = VirtualHitTest(m_pressPoint.y);
    // The toolkit selects the entry now, and the drag may follow when the timer runs out. A press
    // below the last entry comes here too, but OnStartTimer starts no drag for it.
    if (entry == wxNOT_FOUND || !IsSelected(entry)) {
        m_startTimer.StartOnce(StartDelayUnselected());
        event.Skip();
    } else if (GetSelCount() > 1) {
        // With several entries selected the drag starts at once. The event is withheld, as a plain
        // click would reduce the selection to the pressed entry and the others would not be
        // dragged along. If the drag is refused, the press becomes an ordinary click.
        if (!BeginDrag()) event.Skip();
    } else if (m_reselectTimer.IsRunning()) {
        m_reselectTimer.Stop();  // the second press of a double click
        event.Skip();
    } else {
        m_reselectTimer.StartOnce(StartDelaySelected());
        // The toolkit would answer a Ctrl click by deselecting the entry, and the copy would then
        // have nothing to carry.
        if (!(m_ctrlAtPress && m_options.copyAllowed)) event.Skip();
    }
}

void DragDropList::OnMotion(wxMouseEvent& event) {
    // During a drag the cursor shows what a release would do here: a cross for a copy, a hand for
    // a move, no entry where the drop is refused. The same DropTest decides at the release.
    if (m_dragging) {
        ListDropGap gap;
        SetCursor(wxCursor(DropTest(event.GetPosition(), gap) != nullptr
                               ? (m_copy ? wxCURSOR_CROSS : wxCURSOR_HAND)
                               : wxCURSOR_NO_ENTRY));
        return;
    }
    // Leaving the pressed entry before the delay is over cancels the pending start, so the button
    // has to be held on one entry for the drag to begin.
    if (VirtualHitTest(event.GetPosition().y) != VirtualHitTest(m_pressPoint.y)) {
        m_startTimer.Stop();
        m_reselectTimer.Stop();
    }
    // While the start timer runs the list does not extend its selection.
    if (m_startTimer.IsRunning()) return;
    event.Skip();
}

// The mouse may have moved or been released since the press, so its present state is asked for.
// The drag begins only with the left button down over the pressed entry.
void DragDropList::OnStartTimer(wxTimer& timer) {
    timer.Stop();
    const wxPoint point = ScreenToClient(wxGetMousePosition());
    const int entry = VirtualHitTest(point.y);
    if (entry != wxNOT_FOUND && entry == VirtualHitTest(m_pressPoint.y) && wxGetMouseState().LeftIsDown())
        BeginDrag();
}

// Whether the drag copies is settled by the Ctrl key at the press; pressing or releasing it later
// changes nothing. A refusal by CanDragItem returns before the capture is taken or a timer
// started, so there is nothing to undo.
bool DragDropList::BeginDrag() {
    m_copy = m_options.copyAllowed && m_ctrlAtPress;
    if (!CanDragItem(m_copy, VirtualHitTest(m_pressPoint.y))) return false;
    m_dragging = true;
    // The capture keeps motion and release coming to this list while the pointer is over another
    // window.
    if (!HasCapture()) CaptureMouse();
    if (m_options.autoScroll) m_scrollTimer.Start(100);
    return true;
}

// Runs every 100 ms during a drag with autoScroll and scrolls one step while the pointer is above
// or below the list.
void DragDropList::OnScrollTimer() {
    const wxPoint screen = wxGetMousePosition();
    const wxRect window = GetScreenRect();
    const size_t top = GetVisibleRowsBegin();
    if (screen.x >= window.GetLeft() && screen.x <= window.GetRight()) {
        // The row number is unsigned, so top - 1 at row 0 would wrap round to a huge row; hence
        // the test for top > 0.
        if (screen.y < window.GetTop() && top > 0) ScrollToRow(top - 1);
        else if (screen.y > window.GetBottom()) ScrollToRow(top + 1);
    } else if (screen.y <= 0 || screen.y < window.GetTop()) {
        ScrollLines(-1);
    } else if (screen.y > window.GetBottom()) {
        ScrollLines(1);
    }
}

// Returns null when the window under the pointer is no DragDropList, takes no drops or refuses
// this one. The point arrives in this list's coordinates and goes through screen coordinates into
// the target's, where the gap is calculated. Releasing on the pressed entry itself is no drop.
DragDropList* DragDropList::DropTest(const wxPoint& clientPoint, ListDropGap& rGap) {
    const wxPoint screen = ClientToScreen(clientPoint);
    auto* pTarget = dynamic_cast<DragDropList*>(wxFindWindowAtPoint(screen));
    if (pTarget == nullptr || !pTarget->m_options.acceptsDrops) return nullptr;
    if (pTarget == this && VirtualHitTest(clientPoint.y) == VirtualHitTest(m_pressPoint.y)) return nullptr;
    const wxPoint local = pTarget->ScreenToClient(screen);
    rGap = ListDropGapAt(local.y, pTarget->m_entryHeight, static_cast<int>(pTarget->GetVisibleRowsBegin()),
                         pTarget->GetCount());
    if (!pTarget->CanDropItem(clientPoint, m_copy, rGap.index, rGap.after, pTarget == this)) return nullptr;
    return pTarget;
}

// The capture and the timers are released first, whether or not a drag was under way. Without a
// drag the release goes on to the toolkit.
void DragDropList::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture()) ReleaseMouse();
    m_startTimer.Stop();
    m_scrollTimer.Stop();
    m_reselectTimer.Stop();
    if (!m_dragging) {
        event.Skip();
        return;
    }
    ListDropGap gap;
    if (DragDropList* pTarget = DropTest(event.GetPosition(), gap)) {
        // The target may still remember the source of an earlier drop, and CopyFromSource reads
        // this member.
        pTarget->m_pSource = m_pSource;
        pTarget->OnDropItem(event.GetPosition(), m_copy, gap.index, gap.after, pTarget == this, m_pSource);
    } else {
        // A drag released where nothing accepts it clears the selection and tells the dialog so.
        DeselectAll();
        NotifySelChange();
    }
    // Reset after the drop, so that IsDragging() still answers true inside OnDropItem.
    m_dragging = false;
    SetCursor(wxNullCursor);
}

// ---- CCheckList ----------------------------------------------------------------------------

CCheckList::CCheckList(wxWindow* pParent, wxWindowID id, Notify notify)
    : wxCheckListBox(pParent, id), m_notify(std::move(notify)) {
    // The toolkit's own toggling first, then the owner hears the state.
    Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        event.Skip();
        if (m_notify) m_notify(event.GetInt(), IsChecked(event.GetInt()));
    });
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
        event.Skip();
        // A click that merely selects an entry is reported too, so the owner can hear the same
        // state more than once. IsChecked needs a real entry, hence the test for a negative index.
        if (m_notify && event.GetInt() >= 0) m_notify(event.GetInt(), IsChecked(event.GetInt()));
    });
    Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& event) {
        event.Skip();
        const int index = GetSelection();
        if (index == wxNOT_FOUND) return;
        // Check() sends no event of its own, so the owner is told directly.
        Check(index, !IsChecked(index));
        if (m_notify) m_notify(index, IsChecked(index));
    });
}

// ---- CNotifyListCtrl ---------------------------------------------------------------------

CNotifyListCtrl::CNotifyListCtrl(wxWindow* pParent, wxWindowID id, long style) : wxListCtrl(pParent, id, wxDefaultPosition, wxDefaultSize, style) {
    // A double click reaches the dialog as a list box's double-click command.
    Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        // Enter activates an item as well and arrives as the same command. The integer can be -1
        // or -2 when not exactly one item is selected.
        wxCommandEvent command(wxEVT_LISTBOX_DCLICK, GetId());
        command.SetEventObject(this);
        command.SetInt(GetSingleSelection());
        ProcessWindowEvent(command);
    });
}

int CNotifyListCtrl::GetSingleSelection() const {
    std::vector<bool> selected(GetItemCount());
    for (int i = 0; i < GetItemCount(); ++i) selected[i] = GetItemState(i, wxLIST_STATE_SELECTED) != 0;
    return ListSingleSelection(selected);
}

int CNotifyListCtrl::IsItemSelected(int index) const {
    if (index < 0 || index >= GetItemCount()) return -1;
    return GetItemState(index, wxLIST_STATE_SELECTED) != 0 ? 1 : 0;
}

// ---- ZelComboBox ------------------------------------------------------------------------------

ZelComboListBox::ZelComboListBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListBox(pParent, id, pos, size) {}

// The static type of the edit pointer picks the constructor: a CNumEdit passed as wxTextCtrl* gets
// the variant that sends commands.
ZelComboBox::ZelComboBox(wxTextCtrl* pEdit, wxWindow* pButton, ZelComboListBox* pList)
    : m_pEdit(pEdit), m_pButton(pButton), m_pList(pList) {
    m_pList->Hide();
    Bind(true);
}

ZelComboBox::ZelComboBox(CNumEdit* pEdit, wxWindow* pButton, ZelComboListBox* pList)
    : m_pEdit(pEdit), m_pButton(pButton), m_pList(pList) {
    m_pList->Hide();
    Bind(false);
}

// The handlers keep this pointer, so the object has to stay at its address for as long as the edit
// and the list can send events.
void ZelComboBox::Bind(bool notify) {
    m_pEdit->Bind(wxEVT_KEY_DOWN, [this, notify](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key != WXK_UP && key != WXK_DOWN) {
            event.Skip();
            return;
        }
        // Up and Down are swallowed even when there is no entry to step to, so they do not move
        // the caret in the edit.
        const int next = ComboStepSelection(GetCurSel(), GetCount(), key == WXK_UP);
        if (next < 0) return;
        m_pList->SetSelection(next);
        if (!notify) return;
        // As if the user had chosen in the list: the dialog's handler of the
        // list updates the edit.
        wxCommandEvent command(wxEVT_LISTBOX, m_pList->GetId());
        command.SetEventObject(m_pList);
        command.SetInt(next);
        m_pList->ProcessWindowEvent(command);
    });
    m_pList->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        // The focus moves once the list has finished with the release. The call is queued on the
        // edit and holds the edit's pointer, not this object.
        m_pEdit->CallAfter([edit = m_pEdit] { edit->SetFocus(); });
    });
}

void ZelComboBox::ShowList(bool show) {
    if (show) {
        // The list is shown and enabled before it gets the focus, since a hidden or disabled
        // window cannot take it. Raising it puts it above the controls it overlaps.
        m_pList->Show();
        m_pList->Raise();
        m_pList->Enable();
        m_pList->SetFocus();
    } else {
        m_pList->Hide();
    }
}

bool ZelComboBox::IsListVisible() const { return m_pList->IsShown(); }

bool ZelComboBox::EnableWindow(bool enable) {
    m_pButton->Enable(enable);
    return m_pEdit->Enable(enable);
}

// Showing the control again leaves the list closed.
void ZelComboBox::ShowWindow(bool show) {
    m_pEdit->Show(show);
    m_pButton->Show(show);
    if (!show) m_pList->Hide();
}

// ---- CNewListCtrl ------------------------------------------------------------------------

CNewListCtrl::CNewListCtrl(wxWindow* pParent, wxWindowID id, INewTemplatePage& page, long style)
    : wxListCtrl(pParent, id, wxDefaultPosition, wxDefaultSize, style), m_page(page) {
    // A double click (or Enter) on a template accepts the sheet.
    Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        if (event.GetIndex() >= 0 && GetItemState(event.GetIndex(), wxLIST_STATE_SELECTED) != 0) m_page.AcceptSheet();
    });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        std::unique_ptr<wxMenu> pMenu = BuildContextMenu();
        if (!pMenu) return;
        // A menu opened from the keyboard carries no position; the default is passed on and
        // PopupMenu then uses the pointer's place.
        const wxPoint at = event.GetPosition() == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(event.GetPosition());
        PopupMenu(pMenu.get(), at);
    });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_page.AcceptSheet(); }, kCommandNew);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { DeleteTemplate(); }, kCommandDelete);
}

int CNewListCtrl::FirstSelected() const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, wxLIST_STATE_SELECTED) != 0) return i;
    return -1;
}

// Remembers the item the menu was opened for, which DeleteTemplate later removes. With several
// items selected it is the first one.
std::unique_ptr<wxMenu> CNewListCtrl::BuildContextMenu() {
    const int selected = FirstSelected();
    if (selected < 0) return nullptr;
    m_contextItem = selected;
    auto pMenu = std::make_unique<wxMenu>();
    pMenu->Append(kCommandNew, wxString::FromUTF8(ZelGetString(IDS_TEMPLATE_MENU_NEW)));
    pMenu->Append(kCommandDelete, wxString::FromUTF8(ZelGetString(IDS_TEMPLATE_MENU_DELETE)));
    pMenu->Enable(kCommandDelete, TemplateMayBeDeleted(m_page.GetCurrentTemplatePath(),
                                                       ZelGetString(IDS_RESERVED_TEMPLATE_NAME), m_page.IsOwnFolderPage()));
    return pMenu;
}

// The name shown in the question is the file name without its last extension: "/t/Sales.old.x"
// gives "Sales.old". Any answer but Yes leaves entry and file alone.
bool CNewListCtrl::DeleteTemplate() {
    const std::string path = m_page.GetCurrentTemplatePath();
    const std::string name = std::filesystem::path(path).stem().string();
    if (ZelMessageBoxById(IDS_ASK_DELETE_TEMPLATE, MB_YESNO | MB_ICONQUESTION, name.c_str(), nullptr,
                          IDS_HELP_DELETE_TEMPLATE) != IDYES)
        return false;
    const long item = FindItem(-1, wxString::FromUTF8(name));
    if (item >= 0) SetItemState(item, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED | wxLIST_STATE_DROPHILITED | wxLIST_STATE_CUT);
    if (m_contextItem >= 0 && m_contextItem < GetItemCount()) DeleteItem(m_contextItem);
    m_contextItem = -1;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return true;  // gone already: the entry alone goes
    // The page hears of the deletion while the file still exists.
    m_page.OnTemplateDeleted(path);
    // The error_code overload reports a failure instead of throwing. A file that vanished since
    // the check also makes remove() answer false and brings up the message.
    if (!std::filesystem::remove(path, error) || error) {
        ZelMessageBoxById(IDS_TEMPLATE_CANNOT_DELETE, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}
