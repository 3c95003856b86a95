// The preview box: a report's small picture (a packed device-independent
// bitmap) inside a framed well, drawn as a window with a caption bar or as a
// sheet of paper with a folded corner; the File-New sheet and the
// open-report dialog show the picture of the file chosen in it. Where the
// picture goes is controls/model/PreviewBoxLayout.h.
#pragma once

#include <wx/control.h>

#include <vector>

#include "Geometry.h"
#include "wintypes.h"

class wxDC;

enum PreviewFrameStyle { PREVIEW_FRAME_WINDOW = 0, PREVIEW_FRAME_PAGE = 1 };

class CPreviewBox : public wxControl {
public:
    CPreviewBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // The picture shown (a copy; empty or bytes that are no packed bitmap:
    // none). Repaints.
    void SetPicture(const std::vector<BYTE>& packedBitmap);
    void ClearPicture() { SetPicture({}); }
    bool HasPicture() const { return !m_dib.empty(); }
    void SetShowPicture(bool bShow);
    bool IsPictureShown() const { return m_bShowPicture && HasPicture(); }
    void SetFrameStyle(int nStyle);
    // 0 none; 1 or 2 a mark in the bottom-right corner.
    void SetCornerIcon(int nIcon);
    // The sunken look even while the box is not pressed.
    void SetPushed(bool bPushed);

    // Where the picture was last drawn (empty before, or without one).
    const CRect& DrawnRect() const { return m_drawn; }
    void Draw(wxDC& dc);

private:
    std::vector<BYTE> m_dib;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nFrameStyle = PREVIEW_FRAME_WINDOW;
    int m_nCornerIcon = 0;
    bool m_bPushed = false;
    bool m_bShowPicture = true;
    CRect m_drawn;
};
