/*
 * Draws a ruler's scale and keeps its cursor mark in step with the mouse. The setters store scale,
 * offset and screen origin and repaint when a value changes; DoPaint turns that state into ticks
 * through ComputeRulerTicks and leaves drawing along x or y to the two derived classes. Ticks are
 * held in the view window's coordinates and shifted by the screen origin while painting, whereas
 * the cursor mark is already in the ruler's own client coordinates. The view drives both rulers
 * through UpdateRulersFromDC and TrackRulerCursor.
 */
#include "Ruler.h"

#include "GdiDC.h"
#include "GdiDefs.h"
#include "GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr BYTE kVariablePitch = 2;
constexpr COLORREF kCursorPenColour = RGB(0xC0, 0xC0, 0xC0);

// The levels need one entry per division, because the tick's index modulo divisions picks from
// them. A level times 4 is the tick's length in pixels.
struct TickPattern {
    int divisions;
    std::vector<int> levels;  // from the tick at a whole unit
};

// The thresholds are pixels per inch for centimetres too. At 42 with inches, a unit has 4
// divisions with ticks of 20, 8, 12 and 8 pixels.
TickPattern PatternOf(int nScale, bool bInches) {
    if (nScale < 15) return {1, {5}};
    if (bInches) return nScale < 55 ? TickPattern{4, {5, 2, 3, 2}} : TickPattern{8, {5, 1, 2, 1, 3, 1, 2, 1}};
    return nScale < 55 ? TickPattern{2, {5, 2}} : TickPattern{10, {5, 1, 1, 1, 1, 2, 1, 1, 1, 1}};
}

}  // namespace

std::vector<RulerTick> ComputeRulerTicks(int nScale, int nOffset, bool bInches, int nExtent) {
    std::vector<RulerTick> ticks;
    // A scale of 0 would make the spacing 0, and the loop below could not advance to its end.
    if (nScale <= 7) return ticks;
    const TickPattern pattern = PatternOf(nScale, bInches);
    // The spacing stays fractional and each tick is rounded by itself, so rounding errors do not
    // add up: 96 pixels per inch in centimetres puts the ticks about 3.78 pixels apart.
    const double spacing = (bInches ? nScale : nScale / 2.54) / pattern.divisions;
    const bool bEvenLabelsOnly = nScale < 27;
    // Tick k lies at offset + k x spacing. Before the ruler's start (a view
    // scrolled on) the first tick drawn is the first one past position 0;
    // its index gives the pattern's phase and its unit's number, so that a
    // whole unit carries its own number however far the view scrolled.
    long long k = 0;
    double end = nOffset + nExtent;
    if (nOffset < 0) {
        // At scale 42 in inches the spacing is 10.5, so offset -100 gives k = 9 + 1 = 10: a
        // half-unit tick at position 5. The next whole unit is k = 12, labelled 3, at position 26.
        // A tick exactly at position 0 is skipped.
        k = static_cast<long long>(std::floor(-nOffset / spacing)) + 1;
        end = nExtent - nOffset;
    }
    for (;; ++k) {
        const double position = nOffset + static_cast<double>(k) * spacing;
        if (position >= end) break;
        const int index = static_cast<int>(k % pattern.divisions);
        RulerTick tick;
        tick.position = static_cast<int>(std::lround(position));
        tick.length = pattern.levels[static_cast<size_t>(index)] * 4;
        if (index == 0) {
            const int unit = static_cast<int>(k / pattern.divisions);
            if (!bEvenLabelsOnly || unit % 2 == 0) tick.label = unit;
        }
        ticks.push_back(tick);
    }
    return ticks;
}

// ---- CRuler ----

CRuler::CRuler(IRulerSurface& surface, int nThickness) : m_surface(surface), m_nThickness(nThickness) {}

// Defined here because the header only forward-declares CFont, and unique_ptr needs the complete
// type to delete it.
CRuler::~CRuler() = default;

void CRuler::Repaint() {
    m_surface.Invalidate(nullptr);
    m_surface.Update();
}

void CRuler::SetScale(int nPixelsPerInch) {
    if (nPixelsPerInch == m_nScale) return;
    m_nScale = nPixelsPerInch;
    Repaint();
}

void CRuler::SetOffset(int nOffset) {
    if (nOffset == m_nOffset) return;
    m_nOffset = nOffset;
    Repaint();
}

// Only marks the ruler, without Update, so the new unit appears with the next paint.
void CRuler::SetUnitInches(bool bInches) {
    if (bInches == m_bInches) return;
    m_bInches = bInches;
    m_surface.Invalidate(nullptr);
}

