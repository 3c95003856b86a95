#include "ScriptSandbox.h"

#include "ScriptPatterns.h"
#include "ScriptTables.h"

#include <lua.hpp>

#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

// Instructions between two looks at the budget and the clock: small enough
// that a run of instructions which each copy or compare a long text still
// meets the clock often.
constexpr int kHookInterval = 250;

// ---- library functions that work in C, with their work charged --------------------------------

// Calls the function of the first upvalue with the arguments, charging the
// texts it is given and the values and texts it answers. For the functions
// whose work grows with the size of their texts (case, reversal, parts,
// formats, packing, conversions, joins).
int ChargedCall(lua_State* L) {
    const int nArgs = lua_gettop(L);
    size_t nBytes = 0;
    for (int i = 1; i <= nArgs; ++i)
        if (lua_type(L, i) == LUA_TSTRING) nBytes += lua_rawlen(L, i);
    ScriptSandbox::ChargeBytes(L, nBytes);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, nArgs, LUA_MULTRET);
    const int nResults = lua_gettop(L);
    nBytes = 0;
    for (int i = 1; i <= nResults; ++i)
        if (lua_type(L, i) == LUA_TSTRING) nBytes += lua_rawlen(L, i);
    ScriptSandbox::ChargeBytes(L, nBytes);
    ScriptSandbox::Charge(L, nResults);
    return nResults;
}

// Calls the original function of the first upvalue with the arguments,
// after the steps are charged.
int CallOriginal(lua_State* L, long long nSteps) {
    ScriptSandbox::Charge(L, nSteps);
    const int nArgs = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, nArgs, LUA_MULTRET);
    return lua_gettop(L);
}

// string.rep: the whole result is charged first; a result larger than the
// memory a script has is refused before any of it is made, and an empty
// piece repeated any number of times is the empty text at once (Lua's own
// loop would count to the number).
int BoundedRep(lua_State* L) {
    size_t l = 0, lsep = 0;
    luaL_checklstring(L, 1, &l);
    const lua_Integer n = luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &lsep);
    if (n <= 0 || l + lsep == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    const size_t nPieces = static_cast<size_t>(n);
    if (nPieces > ScriptSandbox::kMemoryCap || l + lsep > ScriptSandbox::kMemoryCap / nPieces)
        luaL_error(L, "%s", ZelGetString(IDS_SCRIPT_TEXT_TOO_LONG));
    ScriptSandbox::ChargeBytes(L, nPieces * (l + lsep));
    return CallOriginal(L, 0);
}

// The step function of utf8.codes skips the continuation bytes after the
// position it is given before it decodes the next character: a call with
// a position in a long run of them scans the whole run. The run is charged
// as it is met, in chunks, a step a byte (the scan goes byte by byte).
int ChargedCodeStep(lua_State* L) {
    constexpr size_t kChunk = 4096;
    size_t nLength = 0;
    const char* s = lua_type(L, 1) == LUA_TSTRING ? lua_tolstring(L, 1, &nLength) : nullptr;
    if (s != nullptr && lua_isinteger(L, 2) && lua_tointeger(L, 2) > 0) {
        size_t nRun = 0;
        for (auto at = static_cast<lua_Unsigned>(lua_tointeger(L, 2));
             at < nLength && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80; ++at)
            if (++nRun % kChunk == 0) ScriptSandbox::Charge(L, static_cast<long long>(kChunk));
        ScriptSandbox::Charge(L, static_cast<long long>(nRun % kChunk));
    }
    return CallOriginal(L, 1);
}

// utf8.codes answers its step function, the text and 0: the step comes back
// charged.
int BoundedCodes(lua_State* L) {
    const int nResults = CallOriginal(L, 1);
    if (nResults >= 1 && lua_type(L, 1) == LUA_TFUNCTION) {
        lua_pushvalue(L, 1);
        lua_pushcclosure(L, &ChargedCodeStep, 1);
        lua_replace(L, 1);
    }
    return nResults;
}

