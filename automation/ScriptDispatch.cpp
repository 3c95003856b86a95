/*
 * Gives Lua scripts the program's automation objects as userdata whose metatable turns indexing,
 * assignment and calls into IDispatch invocations. Every invocation is charged to the sandbox
 * first, then InvokeFromLua converts the arguments, calls the object and pushes the result,
 * followed by the new values of any refs. Failures travel back in a CallOutcome and are raised as
 * Lua errors only after InvokeFromLua has returned. PushScriptDispatch wraps an object, also for
 * results that are objects themselves, and RegisterScriptDispatchFunctions adds the global
 * function ref, which scripts need for by-reference arguments.
 */
#include "ScriptDispatch.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "OleDispatch.h"
#include "OleVariant.h"
#include "automation/script/ScriptSandbox.h"

namespace {

constexpr const char* kDispatchMeta = "zelvorant.object";
// What a call into the program costs the script's steps, besides the texts
// it passes: the program's own work is not the script's (a publish takes as
// long as it takes; the clock leaves it out).
constexpr long long kCallSteps = 100;
constexpr const char* kRefMeta = "zelvorant.ref";

// The userdata's content: one counted reference, taken in PushScriptDispatch and given back in
// ReleaseObject. It is null before the first and after the second.
struct DispatchBox {
    IDispatch* pDispatch;
};

// Null for anything that is not a wrapped object, without raising, so it can be used to probe
// arguments of any type.
IDispatch* ToDispatch(lua_State* L, int index) {
    auto* pBox = static_cast<DispatchBox*>(luaL_testudata(L, index, kDispatchMeta));
    return pBox != nullptr ? pBox->pDispatch : nullptr;
}

// A table counts as a ref by the identity of its metatable, not by having a "value" field. Both
// metatables are popped again, so the stack is left as it was.
bool IsRef(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TTABLE || !lua_getmetatable(L, index)) return false;
    luaL_getmetatable(L, kRefMeta);
    const bool bRef = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return bRef;
}

// What a call left for its Lua side once its C++ objects are gone: a Lua
// error must not jump over a destructor.
struct CallOutcome {
    int nResults = 0;
    bool bFailed = false;
    long nNumber = 0;
    long nCode = 0;
    // A fixed array keeps the struct free of a destructor, so a Lua error may leave a frame that
    // holds one. Texts over 1023 bytes are cut by SetFailure.
    char text[1024] = {};
};

void SetFailure(CallOutcome& outcome, long nNumber, long nCode, const char* lpszText) {
    outcome.bFailed = true;
    outcome.nNumber = nNumber;
    outcome.nCode = nCode;
    std::snprintf(outcome.text, sizeof outcome.text, "%s", lpszText != nullptr ? lpszText : "");
}

const char* FailureText(HRESULT hr) {
    switch (hr) {
        case RPC_E_DISCONNECTED: return "the object is no longer connected";
        case DISP_E_MEMBERNOTFOUND: return "the object has no such member";
        case DISP_E_UNKNOWNNAME: return "the object has no member of that name";
        case CTL_E_SETNOTSUPPORTED: return "the property cannot be set";
        case CTL_E_GETNOTSUPPORTED: return "the property cannot be read";
        case E_OUTOFMEMORY: return "out of memory";
        default: return "the call failed";
    }
}

// The Lua value at index as an argument; false for a value that cannot be
// passed (a function, a table that is no ref).
bool ToVariant(lua_State* L, int index, VARIANT& value) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: value = VARIANT::Missing(); return true;
        case LUA_TBOOLEAN: value = VARIANT::Bool(lua_toboolean(L, index) ? TRUE : FALSE); return true;
        // Integers that fit a LONG stay integers; others fall through to a double. With a 32-bit
        // LONG, 2147483647 goes as I4 and 2147483648 as R8, and beyond 2^53 a double may no longer
        // hold the exact integer.
        case LUA_TNUMBER:
            if (lua_isinteger(L, index)) {
                const lua_Integer n = lua_tointeger(L, index);
                if (n >= std::numeric_limits<LONG>::min() && n <= std::numeric_limits<LONG>::max()) {
                    value = VARIANT::I4(static_cast<LONG>(n));
                    return true;
                }
            }
            value = VARIANT::R8(static_cast<double>(lua_tonumber(L, index)));
            return true;
        case LUA_TSTRING: {
            size_t nLength = 0;
            const char* lpsz = lua_tolstring(L, index, &nLength);
            value = VARIANT::Bstr(CString(lpsz, static_cast<int>(nLength)));
            return true;
        }
        case LUA_TUSERDATA:
            if (IDispatch* pDispatch = ToDispatch(L, index)) {
                value = VARIANT::Dispatch(pDispatch);
                return true;
            }
            return false;
        default: return false;
    }
}

