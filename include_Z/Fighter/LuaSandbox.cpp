#include "include_Z/Fighter/LuaSandbox.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "include_Z/Fighter/LuaPatterns.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace luasandbox {
namespace {

// The count hook runs every this many instructions; past the budget it runs on every one.
constexpr int kHookStep = 1000;
constexpr const char* kStandardFunctions = "sandbox.standard";

Budget* BudgetOf(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<Budget*>(ud);
}

void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* budget = static_cast<Budget*>(ud);
    if (nsize == 0) {
        std::free(ptr);
        budget->memoryUsed -= (ptr != nullptr) ? osize : 0;
        return nullptr;
    }
    const size_t before = (ptr != nullptr) ? osize : 0;
    if (budget->enforcing && nsize > before) {
        if (nsize - before >
            budget->memoryLimit - std::min(budget->memoryUsed, budget->memoryLimit)) {
            budget->outOfMemory = true;
            return nullptr;
        }
        // Building strings and tables is C work that grows with their size (a concatenation of
        // megabytes is one instruction): it is charged as it allocates.
        budget->instructions += (nsize - before) / kBytesPerInstruction;
        if (budget->instructions > budget->instructionLimit) {
            budget->outOfInstructions = true;
            return nullptr;
        }
    }
    void* block = std::realloc(ptr, nsize);
    if (block == nullptr) {
        // The interpreter counts on a shrinking block never failing.
        return nsize <= before ? ptr : nullptr;
    }
    budget->memoryUsed = budget->memoryUsed - before + nsize;
    return block;
}

int Panic(lua_State* L) {
    ZOutputFunc("Script error outside a protected call: %s\n",
                lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error)");
    return 0;
}

void CountHook(lua_State* L, lua_Debug*);

// Raises the budget's error when the count is past its limit.
void CheckInstructions(lua_State* L, Budget* budget) {
    if (budget->instructions > budget->instructionLimit || budget->outOfInstructions) {
        budget->outOfInstructions = true;
        // From now on every instruction fails, so a script cannot catch the error in a loop and
        // carry on: the error reaches the host.
        lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
        luaL_error(L, "script ran past its instruction budget");
    }
}

void CountHook(lua_State* L, lua_Debug*) {
    Budget* budget = BudgetOf(L);
    budget->instructions += static_cast<uint64_t>(lua_gethookcount(L));
    CheckInstructions(L, budget);
}

// The budget's view of a count the script chose: at most a little past any limit.
uint64_t Units(lua_Number n) {
    constexpr lua_Number kCeiling = static_cast<lua_Number>(uint64_t{1} << 48);
    return n > 0 ? static_cast<uint64_t>(std::min(n, kCeiling)) : 0;
}

// xpcall's handler runs where the error was raised; an error of the spent budget is raised in
// the count hook, where hooks are off and a handler that loops would never be stopped. Once the
// budget is spent the error goes on unhandled.
int BudgetedHandler(lua_State* L) {
    if (BudgetOf(L)->Exhausted()) {
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

void Open(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// Replaces t[name] (t on top of the stack) by `checked`, which finds the original as upvalue 1.
void Replace(lua_State* L, const char* name, lua_CFunction checked) {
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, checked, 1);
    lua_setfield(L, -2, name);
}

// Calls upvalue 1 with the arguments as they are and returns all it returns.
int CallOriginal(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int CheckedRep(lua_State* L) {
    size_t length = 0;
    luaL_checklstring(L, 1, &length);
    const lua_Number n = luaL_checknumber(L, 2);
    if (length == 0 || !(n >= 1)) {
        lua_pushliteral(L, "");
        return 1;
    }
    if (n > static_cast<lua_Number>(kMaxRepeatedString / length)) {
        return luaL_error(L, "string.rep result too long (%d bytes at most)",
                          static_cast<int>(kMaxRepeatedString));
    }
    Charge(L, Units(n) + Units(n) * length / kBytesPerInstruction);
    return CallOriginal(L);
}

int CheckedXpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, BudgetedHandler, 1);
    lua_replace(L, 2);
    return CallOriginal(L);
}

// table.insert at a position shifts every element above it in C.
int CheckedInsert(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    if (lua_gettop(L) == 3) {
        const lua_Number position = luaL_checknumber(L, 2);
        if (!(position >= INT32_MIN && position <= INT32_MAX)) {
            return luaL_error(L, "table.insert position out of bounds");
        }
        const lua_Number end = static_cast<lua_Number>(lua_objlen(L, 1)) + 1;
        Charge(L, Units(end - static_cast<lua_Number>(static_cast<int32_t>(position))));
    }
    return CallOriginal(L);
}

int CheckedRemove(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const lua_Number size = static_cast<lua_Number>(lua_objlen(L, 1));
    const lua_Number position = luaL_optnumber(L, 2, size);
    if (position >= 1 && position <= size) {
        Charge(L, Units(size - position));
    }
    return CallOriginal(L);
}

int CheckedSort(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const lua_Number size = static_cast<lua_Number>(lua_objlen(L, 1));
    Charge(L, Units(size * std::log2(size + 2)));
    return CallOriginal(L);
}

int CheckedConcat(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const lua_Number first = luaL_optnumber(L, 3, 1);
    const lua_Number last =
        lua_isnoneornil(L, 4) ? static_cast<lua_Number>(lua_objlen(L, 1)) : luaL_checknumber(L, 4);
    Charge(L, Units(last - first + 1));
    return CallOriginal(L);
}

// table.maxn walks every key of the table: the walk is charged as it goes.
int CheckedMaxn(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Number most = 0;
    uint64_t walked = 0;
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TNUMBER) {
            most = std::max(most, lua_tonumber(L, -1));
        }
        if (++walked % 1024 == 0) {
            Charge(L, 1024);
        }
    }
    Charge(L, walked % 1024);
    lua_pushnumber(L, most);
    return 1;
}

