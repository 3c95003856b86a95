/*
 * Draws a dialog over a tiled background picture and swaps placeholder controls of its template
 * for picture controls that blend into that background. The dialog's own painting and the
 * swapped-in pictures share one routine, DrawBackdrop, so the tiles run on without a seam behind
 * each picture. The placeholders must already be children of the dialog when the Set functions for
 * pictures run, and EnableOptions works only on the pictures that SetOptionPictures has put in
 * place.
 */
#include "WelcomeDialog.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <stdexcept>
#include <string>

#include "controls/TransparentBitmaps.h"
#include "controls/model/DibPictures.h"

// Tiles go column by column from the top left and keep their full size, so the last ones may reach
// past the client area. A client of 250 x 100 with tiles of 100 x 60 gives x = 0, 100, 200 and y =
// 0, 60: six tiles, the last ending at (300, 120). The size check also keeps the loops from
// stepping by zero forever.
std::vector<wxRect> WelcomeBackgroundTiles(const wxSize& client, const wxSize& tile) {
    std::vector<wxRect> tiles;
    if (tile.GetWidth() <= 0 || tile.GetHeight() <= 0) return tiles;
    for (int x = 0; x < client.GetWidth(); x += tile.GetWidth())
        for (int y = 0; y < client.GetHeight(); y += tile.GetHeight()) tiles.emplace_back(wxPoint(x, y), tile);
    return tiles;
}

// A picture that does not load or has no area gives an invalid bitmap, so callers test IsOk().
wxBitmap ZelTableBitmap(unsigned nBitmapId) {
    DibImage picture;
    if (!LoadDibResource(nBitmapId, picture) || picture.width <= 0 || picture.height <= 0) return wxBitmap();
    wxImage image(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Pixels lie row by row: in a picture 10 wide, x = 3, y = 2 is entry 23. The cast
            // comes before the product so that it is not computed in int.
            const DibColour& c = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            image.SetRGB(x, y, c.red, c.green, c.blue);
        }
    return wxBitmap(image);
}

TavWelcomeDlg::TavWelcomeDlg(wxWindow* pParent, UINT templateId, const wxString& title, long style)
    : CZelDialog(pParent, templateId, title, style) {
    // The dialog draws its whole client area itself: the tiles, or its own
    // colour while it has no background.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // With this background style nothing erases the window beforehand, so DrawBackground has to
    // cover the whole client area. The buffered DC relies on that style too.
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        DrawBackground(dc);
    });
    // Texts on the pictures: black, without a background of their own.
    SetForegroundColour(*wxBLACK);
}

TavWelcomeDlg::~TavWelcomeDlg() = default;

bool TavWelcomeDlg::SetBackground(unsigned nBitmapId) {
    wxBitmap picture = ZelTableBitmap(nBitmapId);
    // Thrown before m_background changes, so a failed call keeps the former background.
    if (!picture.IsOk()) throw std::runtime_error("the program has no picture " + std::to_string(nBitmapId));
    m_background = picture;
    Refresh();
    return true;
}

// Answers null and changes nothing unless nId is a direct child; the new picture becomes its
// sibling, which the tab order call needs.
template <class Picture, class Make>
Picture* TavWelcomeDlg::TakeOver(int nId, Make make) {
    wxWindow* pPlace = FindWindow(nId);
    if (pPlace == nullptr || pPlace->GetParent() != this) return nullptr;
    Picture* pPicture = make(pPlace->GetPosition());
    pPicture->SetBackdrop([this](wxDC& dc, const wxPoint& offset) { DrawBackdrop(dc, offset); });
    // The picture stands where the window stood, in the sizer or at its
    // place; the window goes.
    if (wxSizer* pSizer = pPlace->GetContainingSizer()) pSizer->Replace(pPlace, pPicture, true);
    pPicture->MoveAfterInTabOrder(pPlace);
    pPlace->Destroy();
    // Given only once the old window is gone, so that no two children share the id.
    pPicture->SetId(nId);
    Layout();
    return pPicture;
}