void PushVariant(lua_State* L, const VARIANT& value) {
    switch (value.GetValueType()) {
        case VT_I1:
        case VT_UI1:
        case VT_I2:
        case VT_I4: lua_pushinteger(L, value.GetI4()); break;
        case VT_R4:
        case VT_R8:
        case VT_DATE: lua_pushnumber(L, value.GetR8()); break;
        // Currency is an integer scaled by 10000, so 125000 reaches the script as 12.5.
        case VT_CY: lua_pushnumber(L, static_cast<double>(value.GetCurrency()) / 10000.0); break;
        case VT_BOOL: lua_pushboolean(L, value.GetBool()); break;
        case VT_BSTR: lua_pushlstring(L, value.GetBstr().GetString(), static_cast<size_t>(value.GetBstr().GetLength())); break;
        case VT_DISPATCH: PushScriptDispatch(L, value.GetDispatch()); break;
        // Types with no case here, an empty result among them, become nil.
        default: lua_pushnil(L); break;
    }
}

// Runs the member with the Lua arguments [nFirst, nLast]; pushes the result
// and the new values of the refs.
void InvokeFromLua(lua_State* L, IDispatch* pDispatch, DISPID id, WORD wFlags, int nFirst, int nLast,
                   CallOutcome& outcome) {
    try {
        // A property read passes the range 1 to 0, which gives a count of zero and no arguments.
        const int nCount = nLast >= nFirst ? nLast - nFirst + 1 : 0;
        // The refs' own values, which by-reference arguments point into.
        std::vector<VARIANT> refValues(static_cast<size_t>(nCount));
        // Stack positions of the refs, kept as absolute indexes because the pushes of results
        // below would shift relative ones.
        std::vector<int> refIndexes;
        std::vector<VARIANT> args;
        args.reserve(static_cast<size_t>(nCount));
        for (int i = 0; i < nCount; ++i) {
            const int index = nFirst + i;
            VARIANT value;
            if (IsRef(L, index)) {
                lua_getfield(L, index, "value");
                // The value goes into the slot of its argument position. The vector has its full
                // size from the start and must not grow, since ByRef arguments point into its
                // elements.
                const bool bOk = ToVariant(L, -1, refValues[static_cast<size_t>(i)]);
                lua_pop(L, 1);
                if (!bOk) {
                    SetFailure(outcome, 0, 0, "a ref holds a value that cannot be passed");
                    return;
                }
                refIndexes.push_back(index);
                value = VARIANT::ByRef(refValues[static_cast<size_t>(i)]);
            } else if (!ToVariant(L, index, value)) {
                char text[80];
                std::snprintf(text, sizeof text, "argument %d cannot be passed to an automation object", i + 1);
                SetFailure(outcome, 0, 0, text);
                return;
            }
            args.push_back(value);
        }
        VARIANT result;
        EXCEPINFO info;
        HRESULT hr = S_OK;
        {
            // The scope ends right after Invoke, so only the object's own work is left out of the
            // script's clock, not the conversions around it.
            ScriptSandbox::ProgramWork work(L);
            hr = pDispatch->Invoke(id, wFlags, args, &result, &info);
        }
        // Tested before FAILED, as DISP_E_EXCEPTION is a failure code too and the general branch
        // would lose the number and description the object put in info.
        if (hr == DISP_E_EXCEPTION) {
            SetFailure(outcome, info.wCode, static_cast<long>(info.scode), info.bstrDescription);
            return;
        }
        if (FAILED(hr)) {
            SetFailure(outcome, 0, static_cast<long>(hr), FailureText(hr));
            return;
        }
        // Room for the result, one value per ref and the temporary copy that setfield consumes:
        // two refs need 1 + 2 + 1 = 4 slots.
        luaL_checkstack(L, static_cast<int>(refIndexes.size()) + 2, nullptr);
        PushVariant(L, result);
        for (size_t i = 0; i < refIndexes.size(); ++i) {
            const int index = refIndexes[i];
            // Maps the stack index back to the argument slot. In obj:Method(5, r) the arguments
            // start at index 2, so r at index 3 has its value in slot 1. The value is both
            // returned and stored in the ref, which lets a script use either.
            PushVariant(L, refValues[static_cast<size_t>(index - nFirst)]);
            lua_pushvalue(L, -1);
            lua_setfield(L, index, "value");
        }
        outcome.nResults = 1 + static_cast<int>(refIndexes.size());
    } catch (const std::bad_alloc&) {
        SetFailure(outcome, 0, static_cast<long>(E_OUTOFMEMORY), "out of memory");
    } catch (...) {
        SetFailure(outcome, 0, static_cast<long>(E_FAIL), "the call failed");
    }
}

