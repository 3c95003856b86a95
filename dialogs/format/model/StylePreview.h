// The sample a style's preview shows, without windows: a text in the
// style's font and colour, inside its border, on its fill pattern, each part
// switched on or off (the style editor's include switches switch the parts
// of the style being edited). Without a query column the sample is the
// fixed sample text; a null style switches the sample off.
//
//     StylePreview preview;
//     preview.ShowStyle(pStyle);
//     preview.Draw(dc, rect);    // on the preview control's paint
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "LogFont.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "wintypes.h"

class CDC;
class ZVStyle;

namespace fmtdlg {

class StylePreview {
public:
    StylePreview();

    // Always the style's font and colour; its border and pattern only when
    // the style includes them. Null: the sample is off.
    void ShowStyle(const ZVStyle* pStyle);
    // The parts as the editor's include switches say.
    void ShowFontPart(bool bShown) { m_bFont = bShown; }
    void ShowBorderPart(bool bShown) { m_bBorder = bShown; }
    void ShowPatternPart(bool bShown) { m_bPattern = bShown; }
    void EnableSample(bool bOn) { m_bSample = bOn; }

    bool IsSampleOn() const { return m_bSample; }
    bool ShowsFont() const { return m_bFont; }
    bool ShowsBorder() const { return m_bBorder; }
    bool ShowsPattern() const { return m_bPattern; }
    const CString& SampleText() const { return m_text; }
    COLORREF TextColour() const { return m_colour; }
    int PointSize() const { return m_nPointSize; }

    // The sample inside the rectangle: the pattern, the border, the text
    // centred in the font (the dialog's own font with the font part off).
    void Draw(CDC& dc, const RECT& rect) const;

private:
    bool m_bSample = false;
    bool m_bFont = false;
    bool m_bBorder = false;
    bool m_bPattern = false;
    AtBorder m_border;
    AtPattrn m_pattern;
    LOGFONT m_font{};
    int m_nPointSize = 0;
    COLORREF m_colour = 0;
    CString m_text;
};

}  // namespace fmtdlg
