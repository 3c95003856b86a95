/*
 * Paints the entries of a combo box and of a list from cells of a strip, in the system's colours.
 * For the combo the toolkit calls OnDrawItem, which passes to DrawEntry; that asks the derived box
 * for cells and text and paints them opaque or hands them to the transparent painter. The list
 * keeps its entries itself, and the item data of each chooses a special picture or a cell of the
 * strip. The remaining handlers pass mouse and key events to the parent, the dialog or the owner's
 * callbacks.
 */
#include "BitmapLists.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>

#include "TransparentBitmaps.h"
#include "controls/model/EntryPainting.h"

namespace {

// Call this and Foreground with the same flag, so that text and ground come from one pair of
// system colours and stay readable.
wxColour Background(bool selected) {
    return wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
}

wxColour Foreground(bool selected) {
    return wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
}

void Fill(wxDC& dc, const wxRect& rect, const wxColour& colour) {
    dc.SetBrush(wxBrush(colour));
    // No outline, so the colour reaches the rectangle's edges. The context keeps this pen and
    // brush afterwards; later drawing sets its own.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

// The box's list: typing the start of an entry goes to it, spaces too (a
// face's name has them), where the toolkit's list takes a space as a click
// on the current entry.
class EntryListPopup : public wxVListBoxComboPopup {
public:
    bool Create(wxWindow* pParent) override {
        if (!wxVListBoxComboPopup::Create(pParent)) return false;
        // Bound at run time, so it sees the key before the toolkit list's own handler. Other keys,
        // and a space with a modifier, go on to that one.
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() != WXK_SPACE || event.HasAnyModifiers()) {
                event.Skip();
                return;
            }
            // The same key is sent again as a typed character, which is what the search by typing
            // listens to. The key press itself is not skipped, so the list never takes it as a
            // click.
            wxKeyEvent typed(event);
            typed.SetEventType(wxEVT_CHAR);
            GetEventHandler()->ProcessEvent(typed);
        });
        return true;
    }
};

}  // namespace

// ---- CBitComboBox ----------------------------------------------------------------------

CBitComboBox::CBitComboBox(wxWindow* pParent, wxWindowID id, int cellWidth, int leftMargin, bool transparent,
                           const wxColour& transparentColour, const wxPoint& pos, const wxSize& size, long style)
    : wxOwnerDrawnComboBox(pParent, id, wxEmptyString, pos, size, 0, nullptr, style),
      m_cellWidth(cellWidth),
      m_leftMargin(leftMargin),
      m_transparent(transparent),
      m_transparentColour(transparentColour) {
    // Put in place of the list the toolkit would otherwise make; the box owns it from here on.
    SetPopupControl(new EntryListPopup);
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        event.Skip();
        wxWindow* pParent = GetParent();
        if (pParent == nullptr) return;
        wxMouseEvent forwarded(event);
        forwarded.SetEventObject(pParent);
        // Goes by way of the screen to the parent's coordinates: with the box at (40, 5) in its
        // parent, a pointer at (3, 2) arrives as (43, 7).
        const wxPoint point = pParent->ScreenToClient(ClientToScreen(event.GetPosition()));
        forwarded.m_x = point.x;
        forwarded.m_y = point.y;
        // Posting queues a copy, so the local event may go out of scope; the parent handles it
        // after this handler has returned.
        wxPostEvent(pParent->GetEventHandler(), forwarded);
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // Returning without Skip keeps the press from the toolkit, so the list does not open.
        if (m_takesPress && m_takesPress()) return;
        event.Skip();
    });
    // The parent's menu (a tool bar's list of bars) where the press was;
    // the list stays closed.
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
        // A context menu event carries screen coordinates. Being a command event, it climbs to the
        // parent if the box itself does not handle it.
        wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, GetId(), ClientToScreen(event.GetPosition()));
        menu.SetEventObject(this);
        ProcessWindowEvent(menu);
    });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        event.Skip();
        const int key = event.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && m_onEnter && !IsPopupShown()) m_onEnter();
    });
}

void CBitComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    // The box itself is drawn with this index when nothing is chosen.
    if (item == wxNOT_FOUND) return;
    // The toolkit's method is const while DrawEntry and the hooks it calls are not, so that a
    // derived box may change its own data in them.
    const_cast<CBitComboBox*>(this)->DrawEntry(dc, rect, item, (flags & wxODCB_PAINTING_SELECTED) != 0);
}

wxCoord CBitComboBox::OnMeasureItem(size_t) const { return GetEditHeight(); }

