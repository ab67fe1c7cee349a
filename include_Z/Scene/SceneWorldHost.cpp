/*
 * Forwards a stage's questions and requests to the scene, the save data, the typing mode and the
 * shell. The host keeps no state beyond its two pointers, so each call reflects the scene as it is
 * at that moment.
 */
#include "include_Z/Scene/SceneWorldHost.h"

#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SpecialMatchConditions.h"
#include "system/SaveData.h"
#include "system/ShellSceneHooks.h"

#include "morvane/poison_clock.h"

SceneWorldHost::SceneWorldHost(const std::shared_ptr<SpecialMatchConditions>* conditions,
                               Scene* scene)
    : mConditions(conditions), mScene(scene) {}

bool SceneWorldHost::GetMatchConditions(WorldMatchConditions* out) const {
    // Goes through the scene's own shared pointer on each call, so a record replaced between
    // fights is picked up without a new host. On false, `out` is left untouched.
    const SpecialMatchConditions* c = mConditions != nullptr ? mConditions->get() : nullptr;
    if (c == nullptr) {
        return false;
    }
    out->forceReplace = c->mForceReplace;
    out->overrideForceReplace = c->mOverrideForceReplace;
    out->continueMusic = c->mContinueMusic;
    out->musicOverride = c->mMusicOverride;
    out->musicNames = c->mMusic;
    return true;
}

bool SceneWorldHost::SaveDataReady() const {
    // The platform is always ready to play here, so the save data alone decides.
    return theSaveData.mLoaded;
}

bool SceneWorldHost::AltMusicCodeEntered() const {
    return TypingOfTheVants::GetInstance()->IsSecondCodeEntered();
}

void SceneWorldHost::ScaleUISoundVolume(float v) {
    mScene->mOptionAppliers.ApplySFXVolumeSettingPercentageToDodovSounds(v);
}

void SceneWorldHost::StopUISounds() {
    mScene->mUI.StopAllDodovSounds();
}

// Ends what ScaleUISoundVolume began: both volumes are applied afresh from the settings, not
// scaled back.
void SceneWorldHost::RestoreSoundVolumes() {
    mScene->mOptionAppliers.ApplyMusicVolumeSetting();
    mScene->mOptionAppliers.ApplySFXVolumeSetting();
}

void SceneWorldHost::SleepMilliseconds(int ms) {
    ShellSceneHooks::Get().SleepMilliseconds(ms);
}
