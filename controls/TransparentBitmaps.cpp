/*
 * Draws pictures with one colour left out: strip cells and list entries through plain functions,
 * whole pictures through two controls. One control builds its mask from a colour at each paint,
 * while the other prepares a masked bitmap once, when it is made. Both let an optional backdrop
 * paint first, so that it shows through the masked pixels, and both send a button event when the
 * mouse button is released.
 */
#include "TransparentBitmaps.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>

bool ZelDrawTransparentCell(wxDC& dc, const wxBitmap& strip, int cell, int cellWidth, const wxPoint& point,
                            const wxColour& transparent) {
    // The cell must lie wholly inside the strip: one 64 wide with cells of 16 has cells 0 to 3,
    // and cell 4 fails because 80 is more than 64.
    if (!strip.IsOk() || cell < 0 || cellWidth <= 0 || (cell + 1) * cellWidth > strip.GetWidth()) return false;
    wxBitmap picture = strip.GetSubBitmap(wxRect(cell * cellWidth, 0, cellWidth, strip.GetHeight()));
    // The mask goes on the cell's own bitmap, so the strip stays unmasked. The bitmap takes
    // ownership of the mask and frees it.
    picture.SetMask(new wxMask(picture, transparent));
    dc.DrawBitmap(picture, point, true);
    return true;
}

TransBitmapStatic::TransBitmapStatic(wxWindow* pParent, wxWindowID id, const wxBitmap& picture, const wxPoint& pos,
                                     const wxColour& transparent, long style)
    : wxControl(pParent, id, pos, picture.IsOk() ? picture.GetSize() : wxSize(1, 1), wxBORDER_NONE | style),
      m_picture(picture),
      m_transparent(transparent) {
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        Draw(dc);
    });
    // The second press of a quick pair comes as a double click and counts
    // as a press too.
    const auto press = [this](wxMouseEvent&) {
        // The focus goes to the static when it is a tab stop, else on to
        // the next control that takes it.
        if (AcceptsFocus()) {
            SetFocus();
        } else if (wxWindow* pNext = NextTabStop()) {
            pNext->SetFocus();
        }
    };
    // The handler does not skip the event, so the toolkit's default handling of a press cannot
    // move the focus afterwards.
    Bind(wxEVT_LEFT_DOWN, press);
    Bind(wxEVT_LEFT_DCLICK, press);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
    });
}

wxWindow* TransBitmapStatic::NextTabStop() const {
    // The toolkit's navigation starts from the window that has the focus;
    // the click's starts from the picture, and goes round the parent's
    // controls as a dialog's tab order does.
    if (GetParent() == nullptr) return nullptr;
    const wxWindowList& siblings = GetParent()->GetChildren();
    auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end()) return nullptr;
    // The wrap comes before the test for self, since the end cannot be dereferenced and the first
    // child may be the picture itself. With children A, picture, B the search tries B, then A, and
    // gives null on reaching the picture again. Hidden and disabled siblings are passed over.
    for (auto it = std::next(self);; ++it) {
        if (it == siblings.end()) it = siblings.begin();
        if (it == self) return nullptr;
        if ((*it)->CanAcceptFocus()) return *it;
    }
}

// The control keeps its size, so a larger picture is cut off at the right and bottom.
void TransBitmapStatic::SetPicture(const wxBitmap& picture) {
    m_picture = picture;
    Refresh();
}

// ---- ColorTransBitmapStatic ----

ColorTransBitmapStatic::ColorTransBitmapStatic(wxWindow* pParent, wxWindowID id, unsigned nBitmapId, long alignment,
                                               const wxPoint& pos, const wxSize& size)
    : wxControl(pParent, id, pos, size, wxBORDER_NONE), m_nBitmapId(nBitmapId), m_alignment(alignment) {
    // Has to come before the sizing below, because the best size is read from the loaded picture.
    Load();
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    if (size == wxDefaultSize) SetInitialSize(DoGetBestSize());
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        Draw(dc);
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
    });
}

void ColorTransBitmapStatic::Load() {
    // On failure m_bitmap stays invalid; the best size is then 1 by 1 and Draw paints the backdrop
    // at most.
    if (!LoadDibResource(m_nBitmapId, m_image)) return;
    wxImage image(m_image.width, m_image.height);
    const std::vector<bool> transparent = DibTransparentPixels(m_image);
    // A colour the picture does not use marks what the mask leaves out.
    image.SetMaskColour(255, 0, 255);
    for (int y = 0; y < m_image.height; ++y)
        for (int x = 0; x < m_image.width; ++x) {
            // Pixels lie row by row from the top: in a picture 32 wide, x 5 of row 2 is entry 69.
            // The flags and the colours share this index.
            const size_t n = static_cast<size_t>(y) * m_image.width + x;
            const DibColour c = transparent[n] ? kDibMagenta : m_image.pixels[n];
            image.SetRGB(x, y, c.red, c.green, c.blue);
        }
    image.SetMask(true);
    m_bitmap = wxBitmap(image);
}

wxSize ColorTransBitmapStatic::DoGetBestSize() const {
    return m_bitmap.IsOk() ? wxSize(m_image.width, m_image.height) : wxSize(1, 1);
}

int ColorTransBitmapStatic::GetPictureX() const {
    DibAlign align = DibAlign::Left;
    // Right wins when both flags are set, and neither means left. The client width is read at each
    // call, so the picture keeps its alignment after a resize.
    if ((m_alignment & wxALIGN_RIGHT) != 0) align = DibAlign::Right;
    else if ((m_alignment & wxALIGN_CENTRE_HORIZONTAL) != 0) align = DibAlign::Centre;
    return DibPicturePosition(GetClientSize().GetWidth(), m_image.width, align);
}

void ColorTransBitmapStatic::Draw(wxDC& dc) const {
    // The backdrop has to be painted before the picture, or it would cover it.
    if (m_backdrop) m_backdrop(dc, GetPosition());
    if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, GetPictureX(), 0, true);
}

void TransBitmapStatic::Draw(wxDC& dc) const {
    if (m_backdrop) m_backdrop(dc, GetPosition());
    // The whole picture counts as cell 0 of a strip that is one cell wide.
    if (m_picture.IsOk()) ZelDrawTransparentCell(dc, m_picture, 0, m_picture.GetWidth(), wxPoint(0, 0), m_transparent);
}

void ZelDrawTransparentEntry(wxDC& dc, const wxRect& rect, bool selected, const wxBitmap& strip,
                             const std::vector<int>& cells, int cellWidth, const wxString& text, int leftMargin,
                             const wxColour& transparent) {
    // The system colours at every paint.
    const wxColour back = wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
    dc.SetBrush(wxBrush(back));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    const int x = rect.x + leftMargin;
    if (strip.IsOk()) {
        // A strip 16 high in an entry 20 high starts 2 pixels down; one higher than the entry
        // starts at its top edge rather than above it.
        const int y = rect.y + std::max(0, (rect.height - strip.GetHeight()) / 2);
        // Later cells cover earlier ones, so their order in the list matters.
        for (int cell : cells) ZelDrawTransparentCell(dc, strip, cell, cellWidth, wxPoint(x, y), transparent);
    }
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    const wxSize extent = dc.GetTextExtent(text);
    // The text starts one cell width in however many cells were drawn, even with none, so the
    // texts of a list line up.
    dc.DrawText(text, x + cellWidth, rect.y + (rect.height - extent.y) / 2);
}
