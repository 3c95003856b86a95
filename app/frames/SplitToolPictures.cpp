/*
 * Draws one button face four times through Draw, changing only which part is pushed in and whether
 * the ink is greyed. Both functions work out the split from the same sum of margin, face width and
 * right room, so all four pictures share one size and one split position.
 */
#include "app/frames/SplitToolPictures.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// Room about the face: at the small image size (16 pixels) the main part
// is 23 pixels wide, as the split of these buttons has always been.
constexpr int kFaceMargin = 3;
constexpr int kFaceRightRoom = 4;
constexpr int kArrowPartWidth = 13;

enum class Pushed { kNone, kMain, kArrow };

// Dark top and left edges with light bottom and right ones read as pressed in. DrawLine leaves out
// its end point, hence the extra pixel on the horizontal lines.
void DrawSunken(wxDC& dc, const wxRect& part) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(96, 96, 96)));
    dc.DrawLine(part.GetLeft(), part.GetBottom(), part.GetLeft(), part.GetTop());
    dc.DrawLine(part.GetLeft(), part.GetTop(), part.GetRight() + 1, part.GetTop());
    dc.SetPen(wxPen(wxColour(255, 255, 255)));
    dc.DrawLine(part.GetRight(), part.GetTop() + 1, part.GetRight(), part.GetBottom());
    dc.DrawLine(part.GetLeft(), part.GetBottom(), part.GetRight() + 1, part.GetBottom());
}

wxBitmap Draw(const wxBitmap& face, const wxColour& background, Pushed pushed, bool greyed) {
    // A 16 by 16 face gives a split at 3 + 16 + 4 = 23 and a picture of 36 by 22.
    const int nSplit = kFaceMargin + face.GetWidth() + kFaceRightRoom;
    const wxSize size(nSplit + kArrowPartWidth, face.GetHeight() + 2 * kFaceMargin);
    wxBitmap picture(size);
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    const wxRect main(0, 0, nSplit, size.y);
    const wxRect arrow(nSplit, 0, kArrowPartWidth, size.y);
    // A pushed part's contents move one pixel down and right, as a pushed
    // tool's face does.
    const int nMainShift = pushed == Pushed::kMain ? 1 : 0;
    const int nArrowShift = pushed == Pushed::kArrow ? 1 : 0;
    if (pushed == Pushed::kMain) DrawSunken(dc, main);
    if (pushed == Pushed::kArrow) DrawSunken(dc, arrow);
    if (face.IsOk()) {
        const wxBitmap shown = greyed ? face.ConvertToDisabled() : face;
        dc.DrawBitmap(shown, kFaceMargin + nMainShift, kFaceMargin + nMainShift, true);
    }
    // The line between the parts, then the arrow pointing down.
    dc.SetPen(wxPen(wxColour(160, 160, 160)));
    dc.DrawLine(nSplit, 3, nSplit, size.y - 3);
    const wxColour ink = greyed ? wxColour(160, 160, 160) : wxColour(0, 0, 0);
    dc.SetPen(wxPen(ink));
    dc.SetBrush(wxBrush(ink));
    // For that size at rest the centre is (29, 11), so the arrow's top edge runs from x 26 to 32
    // at y 10 and its tip is at y 13.
    const int cx = nSplit + kArrowPartWidth / 2 + nArrowShift;
    const int cy = size.y / 2 + nArrowShift;
    const wxPoint triangle[] = {wxPoint(cx - 3, cy - 1), wxPoint(cx + 3, cy - 1), wxPoint(cx, cy + 2)};
    dc.DrawPolygon(3, triangle);
    // The bitmap has to leave the device context before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return picture;
}

}  // namespace

SplitToolPictures MakeSplitToolPictures(const wxBitmap& face, const wxColour& background) {
    SplitToolPictures pictures;
    pictures.normal = Draw(face, background, Pushed::kNone, false);
    pictures.mainPressed = Draw(face, background, Pushed::kMain, false);
    pictures.arrowPressed = Draw(face, background, Pushed::kArrow, false);
    pictures.disabled = Draw(face, background, Pushed::kNone, true);
    pictures.nSplit = kFaceMargin + face.GetWidth() + kFaceRightRoom;
    return pictures;
}
