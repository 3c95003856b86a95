// The pattern functions of report scripts: string.find, string.match,
// string.gmatch and string.gsub with the pattern language of Lua 5.4, on a
// matcher that counts its steps against the script's budget. Lua's own
// matcher backtracks without a bound and cannot be interrupted, so a pattern
// such as "(.-)(.-)(.-)x" over a long text would hold the program for hours;
// this one stops as soon as the budget is spent, with the budget's error.
//
// Patterns longer than kMaxScriptPatternLength bytes are refused.
#pragma once

#include <cstddef>

struct lua_State;

constexpr size_t kMaxScriptPatternLength = 4096;

// Replaces find, match, gmatch and gsub in the string table on top of the
// stack (the table that the strings' metatable indexes too).
void InstallScriptPatternFunctions(lua_State* L);