void CRuler::SetLabelFont(const std::string& faceName) {
    m_pLabelFont.reset();
    LOGFONT font{};
    // Points at the screen's vertical resolution; negative: the character
    // height.
    const int nPoints = (m_nThickness - 5) / 2;
    // A thickness of 25 gives 10 points, which at 96 dots per inch becomes a height of -13.
    font.lfHeight = -MulDiv(nPoints, CDC::CreateScreenInformation()->GetDeviceCaps(LOGPIXELSY), 72);
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = kVariablePitch;
    std::snprintf(font.lfFaceName, LF_FACESIZE, "%.31s", faceName.c_str());
    m_pLabelFont = std::make_unique<CFont>(font);
}

// SaveDC and RestoreDC bracket all changes to the DC. The restore also deselects the local pens
// and brush before they are destroyed at the end of the function.
void CRuler::DoPaint(CDC& dc, const RulerColours& colours) const {
    const int nSaved = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    dc.SetBkMode(TRANSPARENT);
    const CBrush textBrush(colours.text);
    dc.SelectObject(&textBrush);
    const RECT client = m_surface.GetClientRect();
    dc.FillRect(client, CBrush(colours.face));

    // The border: lit at the left and top, shaded at the bottom and right.
    const CPen highlight(PS_SOLID, 0, colours.highlight);
    const CPen shadow(PS_SOLID, 0, colours.shadow);
    dc.SelectObject(&highlight);
    // LineTo leaves out its end point. The highlight therefore runs to client.right to reach the
    // last column, and the final shadow line stops short of the top corner, which stays lit.
    dc.MoveTo(client.left, client.bottom - 1);
    dc.LineTo(client.left, client.top);
    dc.LineTo(client.right, client.top);
    dc.SelectObject(&shadow);
    dc.MoveTo(client.left, client.bottom - 1);
    dc.LineTo(client.right - 1, client.bottom - 1);
    dc.LineTo(client.right - 1, client.top);

    const CPen tickPen(PS_SOLID, 0, colours.text);
    dc.SelectObject(&tickPen);
    dc.SetTextColor(colours.text);
    if (m_pLabelFont) dc.SelectObject(m_pLabelFont.get());
    const bool bTop = IsHorizontal();
    const CPoint viewport = dc.GetViewportOrg();
    // Shifts the origin along the ruler's own direction, so that tick positions counted from the
    // view window's origin land beside the view.
    dc.SetViewportOrg(viewport.x + (bTop ? m_nScreenOrigin : 0), viewport.y + (bTop ? 0 : m_nScreenOrigin));
    const int nExtent = std::max(client.right, client.bottom);
    for (const RulerTick& tick : ComputeRulerTicks(m_nScale, m_nOffset, m_bInches, nExtent)) {
        DrawTick(dc, tick.position, tick.length);
        if (tick.label) DrawLabel(dc, tick.position, tick.length, std::to_string(*tick.label));
    }
    // The shift must be undone before the mark is drawn, because m_nCursorMark is a client
    // coordinate and would otherwise be moved twice.
    dc.SetViewportOrg(viewport.x, viewport.y);
    // The framework draws the mark with an exclusive-or pen; over the face
    // that gives the face's colour changed by the pen's.
    m_markColour = colours.face ^ kCursorPenColour;
    // DrawCursorMark reads m_markColour, so the colour has to be set first. The default face
    // 0xF0F0F0 gives 0x303030.
    DrawCursorMark(dc);
    dc.RestoreDC(nSaved);
}

// ---- the two orientations ----

void CTopRuler::SetScreenOrigin(int nScreenX) {
    // The comparison uses the converted value, so a view and ruler that move together on the
    // screen cause no repaint.
    const int x = m_surface.ScreenToClient(POINT{nScreenX, 0}).x;
    if (x == m_nScreenOrigin) return;
    m_nScreenOrigin = x;
    Repaint();
}

void CLeftRuler::SetScreenOrigin(int nScreenY) {
    const int y = m_surface.ScreenToClient(POINT{0, nScreenY}).y;
    if (y == m_nScreenOrigin) return;
    m_nScreenOrigin = y;
    Repaint();
}

// InvalidateCursorMark works from the current m_nCursorMark: the first call marks the old place
// for erasing, the second the new one, and a single Update paints both.
void CTopRuler::SetCursorMark(int nScreenX) {
    InvalidateCursorMark();
    m_nCursorMark = m_surface.ScreenToClient(POINT{nScreenX, 0}).x;
    InvalidateCursorMark();
    m_surface.Update();
}

