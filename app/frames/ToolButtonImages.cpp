#include "app/frames/ToolButtonImages.h"

#include <wx/dcmemory.h>

#include "services/toolbars/ToolBarTables.h"

namespace {

// A short mark for the commands a user meets first; the others show their
// colour alone.
const char* MarkOf(UINT nCommand) {
    switch (nCommand) {
    case 41084: return "N";
    case 57601: return "O";
    case 57602: return "X";
    case 41038: return "S";
    case 57609: return "P";
    case 57634: return "C";
    case 57635: return "T";
    case 57637: return "V";
    case 57643: return "U";
    case 57669: return "?";
    case 40011: return "R";
    case 39940: return "G";
    default: return nullptr;
    }
}

}  // namespace

wxBitmap ToolButtonImage(UINT nCommand, int nWidth, int nHeight) {
    wxBitmap bitmap(nWidth, nHeight);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int index = toolbars::FindImageIndex(nCommand);
    // Neighbouring images take well-apart hues so that bars read at a glance.
    const int hue = index < 0 ? 0 : (index * 47) % 360;
    const wxImage::HSVValue hsv(hue / 360.0, index < 0 ? 0.0 : 0.45, 0.85);
    const wxImage::RGBValue rgb = wxImage::HSVtoRGB(hsv);
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    dc.SetBrush(wxBrush(wxColour(rgb.red, rgb.green, rgb.blue)));
    dc.DrawRoundedRectangle(1, 1, nWidth - 2, nHeight - 2, nHeight / 5.0);
    if (const char* mark = MarkOf(nCommand)) {
        wxFont font(wxFontInfo(nHeight * 3 / 5).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        const wxSize extent = dc.GetTextExtent(mark);
        dc.DrawText(mark, (nWidth - extent.x) / 2, (nHeight - extent.y) / 2);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
