// Layout rules of the plain list boxes, without a window: the horizontal
// extent a string list keeps at its widest string, and the size and place
// of a band list fitted into a dialog's area.
#pragma once

#include <vector>

#include "Geometry.h"

// The extent after deleting a string of deletedWidth: unchanged unless the
// deleted string was the widest, then the widest of the rest (0 for none).
int ListExtentAfterDelete(int currentExtent, int deletedWidth, const std::vector<int>& remainingWidths);

struct BandSize {
    int width = 0;
    int height = 0;
    bool separator = false;
};
// The band list's rectangle inside area: as wide as the widest band plus
// two marker widths, as high as the bands plus 18; cut to the area's height
// − 16 (with a scroll bar's width more) and to its width; centred.
CRect BandListFitToArea(const std::vector<BandSize>& bands, int markerWidth, const CRect& area, int scrollBarWidth);
