// The script state's own bounds: its pattern functions answer as Lua's
// own do (they replace them to count their steps), and what a script
// cannot do.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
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

// The table functions' results (or their errors), one line each, on plain
// tables and on a proxy whose metamethods reach another table.
const char* const kTableCases = R"lua(
local lines = {}
local function put(ok, ...)
  local t = {}
  for i = 1, select('#', ...) do t[#t + 1] = tostring((select(i, ...))) end
  lines[#lines + 1] = (ok and 'ok ' or 'error ') .. table.concat(t, '|')
end
local function try(f, ...) put(pcall(f, ...)) end
local function show(t, n)
  local parts = {}
  for i = 1, n do parts[#parts + 1] = tostring(rawget(t, i)) end
  return table.concat(parts, ',')
end
local t = {1, 2, 3}
try(table.insert, t, 'x') try(table.insert, t, 1, 'y') try(table.insert, t, 3, 'z') try(table.insert, t, 7, 'w')
try(table.insert, t, 0, 'v') try(table.insert, t, 9, 'u') try(table.insert, t) try(table.insert, t, 1, 2, 3)
try(table.insert, nil, 1) try(table.insert, t, 1.5, 1)
put(true, show(t, 9))
t = {1, 2, 3, 4}
try(table.remove, t) try(table.remove, t, 1) try(table.remove, t, #t + 1) try(table.remove, t, 7)
try(table.remove, {}) try(table.remove, {}, 0) try(table.remove, {}, -1) try(table.remove, 'x')
put(true, show(t, 4))
try(table.concat, {1, 2, 'a'}, ', ') try(table.concat, {1, 2, 3}, '-', 2) try(table.concat, {1, 2, 3}, '', 3, 2)
try(table.concat, {1, {}, 3}) try(table.concat, {1, 2, 3}, nil, 1, 5) try(table.concat, {}, 'x')
try(table.concat, {1.5, 2^63, -0.0}) try(table.concat, {1, 2}, {})
try(table.unpack, {1, 2, 3}) try(table.unpack, {1, 2, 3}, 2) try(table.unpack, {1, 2, 3}, 2, 5)
try(table.unpack, {}, 1, 0) try(table.unpack, {1, 2}, -1, 1) try(table.unpack, nil)
try(function() return show(table.move({1, 2, 3, 4, 5}, 2, 4, 1), 5) end)
try(function() return show(table.move({1, 2, 3, 4, 5}, 1, 3, 3), 5) end)
try(function() return show(table.move({1, 2, 3}, 1, 3, 2, {}), 4) end)
local s = {5, 3, 8, 1, 9, 2, 7} table.sort(s) put(true, show(s, 7))
s = {5, 3, 8, 1, 9, 2, 7} table.sort(s, function(a, b) return a > b end) put(true, show(s, 7))
s = {'pear', 'apple', 'fig', 'Zed'} table.sort(s) put(true, show(s, 4))
s = {} table.sort(s) put(true, show(s, 1)) s = {1} table.sort(s) put(true, show(s, 1))
try(table.sort, {{}, {}}) try(table.sort, {1, 2}, 3) try(table.sort, {2, 1}, function() error('in order', 0) end)
local r, x = {}, 7
for i = 1, 1000 do x = (x * 1103515245 + 12345) % 2147483648 r[i] = x % 100 end
table.sort(r)
local sorted = true
for i = 2, #r do sorted = sorted and r[i - 1] <= r[i] end
put(sorted, #r, r[1], r[500], r[1000])
local store = {10, 20, 30}
local proxy = setmetatable({}, {__index = store, __newindex = store, __len = function() return #store end})
table.insert(proxy, 1, 5) put(true, show(store, 4))
put(true, table.remove(proxy, 2), show(store, 4))
table.sort(proxy, function(a, b) return a > b end) put(true, show(store, 3))
put(true, table.concat(proxy, '+')) put(true, table.unpack(proxy))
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

TEST(ScriptSandboxTest, TableFunctionsAnswerAsLuasOwn) {
    const std::string expected = PlainLuaLines(kTableCases);
    ASSERT_NE(expected.find("ok "), std::string::npos) << expected;
    std::string lines;
    std::string error;
    ScriptSandbox sandbox;
    ASSERT_TRUE(sandbox.Run(kTableCases, std::char_traits<char>::length(kTableCases), &AddEmit, &lines, error)) << error;
    EXPECT_EQ(lines, expected);
}

// The C functions charge the work they do as they do it: each of these
// ends by the count of its steps, not by the clock that backs it (and not
// after a time that grows with what a table claims). The clock is given
// far longer than any of them takes on a busy machine, so that only a
// charge that is missing lets it end one.
TEST(ScriptSandboxTest, TheWorkOfCFunctionsIsChargedAsTheyDoIt) {
    const char* const hostile[] = {
        // A length that __len claims: every element it makes a function
        // visit is charged before the visit.
        "local t = setmetatable({}, {__len = function() return 100000000 end}) table.insert(t, 1, 'x')",
        "local t = setmetatable({}, {__len = function() return 1 << 40 end}) table.insert(t, 1, 'x')",
        "local t = setmetatable({}, {__len = function() return 1 << 40 end}) table.remove(t, 1)",
        "local t = setmetatable({}, {__len = function() return 1 << 40 end}) while true do pcall(table.remove, t, 1) end",
        "local t = setmetatable({}, {__len = function() return 1 << 30 end, __index = type, __newindex = type})\n"
        "table.sort(t)",
        "local t = setmetatable({}, {__len = function() return 1 << 40 end, __index = type}) table.concat(t)",
        "local t = setmetatable({}, {__len = function() return 1 << 40 end}) table.unpack(t)",
        "table.unpack({}, 1, 1e8)",
        // Each comparison of a sort.
        "local t = {} for i = 1, 100000 do t[i] = -i end while true do table.sort(t) end",
        // A long run of continuation bytes that utf8.codes' step skips.
        "local s = string.rep('\\x80', 1000000) local f = utf8.codes(s) while true do f(s, 1) end",
        // Long texts compared byte by byte.
        "local x = string.rep('x', 1000) local a, b = x:rep(10000), x:rep(10000)\n"
        "while true do local same = rawequal(a, b) end",
    };
    for (const char* lpszScript : hostile) {
        ScriptSandbox sandbox(std::chrono::minutes(2));
        std::string error;
        EXPECT_FALSE(sandbox.Run(lpszScript, std::char_traits<char>::length(lpszScript), nullptr, nullptr, error))
            << lpszScript;
        EXPECT_NE(error.find("ran too long"), std::string::npos) << lpszScript << ": " << error;
        EXPECT_TRUE(sandbox.IsExhausted()) << lpszScript;
        EXPECT_FALSE(sandbox.EndedByClock()) << lpszScript;
    }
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
