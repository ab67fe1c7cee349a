// The rematch menu after an offline match (local versus, quick match, practice and the other
// fights whose end leads to SCENE_QUICK_RESTART): the finished fight keeps running behind the
// end-of-fight menu ("QuickRestart", or "TrainingRestart" after a trial); each player's menu
// writes a choice word into the game options; once both are chosen and the menu has closed, the
// picture and music fade out over 64 frames and the agreed result is carried out: the same match
// again (a random stage draws a new one), the character select, the replay, or the main menu.
//
// The menu's state lives in this file rather than in the scene: only one scene runs the state at
// a time, and the entry frame resets it. The choices are mirrored into the scene's end-of-fight
// menu values, which other code reads as the players' cursors.
#include <algorithm>
#include <string>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/EndOfFightChoices.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/TeamOrderCarry.h"
#include "include_Z/Sound/SoundEffect.h"
#include "render/Color32BGRA.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "system/DJB2Hash.h"
#include "system/GameOptions.h"
#include "system/SaveData.h"
#include "system/ZOutput.h"
#include "ui/views/UIMessageData.h"
#include "ui/views/VantorelleUI.h"

#include "morvane/poison_clock.h"

namespace {

constexpr float kFadeStep = 1.0f / 60.0f;
constexpr float kFadeDone = 1.05f;
constexpr float kFadeMost = 1.1f;
// Longer than a menu column's closing animation.
constexpr int kMenuCloseFrames = 12;
// As many as the match loader makes.
constexpr int kQuickRestartRenderListSprites = 240;

struct QuickRestartMenu {
    EndOfFightChoices choices;
    float fade = 0.0f;
    bool keepMusic = false;
    bool shortcutDone = false;
    // Both chosen and "Chosen" written; the menu views are closing.
    bool settled = false;
    int closingFrames = 0;
};

QuickRestartMenu gMenu;

std::string ChoiceKey(int player) {
    return "OPT_STR_RESTARTCHOICE" + std::to_string(player);
}

}  // namespace

