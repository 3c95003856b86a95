// Menus built from the text resource: each item names its command and the
// text id of its label ("&" marks the mnemonic, a tab the accelerator).
#pragma once

#include <vector>

#include "wintypes.h"

class wxMenu;
class wxMenuBar;

struct ZelMenuItem {
    int nCommand = 0;  // 0: a separator
    UINT nTextId = 0;
    bool bCheck = false;  // an item with a check mark
};

struct ZelMenuPopup {
    UINT nTextId = 0;
    std::vector<ZelMenuItem> items;
};

wxMenu* ZelBuildMenu(const std::vector<ZelMenuItem>& items);
wxMenuBar* ZelBuildMenuBar(const std::vector<ZelMenuPopup>& popups);
