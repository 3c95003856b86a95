#include "app/frames/ToolButtonImages.h"

#include <wx/artprov.h>
#include <wx/bmpbndl.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <string>

#include "services/toolbars/ToolBarTables.h"

namespace {

// The desktop icon theme's name for the commands every program has.
const char* ThemeIconOf(UINT nCommand) {
    switch (nCommand) {
    case 41084: return "document-new";
    case 57601: return "document-open";
    case 57602: return "window-close";
    case 41038: return "document-save";
    case 41083: return "document-print";
    case 57609: return "document-print-preview";
    case 57635: return "edit-cut";
    case 57634: return "edit-copy";
    case 57637: return "edit-paste";
    case 57643: return "edit-undo";
    case 57644: return "edit-redo";
    case 57636: return "edit-find";
    case 57669: return "help-contents";
    case 57664: return "help-about";
    case 41000: return "format-text-bold";
    case 41001: return "format-text-italic";
    case 41002: return "format-text-underline";
    case 41021: return "format-justify-left";
    case 41022: return "format-justify-center";
    case 41023: return "format-justify-right";
    case 41030: return "view-sort-ascending";
    case 41031: return "zoom-in";
    case 41064: return "zoom-out";
    case 41082: return "zoom-fit-best";
    case 41015: return "insert-text";
    case 41017: return "insert-image";
    case 39921: return "document-properties";
    case 41077: return "preferences-desktop-font";
    default: return nullptr;
    }
}

// Our own pictures of the report writer's own commands.
struct OwnPicture {
    UINT nCommand;
    const char* lpszSvg;
};
const OwnPicture kOwnPictures[] = {
#include "ToolPictureTable.inc"
};

const char* OwnPictureOf(UINT nCommand) {
    // The filter and drill-through menu buttons show their plain buttons'.
    if (nCommand == 296) nCommand = 41037;
    if (nCommand == 315) nCommand = 41050;
    for (const OwnPicture& picture : kOwnPictures)
        if (picture.nCommand == nCommand) return picture.lpszSvg;
    return nullptr;
}

// A short mark for the commands a user meets first; the others show their
// colour alone.
const char* MarkOf(UINT nCommand) {
    switch (nCommand) {
    case 40011: return "R";
    case 39940: return "G";
    default: return nullptr;
    }
}

// A command with no picture yet: a tile of its own hue (with a mark for a
// few), so that neighbouring buttons still tell apart.
wxBitmap Tile(UINT nCommand, int nWidth, int nHeight) {
    wxBitmap bitmap(nWidth, nHeight);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int index = toolbars::FindImageIndex(nCommand);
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

// A square picture centred on the button's (not square) image size.
wxBitmap Centred(const wxBitmap& picture, int nWidth, int nHeight) {
    if (picture.GetWidth() == nWidth && picture.GetHeight() == nHeight) return picture;
    wxImage image = picture.ConvertToImage();
    if (!image.HasAlpha()) image.InitAlpha();
    image.Resize(wxSize(nWidth, nHeight), wxPoint((nWidth - image.GetWidth()) / 2, (nHeight - image.GetHeight()) / 2));
    return wxBitmap(image);
}

}  // namespace

wxBitmap ToolButtonImage(UINT nCommand, int nWidth, int nHeight) {
    const int nSide = std::min(nWidth, nHeight);
    if (const char* name = ThemeIconOf(nCommand)) {
        const wxBitmap themed = wxArtProvider::GetBitmap(name, wxART_TOOLBAR, wxSize(nSide, nSide));
        if (themed.IsOk()) return Centred(themed, nWidth, nHeight);
    }
    if (const char* svg = OwnPictureOf(nCommand)) {
        const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(svg, wxSize(16, 16));
        const wxBitmap drawn = bundle.GetBitmap(wxSize(nSide, nSide));
        if (drawn.IsOk()) return Centred(drawn, nWidth, nHeight);
    }
    return Tile(nCommand, nWidth, nHeight);
}
