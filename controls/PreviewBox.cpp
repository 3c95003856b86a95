/*
 * Paints a preview control by hand: a border that depends on the control's state, a centred bitmap
 * framed as a page or a captioned window, the focus rectangle and a corner patch. The setters
 * store state and ask for a repaint, and the paint handler leaves all drawing to Draw. SetPicture
 * keeps only bitmap data that CheckDib accepts, together with its size. Draw works from back to
 * front, so the order of its steps decides what covers what, and it records in m_drawn where the
 * picture went.
 */
#include "PreviewBox.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "GdiDC.h"
#include "WxPaintBridge.h"
#include "controls/model/PreviewBoxLayout.h"
#include "platform/gdi/bitmap/DibBlock.h"

namespace {

wxColour Sys(wxSystemColour colour) { return wxSystemSettings::GetColour(colour); }

// A one-pixel frame on the rectangle's outline (right and bottom inclusive
// of the last pixel inside).
void Frame(wxDC& dc, const CRect& r, const wxColour& colour) {
    dc.SetPen(wxPen(colour));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

// wxDC leaves out the end point, so a line from x 1 to x 99 fills pixels 1 to 98. The coordinates
// in Draw count on this.
void Line(wxDC& dc, const wxColour& colour, int x1, int y1, int x2, int y2) {
    dc.SetPen(wxPen(colour));
    dc.DrawLine(x1, y1, x2, y2);
}

}  // namespace

CPreviewBox::CPreviewBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(pParent, id, pos, size, wxBORDER_NONE) {
    // With this style the background is not erased beforehand, so Draw has to fill the whole
    // client area itself, which its first rectangle does.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        Draw(dc);
    });
}

void CPreviewBox::SetPicture(const std::vector<BYTE>& packedBitmap) {
    DibLayout layout;
    // The old position no longer applies to the new picture; it stays empty until the next paint.
    m_drawn = CRect();
    // The empty test comes first so that CheckDib is never called without data. Rejected data
    // clears the previous picture too, and layout is read only after a result of ok.
    if (packedBitmap.empty() || CheckDib(packedBitmap.data(), packedBitmap.size(), &layout) != DibCheck::ok) {
        m_dib.clear();
        m_nWidth = m_nHeight = 0;
    } else {
        m_dib = packedBitmap;
        m_nWidth = static_cast<int>(layout.width);
        m_nHeight = static_cast<int>(layout.height);
    }
    Refresh();
}

void CPreviewBox::SetShowPicture(bool bShow) {
    m_bShowPicture = bShow;
    Refresh();
}

void CPreviewBox::SetFrameStyle(int nStyle) {
    m_nFrameStyle = nStyle;
    Refresh();
}

void CPreviewBox::SetCornerIcon(int nIcon) {
    m_nCornerIcon = nIcon;
    Refresh();
}

void CPreviewBox::SetPushed(bool bPushed) {
    m_bPushed = bPushed;
    Refresh();
}

