#pragma once
// The AI controller's embedded Lua 5.1 interpreter. A fresh state is built for every fight
// set-up and round; scripts come from game data that players can change, so the state is a
// sandbox built from an allow-list (LuaSandbox): no io, no process or file-system calls, no
// loading of native code or of file-system paths, no binary chunks, budgets on instructions and
// memory, and `require` finds only game scripts in "temp/AI/" and "temp/training/" through the
// game's own searcher, with names confined to those folders. A failure that repeats unchanged is
// logged once and then counted; a script that runs out of a budget loses its init and update.
// Objects that scripts keep refer to fight objects and queued inputs by checked handles. Main
// thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "include_Z/Fighter/LuaSandbox.h"

struct lua_State;
class AIController;

class LuaBinding final {
public:
    LuaBinding() = default;
    ~LuaBinding();
    LuaBinding(const LuaBinding&) = delete;
    LuaBinding& operator=(const LuaBinding&) = delete;

    // Closes any previous state and builds a fresh one bound to `controller`.
    void Init(AIController* controller);
    void Close();
    // Loads and runs "temp/" + name; true only when both succeed.
    bool DoFile(const std::string& name);
    // Call the functions registered with setInit / setUpdate; failures are logged.
    void FightInit();
    void Update();
    void ExplanationScreenCleared() { mExplanationShown = false; }
    void ClearRefs() { mRefs = -1; }

    lua_State* GetState() const { return mState; }
    AIController* GetController() const { return mController; }
    bool GetExplanationShown() const { return mExplanationShown; }
    void SetExplanationShown(bool on) { mExplanationShown = on; }

    // A module or script name a script may name: relative, no "..", no drive or backslash.
    static bool IsConfinedName(const std::string& name);

    // The UI holds the texts a script gives it, so they are bounded: bytes per call, texts per
    // call from the host (one a frame) and objectives until the list is cleared.
    static constexpr size_t kMaxUiTextBytes = 1024;
    static constexpr int kMaxUiTextsPerCall = 32;
    static constexpr int kMaxObjectives = 64;
    // Counts one text (and one objective when it adds one); false past a cap.
    bool TakeUiText() { return ++mUiTextsThisCall <= kMaxUiTextsPerCall; }
    bool TakeObjective() { return ++mObjectives <= kMaxObjectives; }
    void ObjectivesCleared() { mObjectives = 0; }

private:
    void CallRegistered(const char* key, luasandbox::RepeatedFailures* failures);
    void DropScript();

    AIController* mController = nullptr;
    lua_State* mState = nullptr;
    int32_t mRefs = -1;
    bool mExplanationShown = false;
    int mUiTextsThisCall = 0;
    int mObjectives = 0;
    luasandbox::Budget mBudget;
    luasandbox::RepeatedFailures mInitFailures{"Failed init function: \n%s\n"};
    luasandbox::RepeatedFailures mUpdateFailures{"Failed update function: \n%s\n"};
};
