/*
 * Decides from a tree's items and a few coordinates whether a drop is refused, where it lands and
 * which way to scroll. The functions only read the tree; the one state carried between calls is
 * the caller's tick.
 */
#include "controls/model/TreeDragRules.h"

namespace {
// Counts all descendants, collapsed ones included; kNoTreeItem counts the whole tree.
int CountItems(const TreeItemBook& tree, TreeItem parent) {
    int count = 0;
    for (TreeItem child : tree.GetChildren(parent)) count += 1 + CountItems(tree, child);
    return count;
}
}  // namespace

bool TreeDropRefused(const TreeItemBook& target, bool targetIsSource, bool targetAcceptsDrops, TreeItem dragged,
                     TreeItem dropTarget) {
    if (!targetAcceptsDrops) return true;
    const int count = CountItems(target, kNoTreeItem);
    if (targetIsSource && count == 1) return true;
    // Item numbers mean something only within one tree, so the dragged item is compared with the
    // target's items only when both trees are the same.
    if (targetIsSource && count > 0 && dropTarget != kNoTreeItem) {
        if (dropTarget == dragged || target.IsAncestor(dragged, dropTarget) || target.GetParent(dragged) == dropTarget)
            return true;
    }
    return false;
}

TreeItem TreeDropPosition(const TreeItemBook& target, TreeItem hit, int y, int lastItemBottom) {
    // Tested before the hit, so the top pixels mean first place even over an item.
    if (y <= 5) return kTreeItemFirst;
    if (hit != kNoTreeItem) return hit;
    const std::vector<TreeItem>& roots = target.GetChildren(kNoTreeItem);
    if (!roots.empty() && y >= lastItemBottom) return roots.back();
    return kNoTreeItem;
}

int TreeScrollDirection(int y, int clientTop, int clientBottom, int band, int& tick) {
    int direction = -1;
    if (y > clientBottom + band) {
        direction = 1;
    } else if (y > clientBottom) {
        // Tick 0 scrolls, 1 and 2 wait. Beyond the band every call scrolls and the tick stands
        // still.
        if (tick == 0) direction = 1;
        tick = (tick + 1) % 3;
    } else if (y < clientTop - band) {
        direction = 0;
    } else if (y < clientTop) {
        if (tick == 0) direction = 0;
        tick = (tick + 1) % 3;
    }
    return direction;
}
