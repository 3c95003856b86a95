/*
 * Paints buttons from pictures: handlers for mouse, keys and focus change a few state flags and
 * ask for a repaint, and the paint handler picks the face from those flags. Strip buttons share
 * one paint path, in which Draw asks the virtual CurrentCell, so the check box and the radio
 * button replace only the state and the choice of cell. Their constructors bind further handlers,
 * which the toolkit runs before the base's, and Skip then lets the base's run too. Radio buttons
 * read the current value from their group. The split button keeps whole pictures and its own
 * flags, and raises its events synchronously.
 */
#include "BitmapButtons.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>

wxDEFINE_EVENT(ZEL_EVT_SPLIT_BUTTON_DROP, wxCommandEvent);

namespace {

void DrawFocus(wxDC& dc, const wxWindow& window) {
    // The check box and the radio button draw a focus rectangle, no cell.
    wxRect rect = window.GetClientRect();
    // Three pixels in from each edge: a client area of 20 by 20 gets a rectangle of 14 by 14 at
    // (3, 3).
    rect.Deflate(3);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT), 1, wxPENSTYLE_DOT));
    // DrawRectangle fills with the current brush, so without this the face just drawn would be
    // covered.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect);
}

}  // namespace

void ZelRepaintOnFocusChange(wxWindow& window) {
    // Captures the window by reference. The bindings belong to that same window and go with it, so
    // the reference stays good for as long as they can run. Skip leaves the toolkit its own focus
    // handling.
    const auto repaint = [&window](wxFocusEvent& event) {
        window.Refresh(false);
        event.Skip();
    };
    window.Bind(wxEVT_SET_FOCUS, repaint);
    window.Bind(wxEVT_KILL_FOCUS, repaint);
}

namespace {

// Takes client coordinates, as mouse events carry them. The far edges are outside: at a width of
// 20, x counts from 0 to 19.
bool Inside(const wxWindow& window, const wxPoint& point) { return window.GetClientRect().Contains(point); }

}  // namespace

// ---- TavBitmapButton -------------------------------------------------------------------

TavBitmapButton::TavBitmapButton(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(pParent, id, pos, size, wxBORDER_NONE) {
    // Leaves the background to the paint handler; an erase by the toolkit before each paint would
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        // A paint handler has to create this even when Draw then draws nothing, or the window's
        // area may stay marked as needing a paint.
        wxPaintDC dc(this);
        Draw(dc);
        if (m_drawsFocusRect && HasFocus()) DrawFocus(dc, *this);
    });
    ZelRepaintOnFocusChange(*this);
    // No mouse capture: a press that leaves the button is let go.
    // The second press of a quick pair comes as a double click: a button
    // takes it as a press of its own, so that no click is lost.
    const auto press = [this](wxMouseEvent& event) {
        m_pushed = true;
        Refresh(false);
        event.Skip();
    };
    Bind(wxEVT_LEFT_DOWN, press);
    Bind(wxEVT_LEFT_DCLICK, press);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        // Read before the flag is cleared on the next line. The click goes out last, so its
        // handler already finds the button let go.
        const bool click = m_pushed && Inside(*this, event.GetPosition());
        m_pushed = false;
        Refresh(false);
        if (click && m_clicksOnRelease) SendClick();
        event.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        m_pushed = false;
        event.Skip();
    });
}

bool TavBitmapButton::LoadBitmaps(const wxBitmap& strip, int cellWidth, const ButtonCells& cells) {
    m_strip = wxBitmap();
    if (!strip.IsOk() || cellWidth <= 0) return false;
    m_strip = strip;
    SetImages(cellWidth, cells);
    return true;
}

// Takes the width as given; it has to be positive, which LoadBitmaps tests before it calls here.
// The strip stays, so a button can change to other cells of the same picture.
void TavBitmapButton::SetImages(int cellWidth, const ButtonCells& cells) {
    m_cellWidth = cellWidth;
    m_cells = cells;
    Refresh(false);
}

