// Rectangle arithmetic and the archive forms of the geometry types.
#include "Geometry.h"

#include "CArchive.h"

#include <algorithm>
#include <utility>

// Puts swapped rectangle edges in order, computes overlaps and bounding rectangles, and streams
// points, sizes and rectangles member by member, with reads in the same order as writes.
void CRect::NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    // Both inputs are copied first because the target may be one of them, as in CRect's &= and |=.
    CRect a(*lpRect1), b(*lpRect2);
    // The inner edges bound the overlap: (0,0,10,10) and (5,5,20,20) give (5,5,10,10). Rectangles
    // that merely touch give zero width or height and count as not overlapping.
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    if (a.IsRectEmpty() || b.IsRectEmpty() || r.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = r;
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    CRect a(*lpRect1), b(*lpRect2);
    bool ea = a.IsRectEmpty(), eb = b.IsRectEmpty();
    if (ea && eb) {
        SetRectEmpty();
        return FALSE;
    }
    // An empty rectangle must not stretch the result towards its position.
    if (ea) {
        *this = b;
    } else if (eb) {
        *this = a;
    } else {
        *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom));
    }
    return TRUE;
}

CArchive& operator<<(CArchive& ar, SIZE size) { return ar << size.cx << size.cy; }
CArchive& operator<<(CArchive& ar, POINT point) { return ar << point.x << point.y; }
CArchive& operator<<(CArchive& ar, const RECT& rect) { return ar << rect.left << rect.top << rect.right << rect.bottom; }
CArchive& operator>>(CArchive& ar, SIZE& size) { return ar >> size.cx >> size.cy; }
CArchive& operator>>(CArchive& ar, POINT& point) { return ar >> point.x >> point.y; }
CArchive& operator>>(CArchive& ar, RECT& rect) { return ar >> rect.left >> rect.top >> rect.right >> rect.bottom; }
