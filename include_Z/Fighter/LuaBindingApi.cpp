// Global functions and the ui table that game scripts see.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/AIControllerHost.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/LuaBindingApi.h"
#include "include_Z/Fighter/LuaBindingObjects.h"
#include "include_Z/Fighter/ScriptUIHost.h"
#include "include_Z/Fighter/ZSprite.h"
#include "render/Color32BGRA.h"
#include "render/DebugDraw.h"
#include "system/DJB2Hash.h"
#include "system/OptionsContainer.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

// Reads the pointer that LuaBinding::Init stored under "aic"; it is null when Init was given no
// controller, so callers test it or go through CheckedController. The stack is left as it was
// found.
AIController* Controller(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, "aic");
    auto* c = static_cast<AIController*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return c;
}

// For calls that cannot go on without a controller: luaL_error does not return, so the dereference
// below is reached only with a non-null pointer.
AIController& CheckedController(lua_State* L) {
    AIController* c = Controller(L);
    if (c == nullptr) {
        luaL_error(L, "Couldn't get AIController\n");
    }
    return *c;
}

// The text print writes for one value.
std::string ValueText(lua_State* L, int i) {
    // Tests the exact type, so nil, tables and functions fall through to their type name below
    // instead of giving a null text.
    if (lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER) {
        size_t length = 0;
        const char* text = lua_tolstring(L, i, &length);
        return std::string(text, length);
    }
    if (lua_isboolean(L, i)) {
        return lua_toboolean(L, i) ? "true" : "false";
    }
    return lua_typename(L, lua_type(L, i));
}

// One value is printed with the "Lua: " prefix; several are joined on one line without it, so
// print(1, true, nil) gives "1, true, nil". No arguments print nothing.
int Print(lua_State* L) {
    const int n = lua_gettop(L);
    if (n == 1) {
        ZOutputFunc("Lua: %s\n", ValueText(L, 1).c_str());
    } else if (n > 1) {
        std::string text;
        for (int i = 1; i <= n; ++i) {
            if (i > 1) {
                text += ", ";
            }
            text += ValueText(L, i);
        }
        ZOutputFunc("%s\n", text.c_str());
    }
    return 0;
}

