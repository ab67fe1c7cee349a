// Fight objects, queued inputs and the slot-name table as scripts see them.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/SlotNames.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/LuaBindingApi.h"
#include "include_Z/Fighter/LuaBindingObjects.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteHandle.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

namespace {

// Slots the Lua slot table leaves unnamed; slot 0 is "NUMFRAMESINSTATE" there.
constexpr int kSlotsNotInLua[] = {19,  21,  40,  41,  42,  43,  44,  45,  46,  73,  74,
                                  75,  76,  80,  81,  82,  88,  90,  92,  110, 119, 120,
                                  121, 122, 123, 130, 137, 140, 141, 145, 148, 149};

bool NamedInLua(int slot) {
    return std::find(std::begin(kSlotsNotInLua), std::end(kSlotsNotInLua), slot) ==
           std::end(kSlotsNotInLua);
}

// A kept input: the controller and the queue generation its front belonged to.
struct InputRef {
    AIController* controller;
    // Copied from the controller when the object is pushed; CheckInput refuses the object once the
    // controller's own generation differs.
    uint32_t generation;
};

// Resolves the handle afresh on each call. luaL_argerror does not return, so callers get a
// non-null pointer and need no check of their own.
ZSprite* CheckSprite(lua_State* L, int arg) {
    auto* h = static_cast<ZSpriteHandle*>(luaL_checkudata(L, arg, "ZSprite"));
    ZSprite* s = h->Get();
    if (s == nullptr) {
        luaL_argerror(L, arg, "Character expected");
    }
    return s;
}

ZInput* CheckInput(lua_State* L, int arg) {
    auto* ref = static_cast<InputRef*>(luaL_checkudata(L, arg, "ZInput"));
    // A null controller gives a null input, and the test below stops there before it reads the
    // generation through the controller.
    ZInput* in = ref->controller != nullptr ? ref->controller->GetNextInput() : nullptr;
    if (in == nullptr || ref->controller->GetQueueGeneration() != ref->generation) {
        luaL_argerror(L, arg, "ZInput expected");
    }
    return in;
}

// The slot number of an upper-cased name (registry "slots"), or -1.
int LookupSlot(lua_State* L, const std::string& upper) {
    // An unknown name reads as nil, which is not a number, and gives -1. Both pushed values are
    // popped, so the caller's stack is as it was.
    lua_getfield(L, LUA_REGISTRYINDEX, "slots");
    lua_getfield(L, -1, upper.c_str());
    const int slot = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : -1;
    lua_pop(L, 2);
    return slot;
}

std::string Upper(const char* text, size_t limit) {
    std::string out;
    for (size_t i = 0; text[i] != '\0' && i < limit; ++i) {
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    }
    return out;
}

// Resolves a key in a fixed order: the "flag" prefix with its number, then a method in the
// metatable, then a slot name with an optional "default" prefix. Prefixes and slot names ignore
// case, method names do not. For example, "flag3" pushes flag 3 as a boolean, and "default"
// followed by a slot name pushes that slot's default value as a number.
int SpriteIndex(lua_State* L) {
    ZSprite* s = CheckSprite(L, 1);
    if (lua_type(L, 2) != LUA_TSTRING && lua_type(L, 2) != LUA_TNUMBER) {
        return luaL_error(L, "Tried to read from an unsupported slot: %s",
                          lua_typename(L, lua_type(L, 2)));
    }
    const char* key = lua_tostring(L, 2);
    if (strncasecmp(key, "flag", 4) == 0) {
        const long n = std::strtol(key + 4, nullptr, 10);
        if (n < 0 || n >= SlotValueHolder::kNumFlags) {
            return luaL_error(L, "Tried to read from an unsupported flag: %s", key);
        }
        lua_pushboolean(L, s->mSlots.GetCurrentValueOfFlag(static_cast<int>(n)));
        return 1;
    }
    const bool wantDefault = strncasecmp(key, "default", 7) == 0;
    const char* name = wantDefault ? key + 7 : key;
    luaL_getmetatable(L, "ZSprite");
    // Because __index is a function, Lua does not search the metatable by itself, so methods are
    // looked up here. The whole key is used: a "default" prefix is not stripped for methods.
    lua_getfield(L, -1, key);
    if (!lua_isnil(L, -1)) {
        return 1;
    }
    lua_pop(L, 2);
    int slot = -1;
    {
        // The string lives only in this block: lua_pushfstring copies its text into Lua, and it is
        // destroyed before the error is raised below. Names are cut to 31 characters for the
        // lookup.
        const std::string upper = Upper(name, 31);
        slot = LookupSlot(L, upper);
        if (slot < 0) {
            lua_pushfstring(L, "Tried to read from an unsupported slot: %s", upper.c_str());
        }
    }
    if (slot < 0) {
        return luaapi::RaisePushedError(L);
    }
    lua_pushnumber(
        L, wantDefault ? s->mSlots.GetDefaultValueOf(slot) : s->mSlots.GetCurrentValueOf(slot));
    return 1;
}

// Writes go to slots alone; "flag" and "default" prefixes get no special treatment and are looked
// up as part of the name. The temporary upper-cased string is gone at the end of its statement,
// before either later check can raise.
int SpriteNewIndex(lua_State* L) {
    ZSprite* s = CheckSprite(L, 1);
    const char* key = luaL_checkstring(L, 2);
    const int slot = LookupSlot(L, Upper(key, std::strlen(key)));
    if (slot < 0) {
        return luaL_error(L, "Attempted to write to unsupported slot: %s", key);
    }
    s->mSlots.SetCurrentValueOf(slot, static_cast<float>(luaL_checknumber(L, 3)));
    return 0;
}

// Each push makes a new userdata, so two objects for one sprite differ by identity; comparing the
// resolved pointers makes them equal. A stale operand raises an error instead of comparing
// unequal.
int SpriteEq(lua_State* L) {
    lua_pushboolean(L, CheckSprite(L, 1) == CheckSprite(L, 2));
    return 1;
}

// Light userdata compares by address, so two refs of one sprite are the same table key, which two
// separate "ZSprite" objects are not.
int SpriteRef(lua_State* L) {
    lua_pushlightuserdata(L, CheckSprite(L, 1));
    return 1;
}

// Arguments from the second on are tag names, compared by their DJB2 hash. A null state matches
// nothing, yet each argument is still checked to be text.
int CountTagMatches(lua_State* L, const SpriteState* state) {
    int matches = 0;
    for (int i = 2; i <= lua_gettop(L); ++i) {
        const uint32_t h = DJB2Hash(luaL_checkstring(L, i), 5381u);
        if (state != nullptr && ZSprite::StateHasTag(state, h)) {
            ++matches;
        }
    }
    return matches;
}

// True when every named tag is present: with two tags the stack top is 3, so 2 matches are needed.
// With no tags the test is 0 == 0, which is true.
int SpriteHasTag(lua_State* L) {
    ZSprite* s = CheckSprite(L, 1);
    lua_pushboolean(L, CountTagMatches(L, s->mState) == lua_gettop(L) - 1);
    return 1;
}

int SpriteHasAssistTag(lua_State* L) {
    ZSprite* s = CheckSprite(L, 1);
    lua_pushboolean(L, CountTagMatches(L, s->GetAssistState()) == lua_gettop(L) - 1);
    return 1;
}

int SpriteGetLastAttacker(lua_State* L) {
    luaobj::PushZSprite(L, CheckSprite(L, 1)->GetAttacker());
    return 1;
}

int SpriteAddForbiddenTag(lua_State* L) {
    ZSprite* s = CheckSprite(L, 1);
    for (int i = 2; i <= lua_gettop(L); ++i) {
        // Adding, removing and querying must hash with the same seed, 5381, or an added tag could
        // not be found again.
        s->AddForbiddenTag(DJB2Hash(luaL_checkstring(L, i), 5381u));
    }
    return 0;
}

int SpriteRemoveForbiddenTag(lua_State* L) {
    CheckSprite(L, 1)->RemoveForbiddenTag(DJB2Hash(luaL_checkstring(L, 2), 5381u));
    return 0;
}

int SpriteClearForbiddenTags(lua_State* L) {
    CheckSprite(L, 1)->ClearForbiddenTags();
    return 0;
}

int SpriteHasForbiddenTag(lua_State* L) {
    ZSprite* s = CheckSprite(L, 1);
    lua_pushboolean(L, s->HasForbiddenTag(DJB2Hash(luaL_checkstring(L, 2), 5381u)));
    return 1;
}

int SpriteBlockingAllowed(lua_State* L) {
    ZSprite* s = CheckSprite(L, 1);
    if (lua_isnoneornil(L, 2)) {
        lua_pushboolean(L, s->GetBlockingAllowed());
        return 1;
    }
    // Strict about the type because lua_toboolean would count 0 and any string as true.
    if (!lua_isboolean(L, 2)) {
        return luaL_typerror(L, 2, "boolean or nil");
    }
    s->SetBlockingAllowed(lua_toboolean(L, 2) != 0);
    return 0;
}

// Scans the current list for sprites whose mLeader is this one's mIndex, leaving out the sprite
// itself and those ended or released. Without a current list the result is an empty table, not
// nil.
int SpriteGetChildren(lua_State* L) {
    ZSprite* s = CheckSprite(L, 1);
    lua_newtable(L);
    ZSpriteListManager* list = ZSpriteListManager::Current();
    int n = 0;
    for (unsigned i = 0; list != nullptr && i < list->size(); ++i) {
        ZSprite& other = (*list)[i];
        if (&other != s && !other.mEnded && !other.mReleased && other.mLeader == s->mIndex) {
            luaobj::PushZSprite(L, &other);
            lua_rawseti(L, -2, ++n);
        }
    }
    return 1;
}

int SpriteGetHitInfo(lua_State* L) {
    static const char* const kHitTypeNames[] = {"none", "high", "low", "mid", "grab"};
    const HitInfo* hit = CheckSprite(L, 1)->mCurrentHit;
    if (hit == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    lua_newtable(L);
    lua_pushinteger(L, static_cast<int>(hit->HITSTUN));
    lua_setfield(L, -2, "hitstun");
    // The type's low bits name it; the higher ones are modifiers (always, projectile).
    const unsigned type = hit->TYPE & 0x0Fu;
    // A TYPE of 0x13, for instance, masks to 3 and reads "mid"; masked values 5 to 15 have no name
    // here and read "none".
    lua_pushstring(L, type < 5 ? kHitTypeNames[type] : "none");
    lua_setfield(L, -2, "hittype");
    lua_pushlightuserdata(L, const_cast<HitInfo*>(hit));
    lua_setfield(L, -2, "ref");
    return 1;
}

// Button, state and direction names, matched over the length of the listed name.
struct NamedValue {
    const char* name;
    int value;
};
const NamedValue kButtons[] = {{"jab", 0},    {"lp", 0}, {"wp", 0},    {"strong", 1}, {"mp", 1},
                               {"fierce", 2}, {"hp", 2}, {"short", 3}, {"lk", 3},     {"wk", 3},
                               {"fwd", 4},    {"mk", 4}, {"rh", 5},    {"hk", 5}};
const NamedValue kStates[] = {{"pressed", 0}, {"released", 1}, {"down", 3}, {"up", 4}, {"any", 10}};
// CheckNamed takes the first listed name that begins the text, so the two-letter diagonals must
// come before the single letters: with "u" listed first, "uf" would give 6 instead of 7.
const NamedValue kDirections[] = {{"uf", 7}, {"ub", 5}, {"db", 3}, {"df", 1}, {"u", 6},
                                  {"d", 2},  {"f", 0},  {"b", 4},  {"n", 8},  {"x", 9}};
// Indexed by direction value, the inverse of kDirections; the two must change together.
const char* const kDirectionNames[] = {"f", "df", "d", "db", "b", "ub", "u", "uf", "n", "x"};

// Ignores case and whatever follows the listed name, so "down" as a direction matches "d" and
// gives 2. Numbers are converted to text first. Without a match it raises an error, so callers
// only see listed values.
template <size_t N>
int CheckNamed(lua_State* L, int arg, const NamedValue (&table)[N], const char* message) {
    if (lua_type(L, arg) == LUA_TSTRING || lua_type(L, arg) == LUA_TNUMBER) {
        const char* text = lua_tostring(L, arg);
        for (const NamedValue& v : table) {
            if (strncasecmp(text, v.name, std::strlen(v.name)) == 0) {
                return v.value;
            }
        }
    }
    return luaL_argerror(L, arg, message);
}

int InputButton(lua_State* L) {
    ZInput* in = CheckInput(L, 1);
    const int n = lua_gettop(L);
    if (n != 2 && n != 3) {
        return luaL_error(
            L, "Unsupported number of arguments (%d) for reading or writing button state", n);
    }
    const int button = CheckNamed(L, 2, kButtons, "Unrecognized button name.");
    if (n == 3) {
        in->SetButton(button, CheckNamed(L, 3, kStates, "Unrecognized button state."));
        in->FillInPK();
        return 0;
    }
    // Searches the write table by value to name the state; a value it does not list, such as 2,
    // reads "?".
    for (const NamedValue& v : kStates) {
        if (v.value == in->GetButton(button)) {
            lua_pushstring(L, v.name);
            return 1;
        }
    }
    lua_pushstring(L, "?");
    return 1;
}

int InputDirection(lua_State* L) {
    ZInput* in = CheckInput(L, 1);
    const int n = lua_gettop(L);
    if (n == 1) {
        const int dir = in->GetDir();
        // Keeps the index within the ten entries of kDirectionNames.
        if (dir < 0 || dir > 9) {
            lua_pushnil(L);
        } else {
            lua_pushstring(L, kDirectionNames[dir]);
        }
        return 1;
    }
    if (n != 2) {
        return luaL_error(
            L, "Unsupported number of arguments (%d) for reading or writing direction", n);
    }
    in->SetDir(CheckNamed(L, 2, kDirections, "Unrecognized direction."));
    return 0;
}

const luaL_Reg kSpriteMethods[] = {
    {"__index", SpriteIndex},
    {"__newindex", SpriteNewIndex},
    {"__eq", SpriteEq},
    {"ref", SpriteRef},
    {"hasTag", SpriteHasTag},
    {"hasAssistTag", SpriteHasAssistTag},
    {"getLastAttacker", SpriteGetLastAttacker},
    {"addForbiddenTag", SpriteAddForbiddenTag},
    {"removeForbiddenTag", SpriteRemoveForbiddenTag},
    {"clearForbiddenTags", SpriteClearForbiddenTags},
    {"hasForbiddenTag", SpriteHasForbiddenTag},
    {"blockingAllowed", SpriteBlockingAllowed},
    {"getChildren", SpriteGetChildren},
    {"getHitInfo", SpriteGetHitInfo},
    {nullptr, nullptr},
};

const luaL_Reg kInputMethods[] = {
    {"button", InputButton},
    {"direction", InputDirection},
    {nullptr, nullptr},
};

}  // namespace

namespace luaobj {

void PushZSprite(lua_State* L, const ZSprite* s) {
    ZSpriteHandle handle(s);
    if (s == nullptr || handle.Get() == nullptr) {
        lua_pushnil(L);
        return;
    }
    // Lua owns this raw memory, so the handle is copy-constructed in place; the metatable set next
    // is what lets CheckSprite accept the object.
    void* block = lua_newuserdata(L, sizeof(ZSpriteHandle));
    new (block) ZSpriteHandle(handle);
    luaL_getmetatable(L, "ZSprite");
    lua_setmetatable(L, -2);
}

void PushZInput(lua_State* L, AIController* c) {
    if (c == nullptr || c->GetNextInput() == nullptr) {
        lua_pushnil(L);
        return;
    }
    void* block = lua_newuserdata(L, sizeof(InputRef));
    new (block) InputRef{c, c->GetQueueGeneration()};
    luaL_getmetatable(L, "ZInput");
    lua_setmetatable(L, -2);
}

}  // namespace luaobj

namespace luaapi {

void RegisterObjects(lua_State* L) {
    luaL_newmetatable(L, "ZSprite");
    luaL_register(L, nullptr, kSpriteMethods);
    lua_pop(L, 1);
    luaL_newmetatable(L, "ZInput");
    luaL_register(L, nullptr, kInputMethods);
    // "ZInput" offers nothing but methods, so its metatable serves as its own __index; "ZSprite"
    // needs a function there to read slots and flags.
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    lua_newtable(L);
    for (const SlotNames::Entry& n : SlotNames::kTable) {
        if (NamedInLua(n.value)) {
            lua_pushinteger(L, n.value);
            lua_setfield(L, -2, n.value == 0 ? "NUMFRAMESINSTATE" : n.name);
        }
    }
    for (int i = 0; i <= 8; ++i) {
        // SLOT0 to SLOT8 stand for slots 163 to 171. The key is upper case because lookups pass
        // upper-cased names.
        lua_pushinteger(L, 163 + i);
        lua_setfield(L, -2, ("SLOT" + std::to_string(i)).c_str());
    }
    lua_setfield(L, LUA_REGISTRYINDEX, "slots");
}

}  // namespace luaapi
