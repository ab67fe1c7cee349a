#pragma once
// Installs the game's functions, tables and object types into a fresh Lua state (LuaBinding).

struct lua_State;

namespace luaapi {
// The global functions and the ui table.
void RegisterGlobals(lua_State* L);
// Raises the message on top of the stack as a script error with the script's position, as
// luaL_error does. Lua unwinds errors by longjmp, which skips C++ destructors: a caller pushes its
// message while its strings are alive, lets them go out of scope, then raises.
int RaisePushedError(lua_State* L);
// The "ZSprite" and "ZInput" metatables and the slot-name table (registry "slots").
void RegisterObjects(lua_State* L);
// saveState, loadReplay, setInputPrompts and the "SaveState" metatable.
void RegisterModes(lua_State* L);
}  // namespace luaapi
