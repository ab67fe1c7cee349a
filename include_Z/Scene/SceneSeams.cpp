/*
 * Builds the scene's answerers and keeps them installed for the libraries that ask. The
 * constructor installs those for the fight, while the sound hooks and UI sources wait for their
 * own calls. Throughout, an answerer is made before its installation and outlives it, because the
 * installation holds its address.
 */
#include "include_Z/Scene/SceneSeams.h"

#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneAIHost.h"
#include "include_Z/Scene/SceneModesHost.h"
#include "include_Z/Scene/SceneSoundHooks.h"
#include "include_Z/Scene/SceneTextureSources.h"
#include "include_Z/Scene/SceneTypingHooks.h"
#include "include_Z/Scene/SceneUISoundServices.h"
#include "ui/views/manager/DodovRenderer.h"
#include "ui/views/manager/DodovSoundSystem.h"

#include "morvane/poison_clock.h"

SlotValueOwner* SceneSlotOpQueries::GetPlayerByNum(int slot) const {
    return mScene->GetPlayerByNum(slot);
}

int SceneSlotOpQueries::GetNumCharactersOnTeam(int team) const {
    return mScene->GetNumCharactersOnTeam(team);
}

bool SceneSlotOpQueries::IsLastLifebarForTeam(int team) const {
    return mScene->IsLastLifebarForTeam(team);
}

uint32_t SceneSlotOpQueries::GetCurrentWorldNameHash() const {
    return mScene->mWorlds.GetCurrentWorldNameHash();
}

struct SceneSeams::UISources {
    // Members start in declaration order and end in reverse, so both installations are gone before
    // the textures and sounds they point at. Moving an installation above its source would break
    // this.
    explicit UISources(Scene* scene)
        : textures(scene), sounds(scene), texturesInstalled(&textures), soundsInstalled(&sounds) {}

    SceneTextureSources textures;
    SceneUISoundServices sounds;
    DodovRenderer::TextureSources::Installation texturesInstalled;
    DodovSoundSystem::GameServices::Installation soundsInstalled;
};

// The members' initialisers run in declaration order: the hosts exist before they are installed.
SceneSeams::SceneSeams(Scene* scene)
    : mScene(scene),
      mModesHost(std::make_unique<SceneModesHost>(scene)),
      mAIHost(std::make_unique<SceneAIHost>(scene)),
      mTypingHooks(std::make_unique<SceneTypingHooks>(scene)),
      mSlotOpQueries(scene),
      mFightGlobals(&scene->mFightGlobals),
      mFighterQueries(scene),
      mSlotOps(&mSlotOpQueries),
      mModes(mModesHost.get()),
      mAI(mAIHost.get()),
      mScriptUI(mAIHost.get()),
      mTyping(mTypingHooks.get()) {}

// Defaulted here and not in the header, where the hosts and UISources are incomplete types that
// unique_ptr could not delete.
SceneSeams::~SceneSeams() = default;

void SceneSeams::InstallSoundHooks() {
    // Without this return a second call would free the hooks while the installation in mSound
    // still pointed at them.
    if (mSound) {
        return;
    }
    mSoundHooks = std::make_unique<SceneSoundHooks>(mScene);
    mSound.emplace(mSoundHooks.get());
}

void SceneSeams::InstallUISources() {
    if (!mUISources) {
        mUISources = std::make_unique<UISources>(mScene);
    }
}
