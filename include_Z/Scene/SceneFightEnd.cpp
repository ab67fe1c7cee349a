// The end-of-fight states of the local, online, story/arcade and training fights. For now each
// keeps the finished fight animating and nothing more: from the frame after it is entered, while
// the match's result stands, one fight step a frame with the run flag true. There is no
// end-of-fight menu yet, so the scene stays in the state until a screen moves it.
// SCENE_QUICK_RESTART and SCENE_TRAINING_FIGHT_END draw the fight and the debug layers;
// SCENE_ARCADE_FIGHT_END and SCENE_ONLINE_FIGHT_END are drawn by the scene's dispatcher.
#include <cstdint>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "render/DebugDraw.h"
#include "system/ShellHooks.h"

#include "morvane/poison_clock.h"

namespace {

// No step on the entry frame: the fight step would take the state's first frame for a new round.
bool KeepsFightRunning(bool justEntered, int32_t roundResult) {
    return !justEntered && roundResult != 0;
}

}  // namespace

void Scene::QuickRestart_Update(bool /*runFrame*/, ZInput* inputs) {
    if (KeepsFightRunning(mStateJustEntered, mRoundResult)) {
        Fight_Update(true, inputs);
    }
}

void Scene::QuickRestart_Render() {
    Fight_Render();
    DebugDraw::UpdateRenderables(mCameras[0].get());
}

void Scene::ArcadeFightEnd_Update(bool /*runFrame*/, ZInput* inputs) {
    if (KeepsFightRunning(mStateJustEntered, mRoundResult)) {
        Fight_Update(true, inputs);
    }
}

void Scene::TrainingFightEnd_Update(bool /*runFrame*/, ZInput* inputs) {
    if (KeepsFightRunning(mStateJustEntered, mRoundResult)) {
        Fight_Update(true, inputs);
    }
}

void Scene::TrainingFightEnd_Render() {
    Fight_Render();
    DebugDraw::UpdateRenderables(mCameras[0].get());
}

void Scene::OnlineFightEnd_Update(bool /*runFrame*/, ZInput* inputs) {
    if (KeepsFightRunning(mStateJustEntered, mRoundResult)) {
        Fight_Update(true, inputs);
    }
}

void Scene::SettleMatchEndWritesAfterPlayedFrame() {
    if (ShellHooks::Get().GGPOIsRollback()) {
        return;
    }
    if (mSceneState == SCENE_FIGHT || mSceneState == SCENE_BETWEEN_ROUNDS) {
        // The match is being fought (again): a match end seen only in a re-simulation that a
        // later one undid writes nothing, and the next match end writes anew.
        mMatchEndWrites = MatchEndWrites();
        return;
    }
    SettleMatchEndWrites();
}
