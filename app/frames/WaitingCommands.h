// Commands that stand on their menus and bars while the tool or window they
// open is not built yet. They show disabled, so that no user reaches the
// not-built error through them; each entry says what it waits for, and the
// README's list of what the program does not do yet names it too.
#pragma once

// Whether the command (a menu id of the program) waits for its tool or
// window.
bool IsWaitingCommand(int nMenuId);
