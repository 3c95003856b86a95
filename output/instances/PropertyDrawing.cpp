#include "output/instances/PropertyDrawing.h"

#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/CLine.h"

#include "GdiObjects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The grey of the mixed style's dotted guide.
constexpr COLORREF kGuideColour = RGB(0x7D, 0x7D, 0x7D);

int ScaledWidth(int nWidth, int nViewport, int nWindow) {
    const int scaled = MulDiv(nWidth, std::abs(nViewport), std::abs(nWindow));
    return std::max(scaled, 1);
}

int DeviceWidth(const CLine& line, int nViewport, int nWindow) {
    if (line.GetStyle() == LINE_STYLE_NONE) return 0;
    const int width = ScaledWidth(line.GetWidth(), nViewport, nWindow);
    return line.IsDouble() ? 3 * width : width;
}

// Whether widths and points are turned into device pixels first: on every
// DC but a recording, which keeps its own units. (The text mode too: its
// extents scale by 1, but its origins may be moved, and the band is drawn
// with the origins at 0.)
bool MapsToDevice(const CDC& dc) { return !dc.IsMetafile(); }

void FillBand(CDC& dc, const RECT& band, COLORREF colour) {
    if (band.right <= band.left || band.bottom <= band.top) return;
    dc.FillRect(band, CBrush(colour));
}

// Pieces of nPiece pixels with gaps of nGap along the band's long side,
// from its start; the last piece is cut at the band's end.
void FillPieces(CDC& dc, const RECT& band, bool bVertical, int nPiece, int nGap, COLORREF colour) {
    const int start = bVertical ? band.top : band.left;
    const int end = bVertical ? band.bottom : band.right;
    if (nPiece <= 0 || end <= start) return;
    const CBrush brush(colour);
    for (int at = start; at < end; at += nPiece + nGap) {
        const int stop = std::min(at + nPiece, end);
        const RECT piece = bVertical ? RECT{band.left, at, band.right, stop} : RECT{at, band.top, stop, band.bottom};
        dc.FillRect(piece, brush);
    }
}

}  // namespace

int LineDeviceWidthX(const CLine& line, const CDC& dc) {
    return DeviceWidth(line, dc.GetViewportExt().cx, dc.GetWindowExt().cx);
}

int LineDeviceWidthY(const CLine& line, const CDC& dc) {
    return DeviceWidth(line, dc.GetViewportExt().cy, dc.GetWindowExt().cy);
}

int LineLogicalWidthX(const CLine& line, const CDC& dc) {
    SIZE size{LineDeviceWidthX(line, dc), 0};
    dc.DPtoLP(&size);
    return std::abs(static_cast<int>(size.cx));
}

int LineLogicalWidthY(const CLine& line, const CDC& dc) {
    SIZE size{0, LineDeviceWidthY(line, dc)};
    dc.DPtoLP(&size);
    return std::abs(static_cast<int>(size.cy));
}

