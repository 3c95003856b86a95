// The tool bars kept from one run to the next in the programs INI file: the
// bar list (one key per bar: its place, visibility and buttons), the
// tool-tips setting and button size beside it, and the tool-item list of the
// launch items.
#pragma once

#include <string>

#include "services/toolbars/ToolBarSet.h"

namespace toolbars {

// Writes the bar list, the tool-tips setting, the button size and the tool
// items into the file (the programs INI file); the sections are rewritten
// whole. Returns false when the file could not be written.
bool SaveToolBarLayout(const ToolBarSet& set, const std::string& file);

// Fills the set from the file: the saved bars, else the built-in ones (then
// the launch items are not read). Returns the number of bars made.
int LoadToolBarLayout(ToolBarSet& set, const std::string& file);

// One bar-list value ("dock,0,visible,left,top,0;codes") and its reading;
// false for an entry that lacks a value.
std::string DescribeBarListEntry(const ToolBar& bar);
bool ReadBarListEntry(const std::string& value, ToolBarSet& set, ToolBar& bar);

// The tool items: one key per launch item with flags.
void SaveToolItems(const ToolBarSet& set, const std::string& file);
void LoadToolItems(ToolBarSet& set, const std::string& file);

}  // namespace toolbars