void TavBitmapButton::SizeToContent() {
    if (m_strip.IsOk()) SetSize(wxSize(m_cellWidth, m_strip.GetHeight()));
}

// Without a strip the button still asks for 16 by 16, so a layout does not shrink it to nothing.
wxSize TavBitmapButton::DoGetBestSize() const {
    return m_strip.IsOk() ? wxSize(m_cellWidth, m_strip.GetHeight()) : wxSize(16, 16);
}

int TavBitmapButton::CurrentCell() const {
    return PushButtonCell(m_cells, m_pushed, HasFocus(), !IsEnabled());
}

void TavBitmapButton::Draw(wxDC& dc) const {
    // A paint without a strip draws nothing.
    const int cell = CurrentCell();
    // The cell must lie wholly in the strip. With a strip 96 wide and cells of 24, cell 3 ends at
    // 96 and is drawn; cell 4 would end at 120 and draws nothing, as does -1.
    if (!m_strip.IsOk() || cell < 0 || (cell + 1) * m_cellWidth > m_strip.GetWidth()) return;
    const wxSize size = GetClientSize();
    wxMemoryDC source;
    // Selected for reading only, which a const bitmap allows.
    source.SelectObjectAsSource(m_strip);
    // Copies no more than both the window and the cell hold: a client area of 20 by 30 and a cell
    // of 24 by 22 give 20 by 22 from the cell's top left corner.
    dc.Blit(0, 0, std::min(size.x, m_cellWidth), std::min(size.y, m_strip.GetHeight()), &source, cell * m_cellWidth, 0);
}

// The handler has run by the time this returns. As a command event the click climbs to the parent
// windows until one handles it.
void TavBitmapButton::SendClick() {
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

// ---- CheckBoxBitmap --------------------------------------------------------------------

CheckBoxBitmap::CheckBoxBitmap(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : TavBitmapButton(pParent, id, pos, size) {
    m_drawsFocusRect = true;
    // A quick second press comes as a double click: it presses too.
    const auto press = [this](wxMouseEvent& event) {
        // The tracking decides from the place and the two keys whether the press counts; only then
        // does the box take the focus. Update paints the pressed face at once instead of at the
        // next idle paint.
        if (m_tracking.Press(Inside(*this, event.GetPosition()), event.ShiftDown(), event.ControlDown())) {
            SetFocus();
            Refresh(false);
            Update();
        }
        event.Skip();
    };
    Bind(wxEVT_LEFT_DOWN, press);
    Bind(wxEVT_LEFT_DCLICK, press);
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        // The pointer moves far more often than the face changes, so only a change that Move
        // reports is painted.
        if (m_tracking.Move(Inside(*this, event.GetPosition()))) {
            Refresh(false);
            Update();
        }
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        // Runs before the base's handler for the same release, so when that one sends the click,
        // GetCheck() already gives the new value.
        m_tracking.Release(Inside(*this, event.GetPosition()));
        Refresh(false);
        event.Skip();
    });
}

// The base's pushed flag and the focus play no part here; the focus shows as a rectangle instead.
int CheckBoxBitmap::CurrentCell() const {
    return CheckBoxCell(m_cells, !IsEnabled(), m_tracking.IsPressedInside(), m_tracking.IsChecked());
}

// Sends no click, so a dialog can set the box without hearing from it. An equal value costs no
// repaint.
void CheckBoxBitmap::SetCheck(bool checked) {
    if (checked == m_tracking.IsChecked()) return;
    m_tracking.SetCheck(checked);
    Refresh(false);
    Update();
}

// ---- RadioBitmap and RadioButtons ------------------------------------------------------