// unpack with the count computed without overflow and held to what the stack may take.
int CheckedUnpack(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const lua_Number first = luaL_optnumber(L, 2, 1);
    const lua_Number last =
        lua_isnoneornil(L, 3) ? static_cast<lua_Number>(lua_objlen(L, 1)) : luaL_checknumber(L, 3);
    if (!(first >= INT32_MIN && first <= INT32_MAX && last >= INT32_MIN && last <= INT32_MAX)) {
        return luaL_error(L, "unpack range out of bounds");
    }
    const int64_t i = static_cast<int64_t>(first);
    const int64_t e = static_cast<int64_t>(last);
    if (i > e) {
        return 0;
    }
    const int64_t n = e - i + 1;
    if (n > kMaxUnpack || !lua_checkstack(L, static_cast<int>(n))) {
        return luaL_error(L, "too many results to unpack");
    }
    for (int64_t k = i; k <= e; ++k) {
        lua_rawgeti(L, 1, static_cast<int>(k));
    }
    return static_cast<int>(n);
}

int CountOnlyCollectGarbage(lua_State* L) {
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "count") != 0) {
        return luaL_error(L, "collectgarbage: only \"count\" is available to scripts");
    }
    lua_pushnumber(L, static_cast<lua_Number>(lua_gc(L, LUA_GCCOUNT, 0)) +
                          static_cast<lua_Number>(lua_gc(L, LUA_GCCOUNTB, 0)) / 1024.0);
    return 1;
}

// Puts the function whose environment getfenv/setfenv reach at stack index 1: a Lua function
// given as such or found at a call level. The thread's globals (level 0) and the environments of
// C functions (the package table behind require, the host's) stay out of reach.
void PushEnvironmentTarget(lua_State* L) {
    if (lua_isfunction(L, 1)) {
        if (lua_iscfunction(L, 1)) {
            luaL_argerror(L, 1, "environments of built-in functions are not accessible");
        }
        return;
    }
    const int level = static_cast<int>(luaL_optinteger(L, 1, 1));
    if (level <= 0) {
        luaL_argerror(L, 1, "level must be positive");
    }
    lua_Debug ar;
    if (lua_getstack(L, level, &ar) == 0) {
        luaL_argerror(L, 1, "invalid level");
    }
    lua_getinfo(L, "f", &ar);
    if (lua_iscfunction(L, -1)) {
        luaL_argerror(L, 1, "environments of built-in functions are not accessible");
    }
    lua_replace(L, 1);
}

int CheckedGetfenv(lua_State* L) {
    lua_settop(L, 1);
    PushEnvironmentTarget(L);
    lua_getfenv(L, 1);
    return 1;
}

int CheckedSetfenv(lua_State* L) {
    luaL_checktype(L, 2, LUA_TTABLE);
    lua_settop(L, 2);
    PushEnvironmentTarget(L);
    lua_pushvalue(L, 2);
    if (lua_setfenv(L, 1) == 0) {
        return luaL_error(L, "setfenv cannot change environment of given object");
    }
    lua_pushvalue(L, 1);
    return 1;
}

bool InList(const char* name, const char* const* list, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(name, list[i]) == 0) {
            return true;
        }
    }
    return false;
}

// Removes every string key of the table on top of the stack that is not in `keep`.
void KeepOnly(lua_State* L, const char* const* keep, size_t count) {
    lua_newtable(L);
    int drop = 0;
    lua_pushnil(L);
    while (lua_next(L, -3) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING || !InList(lua_tostring(L, -1), keep, count)) {
            lua_pushvalue(L, -1);
            lua_rawseti(L, -3, ++drop);
        }
    }
    for (int i = 1; i <= drop; ++i) {
        lua_rawgeti(L, -1, i);
        lua_pushnil(L);
        lua_rawset(L, -4);
    }
    lua_pop(L, 1);
}