// With number 5 and text "bad column" the error reads "5: bad column"; with number 0 it is the
// text alone.
int ErrorToString(lua_State* L) {
    lua_getfield(L, 1, "number");
    lua_getfield(L, 1, "text");
    if (lua_tointeger(L, -2) != 0)
        lua_pushfstring(L, "%d: %s", static_cast<int>(lua_tointeger(L, -2)), lua_tostring(L, -1));
    else
        lua_pushstring(L, lua_tostring(L, -1));
    return 1;
}

// Raises a table with number, text and code, so a script that catches the error can examine the
// fields, while __tostring serves those that only print it. The endless loop is never reached; it
// satisfies noreturn, because lua_error is not declared so.
[[noreturn]] void RaiseOutcome(lua_State* L, const CallOutcome& outcome) {
    lua_createtable(L, 0, 3);
    lua_pushinteger(L, outcome.nNumber);
    lua_setfield(L, -2, "number");
    lua_pushstring(L, outcome.text);
    lua_setfield(L, -2, "text");
    lua_pushinteger(L, outcome.nCode);
    lua_setfield(L, -2, "code");
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &ErrorToString);
    lua_setfield(L, -2, "__tostring");
    lua_setmetatable(L, -2);
    lua_error(L);
    for (;;) {
    }
}

// Call it only once InvokeFromLua has returned: its vectors and variants are destroyed by then,
// and raising skips nothing that needs a destructor.
int Finish(lua_State* L, const CallOutcome& outcome) {
    if (outcome.bFailed) RaiseOutcome(L, outcome);
    return outcome.nResults;
}

// The member's id; raises for a name the object does not have.
DISPID MemberId(lua_State* L, IDispatch* pDispatch, const char* lpszName) {
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(pDispatch->GetIDsOfNames(lpszName, &id))) {
        CallOutcome outcome;
        char text[300];
        std::snprintf(text, sizeof text, "the object has no member %s", lpszName);
        SetFailure(outcome, 0, static_cast<long>(DISP_E_UNKNOWNNAME), text);
        RaiseOutcome(L, outcome);
    }
    return id;
}

// Raises an argument error for a value of another type and also for a box whose reference has been
// released.
IDispatch* CheckDispatch(lua_State* L, int index) {
    IDispatch* pDispatch = ToDispatch(L, index);
    if (pDispatch == nullptr) luaL_argerror(L, index, "an automation object");
    return pDispatch;
}

// Charges a call with the Lua arguments [nFirst, nLast], before anything of
// C++ lives in the caller's frame.
void ChargeCall(lua_State* L, int nFirst, int nLast) {
    // Only strings add bytes: a call with "abcd" and 7 costs kCallSteps plus 4 bytes.
    size_t nBytes = 0;
    for (int i = nFirst; i <= nLast; ++i)
        if (lua_type(L, i) == LUA_TSTRING) nBytes += lua_rawlen(L, i);
    ScriptSandbox::Charge(L, kCallSteps);
    ScriptSandbox::ChargeBytes(L, nBytes);
}

// A method bound to its object: obj:Method(...) and obj.Method(...) alike.
int CallBoundMethod(lua_State* L) {
    IDispatch* pDispatch = ToDispatch(L, lua_upvalueindex(1));
    const auto id = static_cast<DISPID>(lua_tointeger(L, lua_upvalueindex(2)));
    const int nTop = lua_gettop(L);
    // With the colon form the object itself arrives as argument 1 and is skipped. The comparison
    // is by userdata identity, so a different wrapper of the same object is passed on as a real
    // argument.
    const int nFirst = nTop >= 1 && lua_rawequal(L, 1, lua_upvalueindex(1)) ? 2 : 1;
    ChargeCall(L, nFirst, nTop);
    CallOutcome outcome;
    InvokeFromLua(L, pDispatch, id, DISPATCH_METHOD, nFirst, nTop, outcome);
    return Finish(L, outcome);
}

int IndexObject(lua_State* L) {
    IDispatch* pDispatch = CheckDispatch(L, 1);
    const char* lpszName = luaL_checkstring(L, 2);
    ChargeCall(L, 2, 2);
    const DISPID id = MemberId(L, pDispatch, lpszName);
    // Method is the fallback: a member whose kind is not reported as something else yields a
    // function instead of being invoked on the read.
    DispatchKind kind = DispatchKind::Method;
    DispatchMemberKind(pDispatch, id, kind);
    if (kind == DispatchKind::Method) {
        // The closure holds the userdata as an upvalue, so a method stored in a variable keeps its
        // object from being collected.
        lua_pushvalue(L, 1);
        lua_pushinteger(L, id);
        lua_pushcclosure(L, &CallBoundMethod, 2);
        return 1;
    }
    CallOutcome outcome;
    InvokeFromLua(L, pDispatch, id, DISPATCH_PROPERTYGET, 1, 0, outcome);
    return Finish(L, outcome);
}

