// The computer opponent in the fight: which fights it plays, and binding it to side 2's point at
// every fight and round start.
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/TrainingModeOptions.h"
#include "include_Z/Scene/Scene.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

// The opponent script of quick matches and practice.
constexpr const char* kRandomOpponentScript = "AI/ArcadeMode/Random.lua";

}  // namespace

void Scene::SetTutorialSlowMotionState(int state) {
    TrainingModeOptions::TrainingModeSlowMotionState = state;
}

void Scene::LoadComputerOpponent() {
    if ((mFightType == FIGHT_TYPE_QUICK_MATCH || mFightType == FIGHT_TYPE_PRACTICE) &&
        !IsOnlineTraining()) {
        mUsingAI = true;
        ZOutputFunc("Attempting to read AI training LUA file '%s'\n", kRandomOpponentScript);
        if (mAI != nullptr) {
            mAI->ParseLuaFile(kRandomOpponentScript);
        }
    }
    if (mAI != nullptr) {
        mAI->SetDisablePlayer1Input(false);
    }
    StartAIForRound(false);
}

void Scene::StartAIForRound(bool reload) {
    if (!mUsingAI || mAI == nullptr) {
        return;
    }
    if (reload) {
        mAI->Reload();
    }
    // Each round's choices start from the fight's sequence as the round finds it.
    mFightGlobals.RestartAIRandom();
    ZSprite* controlled = GetCharacter(3);
    mAI->FightInit(controlled != nullptr ? controlled->GetLeader() : nullptr,
                   controlled != nullptr ? controlled->GetEnemy() : nullptr);
}
