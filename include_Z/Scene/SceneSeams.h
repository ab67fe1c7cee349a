#pragma once
// The answers the scene gives the libraries below it, and their installations (system/Seam.h):
// the fight's globals, the fight objects' and the slot-op language's scene queries, the game modes'
// answers to scripts, the computer opponent's and the scripts' `ui` table's host, the typing
// mode's fight side, and, once the sound device is up, the sound layer's hooks and the UI's render
// and sound back ends' sources. The scene owns one for its lifetime; each
// installation puts back what was installed before when the scene goes. Main thread only.

#include <memory>
#include <optional>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Character/SlotOpSceneQueries.h"
#include "include_Z/Fighter/AIControllerHost.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/LuaBindingModesHost.h"
#include "include_Z/Fighter/ScriptUIHost.h"
#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Sound/SoundHooks.h"

class Scene;
class SceneAIHost;
class SceneModesHost;
class SceneSoundHooks;
class SceneTypingHooks;

// The slot-op language's view of the scene's fight: its team slots, last life bars and stage.
class SceneSlotOpQueries final : public SlotOpSceneQueries {
public:
    explicit SceneSlotOpQueries(const Scene* scene) : mScene(scene) {}
    SlotValueOwner* GetPlayerByNum(int slot) const override;
    int GetNumCharactersOnTeam(int team) const override;
    bool IsLastLifebarForTeam(int team) const override;
    uint32_t GetCurrentWorldNameHash() const override;

private:
    const Scene* mScene;
};

class SceneSeams final {
public:
    // Installs the fight's answers for `scene` (which outlives this object).
    explicit SceneSeams(Scene* scene);
    ~SceneSeams();
    SceneSeams(const SceneSeams&) = delete;
    SceneSeams& operator=(const SceneSeams&) = delete;

    // Installs the sound layer's hooks; once (later calls change nothing).
    void InstallSoundHooks();
    // Installs the scene's textures for the UI's render back end and its services for the UI's
    // sound back end; once (later calls change nothing).
    void InstallUISources();

    SceneModesHost& ModesHost() { return *mModesHost; }

private:
    // The UI back ends' sources and their installations (SceneSeams.cpp).
    struct UISources;

    Scene* mScene;
    std::unique_ptr<SceneModesHost> mModesHost;
    std::unique_ptr<SceneAIHost> mAIHost;
    std::unique_ptr<SceneTypingHooks> mTypingHooks;
    std::unique_ptr<SceneSoundHooks> mSoundHooks;
    SceneSlotOpQueries mSlotOpQueries;
    // Declared last, so they end first and in reverse order of their start.
    FightGlobals::Installation mFightGlobals;
    FighterSceneQueries::Installation mFighterQueries;
    SlotOpSceneQueries::Installation mSlotOps;
    LuaBindingModesHost::Installation mModes;
    AIControllerHost::Installation mAI;
    ScriptUIHost::Installation mScriptUI;
    TypingOfTheVants::FightHooks::Installation mTyping;
    std::optional<SoundHooks::Installation> mSound;
    std::unique_ptr<UISources> mUISources;
};
