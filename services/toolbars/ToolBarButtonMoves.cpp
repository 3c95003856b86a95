#include "services/toolbars/ToolBarButtonMoves.h"

#include <algorithm>

#include "ZelMessageBox.h"
#include "ZelTextIds.h"

namespace toolbars {

namespace {

bool IsOpenToCustomizing(const ToolBar& bar) { return (bar.nGroupFlags & kGroupClosedToCustomizing) == 0; }

}  // namespace

bool RemoveBarButton(ToolBarSet& set, size_t nBar, size_t nButton) {
    if (nBar >= set.Bars().size()) return false;
    ToolBar& bar = set.Bars()[nBar];
    if (!IsOpenToCustomizing(bar) || nButton >= bar.buttons.size()) return false;
    if (bar.buttons.size() == 1) {
        if (set.FindBuiltInBar(bar) >= 0) {
            // A built-in bar keeps one separator.
            if (bar.buttons[0] == kSeparatorId) return false;
            bar.buttons[0] = kSeparatorId;
            return true;
        }
        if (ZelMessageBoxById(IDS_TBCUST_REMOVE_LAST, MB_OKCANCEL | MB_ICONQUESTION, bar.name.c_str()) != IDOK) return false;
        return set.DeleteBar(nBar);
    }
    bar.buttons.erase(bar.buttons.begin() + static_cast<std::ptrdiff_t>(nButton));
    return true;
}

bool MoveBarButton(ToolBarSet& set, size_t nFromBar, size_t nButton, size_t nToBar, size_t nBefore) {
    if (nFromBar >= set.Bars().size() || nToBar >= set.Bars().size()) return false;
    ToolBar& from = set.Bars()[nFromBar];
    ToolBar& to = set.Bars()[nToBar];
    if (!IsOpenToCustomizing(from) || !IsOpenToCustomizing(to) || nButton >= from.buttons.size()) return false;
    const UINT nCommand = from.buttons[nButton];
    if (nFromBar == nToBar) {
        // Dropped on itself or just after itself: no change.
        if (nBefore == nButton || nBefore == nButton + 1) return false;
        from.buttons.erase(from.buttons.begin() + static_cast<std::ptrdiff_t>(nButton));
        if (nBefore > nButton) --nBefore;
        nBefore = std::min(nBefore, from.buttons.size());
        from.buttons.insert(from.buttons.begin() + static_cast<std::ptrdiff_t>(nBefore), nCommand);
        return true;
    }
    // The source keeps a separator when it gives its last button.
    if (from.buttons.size() == 1) from.buttons[0] = kSeparatorId;
    else from.buttons.erase(from.buttons.begin() + static_cast<std::ptrdiff_t>(nButton));
    return set.DropCommand(to, nCommand, std::min(nBefore, to.buttons.size()));
}

}  // namespace toolbars
