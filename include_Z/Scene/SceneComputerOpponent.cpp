/*
 * Chooses the computer's script when a match loads and binds the controller to its fighter. Match
 * loading and round starts both end in StartAIForRound, which does nothing unless the computer is
 * playing and a controller has been handed over.
 */
#include "include_Z/Scene/SceneComputerOpponent.h"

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

void SceneComputerOpponent::SetTutorialSlowMotionState(int state) {
    TrainingModeOptions::TrainingModeSlowMotionState = state;
}

void SceneComputerOpponent::LoadComputerOpponent() {
    if ((mScene->mFightType == SceneTypes::FIGHT_TYPE_QUICK_MATCH ||
         mScene->mFightType == SceneTypes::FIGHT_TYPE_PRACTICE) &&
        !mScene->IsOnlineTraining()) {
        // Only ever switched on here: other fight types keep the value they arrived with.
        mScene->mUsingAI = true;
        ZOutputFunc("Attempting to read AI training LUA file '%s'\n", kRandomOpponentScript);
        if (mController != nullptr) {
            mController->ParseLuaFile(kRandomOpponentScript);
        }
    }
    if (mController != nullptr) {
        mController->SetDisablePlayer1Input(false);
    }
    // No reload is needed, since a quick match or practice has just parsed its script above.
    StartAIForRound(false);
}

void SceneComputerOpponent::StartAIForRound(bool reload) {
    if (!mScene->mUsingAI || mController == nullptr) {
        return;
    }
    if (reload) {
        mController->Reload();
    }
    // Each round's choices start from the fight's sequence as the round finds it.
    mScene->mFightGlobals.RestartAIRandom();
    // Slots 0 to 2 are the player's side, so 3 is the computer's first. With no character there,
    // the controller is given null for both fighters.
    ZSprite* controlled = mScene->GetCharacter(3);
    mController->FightInit(controlled != nullptr ? controlled->GetLeader() : nullptr,
                           controlled != nullptr ? controlled->GetEnemy() : nullptr);
}
