// The rules of dragging tree items, without a window: whether a drop on a
// tree is refused, where it lands, and when a drag below or above the
// source tree asks to scroll.
#pragma once

#include "controls/model/TreeItemBook.h"

// A drop is refused when the target is the source and holds exactly one
// item, or the drop-target item is the dragged item, one of its descendants
// or its parent, or the target takes no drops.
bool TreeDropRefused(const TreeItemBook& target, bool targetIsSource, bool targetAcceptsDrops, TreeItem dragged,
                     TreeItem dropTarget);

// The drop position: the item hit; kTreeItemFirst in the top five pixels;
// with nothing hit and the point at or below the last root-level item, that
// item (lastItemBottom is its bottom edge); else none.
TreeItem TreeDropPosition(const TreeItemBook& target, TreeItem hit, int y, int lastItemBottom);

// Auto-scroll on a timer tick with the cursor at y against the source's
// client top and bottom and the scroll band h: 1 down, 0 up, -1 none. Just
// outside (within the band) only every third tick scrolls; tick counts 0,
// 1, 2 in turn.
int TreeScrollDirection(int y, int clientTop, int clientBottom, int band, int& tick);
