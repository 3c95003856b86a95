/*
 * Computes list-box sizes from measured widths and heights, without state; both functions need the
 * caller to measure the strings or bands first.
 */
#include "controls/model/ListLayout.h"

#include <algorithm>

int ListExtentAfterDelete(int currentExtent, int deletedWidth, const std::vector<int>& remainingWidths) {
    if (deletedWidth != currentExtent) return currentExtent;
    int widest = 0;
    for (int width : remainingWidths) widest = std::max(widest, width);
    return widest;
}

CRect BandListFitToArea(const std::vector<BandSize>& bands, int markerWidth, const CRect& area, int scrollBarWidth) {
    int width = 0;
    int height = 0;
    for (const BandSize& band : bands) {
        if (band.separator) continue;
        width = std::max(width, band.width);
        height += band.height;
    }
    width += 2 * markerWidth;
    height += 18;
    if (height > area.Height() - 16) {
        height = area.Height() - 16;
        width += scrollBarWidth;
    }
    // The width is cut last so that the scroll bar's share counts too. Width 120 and height 218 in
    // a 150 by 150 area with a bar of 16 become 136 by 134, placed 7 and 8 inside.
    width = std::min(width, area.Width());
    const int left = area.left + (area.Width() - width) / 2;
    const int top = area.top + (area.Height() - height) / 2;
    return CRect(left, top, left + width, top + height);
}
