/*
 * Copies a style's parts into members and, on each Draw, hands them to a fresh FormatPreview that
 * does the painting. ShowStyle and the part switches only change state, so a change shows at the
 * next Draw.
 */
#include "dialogs/format/model/StylePreview.h"

#include "dialogs/format/model/FormatPreview.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/props/ZVStyle.h"

namespace fmtdlg {

StylePreview::StylePreview() : m_text(ZelGetString(IDS_FORMAT_PREVIEW_SAMPLE)) {}

void StylePreview::ShowStyle(const ZVStyle* pStyle) {
    m_bSample = pStyle != nullptr;
    // A null style leaves the part switches and the copied values of the previous style in place.
    if (pStyle == nullptr) return;
    pStyle->GetFont().GetLogFont(nullptr, &m_font, &m_nPointSize, &m_colour);
    m_bFont = true;
    m_bBorder = pStyle->HasBorder() != FALSE;
    m_bPattern = pStyle->HasPattern() != FALSE;
    // Border and pattern are copied even when their flags are off, so switching a part on later
    // has values to draw.
    m_border.CopySides(pStyle->GetBorder());
    m_pattern.Copy(pStyle->GetPattern());
}

void StylePreview::Draw(CDC& dc, const RECT& rect) const {
    if (!m_bSample) return;
    // The sample as every format preview draws it.
    FormatPreview preview;
    preview.SetShowPattern(m_bPattern);
    preview.SetPattern(m_pattern);
    preview.SetShowBorder(m_bBorder);
    preview.SetBorder(m_border);
    preview.SetUseFont(m_bFont);
    preview.SetFont(m_font, m_nPointSize);
    preview.SetTextColour(m_colour);
    preview.SetSampleText(m_text);
    preview.Draw(dc, rect);
}

}  // namespace fmtdlg
