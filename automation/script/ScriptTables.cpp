#include "ScriptTables.h"

#include "ScriptSandbox.h"

#include <lua.hpp>

#include <climits>

// Every function here may raise a Lua error (the budget's among them) from
// any call into Lua: their frames hold plain values only.
namespace {

// What a function does with its table argument.
enum TableUse { kRead = 1, kWrite = 2, kLength = 4 };

bool HasMetaField(lua_State* L, int metatable, const char* lpszName) {
    lua_pushstring(L, lpszName);
    const bool bHas = lua_rawget(L, metatable) != LUA_TNIL;
    lua_pop(L, 1);
    return bHas;
}

// The argument is a table, or a value whose metatable gives what the
// function uses of it (as Lua's table library asks); "table expected"
// otherwise.
void CheckTable(lua_State* L, int arg, int uses) {
    if (lua_type(L, arg) == LUA_TTABLE) return;
    bool bUsable = false;
    if (lua_getmetatable(L, arg)) {
        const int metatable = lua_gettop(L);
        bUsable = (!(uses & kRead) || HasMetaField(L, metatable, "__index")) &&
                  (!(uses & kWrite) || HasMetaField(L, metatable, "__newindex")) &&
                  (!(uses & kLength) || HasMetaField(L, metatable, "__len"));
        lua_pop(L, 1);
    }
    if (!bUsable) luaL_checktype(L, arg, LUA_TTABLE);
}

// The length of the table argument, read once (its __len may say anything).
lua_Integer LengthOf(lua_State* L, int arg, int uses) {
    CheckTable(L, arg, uses | kLength);
    return luaL_len(L, arg);
}

// Steps of the work on one element: a read (of concat, unpack), a move (a
// read and a write: insert, remove, move), a comparison of a sort (the
// comparison, the reads of the two elements and a write).
constexpr long long kStepsPerRead = 1;
constexpr long long kStepsPerMove = 2;
constexpr long long kStepsPerComparison = 4;

// Charges the work on nCount + 1 elements before it is done: the budget's
// error at once when it is more than the budget has left.
void ChargeElements(lua_State* L, lua_Unsigned nCount, long long nStepsEach) {
    const auto nLeft = static_cast<lua_Unsigned>(ScriptSandbox::StepsLeft(L));
    if (nCount >= nLeft / static_cast<lua_Unsigned>(nStepsEach)) ScriptSandbox::Exhaust(L);
    ScriptSandbox::Charge(L, (static_cast<long long>(nCount) + 1) * nStepsEach);
}

// table.insert(t, [pos,] value): the elements from pos on move up one.
int TableInsert(lua_State* L) {
    const auto nFirstEmpty =
        static_cast<lua_Integer>(static_cast<lua_Unsigned>(LengthOf(L, 1, kRead | kWrite)) + 1u);
    lua_Integer nPosition = nFirstEmpty;
    switch (lua_gettop(L)) {
        case 2: ChargeElements(L, 0, kStepsPerMove); break;
        case 3:
            nPosition = luaL_checkinteger(L, 2);
            // Unsigned: pos in [1, the first empty element].
            luaL_argcheck(L, static_cast<lua_Unsigned>(nPosition) - 1u < static_cast<lua_Unsigned>(nFirstEmpty), 2,
                          "position out of bounds");
            ChargeElements(L, static_cast<lua_Unsigned>(nFirstEmpty) - static_cast<lua_Unsigned>(nPosition), kStepsPerMove);
            for (lua_Integer i = nFirstEmpty; i > nPosition; --i) {
                lua_geti(L, 1, i - 1);
                lua_seti(L, 1, i);
            }
            break;
        default: return luaL_error(L, "wrong number of arguments to 'insert'");
    }
    lua_seti(L, 1, nPosition);
    return 0;
}

// table.remove(t [, pos]): the element at pos (the last by default) goes,
// the ones after it move down one.
int TableRemove(lua_State* L) {
    const lua_Integer nSize = LengthOf(L, 1, kRead | kWrite);
    lua_Integer nPosition = luaL_optinteger(L, 2, nSize);
    if (nPosition != nSize)
        // Lua 5.4's own names the table's argument here.
        luaL_argcheck(L, static_cast<lua_Unsigned>(nPosition) - 1u <= static_cast<lua_Unsigned>(nSize), 1,
                      "position out of bounds");
    ChargeElements(L, nPosition < nSize ? static_cast<lua_Unsigned>(nSize) - static_cast<lua_Unsigned>(nPosition) : 0,
                   kStepsPerMove);
    lua_geti(L, 1, nPosition);
    for (; nPosition < nSize; ++nPosition) {
        lua_geti(L, 1, nPosition + 1);
        lua_seti(L, 1, nPosition);
    }
    lua_pushnil(L);
    lua_seti(L, 1, nPosition);
    return 1;
}

// Adds t[i] to the buffer: a text or a number, and its bytes charged.
void AddElement(lua_State* L, luaL_Buffer& buffer, lua_Integer i) {
    lua_geti(L, 1, i);
    if (!lua_isstring(L, -1))
        luaL_error(L, "invalid value (%s) at index %I in table for 'concat'", luaL_typename(L, -1),
                   static_cast<LUAI_UACINT>(i));
    size_t nBytes = 0;
    lua_tolstring(L, -1, &nBytes);
    ScriptSandbox::ChargeBytes(L, nBytes);
    luaL_addvalue(&buffer);
}

// table.concat(t [, sep [, i [, j]]]).
int TableConcat(lua_State* L) {
    lua_Integer nLast = LengthOf(L, 1, kRead);
    size_t nSeparator = 0;
    const char* lpszSeparator = luaL_optlstring(L, 2, "", &nSeparator);
    lua_Integer i = luaL_optinteger(L, 3, 1);
    nLast = luaL_optinteger(L, 4, nLast);
    if (i <= nLast) ChargeElements(L, static_cast<lua_Unsigned>(nLast) - static_cast<lua_Unsigned>(i), kStepsPerRead);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (; i < nLast; ++i) {
        AddElement(L, buffer, i);
        ScriptSandbox::ChargeBytes(L, nSeparator);
        luaL_addlstring(&buffer, lpszSeparator, nSeparator);
    }
    if (i == nLast) AddElement(L, buffer, i);
    luaL_pushresult(&buffer);
    return 1;
}

// table.unpack(t [, i [, j]]): t[i], ..., t[j].
int TableUnpack(lua_State* L) {
    lua_Integer i = luaL_optinteger(L, 2, 1);
    const lua_Integer nLast = lua_isnoneornil(L, 3) ? luaL_len(L, 1) : luaL_checkinteger(L, 3);
    if (i > nLast) return 0;
    // The count less one, in unsigned arithmetic: it may not fit a signed one.
    lua_Unsigned n = static_cast<lua_Unsigned>(nLast) - static_cast<lua_Unsigned>(i);
    ChargeElements(L, n, kStepsPerRead);
    if (n >= static_cast<unsigned int>(INT_MAX) || !lua_checkstack(L, static_cast<int>(++n)))
        return luaL_error(L, "too many results to unpack");
    for (; i < nLast; ++i) lua_geti(L, 1, i);
    lua_geti(L, 1, nLast);
    return static_cast<int>(n);
}

// table.move(a1, f, e, t [, a2]) moves e - f + 1 elements, as its arguments
// say: Lua's own, charged first.
int TableMove(lua_State* L) {
    const lua_Integer nFirst = luaL_checkinteger(L, 2);
    const lua_Integer nEnd = luaL_checkinteger(L, 3);
    if (nEnd >= nFirst)
        ChargeElements(L, static_cast<lua_Unsigned>(nEnd) - static_cast<lua_Unsigned>(nFirst), kStepsPerMove);
    const int nArgs = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, nArgs, 1);
    return 1;
}