void DrawLineSegment(CDC& dc, const CLine& line, POINT a, POINT b, BOOL bStartJoin, BOOL bEndJoin, BOOL bGuides) {
    int style = line.GetStyle();
    int width = line.GetWidth();
    if (style == LINE_STYLE_NONE) {
        if (!bGuides) return;
        style = LINE_STYLE_MIXED;
        width = 1;
    }
    int wx = width, wy = width;
    const bool bMapped = MapsToDevice(dc);
    if (bMapped) {
        wx = ScaledWidth(width, dc.GetViewportExt().cx, dc.GetWindowExt().cx);
        wy = ScaledWidth(width, dc.GetViewportExt().cy, dc.GetWindowExt().cy);
        dc.LPtoDP(&a);
        dc.LPtoDP(&b);
    }

    // The band of whole device pixels, on the inner side of the direction.
    const bool bVertical = a.x == b.x;
    RECT band;
    if (bVertical) {
        if (a.y <= b.y)  // down: grows to the left
            band = RECT{a.x - wx + 1, a.y, a.x + 1, b.y + 1};
        else  // up: grows to the right
            band = RECT{a.x, b.y, a.x + wx, a.y + 1};
    } else if (a.x < b.x) {  // right: grows downward
        band = RECT{a.x, a.y, b.x + 1, a.y + wy};
    } else {  // left: grows upward
        band = RECT{b.x, a.y - wy + 1, a.x + 1, a.y + 1};
    }

    // Drawn one to one in device pixels; a recording keeps its own units.
    if (!dc.IsMetafile()) {
        dc.SaveDC();
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
    }
    const COLORREF colour = line.GetColour();
    const bool bZeroLength = a.x == b.x && a.y == b.y;
    const int piece = bVertical ? wy : wx;
    if (style == LINE_STYLE_DOTTED) {
        if (!bZeroLength) FillPieces(dc, band, bVertical, piece, piece, colour);
    } else if (style == LINE_STYLE_DASHED) {
        if (!bZeroLength) FillPieces(dc, band, bVertical, 3 * piece, piece, colour);
    } else if (style == LINE_STYLE_MIXED) {
        const CPen pen(PS_DOT, 0, kGuideColour);
        const CPen* pOld = dc.SelectObject(&pen);
        // Along the top row of a horizontal band, down the right edge of a
        // vertical one (whatever the width: a wide mixed line is still a
        // line along its segment, not a tick at its end).
        if (!bVertical) {
            dc.MoveTo(band.left, band.top);
            dc.LineTo(band.right, band.top);
        } else {
            dc.MoveTo(band.right - 1, band.top);
            dc.LineTo(band.right - 1, band.bottom);
        }
        dc.SelectObject(pOld);
    } else {
        FillBand(dc, band, colour);
        if (line.IsDouble()) {
            // The inner bar: two widths further in, shortened at a joined
            // end so that it meets the inner bar of the next side.
            RECT inner = band;
            if (bVertical) {
                const int shift = a.y <= b.y ? -2 * wx : 2 * wx;
                inner.left += shift;
                inner.right += shift;
                const bool bDown = a.y <= b.y;
                if (bDown ? bStartJoin : bEndJoin) inner.top += 2 * wy;
                if (bDown ? bEndJoin : bStartJoin) inner.bottom -= 2 * wy;
            } else {
                const bool bRight = a.x < b.x;
                const int shift = bRight ? 2 * wy : -2 * wy;
                inner.top += shift;
                inner.bottom += shift;
                if (bRight ? bStartJoin : bEndJoin) inner.left += 2 * wx;
                if (bRight ? bEndJoin : bStartJoin) inner.right -= 2 * wx;
            }
            FillBand(dc, inner, colour);
        }
    }
    if (!dc.IsMetafile()) dc.RestoreDC(-1);
}

void InsetByBorder(const AtBorder& border, const CDC& dc, RECT& rect) {
    const int left = LineDeviceWidthX(border.GetSide(BORDER_SIDE_LEFT), dc);
    const int top = LineDeviceWidthY(border.GetSide(BORDER_SIDE_TOP), dc);
    const int right = LineDeviceWidthX(border.GetSide(BORDER_SIDE_RIGHT), dc);
    const int bottom = LineDeviceWidthY(border.GetSide(BORDER_SIDE_BOTTOM), dc);
    if (left == 0 && top == 0 && right == 0 && bottom == 0) return;
    dc.LPtoDP(&rect);
    rect.left += left;
    rect.top += top;
    rect.right -= right;
    rect.bottom -= bottom;
    dc.DPtoLP(&rect);
}

void DrawBorder(CDC& dc, const AtBorder& border, const RECT& rect, BOOL bGuides, const char* pLabel) {
    // The right and bottom edges one device pixel in: the bands lie inside.
    POINT corner{rect.right, rect.bottom};
    dc.LPtoDP(&corner);
    corner.x -= 1;
    corner.y -= 1;
    dc.DPtoLP(&corner);
    const POINT leftTop{rect.left, rect.top};
    const POINT rightTop{corner.x, rect.top};
    const POINT rightBottom{corner.x, corner.y};
    const POINT leftBottom{rect.left, corner.y};

    const CLine& top = border.GetSide(BORDER_SIDE_TOP);
    const CLine& right = border.GetSide(BORDER_SIDE_RIGHT);
    const CLine& bottom = border.GetSide(BORDER_SIDE_BOTTOM);
    const CLine& left = border.GetSide(BORDER_SIDE_LEFT);
    DrawLineSegment(dc, top, leftTop, rightTop, left.IsSameLine(top), right.IsSameLine(top), bGuides);
    DrawLineSegment(dc, right, rightTop, rightBottom, top.IsSameLine(right), bottom.IsSameLine(right), bGuides);
    DrawLineSegment(dc, bottom, rightBottom, leftBottom, right.IsSameLine(bottom), left.IsSameLine(bottom), bGuides);
    DrawLineSegment(dc, left, leftBottom, leftTop, bottom.IsSameLine(left), top.IsSameLine(left), bGuides);

    if (bGuides && pLabel != nullptr && *pLabel != '\0') DrawBorderLabel(dc, rect, pLabel);
}