void Scene::QuickRestart_Update(bool /*runFrame*/, ZInput* inputs) {
    OptionsContainer* options = &mGameOptions;
    const auto text = [options](const std::string& key) {
        return GameOptions::GetAsString(*options, key, "");
    };
    const bool trials = mFightType == FIGHT_TYPE_TRIALS;
    const char* const menuView = trials ? "TrainingRestart" : "QuickRestart";

    if (mStateJustEntered) {
        gMenu = QuickRestartMenu();
        if (mFightType == FIGHT_TYPE_LOCAL_VERSUS && !mReplays.IsReplayPlayback() &&
            mReplays.GetAutoInputRecordIndex() >= 0) {
            // The match end already wrote this fight's replay (SettleMatchEndWrites).
            ZOutputFunc("QuickRestart: this match's replay is saved\n");
        }
    }

    // Leaving was asked for elsewhere: both players go to the main menu.
    if (!IsViewOpen("GameOptionsPause") && !gMenu.shortcutDone) {
        bool leave = mFight.mRoundResult == 7 || mReplays.IsReplayPlayback() ||
                     text("OPT_STR_EXITGAME_NO_SAVE") == "Yes";
        for (const char* key :
             {"OPT_STR_LEADEROARDSQUIT_NO_SAVE", "OPT_STR_ACHIEVEMENTSQUIT_NO_SAVE"}) {
            if (text(key) == "Yes") {
                GameOptions::Set(options, key, "No");
                leave = true;
            }
        }
        if (leave) {
            gMenu.shortcutDone = true;
            GameOptions::Set(options, "OPT_STR_RESTARTACTION", "inrestartmenu");
            for (int p = 0; p < 2; ++p) {
                if (!gMenu.choices.mMade[static_cast<size_t>(p)] ||
                    text(ChoiceKey(p)) == "Reopened") {
                    GameOptions::Set(options, ChoiceKey(p), "ToMain");
                }
            }
            return;
        }
    }

    if (text("OPT_STR_RESTARTACTION") == "EndGame") {
        if (IsViewOpen("GameOptionsPause")) {
            return;
        }
        if (!IsViewOpen(menuView)) {
            mUI.AddView(menuView);
        }
        GameOptions::Set(options, "OPT_STR_RESTARTACTION", "inrestartmenu");
        return;
    }

    if (!mStateJustEntered && mFight.mRoundResult != 0) {
        Fight_Update(true, inputs);
    }

    if (!gMenu.settled) {
        EndOfFightChoices::Facts facts;
        facts.eachPlayerChooses = mFightType == FIGHT_TYPE_LOCAL_VERSUS;
        for (int p = 0; p < 2; ++p) {
            const EndOfFightChoices::Effects effects =
                gMenu.choices.Take(p, text(ChoiceKey(p)), facts);
            if (effects.saveReplay) {
                mReplays.SaveInputRecordToNextReplay();
            }
        }
        mFightEndMenuValues = gMenu.choices.mCursor;
        mFightEndMenuFlags = gMenu.choices.mMade;
        if (!gMenu.choices.BothMade()) {
            return;
        }
        gMenu.settled = true;
        for (int p = 0; p < 2; ++p) {
            GameOptions::Set(options, ChoiceKey(p), "Chosen");
        }
        const std::string command = "endmatchchoicemade";
        mUI.SendMsgToView(menuView, MakeUIMessage<UIMSG_COMMAND>(command), true);
        mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_COMMAND>(command), true);
    }
    // The option menu stays up after its players have chosen: once its columns have played
    // their closing animations it is taken down, and the fade runs over the fight alone.
    if (gMenu.closingFrames < kMenuCloseFrames) {
        ++gMenu.closingFrames;
        return;
    }
    if (IsViewOpen(menuView)) {
        mUI.RemoveView(menuView);
    }
    for (const char* view : {"GameOptionsPause", "QuickRestart", "TrainingRestart"}) {
        if (IsViewOpen(view)) {
            return;
        }
    }

    // The closing fade; QuickRestart_Render draws the wipe.
    const bool randomStage = mWorlds.mRandomWorld;
    gMenu.keepMusic = gMenu.choices.KeepsMusic(randomStage);
    const float volume = gMenu.keepMusic ? 1.0f - 0.5f * gMenu.fade : 1.0f - gMenu.fade;
    SoundEffect::SetMusicVolume(std::clamp(volume, 0.0f, 1.0f));
    SoundEffect::StopAllLocalSFX();
    if (gMenu.fade < kFadeDone) {
        gMenu.fade = std::min(gMenu.fade + kFadeStep, kFadeMost);
        return;
    }

    const EndOfFightChoices::Result result = gMenu.choices.Resolve();
    const bool toMain = gMenu.choices.AnyChose(EndOfFightChoices::kToMain);
    ZOutputFunc("QuickRestart: choices %d and %d give %s\n", gMenu.choices.mCursor[0],
                gMenu.choices.mCursor[1],
                EndOfFightChoices::EoFChoiceNumToString(result.result).c_str());

    // What every result does: the match's own fields back to a new match's.
    mFight.mRoundResult = 0;
    mFight.mNextRoundEndValue = 0;
    mFight.mForcedRoundResult = 0;
    mKeptMatchOutcome = 0;
    mKeptOutcomeSet = false;
    mFight.mRoundsWon = {{0, 0}};
    mFight.mRoundNumber = 0;
    mFight.mPerfect = {{true, true}};
    mFight.mFightEndFlags = {{false, false}};
    mFight.mMatchState = 0;
    mFight.mMatchStateFrames = 0.0f;
    clearSaveStates();
    AchieveTrophyManager::SetSaveVars();
    theSaveData.Save();
    mUI.RemoveView("GameOptionsPause");
    mTrainingOverlays.mCurrAttackData = AttackDataSides();
    mTrainingOverlays.mOldAttackData = AttackDataSides();
    SoundEffect::SetMusicVolume(1.0f);

    // Screens from the top down to and including the HUD.
    const auto screensThroughHud = [this]() {
        const int above = mUI.NumHandlersFromTopToTarget("HUD");
        return above < 0 ? 1 : above + 1;
    };

    if (toMain) {
        // Straight to the main menu: the menu screen lies under the fight's screens.
        mTrainingModeOptions.trainingActive = false;
        mTrainingModeOptions.sparringMode = false;
        mHud.sceneLoaded = false;
        mUI.ScheduleRemoveView(screensThroughHud(), true);
        mUI.DeferredMsgToView<UIMSG_TIMER>("Global", UITimerMessage{"TimerEOF", 0}, false);
        SoundEffect::StopMusic();
        SetSceneState(SCENE_EXIT_TO_MM, true);
        return;
    }
    switch (result.result) {
        case EndOfFightChoices::kChangeCharacter:
            TeamOrderCarry::CopyRoundStartPlayerOrderToCharSelect(this);
            mHud.sceneLoaded = false;
            mUI.ScheduleRemoveView(screensThroughHud(), false);
            SoundEffect::StopMusic();
            SetSceneState(SCENE_CHAR_SELECT, true);
            return;
        case EndOfFightChoices::kPlayRecording:
            mHud.sceneLoaded = false;
            mUI.ScheduleRemoveView(1, false);
            SoundEffect::StopMusic();
            SetSceneState(SCENE_LOADING_REPLAY, true);
            return;
        default:
            break;
    }

    // The same match again.
    PlayMenuAnnouncerSFX(DJB2Hash("Announcer", 5381), DJB2Hash("MatchAgain", 5381), 128);
    mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_CLEAR_WIN_DISPLAY>(), true);
    if (mFightType == FIGHT_TYPE_LOCAL_VERSUS) {
        mReplays.StartInputRecording();
    }
    if (!IsOnlineSpectating()) {
        AchieveTrophyManager::UnlockTrophy(3);
    }
    if (randomStage) {
        mWorlds.PickRandomWorld(nullptr, true);
        mWorlds.LoadWorld(true);
        if (Renderer::Get() != nullptr) {
            mSpriteRenderList = std::make_unique<TiledSpriteRenderList_struct>(
                kQuickRestartRenderListSprites, nullptr);
        }
    } else if (mWorlds.mWorld != nullptr) {
        gMenu.keepMusic = true;
    }
    if (!result.rematch) {
        mFight.mMatchWinnerFlags = {{false, false}};
    }
    MATCH_STATE_LENGTHS[3] = mDownsFight || mRoundsToWin <= 1 ? 130 : 85;
    mZSpriteList.clear();
    RestartPlayers(false, inputs, true);
    StartAIForRound(true);
    if (!gMenu.keepMusic) {
        SoundEffect::StopMusic();
    }
    mReplays.CaptureInputRecordingRandomSeeds();
    SetSceneState(SCENE_FIGHT, false);
}

void Scene::QuickRestart_Render() {
    Fight_Render();
    if (gMenu.settled && gMenu.fade > 0.0f) {
        DebugDraw::DrawScreenFade(gMenu.fade + kFadeStep, Color32BGRA(0, 0, 0, 255), 1);
    }
    DebugDraw::UpdateRenderables(mCameras[0].get());
}
