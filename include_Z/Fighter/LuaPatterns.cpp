/*
 * Provides find, match, gmatch and gsub for Lua patterns through a backtracking matcher that
 * charges its work to the script's budget as it runs. A search fills a MatchState with Begin, then
 * calls Match at one start position after another, resetting level and depth before each.
 * MatchItems walks the pattern and calls Match again for captures and repeats. The state carries
 * the subject's bounds, the captures and the steps not yet charged, which ChargeRest settles
 * before results are returned.
 */
#include "include_Z/Fighter/LuaPatterns.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "include_Z/Fighter/LuaSandbox.h"

#include "morvane/poison_clock.h"

namespace luapatterns {
namespace {

constexpr char kEscape = '%';
// Find searches plainly when the pattern holds none of these. A ']' is not listed because it is
// ordinary without a '[' before it.
constexpr const char* kSpecials = "^$*+?.([%-";
// Both markers are negative, so they cannot equal the length of a closed capture, which is zero or
// more.
constexpr ptrdiff_t kUnfinished = -1;
constexpr ptrdiff_t kPosition = -2;
constexpr int kMaxCaptures = 32;
// Steps are handed to the budget in batches: charging is cheap, but not free.
constexpr uint32_t kChargeEvery = 1024;

struct Capture {
    const char* init;
    ptrdiff_t length;
};

// Plain values only: a budget error long-jumps over these frames.
struct MatchState {
    const char* subjectStart;
    const char* subjectEnd;
    lua_State* L;
    // Captures opened so far in this attempt; entries from this index on are stale and must not be
    // read.
    int level;
    int depth;
    uint32_t pendingSteps;
    Capture captures[kMaxCaptures];
};

// The count is cleared before charging because Charge may not return. With 1000 pending, 30 more
// steps make 1030, which is charged whole.
void Step(MatchState* ms, uint32_t steps = 1) {
    ms->pendingSteps += steps;
    if (ms->pendingSteps >= kChargeEvery) {
        const uint32_t pending = ms->pendingSteps;
        ms->pendingSteps = 0;
        luasandbox::Charge(ms->L, pending);
    }
}

void ChargeRest(MatchState* ms) {
    const uint32_t pending = ms->pendingSteps;
    ms->pendingSteps = 0;
    luasandbox::Charge(ms->L, pending);
}

// Where char is signed, byte 0xE9 would be -23; range comparisons and the ctype functions need
// 233.
int Byte(char c) {
    return static_cast<unsigned char>(c);
}

// Turns a digit into an index, '1' into 0. "%0" becomes -1 and is refused, as is a capture not yet
// opened or not yet closed.
int CheckCapture(MatchState* ms, int l) {
    l -= '1';
    if (l < 0 || l >= ms->level || ms->captures[l].length == kUnfinished) {
        return luaL_error(ms->L, "invalid capture index");
    }
    return l;
}

// Searches from the newest, so the innermost open capture is closed first: in "(a(b))" the first
// ')' closes index 1, the second index 0.
int CaptureToClose(MatchState* ms) {
    for (int level = ms->level - 1; level >= 0; --level) {
        if (ms->captures[level].length == kUnfinished) {
            return level;
        }
    }
    return luaL_error(ms->L, "invalid pattern capture");
}

// Returns the position just past one single-character item, where a repeat sign may stand: past
// "%a" in "%a+", past the ']' in "[0-9]*".
const char* ClassEnd(MatchState* ms, const char* p) {
    switch (*p++) {
        case kEscape:
            if (*p == '\0') {
                luaL_error(ms->L, "malformed pattern (ends with '%%')");
            }
            return p + 1;
        case '[':
            if (*p == '^') {
                ++p;
            }
            // The body runs before the ']' test, so a ']' that comes first belongs to the set, as
            // in "[]]". A '%' is skipped together with the character after it, so "%]" does not
            // end the set.
            do {
                if (*p == '\0') {
                    luaL_error(ms->L, "malformed pattern (missing ']')");
                }
                if (*(p++) == kEscape && *p != '\0') {
                    ++p;
                }
            } while (*p != ']');
            return p + 1;
        default:
            return p;
    }
}

// An upper-case letter inverts its class, so "%D" is any non-digit. Characters that name no class
// return early and stand for themselves, as "%." does for a dot.
bool MatchClass(int c, int cl) {
    bool result = false;
    switch (std::tolower(cl)) {
        case 'a':
            result = std::isalpha(c) != 0;
            break;
        case 'c':
            result = std::iscntrl(c) != 0;
            break;
        case 'd':
            result = std::isdigit(c) != 0;
            break;
        case 'l':
            result = std::islower(c) != 0;
            break;
        case 'p':
            result = std::ispunct(c) != 0;
            break;
        case 's':
            result = std::isspace(c) != 0;
            break;
        case 'u':
            result = std::isupper(c) != 0;
            break;
        case 'w':
            result = std::isalnum(c) != 0;
            break;
        case 'x':
            result = std::isxdigit(c) != 0;
            break;
        case 'z':
            result = c == 0;
            break;
        default:
            return cl == c;
    }
    return std::isupper(cl) != 0 ? !result : result;
}

// p at '[', end at its ']'.
bool MatchBracketClass(MatchState* ms, int c, const char* p, const char* end) {
    // The answer when a member matches; a leading '^' makes it false, and running out of members
    // returns its opposite.
    bool found = true;
    if (*(p + 1) == '^') {
        found = false;
        ++p;
    }
    while (++p < end) {
        Step(ms);
        if (*p == kEscape) {
            ++p;
            if (MatchClass(c, Byte(*p))) {
                return found;
            }
        } else if (*(p + 1) == '-' && p + 2 < end) {
            // p moves to the upper bound, leaving the lower at p - 2: in "[0-9]" these are '9' and
            // '0'. A '-' just before the ']' fails the p + 2 < end test and is matched as itself.
            p += 2;
            if (Byte(*(p - 2)) <= c && c <= Byte(*p)) {
                return found;
            }
        } else if (Byte(*p) == c) {
            return found;
        }
    }
    return !found;
}

// Tests for the end before reading *s; its false there is also what stops the repeat loops in
// MaxExpand and MinExpand.
bool SingleMatch(MatchState* ms, const char* s, const char* p, const char* classEnd) {
    Step(ms);
    if (s >= ms->subjectEnd) {
        return false;
    }
    const int c = Byte(*s);
    switch (*p) {
        case '.':
            return true;
        case kEscape:
            return MatchClass(c, Byte(*(p + 1)));
        case '[':
            return MatchBracketClass(ms, c, p, classEnd - 1);
        default:
            return Byte(*p) == c;
    }
}

const char* Match(MatchState* ms, const char* s, const char* p);

// p points at the two delimiters. The closing one is tested first, so equal delimiters end at the
// second occurrence. For "(a(b))" with "%b()" the depth runs 1, 2, 1, 0 and the result is just
// past the last ')'.
const char* MatchBalance(MatchState* ms, const char* s, const char* p) {
    if (*p == '\0' || *(p + 1) == '\0') {
        luaL_error(ms->L, "unbalanced pattern");
    }
    if (s >= ms->subjectEnd || *s != *p) {
        return nullptr;
    }
    const char open = *p;
    const char close = *(p + 1);
    int depth = 1;
    while (++s < ms->subjectEnd) {
        Step(ms);
        if (*s == close) {
            if (--depth == 0) {
                return s + 1;
            }
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// Takes as many characters as match, then gives them back one at a time until the rest of the
// pattern, past the sign at classEnd, fits. "%d*3" on "1233" takes 4, fails at the end, and
// succeeds with 3.
const char* MaxExpand(MatchState* ms, const char* s, const char* p, const char* classEnd) {
    ptrdiff_t i = 0;
    while (SingleMatch(ms, s + i, p, classEnd)) {
        ++i;
    }
    while (i >= 0) {
        if (const char* result = Match(ms, s + i, classEnd + 1)) {
            return result;
        }
        --i;
    }
    return nullptr;
}

// Tries the rest first and takes one more character only when that fails, so "<.->" on "<a><b>"
// ends at the first '>'.
const char* MinExpand(MatchState* ms, const char* s, const char* p, const char* classEnd) {
    for (;;) {
        if (const char* result = Match(ms, s, classEnd + 1)) {
            return result;
        }
        if (!SingleMatch(ms, s, p, classEnd)) {
            return nullptr;
        }
        ++s;
    }
}

// The capture must be in place before the rest is matched, since the rest may close it or refer to
// it. If the rest fails, lowering level drops it, and the caller can backtrack with the captures
// as they were.
const char* StartCapture(MatchState* ms, const char* s, const char* p, ptrdiff_t what) {
    if (ms->level >= kMaxCaptures) {
        luaL_error(ms->L, "too many captures");
    }
    ms->captures[ms->level].init = s;
    ms->captures[ms->level].length = what;
    ++ms->level;
    const char* result = Match(ms, s, p);
    if (result == nullptr) {
        --ms->level;
    }
    return result;
}

const char* EndCapture(MatchState* ms, const char* s, const char* p) {
    const int l = CaptureToClose(ms);
    ms->captures[l].length = s - ms->captures[l].init;
    const char* result = Match(ms, s, p);
    if (result == nullptr) {
        // Reopened so that another way through the pattern can close it at a different place.
        ms->captures[l].length = kUnfinished;
    }
    return result;
}

const char* MatchCapture(MatchState* ms, const char* s, int l) {
    l = CheckCapture(ms, l);
    const size_t length = static_cast<size_t>(ms->captures[l].length);
    // The charge grows with the capture's length because the comparison does.
    Step(ms, static_cast<uint32_t>(1 + length / luasandbox::kBytesPerInstruction));
    if (static_cast<size_t>(ms->subjectEnd - s) >= length &&
        std::memcmp(ms->captures[l].init, s, length) == 0) {
        return s + length;
    }
    return nullptr;
}

// The pattern ends at its first zero byte, as the interpreter's own matcher reads it.
const char* MatchItems(MatchState* ms, const char* s, const char* p) {
    // Items that leave no choice advance s and p in this loop; Match is called again only for
    // captures, repeats and '?', which may have to backtrack.
    for (;;) {
        Step(ms);
        switch (*p) {
            case '(':
                if (*(p + 1) == ')') {
                    return StartCapture(ms, s, p + 2, kPosition);
                }
                return StartCapture(ms, s, p + 1, kUnfinished);
            case ')':
                return EndCapture(ms, s, p + 1);
            case '\0':
                return s;
            case kEscape:
                if (*(p + 1) == 'b') {
                    s = MatchBalance(ms, s, p + 2);
                    if (s == nullptr) {
                        return nullptr;
                    }
                    p += 4;
                    continue;
                }
                if (*(p + 1) == 'f') {
                    p += 2;
                    if (*p != '[') {
                        luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                    }
                    const char* classEnd = ClassEnd(ms, p);
                    // Positions outside the subject count as a zero byte. "%f[%w]" matches,
                    // without consuming anything, where the previous byte is outside the set and
                    // the current one inside, as before the "b" of "a b". The previous byte is
                    // found even when the search began at s.
                    const int previous = s == ms->subjectStart ? 0 : Byte(*(s - 1));
                    const int current = s < ms->subjectEnd ? Byte(*s) : 0;
                    if (MatchBracketClass(ms, previous, p, classEnd - 1) ||
                        !MatchBracketClass(ms, current, p, classEnd - 1)) {
                        return nullptr;
                    }
                    p = classEnd;
                    continue;
                }
                if (std::isdigit(Byte(*(p + 1))) != 0) {
                    s = MatchCapture(ms, s, Byte(*(p + 1)));
                    if (s == nullptr) {
                        return nullptr;
                    }
                    p += 2;
                    continue;
                }
                break;
            case '$':
                // '$' is an anchor only as the pattern's last character; elsewhere it is matched
                // as itself below.
                if (*(p + 1) == '\0') {
                    return s == ms->subjectEnd ? s : nullptr;
                }
                break;
            default:
                break;
        }
        const char* classEnd = ClassEnd(ms, p);
        const bool matched = SingleMatch(ms, s, p, classEnd);
        switch (*classEnd) {
            case '?':
                if (matched) {
                    // Tried with the character first; if the rest cannot match after it, the loop
                    // goes on with s unchanged, as if the character were absent.
                    if (const char* result = Match(ms, s + 1, classEnd + 1)) {
                        return result;
                    }
                }
                p = classEnd + 1;
                continue;
            case '*':
                return MaxExpand(ms, s, p, classEnd);
            case '+':
                // One character is already matched, so zero or more may follow it.
                return matched ? MaxExpand(ms, s + 1, p, classEnd) : nullptr;
            case '-':
                return MinExpand(ms, s, p, classEnd);
            default:
                if (!matched) {
                    return nullptr;
                }
                ++s;
                p = classEnd;
                continue;
        }
    }
}

const char* Match(MatchState* ms, const char* s, const char* p) {
    // Counts nested Match calls, not their total, since it is lowered on return; the cap bounds
    // how much C stack a pattern can use.
    if (++ms->depth > kMaxMatchDepth) {
        luaL_error(ms->L, "pattern too complex");
    }
    const char* result = MatchItems(ms, s, p);
    --ms->depth;
    return result;
}

void Begin(MatchState* ms, lua_State* L, const char* s, size_t length) {
    ms->L = L;
    ms->subjectStart = s;
    ms->subjectEnd = s + length;
    ms->level = 0;
    ms->depth = 0;
    ms->pendingSteps = 0;
}

// Index 0 without any captures stands for the whole match, s to e. A position capture is pushed as
// a one-based number, not as text.
void PushOneCapture(MatchState* ms, int i, const char* s, const char* e) {
    if (i >= ms->level) {
        if (i != 0) {
            luaL_error(ms->L, "invalid capture index");
        }
        lua_pushlstring(ms->L, s, static_cast<size_t>(e - s));
        return;
    }
    const ptrdiff_t length = ms->captures[i].length;
    if (length == kUnfinished) {
        luaL_error(ms->L, "unfinished capture");
    }
    if (length == kPosition) {
        lua_pushinteger(ms->L, ms->captures[i].init - ms->subjectStart + 1);
    } else {
        lua_pushlstring(ms->L, ms->captures[i].init, static_cast<size_t>(length));
    }
}

// A null s means the whole match is not wanted as a value: find passes it after pushing the
// positions itself, so a pattern without captures adds nothing. Up to 32 values may be pushed,
// hence the stack check.
int PushCaptures(MatchState* ms, const char* s, const char* e) {
    const int levels = (ms->level == 0 && s != nullptr) ? 1 : ms->level;
    luaL_checkstack(ms->L, levels, "too many captures");
    for (int i = 0; i < levels; ++i) {
        PushOneCapture(ms, i, s, e);
    }
    return levels;
}

// The matcher's recursion is at most one level per pattern character.
void CheckPatternLength(lua_State* L, size_t length) {
    if (length > luasandbox::kMaxPatternLength) {
        luaL_error(L, "pattern too long (%d characters at most)",
                   static_cast<int>(luasandbox::kMaxPatternLength));
    }
}

// Negative positions count back from the end: in 5 bytes, -1 becomes 5, while -7 becomes -1 and is
// raised to 0.
ptrdiff_t RelativePosition(ptrdiff_t position, size_t length) {
    if (position < 0) {
        position += static_cast<ptrdiff_t>(length) + 1;
    }
    return position >= 0 ? position : 0;
}

// A plain search, its scanned bytes and compared candidates charged as it goes.
const char* PlainFind(MatchState* ms, const char* s, size_t length, const char* needle,
                      size_t needleLength) {
    if (needleLength == 0) {
        return s;
    }
    if (needleLength > length) {
        return nullptr;
    }
    // One past the last start where the needle still fits: 10 bytes and a needle of 3 leave 8
    // starts.
    const char* const end = s + (length - needleLength) + 1;
    const uint32_t perCandidate =
        static_cast<uint32_t>(1 + needleLength / luasandbox::kBytesPerInstruction);
    while (s < end) {
        const size_t window = static_cast<size_t>(end - s);
        // At most 4096 bytes go to each memchr, so a long search without hits is charged along the
        // way.
        const size_t scan = window < 4096 ? window : 4096;
        const void* hit = std::memchr(s, needle[0], scan);
        if (hit == nullptr) {
            Step(ms, static_cast<uint32_t>(1 + scan / luasandbox::kBytesPerInstruction));
            s += scan;
            continue;
        }
        const char* candidate = static_cast<const char*>(hit);
        Step(ms, static_cast<uint32_t>(1 + static_cast<size_t>(candidate - s) /
                                               luasandbox::kBytesPerInstruction));
        Step(ms, perCandidate);
        if (std::memcmp(candidate + 1, needle + 1, needleLength - 1) == 0) {
            return candidate;
        }
        s = candidate + 1;
    }
    return nullptr;
}

int FindOrMatch(lua_State* L, bool find) {
    size_t length = 0;
    size_t patternLength = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checklstring(L, 2, &patternLength);
    // Zero-based from here: -3 in 5 bytes becomes 3, then 2. A start past the end is pulled back
    // to the end, where an empty pattern still matches.
    ptrdiff_t init = RelativePosition(luaL_optinteger(L, 3, 1), length) - 1;
    if (init < 0) {
        init = 0;
    } else if (static_cast<size_t>(init) > length) {
        init = static_cast<ptrdiff_t>(length);
    }
    MatchState ms;
    Begin(&ms, L, s, length);
    if (find && (lua_toboolean(L, 4) != 0 || std::strpbrk(p, kSpecials) == nullptr)) {
        const char* at =
            PlainFind(&ms, s + init, length - static_cast<size_t>(init), p, patternLength);
        ChargeRest(&ms);
        if (at != nullptr) {
            lua_pushinteger(L, at - s + 1);
            lua_pushinteger(L, at - s + static_cast<ptrdiff_t>(patternLength));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }
    CheckPatternLength(L, patternLength);
    const bool anchor = *p == '^';
    if (anchor) {
        ++p;
    }
    const char* start = s + init;
    // The end of the subject is itself a start position, so a pattern that can match nothing may
    // succeed there. An anchored pattern gets a single attempt.
    do {
        ms.level = 0;
        ms.depth = 0;
        if (const char* end = Match(&ms, start, p)) {
            ChargeRest(&ms);
            if (find) {
                // Both numbers are one-based and the end is inclusive: "l+" in "hello" spans
                // offsets 2 to 4 and gives 3 and 4.
                lua_pushinteger(L, start - s + 1);
                lua_pushinteger(L, end - s);
                return PushCaptures(&ms, nullptr, nullptr) + 2;
            }
            return PushCaptures(&ms, start, end);
        }
    } while (start++ < ms.subjectEnd && !anchor);
    ChargeRest(&ms);
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L) {
    return FindOrMatch(L, true);
}

int MatchFunction(lua_State* L) {
    return FindOrMatch(L, false);
}

// The upvalues are the subject, the pattern and the offset where the next search starts. A leading
// '^' is not stripped here, so it matches a literal '^'.
int GmatchStep(lua_State* L) {
    size_t length = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char* p = lua_tostring(L, lua_upvalueindex(2));
    MatchState ms;
    Begin(&ms, L, s, length);
    for (const char* src = s + lua_tointeger(L, lua_upvalueindex(3)); src <= ms.subjectEnd; ++src) {
        ms.level = 0;
        ms.depth = 0;
        if (const char* e = Match(&ms, src, p)) {
            ChargeRest(&ms);
            lua_Integer next = e - s;
            // An empty match moves the next search one byte on, or the same match would be found
            // again without end.
            if (e == src) {
                ++next;
            }
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(&ms, src, e);
        }
    }
    ChargeRest(&ms);
    return 0;
}

int Gmatch(lua_State* L) {
    size_t patternLength = 0;
    luaL_checkstring(L, 1);
    luaL_checklstring(L, 2, &patternLength);
    CheckPatternLength(L, patternLength);
    // Drops extra arguments, so the closure takes exactly the subject, the pattern and the offset.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, GmatchStep, 3);
    return 1;
}

// After '%', 0 stands for the whole match, 1 to 9 for a capture, and another character for itself.
// With "(%w)=(%w)" on "k=v", the replacement "%2 %1" adds "v k".
void AddString(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
    size_t length = 0;
    const char* replacement = lua_tolstring(ms->L, 3, &length);
    Step(ms, static_cast<uint32_t>(1 + length / luasandbox::kBytesPerInstruction));
    for (size_t i = 0; i < length; ++i) {
        if (replacement[i] != kEscape) {
            luaL_addchar(b, replacement[i]);
            continue;
        }
        ++i;
        if (std::isdigit(Byte(replacement[i])) == 0) {
            luaL_addchar(b, replacement[i]);
        } else if (replacement[i] == '0') {
            Step(ms, static_cast<uint32_t>(1 + static_cast<size_t>(e - s) /
                                                   luasandbox::kBytesPerInstruction));
            luaL_addlstring(b, s, static_cast<size_t>(e - s));
        } else {
            PushOneCapture(ms, replacement[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

void AddValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
    lua_State* L = ms->L;
    switch (lua_type(L, 3)) {
        case LUA_TNUMBER:
        case LUA_TSTRING:
            AddString(ms, b, s, e);
            return;
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int n = PushCaptures(ms, s, e);
            lua_call(L, n, 1);
            break;
        }
        case LUA_TTABLE:
            PushOneCapture(ms, 0, s, e);
            lua_gettable(L, 3);
            break;
        default:
            break;
    }
    // A nil or false result keeps the matched text. A function has received all captures, while a
    // table was looked up by the first one, or by the whole match if there are none.
    if (lua_toboolean(L, -1) == 0) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
    } else if (lua_isstring(L, -1) == 0) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

int Gsub(lua_State* L) {
    size_t length = 0;
    size_t patternLength = 0;
    const char* src = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checklstring(L, 2, &patternLength);
    const int replacementType = lua_type(L, 3);
    // The default limit is the number of start positions, length + 1, so it cuts no replacement
    // short.
    const lua_Integer most = luaL_optinteger(L, 4, static_cast<lua_Integer>(length) + 1);
    luaL_argcheck(L,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                      replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    CheckPatternLength(L, patternLength);
    const bool anchor = *p == '^';
    if (anchor) {
        ++p;
    }
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    MatchState ms;
    Begin(&ms, L, src, length);
    lua_Integer n = 0;
    while (n < most) {
        ms.level = 0;
        ms.depth = 0;
        const char* e = Match(&ms, src, p);
        if (e != nullptr) {
            ++n;
            AddValue(&ms, &b, src, e);
        }
        // A non-empty match resumes at its end. After an empty match or none, one byte is copied
        // and skipped, so the loop moves forward. An empty pattern on "abc" with "-" gives
        // "-a-b-c-" and a count of 4, the last match being at the end, where the loop stops.
        if (e != nullptr && e > src) {
            src = e;
        } else if (src < ms.subjectEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor) {
            break;
        }
    }
    const size_t rest = static_cast<size_t>(ms.subjectEnd - src);
    Step(&ms, static_cast<uint32_t>(1 + rest / luasandbox::kBytesPerInstruction));
    ChargeRest(&ms);
    luaL_addlstring(&b, src, rest);
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}

}  // namespace

// The table to fill must be on top of the stack and is left there; fields with the same names are
// replaced.
void Install(lua_State* L) {
    const struct {
        const char* name;
        lua_CFunction function;
    } functions[] = {
        {"find", Find},
        {"match", MatchFunction},
        {"gmatch", Gmatch},
        {"gsub", Gsub},
    };
    for (const auto& f : functions) {
        lua_pushcfunction(L, f.function);
        lua_setfield(L, -2, f.name);
    }
}

}  // namespace luapatterns
