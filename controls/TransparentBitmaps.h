// Pictures with one colour left transparent (magenta by default): a cell of
// an image strip drawn transparently (image i of a strip starts at i times
// the cell width; -1 draws nothing), and a static that shows a picture that
// way and reports a click on it as wxEVT_BUTTON with its id.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

#include <functional>
#include <utility>
#include <vector>

#include "controls/model/DibPictures.h"

class wxDC;

constexpr unsigned long kMagenta = 0xFF00FF;

// What the transparent pixels of a picture static show when its parent
// draws a picture of its own beneath its controls: called at every paint
// with the static's dc and the static's place in the parent's client area.
// Without one they show the parent's colour.
using ZelPictureBackdrop = std::function<void(wxDC& dc, const wxPoint& offset)>;

// Draws cell `cell` of strip (cellWidth wide; the strip's height high) at
// point, with the transparent colour left out; false when there is no such
// cell.
bool ZelDrawTransparentCell(wxDC& dc, const wxBitmap& strip, int cell, int cellWidth, const wxPoint& point,
                            const wxColour& transparent = wxColour(255, 0, 255));

// A click takes the focus when the static is a tab stop (wxTAB_TRAVERSAL
// in its style), else it goes to the next control of the parent that takes
// it.
class TransBitmapStatic : public wxControl {
public:
    TransBitmapStatic(wxWindow* pParent, wxWindowID id, const wxBitmap& picture, const wxPoint& pos = wxDefaultPosition,
                      const wxColour& transparent = wxColour(255, 0, 255), long style = 0);
    const wxBitmap& GetPicture() const { return m_picture; }
    // Another picture (the enabled and disabled pictures of a choice).
    void SetPicture(const wxBitmap& picture);
    void SetBackdrop(ZelPictureBackdrop backdrop) { m_backdrop = std::move(backdrop); }
    void Draw(wxDC& dc) const;
    bool AcceptsFocus() const override { return HasFlag(wxTAB_TRAVERSAL); }

protected:
    wxSize DoGetBestSize() const override { return m_picture.IsOk() ? m_picture.GetSize() : wxSize(1, 1); }

private:
    // The first control after this one in its parent that takes the focus.
    wxWindow* NextTabStop() const;
    wxBitmap m_picture;
    wxColour m_transparent;
    ZelPictureBackdrop m_backdrop;
};

// A picture of the program's picture table (controls/model/DibPictures.h)
// with its own colour table, every entry of the transparent colour left out
// (the About box's pictures); at the left, centred (wxALIGN_CENTRE_HORIZONTAL)
// or at the right (wxALIGN_RIGHT) of its width, at the top. A click reaches
// the parent as wxEVT_BUTTON with its id. A picture the table lacks shows
// nothing.
class ColorTransBitmapStatic : public wxControl {
public:
    ColorTransBitmapStatic(wxWindow* pParent, wxWindowID id, unsigned nBitmapId, long alignment = wxALIGN_LEFT,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    bool IsLoaded() const { return m_bitmap.IsOk(); }
    const DibImage& Image() const { return m_image; }
    // Where the picture stands in the client area now.
    int GetPictureX() const;
    void SetBackdrop(ZelPictureBackdrop backdrop) { m_backdrop = std::move(backdrop); }
    void Draw(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void Load();
    unsigned m_nBitmapId;
    long m_alignment;
    ZelPictureBackdrop m_backdrop;
    DibImage m_image;
    wxBitmap m_bitmap;  // the picture with the transparent entries masked
};

// One entry of an owner-drawn list: the background (highlight when
// selected, else the window colour), the cells of a strip one over the other
// at leftMargin (vertically centred when the strip is lower than the entry),
// and the text after them, vertically centred, in the matching text colour.
void ZelDrawTransparentEntry(wxDC& dc, const wxRect& rect, bool selected, const wxBitmap& strip,
                             const std::vector<int>& cells, int cellWidth, const wxString& text, int leftMargin,
                             const wxColour& transparent = wxColour(255, 0, 255));
