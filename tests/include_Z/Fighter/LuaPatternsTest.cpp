// The sandbox's pattern functions give what the interpreter's own give, case by case, and charge
// their work to the budget.
#include "include_Z/Fighter/LuaPatterns.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Fighter/LuaSandbox.h"

namespace {

// Runs `expression` (its results joined into one string by a wrapper) in `L`.
std::string Evaluate(lua_State* L, const std::string& expression) {
    // The first entry is pcall's status, so 'o w' in 'hello world' gives
    // "boolean:true|number:5|number:7", and a raised error gives "boolean:false|string:" plus its
    // message. A lone nil result falls outside #r, so a search that finds nothing reads just
    // "boolean:true".
    const std::string chunk = "local r = {pcall(function() return " + expression +
                              " end)}\n"
                              "for i = 1, #r do r[i] = type(r[i]) .. ':' .. tostring(r[i]) end\n"
                              "return table.concat(r, '|')\n";
    // The inner pcall already catches errors raised by the expression; this branch takes a chunk
    // that does not compile or an error that escapes the wrapper. Each path pops the one value
    // left, so the state can be reused for the next expression.
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return "load failed: " + error;
    }
    // Lua owns the string's memory, so it is copied before the pop lets the collector reclaim it.
    std::string out = lua_tostring(L, -1);
    lua_pop(L, 1);
    return out;
}

}  // namespace

TEST(LuaPatterns, GiveWhatTheInterpretersOwnGive) {
    // Expected values are not written down: the reference state supplies them. Malformed patterns
    // belong here too, since their error messages are compared as text. An expression must not
    // return a table or function, whose printed address would differ between the states. Zero
    // bytes are written '\\0' so that Lua, not C++, decodes them; a real one would cut short the
    // chunk passed as a C string.
    const char* const expressions[] = {
        "string.find('hello world', 'o w')",
        "string.find('hello world', 'o', 6)",
        "string.find('hello', 'l', -2)",
        "string.find('hello', '', 10)",
        "string.find('hello', '', -10)",
        "string.find('a.b', '.', 1, true)",
        "string.find('abc', 'b', 1, true)",
        "string.find('abc', 'x', 1, true)",
        "string.find('abc', '')",
        "string.find('key = value', '^(%w+)%s*=%s*(%w+)$')",
        "string.find('  x', '^%s*()')",
        "string.match('hello world', '(%w+) (%w+)')",
        "string.match('2024-01-05', '(%d+)-(%d+)-(%d+)')",
        "string.match('[[x]]', '%b[]')",
        "string.match('THE (quick) fox', '%f[%a]%a+')",
        "string.match('abcabc', '(abc)%1')",
        "string.match('aaab', 'a-b')",
        "string.match('aaab', 'a*')",
        "string.match('aaab', 'a+b')",
        "string.match('b', 'a?b')",
        "string.match('x=1, y=2', '()y()')",
        "string.match('hello', '[^aeiou]+')",
        "string.match('a-b', '[a%-]+')",
        "string.match('abz', '[a-c]+')",
        "string.match('A1 b2', '%u%d')",
        "string.match('ends$', 's$')",
        "string.match('a$b', '$b')",
        "string.match('hello', '^(h)(e)(l)(l)(o)$')",
        "string.match('', '^$')",
        "string.match('abc', 'b', -1)",
        "string.match('x', '(')",
        "string.match('x', '%')",
        "string.match('x', '[a')",
        "string.match('x', '%1')",
        "string.match('x', '%b')",
        "string.match('x', '%fa')",
        "string.match('x', 'x)')",
        "string.gsub('hello world', 'o', '0')",
        "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('hello world', '%w+', '%0 %0', 1)",
        "string.gsub('abc', '', '-')",
        "string.gsub('abc', '^', '>')",
        "string.gsub('hello', 'l', {l = 'L'})",
        "string.gsub('hello', '.', {h = 1, e = false})",
        "string.gsub('hello', '(l)(l)', function(a, b) return b .. a .. '!' end)",
        "string.gsub('hello', 'x*', '-')",
        "string.gsub('abc', '%w', '%%')",
        "string.gsub('abc', '%w', '%2')",
        "string.gsub('abc', '%w', {a = {}})",
        "string.gsub('abc', 'b', 7)",
        "string.gsub('a,b,,c', ',', ';', 2)",
        "('x'):gsub('x', true)",
        "(function() local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do "
        "t[#t + 1] = k .. v end return table.concat(t, ' ') end)()",
        "(function() local t = {} for w in ('one two  three'):gmatch('%a+') do t[#t + 1] = w end "
        "return table.concat(t, ',') end)()",
        "(function() local n = 0 for w in ('abc'):gmatch('') do n = n + 1 end return n end)()",
        "(function() local t = {} for p in ('abc'):gmatch('()') do t[#t + 1] = p end "
        "return table.concat(t, ',') end)()",
        "string.find('a\\0b', '\\0', 1, true)",
        "string.find('a\\0b', 'b')",
        "string.match('\\0x', '%z')",
    };
    // The state is given this object's address, so the budget is declared first and outlives it.
    luasandbox::Budget budget;
    lua_State* sandboxed = luasandbox::NewState(&budget);
    ASSERT_NE(sandboxed, nullptr);
    lua_State* reference = luaL_newstate();
    ASSERT_NE(reference, nullptr);
    luaL_openlibs(reference);
    for (const char* expression : expressions) {
        // Only the sandboxed state is bracketed by StartCall and EndCall; the reference is a plain
        // interpreter without a budget.
        luasandbox::StartCall(sandboxed);
        const std::string got = Evaluate(sandboxed, expression);
        luasandbox::EndCall(sandboxed);
        EXPECT_EQ(got, Evaluate(reference, expression)) << expression;
    }
    lua_close(reference);
    lua_close(sandboxed);
}

