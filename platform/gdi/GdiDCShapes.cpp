// Polygons and polylines: the shapes charts draw beyond rectangles and lines
// (wedges, areas, markers), each on the device pixels its points round to.
#include "GdiDC.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace {

// The points in device pixels, at pixel centres so that a one-pixel pen
// covers whole pixels.
std::vector<POINT> DevicePoints(const CDC& dc, const POINT* pPoints, int nCount) {
    // LPtoDP converts in place, so it works on a copy and the caller's points stay as they were.
    // The results are whole pixels; any half-pixel shift comes later, in AddPath.
    std::vector<POINT> device(pPoints, pPoints + nCount);
    dc.LPtoDP(device.data(), nCount);
    return device;
}

// Leaves the path open, so a caller that wants a closed outline closes it. There must be at least
// one point, which both callers ensure by returning early below two.
void AddPath(cairo_t* cr, const std::vector<POINT>& points, double offset) {
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x + offset, points[0].y + offset);
    for (size_t i = 1; i < points.size(); ++i) {
        cairo_line_to(cr, points[i].x + offset, points[i].y + offset);
    }
}

}  // namespace

void CDC::Polygon(const POINT* pPoints, int nCount) {
    if (!m_hasOutput || pPoints == nullptr || nCount < 2) {
        return;
    }
    // Text still held in the glyph batch goes out first, which keeps the drawing order.
    FlushGlyphs();
    const std::vector<POINT> device = DevicePoints(*this, pPoints, nCount);
    const CBrush& brush = *m_state.brush;
    // Two points enclose no area and get only the outline.
    if (brush.GetKind() != CBrush::Kind::hollow && nCount >= 3) {
        SetColor(brush.GetColor());
        AddPath(m_cr, device, 0.0);
        cairo_close_path(m_cr);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(m_cr);
    }
    const CPen& pen = *m_state.pen;
    if (pen.GetStyle() != PS_NULL) {
        SetColor(pen.GetColor());
        cairo_save(m_cr);
        // A thin pen can scale down to 0, which would stroke nothing.
        cairo_set_line_width(m_cr, std::max(1, DeviceLengthX(pen.GetWidth())));
        // With 0.5, a one-pixel vertical edge at x = 10 covers 10 to 11 instead of straddling 9.5
        // to 10.5. Stroked after the fill, it stays on top.
        AddPath(m_cr, device, 0.5);
        cairo_close_path(m_cr);
        cairo_stroke(m_cr);
        cairo_restore(m_cr);
    }
}

void CDC::Polyline(const POINT* pPoints, int nCount) {
    if (!m_hasOutput || pPoints == nullptr || nCount < 2 || m_state.pen->GetStyle() == PS_NULL) {
        return;
    }
    FlushGlyphs();
    const std::vector<POINT> device = DevicePoints(*this, pPoints, nCount);
    const CPen& pen = *m_state.pen;
    SetColor(pen.GetColor());
    // Keeps the width, join and dash from reaching later strokes.
    cairo_save(m_cr);
    cairo_set_line_width(m_cr, std::max(1, DeviceLengthX(pen.GetWidth())));
    // Sharp turns would grow long spikes with mitred joins.
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    if (pen.GetStyle() == PS_DOT) {
        const double dash[] = {1.0, 1.0};
        cairo_set_dash(m_cr, dash, 2, 0);
    }
    AddPath(m_cr, device, 0.5);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}