RadioBitmap::RadioBitmap(RadioButtons& group, wxWindow* pParent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size)
    : TavBitmapButton(pParent, id, pos, size), m_group(group) {
    // The click goes with the press that makes the value current.
    m_clicksOnRelease = false;
    m_drawsFocusRect = true;
    const auto press = [this](wxMouseEvent& event) {
        if (Inside(*this, event.GetPosition()) && !event.ShiftDown() && !event.ControlDown()) {
            m_tracking = m_pressedInside = true;
            SetFocus();
            // The click goes out before the group changes. With 101 current, a press on 102 sends
            // a click with id 102 while GetCurrent() still gives 101; Select then makes 102
            // current. A press on the current button sends no click.
            if (m_group.GetCurrent() != GetValue()) SendClick();
            m_group.Select(GetValue());
        }
        event.Skip();
    };
    Bind(wxEVT_LEFT_DOWN, press);
    Bind(wxEVT_LEFT_DCLICK, press);
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        const bool inside = Inside(*this, event.GetPosition());
        // Counts only while a press that began here is held; crossing the button's edge in either
        // direction changes the face.
        if (m_tracking && inside != m_pressedInside) {
            m_pressedInside = inside;
            Refresh(false);
        }
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        m_tracking = m_pressedInside = false;
        Refresh(false);
        event.Skip();
    });
    // The space bar chooses as a press does, its click with it, so that the
    // group can be worked from the keyboard.
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_SPACE) {
            if (m_group.GetCurrent() != GetValue()) SendClick();
            m_group.Select(GetValue());
        }
        event.Skip();
    });
}

int RadioBitmap::CurrentCell() const {
    // Whether the button is the chosen one is asked of the group at each paint and not stored
    // here, so Select has only to repaint.
    return RadioButtonCell(m_cells, !IsEnabled(), m_pressedInside, m_group.GetCurrent() == GetValue(),
                           m_group.IsMixed());
}

bool RadioButtons::Attach(wxWindow* pParent, unsigned firstId, unsigned lastId, int cellWidth,
                          const std::vector<wxBitmap>& strips, const std::vector<int>* pWidths) {
    // Checked before RemoveAll, so a refused call leaves the present buttons alone. It also makes
    // the index into pWidths below good.
    const std::vector<unsigned> ids = RadioGroupState::AttachRange(firstId, lastId, pWidths);
    if (ids.empty() || pParent == nullptr) return false;
    RemoveAll();
    for (size_t i = 0; i < ids.size(); ++i) {
        // The parent window owns the button. The button keeps a reference to this group and reads
        // it when painting, so the group must outlive it.
        auto* pButton = new RadioBitmap(*this, pParent, static_cast<wxWindowID>(ids[i]));
        const int width = pWidths != nullptr ? (*pWidths)[i] : cellWidth;
        const wxBitmap strip = i < strips.size() ? strips[i] : wxBitmap();
        // Listed before its picture is loaded, so RemoveAll also finds one that fails. With three
        // ids and two strips the third button gets an empty bitmap, ends the loop and stays in the
        // list.
        m_buttons.push_back(pButton);
        // A button that cannot load ends the group; those made stay.
        if (!pButton->LoadBitmaps(strip, width, ButtonCells::WithDefaults(0))) break;
        pButton->SizeToContent();
    }
    // True means the range was accepted, not that every picture loaded.
    return true;
}

void RadioButtons::Select(int value) {
    std::vector<int> values;
    for (const RadioBitmap* pButton : m_buttons) values.push_back(pButton->GetValue());
    // The state changes first and names what has to be repainted. Refresh only queues a paint, so
    // the buttons then draw from the new state.
    const RadioGroupState::Repaint repaint = m_state.Select(value, values);
    for (RadioBitmap* pButton : m_buttons) {
        if (repaint.everyButtonWithErase) pButton->Refresh(true);
        else if (std::find(repaint.values.begin(), repaint.values.end(), pButton->GetValue()) != repaint.values.end())
            pButton->Refresh(false);
    }
}

