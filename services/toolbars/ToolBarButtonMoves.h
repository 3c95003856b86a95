// The buttons of the bars moved with the mouse while the bars are
// customised: a button dragged onto a place of a bar moves there, one
// dragged off every bar is removed. A bar closed to customising neither
// gives nor takes buttons; a built-in bar whose last button goes keeps one
// separator, and a bar of the user's own goes with its last button once
// the user agreed. The format bar's boxes keep apart from their neighbours
// by separators: a box that goes takes one of them along, and its new
// place gets the ones it lacks. A launch button removed takes its launch
// item along; one moved to another bar keeps it.
#pragma once

#include <cstddef>

#include "services/toolbars/ToolBarSet.h"

namespace toolbars {

// Button k of bar b dragged off every bar. False when nothing changed.
bool RemoveBarButton(ToolBarSet& set, size_t nBar, size_t nButton);
// Button k of bar b dropped before button j of bar t (the button count
// appends); the boxes take the form of their new side. False when nothing
// changed.
bool MoveBarButton(ToolBarSet& set, size_t nFromBar, size_t nButton, size_t nToBar, size_t nBefore);

}  // namespace toolbars
