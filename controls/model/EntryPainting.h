// The geometry of owner-drawn entries, without a window: where the picture
// of a combo or list entry goes, and the lines of the raised frame drawn
// around a tool-bar button's picture in the customisation list.
#pragma once

#include <vector>

#include "Geometry.h"

// The picture's rectangle in an entry of itemHeight pixels: from leftMargin,
// one cell wide; a strip lower than the entry is centred vertically, a
// taller one is cut at the entry's height from its top.
CRect EntryPictureRect(int itemHeight, int stripHeight, int leftMargin, int cellWidth);

// One line of a raised frame, its end point left out.
struct FrameLine {
    enum Colour { kBlack, kHighlight, kShadow };
    Colour colour;
    CPoint from;
    CPoint to;
};
// The raised frame on (l, t, r, b): the face filled, then a black outline,
// the highlight on the top and left, the shadow on the bottom and right.
std::vector<FrameLine> RaisedFrameLines(const CRect& rect);

// The special entries of the customisation list that show a whole picture
// of their own (the separator, the font and size boxes, the colour, the
// filter and drill-through buttons, the other tool): item data 500 to 504
// and 33995.
bool IsSpecialToolEntry(int itemData);
