// The filter button's drop-down as a toolkit menu, built from its description
// (controls/model/FilterMenu.h); its commands go to the report view.
#pragma once

#include <wx/menu.h>

#include <functional>
#include <memory>

#include "controls/model/FilterMenu.h"

// menuIdOf: the menu id an item's command goes out under (the command
// itself when none is given).
std::unique_ptr<wxMenu> BuildFilterButtonMenu(const FilterMenuSpec& menu,
                                              const std::function<int(UINT)>& menuIdOf = {});
