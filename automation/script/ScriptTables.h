// The table functions of report scripts: table.insert, table.remove,
// table.sort, table.concat, table.unpack and table.move as Lua 5.4 has
// them, charging the script's budget for every element they visit. Lua's
// own read the length once (through __len, which may claim any length)
// and then loop in C, where no instruction hook can stop them: an insert
// at the front of a table that claims 2^40 elements would never end. These
// take the length once too, charge the elements it makes them visit
// before they visit them (the budget's error at once when they are more
// than it has left), and charge each comparison of a sort as it is made.
//
// Like Lua's, they read and write through the tables' metamethods; the
// sort is a heap sort (Lua's is a quicksort: neither keeps the order of
// equal elements), which needs no check of the order function to end.
#pragma once

struct lua_State;

// Replaces the six functions in the table library's table on top of the
// stack.
void InstallScriptTableFunctions(lua_State* L);
