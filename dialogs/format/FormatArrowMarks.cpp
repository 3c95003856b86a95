/*
 * Builds arrows on a dialog page from two parts: a one-pixel child window as the shaft, and a
 * filled triangle painted on the page past one of its ends. Add records the shaft with its end and
 * a flag, ShowWedge changes the flag and invalidates the spot, and Paint goes by the recorded list
 * at the next paint event.
 */
#include "dialogs/format/FormatArrowMarks.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/window.h>

namespace {

constexpr int kWedgeLength = 8;
constexpr int kWedgeSpread = 3;

bool IsAcross(MarkEnd end) { return end == MarkEnd::Left || end == MarkEnd::Right; }

}  // namespace

void DrawMarkWedge(wxDC& dc, const wxRect& line, MarkEnd end) {
    const int midX = line.x + line.width / 2;
    const int midY = line.y + line.height / 2;
    wxPoint points[3];
    switch (end) {
    case MarkEnd::Left:
        points[0] = {line.x - kWedgeLength, midY};
        points[1] = {line.x, midY - kWedgeSpread};
        points[2] = {line.x, midY + kWedgeSpread};
        break;
    case MarkEnd::Right: {
        // GetRight is the last pixel inside the rectangle, so one more is the first beyond it: a
        // line at x 10, 50 wide, gives 59, a base at 60 and a tip at 68.
        const int x = line.GetRight() + 1;
        points[0] = {x + kWedgeLength, midY};
        points[1] = {x, midY - kWedgeSpread};
        points[2] = {x, midY + kWedgeSpread};
        break;
    }
    case MarkEnd::Top:
        points[0] = {midX, line.y - kWedgeLength};
        points[1] = {midX - kWedgeSpread, line.y};
        points[2] = {midX + kWedgeSpread, line.y};
        break;
    case MarkEnd::Bottom: {
        const int y = line.GetBottom() + 1;
        points[0] = {midX, y + kWedgeLength};
        points[1] = {midX - kWedgeSpread, y};
        points[2] = {midX + kWedgeSpread, y};
        break;
    }
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawPolygon(3, points);
}

// The handler captures this object's address, so the object must stay alive while the page can
// still get paint events.
FormatArrowMarks::FormatArrowMarks(wxWindow& page) : m_page(page) {
    m_page.Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
}

void FormatArrowMarks::Add(int lineId, const wxPoint& at, int length, MarkEnd end) {
    // A line of one pixel in the wedges' black, so that line and wedge read
    // as one arrow (a theme's separator is a pale grey).
    const bool across = IsAcross(end);
    auto* pLine = new wxWindow(&m_page, lineId, at, across ? wxSize(length, 1) : wxSize(1, length), wxBORDER_NONE);
    pLine->SetBackgroundColour(*wxBLACK);
    m_marks.push_back({pLine, end, true});
}

void FormatArrowMarks::ShowWedge(int lineId, bool show) {
    for (Mark& mark : m_marks) {
        if (mark.pLine->GetId() != lineId || mark.bWedge == show) continue;
        mark.bWedge = show;
        // The wedge lies beyond the line, on the page itself.
        wxRect area = mark.pLine->GetRect();
        // Nine pixels on every side cover the 8-pixel tip, whichever end it is at.
        area.Inflate(kWedgeLength + 1);
        m_page.RefreshRect(area);
    }
}

bool FormatArrowMarks::IsWedgeShown(int lineId) const {
    for (const Mark& mark : m_marks)
        if (mark.pLine->GetId() == lineId) return mark.bWedge;
    return false;
}

void FormatArrowMarks::Paint() {
    // Made even when no wedge shows: a paint handler needs it to mark the area as painted.
    wxPaintDC dc(&m_page);
    for (const Mark& mark : m_marks)
        if (mark.bWedge && mark.pLine->IsShown()) DrawMarkWedge(dc, mark.pLine->GetRect(), mark.end);
}
