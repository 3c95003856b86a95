/*
 * Implements a string list that tracks the width of its widest string, a picture list of report
 * bands, and a check list with entries that can be greyed. The string list widens its extent as
 * strings come in and works it out again when one is deleted. The other two keep their own row
 * data and give wxVListBox just a row count; it calls back for heights and painting, so a new row
 * must be stored before the count is raised. In the check list, clicks on the box and the space
 * bar both go through Toggle, which flips the flag and then notifies the dialog.
 */
#include "PlainLists.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "controls/model/ListLayout.h"

// ---- CHBListBox ----------------------------------------------------------------

CHBListBox::CHBListBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListBox(pParent, id, pos, size, 0, nullptr, wxLB_HSCROLL) {}

// Measures in the list's own font and adds one average character as a margin: a text 80 pixels
// wide counts as 87 when that character is 7 wide. The cast is needed because wxClientDC takes a
// non-const window.
int CHBListBox::StringWidth(const wxString& text) const {
    wxClientDC dc(const_cast<CHBListBox*>(this));
    dc.SetFont(GetFont());
    return dc.GetTextExtent(text).GetWidth() + dc.GetCharWidth();
}

void CHBListBox::Widen(const wxString& text) { m_extent = std::max(m_extent, StringWidth(text)); }

int CHBListBox::AddString(const wxString& text) {
    const int index = Append(text);
    Widen(text);
    return index;
}

// A negative index appends; any other goes to Insert as it is, so it must not exceed the count.
int CHBListBox::InsertString(int index, const wxString& text) {
    const int at = Insert(text, index < 0 ? GetCount() : static_cast<unsigned>(index));
    Widen(text);
    return at;
}

// Returns the number of strings left, or wxNOT_FOUND for an index out of range, which changes
// nothing.
int CHBListBox::DeleteString(int index) {
    if (index < 0 || index >= static_cast<int>(GetCount())) return wxNOT_FOUND;
    // The text is fetched before the deletion because its width is still needed afterwards: the
    // new extent is worked out from the old one, the removed string's width and the freshly
    // measured widths of the strings that remain.
    const wxString text = GetString(index);
    Delete(index);
    std::vector<int> widths;
    for (unsigned i = 0; i < GetCount(); ++i) widths.push_back(StringWidth(GetString(i)));
    m_extent = ListExtentAfterDelete(m_extent, StringWidth(text), widths);
    return static_cast<int>(GetCount());
}

void CHBListBox::ResetContent() {
    m_extent = 0;
    Clear();
}

// ---- CBandListBox ------------------------------------------------------------------

CBandListBox::CBandListBox(wxWindow* pParent, wxWindowID id, const wxBitmap& marker)
    : wxVListBox(pParent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN), m_marker(marker) {}

// Only the pointer is kept, so the record must stay alive as long as the list uses it.
void CBandListBox::AddBand(BandRecord* pBand) {
    m_bands.push_back(pBand);
    SetItemCount(m_bands.size());
    Refresh();
}

// Null means there is no picture to draw, because the index is outside the bitmaps or the bitmap
// is not valid. The pointer leads into m_bitmaps, so it must not be kept across SetBitmaps.
const wxBitmap* CBandListBox::BitmapOf(const BandRecord& band) const {
    if (band.image < 0 || band.image >= static_cast<int>(m_bitmaps.size())) return nullptr;
    return m_bitmaps[band.image].IsOk() ? &m_bitmaps[band.image] : nullptr;
}

wxCoord CBandListBox::OnMeasureItem(size_t n) const {
    const BandRecord* band = m_bands[n];
    if (band->image == BandRecord::kSeparator) return kSeparatorHeight;
    const wxBitmap* bitmap = BitmapOf(*band);
    return bitmap != nullptr ? bitmap->GetHeight() : kSeparatorHeight;
}

void CBandListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t) const {
    // Selection and focus draw nothing: the window colour always.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(rect);
}

void CBandListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    const BandRecord& band = *m_bands[n];
    if (band.image == BandRecord::kSeparator) return;
    // The marker column stays free in unmarked rows too, which keeps all pictures aligned.
    const int markerWidth = m_marker.IsOk() ? m_marker.GetWidth() : 0;
    if (band.marked && m_marker.IsOk())
        dc.DrawBitmap(m_marker, rect.x, rect.y + (rect.height - m_marker.GetHeight()) / 2, true);
    const wxBitmap* bitmap = BitmapOf(band);
    if (bitmap == nullptr) return;
    dc.DrawBitmap(*bitmap, rect.x + markerWidth, rect.y, false);
    const wxString caption = wxString::FromUTF8(band.text);
    const wxSize text = dc.GetTextExtent(caption);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(wxColour(0, 0, 187));
    // Centred over the picture: a 200-pixel picture with an 80-pixel text starts the text 60
    // pixels in from the picture's left edge.
    dc.DrawText(caption, rect.x + markerWidth + (bitmap->GetWidth() - text.GetWidth()) / 2,
                rect.y + (bitmap->GetHeight() - text.GetHeight()) / 2);
}

