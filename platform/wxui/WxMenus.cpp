/*
 * Builds toolkit menus from plain lists: the bar builder runs the menu builder once for each
 * popup, labels are looked up by text id and read as UTF-8, and the caller gets a raw pointer to
 * the result.
 */
#include "WxMenus.h"

#include <wx/menu.h>

#include "ZelStrings.h"

wxMenu* ZelBuildMenu(const std::vector<ZelMenuItem>& items) {
    auto* pMenu = new wxMenu;
    for (const ZelMenuItem& item : items) {
        if (item.nCommand == 0)
            pMenu->AppendSeparator();
        else
            pMenu->Append(item.nCommand, wxString::FromUTF8(ZelGetString(item.nTextId)), wxEmptyString,
                          item.bCheck ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    return pMenu;
}

wxMenuBar* ZelBuildMenuBar(const std::vector<ZelMenuPopup>& popups) {
    auto* pBar = new wxMenuBar;
    for (const ZelMenuPopup& popup : popups)
        pBar->Append(ZelBuildMenu(popup.items), wxString::FromUTF8(ZelGetString(popup.nTextId)));
    return pBar;
}