void CLeftRuler::SetCursorMark(int nScreenY) {
    InvalidateCursorMark();
    m_nCursorMark = m_surface.ScreenToClient(POINT{0, nScreenY}).y;
    InvalidateCursorMark();
    m_surface.Update();
}

void CTopRuler::InvalidateCursorMark() {
    // The right edge of a RECT is exclusive: a mark at 50 covers columns 49 and 50.
    const RECT strip{m_nCursorMark - 1, 0, m_nCursorMark + 1, m_nThickness};
    m_surface.Invalidate(&strip);
}

void CLeftRuler::InvalidateCursorMark() {
    const RECT strip{0, m_nCursorMark - 1, m_nThickness, m_nCursorMark + 1};
    m_surface.Invalidate(&strip);
}

void CTopRuler::DrawCursorMark(CDC& dc) const {
    // A negative position means no mark: the initial -1, or a mouse before the ruler's client
    // origin.
    if (m_nCursorMark < 0) return;
    const CPen dotted(PS_DOT, 0, m_markColour);
    const CPen* pOld = dc.SelectObject(&dotted);
    dc.MoveTo(m_nCursorMark, m_nThickness);
    dc.LineTo(m_nCursorMark, 0);
    dc.SelectObject(pOld);
}

void CLeftRuler::DrawCursorMark(CDC& dc) const {
    if (m_nCursorMark < 0) return;
    const CPen dotted(PS_DOT, 0, m_markColour);
    const CPen* pOld = dc.SelectObject(&dotted);
    dc.MoveTo(m_nThickness, m_nCursorMark);
    dc.LineTo(0, m_nCursorMark);
    dc.SelectObject(pOld);
}

// Ticks grow from 3 pixels inside the edge next to the view towards the
// outer edge; a label stands just beyond the tick's tip, 2 pixels on.
void CTopRuler::DrawTick(CDC& dc, int nPosition, int nLength) const {
    // With thickness 25 and length 20 the line runs from y = 22 towards y = 2.
    dc.MoveTo(nPosition, m_nThickness - 3);
    dc.LineTo(nPosition, m_nThickness - nLength - 3);
}

void CLeftRuler::DrawTick(CDC& dc, int nPosition, int nLength) const {
    dc.MoveTo(m_nThickness - 3, nPosition);
    dc.LineTo(m_nThickness - nLength - 3, nPosition);
}

void CTopRuler::DrawLabel(CDC& dc, int nPosition, int nLength, const std::string& text) const {
    dc.TextOut(nPosition + 2, m_nThickness - nLength - 3, text);
}

void CLeftRuler::DrawLabel(CDC& dc, int nPosition, int nLength, const std::string& text) const {
    dc.TextOut(m_nThickness - nLength - 3, nPosition + 2, text);
}

// SetCursorMark expects screen coordinates and converts them back itself.
void CTopRuler::OnRulerMouse(UINT, int x, int y) { SetCursorMark(m_surface.ClientToScreen(POINT{x, y}).x); }

void CLeftRuler::OnRulerMouse(UINT, int x, int y) { SetCursorMark(m_surface.ClientToScreen(POINT{x, y}).y); }

// ---- the view's side ----

void UpdateRulersFromDC(CRuler& top, CRuler& left, const CDC& dc, POINT pageOrigin, POINT viewScreenTopLeft) {
    const CSize viewport = dc.GetViewportExt();
    const CSize window = dc.GetWindowExt();
    const CPoint viewportOrg = dc.GetViewportOrg();
    // Here 254 logical units make one inch; a viewport to window ratio of 96 to 508 gives 48. The
    // absolute value covers axes whose extents differ in sign. MulDiv returns -1 for a zero window
    // extent, which becomes scale 1 and yields no ticks.
    top.SetScale(std::abs(MulDiv(254, viewport.cx, window.cx)));
    left.SetScale(std::abs(MulDiv(254, viewport.cy, window.cy)));
    // Scrolling on makes the viewport origin negative, and the offset with it: a page origin of 48
    // device pixels and a viewport origin of -148 give -100.
    top.SetOffset(std::abs(MulDiv(pageOrigin.x, viewport.cx, window.cx)) + viewportOrg.x);
    left.SetOffset(std::abs(MulDiv(pageOrigin.y, viewport.cy, window.cy)) + viewportOrg.y);
    top.SetScreenOrigin(viewScreenTopLeft.x);
    left.SetScreenOrigin(viewScreenTopLeft.y);
}

void TrackRulerCursor(CRuler& top, CRuler& left, POINT screenPoint) {
    top.SetCursorMark(screenPoint.x);
    left.SetCursorMark(screenPoint.y);
}