// ---- the budget's own functions ------------------------------------------------------------------

// pcall and xpcall as Lua's, except that the budget's error is not theirs to
// catch: it passes on. A call and the error it may raise cost more than an
// instruction.
constexpr long long kProtectedCallSteps = 50;

int BudgetPcall(lua_State* L) {
    luaL_checkany(L, 1);
    const int nStatus = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    ScriptSandbox::Charge(L, kProtectedCallSteps);
    lua_pushboolean(L, nStatus == LUA_OK);
    lua_insert(L, 1);
    return lua_gettop(L);
}

// The message handler around the script's own: once the budget is spent the
// script's handler is not called. (The budget's error is raised from the
// instruction hook, and Lua runs a message handler for it with the hooks
// still off, where a loop in the handler would never end.)
int BudgetMessageHandler(lua_State* L) {
    if (ScriptSandbox::IsExhaustedIn(L)) return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int BudgetXpcall(lua_State* L) {
    const int nArgs = lua_gettop(L);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    // The message handler goes below the function: handler, function, arguments.
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, &BudgetMessageHandler, 1);
    lua_pushvalue(L, 1);
    lua_replace(L, 2);
    lua_replace(L, 1);
    const int nStatus = lua_pcall(L, nArgs - 2, LUA_MULTRET, 1);
    ScriptSandbox::Charge(L, kProtectedCallSteps);
    lua_pushboolean(L, nStatus == LUA_OK);
    lua_replace(L, 1);
    return lua_gettop(L);
}

// setmetatable as Lua's, refusing a metatable with a finalizer: Lua calls
// finalizers with its hooks off, where a loop in one would never end. (A
// __gc added to the metatable later makes no finalizer.)
int NoFinalizerSetmetatable(lua_State* L) {
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        const bool bFinalizer = lua_rawget(L, 2) != LUA_TNIL;
        lua_pop(L, 1);
        if (bFinalizer) luaL_error(L, "%s", ZelGetString(IDS_SCRIPT_NO_FINALIZERS));
    }
    return CallOriginal(L, 1);
}

// Replaces the field of the table on top of the stack with a closure of the
// wrapper over the field's function.
void Wrap(lua_State* L, const char* lpszName, lua_CFunction pfnWrapper) {
    lua_getfield(L, -1, lpszName);
    lua_pushcclosure(L, pfnWrapper, 1);
    lua_setfield(L, -2, lpszName);
}

void WrapGlobal(lua_State* L, const char* lpszName, lua_CFunction pfnWrapper) {
    lua_pushglobaltable(L);
    Wrap(L, lpszName, pfnWrapper);
    lua_pop(L, 1);
}

void WrapLibrary(lua_State* L, const char* lpszLibrary, std::initializer_list<const char*> names) {
    lua_getglobal(L, lpszLibrary);
    for (const char* lpszName : names) Wrap(L, lpszName, &ChargedCall);
    lua_pop(L, 1);
}

