// Report scripts' pattern functions against Lua's own: the input is split at
// its first NUL into a subject and a pattern (the rest of the bytes, up to
// the pattern length a script may use), and string.find, match, gmatch and
// gsub give the same answers (or the same error) in the script state as in a
// plain Lua state, unless the script's budget ended the run (its matcher
// stops where Lua's would go on for ever).
#include "automation/script/ScriptSandbox.h"

#include "ZelStrings.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kScript[] = R"lua(
local s, p = subject, pattern
local out = {}
local function put(ok, ...)
  local t = {}
  for i = 1, select('#', ...) do t[#t + 1] = tostring((select(i, ...))) end
  out[#out + 1] = (ok and 'ok ' or 'error ') .. table.concat(t, '|')
end
put(pcall(string.find, s, p))
put(pcall(string.find, s, p, 2))
put(pcall(string.match, s, p))
put(pcall(string.gsub, s, p, '<%0>'))
put(pcall(string.gsub, s, p, function(...) return select('#', ...) end))
put(pcall(function()
  local n = 0
  for a in string.gmatch(s, p) do n = n + 1 if n > 50 then break end end
  return n
end))
result = table.concat(out, '\n')
)lua";

void SetInputs(lua_State* L, const std::string& subject, const std::string& pattern) {
    lua_pushlstring(L, subject.data(), subject.size());
    lua_setglobal(L, "subject");
    lua_pushlstring(L, pattern.data(), pattern.size());
    lua_setglobal(L, "pattern");
}

struct Inputs {
    std::string subject, pattern, result;
};

void Prepare(lua_State* L, void* pContext) {
    auto* pInputs = static_cast<Inputs*>(pContext);
    SetInputs(L, pInputs->subject, pInputs->pattern);
}

// The script's lines in a plain Lua state.
std::string PlainLines(const Inputs& inputs) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    SetInputs(L, inputs.subject, inputs.pattern);
    std::string lines;
    // The chunk's name as the script state gives it, so that the positions
    // in error texts read alike.
    if (luaL_loadbufferx(L, kScript, sizeof kScript - 1, "=script", "t") == LUA_OK && lua_pcall(L, 0, 0, 0) == LUA_OK) {
        lua_getglobal(L, "result");
        size_t n = 0;
        const char* p = lua_tolstring(L, -1, &n);
        if (p != nullptr) lines.assign(p, n);
    }
    lua_close(L);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The texts of the budget's errors take no part in the comparison: the
    // resource library is not loaded (its entry, called through a pointer
    // across libraries of hidden visibility, fails this build's check of
    // function types).
    ZelSupportLoadResourceLibrary("/nonexistent/libZelvorantRes.so");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* pBytes = reinterpret_cast<const char*>(data);
    const char* pSplit = static_cast<const char*>(std::memchr(pBytes, '\0', size));
    if (pSplit == nullptr) return 0;
    Inputs inputs;
    inputs.subject.assign(pBytes, static_cast<size_t>(pSplit - pBytes));
    inputs.pattern.assign(pSplit + 1, size - static_cast<size_t>(pSplit - pBytes) - 1);
    // Short inputs: Lua's own matcher must end quickly too.
    if (inputs.subject.size() > 64 || inputs.pattern.size() > 24) return 0;

    ScriptSandbox sandbox;
    // The sandbox's result comes back through a global read after the run.
    std::string script = std::string(kScript) + "\nresult_out(result)\n";
    std::string lines;
    auto prepare = [](lua_State* L, void* pContext) {
        Prepare(L, pContext);
        lua_pushlightuserdata(L, pContext);
        lua_pushcclosure(
            L,
            [](lua_State* S) -> int {
                auto* p = static_cast<Inputs*>(lua_touserdata(S, lua_upvalueindex(1)));
                size_t n = 0;
                const char* text = luaL_checklstring(S, 1, &n);
                p->result.assign(text, n);
                return 0;
            },
            1);
        lua_setglobal(L, "result_out");
    };
    std::string error;
    if (!sandbox.Run(script.c_str(), script.size(), prepare, &inputs, error)) {
        if (sandbox.IsExhausted()) return 0;
        std::fprintf(stderr, "the script state failed: %s\n", error.c_str());
        std::abort();
    }
    const std::string plain = PlainLines(inputs);
    if (inputs.result != plain) {
        std::fprintf(stderr, "pattern answers differ\nscript state:\n%s\nLua:\n%s\n", inputs.result.c_str(),
                     plain.c_str());
        std::abort();
    }
    return 0;
}
