/*
 * Paints a format preview over the box's whole client area, which the toolkit does not erase first
 * because of the paint background style.
 */
#include "dialogs/format/FormatPreviewBox.h"

#include <wx/dcclient.h>

#include "GdiDC.h"
#include "WxPaintBridge.h"

FormatPreviewBox::FormatPreviewBox(wxWindow* pParent, int nId, const wxPoint& at, const wxSize& size,
                                   fmtdlg::FormatPreview preview)
    : wxPanel(pParent, nId, at, size, wxBORDER_SUNKEN), m_preview(std::move(preview)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        std::unique_ptr<CDC> pDC = ZelAttachWindowDC(dc);
        if (!pDC) return;
        const wxSize client = GetClientSize();
        m_preview.Draw(*pDC, RECT{0, 0, client.x, client.y});
    });
}

// The step has run when this returns, so it may capture locals by reference; the painting follows
// later.
void FormatPreviewBox::Change(const std::function<void(fmtdlg::FormatPreview&)>& step) {
    step(m_preview);
    Refresh();
}
