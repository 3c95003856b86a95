// The status prompt and tool tip of each command number of the bars: one
// text per command, the prompt, a line feed and the tip. The menus show the
// prompts of their items in the status bar too, found through the command
// numbers that run each item.
#pragma once

#include <string>

#include "wintypes.h"

class wxMenuBar;

// 0 when the command has no text.
UINT CommandTextId(UINT nCommand);
// The part before the line feed, and after it; "" when there is none.
std::string CommandPrompt(UINT nCommand);
std::string CommandTip(UINT nCommand);
// The prompt of a program command (a menu id); "" when none.
std::string ProgramCommandPrompt(int nMenuId);
// Every item of the bar's menus gets its prompt as its help text.
void SetMenuPrompts(wxMenuBar& bar);
