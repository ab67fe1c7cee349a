#pragma once
// The script state's pattern functions (string.find, match, gmatch and gsub) with the meaning the
// interpreter's own have, but with every step of the matcher and every byte of a plain search
// charged to the calling script's instruction budget (luasandbox::Charge), so a pattern that
// backtracks without end or a search over megabytes in a loop runs out of budget like any other
// endless script. The matcher holds only plain values on the C stack: a budget error unwinds it
// by the interpreter's long jump. Main thread only.

struct lua_State;

namespace luapatterns {

// Deepest nesting of matcher calls (one per quantifier or capture on the current path); past it
// a pattern is "too complex".
constexpr int kMaxMatchDepth = 400;

// Replaces find, match, gmatch and gsub in the string table on top of the stack.
void Install(lua_State* L);

}  // namespace luapatterns
