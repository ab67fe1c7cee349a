/*
 * Lets the menu screens drive the scene without knowing its type: calls arrive through the
 * MenuQueries interface and are passed to the scene or the component of it that does the work. The
 * scene pointer is used unchecked, so it must be valid throughout. Little is kept here; lasting
 * records go to the save data, and the typing switch and key presses come from global services.
 */
#include "include_Z/Scene/SceneMenuFlow.h"

#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"
#include "system/SaveData.h"
#include "system/ShellSceneHooks.h"

#include "morvane/poison_clock.h"

int SceneMenuFlow::SceneState() const {
    return mScene->mSceneState;
}

void SceneMenuFlow::SetSceneState(int state, bool entered) {
    mScene->SetSceneState(static_cast<Scene::SceneState_Enum>(state), entered);
}

int SceneMenuFlow::FightType() const {
    return mScene->mFightType;
}

void SceneMenuFlow::SetFightType(int type) {
    mScene->mFightType = type;
}

bool SceneMenuFlow::HasInvite() const {
    return mScene->mAcceptingInvite;
}

void SceneMenuFlow::ForgetInvite() {
    mScene->ForgetHasInvite();
}

bool SceneMenuFlow::TypingModeEnabled() const {
    // The switch as the game's driver reports it (on for the rest of the run once set).
    return TypingOfTheVants::SceneQueries::Get().IsSwitchOn();
}

void SceneMenuFlow::SetShutdownRequest(bool shutDown, int screensToRemove, bool reinit) {
    mScene->mNetworkManager.SetShutdownRequest(shutDown, screensToRemove, reinit);
}

void SceneMenuFlow::SetSkipCharacterSelectAssets(bool skip) {
    Scene::SetSkipCharacterSelectLoadingAssetsThisTime(skip);
}

// Reading a message also clears it, so a second call does not return the same one. Any value other
// than 2 selects the first message.
std::string SceneMenuFlow::TakeMainMenuUnlockMessage(int which) {
    return which == 2 ? mScene->GetAndClearMainMenuUnlockMsg2()
                      : mScene->GetAndClearMainMenuUnlockMsg();
}

bool SceneMenuFlow::IsCurrentFrameSkipped() const {
    return mScene->IsCurrentFrameSkipped();
}

// Returns -1 while the scene is not paused, whatever player the pause record still names.
int SceneMenuFlow::PausingPlayer() const {
    return mScene->mPauseInfo.paused ? mScene->mPauseInfo.pausingPlayer : -1;
}

bool SceneMenuFlow::BackKeyPressed() const {
    constexpr int kEscapeKey = 27;
    return ShellSceneHooks::Get().KeyWentDown(kEscapeKey);
}

bool SceneMenuFlow::IsReplayPlayback() const {
    return mScene->mReplays.IsReplayPlayback();
}

void SceneMenuFlow::StartSurvival() {
    mScene->mSurvival.StartRun();
}

void SceneMenuFlow::EndSurvival() {
    mScene->mSurvival.ClearSurvivalMode();
}

void SceneMenuFlow::AbortMatch() {
    mScene->SetMatchState(Scene::MATCH_STATE_ABORTED);
}

void SceneMenuFlow::PlayMenuSound(const std::string& name) {
    mScene->mAnnouncer.PlayMenuAnnouncerSFX(DJB2Hash("MenuSFX"), DJB2Hash(name.c_str()), 128);
}

// Returns the build stored before this call, so the caller can tell a changed build from a
// repeated start.
std::string SceneMenuFlow::RecordStartedBuild(const std::string& build) {
    const std::string before = theSaveData.Get("PROTOCOL");
    if (before != build) {
        theSaveData.Set("PROTOCOL", build);
    }
    return before;
}

// True only while the key is empty; the visit is recorded before returning, so later calls give
// false.
bool SceneMenuFlow::TakeFirstLobbyBrowserVisit() {
    if (!theSaveData.Get("SET_LOBBY_OPTIONS").empty()) {
        return false;
    }
    theSaveData.Set("SET_LOBBY_OPTIONS", "true");
    return true;
}
