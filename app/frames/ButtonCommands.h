// The program's command behind each command number of the tool bars: the
// numbers the bar tables, the customisation categories and a saved layout
// hold. A button runs the command its menu item runs and is enabled by the
// same rule, so that a bar and a menu never disagree.
#pragma once

#include "wintypes.h"

// The program's command (a menu id) of the button's command number; 0 when
// the program has none (the button then shows disabled).
int ProgramCommandOfButton(UINT nButton);
