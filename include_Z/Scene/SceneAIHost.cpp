/*
 * Answers the opponent controller and its scripts by forwarding each call to the scene behind
 * mScene, the only state held here. Questions read the scene, its world or its match conditions at
 * call time, so nothing is cached between calls. Switches are written back to the scene or to its
 * mComputer, and objective calls go on to mUI with their arguments unchanged. The world and the
 * conditions may be null and have a fallback; mScene is used unchecked, so it must outlive the
 * host's use.
 */
#include "include_Z/Scene/SceneAIHost.h"

#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SpecialMatchConditions.h"
#include "include_Z/World/World.h"
#include "ui/views/manager/Localizer.h"

#include "morvane/poison_clock.h"

bool SceneAIHost::IsInFight() const {
    return mScene->mSceneState == Scene::SCENE_FIGHT;
}

// Without a world this returns false and leaves both outputs untouched, so a caller must test the
// result before reading them.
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
    mScene->mComputer.SetTutorialSlowMotionState(state);
}

// Only stores the code; a later call replaces an earlier one still held there.
void SceneAIHost::SetPendingMatchEnd(int code) {
    mScene->mPendingMatchEnd = code;
}

// Returns -1 when the scene holds no conditions, so callers must not use the result as a level
// unchecked.
int SceneAIHost::SpecialMatchDifficulty() const {
    const SpecialMatchConditions* conditions = mScene->mSpecialMatchConditions.get();
    return conditions != nullptr ? conditions->mAIDifficulty : -1;
}

bool SceneAIHost::IsUsingAI() const {
    return mScene->mUsingAI;
}

void SceneAIHost::SetMaxToDisplay(int count) {
    mScene->mUI.Objective_SetMaxToDisplay(count);
}

void SceneAIHost::SetTopToDisplay(int index) {
    mScene->mUI.Objective_SetTopToDisplay(index);
}

void SceneAIHost::AddNew(const std::string& text) {
    mScene->mUI.Objective_AddNew(text);
}

void SceneAIHost::UpdateDisplay(int index, const std::string& text) {
    mScene->mUI.Objective_UpdateDisplay(index, text);
}

void SceneAIHost::SetComplete(int index, bool complete) {
    mScene->mUI.Objective_SetComplete(index, complete);
}

void SceneAIHost::ShowDetails(bool show) {
    mScene->mUI.Objective_ShowDetails(show);
}

void SceneAIHost::SetDetailText(const std::string& text) {
    mScene->mUI.Objective_SetDetailText(text);
}

void SceneAIHost::ClearAll() {
    mScene->mUI.Objective_ClearAll();
}

void SceneAIHost::ShowInput(bool show) {
    mScene->mUI.Objective_ShowInput(show);
}

void SceneAIHost::SetInputDisplay(const std::string& text) {
    mScene->mUI.Objective_SetInputDisplay(text);
}

void SceneAIHost::ShowExplanation(bool show) {
    mScene->mUI.Objective_ShowExplanation(show);
}

void SceneAIHost::SetExplanationText(const std::string& text) {
    mScene->mUI.Objective_SetExplanationText(text);
}

// Without a localization table the key itself comes back and args are ignored.
std::string SceneAIHost::Localized(const std::string& key, const std::vector<std::string>& args) {
    const Localizer* table = Localizer::Instance();
    return table != nullptr ? table->FormatPlatSpecificString(key, args) : key;
}
