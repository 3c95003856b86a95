/*
 * Turns a filter menu description into a wxMenu: one submenu per described group, a separator when
 * there are groups, then the final item, with texts looked up by id and read as UTF-8.
 */
#include "FilterMenus.h"

#include "ZelStrings.h"

namespace {
wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }
}  // namespace

std::unique_ptr<wxMenu> BuildFilterButtonMenu(const FilterMenuSpec& menu, const std::function<int(UINT)>& menuIdOf) {
    auto idOf = [&](UINT nCommand) { return menuIdOf ? menuIdOf(nCommand) : static_cast<int>(nCommand); };
    auto pMenu = std::make_unique<wxMenu>();
    for (const FilterSubMenu& sub : menu.subMenus) {
        // AppendSubMenu below hands pSub to pMenu, which deletes it with itself.
        auto* pSub = new wxMenu;
        for (const FilterMenuItem& item : sub.items) pSub->Append(idOf(item.commandId), Text(item.textId));
        pMenu->AppendSubMenu(pSub, Text(sub.textId));
    }
    if (!menu.subMenus.empty()) pMenu->AppendSeparator();
    pMenu->Append(idOf(menu.finalItem.commandId), Text(menu.finalItem.textId));
    return pMenu;
}
