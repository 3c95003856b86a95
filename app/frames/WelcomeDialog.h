// TavWelcomeDlg: the base of the dialogs drawn over a picture (the start-up
// choice): a background picture tiled over the client area, a top and a
// bottom picture on the controls 11218 and 11219, and optional option
// pictures, each showing one picture while its option is enabled and
// another while it is not. Every picture comes from the program's picture
// table (controls/model/DibPictures.h); the static texts and check boxes of
// the dialog show the background through them, in black.
//
// The derived dialog makes its controls (a plain window where a picture is
// to go, with the picture's id) and then calls the setters: a picture takes
// the place of the window of its id, which goes.
//
// This desktop shows every picture in its own colours (no colour palettes):
// nothing is realised when the dialog gains or loses the focus.
#pragma once

#include <wx/bitmap.h>

#include <vector>

#include "controls/ZelDialog.h"

class ColorTransBitmapStatic;
class TransBitmapStatic;

// The control ids the base puts its top and bottom pictures on.
constexpr int ID_WELCOME_TOP_PICTURE = 11218;
constexpr int ID_WELCOME_BOTTOM_PICTURE = 11219;

// Where the tiles of a background picture of tile's size go over a client
// area of the size: columns from the left edge, in each column rows from
// the top, for as long as a tile's left edge is left of the right edge and
// its top edge above the bottom edge (the last ones clipped).
std::vector<wxRect> WelcomeBackgroundTiles(const wxSize& client, const wxSize& tile);

class TavWelcomeDlg : public CZelDialog {
public:
    TavWelcomeDlg(wxWindow* pParent, UINT templateId, const wxString& title, long style = wxDEFAULT_DIALOG_STYLE);
    ~TavWelcomeDlg() override;

    // The background becomes the picture; a picture the table lacks throws
    // std::runtime_error (the picture is the program's own: a missing one
    // is a fault of the program, never of the user).
    bool SetBackground(unsigned nBitmapId);
    // The picture takes the place of the window of id 11218 (11219); false
    // when there is none.
    bool SetTopPicture(unsigned nBitmapId);
    bool SetBottomPicture(unsigned nBitmapId);
    // One picture per option, in order, each taking the place of the window
    // of its control id with its enabled picture; false at the first control
    // that is not there.
    bool SetOptionPictures(int nCount, const int* pControls, const unsigned* pEnabledBitmaps,
                           const unsigned* pDisabledBitmaps);
    // Each option picture shows its enabled or disabled picture and its
    // control is enabled or disabled; after enabling, the dialog's other
    // controls (all but OK, Cancel and the two pictures) are drawn again.
    void EnableOptions(bool bEnable);

    const wxBitmap& GetBackground() const { return m_background; }
    int GetOptionCount() const { return static_cast<int>(m_optionPictures.size()); }
    TransBitmapStatic* GetOptionPicture(int nOption) const;

    // Draws the background tiles into a dc of a control at the offset
    // (its position in the dialog's client area), so that what the control
    // leaves transparent shows the background.
    void DrawBackdrop(wxDC& dc, const wxPoint& offset) const;

private:
    // The picture in the place of the window of the id.
    template <class Picture, class Make>
    Picture* TakeOver(int nId, Make make);
    void DrawBackground(wxDC& dc) const;

    wxBitmap m_background;
    ColorTransBitmapStatic* m_pTopPicture = nullptr;     // a child: the window owns it
    ColorTransBitmapStatic* m_pBottomPicture = nullptr;
    std::vector<TransBitmapStatic*> m_optionPictures;
    std::vector<int> m_optionControls;
    std::vector<unsigned> m_enabledBitmaps;
    std::vector<unsigned> m_disabledBitmaps;
};

// The picture of the program's table as a bitmap: its transparent colour
// (magenta) left magenta for the statics that mask it; invalid when the
// table has none.
wxBitmap ZelTableBitmap(unsigned nBitmapId);
