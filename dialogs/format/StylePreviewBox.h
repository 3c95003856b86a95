// The style preview on the toolkit: a framed box that paints the sample of
// dialogs/format/model/StylePreview.h through the drawing layer, as the
// report draws the same border, pattern and font.
#pragma once

#include "dialogs/format/model/StylePreview.h"

#include <wx/panel.h>

class StylePreviewBox : public wxPanel {
public:
    StylePreviewBox(wxWindow* pParent, int nId, const wxPoint& at, const wxSize& size);
    fmtdlg::StylePreview& Preview() { return m_preview; }
    // The sample shown anew.
    void ShowStyle(const ZVStyle* pStyle);

private:
    fmtdlg::StylePreview m_preview;
};
