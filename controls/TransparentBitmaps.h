// Pictures with one colour left transparent (magenta by default): a cell of
// an image strip drawn transparently (image i of a strip starts at i times
// the cell width; -1 draws nothing), and a static that shows a picture that
// way and reports a click on it as wxEVT_BUTTON with its id.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

#include <vector>

class wxDC;

constexpr unsigned long kMagenta = 0xFF00FF;

// Draws cell `cell` of strip (cellWidth wide; the strip's height high) at
// point, with the transparent colour left out; false when there is no such
// cell.
bool ZelDrawTransparentCell(wxDC& dc, const wxBitmap& strip, int cell, int cellWidth, const wxPoint& point,
                            const wxColour& transparent = wxColour(255, 0, 255));

class TransBitmapStatic : public wxControl {
public:
    TransBitmapStatic(wxWindow* pParent, wxWindowID id, const wxBitmap& picture, const wxPoint& pos = wxDefaultPosition,
                      const wxColour& transparent = wxColour(255, 0, 255));
    const wxBitmap& GetPicture() const { return m_picture; }
    void Draw(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override { return m_picture.IsOk() ? m_picture.GetSize() : wxSize(1, 1); }

private:
    wxBitmap m_picture;
    wxColour m_transparent;
};

// One entry of an owner-drawn list: the background (highlight when
// selected, else the window colour), the cells of a strip one over the other
// at leftMargin (vertically centred when the strip is lower than the entry),
// and the text after them, vertically centred, in the matching text colour.
void ZelDrawTransparentEntry(wxDC& dc, const wxRect& rect, bool selected, const wxBitmap& strip,
                             const std::vector<int>& cells, int cellWidth, const wxString& text, int leftMargin,
                             const wxColour& transparent = wxColour(255, 0, 255));