void CBitComboBox::DrawEntry(wxDC& dc, const wxRect& rect, int index, bool selected) {
    std::vector<int> cells;
    const wxBitmap* pStrip = GetEntryBitmap(index, cells);
    const wxString text = GetEntryText(index);
    dc.SetFont(GetFont());
    if (m_transparent) {
        // A missing strip is passed as the null bitmap, so an entry with only a text takes the
        // same path.
        ZelDrawTransparentEntry(dc, rect, selected, pStrip != nullptr ? *pStrip : wxNullBitmap, cells, m_cellWidth,
                                text, m_leftMargin, m_transparentColour);
        return;
    }
    // Opaque: the first cell only, a taller strip cut at the entry's height.
    Fill(dc, rect, Background(selected));
    if (pStrip != nullptr && pStrip->IsOk() && !cells.empty()) {
        const CRect picture = EntryPictureRect(rect.height, pStrip->GetHeight(), m_leftMargin, m_cellWidth);
        // A cell wider than its picture (a gap before the text) copies the
        // picture only.
        const int from = cells.front() * m_cellWidth;
        // Stops at the strip's end. With a strip 50 wide, cells of 20 and a picture of 18, cell 2
        // starts at 40 and copies 10 pixels; cell 3 would start at 60, gives -10 and is left out.
        const int width = std::min(picture.Width(), pStrip->GetWidth() - from);
        if (width > 0) {
            wxMemoryDC source;
            source.SelectObjectAsSource(*pStrip);
            dc.Blit(rect.x + picture.left, rect.y + picture.top, width, picture.Height(), &source, from, 0);
        }
    }
    if (!text.empty()) {
        dc.SetTextForeground(Foreground(selected));
        const wxSize extent = dc.GetTextExtent(text);
        // Centres the text: 14 high in an entry of 20 starts at 3. A text as high as the entry or
        // higher starts at the top, not above it.
        const int top = extent.y < rect.height ? (rect.height - extent.y) / 2 : 0;
        // The cell's width is left free even without a picture, so the texts of all entries line
        // up.
        dc.DrawText(text, rect.x + m_leftMargin + m_cellWidth, rect.y + top);
    }
}

// ---- CBitmapList -----------------------------------------------------------------------

CBitmapList::CBitmapList(wxWindow* pParent, wxWindowID id, const wxBitmap& strip, int cellWidth, int cellHeight,
                         std::map<int, wxBitmap> special)
    : wxVListBox(pParent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN),
      m_strip(strip),
      m_cellWidth(cellWidth),
      m_cellHeight(cellHeight),
      m_special(std::move(special)) {
    // Every press tells the dialog, after the list has moved its selection.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        // The selection is read inside the deferred call; read now, it would still be the earlier
        // one. It is -1 when no entry is selected. A call still waiting when the list is destroyed
        // is dropped.
        CallAfter([this] {
            wxCommandEvent command(wxEVT_LISTBOX, GetId());
            command.SetEventObject(this);
            command.SetInt(GetSelection());
            ProcessWindowEvent(command);
        });
    });
}

int CBitmapList::Append(const wxString& text, int itemData) {
    m_entries.push_back({text, itemData});
    // The count follows the new entry, so the toolkit never asks OnDrawItem for an index that
    // m_entries does not hold.
    SetItemCount(m_entries.size());
    return static_cast<int>(m_entries.size()) - 1;
}

int CBitmapList::GetItemData(int index) const {
    // An index out of range, such as the -1 of an empty selection, gives 0, which an entry may
    // also have as its data.
    return index >= 0 && index < static_cast<int>(m_entries.size()) ? m_entries[index].data : 0;
}

void CBitmapList::OnDrawBackground(wxDC&, const wxRect&, size_t) const {
    // OnDrawItem paints the whole entry.
}

void CBitmapList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    const Entry& entry = m_entries[n];
    const bool selected = IsSelected(n);
    Fill(dc, rect, Background(selected));
    // Two pixels right of the frame below: cells 16 wide give a frame ending at 24 and a text at
    // 26.
    int textLeft = m_cellWidth + 10;
    if (IsSpecialToolEntry(entry.data)) {
        const auto it = m_special.find(entry.data);
        // A special entry without a usable picture shows its text alone, at the ordinary place.
        if (it != m_special.end() && it->second.IsOk()) {
            dc.DrawBitmap(it->second, rect.x + 2, rect.y + 2);
            textLeft = it->second.GetWidth() + 10;
        }
    } else {
        // For cells of 16 by 15 the frame runs from (2, 2) to (24, 25) in an entry 27 high. The
        // cell drawn at (5, 6) then has 3 pixels free on its left and right and 4 above and below.
        const CRect frame(2, 2, m_cellWidth + 8, m_cellHeight + 10);
        Fill(dc, wxRect(rect.x + frame.left, rect.y + frame.top, frame.Width(), frame.Height()),
             wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        // The lines are relative to the entry, so its own place is added to both ends.
        for (const FrameLine& line : RaisedFrameLines(frame)) {
            const wxColour colour = line.colour == FrameLine::kBlack       ? *wxBLACK
                                    : line.colour == FrameLine::kHighlight ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)
                                                                           : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
            dc.SetPen(wxPen(colour));
            dc.DrawLine(rect.x + line.from.x, rect.y + line.from.y, rect.x + line.to.x, rect.y + line.to.y);
        }
        // A cell past the strip's end leaves the frame empty: with a strip 80 wide and cells of
        // 16, cell 4 ends at 80 and is drawn, cell 5 is not.
        if (m_strip.IsOk() && (entry.data + 1) * m_cellWidth <= m_strip.GetWidth()) {
            wxMemoryDC source;
            source.SelectObjectAsSource(m_strip);
            dc.Blit(rect.x + 5, rect.y + 6, m_cellWidth, m_cellHeight, &source, entry.data * m_cellWidth, 0);
        }
    }
    if (!entry.text.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(Foreground(selected));
        dc.DrawText(entry.text, rect.x + textLeft, rect.y + 4);
    }
}