void CPreviewBox::Draw(wxDC& dc) {
    const wxSize size = GetClientSize();
    const CRect item(0, 0, size.x, size.y);
    const CRect inner(1, 1, size.x - 1, size.y - 1);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const bool bShown = IsPictureShown();
    // Lies 3 pixels inside the control: for a client area of 100 by 80 it runs from (3, 3) to (97,
    // 77).
    const CRect shadowFrame(inner.left + 2, inner.top + 2, inner.right - 2, inner.bottom - 2);
    // Pushed takes precedence over disabled, so a disabled control that is pushed gets the pushed
    // border.
    if (m_bPushed) {
        Frame(dc, CRect(inner.left - 1, inner.top - 1, inner.right + 1, inner.bottom + 1), Sys(wxSYS_COLOUR_WINDOWFRAME));
        const wxColour frame = Sys(wxSYS_COLOUR_WINDOWFRAME);
        // These four lines thicken the outer frame to two pixels but leave out the inner corner
        // pixels, which keeps the corners slightly open.
        Line(dc, frame, inner.left + 1, inner.top, inner.right - 1, inner.top);
        Line(dc, frame, inner.left + 1, inner.bottom - 1, inner.right - 1, inner.bottom - 1);
        Line(dc, frame, inner.left, inner.top + 1, inner.left, inner.bottom - 1);
        Line(dc, frame, inner.right - 1, inner.top + 1, inner.right - 1, inner.bottom - 1);
        if (!bShown) Frame(dc, shadowFrame, Sys(wxSYS_COLOUR_BTNSHADOW));
    } else if (!IsEnabled()) {
        Frame(dc, item, Sys(wxSYS_COLOUR_WINDOWFRAME));
        const wxColour shadow = Sys(wxSYS_COLOUR_BTNSHADOW);
        const wxColour light = Sys(wxSYS_COLOUR_BTNHIGHLIGHT);
        Line(dc, shadow, 1, 1, size.x - 1, 1);
        Line(dc, shadow, 1, 2, size.x - 2, 2);
        Line(dc, shadow, 1, 1, 1, size.y - 1);
        Line(dc, shadow, 2, 1, 2, size.y - 2);
        // The light edges come after the shadow ones and win where the two meet at the corners.
        Line(dc, light, 1, size.y - 2, size.x - 1, size.y - 2);
        Line(dc, light, 2, size.y - 3, size.x - 1, size.y - 3);
        Line(dc, light, size.x - 2, 1, size.x - 2, size.y - 1);
        Line(dc, light, size.x - 3, 2, size.x - 3, size.y - 2);
    } else if (!bShown) {
        Frame(dc, shadowFrame, Sys(wxSYS_COLOUR_BTNSHADOW));
    }
    const CRect content = PreviewContentRect(item);
    // Cleared on every paint, so it stays empty when no picture is shown.
    m_drawn = CRect();
    if (bShown) {
        m_drawn = CenterPictureIn(content, m_nWidth, m_nHeight);
        if (!m_drawn.IsRectEmpty()) {
            // The picture goes through the drawing layer, as every report
            // picture does; a stretch drops or repeats whole pixels.
            if (std::unique_ptr<CDC> pDC = ZelAttachWindowDC(dc)) {
                DibBlock dib(m_dib);
                pDC->StretchDIBits(m_drawn.left, m_drawn.top, m_drawn.Width(), m_drawn.Height(), 0, 0, m_nWidth,
                                   m_nHeight, dib);
            }
            // One pixel larger on each side, so the frame does not cover the picture: a picture
            // from (10, 10) to (50, 40) is framed from (9, 9) to (51, 41).
            const CRect around(m_drawn.left - 1, m_drawn.top - 1, m_drawn.right + 1, m_drawn.bottom + 1);
            const wxColour frame = Sys(wxSYS_COLOUR_WINDOWFRAME);
            Frame(dc, around, frame);
            if (m_nFrameStyle == PREVIEW_FRAME_PAGE) {
                const PreviewFoldedCorner corner = PreviewPageCorner(around);
                // The triangle is filled in the background colour without an outline, which makes
                // the page look cut off there. It has to come before the lines, since it would
                // paint over them.
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_BTNFACE)));
                const wxPoint triangle[3] = {{corner.triangle[0].x, corner.triangle[0].y},
                                             {corner.triangle[1].x, corner.triangle[1].y},
                                             {corner.triangle[2].x, corner.triangle[2].y}};
                dc.DrawPolygon(3, triangle);
                Line(dc, frame, corner.diagonal[0].x, corner.diagonal[0].y, corner.diagonal[1].x, corner.diagonal[1].y);
                Line(dc, frame, corner.fold[0].x, corner.fold[0].y, corner.fold[1].x, corner.fold[1].y);
                Line(dc, frame, corner.fold[1].x, corner.fold[1].y, corner.fold[2].x, corner.fold[2].y);
            } else {
                // The caption bar above the picture.
                dc.SetPen(wxPen(frame));
                dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_ACTIVECAPTION)));
                // The bar's last row falls on the frame's top line, so the two join without a gap:
                // with around.top at 9 it fills rows 5 to 9.
                dc.DrawRectangle(around.left, around.top - 4, around.Width(), 5);
            }
        }
    }
    // Comes after the picture so that the picture cannot cover it.
    if (HasFocus())
        wxRendererNative::Get().DrawFocusRect(this, dc,
                                              wxRect(content.left, content.top, content.Width(), content.Height()));
    if (bShown && (m_nCornerIcon == 1 || m_nCornerIcon == 2)) {
        // In a client area of 100 by 80 this gives x 79 and y 60. The shadow lines run along the
        // top and left, and the fill covers x 80 to 96 and y 61 to 76, over whatever was drawn
        // there before.
        const int x = inner.left + inner.Width() - 20;
        const int y = inner.top + inner.Height() - 19;
        const wxColour shadow = Sys(wxSYS_COLOUR_BTNSHADOW);
        Line(dc, shadow, x, y, x + 18, y);
        Line(dc, shadow, x, y, x, y + 17);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_BTNFACE)));
        dc.DrawRectangle(x + 1, y + 1, 17, 16);
    }
}
