#pragma once
// Installs the game's functions, tables and object types into a fresh Lua state (LuaBinding).

struct lua_State;

namespace luaapi {
// The global functions and the ui table.
void RegisterGlobals(lua_State* L);
// The "ZSprite" and "ZInput" metatables and the slot-name table (registry "slots").
void RegisterObjects(lua_State* L);
}  // namespace luaapi
