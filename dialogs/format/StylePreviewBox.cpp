/*
 * Paints a style's sample on a white sunken panel: ShowStyle passes the style to the preview model
 * and queues a repaint, and the paint handler draws the model over the current client area.
 */
#include "dialogs/format/StylePreviewBox.h"

#include <wx/dcclient.h>

#include "GdiDC.h"
#include "WxPaintBridge.h"

StylePreviewBox::StylePreviewBox(wxWindow* pParent, int nId, const wxPoint& at, const wxSize& size)
    : wxPanel(pParent, nId, at, size, wxBORDER_SUNKEN) {
    // With this background style nothing is erased beforehand, so the handler clears the box
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::unique_ptr<CDC> pDC = ZelAttachWindowDC(dc);
        if (!pDC) return;
        const wxSize client = GetClientSize();
        m_preview.Draw(*pDC, RECT{0, 0, client.x, client.y});
    });
}

void StylePreviewBox::ShowStyle(const ZVStyle* pStyle) {
    m_preview.ShowStyle(pStyle);
    Refresh();
}