// ---- the sort ----------------------------------------------------------------------------------

// Stack slots of a sort: the table, the order function (or nil).
constexpr int kSortTable = 1;
constexpr int kSortOrder = 2;

// The value at stack index a sorts before the one at b, by the order
// function or the < operator.
bool SortsBefore(lua_State* L, int a, int b) {
    if (lua_isnil(L, kSortOrder)) return lua_compare(L, a, b, LUA_OPLT) != 0;
    lua_pushvalue(L, kSortOrder);
    lua_pushvalue(L, a);
    lua_pushvalue(L, b);
    lua_call(L, 2, 1);
    const bool bBefore = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return bBefore;
}

// Moves t[nRoot] down the heap t[1..nEnd] (the largest element on top)
// until neither child sorts after it; the comparisons of each level of the
// heap (two, or one where there is one child) are charged as it is left.
void SiftDown(lua_State* L, lua_Integer nRoot, lua_Integer nEnd) {
    lua_geti(L, kSortTable, nRoot);
    const int value = lua_gettop(L);
    // nEnd < INT_MAX: the children's numbers do not overflow.
    for (lua_Integer nChild = 2 * nRoot; nChild <= nEnd; nChild = 2 * nRoot) {
        lua_geti(L, kSortTable, nChild);
        const bool bTwoChildren = nChild + 1 <= nEnd;
        if (bTwoChildren) {
            lua_geti(L, kSortTable, nChild + 1);
            if (SortsBefore(L, value + 1, value + 2)) {
                lua_remove(L, value + 1);
                ++nChild;
            } else {
                lua_pop(L, 1);
            }
        }
        const bool bDown = SortsBefore(L, value, value + 1);
        ScriptSandbox::Charge(L, (bTwoChildren ? 2 : 1) * kStepsPerComparison);
        if (!bDown) {
            lua_pop(L, 1);
            break;
        }
        lua_seti(L, kSortTable, nRoot);
        nRoot = nChild;
    }
    lua_seti(L, kSortTable, nRoot);
}

// table.sort(t [, comp]).
int TableSort(lua_State* L) {
    const lua_Integer n = LengthOf(L, kSortTable, kRead | kWrite);
    if (n <= 1) return 0;
    luaL_argcheck(L, n < INT_MAX, 1, "array too big");
    if (!lua_isnoneornil(L, kSortOrder)) luaL_checktype(L, kSortOrder, LUA_TFUNCTION);
    lua_settop(L, kSortOrder);
    ChargeElements(L, static_cast<lua_Unsigned>(n), kStepsPerRead);
    for (lua_Integer nStart = n / 2; nStart >= 1; --nStart) SiftDown(L, nStart, n);
    for (lua_Integer nEnd = n; nEnd > 1; --nEnd) {
        // The largest of t[1..nEnd] goes to its end.
        lua_geti(L, kSortTable, 1);
        lua_geti(L, kSortTable, nEnd);
        lua_seti(L, kSortTable, 1);
        lua_seti(L, kSortTable, nEnd);
        SiftDown(L, 1, nEnd - 1);
    }
    return 0;
}

}  // namespace

void InstallScriptTableFunctions(lua_State* L) {
    static const luaL_Reg kFunctions[] = {
        {"insert", &TableInsert}, {"remove", &TableRemove}, {"concat", &TableConcat},
        {"unpack", &TableUnpack}, {"sort", &TableSort},
    };
    for (const luaL_Reg& function : kFunctions) {
        lua_pushcfunction(L, function.func);
        lua_setfield(L, -2, function.name);
    }
    lua_getfield(L, -1, "move");
    lua_pushcclosure(L, &TableMove, 1);
    lua_setfield(L, -2, "move");
}