// Settop pads a missing argument with nil, so setInit() with no argument unregisters the function.
// The value's type is not checked here: CallRegistered runs the entry only if it is a function. A
// later call replaces the earlier one.
int SetRegistered(lua_State* L, const char* key) {
    lua_settop(L, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
    return 0;
}

int SetInit(lua_State* L) {
    return SetRegistered(L, "init");
}

int SetUpdate(lua_State* L) {
    return SetRegistered(L, "update");
}

// Takes one name or a table of names. Numbers pass lua_isstring too and are loaded by their text;
// other values are skipped without an error.
int LoadSequence(lua_State* L) {
    AIController* c = Controller(L);
    if (c == nullptr) {
        return 0;
    }
    if (lua_istable(L, 1)) {
        lua_pushnil(L);
        while (lua_next(L, 1) != 0) {
            // Only the value is converted: the key stays as it is for lua_next.
            if (lua_isstring(L, -1)) {
                lua_pushvalue(L, -1);
                c->loadSequence(lua_tostring(L, -1));
                lua_pop(L, 1);
            }
            // Drops the value but leaves the key on top, which lua_next needs to find the
            // following entry.
            lua_pop(L, 1);
        }
    } else if (lua_isstring(L, 1)) {
        c->loadSequence(lua_tostring(L, 1));
    }
    return 0;
}

int PlaySequence(lua_State* L) {
    AIController* c = Controller(L);
    if (c != nullptr && lua_isstring(L, 1)) {
        c->playSequence(lua_tostring(L, 1));
    }
    return 0;
}

int DoMotion(lua_State* L) {
    AIController* c = Controller(L);
    if (c != nullptr && lua_isstring(L, 1)) {
        bool failed = false;
        {
            // The std::string lives only in this inner block: lua_pushfstring copies its text into
            // a Lua string, and the error is raised after the block, because lua_error may jump
            // out without running destructors.
            std::string error;
            failed = !c->DoMotion(lua_tostring(L, 1), &error);
            if (failed) {
                lua_pushfstring(L, "Bad motion text \"%s\": %s", lua_tostring(L, 1), error.c_str());
            }
        }
        if (failed) {
            return luaapi::RaisePushedError(L);
        }
    }
    return 0;
}

// Builds one input from a direction and any number of buttons. It is queued only after every
// argument has passed its check, so a bad button leaves the queue unchanged.
int AddInput(lua_State* L) {
    AIController& c = CheckedController(L);
    // Tested before the arguments are read, so a full queue is the error reported even when they
    // are bad too. This bounds what a looping script can queue.
    if (c.GetQueueSize() >= AIController::kMaxQueuedInputs) {
        return luaL_error(L, "addInput: the input queue is full (%d inputs)",
                          static_cast<int>(AIController::kMaxQueuedInputs));
    }
    const int dir = static_cast<int>(luaL_checkinteger(L, 1));
    if (dir < 0 || dir > ZInput::kDirAny) {
        return luaL_argerror(L, 1, "direction out of range");
    }
    ZInput input(dir, false);
    // Buttons start at argument 2, and valid numbers run from 0 to kNumButtons - 1. With no
    // buttons the input is a direction alone.
    for (int i = 2; i <= lua_gettop(L); ++i) {
        const int button = static_cast<int>(luaL_checkinteger(L, i));
        if (button < 0 || button >= ZInput::kNumButtons) {
            return luaL_argerror(L, i, "button out of range");
        }
        input.SetButton(button, ZInput::kPressed);
    }
    input.MakeAICompatible();
    c.AddInput(input);
    return 0;
}

int SequenceComplete(lua_State* L) {
    AIController& c = CheckedController(L);
    const float v = c.Holder().GetCurrentValueOf(AIController::kSlotSequenceComplete);
    // The slot holds a float that is truncated first, so 1.0 reads as true while 0.5 reads as
    // false.
    lua_pushboolean(L, static_cast<int>(v) != 0);
    return 1;
}

// Also serves as math.random: UseTheFightsRandomSequence copies this global into the math table,
// so it must be registered before that runs. Both names draw from the fight's AI generator.
int Random(lua_State* L) {
    ZRNG& rng = FightGlobals::AIRandom();
    switch (lua_gettop(L)) {
        case 0:
            lua_pushnumber(L, rng.FRange(0.0f, 1.0f));
            return 1;
        case 1: {
            const int n = static_cast<int>(luaL_checkinteger(L, 1));
            // The draw starts at 0 and is shifted up by one: random(6) calls IRange(0, 6) and adds
            // 1 to the result.
            lua_pushinteger(L, rng.IRange(0, n) + 1);
            return 1;
        }
        case 2: {
            const int a = static_cast<int>(luaL_checkinteger(L, 1));
            const int b = static_cast<int>(luaL_checkinteger(L, 2));
            // The script's upper bound is passed on plus one: random(3, 8) calls IRange(3, 9).
            lua_pushinteger(L, rng.IRange(a, b + 1));
            return 1;
        }
        default:
            return luaL_error(L, "Incorrect number of parameters passed to random");
    }
}

// Returns two values, width then height; both stay 0 if the host writes nothing.
int LevelDimensions(lua_State* L) {
    int w = 0;
    int h = 0;
    AIControllerHost::Get().GetStageSize(&w, &h);
    lua_pushinteger(L, w);
    lua_pushinteger(L, h);
    return 2;
}

int FloorHeight(lua_State* L) {
    int bottom = 0;
    AIControllerHost::Get().GetStageBottom(&bottom);
    lua_pushinteger(L, bottom);
    return 1;
}

// Raises an error for a non-numeric argument, but a number without a player is no error: the
// lookup's result is returned unchecked, and callers must allow for null.
ZSprite* PlayerAt(lua_State* L, int arg) {
    const int n = static_cast<int>(luaL_checkinteger(L, arg));
    return FighterSceneQueries::Get().GetPlayerByNum(n);
}

int GetChar(lua_State* L) {
    luaobj::PushZSprite(L, PlayerAt(L, 1));
    return 1;
}

int SetCharHitpause(lua_State* L) {
    ZSprite* s = PlayerAt(L, 1);
    // Read before the null test, so a bad frame count raises an error even when there is no such
    // player; a missing player is otherwise ignored.
    const lua_Number frames = luaL_checknumber(L, 2);
    if (s != nullptr) {
        s->SetSlot(52, static_cast<float>(frames));
    }
    return 0;
}

int Hash(lua_State* L) {
    const uint32_t h = DJB2Hash(luaL_checkstring(L, 1), 5381u);
    float f = 0.0f;
    // Reinterprets the hash's 32 bits as a float instead of converting its value: a hash of
    // 0x3F800000 would reach the script as 1.0. Converting would round large hashes and give a
    // different number.
    std::memcpy(&f, &h, sizeof(f));
    lua_pushnumber(L, f);
    return 1;
}

// Picks the level in three steps: a special match's own difficulty wins unless it is -1, then the
// option text chooses a row of kLevels, and last the kind of opponent chooses between that row's
// two columns.
int GetDifficulty(lua_State* L) {
    AIControllerHost& host = AIControllerHost::Get();
    if (host.SpecialMatchDifficulty() != -1) {
        lua_pushinteger(L, host.SpecialMatchDifficulty());
        return 1;
    }
    const FighterSceneQueries& q = FighterSceneQueries::Get();
    const FightSceneValues& v = q.Values();
    // Only an offline fight of type 8 reads the training option; the same type played online uses
    // the ordinary one.
    const bool practice = v.fightType == 8 && !v.onlineFight && !v.onlineTraining;
    std::string text;
    const OptionsContainer* options = ShellDataHooks::Get().SceneGameOptions();
    const bool found =
        options != nullptr &&
        options->GetOptionAsString(
            practice ? "OPT_STR_TRAINING_CPU_DIFFICULTY" : "OPT_STR_SPDIFFICULTY", &text);
    struct Level {
        const char* name;
        int level;
        int boss;
    };
    // Each row gives the usual level and the one for the boss fight, which is lower from "Normal"
    // up: "Ridiculous" is 4, or 2 against the boss.
    static const Level kLevels[] = {{"Sleepwalk", 0, 0}, {"Easy", 1, 0},       {"Normal", 2, 0},
                                    {"Hard", 3, 1},      {"Ridiculous", 4, 2}, {"Nightmare", 5, 3}};
    // These stand when there are no options, the option is not found or its text matches no row;
    // they equal the "Hard" row.
    int level = 3;
    int boss = 1;
    for (const Level& l : kLevels) {
        if (found && text == l.name) {
            level = l.level;
            boss = l.boss;
        }
    }
    const ZSprite* third = q.GetPlayerByNum(3);
    // The null test must come before the slot read, since a fight may have no player 3. The name
    // is compared by hash, with the same 5381 seed that the script function hash uses.
    const bool againstBoss = v.fightType == 4 && host.IsUsingAI() && third != nullptr &&
                             third->mSlots.GetAsHashDefaultValueOf(SlotValueHolder::kSlotMyName) ==
                                 DJB2Hash("Verer", 5381u);
    lua_pushinteger(L, againstBoss ? boss : level);
    return 1;
}

int GetNextInput(lua_State* L) {
    AIController* c = Controller(L);
    luaobj::PushZInput(L, c);
    return 1;
}

// --- ui
int UiP1Disable(lua_State* L) {
    // Lua truth applies: a missing argument or nil counts as false, but the number 0 counts as
    // true. The other ui flags read with lua_toboolean follow the same rule.
    CheckedController(L).SetDisablePlayer1Input(lua_toboolean(L, 1) != 0);
    return 0;
}

int UiEndMission(lua_State*) {
    AIControllerHost::Get().SetPendingMatchEnd(4);
    return 0;
}

int UiDisplayPlayerInputs(lua_State* L) {
    AIControllerHost::Get().SetTutorialInputDisplay(lua_toboolean(L, 1) != 0,
                                                    lua_toboolean(L, 2) != 0);
    return 0;
}

// A lower percentage gives a higher state: 75 becomes 1 and 10 becomes 4. Any other number, 100
// included, gives state 0.
int UiSlowMotion(lua_State* L) {
    const int percent = static_cast<int>(luaL_checkinteger(L, 1));
    int state = 0;
    switch (percent) {
        case 10:
            state = 4;
            break;
        case 25:
            state = 3;
            break;
        case 50:
            state = 2;
            break;
        case 75:
            state = 1;
            break;
        default:
            break;
    }
    AIControllerHost::Get().SetTutorialSlowMotionState(state);
    return 0;
}

// Returns the LuaBinding that owns this state. The registry holds a bare pointer, which stays
// valid because the binding cannot be copied and closes the state in its destructor.
LuaBinding* Binding(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, "binding");
    auto* b = static_cast<LuaBinding*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return b;
}