int NewIndexObject(lua_State* L) {
    IDispatch* pDispatch = CheckDispatch(L, 1);
    const char* lpszName = luaL_checkstring(L, 2);
    ChargeCall(L, 2, 3);
    const DISPID id = MemberId(L, pDispatch, lpszName);
    CallOutcome outcome;
    // Index 3 is the assigned value, the put's single argument. What InvokeFromLua pushes is
    // dropped by returning 0.
    InvokeFromLua(L, pDispatch, id, DISPATCH_PROPERTYPUT, 3, 3, outcome);
    if (outcome.bFailed) RaiseOutcome(L, outcome);
    return 0;
}

// obj(...) calls the default member (a collection's Item).
int CallObject(lua_State* L) {
    IDispatch* pDispatch = CheckDispatch(L, 1);
    ChargeCall(L, 2, lua_gettop(L));
    CallOutcome outcome;
    InvokeFromLua(L, pDispatch, DISPID_VALUE, DISPATCH_METHOD, 2, lua_gettop(L), outcome);
    return Finish(L, outcome);
}

int ReleaseObject(lua_State* L) {
    auto* pBox = static_cast<DispatchBox*>(luaL_checkudata(L, 1, kDispatchMeta));
    if (pBox->pDispatch != nullptr) {
        IDispatch* pDispatch = pBox->pDispatch;
        // Cleared before Release, so a second run finds nothing to release and the box never shows
        // a pointer whose reference is gone.
        pBox->pDispatch = nullptr;
        // The last reference may close a report: the program's work.
        ScriptSandbox::ProgramWork work(L);
        pDispatch->Release();
    }
    return 0;
}

// Each push creates a new userdata, so without this two wrappers of one object would compare
// unequal. As table keys they remain distinct, since Lua looks keys up by raw equality.
int ObjectsEqual(lua_State* L) {
    lua_pushboolean(L, ToDispatch(L, 1) != nullptr && ToDispatch(L, 1) == ToDispatch(L, 2));
    return 1;
}

int ObjectToString(lua_State* L) {
    lua_pushstring(L, "automation object");
    return 1;
}

int NewRef(lua_State* L) {
    // Makes index 1 valid even for ref() without an argument. Such a ref has no value, and
    // InvokeFromLua passes it as a missing argument.
    lua_settop(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushvalue(L, 1);
    lua_setfield(L, -2, "value");
    luaL_setmetatable(L, kRefMeta);
    return 1;
}

void EnsureMetatables(lua_State* L) {
    // True only on the first call in a state; later calls find the table in the registry and skip
    // the filling. The table is pushed either way, hence the pop outside the if.
    if (luaL_newmetatable(L, kDispatchMeta)) {
        static const luaL_Reg kMethods[] = {
            {"__index", &IndexObject},   {"__newindex", &NewIndexObject}, {"__call", &CallObject},
            {"__gc", &ReleaseObject},    {"__eq", &ObjectsEqual},         {"__tostring", &ObjectToString},
            {nullptr, nullptr},
        };
        luaL_setfuncs(L, kMethods, 0);
        // Scripts cannot take the table apart.
        lua_pushboolean(L, 0);
        // With this field set, getmetatable returns false to a script and setmetatable fails,
        // which keeps __gc and the other handlers out of its reach.
        lua_setfield(L, -2, "__metatable");
    }
    lua_pop(L, 1);
    // Stays empty: it serves only as the mark IsRef looks for.
    luaL_newmetatable(L, kRefMeta);
    lua_pop(L, 1);
}

}  // namespace

// Pushes exactly one value, nil for a null pointer. The box takes a reference of its own, so the
// caller keeps and releases its own as before.
void PushScriptDispatch(lua_State* L, IDispatch* pDispatch) {
    if (pDispatch == nullptr) {
        lua_pushnil(L);
        return;
    }
    EnsureMetatables(L);
    auto* pBox = static_cast<DispatchBox*>(lua_newuserdatauv(L, sizeof(DispatchBox), 0));
    // Userdata memory starts uninitialised, and __gc may run once the metatable is set, so the
    // pointer must be null by then.
    pBox->pDispatch = nullptr;
    luaL_setmetatable(L, kDispatchMeta);
    // Taken after the steps that can raise a Lua error, so a failed allocation leaves no reference
    // behind that nobody releases.
    pDispatch->AddRef();
    pBox->pDispatch = pDispatch;
}

void RegisterScriptDispatchFunctions(lua_State* L) {
    EnsureMetatables(L);
    lua_pushcfunction(L, &NewRef);
    lua_setglobal(L, "ref");
}
