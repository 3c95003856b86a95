/*
 * Pure rectangle arithmetic for the preview: the content area inside an item, the place of a
 * picture in an area, and the points of the page's folded corner. Each function depends on its
 * arguments alone.
 */
#include "PreviewBoxLayout.h"

CRect PreviewContentRect(const CRect& item) {
    return CRect(item.left + 6, item.top + 6, item.right - 5, item.bottom - 5);
}

CRect CenterPictureIn(const CRect& area, int nWidth, int nHeight) {
    // Also keeps the divisions by the picture's width and height below from dividing by zero.
    if (nWidth <= 0 || nHeight <= 0 || area.Width() <= 0 || area.Height() <= 0) return CRect(0, 0, 0, 0);
    const int x = (area.Width() - nWidth) / 2;
    const int y = (area.Height() - nHeight) / 2;
    if (x >= 0 && y >= 0) return CRect(area.left + x, area.top + y, area.left + x + nWidth, area.top + y + nHeight);
    if (y < x) {
        // The height is the tighter side.
        const int nScaledWidth = static_cast<int>(static_cast<long long>(area.Height()) * nWidth / nHeight);
        const int nLeft = area.left + (area.Width() - nScaledWidth) / 2;
        return CRect(nLeft, area.top, nLeft + nScaledWidth, area.bottom);
    }
    // The product is formed in 64 bits because two large pixel counts can exceed an int.
    const int nScaledHeight = static_cast<int>(static_cast<long long>(area.Width()) * nHeight / nWidth);
    const int nTop = area.top + (area.Height() - nScaledHeight) / 2;
    return CRect(area.left, nTop, area.right, nTop + nScaledHeight);
}

PreviewFoldedCorner PreviewPageCorner(const CRect& drawn) {
    const int r = drawn.right;
    const int t = drawn.top;
    PreviewFoldedCorner corner;
    corner.diagonal[0] = CPoint(r - 8, t);
    corner.diagonal[1] = CPoint(r, t + 8);
    corner.fold[0] = CPoint(r - 8, t);
    corner.fold[1] = CPoint(r - 8, t + 8);
    corner.fold[2] = CPoint(r, t + 8);
    // The triangle starts one pixel inside the diagonal: with right 100 and top 20 the line begins
    // at (92, 20), the triangle at (93, 20).
    corner.triangle[0] = CPoint(r - 7, t);
    corner.triangle[1] = CPoint(r, t + 7);
    corner.triangle[2] = CPoint(r, t);
    return corner;
}