// The libraries a script may use: no files, programs, environment, code
// loading or output of its own, and the functions that work in C bounded.
void OpenBoundedLibraries(lua_State* L) {
    static const luaL_Reg kLibraries[] = {
        {LUA_GNAME, luaopen_base}, {LUA_STRLIBNAME, luaopen_string}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_MATHLIBNAME, luaopen_math}, {LUA_UTF8LIBNAME, luaopen_utf8},
    };
    for (const luaL_Reg& library : kLibraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    for (const char* lpszName : {"dofile", "loadfile", "load", "require", "print", "collectgarbage", "warn"}) {
        lua_pushnil(L);
        lua_setglobal(L, lpszName);
    }
    WrapGlobal(L, "tostring", &ChargedCall);
    WrapGlobal(L, "tonumber", &ChargedCall);
    WrapGlobal(L, "select", &ChargedCall);
    // Two long texts are compared byte by byte.
    WrapGlobal(L, "rawequal", &ChargedCall);
    WrapGlobal(L, "setmetatable", &NoFinalizerSetmetatable);
    lua_pushcfunction(L, &BudgetPcall);
    lua_setglobal(L, "pcall");
    lua_pushcfunction(L, &BudgetXpcall);
    lua_setglobal(L, "xpcall");

    // The string table is also what the strings' methods index.
    lua_getglobal(L, LUA_STRLIBNAME);
    InstallScriptPatternFunctions(L);
    Wrap(L, "rep", &BoundedRep);
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);
    WrapLibrary(L, LUA_STRLIBNAME,
                {"byte", "char", "format", "lower", "upper", "reverse", "sub", "pack", "packsize", "unpack"});
    WrapLibrary(L, LUA_UTF8LIBNAME, {"char", "codepoint", "len", "offset"});
    lua_getglobal(L, LUA_UTF8LIBNAME);
    Wrap(L, "codes", &BoundedCodes);
    lua_pop(L, 1);
    WrapLibrary(L, LUA_TABLIBNAME, {"pack"});
    lua_getglobal(L, LUA_TABLIBNAME);
    InstallScriptTableFunctions(L);
    lua_pop(L, 1);
}

struct ProtectedRun {
    const char* lpszScript;
    size_t nLength;
    void (*prepare)(lua_State*, void*);
    void* pContext;
};

// The steps of a run inside the protected call: nothing of C++ with a
// destructor lives in these frames.
int RunProtected(lua_State* L) {
    auto* pRun = static_cast<ProtectedRun*>(lua_touserdata(L, 1));
    OpenBoundedLibraries(L);
    if (pRun->prepare != nullptr) pRun->prepare(L, pRun->pContext);
    if (luaL_loadbufferx(L, pRun->lpszScript, pRun->nLength, "=script", "t") != LUA_OK) return lua_error(L);
    lua_call(L, 0, 0);
    return 0;
}

}  // namespace

ScriptThreadClock::time_point ScriptThreadClock::now() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

ScriptSandbox::ScriptSandbox(std::chrono::milliseconds timeLimit) : m_timeLimit(timeLimit) {
    m_pState = lua_newstate(&Allocate, this);
    if (m_pState == nullptr) return;
    *static_cast<ScriptSandbox**>(lua_getextraspace(m_pState)) = this;
    lua_sethook(m_pState, &CountHook, LUA_MASKCOUNT, kHookInterval);
}

namespace {

// The text of an error value, by its __tostring where it has one.
int ErrorValueText(lua_State* L) {
    luaL_tolstring(L, 1, nullptr);
    return 1;
}

}  // namespace

ScriptSandbox::~ScriptSandbox() {
    if (m_pState != nullptr) lua_close(m_pState);
}

bool ScriptSandbox::Run(const char* lpszScript, size_t nLength, void (*prepare)(lua_State*, void*), void* pContext,
                        std::string& error) {
    if (m_pState == nullptr) {
        error = "not enough memory";
        return false;
    }
    lua_State* L = m_pState;
    m_nStepsLeft = kStepBudget;
    m_bExhausted = false;
    m_bEndedByClock = false;
    m_nStepsToClock = 0;
    m_deadline = ScriptThreadClock::now() + m_timeLimit;
    ProtectedRun run{lpszScript, nLength, prepare, pContext};
    lua_pushcfunction(L, &RunProtected);
    lua_pushlightuserdata(L, &run);
    const int nStatus = lua_pcall(L, 1, 0, 0);
    if (nStatus == LUA_OK && !m_bExhausted) return true;
    if (m_bExhausted) {
        // Whatever the script made of the error on its way out.
        error = ZelGetString(IDS_SCRIPT_RAN_TOO_LONG);
    } else if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
        error = lua_tostring(L, -1);
    } else {
        // An error value that is no text (an automation error object) says
        // what it is through its __tostring, which may be the script's own
        // code: it runs protected and within the budget too.
        lua_pushcfunction(L, &ErrorValueText);
        lua_insert(L, -2);
        const bool bTold = lua_pcall(L, 1, 1, 0) == LUA_OK && !m_bExhausted;
        const char* lpszMessage = bTold ? lua_tostring(L, -1) : nullptr;
        error = lpszMessage != nullptr ? lpszMessage : "error";
    }
    lua_settop(L, 0);
    return false;
}

