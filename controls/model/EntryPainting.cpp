/*
 * Works out where an entry's picture goes and which lines make its raised frame, as plain
 * coordinates that leave the drawing to the caller.
 */
#include "controls/model/EntryPainting.h"

CRect EntryPictureRect(int itemHeight, int stripHeight, int leftMargin, int cellWidth) {
    // A strip 16 high in an item of 20 runs from 2 to 18; one as high as the item or higher gets
    // the item's full height.
    if (stripHeight < itemHeight) {
        const int top = (itemHeight - stripHeight) / 2;
        return CRect(leftMargin, top, leftMargin + cellWidth, top + stripHeight);
    }
    return CRect(leftMargin, 0, leftMargin + cellWidth, itemHeight);
}

// From the outside in: black on the edge, then highlight at the left and top and a shadow two
// lines thick at the right and bottom.
std::vector<FrameLine> RaisedFrameLines(const CRect& rect) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    return {
        {FrameLine::kBlack, {l + 1, t}, {r - 1, t}},
        {FrameLine::kBlack, {r - 1, t + 1}, {r - 1, b - 1}},
        {FrameLine::kBlack, {r - 2, b - 1}, {l, b - 1}},
        {FrameLine::kBlack, {l, b - 2}, {l, t}},
        {FrameLine::kHighlight, {l + 1, b - 3}, {l + 1, t + 1}},
        {FrameLine::kHighlight, {l + 1, t + 1}, {r - 2, t + 1}},
        {FrameLine::kShadow, {r - 2, t + 1}, {r - 2, b - 2}},
        {FrameLine::kShadow, {r - 2, b - 2}, {l, b - 2}},
        {FrameLine::kShadow, {l + 2, b - 3}, {r - 3, b - 3}},
        {FrameLine::kShadow, {r - 3, b - 3}, {r - 3, t + 1}},
    };
}

bool IsSpecialToolEntry(int itemData) { return (itemData >= 500 && itemData <= 504) || itemData == 33995; }
