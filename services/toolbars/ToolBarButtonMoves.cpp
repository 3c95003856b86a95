#include "services/toolbars/ToolBarButtonMoves.h"

#include <algorithm>
#include <vector>

#include "ZelMessageBox.h"
#include "ZelTextIds.h"

namespace toolbars {

namespace {

bool IsOpenToCustomizing(const ToolBar& bar) { return (bar.nGroupFlags & kGroupClosedToCustomizing) == 0; }

// The places button k leaves when it goes: its own, and for a box one of
// the separators that kept it apart, so that its neighbours keep exactly
// one between them. The separator on the side given goes; a box at the
// bar's end on that side takes the other one instead, which would else be
// left dangling at the bar's end.
std::vector<size_t> PlacesLeft(const std::vector<UINT>& buttons, size_t nButton, bool bSeparatorAfter) {
    std::vector<size_t> places{nButton};
    if (!IsSeparatedBox(buttons[nButton])) return places;
    const bool bTakeAfter = bSeparatorAfter || nButton == 0;
    const bool bTakeBefore = !bSeparatorAfter || nButton + 1 == buttons.size();
    if (bTakeAfter && nButton + 1 < buttons.size() && buttons[nButton + 1] == kSeparatorId)
        places.push_back(nButton + 1);
    else if (bTakeBefore && nButton > 0 && buttons[nButton - 1] == kSeparatorId)
        places.push_back(nButton - 1);
    return places;
}

void Erase(std::vector<UINT>& buttons, std::vector<size_t> places) {
    std::sort(places.rbegin(), places.rend());
    for (size_t n : places) buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(n));
}

// Button k goes from a bar that keeps at least one button: with its
// separator, and its launch item when it had one.
void TakeOut(ToolBarSet& set, ToolBar& bar, size_t nButton, bool bKeepLaunchItem) {
    const UINT nCommand = bar.buttons[nButton];
    Erase(bar.buttons, PlacesLeft(bar.buttons, nButton, true));
    if (bar.buttons.empty()) bar.buttons.push_back(kSeparatorId);
    if (IsLaunchCommand(nCommand) && !bKeepLaunchItem) set.LaunchItems().erase(nCommand);
}

}  // namespace

bool RemoveBarButton(ToolBarSet& set, size_t nBar, size_t nButton) {
    if (nBar >= set.Bars().size()) return false;
    ToolBar& bar = set.Bars()[nBar];
    if (!IsOpenToCustomizing(bar) || nButton >= bar.buttons.size()) return false;
    if (bar.buttons.size() == 1) {
        // A built-in bar keeps one separator.
        if (set.FindBuiltInBar(bar) >= 0) {
            if (bar.buttons[0] == kSeparatorId) return false;
        } else if (ZelMessageBoxById(IDS_TBCUST_REMOVE_LAST, MB_OKCANCEL | MB_ICONQUESTION, bar.name.c_str()) != IDOK) {
            return false;
        } else {
            return set.DeleteBar(nBar);
        }
    }
    TakeOut(set, bar, nButton, false);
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
        // A box takes the separator that stood on the side it leaves
        // towards and gets the ones its new place needs.
        const bool bMovingLeft = nBefore < nButton;
        const std::vector<size_t> places = PlacesLeft(from.buttons, nButton, bMovingLeft);
        nBefore -= static_cast<size_t>(std::count_if(places.begin(), places.end(), [nBefore](size_t n) {
            return n < nBefore;
        }));
        Erase(from.buttons, places);
        set.InsertButton(from, nCommand, std::min(nBefore, from.buttons.size()));
        return true;
    }
    // The source keeps a separator when it gives its last button; a launch
    // item goes along with its button.
    if (!set.DropCommand(to, nCommand, std::min(nBefore, to.buttons.size()))) return false;
    TakeOut(set, from, nButton, true);
    return true;
}

}  // namespace toolbars