// Backtracking and plain searches are charged step by step, so one call cannot outlast the
// budget; a search charges in proportion to the bytes it covers.
TEST(LuaPatterns, WorkIsChargedToTheBudget) {
    luasandbox::Budget budget;
    lua_State* L = luasandbox::NewState(&budget);
    ASSERT_NE(L, nullptr);
    // With no 'b' to find, the matcher tries every way to share the a's among the repeats. Three
    // 'a*' over 40 a's give C(44,4) = 135,751 splits across all starting points, which fits; over
    // 2000 a's they give about 670 billion, which does not.
    const struct {
        const char* expression;
        bool runsOut;
    } cases[] = {
        {"string.find(('a'):rep(40), ('a*'):rep(40) .. 'b')", true},
        {"string.match(('a'):rep(30), ('a-'):rep(30) .. 'b')", true},
        {"string.gsub(('a'):rep(2000), 'a*a*a*b', '')", true},
        {"string.find(('a'):rep(40), ('a*'):rep(3) .. 'b')", false},
        {"string.find(('x'):rep(4 * 1024 * 1024), 'y', 1, true)", false},
    };
    for (const auto& c : cases) {
        // Cases that fit follow ones that run out on the same state, so they pass only if the
        // exhausted flag is cleared between calls.
        luasandbox::StartCall(L);
        const std::string got = Evaluate(L, c.expression);
        luasandbox::EndCall(L);
        EXPECT_EQ(budget.outOfInstructions, c.runsOut) << c.expression << ": " << got;
        if (!c.runsOut) {
            // The wrapper itself runs few Lua instructions, so a count above 1000 has to include
            // work done inside the library functions.
            EXPECT_GT(budget.instructions, 1000u) << c.expression;
        }
    }
    // A four-megabyte search costs its bytes' share of the budget.
    luasandbox::StartCall(L);
    // The string is built in a call of its own and kept as a global, which separates the cost of
    // rep from that of the search below.
    ASSERT_EQ(luaL_dostring(L, "big = ('x'):rep(4 * 1024 * 1024)"), 0);
    luasandbox::EndCall(L);
    luasandbox::StartCall(L);
    // No 'y' occurs, so find must cover the whole string, and "boolean:true" alone means it
    // returned nil without an error.
    EXPECT_EQ(Evaluate(L, "big:find('y', 1, true)"), "boolean:true");
    luasandbox::EndCall(L);
    // 4u << 20 is 4,194,304 bytes; the bound is a minimum because the wrapper's own instructions
    // may add to it.
    EXPECT_GE(budget.instructions, (4u << 20) / luasandbox::kBytesPerInstruction);
    lua_close(L);
}