// Argument `first` on as texts: strings and numbers as Lua writes them, booleans as words.
std::vector<std::string> TextArguments(lua_State* L, int first) {
    std::vector<std::string> args;
    for (int i = first; i <= lua_gettop(L); ++i) {
        if (lua_type(L, i) == LUA_TBOOLEAN) {
            args.emplace_back(lua_toboolean(L, i) != 0 ? "true" : "false");
        } else {
            const char* text = lua_tostring(L, i);
            // A nil or table becomes an empty text rather than being left out, so the arguments
            // after it keep their positions.
            args.emplace_back(text != nullptr ? text : "");
        }
    }
    return args;
}

// Says whether a text counts against the objective cap as well as the cap on texts per call.
enum class UiText { kShown, kAddsObjective };

// Holds a UI call to the binding's caps on text (argument `first` on) before any text is built,
// so the error unwinds nothing.
void CheckUiText(lua_State* L, int first, UiText kind) {
    size_t bytes = 0;
    for (int i = first; i <= lua_gettop(L); ++i) {
        // Adds up all the string arguments, so two of 600 bytes are refused together although each
        // would fit. Numbers and booleans count as 0.
        bytes += lua_type(L, i) == LUA_TSTRING ? lua_objlen(L, i) : 0;
    }
    if (bytes > LuaBinding::kMaxUiTextBytes) {
        luaL_error(L, "ui: a text may hold at most %d bytes",
                   static_cast<int>(LuaBinding::kMaxUiTextBytes));
    }
    LuaBinding* b = Binding(L);
    if (b == nullptr) {
        return;
    }
    // The count goes up even when the call is refused, so a script that catches the error still
    // gets no more texts. DoFile and CallRegistered set it back to 0 before they run script code.
    if (!b->TakeUiText()) {
        luaL_error(L, "ui: at most %d texts a frame", LuaBinding::kMaxUiTextsPerCall);
    }
    // The objective is counted only for kAddsObjective, and only once the text itself has been
    // accepted.
    if (kind == UiText::kAddsObjective && !b->TakeObjective()) {
        luaL_error(L, "ui: at most %d objectives until ui.clearall", LuaBinding::kMaxObjectives);
    }
}