bool TavWelcomeDlg::SetTopPicture(unsigned nBitmapId) {
    m_pTopPicture = TakeOver<ColorTransBitmapStatic>(ID_WELCOME_TOP_PICTURE, [&](const wxPoint& at) {
        return new ColorTransBitmapStatic(this, wxID_ANY, nBitmapId, wxALIGN_CENTRE_HORIZONTAL, at);
    });
    return m_pTopPicture != nullptr;
}

bool TavWelcomeDlg::SetBottomPicture(unsigned nBitmapId) {
    m_pBottomPicture = TakeOver<ColorTransBitmapStatic>(ID_WELCOME_BOTTOM_PICTURE, [&](const wxPoint& at) {
        return new ColorTransBitmapStatic(this, wxID_ANY, nBitmapId, wxALIGN_CENTRE_HORIZONTAL, at);
    });
    return m_pBottomPicture != nullptr;
}

bool TavWelcomeDlg::SetOptionPictures(int nCount, const int* pControls, const unsigned* pEnabledBitmaps,
                                      const unsigned* pDisabledBitmaps) {
    // The lists are copied, so the caller's arrays need to last only for this call; each must hold
    // nCount entries.
    m_optionControls.assign(pControls, pControls + nCount);
    m_enabledBitmaps.assign(pEnabledBitmaps, pEnabledBitmaps + nCount);
    m_disabledBitmaps.assign(pDisabledBitmaps, pDisabledBitmaps + nCount);
    m_optionPictures.clear();
    for (int n = 0; n < nCount; ++n) {
        const wxBitmap picture = ZelTableBitmap(m_enabledBitmaps[static_cast<size_t>(n)]);
        auto* pPicture = TakeOver<TransBitmapStatic>(m_optionControls[static_cast<size_t>(n)], [&](const wxPoint& at) {
            return new TransBitmapStatic(this, wxID_ANY, picture, at);
        });
        // Stopping at the first missing control keeps m_optionPictures[n] in step with the bitmap
        // lists at n.
        if (pPicture == nullptr) return false;
        m_optionPictures.push_back(pPicture);
    }
    return true;
}

void TavWelcomeDlg::EnableOptions(bool bEnable) {
    for (size_t n = 0; n < m_optionPictures.size(); ++n) {
        m_optionPictures[n]->SetPicture(ZelTableBitmap(bEnable ? m_enabledBitmaps[n] : m_disabledBitmaps[n]));
        m_optionPictures[n]->Enable(bEnable);
    }
    if (!bEnable) return;
    // The other controls are drawn again over the background (the option
    // pictures may reach under them).
    for (wxWindow* pChild : GetChildren()) {
        const int nId = pChild->GetId();
        if (nId == wxID_OK || nId == wxID_CANCEL || nId == ID_WELCOME_TOP_PICTURE || nId == ID_WELCOME_BOTTOM_PICTURE)
            continue;
        pChild->Refresh();
    }
}

TransBitmapStatic* TavWelcomeDlg::GetOptionPicture(int nOption) const {
    return nOption >= 0 && nOption < GetOptionCount() ? m_optionPictures[static_cast<size_t>(nOption)] : nullptr;
}

// The offset is the control's place in the dialog's client area. For a control at (90, 50), the
// tile at (100, 60) is drawn at (10, 10) and the one at (0, 0) at (-90, -50), cut off by the
// control's edges.
void TavWelcomeDlg::DrawBackdrop(wxDC& dc, const wxPoint& offset) const {
    if (!m_background.IsOk()) {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        return;
    }
    // The tiles of the dialog that reach into the control, each drawn one
    // to one where the control sees it.
    const wxRect control(offset, dc.GetSize());
    for (const wxRect& tile : WelcomeBackgroundTiles(GetClientSize(), m_background.GetSize()))
        if (tile.Intersects(control)) dc.DrawBitmap(m_background, tile.GetPosition() - offset, false);
}

void TavWelcomeDlg::DrawBackground(wxDC& dc) const { DrawBackdrop(dc, wxPoint(0, 0)); }
