/*
 * Lays out the four sides of a border sample, finds the side a press hits and writes the line
 * style and colour to the chosen sides of the page's border. Init has to run first, as Press and
 * SideAt test the hit polygons it builds; it marks every side chosen but leaves the border itself
 * untouched. The setters, ApplyToAll and Press then end in Apply, which does the writing. The
 * partition box functions stand apart and work out rectangles from the item alone.
 */
#include "controls/model/BorderSample.h"

#include "layout/props/AtBorder.h"
#include "layout/props/CLine.h"

namespace {

CPoint Truncated(double x, double y) { return CPoint(static_cast<int>(x), static_cast<int>(y)); }

}  // namespace

void BorderSample::Init(int lineStyle, COLORREF colour, int width, int height) {
    m_lineStyle = lineStyle;
    m_colour = colour;
    // A box of 200 x 100 gives m 20 and the sample rectangle (40, 40, 160, 60).
    const int m = static_cast<int>(width * 0.1);  // the width gives the margin both ways
    const int l = 2 * m, t = 2 * m, r = width - 2 * m, b = height - 2 * m;
    m_sample = CRect(l, t, r, b);
    const CPoint starts[4] = {{l, t}, {r, t}, {l, b}, {l, t}};
    const CPoint ends[4] = {{r, t}, {r, b}, {r, b}, {l, b}};
    // Offsets along the side and the outward sign: top, right, bottom, left.
    const int offsets[4][3] = {{m, 0, -1}, {0, m, 1}, {m, 0, 1}, {0, m, -1}};
    const CPoint centre(width / 2, height / 2);
    for (size_t i = 0; i < 4; ++i) {
        Side& side = m_sides[i];
        // One of p and q is the margin and the other 0, so the same formulas serve horizontal and
        // vertical sides. For the top side of that box p is 20 and q 0, which puts the ticks at
        // (20, 40) and (180, 40).
        const double p = offsets[i][0], q = offsets[i][1];
        const int sign = offsets[i][2];
        side.chosen = true;
        side.start = starts[i];
        side.end = ends[i];
        side.startTick = CPoint(side.start.x - static_cast<int>(p), side.start.y - static_cast<int>(q));
        side.endTick = CPoint(side.end.x + static_cast<int>(p), side.end.y + static_cast<int>(q));
        const double sx = side.start.x, sy = side.start.y, ex = side.end.x, ey = side.end.y;
        side.startArrow = {side.startTick, Truncated(sx - 1.5 * p + 0.6 * q, sy - 1.5 * q + 0.6 * p),
                           Truncated(sx - 1.5 * p - 0.6 * q, sy - 1.5 * q - 0.6 * p)};
        side.endArrow = {side.endTick, Truncated(ex + 1.5 * p + 0.6 * q, ey + 1.5 * q + 0.6 * p),
                         Truncated(ex + 1.5 * p - 0.6 * q, ey + 1.5 * q - 0.6 * p)};
        // With p and q swapped the offset runs across the side, and the sign turns it outward: (0,
        // -20) for the top, (20, 0) for the right.
        const CPoint band(sign * static_cast<int>(q), sign * static_cast<int>(p));
        side.hit = {side.start, centre, side.end, CPoint(side.end.x + band.x, side.end.y + band.y),
                    CPoint(side.start.x + band.x, side.start.y + band.y)};
    }
}

void BorderSample::Apply() {
    for (size_t i = 0; i < 4; ++i)
        if (m_sides[i].chosen) m_border.GetSide(static_cast<int>(i)).SetStyleAndColour(m_lineStyle, m_colour);
}

void BorderSample::SetLineStyle(int lineStyle) {
    m_lineStyle = lineStyle;
    Apply();
}

void BorderSample::SetLineColour(COLORREF colour) {
    m_colour = colour;
    Apply();
}

void BorderSample::ClearAll() {
    // m_colour is kept. With no side chosen, a new style or colour is only stored until a side is
    // chosen again.
    m_lineStyle = 0;
    for (size_t i = 0; i < 4; ++i) {
        m_border.GetSide(static_cast<int>(i)).SetStyleAndColour(0, 0);
        m_sides[i].chosen = false;
    }
}

void BorderSample::ApplyToAll() {
    for (Side& side : m_sides) side.chosen = true;
    Apply();
}

void BorderSample::Press(const CPoint& point, bool ctrl) {
    for (size_t i = 0; i < 4; ++i) {
        if (!PolygonContains(m_sides[i].hit, point)) continue;
        if (ctrl) {
            m_sides[i].chosen = !m_sides[i].chosen;
        } else {
            // Cleared only once a side is hit, so a press that misses leaves the choice as it was.
            for (Side& side : m_sides) side.chosen = false;
            m_sides[i].chosen = true;
        }
    }
    Apply();
}

int BorderSample::SideAt(const CPoint& point) const {
    for (size_t i = 0; i < 4; ++i)
        if (PolygonContains(m_sides[i].hit, point)) return static_cast<int>(i);
    return -1;
}

bool PolygonContains(const std::vector<CPoint>& polygon, const CPoint& point) {
    int winding = 0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const CPoint& a = polygon[i];
        const CPoint& b = polygon[(i + 1) % n];
        const long long cross = static_cast<long long>(b.x - a.x) * (point.y - a.y) -
                                static_cast<long long>(point.x - a.x) * (b.y - a.y);
        // An edge counts at its smaller y but not at its larger one, so a corner where two edges
        // meet is not counted twice. In a square from (0, 0) to (10, 10) a point at x 0, y 5 is
        // inside and one at x 10, y 5 is not.
        if (a.y <= point.y) {
            if (b.y > point.y && cross > 0) ++winding;
        } else if (b.y <= point.y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

std::vector<PartitionArea> PartitionBoxAreas(const CRect& item, bool sunk) {
    const int x = item.left + 1, y = item.top + 1, w = item.Width() - 2, h = item.Height() - 2;
    std::vector<PartitionArea> areas = {
        // The frame outside the face; the corner pixels stay unpainted.
        {PartitionArea::kWindowFrame, CRect(x, y - 1, x + w, y)},
        {PartitionArea::kWindowFrame, CRect(x, y + h, x + w, y + h + 1)},
        {PartitionArea::kWindowFrame, CRect(x - 1, y, x, y + h)},
        {PartitionArea::kWindowFrame, CRect(x + w, y, x + w + 1, y + h)},
        {PartitionArea::kButtonFace, CRect(x, y, x + w, y + h)},
    };
    if (sunk) {
        areas.push_back({PartitionArea::kButtonShadow, CRect(x, y, x + w, y + h)});
    } else {
        // The highlights stop one pixel short and leave the bottom left and top right corners to
        // the shadow: for the item (0, 0, 20, 10) the face is (1, 1, 19, 9) and pixel (1, 8) is
        // shadow.
        areas.push_back({PartitionArea::kButtonHighlight, CRect(x, y, x + 1, y + h - 1)});
        areas.push_back({PartitionArea::kButtonHighlight, CRect(x, y, x + w - 1, y + 1)});
        areas.push_back({PartitionArea::kButtonShadow, CRect(x + w - 1, y, x + w, y + h)});
        areas.push_back({PartitionArea::kButtonShadow, CRect(x, y + h - 1, x + w, y + h)});
    }
    return areas;
}

CRect PartitionBoxFocusRect(const CRect& item, bool sunk) {
    // The same item gives (3, 3, 16, 6) raised and (3, 3, 17, 7) sunk.
    const int inset = sunk ? 3 : 4;
    return CRect(item.left + 3, item.top + 3, item.right - inset, item.bottom - inset);
}
