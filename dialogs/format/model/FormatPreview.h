// What a format preview shows, without its window: a sample text in a font
// and colour over a fill pattern inside a border, each part switched on or
// off; the sample may be a query column's value for a row, formatted with a
// data-format pattern; a list or crosstab preview draws a small picture of
// the report kind inside the border instead, with up to four overlays (the
// grid lines a list draws: the frame, the group lines, the lines between
// columns, the lines between rows). Drawn through the drawing layer, the
// border and the pattern as the report's objects draw them.
//
//     FormatPreview preview;                  // or (pColumn, dwRow)
//     preview.SetBorder(border);
//     preview.SetShowBorder(true);
//     preview.Draw(dc, RECT{0, 0, cx, cy});   // device pixels
//
// A disabled preview shows only the face colour of a button.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "LogFont.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "wintypes.h"

#include <array>

class AtQCol;
class CDC;
class ZVStyle;

namespace fmtdlg {

class FormatPreview {
public:
    enum class Picture { None, List, Crosstab };

    FormatPreview() = default;
    // The column whose value for the row the data format shows (null: the
    // fixed sample text).
    FormatPreview(const AtQCol* pColumn, DWORD dwRow) : m_pColumn(pColumn), m_dwRow(dwRow) {}

    // ---- the box ----
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetUseFont(bool bUse) { m_bUseFont = bUse; }
    void SetShowBorder(bool bShow) { m_bShowBorder = bShow; }
    void SetShowPattern(bool bShow) { m_bShowPattern = bShow; }
    // The sample's font: a logical font and its size in points.
    void SetFont(const LOGFONT& font, int nPointSize);
    void SetTextColour(COLORREF colour) { m_colour = colour; }
    void SetSampleText(const CString& text) { m_text = text; }
    void SetBorder(const AtBorder& border) { m_border.CopySides(border); }
    void SetPattern(const AtPattrn& pattern) { m_pattern.Copy(pattern); }

    // ---- the formatted value ----
    void SetUseFormat(bool bUse) { m_bUseFormat = bUse; }
    // The data format's stored pattern: the sample becomes the column's
    // value for the row formatted with it (with a column and the format
    // in use), else the fixed sample text.
    void SetPatternText(const CString& pattern);
    // Every setting from the report style (null disables the preview); the
    // font part falls back to the default font when the style has none.
    void SetFromStyle(const ZVStyle* pStyle, const LOGFONT& defaultFont, int nDefaultPoints, COLORREF defaultColour);

    // ---- the report picture ----
    void SetPicture(Picture picture) { m_picture = picture; }
    void SetOverlays(const std::array<bool, 4>& overlays) { m_overlays = overlays; }

    bool ShowsFont() const { return m_bUseFont; }
    bool ShowsBorder() const { return m_bShowBorder; }
    bool ShowsPattern() const { return m_bShowPattern; }
    bool UsesFormat() const { return m_bUseFormat; }
    const CString& SampleText() const { return m_text; }
    const CString& PatternText() const { return m_patternText; }
    COLORREF TextColour() const { return m_colour; }
    int PointSize() const { return m_nPointSize; }
    const AtBorder& Border() const { return m_border; }
    const AtPattrn& Pattern() const { return m_pattern; }
    const std::array<bool, 4>& Overlays() const { return m_overlays; }
    Picture GetPicture() const { return m_picture; }

    // The preview over the rectangle (device pixels of the DC).
    void Draw(CDC& dc, const RECT& rect) const;

private:
    void DrawPicture(CDC& dc, const RECT& inner) const;

    const AtQCol* m_pColumn = nullptr;
    DWORD m_dwRow = 0;
    bool m_bEnabled = true;
    bool m_bUseFont = false;
    bool m_bShowBorder = false;
    bool m_bShowPattern = false;
    bool m_bUseFormat = false;
    LOGFONT m_font{};
    int m_nPointSize = 0;
    COLORREF m_colour = 0;
    CString m_text;
    CString m_patternText;
    AtBorder m_border;
    AtPattrn m_pattern;
    Picture m_picture = Picture::None;
    std::array<bool, 4> m_overlays{};
};

}  // namespace fmtdlg
