// Report scripts' table functions against Lua's own: the input is a list of
// operations (a byte picks one, the next bytes its small numbers) on a
// table, which may become a proxy whose metamethods reach the table or
// claim a length of their own; after each operation the answer (or the
// error) and the table's elements are written down. The script state gives
// the same lines as a plain Lua state, unless its budget ended the run.
// (Its sort is a heap sort: a table is sorted only when every element a
// sort would compare is a number, since which two elements meet first,
// and so an error's words, is the algorithm's own.)
#include "automation/script/ScriptSandbox.h"

#include "ZelStrings.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char kPrelude[] = R"lua(
local store = {}
local t = store
local out = {}
local function put(ok, ...)
  local parts = {}
  for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  out[#out + 1] = (ok and 'ok ' or 'error ') .. table.concat(parts, '|')
end
local function show()
  local parts = {}
  for i = -2, 24 do parts[#parts + 1] = tostring(rawget(store, i)) end
  out[#out + 1] = table.concat(parts, ',')
end
local function sortable()
  local ok, n = pcall(function() return #t end)
  if not ok or n > 40 then return false end
  for i = 1, n do if math.type(t[i]) ~= 'integer' then return false end end
  return true
end
local function proxy(length)
  t = setmetatable({}, {__index = store, __newindex = store,
                        __len = function() return length or rawlen(store) end})
end
)lua";

// A small number of the byte: -3 to 28.
int Small(uint8_t b) { return static_cast<int>(b % 32) - 3; }

// The script of the input's operations.
std::string ScriptOf(const uint8_t* data, size_t size) {
    std::string script = kPrelude;
    size_t at = 0;
    auto next = [&]() -> int { return at < size ? Small(data[at++]) : 0; };
    for (int nOps = 0; at < size && nOps < 64; ++nOps) {
        const uint8_t op = data[at++] % 14;
        const int a = next(), b = next(), c = next();
        const std::string sa = std::to_string(a), sb = std::to_string(b), sc = std::to_string(c);
        switch (op) {
            case 0: script += "put(pcall(table.insert, t, " + sa + "))"; break;
            case 1: script += "put(pcall(table.insert, t, " + sa + ", " + sb + "))"; break;
            case 2: script += "put(pcall(table.remove, t))"; break;
            case 3: script += "put(pcall(table.remove, t, " + sa + "))"; break;
            case 4: script += "put(pcall(table.concat, t, ',', " + sa + ", " + sb + "))"; break;
            case 5: script += "put(pcall(table.concat, t))"; break;
            case 6: script += "put(pcall(table.unpack, t, " + sa + ", " + sb + "))"; break;
            case 7: script += "put(pcall(table.unpack, t))"; break;
            case 8: script += "put(pcall(function() return #table.move(t, " + sa + ", " + sb + ", " + sc + ") end))"; break;
            case 9: script += "put(pcall(function() return #table.move(t, " + sa + ", " + sb + ", " + sc + ", {}) end))"; break;
            case 10: script += "if sortable() then put(pcall(table.sort, t)) end"; break;
            case 11: script += "if sortable() then put(pcall(table.sort, t, function(x, y) return x > y end)) end"; break;
            case 12: script += b % 2 == 0 ? "proxy()" : "proxy(" + sa + ")"; break;
            default: script += "rawset(store, " + sa + ", " + (b % 3 == 0 ? std::string("nil") : sc) + ")"; break;
        }
        script += " show()\n";
    }
    script += "emit(table.concat(out, '\\n'))\n";
    return script;
}

int Emit(lua_State* L) {
    auto* pOut = static_cast<std::string*>(lua_touserdata(L, lua_upvalueindex(1)));
    size_t n = 0;
    const char* p = luaL_checklstring(L, 1, &n);
    pOut->assign(p, n);
    return 0;
}

void AddEmit(lua_State* L, void* pOut) {
    lua_pushlightuserdata(L, pOut);
    lua_pushcclosure(L, &Emit, 1);
    lua_setglobal(L, "emit");
}

// The script's lines in a plain Lua state (its chunk named as the script
// state names it, so that error positions read alike).
std::string PlainLines(const std::string& script) {
    std::string lines;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    AddEmit(L, &lines);
    if (luaL_loadbufferx(L, script.data(), script.size(), "=script", "t") != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK)
        lines = std::string("failed: ") + lua_tostring(L, -1);
    lua_close(L);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // As the pattern target: the budget's texts take no part.
    ZelSupportLoadResourceLibrary("/nonexistent/libZelvorantRes.so");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script = ScriptOf(data, size);
    ScriptSandbox sandbox;
    std::string lines;
    std::string error;
    if (!sandbox.Run(script.data(), script.size(), &AddEmit, &lines, error)) {
        if (sandbox.IsExhausted()) return 0;
        std::fprintf(stderr, "the script state failed: %s\n%s\n", error.c_str(), script.c_str());
        std::abort();
    }
    const std::string plain = PlainLines(script);
    if (lines != plain) {
        std::fprintf(stderr, "table answers differ\nscript:\n%s\nscript state:\n%s\nLua:\n%s\n", script.c_str(),
                     lines.c_str(), plain.c_str());
        std::abort();
    }
    return 0;
}
