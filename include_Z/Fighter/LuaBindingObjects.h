#pragma once
// The object types game scripts hold: "ZSprite" (a fight object, kept as a handle that is
// checked on every use) and "ZInput" (the front input of the AI's queue, checked against the
// queue's generation on every use). A stale object raises a Lua error.

struct lua_State;
class AIController;
class ZSprite;

namespace luaobj {
// Pushes a "ZSprite" object for `s`, or nil for none.
void PushZSprite(lua_State* L, const ZSprite* s);
// Pushes a "ZInput" object for the front of `c`'s queue, or nil when it is empty or absent.
void PushZInput(lua_State* L, AIController* c);
}  // namespace luaobj
