// Where the preview box puts a report's picture: the content well inside the
// box, the picture centred in it (shown as it is when it fits, else scaled
// down to fit with its proportions kept) and the folded corner of the page
// frame. Headless: the window (controls/PreviewBox.h) draws what this gives.
#pragma once

#include "Geometry.h"

// The box's item rectangle less 6 pixels on the left and top and 5 on the
// right and bottom.
CRect PreviewContentRect(const CRect& item);

// The rectangle the picture of nWidth by nHeight pixels takes in area:
// centred unscaled when it fits both ways, else as large as the tighter side
// allows, centred along the other. Empty for a picture without pixels.
CRect CenterPictureIn(const CRect& area, int nWidth, int nHeight);

// The folded top-right corner of a page frame around the drawn rectangle:
// the two fold lines (four points: the diagonal from (right-8, top) to
// (right, top+8), then down from (right-8, top) to (right-8, top+8) and on
// to (right, top+8)) and the corner triangle filled with the face colour.
struct PreviewFoldedCorner {
    CPoint diagonal[2];
    CPoint fold[3];
    CPoint triangle[3];
};
PreviewFoldedCorner PreviewPageCorner(const CRect& drawn);
