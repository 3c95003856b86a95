#include "TransparentBitmaps.h"

#include <wx/dcclient.h>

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