void DrawBorderLabel(CDC& dc, const RECT& rect, const char* pLabel) {
    LOGFONT logFont{};
    logFont.lfHeight = 32;
    logFont.lfWeight = 200;
    logFont.lfCharSet = ANSI_CHARSET;
    logFont.lfPitchAndFamily = 0x20;  // the Swiss (sans-serif) family
    std::snprintf(logFont.lfFaceName, LF_FACESIZE, "%s", "Arial");
    const CFont font(logFont);

    POINT at{rect.left, rect.top};
    dc.LPtoDP(&at);
    at.x += 1;
    at.y += 1;
    dc.DPtoLP(&at);

    const bool bPrinting = dc.IsPrinting();
    const COLORREF oldText = dc.SetTextColor(bPrinting ? RGB(255, 255, 255) : RGB(0x7F, 0x7F, 0x7F));
    const COLORREF oldBack = dc.SetBkColor(bPrinting ? RGB(0, 0, 0) : RGB(0xDF, 0xDF, 0xDF));
    const int oldMode = dc.SetBkMode(OPAQUE);
    const CFont* pOldFont = dc.SelectObject(&font);
    dc.TextOut(at.x, at.y, pLabel, static_cast<int>(std::strlen(pLabel)));
    dc.SelectObject(pOldFont);
    dc.SetBkMode(oldMode);
    dc.SetBkColor(oldBack);
    dc.SetTextColor(oldText);
}

namespace {

using Bits = std::array<BYTE, 8>;

// Styles 3 to 12 on the screen: horizontal, vertical, forward and backward
// diagonal lines, cross and diagonal cross, sparse dots (mostly background),
// a quarter tone, a half tone and a dense tone (mostly foreground).
const Bits kScreenBitmaps[10] = {
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // 3 horizontal
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},  // 4 vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // 5 forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 6 backward diagonal
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 7 cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 8 diagonal cross
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // 9 sparse dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 10 quarter tone
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // 11 half tone
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},  // 12 dense tone
};

// The same figures for a raster printer, with strokes two pixels wide so
// that they keep their tone on a printer's small pixels.
const Bits kPrinterBitmaps[10] = {
    {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 3 horizontal
    {0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0},  // 4 vertical
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // 5 forward diagonal
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // 6 backward diagonal
    {0xFF, 0xFF, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0},  // 7 cross
    {0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3, 0x81},  // 8 diagonal cross
    {0xC0, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 9 sparse dots
    {0xCC, 0xCC, 0x00, 0x00, 0x33, 0x33, 0x00, 0x00},  // 10 quarter tone
    {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33},  // 11 half tone
    {0x3F, 0x3F, 0xFF, 0xFF, 0xF3, 0xF3, 0xFF, 0xFF},  // 12 dense tone
};

// The mixed style: a grid of dots that says "several patterns".
const Bits kMixedBitmap = {0xAA, 0x00, 0x88, 0x00, 0xAA, 0x00, 0x88, 0x00};

}  // namespace

const std::array<BYTE, 8>& PatternBitmap(int nStyle, bool bPrinter) {
    if (nStyle < PATTERN_STYLE_BITMAP_FIRST || nStyle > PATTERN_STYLE_BITMAP_LAST) return kMixedBitmap;
    const int index = nStyle - PATTERN_STYLE_BITMAP_FIRST;
    return bPrinter ? kPrinterBitmaps[index] : kScreenBitmaps[index];
}

void DrawPattern(CDC& dc, const AtPattrn& pattern, const RECT& rect, int x, int y) {
    const int style = pattern.GetStyle();
    if (style == PATTERN_STYLE_NONE) return;
    CBrush brush;
    if (style == PATTERN_STYLE_FOREGROUND)
        brush = CBrush(pattern.GetForeground());
    else if (style == PATTERN_STYLE_BACKGROUND)
        brush = CBrush(pattern.GetBackground());
    else
        brush = CBrush::Pattern(PatternBitmap(style, dc.IsPrinting() != FALSE));
    const COLORREF oldBack = dc.SetBkColor(pattern.GetBackground());
    const COLORREF oldText = dc.SetTextColor(pattern.GetForeground());
    const CPoint oldOrigin = dc.SetBrushOrg(x, y);
    dc.FillRect(rect, brush);
    dc.SetBrushOrg(oldOrigin.x, oldOrigin.y);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
}
