/*
 * Holds the settings of a format sample and paints them in layers: background, fill pattern, text,
 * border, then the report picture. The setters only store state, except that SetPatternText also
 * recomputes the sample text, using the column and m_bUseFormat as they are at that moment.
 * SetFromStyle drives those setters from one style. Draw works in device pixels and switches to
 * 0.1 mm units only around the border, and it puts back the DC state it changes.
 */
#include "dialogs/format/model/FormatPreview.h"

#include "AtQCol.h"
#include "GdiDC.h"
#include "GdiObjects.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/format/AtDataFormat.h"
#include "layout/format/FormatLocale.h"
#include "layout/props/FontDeviceCaps.h"
#include "layout/props/ZVStyle.h"
#include "output/instances/InTextFrFonts.h"
#include "output/instances/PropertyDrawing.h"

#include <algorithm>
#include <memory>

namespace fmtdlg {
namespace {

const COLORREF kWindowColour = RGB(255, 255, 255);
const COLORREF kButtonFaceColour = RGB(212, 208, 200);
const COLORREF kPictureGrey = RGB(192, 192, 192);
const COLORREF kPictureDark = RGB(128, 128, 128);

// The report's logical units of 0.1 mm on a device context in pixels:
// saved, mapped, and given back.
class TenthMillimetreMapping {
public:
    // One centimetre is 100 logical units, mapped to the device's pixels per centimetre. A width
    // of 1920 pixels over 508 mm gives 19200 / 508 = 37 pixels for 100 units. The lower limits of
    // 1 prevent a division by zero and a zero extent.
    explicit TenthMillimetreMapping(CDC& dc) : m_dc(dc) {
        const int nPerCmX = std::max(1, dc.GetDeviceCaps(HORZRES) * 10 / std::max(1, dc.GetDeviceCaps(HORZSIZE)));
        const int nPerCmY = std::max(1, dc.GetDeviceCaps(VERTRES) * 10 / std::max(1, dc.GetDeviceCaps(VERTSIZE)));
        // Saved before the mode changes, so that the destructor's RestoreDC brings back the
        // caller's mapping.
        m_nSaved = dc.SaveDC();
        // The mode comes before the extents, because they take effect only in a mode that allows
        // them to be set.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(100, 100);
        dc.SetViewportExt(nPerCmX, nPerCmY);
    }
    ~TenthMillimetreMapping() { m_dc.RestoreDC(m_nSaved); }
    // A copy would restore the same saved state a second time.
    TenthMillimetreMapping(const TenthMillimetreMapping&) = delete;
    TenthMillimetreMapping& operator=(const TenthMillimetreMapping&) = delete;

private:
    CDC& m_dc;
    int m_nSaved = 0;
};

void Fill(CDC& dc, const RECT& rect, COLORREF colour) { dc.FillRect(rect, CBrush(colour)); }

void Line(CDC& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

}  // namespace

void FormatPreview::SetFont(const LOGFONT& font, int nPointSize) {
    m_font = font;
    m_nPointSize = nPointSize;
}

// This replaces any text given to SetSampleText. SetUseFormat has to come first if the column's
// value is wanted, because changing the flag later does not recompute the text.
void FormatPreview::SetPatternText(const CString& pattern) {
    m_patternText = pattern;
    if (m_pColumn != nullptr && m_bUseFormat) {
        CString text;
        m_pColumn->FormatValue(m_dwRow, text, pattern);
        m_text = text;
    } else {
        m_text = ZelGetString(IDS_FORMAT_PREVIEW_SAMPLE);
    }
}

void FormatPreview::SetFromStyle(const ZVStyle* pStyle, const LOGFONT& defaultFont, int nDefaultPoints,
                                 COLORREF defaultColour) {
    if (pStyle == nullptr) {
        // Only the enabled flag changes; the other settings keep their earlier values, which Draw
        // ignores while disabled.
        m_bEnabled = false;
        return;
    }
    m_bEnabled = true;
    if (pStyle->HasFont()) {
        LOGFONT font{};
        int nPoints = 0;
        COLORREF colour = 0;
        pStyle->GetFont().GetLogFont(nullptr, &font, &nPoints, &colour);
        SetFont(font, nPoints);
        m_colour = colour;
        m_bUseFont = true;
    } else {
        // The default font and colour are stored, but with m_bUseFont off Draw keeps the DC's
        // current font and black text.
        SetFont(defaultFont, nDefaultPoints);
        m_colour = defaultColour;
        m_bUseFont = false;
    }
    m_bShowBorder = pStyle->HasBorder() != FALSE;
    if (m_bShowBorder) SetBorder(pStyle->GetBorder());
    m_bShowPattern = pStyle->HasPattern() != FALSE;
    if (m_bShowPattern) SetPattern(pStyle->GetPattern());
    if (pStyle->HasAnyFormat() && m_pColumn != nullptr) {
        // Switched on before SetPatternText, which checks the flag to decide whether to format the
        // column's value.
        m_bUseFormat = true;
        SetPatternText(pStyle->GetFormat(DataTypeToFormatType(m_pColumn->GetDataType())).GetPatternText(FALSE));
    } else {
        SetPatternText(GetFormatLocale().generalName);
        m_bUseFormat = false;
    }
}

void FormatPreview::Draw(CDC& dc, const RECT& rect) const {
    Fill(dc, rect, m_bEnabled ? kWindowColour : kButtonFaceColour);
    if (!m_bEnabled) return;
    if (m_bShowPattern) DrawPattern(dc, m_pattern, rect, 0, 0);
    // A report picture takes the place of the text.
    if (!m_text.IsEmpty() && m_picture == Picture::None) {
        std::unique_ptr<CFont> pFont;
        const CFont* pOldFont = nullptr;
        if (m_bUseFont && m_nPointSize > 0) {
            LOGFONT font = m_font;
            // The height is computed for this DC while it is still in the caller's mapping, the
            // one the text is drawn in.
            font.lfHeight = PointsToLogicalHeight(DcFontDeviceCaps(&dc), m_nPointSize);
            pFont = std::make_unique<CFont>(font);
            pOldFont = dc.SelectObject(pFont.get());
        }
        const COLORREF oldColour = dc.SetTextColor(m_bUseFont ? m_colour : 0);
        // Over a pattern the text is drawn transparently.
        const int nOldMode = dc.SetBkMode(m_bShowPattern ? TRANSPARENT : OPAQUE);
        const COLORREF oldBack = dc.SetBkColor(kWindowColour);
        // DrawText takes a rectangle it may modify, so it gets a copy. DT_NOPREFIX keeps an "&" in
        // the sample as a plain character.
        RECT text = rect;
        dc.DrawText(m_text.GetString(), m_text.GetLength(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SetBkColor(oldBack);
        dc.SetBkMode(nOldMode);
        dc.SetTextColor(oldColour);
        // The old font goes back in before pFont is destroyed, since a GDI object must not be
        // deleted while selected.
        if (pFont) dc.SelectObject(pOldFont);
    }
    RECT inner = rect;
    if (m_bShowBorder || m_picture != Picture::None) {
        // The mapping lasts for this block only. The rectangle is converted to logical units,
        // shrunk by the border, and converted back before the mapping ends, so inner is in pixels
        // again for DrawPicture.
        TenthMillimetreMapping mapping(dc);
        RECT logical = rect;
        dc.DPtoLP(&logical);
        if (m_bShowBorder) DrawBorder(dc, m_border, logical, FALSE, nullptr);
        // The picture stands inside the border's lines.
        if (m_bShowBorder) InsetByBorder(m_border, dc, logical);
        dc.LPtoDP(&logical);
        inner = logical;
    }
    if (m_picture != Picture::None) DrawPicture(dc, inner);
}

// A small report of the kind: a title row, a few rows of three columns
// (a crosstab also a row-title column), grey cells, and the overlays in
// black over them.
void FormatPreview::DrawPicture(CDC& dc, const RECT& inner) const {
    // A margin of 4 pixels is kept on each side. An inner area of 120 by 88 leaves 112 by 80: a
    // list gets cells 37 wide, a crosstab a title column of 28 and cells of 28, and rows are 16
    // high. Division remainders stay unused at the right and bottom.
    const int nWidth = inner.right - inner.left - 8;
    const int nHeight = inner.bottom - inner.top - 8;
    // A border wider than the control leaves no room for the picture.
    if (nWidth <= 0 || nHeight <= 0) return;
    constexpr int kColumns = 3;
    constexpr int kRows = 4;
    const bool bCrosstab = m_picture == Picture::Crosstab;
    const int x0 = inner.left + 4;
    const int y0 = inner.top + 4;
    const int nTitleWidth = bCrosstab ? nWidth / 4 : 0;
    const int nCell = (nWidth - nTitleWidth) / kColumns;
    const int nRow = nHeight / (kRows + 1);
    // Leaves before the pen is selected, so there is nothing to put back.
    if (nCell <= 2 || nRow <= 2) return;
    // The column titles, darker; the cells light grey.
    Fill(dc, RECT{x0 + nTitleWidth, y0, x0 + nTitleWidth + kColumns * nCell, y0 + nRow}, kPictureDark);
    // The row titles start below the title row, leaving the top left corner unfilled.
    if (bCrosstab) Fill(dc, RECT{x0, y0 + nRow, x0 + nTitleWidth, y0 + (kRows + 1) * nRow}, kPictureDark);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int x = x0 + nTitleWidth + c * nCell;
            // The 2-pixel inset on every side leaves gaps between the cells, where the overlay
            // lines run.
            Fill(dc, RECT{x + 2, y0 + r * nRow + 2, x + nCell - 2, y0 + (r + 1) * nRow - 2}, kPictureGrey);
        }
    const CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const CPen* pOld = dc.SelectObject(&black);
    const int nLeft = x0 + nTitleWidth;
    const int nRight = nLeft + kColumns * nCell;
    const int nBottom = y0 + (kRows + 1) * nRow;
    // 1: the frame; 2: a line above the rows of a new group (the middle
    // one); 3: the lines between columns; 4: the lines between rows.
    if (m_overlays[0]) {
        Line(dc, nLeft, y0, nLeft, nBottom);
        Line(dc, nRight, y0, nRight, nBottom);
        Line(dc, nLeft, y0, nRight, y0);
        Line(dc, nLeft, nBottom, nRight, nBottom);
    }
    // Row 0 is the title row, so 3 * nRow lies between the second and third of the four data rows.
    if (m_overlays[1]) Line(dc, nLeft, y0 + 3 * nRow, nRight, y0 + 3 * nRow);
    if (m_overlays[2])
        for (int c = 1; c < kColumns; ++c) Line(dc, nLeft + c * nCell, y0, nLeft + c * nCell, nBottom);
    if (m_overlays[3])
        for (int r = 1; r <= kRows; ++r) Line(dc, nLeft, y0 + r * nRow, nRight, y0 + r * nRow);
    // The local pen must be out of the DC before it is destroyed on return.
    dc.SelectObject(pOld);
}

}  // namespace fmtdlg
