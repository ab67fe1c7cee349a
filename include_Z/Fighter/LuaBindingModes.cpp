// The script functions that reach the game modes: saveState (and the "SaveState" object it
// makes), loadReplay and setInputPrompts. They go through LuaBindingModesHost.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <string>

#include "include_Z/Fighter/LuaBinding.h"
#include "include_Z/Fighter/LuaBindingApi.h"
#include "include_Z/Fighter/LuaBindingModesHost.h"
#include "include_Z/Fighter/LuaSandbox.h"

#include "morvane/poison_clock.h"

namespace {

constexpr const char* kSaveStateType = "SaveState";
// Savestates sit outside the script's memory budget, so the script holds only so many at once;
// the registry counts those not yet collected.
constexpr int kMaxHeldSaveStates = 32;
constexpr const char* kHeldSaveStates = "savestates.held";

int HeldSaveStates(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kHeldSaveStates);
    const int held = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return held;
}

void SetHeldSaveStates(lua_State* L, int held) {
    lua_pushinteger(L, held);
    lua_setfield(L, LUA_REGISTRYINDEX, kHeldSaveStates);
}

LuaBindingModesHost::SaveStateBlock* CheckSaveState(lua_State* L, int index) {
    auto* state = static_cast<LuaBindingModesHost::SaveStateBlock*>(
        luaL_checkudata(L, index, kSaveStateType));
    if (state == nullptr || state->block == nullptr) {
        luaL_error(L, "Save state expected");
    }
    return state;
}

int SaveState(lua_State* L) {
    if (!LuaBindingModesHost::IsAvailable()) {
        return luaL_error(L, "saveState: savestates are not available");
    }
    if (HeldSaveStates(L) >= kMaxHeldSaveStates) {
        // Those the script let go of are freed by their collection.
        lua_gc(L, LUA_GCCOLLECT, 0);
        if (HeldSaveStates(L) >= kMaxHeldSaveStates) {
            return luaL_error(L, "saveState: a script holds at most %d savestates at once",
                              kMaxHeldSaveStates);
        }
    }
    // The userdata first: once the capture exists, nothing may fail before it is owned.
    auto* state = static_cast<LuaBindingModesHost::SaveStateBlock*>(
        lua_newuserdata(L, sizeof(LuaBindingModesHost::SaveStateBlock)));
    *state = LuaBindingModesHost::SaveStateBlock();
    luaL_getmetatable(L, kSaveStateType);
    lua_setmetatable(L, -2);
    LuaBindingModesHost::SaveStateBlock captured;
    if (!LuaBindingModesHost::Get().CreateSaveState(&captured) || captured.block == nullptr) {
        return luaL_error(L, "saveState: the fight could not be saved");
    }
    *state = captured;
    SetHeldSaveStates(L, HeldSaveStates(L) + 1);
    luasandbox::ChargeBytes(L, captured.length);
    return 1;
}

int SaveStateCall(lua_State* L) {
    LuaBindingModesHost::SaveStateBlock* state = CheckSaveState(L, 1);
    if (!LuaBindingModesHost::IsAvailable()) {
        return luaL_error(L, "savestates are not available");
    }
    lua_pushnumber(L, LuaBindingModesHost::Get().LoadSaveState(*state) ? 1 : 0);
    return 1;
}

int SaveStateCollect(lua_State* L) {
    auto* state =
        static_cast<LuaBindingModesHost::SaveStateBlock*>(luaL_checkudata(L, 1, kSaveStateType));
    if (state->block != nullptr) {
        LuaBindingModesHost::Get().FreeSaveState(*state);
        SetHeldSaveStates(L, HeldSaveStates(L) - 1);
    }
    // Collected once; a second call frees nothing (nor does the default host).
    state->block = nullptr;
    return 0;
}

int LoadReplay(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const bool available = LuaBindingModesHost::IsAvailable();
    // Lua errors unwind by longjmp: the path string is gone before anything is raised.
    bool confined = false;
    {
        const std::string path(text, length);
        confined = LuaBinding::IsConfinedName(path);
        if (confined && available) {
            LuaBindingModesHost::Get().ReadReplayInputsFromFile(path, 1);
        }
    }
    if (!confined) {
        return luaL_argerror(L, 1, "replay paths stay inside the game's folders");
    }
    if (!available) {
        return luaL_error(L, "loadReplay: replays are not available");
    }
    return 0;
}

// The text of field `name` of the table at `index`; empty when it is not text. Read raw, so
// no metamethod can raise an error while strings are alive.
std::string TextField(lua_State* L, int index, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, index);
    std::string text;
    if (lua_type(L, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char* s = lua_tolstring(L, -1, &length);
        text.assign(s, length);
    }
    lua_pop(L, 1);
    return text;
}

// The tutorial's prompt list is held by the game: it takes so many entries of so long texts.
constexpr int kMaxInputPrompts = 256;

// Raises the script error for a prompt list past the caps, before any of it is taken.
void CheckInputPrompts(lua_State* L) {
    const size_t count = lua_objlen(L, 1);
    if (count > static_cast<size_t>(kMaxInputPrompts)) {
        luaL_error(L, "setInputPrompts: at most %d prompts", kMaxInputPrompts);
    }
    for (int i = 1; i <= static_cast<int>(count); ++i) {
        lua_rawgeti(L, 1, i);
        if (lua_istable(L, -1)) {
            for (const char* field : {"motion", "input", "details"}) {
                lua_pushstring(L, field);
                lua_rawget(L, -2);
                if (lua_type(L, -1) == LUA_TSTRING &&
                    lua_objlen(L, -1) > LuaBinding::kMaxUiTextBytes) {
                    luaL_error(L, "setInputPrompts: a text may hold at most %d bytes",
                               static_cast<int>(LuaBinding::kMaxUiTextBytes));
                }
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
}

int SetInputPrompts(lua_State* L) {
    if (lua_istable(L, 1)) {
        CheckInputPrompts(L);
    }
    if (!LuaBindingModesHost::IsAvailable()) {
        lua_pushboolean(L, 0);
        return 1;
    }
    LuaBindingModesHost& host = LuaBindingModesHost::Get();
    host.InitInputPrompts(std::string());
    if (!lua_istable(L, 1)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    const int count = static_cast<int>(lua_objlen(L, 1));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, 1, i);
        const int entry = lua_gettop(L);
        if (lua_istable(L, entry)) {
            lua_pushstring(L, "frame");
            lua_rawget(L, entry);
            const int frame =
                lua_type(L, -1) == LUA_TNUMBER ? static_cast<int>(lua_tointeger(L, -1)) : 0;
            lua_pop(L, 1);
            host.AddInputPrompt(TextField(L, entry, "motion"), frame, TextField(L, entry, "input"),
                                TextField(L, entry, "details"));
        } else {
            host.AddInputPrompt(std::string(), 0, std::string(), std::string());
        }
        lua_pop(L, 1);
    }
    lua_pushboolean(L, 1);
    return 1;
}

}  // namespace

namespace luaapi {

void RegisterModes(lua_State* L) {
    lua_register(L, "saveState", SaveState);
    lua_register(L, "loadReplay", LoadReplay);
    lua_register(L, "setInputPrompts", SetInputPrompts);
    luaL_newmetatable(L, kSaveStateType);
    lua_pushcfunction(L, SaveStateCall);
    lua_setfield(L, -2, "__call");
    lua_pushcfunction(L, SaveStateCollect);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
}

}  // namespace luaapi