ScriptSandbox& ScriptSandbox::Of(lua_State* L) { return **static_cast<ScriptSandbox**>(lua_getextraspace(L)); }

void ScriptSandbox::Charge(lua_State* L, long long nSteps) {
    ScriptSandbox& box = Of(L);
    box.m_nStepsLeft -= nSteps;
    box.m_nStepsToClock -= nSteps;
    CheckBudget(L, box);
}

void ScriptSandbox::CheckBudget(lua_State* L, ScriptSandbox& box) {
    if (box.m_bExhausted || box.m_nStepsLeft <= 0) Exhaust(L);
    // The clock once every so many steps: small charges come often.
    if (box.m_nStepsToClock > 0) return;
    box.m_nStepsToClock = kHookInterval;
    if (ScriptThreadClock::now() >= box.m_deadline) {
        box.m_bEndedByClock = true;
        Exhaust(L);
    }
}

ScriptSandbox::ProgramWork::ProgramWork(lua_State* L) : m_box(Of(L)), m_start(ScriptThreadClock::now()) {
    ++m_box.m_nProgramWork;
}

ScriptSandbox::ProgramWork::~ProgramWork() {
    // The outermost scope moves the deadline on by the time it took.
    if (--m_box.m_nProgramWork == 0) m_box.m_deadline += ScriptThreadClock::now() - m_start;
}

long long ScriptSandbox::StepsLeft(lua_State* L) {
    const long long nLeft = Of(L).m_nStepsLeft;
    return nLeft > 0 ? nLeft : 1;
}

bool ScriptSandbox::IsExhaustedIn(lua_State* L) { return Of(L).m_bExhausted; }

bool ScriptSandbox::TimeIsUp(lua_State* L) {
    ScriptSandbox& box = Of(L);
    if (ScriptThreadClock::now() < box.m_deadline) return false;
    box.m_bEndedByClock = true;
    return true;
}

void ScriptSandbox::Exhaust(lua_State* L) {
    ScriptSandbox& box = Of(L);
    if (!box.m_bExhausted) {
        box.m_bExhausted = true;
        // From now on every instruction raises the error again: a handler
        // that caught it cannot go on.
        lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1);
    }
    luaL_error(L, "%s", ZelGetString(IDS_SCRIPT_RAN_TOO_LONG));
    std::abort();  // luaL_error does not return
}

void ScriptSandbox::CountHook(lua_State* L, lua_Debug*) {
    ScriptSandbox& box = Of(L);
    if (box.m_bExhausted) Exhaust(L);
    box.m_nStepsLeft -= kHookInterval;
    box.m_nStepsToClock -= kHookInterval;
    CheckBudget(L, box);
}

void* ScriptSandbox::Allocate(void* pUser, void* p, size_t nOld, size_t nNew) {
    auto* pBox = static_cast<ScriptSandbox*>(pUser);
    const size_t nHeld = p != nullptr ? nOld : 0;
    if (nNew == 0) {
        std::free(p);
        pBox->m_nMemoryUsed -= nHeld;
        return nullptr;
    }
    if (pBox->m_nMemoryUsed - nHeld + nNew > kMemoryCap) return nullptr;
    void* pNew = std::realloc(p, nNew);
    if (pNew != nullptr) pBox->m_nMemoryUsed = pBox->m_nMemoryUsed - nHeld + nNew;
    return pNew;
}
