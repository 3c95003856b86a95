// The filter button's drop-down as a toolkit menu, built from its description
// (controls/model/FilterMenu.h); its commands go to the report view.
#pragma once

#include <wx/menu.h>

#include <memory>

#include "controls/model/FilterMenu.h"

std::unique_ptr<wxMenu> BuildFilterButtonMenu(const FilterMenuSpec& menu);