// Call this only while the parent lives: it deletes its children itself, and the pointers here
// would then be stale. The current value stays in m_state for a later Attach.
void RadioButtons::RemoveAll() {
    for (RadioBitmap* pButton : m_buttons) pButton->Destroy();
    m_buttons.clear();
}

// ---- CComboBitmapButton ----------------------------------------------------------------

CComboBitmapButton::CComboBitmapButton(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(pParent, id, pos, size, wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        // The enumerators are the indexes into m_pictures, in SetBitmaps as well. A picture not
        // given draws nothing.
        const wxBitmap& picture = m_pictures[static_cast<int>(CurrentPicture())];
        if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0);
    });
    Bind(wxEVT_LEFT_DOWN, &CComboBitmapButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CComboBitmapButton::OnLeftUp, this);
}

void CComboBitmapButton::SetBitmaps(const wxBitmap& normal, const wxBitmap& mainPressed, const wxBitmap& arrowPressed,
                                    const wxBitmap& disabled, int split) {
    m_pictures[static_cast<int>(SplitPicture::kNormal)] = normal;
    m_pictures[static_cast<int>(SplitPicture::kMainPressed)] = mainPressed;
    m_pictures[static_cast<int>(SplitPicture::kArrowPressed)] = arrowPressed;
    m_pictures[static_cast<int>(SplitPicture::kDisabled)] = disabled;
    m_split = split;
    Refresh();
}

wxSize CComboBitmapButton::DoGetBestSize() const {
    const wxBitmap& normal = m_pictures[static_cast<int>(SplitPicture::kNormal)];
    return normal.IsOk() ? normal.GetSize() : wxSize(32, 16);
}

SplitPicture CComboBitmapButton::CurrentPicture() const {
    return SplitButtonPicture(!IsEnabled(), m_selected, m_mainPressed, m_dropOpen);
}

void CComboBitmapButton::SetHold(std::function<void()> onHold, std::function<void()> onLetGo) {
    m_onHold = std::move(onHold);
    m_onLetGo = std::move(onLetGo);
}

void CComboBitmapButton::SetPressTaker(std::function<bool()> takesPress) { m_takesPress = std::move(takesPress); }

void CComboBitmapButton::OnLeftDown(wxMouseEvent& event) {
    // A taken press sets no flag and is not skipped, so it starts neither a click nor a drop-down.
    if (m_takesPress && m_takesPress()) return;
    // A negative x is raised to 0 first; cast to unsigned it would become a huge number, far right
    // of the split.
    if (!IsSplitArrowPart(static_cast<unsigned>(std::max(0, event.GetX())), static_cast<unsigned>(m_split))) {
        m_mainPressed = true;
        m_selected = true;
        Refresh(false);
        // Shows the pressed face before the owner's callback runs, however long that takes.
        Update();
        if (m_onHold) m_onHold();
        return;
    }
    // Keeps the release that follows an arrow press from counting as a click.
    m_mainPressed = false;
    // True just while the owner's handler runs, so the arrow stays pressed as long as its menu is
    // open. Update is needed before it, since the handler may hold up normal painting.
    m_dropOpen = true;
    Refresh(false);
    Update();
    wxCommandEvent drop(ZEL_EVT_SPLIT_BUTTON_DROP, GetId());
    drop.SetEventObject(this);
    ProcessWindowEvent(drop);
    m_dropOpen = false;
    Refresh(true);
}

void CComboBitmapButton::OnLeftUp(wxMouseEvent& event) {
    // Called at every release that arrives, also after an arrow press or a taken one, so the
    // callback must bear a release without a hold before it.
    if (m_onLetGo) m_onLetGo();
    const bool click = m_selected && m_mainPressed && GetClientRect().Contains(event.GetPosition());
    m_selected = false;
    m_mainPressed = false;
    Refresh(false);
    if (click) {
        wxCommandEvent command(wxEVT_BUTTON, GetId());
        command.SetEventObject(this);
        ProcessWindowEvent(command);
    }
}
