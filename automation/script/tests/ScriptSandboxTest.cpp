// The script state's own bounds: its pattern functions answer as Lua's
// own do (they replace them to count their steps), and what a script
// cannot do.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "automation/script/ScriptSandbox.h"

namespace {

// Every case's results (or its error's text), one line each, through the
// global emit.
const char* const kPatternCases = R"lua(
local lines = {}
local function put(ok, ...)
  local t = {}
  for i = 1, select('#', ...) do t[#t + 1] = tostring((select(i, ...))) end
  lines[#lines + 1] = (ok and 'ok ' or 'error ') .. table.concat(t, '|')
end
local function try(f, ...) put(pcall(f, ...)) end
local function all(s, p, init)
  local t = {}
  for a, b in string.gmatch(s, p, init) do t[#t + 1] = tostring(a) .. (b and ('=' .. tostring(b)) or '') end
  return table.concat(t, ' ')
end
local find = {
  {'hello world', 'o w'}, {'hello', 'l+'}, {'hello', '^h'}, {'hello', '^e'}, {'hello', 'o$'}, {'hello', 'l$'},
  {'a.b', '.', 1, true}, {'a+b', '+', 1, true}, {'abc', 'b', -1}, {'abc', 'b', -10}, {'abc', '', 10},
  {'abc', '', 4}, {'abc', 'c', 0}, {'THE (quick) fox', '%((%a+)%)'}, {'  x y  ', '^%s*(.-)%s*$'}, {'a\0b', '\0'},
  {'a\0b', '%z'}, {'x=1', '()=()'}, {string.rep('a', 300) .. 'b', 'a-b'}, {'aXb', '%u'}, {'a1b', '%D+', 2},
}
for _, c in ipairs(find) do try(string.find, table.unpack(c)) end
local match = {
  {'key = value', '(%w+)%s*=%s*(%w+)'}, {'2024-01-05', '(%d+)-(%d+)-(%d+)'}, {'hello', '()ll()'},
  {'f(a(b)c)d', '%b()'}, {'f(a(b c)d', '%b()'}, {'THE (quick) fox', '%f[%a]%a+', 5}, {'aaa', 'a-b'}, {'aaab', 'a-b'},
  {'[x]', '[]]'}, {'a-z', '[a%-z]+'}, {'abc', '[^a]+'}, {'x=1, y=2', '(%w)=(%d)', 5}, {'hello hello', '(h%a+) %1'},
  {'abc', '(a)(b)(c)'}, {'', 'a*'}, {'abc', 'a?b?c?d?'}, {'\200\201a', '[\128-\255]+'}, {'a%b', '%%'},
  {'x  y', '%s+()'}, {'ab12', '%w-%d'}, {'a.b', '%.'}, {'abc', '.-$'}, {'a$b', 'a$b'}, {'abc', '[%a-]+'},
  {'hex 0x1F!', '0x(%x+)'}, {'tab\there', '%c'}, {'A-b', '[%u%-]+'}, {'abc', '[a-]'}, {'-', '[a-]'},
  {'hello', '%f[%l]l+'}, {'THE END', '%f[%z]'}, {'aaa', '^(a+)$'}, {'aXa', '(a)X%1'},
  {'abc', '%'}, {'abc', '[a'}, {'abc', '[^'}, {'abc', '(a'}, {'abc', 'a)'}, {'abc', '%1'}, {'abc', '%fa'},
  {'abc', '%b'}, {'abc', '%ba'}, {'a', string.rep('(', 33) .. 'a' .. string.rep(')', 33)},
  {'abc', string.rep('a?', 201)}, {'abc', '(()'},
}
for _, c in ipairs(match) do try(string.match, table.unpack(c)) end
local gsub = {
  {'hello world', 'o', '0'}, {'hello world', '(%w+)', '<%1>'}, {'hello', '', '-'}, {'abc', '%w', '%0%0'},
  {'abc', 'b', '%2'}, {'abc', 'b', '%x'}, {'abc', 'b', '50%%'}, {'hello world', '%w+', {hello = 'HI'}},
  {'hello world', '%w+', function(w) return w:upper() end}, {'hello world', '%w+', function() return false end},
  {'aaa', 'a', 'b', 2}, {'hello', '()', '%1'}, {'abc', '^a', 'X'}, {'abc', 'x*', '-'}, {'abc', '(b)', 7},
  {'abc', 'b', {}}, {'abc', 'b', function() return {} end}, {'abc', 'b', true}, {'a b', '%s', '%'},
}
for _, c in ipairs(gsub) do try(string.gsub, table.unpack(c)) end
local gmatch = {
  {'one two  three', '%a+'}, {'a=1,b=2', '(%w+)=(%w+)'}, {'abc', ''}, {'abc', 'x*'}, {'hello', 'l', 4},
  {'hello', 'l', -2}, {'hello', '^h'}, {'ab', '()'},
}
for _, c in ipairs(gmatch) do try(all, table.unpack(c)) end
try(function() return ('x'):rep(3, ',') end)
try(function() return ('abc'):find('b', 1, true) end)
emit(table.concat(lines, '\n'))
)lua";

int Emit(lua_State* L) {
    auto* pOut = static_cast<std::string*>(lua_touserdata(L, lua_upvalueindex(1)));
    *pOut = luaL_checkstring(L, 1);
    return 0;
}

void AddEmit(lua_State* L, void* pOut) {
    lua_pushlightuserdata(L, pOut);
    lua_pushcclosure(L, &Emit, 1);
    lua_setglobal(L, "emit");
}

// The cases' lines in a plain Lua state with Lua's own libraries.
std::string PlainLuaLines(const char* lpszScript) {
    std::string lines;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    AddEmit(L, &lines);
    if (luaL_dostring(L, lpszScript) != LUA_OK) lines = lua_tostring(L, -1);
    lua_close(L);
    return lines;
}

TEST(ScriptSandboxTest, PatternFunctionsAnswerAsLuasOwn) {
    const std::string expected = PlainLuaLines(kPatternCases);
    ASSERT_NE(expected.find("ok "), std::string::npos) << expected;
    std::string lines;
    std::string error;
    ScriptSandbox sandbox;
    ASSERT_TRUE(sandbox.Run(kPatternCases, std::char_traits<char>::length(kPatternCases), &AddEmit, &lines, error)) << error;
    EXPECT_EQ(lines, expected);
}

TEST(ScriptSandboxTest, AScriptCannotLeaveItsStateOrOutliveItsBudget) {
    const struct {
        const char* lpszScript;
        const char* lpszError;
    } refused[] = {
        // A finalizer would run with the hooks off, where nothing stops it.
        {"setmetatable({}, {__gc = function() while true do end end})", "finalizer"},
        {"warn('@on') warn('x')", "warn"},
        {"string.dump(function() end)", "dump"},
        {"string.find('x', string.rep('a?', 3000))", "pattern is too long"},
        {"string.rep('x', 1e18)", "too long for a script"},
        {"local ok = pcall(function() while true do end end) assert(false, 'went on')", "ran too long"},
    };
    for (const auto& script : refused) {
        ScriptSandbox sandbox;
        std::string error;
        EXPECT_FALSE(sandbox.Run(script.lpszScript, std::char_traits<char>::length(script.lpszScript), nullptr, nullptr,
                                 error))
            << script.lpszScript;
        EXPECT_NE(error.find(script.lpszError), std::string::npos) << script.lpszScript << ": " << error;
    }
    // A metatable without a finalizer is the script's own business; an empty
    // text repeated any number of times is empty at once.
    ScriptSandbox sandbox;
    std::string error;
    const char* lpszFine = "local t = setmetatable({}, {__index = function() return 1 end}) assert(t.x == 1)\n"
                           "assert(string.rep('', 1e18) == '' and ('ab'):rep(2, '-') == 'ab-ab')";
    EXPECT_TRUE(sandbox.Run(lpszFine, std::char_traits<char>::length(lpszFine), nullptr, nullptr, error)) << error;
}

}  // namespace