// Works from the bands and bitmaps present at the time of the call, so it belongs after AddBand
// and SetBitmaps.
void CBandListBox::FitToArea(const CRect& area) {
    std::vector<BandSize> sizes;
    for (const BandRecord* band : m_bands) {
        const wxBitmap* bitmap = BitmapOf(*band);
        sizes.push_back({bitmap ? bitmap->GetWidth() : 0, bitmap ? bitmap->GetHeight() : 0,
                         band->image == BandRecord::kSeparator});
    }
    const CRect fitted = BandListFitToArea(sizes, m_marker.IsOk() ? m_marker.GetWidth() : 0, area,
                                           wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    SetSize(fitted.left, fitted.top, fitted.Width(), fitted.Height());
    Refresh();
}

// Repaints just the strip at the left edge. The list reads a record's marked flag while drawing,
// so a change to it shows once this strip is repainted.
void CBandListBox::InvalidateMarkers() {
    const wxSize client = GetClientSize();
    RefreshRect(wxRect(0, 0, m_marker.IsOk() ? m_marker.GetWidth() : 0, client.GetHeight()), false);
}

// ---- OwnerDrawCheckListBox -----------------------------------------------------------

OwnerDrawCheckListBox::OwnerDrawCheckListBox(wxWindow* pParent, wxWindowID id, int entryCount)
    : wxVListBox(pParent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN),
      m_greyed(static_cast<size_t>(std::max(entryCount, 0)), 0) {
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        const int index = VirtualHitTest(event.GetPosition().y);
        // The check box is the square at the entry's start.
        if (index != wxNOT_FOUND && event.GetPosition().x < OnMeasureItem(index)) Toggle(index);
        // Passing the click on lets wxVListBox select the row, whether or not the box was hit.
        event.Skip();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // Space is used up here when a row is selected; other keys go on to the list's own
        // handling.
        if (event.GetKeyCode() == WXK_SPACE && GetSelection() != wxNOT_FOUND) Toggle(GetSelection());
        else event.Skip();
    });
}

int OwnerDrawCheckListBox::Append(const wxString& text) {
    m_entries.push_back({text, false});
    SetItemCount(m_entries.size());
    Refresh();
    return static_cast<int>(m_entries.size()) - 1;
}

void OwnerDrawCheckListBox::ClearEntries(int entryCount) {
    m_entries.clear();
    m_greyed.assign(static_cast<size_t>(std::max(entryCount, 0)), 0);
    SetItemCount(0);
    Refresh();
}

bool OwnerDrawCheckListBox::IsChecked(int index) const {
    return index >= 0 && index < static_cast<int>(m_entries.size()) && m_entries[index].checked;
}

// Changes the state without an event; the dialog is notified only through Toggle.
void OwnerDrawCheckListBox::Check(int index, bool check) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
    m_entries[index].checked = check;
    RefreshRow(index);
}

// The limit is the number of flags, not of entries, so a flag can be set before its entry is
// appended. An index beyond the announced count is ignored and reads as not greyed.
void OwnerDrawCheckListBox::SetGreyed(int index, bool greyed) {
    if (index < 0 || index >= static_cast<int>(m_greyed.size())) return;
    m_greyed[index] = greyed ? 1 : 0;
    RefreshRow(index);
}

bool OwnerDrawCheckListBox::IsGreyed(int index) const {
    return index >= 0 && index < static_cast<int>(m_greyed.size()) && m_greyed[index] != 0;
}

// The handler runs inside this call and after the change, so IsChecked already gives it the new
// state. A greyed entry toggles like any other.
void OwnerDrawCheckListBox::Toggle(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
    Check(index, !m_entries[index].checked);
    wxCommandEvent event(wxEVT_CHECKLISTBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(index);
    ProcessWindowEvent(event);
}

wxCoord OwnerDrawCheckListBox::OnMeasureItem(size_t) const {
    return GetCharHeight() + 6;
}

void OwnerDrawCheckListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    // With a character height of 16 the row is 22 high, the box 18 square, and the text starts 24
    // pixels in and 3 down.
    const int box = rect.height - 4;
    wxRendererNative::Get().DrawCheckBox(const_cast<OwnerDrawCheckListBox*>(this), dc,
                                         wxRect(rect.x + 2, rect.y + 2, box, box),
                                         m_entries[n].checked ? static_cast<int>(wxCONTROL_CHECKED) : 0);
    const bool selected = IsSelected(n) && IsEnabled();
    wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // Grey is tested first, so a greyed entry keeps its grey text even while selected.
    if (IsGreyed(static_cast<int>(n)) || !IsEnabled()) colour = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    else if (selected) colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    dc.SetTextForeground(colour);
    const int textHeight = dc.GetCharHeight();
    dc.DrawText(m_entries[n].text, rect.x + box + 6, rect.y + std::max(0, (rect.height - textHeight) / 2));
}
