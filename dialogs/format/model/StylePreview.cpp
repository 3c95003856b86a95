#include "dialogs/format/model/StylePreview.h"

#include "GdiDC.h"
#include "GdiObjects.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/props/FontDeviceCaps.h"
#include "layout/props/ZVStyle.h"
#include "output/instances/InTextFrFonts.h"
#include "output/instances/PropertyDrawing.h"

#include <memory>

namespace fmtdlg {

StylePreview::StylePreview() : m_text(ZelGetString(IDS_FORMAT_PREVIEW_SAMPLE)) {}

void StylePreview::ShowStyle(const ZVStyle* pStyle) {
    m_bSample = pStyle != nullptr;
    if (pStyle == nullptr) return;
    pStyle->GetFont().GetLogFont(nullptr, &m_font, &m_nPointSize, &m_colour);
    m_bFont = true;
    m_bBorder = pStyle->HasBorder() != FALSE;
    m_bPattern = pStyle->HasPattern() != FALSE;
    m_border.CopySides(pStyle->GetBorder());
    m_pattern.Copy(pStyle->GetPattern());
}

void StylePreview::Draw(CDC& dc, const RECT& rect) const {
    if (!m_bSample) return;
    RECT inner = rect;
    if (m_bPattern) DrawPattern(dc, m_pattern, rect, 0, 0);
    if (m_bBorder) {
        DrawBorder(dc, m_border, rect, FALSE, nullptr);
        InsetByBorder(m_border, dc, inner);
    }
    std::unique_ptr<CFont> pFont;
    const CFont* pOld = nullptr;
    if (m_bFont) {
        LOGFONT font = m_font;
        font.lfHeight = PointsToLogicalHeight(DcFontDeviceCaps(&dc), m_nPointSize);
        pFont = std::make_unique<CFont>(font);
        pOld = dc.SelectObject(pFont.get());
    }
    const COLORREF oldColour = dc.SetTextColor(m_bFont ? m_colour : 0);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_text.GetString(), m_text.GetLength(), &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(nOldMode);
    dc.SetTextColor(oldColour);
    if (pFont) dc.SelectObject(pOld);
}

}  // namespace fmtdlg
