#include "include_Z/Scene/SceneSeams.h"

#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneAIHost.h"
#include "include_Z/Scene/SceneModesHost.h"
#include "include_Z/Scene/SceneSoundHooks.h"
#include "include_Z/Scene/SceneTypingHooks.h"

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
      mScriptUI(mAIHost.get()) {
    TypingOfTheVants::InstallFightHooks(mTypingHooks.get());
}

SceneSeams::~SceneSeams() {
    TypingOfTheVants::InstallFightHooks(nullptr);
}

void SceneSeams::InstallSoundHooks() {
    if (mSound) {
        return;
    }
    mSoundHooks = std::make_unique<SceneSoundHooks>(mScene);
    mSound.emplace(mSoundHooks.get());
}