// The localized text of the key at `at` with the arguments after it.
std::string LocalizedArgument(lua_State* L, ScriptUIHost& host, int at,
                              UiText kind = UiText::kShown) {
    // Must come first: it can raise an error, and at this point no std::string has been built. For
    // ui.update(2, "KEY", 5), `at` is 2, the key is "KEY" and the only text argument is "5".
    CheckUiText(L, at, kind);
    const std::string key = luaL_checkstring(L, at);
    return host.Localized(key, TextArguments(L, at + 1));
}

// The objective list's calls; without a scene they change nothing.
int UiSetMax(lua_State* L) {
    const int n = static_cast<int>(luaL_checkinteger(L, 1));
    ScriptUIHost::Get().SetMaxToDisplay(n);
    return 0;
}

int UiScrollTo(lua_State* L) {
    const int n = static_cast<int>(luaL_checkinteger(L, 1));
    ScriptUIHost::Get().SetTopToDisplay(n);
    return 0;
}

int UiAdd(lua_State* L) {
    ScriptUIHost& host = ScriptUIHost::Get();
    host.AddNew(LocalizedArgument(L, host, 1, UiText::kAddsObjective));
    return 0;
}

int UiUpdate(lua_State* L) {
    const int index = static_cast<int>(luaL_checkinteger(L, 1));
    ScriptUIHost& host = ScriptUIHost::Get();
    // The text starts at argument 2, after the index. Changing an entry uses up one text of the
    // call's allowance but no objective.
    host.UpdateDisplay(index, LocalizedArgument(L, host, 2));
    return 0;
}

int UiComplete(lua_State* L) {
    const int index = static_cast<int>(luaL_checkinteger(L, 1));
    ScriptUIHost::Get().SetComplete(index, lua_toboolean(L, 2) != 0);
    return 0;
}

int UiShowDetails(lua_State* L) {
    ScriptUIHost::Get().ShowDetails(lua_toboolean(L, 1) != 0);
    return 0;
}

int UiSetDetails(lua_State* L) {
    ScriptUIHost& host = ScriptUIHost::Get();
    host.SetDetailText(LocalizedArgument(L, host, 1));
    return 0;
}

int UiClearAll(lua_State* L) {
    ScriptUIHost::Get().ClearAll();
    // The count is reset together with the list, so the script may add kMaxObjectives again. The
    // texts already used in this call still count.
    if (LuaBinding* b = Binding(L)) {
        b->ObjectivesCleared();
    }
    return 0;
}

int UiShowInput(lua_State* L) {
    ScriptUIHost::Get().ShowInput(lua_toboolean(L, 1) != 0);
    return 0;
}

int UiSetInputDisplay(lua_State* L) {
    // This text is shown as given, without localization, but it is held to the same caps.
    CheckUiText(L, 1, UiText::kShown);
    const std::string text = luaL_checkstring(L, 1);
    ScriptUIHost::Get().SetInputDisplay(text);
    return 0;
}