// Records every C function of the table at `table` (and of its tables, `depth` levels down) in
// the registry set of the interpreter's own functions.
void RecordFunctions(lua_State* L, int table, int depth) {
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (lua_iscfunction(L, -1)) {
            lua_getfield(L, LUA_REGISTRYINDEX, kStandardFunctions);
            lua_pushvalue(L, -2);
            lua_pushboolean(L, 1);
            lua_rawset(L, -3);
            lua_pop(L, 1);
        } else if (lua_istable(L, -1) && depth > 0 && !lua_rawequal(L, -1, table)) {
            RecordFunctions(L, lua_gettop(L), depth - 1);
        }
        lua_pop(L, 1);
    }
}

bool HasUpvalues(lua_State* L, int index) {
    if (lua_getupvalue(L, index, 1) == nullptr) {
        return false;
    }
    lua_pop(L, 1);
    return true;
}

int Guarded(lua_State* L) {
    const lua_CFunction function = lua_tocfunction(L, lua_upvalueindex(1));
    // The game's functions read, hash or copy the strings they are given: their bytes are
    // charged before the call, while nothing here needs unwinding.
    size_t bytes = 0;
    for (int i = lua_gettop(L); i >= 1; --i) {
        if (lua_type(L, i) == LUA_TSTRING) {
            bytes += lua_objlen(L, i);
        }
    }
    ChargeBytes(L, bytes);
    char message[256];
    try {
        return function(L);
    } catch (const std::bad_alloc&) {
        std::snprintf(message, sizeof message, "out of memory in a game function");
    } catch (const std::exception& e) {
        std::snprintf(message, sizeof message, "game function failed: %s", e.what());
    } catch (...) {
        std::snprintf(message, sizeof message, "game function failed");
    }
    return luaL_error(L, "%s", message);
}

// Wraps the game's C functions of the table at `table` (and of its tables, `depth` levels down).
void GuardTable(lua_State* L, int table, int depth, int visited) {
    lua_pushvalue(L, table);
    lua_rawget(L, visited);
    const bool seen = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    if (seen) {
        return;
    }
    lua_pushvalue(L, table);
    lua_pushboolean(L, 1);
    lua_rawset(L, visited);
    lua_getfield(L, LUA_REGISTRYINDEX, kStandardFunctions);
    const int standard = lua_gettop(L);
    lua_newtable(L);  // key -> guarded function, applied after the walk
    const int changes = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (lua_iscfunction(L, -1) && !HasUpvalues(L, -1)) {
            lua_pushvalue(L, -1);
            lua_rawget(L, standard);
            const bool isStandard = lua_toboolean(L, -1) != 0;
            lua_pop(L, 1);
            if (!isStandard) {
                lua_pushvalue(L, -2);
                lua_pushvalue(L, -2);
                lua_pushcclosure(L, Guarded, 1);
                lua_rawset(L, changes);
            }
        } else if (lua_istable(L, -1) && depth > 0) {
            GuardTable(L, lua_gettop(L), depth - 1, visited);
        }
        lua_pop(L, 1);
    }
    lua_pushnil(L);
    while (lua_next(L, changes) != 0) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, table);
    }
    lua_pop(L, 2);
}

const char* const kGlobals[] = {
    "assert",   "collectgarbage", "error",  "gcinfo", "getfenv", "getmetatable",
    "ipairs",   "loadstring",     "next",   "pairs",  "pcall",   "print",
    "rawequal", "rawget",         "rawset", "select", "setfenv", "setmetatable",
    "tonumber", "tostring",       "type",   "unpack", "xpcall",  "_G",
    "_VERSION", "coroutine",      "string", "table",  "math",    "os",
    "package",  "require",
};
const char* const kLoaded[] = {"_G", "coroutine", "string", "table", "math", "os", "package"};
const char* const kPackage[] = {"loaded", "preload", "loaders", "path", "cpath", "config"};

}  // namespace

