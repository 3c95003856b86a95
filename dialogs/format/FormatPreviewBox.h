// A format preview on the toolkit: a sunken box that paints the preview of
// dialogs/format/model/FormatPreview.h through the drawing layer, as the
// report draws the same border, pattern, font and value. The dialogs that
// show one change it through Change, which paints it again at once.
#pragma once

#include "dialogs/format/model/FormatPreview.h"

#include <wx/panel.h>

#include <functional>

class FormatPreviewBox : public wxPanel {
public:
    FormatPreviewBox(wxWindow* pParent, int nId, const wxPoint& at, const wxSize& size,
                     fmtdlg::FormatPreview preview = {});
    const fmtdlg::FormatPreview& Preview() const { return m_preview; }
    // The preview changed by the step, then shown anew.
    void Change(const std::function<void(fmtdlg::FormatPreview&)>& step);

private:
    fmtdlg::FormatPreview m_preview;
};

// Changes the preview when there is one (pages opened without a preview
// pass null).
inline void ChangePreview(FormatPreviewBox* pBox, const std::function<void(fmtdlg::FormatPreview&)>& step) {
    if (pBox != nullptr) pBox->Change(step);
}
