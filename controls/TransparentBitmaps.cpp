#include "TransparentBitmaps.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

bool ZelDrawTransparentCell(wxDC& dc, const wxBitmap& strip, int cell, int cellWidth, const wxPoint& point,
                            const wxColour& transparent) {
    if (!strip.IsOk() || cell < 0 || cellWidth <= 0 || (cell + 1) * cellWidth > strip.GetWidth()) return false;
    wxBitmap picture = strip.GetSubBitmap(wxRect(cell * cellWidth, 0, cellWidth, strip.GetHeight()));
    picture.SetMask(new wxMask(picture, transparent));
    dc.DrawBitmap(picture, point, true);
    return true;
}

TransBitmapStatic::TransBitmapStatic(wxWindow* pParent, wxWindowID id, const wxBitmap& picture, const wxPoint& pos,
                                     const wxColour& transparent)
    : wxControl(pParent, id, pos, picture.IsOk() ? picture.GetSize() : wxSize(1, 1), wxBORDER_NONE),
      m_picture(picture),
      m_transparent(transparent) {
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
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

void TransBitmapStatic::Draw(wxDC& dc) const {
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
        const int y = rect.y + std::max(0, (rect.height - strip.GetHeight()) / 2);
        for (int cell : cells) ZelDrawTransparentCell(dc, strip, cell, cellWidth, wxPoint(x, y), transparent);
    }
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, x + cellWidth, rect.y + (rect.height - extent.y) / 2);
}