lua_State* NewState(Budget* budget) {
    lua_State* L = lua_newstate(Allocate, budget);
    if (L == nullptr) {
        return nullptr;
    }
    lua_atpanic(L, Panic);
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kStandardFunctions);
    Open(L, luaopen_base, "");
    Open(L, luaopen_package, LUA_LOADLIBNAME);
    Open(L, luaopen_table, LUA_TABLIBNAME);
    Open(L, luaopen_string, LUA_STRLIBNAME);
    Open(L, luaopen_math, LUA_MATHLIBNAME);
    Open(L, luaopen_os, LUA_OSLIBNAME);

    // os keeps only its clock: the rest reaches files and processes, or (setlocale) changes how
    // the whole process reads numbers.
    lua_newtable(L);
    lua_getglobal(L, "os");
    lua_getfield(L, -1, "clock");
    lua_setfield(L, -3, "clock");
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "os");
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_insert(L, -2);
    lua_setfield(L, -2, "os");
    KeepOnly(L, kLoaded, sizeof kLoaded / sizeof kLoaded[0]);
    lua_pop(L, 1);

    lua_getglobal(L, "package");
    KeepOnly(L, kPackage, sizeof kPackage / sizeof kPackage[0]);
    lua_newtable(L);
    lua_setfield(L, -2, "preload");
    lua_pop(L, 1);

    lua_pushvalue(L, LUA_GLOBALSINDEX);
    KeepOnly(L, kGlobals, sizeof kGlobals / sizeof kGlobals[0]);
    lua_pop(L, 1);
    lua_pushcfunction(L, CheckedUnpack);
    lua_setglobal(L, "unpack");
    lua_pushcfunction(L, CountOnlyCollectGarbage);
    lua_setglobal(L, "collectgarbage");
    lua_pushcfunction(L, CheckedGetfenv);
    lua_setglobal(L, "getfenv");
    lua_pushcfunction(L, CheckedSetfenv);
    lua_setglobal(L, "setfenv");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    Replace(L, "xpcall", CheckedXpcall);
    lua_pop(L, 1);
    lua_getglobal(L, "table");
    Replace(L, "insert", CheckedInsert);
    Replace(L, "remove", CheckedRemove);
    Replace(L, "sort", CheckedSort);
    Replace(L, "concat", CheckedConcat);
    lua_pushcfunction(L, CheckedMaxn);
    lua_setfield(L, -2, "maxn");
    lua_pop(L, 1);
    lua_getglobal(L, "string");
    luapatterns::Install(L);
    Replace(L, "rep", CheckedRep);
    lua_pop(L, 1);

    RecordFunctions(L, LUA_GLOBALSINDEX, 2);
    StartCall(L);
    EndCall(L);
    return L;
}

void StartCall(lua_State* L) {
    Budget* budget = BudgetOf(L);
    budget->instructions = 0;
    budget->outOfInstructions = false;
    budget->outOfMemory = false;
    budget->enforcing = true;
    lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookStep);
}

void EndCall(lua_State* L) {
    BudgetOf(L)->enforcing = false;
}

void Charge(lua_State* L, uint64_t instructions) {
    Budget* budget = BudgetOf(L);
    budget->instructions += std::min<uint64_t>(instructions, uint64_t{1} << 48);
    CheckInstructions(L, budget);
}

void ChargeBytes(lua_State* L, size_t bytes) {
    Charge(L, 1 + bytes / kBytesPerInstruction);
}

void GuardGameFunctions(lua_State* L, const char* const* metatables, size_t count) {
    lua_newtable(L);
    const int visited = lua_gettop(L);
    GuardTable(L, LUA_GLOBALSINDEX, 2, visited);
    for (size_t i = 0; i < count; ++i) {
        luaL_getmetatable(L, metatables[i]);
        if (lua_istable(L, -1)) {
            GuardTable(L, lua_gettop(L), 0, visited);
            lua_pushboolean(L, 0);
            lua_setfield(L, -2, "__metatable");
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

std::string RepeatedFailures::CauseOf(const std::string& text) {
    for (size_t colon = text.find(':'); colon != std::string::npos;
         colon = text.find(':', colon + 1)) {
        size_t end = colon + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
            ++end;
        }
        if (end > colon + 1 && end < text.size() && text[end] == ':') {
            return text.substr(0, end + 1);
        }
    }
    return text.substr(0, kMaxLoggedText);
}

void RepeatedFailures::Failed(const std::string& text) {
    std::string cause = CauseOf(text);
    if (mFailing && cause == mLast) {
        ++mRepeats;
        return;
    }
    EndRun();
    mFailing = true;
    if (mCauses.count(cause) != 0 || mCauses.size() >= kMaxCauses) {
        mRepeats = 1;
    } else {
        mCauses.emplace(cause, false);
        ZOutputFunc(mFormat, text.substr(0, kMaxLoggedText).c_str());
    }
    mLast = std::move(cause);
}

void RepeatedFailures::EndRun() {
    if (mRepeats > 0) {
        const auto logged = mCauses.find(mLast);
        if (logged != mCauses.end() && !logged->second) {
            ZOutputFunc("The same failure repeated %d more times\n", mRepeats);
            logged->second = true;
        } else {
            mUnlogged += mRepeats;
        }
    }
    mRepeats = 0;
    mFailing = false;
    mLast.clear();
}

void RepeatedFailures::Flush() {
    EndRun();
    if (mUnlogged > 0) {
        ZOutputFunc("%d more failures of the script were counted and not logged\n", mUnlogged);
    }
    mUnlogged = 0;
    mCauses.clear();
}

}  // namespace luasandbox
