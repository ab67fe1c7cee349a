#include "include_Z/Scene/SceneAIHost.h"

#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SpecialMatchConditions.h"
#include "include_Z/World/World.h"

#include "morvane/poison_clock.h"

bool SceneAIHost::IsInFight() const {
    return mScene->mSceneState == Scene::SCENE_FIGHT;
}

bool SceneAIHost::GetStageSize(int* width, int* height) const {
    const World* world = mScene->mWorlds.mWorld.get();
    if (world == nullptr) {
        return false;
    }
    *width = world->mStageSize.x;
    *height = world->mStageSize.y;
    return true;
}

bool SceneAIHost::GetStageBottom(int* bottom) const {
    const World* world = mScene->mWorlds.mWorld.get();
    if (world == nullptr) {
        return false;
    }
    *bottom = world->mBottom;
    return true;
}

void SceneAIHost::SetTutorialInputDisplay(bool player1, bool player2) {
    mScene->SetTutorialInputDisplay(player1, player2);
}

void SceneAIHost::SetTutorialSlowMotionState(int state) {
    mScene->SetTutorialSlowMotionState(state);
}

void SceneAIHost::SetPendingMatchEnd(int code) {
    mScene->mPendingMatchEnd = code;
}

int SceneAIHost::SpecialMatchDifficulty() const {
    const SpecialMatchConditions* conditions = mScene->mSpecialMatchConditions.get();
    return conditions != nullptr ? conditions->mAIDifficulty : -1;
}

bool SceneAIHost::IsUsingAI() const {
    return mScene->mUsingAI;
}
