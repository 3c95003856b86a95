/*
 * Paints tabs and the frame around their page from single lines and fills in the system's button
 * colours, and turns a mouse release on a tab into a button event for the dialog. Neither window
 * has its background erased beforehand, so each paint covers the whole client area first. A tab
 * knows only whether it is current and the frame only where its gap lies, so the dialog has to
 * update both together or their outlines no longer join.
 */
#include "TabButtons.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace {

wxColour Face() { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE); }
wxColour Highlight() { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT); }
wxColour Shadow() { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW); }

// Joins the points with one-pixel lines. DrawLine leaves out its end point, so each joint is drawn
// by the segment that starts there and the last point of the list stays untouched.
void Lines(wxDC& dc, const wxColour& colour, std::initializer_list<wxPoint> points) {
    dc.SetPen(wxPen(colour));
    const wxPoint* previous = nullptr;
    for (const wxPoint& point : points) {
        if (previous != nullptr) dc.DrawLine(*previous, point);
        previous = &point;
    }
}

// The outline of a frame on the rectangle less its right and bottom pixel,
// inset pixels in.
void FrameOutline(wxDC& dc, const wxRect& rect, int inset) {
    const int l = rect.GetLeft() + inset, t = rect.GetTop() + inset;
    const int r = rect.GetRight() - 1 - inset, b = rect.GetBottom() - 1 - inset;
    // The missing end points settle the shared corners: top right stays highlight, bottom left
    // becomes shadow. With inset 0, a rectangle of 100 by 50 at 0, 0 has its lines at x 0 and 98
    // and at y 0 and 48.
    Lines(dc, Highlight(), {{r, t}, {l, t}, {l, b}});
    Lines(dc, Shadow(), {{l, b}, {r, b}, {r, t}});
}

}  // namespace

// ---- TabButton -----------------------------------------------------------------

TabButton::TabButton(wxWindow* pParent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size)
    : wxControl(pParent, id, pos, size, wxBORDER_NONE) {
    SetLabel(caption);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        Draw(dc, wxRect(GetClientSize()));
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        if (!IsEnabled() || !wxRect(GetClientSize()).Contains(event.GetPosition())) return;
        // The dialog switches to this tab's page.
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
    });
    // Draw asks HasFocus for the dotted rectangle, so a change of focus has to repaint the tab.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        Refresh(false);
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        Refresh(false);
    });
}

void TabButton::SetCurrent(bool current) {
    m_current = current;
    Refresh(false);
    // Paints the tab before returning; Refresh alone leaves that to a later paint event.
    Update();
}

void TabButton::Draw(wxDC& dc, const wxRect& rect) const {
    const int c = kCorner;
    const int l = rect.GetLeft(), t = rect.GetTop(), r = rect.GetRight() - 1, b = rect.GetBottom() - 1;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Face()));
    dc.DrawRectangle(rect);
    // The bottom stays open: the page frame's opening continues it.
    Lines(dc, Highlight(), {{l, b}, {l, t + c}, {l + c, t}, {r - c, t}});
    // Ends at b + 1 so that row b is drawn too.
    Lines(dc, Shadow(), {{r - c, t}, {r, t + c}, {r, b + 1}});
    if (m_current) {
        Lines(dc, Highlight(), {{l + 1, b}, {l + 1, t + c}, {l + c, t + 1}, {r - c, t + 1}});
        Lines(dc, Shadow(), {{r - c, t + 1}, {r - 1, t + c}, {r - 1, b + 1}});
    }
    // Both corners are inclusive. A tab of 100 by 24 at 0, 0 has r = 98 and b = 22, so this spans
    // x 4 to 94 and y 4 to 21, leaving 87 by 14 for the text; a caption 40 wide then starts at x
    // 29.
    const wxRect focus(wxPoint(l + c, t + c), wxPoint(r - c, b - 1));
    if (HasFocus()) {
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(focus);
    }
    const wxRect text = wxRect(focus).Deflate(2);
    const wxString caption = GetLabel();
    const wxSize extent = dc.GetTextExtent(caption);
    // Centred when it fits, else left-aligned and clipped.
    const int x = extent.GetWidth() < text.GetWidth() ? text.x + (text.width - extent.GetWidth()) / 2 : text.x;
    dc.SetTextForeground(IsEnabled() ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT) : Shadow());
    wxDCClipper clip(dc, text);
    dc.DrawText(caption, x, text.y);
}

// ---- TabFrame ---------------------------------------------------------------------

TabFrame::TabFrame(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(pParent, id, pos, size, wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBrush(wxBrush(Face()));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(wxRect(GetClientSize()));
        Draw(dc, wxRect(GetClientSize()));
    });
}

void TabFrame::SetOpening(int x, int width) {
    // The members still hold the old gap here, and it has to be repainted closed. Three rows are
    // enough, as the two outlines take rows 0 and 1.
    if (width != 0) RefreshRect(wxRect(m_openingX, 0, m_openingWidth, 3), false);
    RefreshRect(width != 0 ? wxRect(x, 0, width, 3) : wxRect(m_openingX, 0, m_openingWidth, 3), false);
    m_openingX = x;
    m_openingWidth = width;
}

void TabFrame::Draw(wxDC& dc, const wxRect& rect) const {
    FrameOutline(dc, rect, 0);
    FrameOutline(dc, rect, 1);
    if (m_openingWidth <= 0) return;
    const int t = rect.GetTop();
    // For a tab 60 wide that starts 10 pixels into the frame, the dialog passes x 11 and width 59,
    // so e is 69. Columns 12 to 67 are cleared through both outlines, and the dots at column 68
    // continue the tab's right edge.
    const int e = m_openingX + m_openingWidth - 1;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Face()));
    dc.DrawRectangle(wxRect(wxPoint(m_openingX + 1, t), wxPoint(e - 2, t + 3)));
    dc.SetPen(wxPen(Shadow()));
    dc.DrawPoint(e - 1, t);
    dc.DrawPoint(e - 1, t + 1);
    dc.DrawPoint(e, t);
}

// ---- rear rows ----------------------------------------------------------------------

void DrawRearTabFrame(wxDC& dc, const wxRect& rect) { FrameOutline(dc, rect, 0); }