int UiShowExplanation(lua_State* L) {
    const bool show = lua_toboolean(L, 1) != 0;
    ScriptUIHost::Get().ShowExplanation(show);
    // The binding keeps its own copy of the flag, which ui.getexplanationstatus reads back;
    // ExplanationScreenCleared can also lower it from outside the script.
    if (LuaBinding* b = Binding(L)) {
        b->SetExplanationShown(show);
    }
    return 0;
}

int UiSetExplanation(lua_State* L) {
    ScriptUIHost& host = ScriptUIHost::Get();
    host.SetExplanationText(LocalizedArgument(L, host, 1));
    return 0;
}

// A black diamond wipe over this frame: progress 0..1, reversed, opacity 0..1 (1 when left out).
int UiScreenFade(lua_State* L) {
    const float progress = static_cast<float>(luaL_checknumber(L, 1));
    // Reversed as a flag or as a number (0 is not reversed, as in the C call it stands for).
    const int reversed = lua_type(L, 2) == LUA_TNUMBER ? (lua_tonumber(L, 2) != 0.0 ? 1 : 0)
                                                       : (lua_toboolean(L, 2) != 0 ? 1 : 0);
    uint8_t alpha = 255;
    if (!lua_isnoneornil(L, 3)) {
        // The low 8 bits of the truncated value; one held in range first, since converting a
        // float outside the integer range is undefined.
        const double scaled = std::trunc(luaL_checknumber(L, 3) * 255.0);
        // NaN is the only value unequal to itself, and it becomes 0 here.
        const double held =
            scaled != scaled ? 0.0 : std::fmax(-2147483648.0, std::fmin(scaled, 2147483647.0));
        // Going through a signed 64-bit integer keeps negative values defined: -0.1 gives -25,
        // which wraps to 231.
        alpha = static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int64_t>(held)) & 0xFFu);
    }
    DebugDraw::DrawScreenFade(progress, Color32BGRA(0, 0, 0, alpha), reversed);
    return 0;
}

int UiGetExplanationStatus(lua_State* L) {
    LuaBinding* b = Binding(L);
    lua_pushboolean(L, b != nullptr && b->GetExplanationShown());
    return 1;
}

// Lets scripts call ui.loadcatalog without an error, although it has no effect.
int UiNothing(lua_State*) {
    return 0;
}

// RegisterGlobals stops at the null name, so that entry must stay last.
const luaL_Reg kGlobals[] = {
    {"print", Print},
    {"setInit", SetInit},
    {"setUpdate", SetUpdate},
    {"loadSequence", LoadSequence},
    {"playSequence", PlaySequence},
    {"doMotion", DoMotion},
    {"addInput", AddInput},
    {"sequenceComplete", SequenceComplete},
    {"random", Random},
    {"levelDimensions", LevelDimensions},
    {"floorHeight", FloorHeight},
    {"getChar", GetChar},
    {"setCharHitpause", SetCharHitpause},
    {"hash", Hash},
    {"getDifficulty", GetDifficulty},
    {"getNextInput", GetNextInput},
    {nullptr, nullptr},
};

// luaL_register also needs the closing null entry. Two names lead to UiSlowMotion, so scripts may
// use either.
const luaL_Reg kUi[] = {
    {"setmax", UiSetMax},
    {"scrollto", UiScrollTo},
    {"add", UiAdd},
    {"update", UiUpdate},
    {"complete", UiComplete},
    {"showdetails", UiShowDetails},
    {"setdetails", UiSetDetails},
    {"clearall", UiClearAll},
    {"showinput", UiShowInput},
    {"setinputdisplay", UiSetInputDisplay},
    {"endmission", UiEndMission},
    {"loadcatalog", UiNothing},
    {"showexplanation", UiShowExplanation},
    {"setexplanation", UiSetExplanation},
    {"getexplanationstatus", UiGetExplanationStatus},
    {"screenfade", UiScreenFade},
    {"p1disable", UiP1Disable},
    {"displayplayerinputs", UiDisplayPlayerInputs},
    {"setslowmotionpercent", UiSlowMotion},
    {"setslowmopct", UiSlowMotion},
    {nullptr, nullptr},
};

}  // namespace

namespace luaapi {

// Expects the message on top of the stack as a Lua string. Level 1 is the caller of the running C
// function, so its script position is put in front of the message. lua_error never returns; the
// int result only lets callers write `return`.
int RaisePushedError(lua_State* L) {
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
    return lua_error(L);
}

void RegisterGlobals(lua_State* L) {
    for (const luaL_Reg* r = kGlobals; r->name != nullptr; ++r) {
        lua_register(L, r->name, r->func);
    }
    // Fills the global table "ui" and leaves it on the stack, hence the pop that follows.
    luaL_register(L, "ui", kUi);
    lua_pop(L, 1);
}

}  // namespace luaapi
