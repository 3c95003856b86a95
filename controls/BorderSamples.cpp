/*
 * Puts two small controls on screen whose geometry comes from a model: BorderSample supplies the
 * sides, ticks and arrowheads, PartitionBoxAreas the coloured areas of a cell. A press or a setter
 * changes the model or a flag first and then calls Refresh, and the paint handler draws the whole
 * picture anew from that state. CBorderButton paints in two passes, the frame and arrows in pixels
 * through wx, then the border through a CDC in tenths of a millimetre. PartitionBox sends
 * wxEVT_BUTTON itself once a press and its release have both fallen on it.
 */
#include "BorderSamples.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <vector>

#include "BitmapButtons.h"
#include "GdiDC.h"
#include "WxPaintBridge.h"
#include "output/instances/PropertyDrawing.h"

namespace {

std::vector<wxPoint> ToWx(const std::vector<CPoint>& points) {
    std::vector<wxPoint> out;
    for (const CPoint& p : points) out.emplace_back(p.x, p.y);
    return out;
}

wxColour AreaColour(PartitionArea::Colour colour) {
    switch (colour) {
        case PartitionArea::kWindowFrame: return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME);
        case PartitionArea::kButtonFace: return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        case PartitionArea::kButtonShadow: return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        case PartitionArea::kButtonHighlight: return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    }
    // A colour without a case above comes out black.
    return *wxBLACK;
}

}  // namespace

// ---- CBorderButton ---------------------------------------------------------------------

CBorderButton::CBorderButton(wxWindow* pParent, wxWindowID id, AtBorder& border, const wxPoint& pos,
                             const wxSize& size)
    : wxControl(pParent, id, pos, size, wxBORDER_NONE), m_sample(border) {
    // With this style wx erases nothing before the paint event, so Draw has to cover the whole
    // client area; its white rectangle does that.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        Draw(dc);
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        m_sample.Press(CPoint(event.GetX(), event.GetY()), event.ControlDown());
        Refresh(true);
        event.Skip();
    });
}

void CBorderButton::Init(int lineStyle, COLORREF colour) {
    const wxSize size = GetClientSize();
    // The layout is made for the client size of this moment, so Init belongs after the control has
    // been given its size.
    m_sample.Init(lineStyle, colour, size.x, size.y);
    Refresh(true);
}

void CBorderButton::SetLineStyle(int lineStyle) {
    m_sample.SetLineStyle(lineStyle);
    Refresh(true);
}

void CBorderButton::SetLineColour(COLORREF colour) {
    m_sample.SetLineColour(colour);
    Refresh(true);
}

void CBorderButton::ClearAll() {
    m_sample.ClearAll();
    Refresh(true);
}

void CBorderButton::ApplyToAll() {
    m_sample.ApplyToAll();
    Refresh(true);
}

void CBorderButton::Draw(wxDC& dc) const {
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(GetClientRect());
    dc.SetBrush(*wxBLACK_BRUSH);
    for (int i = 0; i < 4; ++i) {
        const BorderSample::Side& side = m_sample.GetSide(i);
        dc.DrawLine(side.start.x, side.start.y, side.startTick.x, side.startTick.y);
        dc.DrawLine(side.end.x, side.end.y, side.endTick.x, side.endTick.y);
        // Every side shows its two ticks; only a chosen one goes on to its arrowheads.
        if (!side.chosen) continue;
        for (const auto* pArrow : {&side.startArrow, &side.endArrow}) {
            const std::vector<wxPoint> points = ToWx(*pArrow);
            if (!points.empty()) dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxWINDING_RULE);
        }
    }
    // The border at its real size: one logical unit a tenth of a millimetre.
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(dc);
    // Without a CDC the pixel part above is still shown, only the border is left out.
    if (!pDC) return;
    pDC->SaveDC();
    SetTenthMillimetreMapping(*pDC);
    const CRect& sample = m_sample.GetSampleRect();
    // A RECT's right and bottom lie one past the last pixel, hence the + 1: a sample from 10 to 50
    // gives a box from 10 to 51.
    RECT box{sample.left, sample.top, sample.right + 1, sample.bottom + 1};
    // The conversion uses the mapping in force, so it has to follow SetTenthMillimetreMapping;
    // before it, the box would stay in pixels.
    pDC->DPtoLP(&box);
    DrawBorder(*pDC, const_cast<BorderSample&>(m_sample).GetBorder(), box, FALSE, nullptr);
    pDC->RestoreDC(-1);
}

// ---- PartitionBox ----------------------------------------------------------------------

PartitionBox::PartitionBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(pParent, id, pos, size, wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        Draw(dc);
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        m_pressed = true;
        Refresh(false);
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        // A button pressed elsewhere and released over the box leaves m_pressed false and is no
        // click. The flag is read here because the next line clears it.
        const bool click = m_pressed && GetClientRect().Contains(event.GetPosition());
        m_pressed = false;
        Refresh(false);
        if (click) {
            wxCommandEvent command(wxEVT_BUTTON, GetId());
            command.SetEventObject(this);
            // The handlers run at once, inside this call, and find the box already released, so
            // they may call SetPushed.
            ProcessWindowEvent(command);
        }
        event.Skip();
    });
    // Draw asks HasFocus for the dotted rectangle, so a change of focus needs a repaint too.
    ZelRepaintOnFocusChange(*this);
}

void PartitionBox::SetPushed(bool pushed) {
    m_pushed = pushed;
    Refresh(false);
}

void PartitionBox::Draw(wxDC& dc) const {
    const wxSize size = GetClientSize();
    const CRect item(0, 0, size.x, size.y);
    // m_pushed is the lasting state the page sets, m_pressed holds only during a press. Either one
    // sinks the box, so pressing an already pushed box changes nothing to see.
    const bool sunk = m_pushed || m_pressed;
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const PartitionArea& area : PartitionBoxAreas(item, sunk)) {
        dc.SetBrush(wxBrush(AreaColour(area.colour)));
        dc.DrawRectangle(area.rect.left, area.rect.top, area.rect.Width(), area.rect.Height());
    }
    if (HasFocus()) {
        const CRect focus = PartitionBoxFocusRect(item, sunk);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(focus.left, focus.top, focus.Width(), focus.Height());
    }
}
