#include "dialogs/report/ReportBandPictures.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

namespace {

constexpr int kBandWidth = 150;
constexpr int kEdgeBandHeight = 26;
constexpr int kBodyHeight = 52;

const wxColour kPaper(255, 255, 255);
const wxColour kPaperEdge(96, 96, 96);
const wxColour kShade(200, 214, 236);
const wxColour kTextLine(176, 176, 176);

// A strip of paper: its two sides, and its top or bottom edge where the page
// ends there.
void DrawPaper(wxDC& dc, int height, bool top, bool bottom) {
    dc.SetBrush(wxBrush(kPaper));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, kBandWidth, height);
    dc.SetPen(wxPen(kPaperEdge));
    dc.DrawLine(0, 0, 0, height);
    dc.DrawLine(kBandWidth - 1, 0, kBandWidth - 1, height);
    if (top) dc.DrawLine(0, 0, kBandWidth, 0);
    if (bottom) dc.DrawLine(0, height - 1, kBandWidth, height - 1);
}

// An edge band of the page: shaded where the header or footer prints.
wxBitmap EdgeBand(bool header) {
    wxBitmap bitmap(kBandWidth, kEdgeBandHeight, 24);
    wxMemoryDC dc(bitmap);
    DrawPaper(dc, kEdgeBandHeight, header, !header);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kShade));
    dc.DrawRectangle(4, 4, kBandWidth - 8, kEdgeBandHeight - 8);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The body between them: lines of text on the paper.
wxBitmap BodyBand() {
    wxBitmap bitmap(kBandWidth, kBodyHeight, 24);
    wxMemoryDC dc(bitmap);
    DrawPaper(dc, kBodyHeight, false, false);
    dc.SetPen(wxPen(kTextLine));
    for (int y = 6; y < kBodyHeight - 4; y += 6) dc.DrawLine(8, y, kBandWidth - 8, y);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace

std::vector<wxBitmap> ReportBandPictures() { return {EdgeBand(true), EdgeBand(false), BodyBand()}; }

wxBitmap ReportBandMarker() {
    constexpr int kSize = 16;
    wxBitmap bitmap(kSize, kSize, 24);
    {
        wxMemoryDC dc(bitmap);
        // Magenta is the mask: the list's window colour shows around the mark.
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(0, 128, 0), 2));
        dc.DrawLine(3, 8, 6, 12);
        dc.DrawLine(6, 12, 13, 3);
    }
    bitmap.SetMask(new wxMask(bitmap, wxColour(255, 0, 255)));
    return bitmap;
}
