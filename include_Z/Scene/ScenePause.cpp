#include "include_Z/Scene/ScenePause.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/TrainingModeRecord.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "render/Color32BGRA.h"
#include "render/DebugDraw.h"
#include "system/DJB2Hash.h"
#include "system/LogManager.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

namespace {

// Frames Start must be held before a versus fight pauses, so a tap does not.
constexpr int kVersusPauseFrames = 20;
// Screens over the pause menu that keep Start from closing it.
constexpr const char* kViewsHoldingPause[] = {"ButtonConfig",
                                              "LeaderboardQuit",
                                              "AchievementsQuit",
                                              "ExitGameConfirm",
                                              "LeaveFightConfirm",
                                              "EndStory",
                                              "Help",
                                              "NeedProfile"};

// Option keys, made once: the pause runs every frame and allocates nothing.
const std::string& OptionsStatusKey() {
    static const std::string key("OPT_STR_OPTIONSSTATUS");
    return key;
}

const std::string& SparringOptionKey() {
    static const std::string key("OPT_STR_TRAININGMODE_NO_SAVE");
    return key;
}

const std::string& RestartActionKey() {
    static const std::string key("OPT_STR_RESTARTACTION");
    return key;
}

bool StartDown(const ZInput& in) {
    const int state = in.GetButton(ZInput::kStart);
    return state == ZInput::kPressed || state == ZInput::kHeld;
}

}  // namespace

void ScenePause::RenderPauseScreen() {
    const ScenePauseInfo& pause = mScene->mPauseInfo;
    if (pause.paused) {
        // The pause menu's two lines per player, each side in its own half of the screen.
        constexpr int kColumnX[2] = {320, 960};
        constexpr int kRowY[2] = {265, 290};
        for (size_t p = 0; p < 2; ++p) {
            const ScenePauseInfo::PlayerRecord& record = pause.playerRecords[p];
            const std::string* lines[2] = {&record.text, &record.secondText};
            for (size_t line = 0; line < 2; ++line) {
                if (!lines[line]->empty()) {
                    DebugDraw::PrintDropShadow(
                        lines[line]->c_str(), kColumnX[p], kRowY[line],
                        Color32BGRA::FromArgb(line == 0 ? record.colour : record.secondColour), 0,
                        0);
                }
            }
        }
        return;
    }
    if (pause.endGameRequested || mScene->mSceneState != Scene::SCENE_FIGHT ||
        mScene->mFight.mMatchState != Scene::MATCH_STATE_FIGHT ||
        mScene->mFight.mMatchStateFrames <= 0.0f) {
        return;
    }
    const int32_t first = pause.startHeldFrames[0];
    const int32_t second = pause.startHeldFrames[1];
    if (first <= 0 && second <= 0) {
        SendPauseNotification(0.0f);
        return;
    }
    // The HUD fills its pause notice as Start is held toward the pause threshold.
    const int side = second > first ? 2 : 1;
    const int32_t held = side == 2 ? second : first;
    const float divisor =
        mScene->mFightType == Scene::FIGHT_TYPE_PRACTICE ? 1.0f : kVersusPauseFrames;
    const float fill = std::min(std::max(static_cast<float>(held) / divisor, 0.0f), 1.0f);
    std::string label = "Player " + std::to_string(side) + " Pause";
    mScene->mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_PAUSE_TEXT>(label), false);
    SendPauseNotification(fill);
}

void ScenePause::SendTrainingState(bool on) {
    const UIMessage message = MakeUIMessage<UIMSG_TRAINING_DETAILS>(on);
    mScene->mUI.SendMsg(message);
    mScene->mUI.SendMsgToView("HUD", message, false);
}

void ScenePause::HandleSparringToggle() {
    std::string option;
    if (!mScene->mGameOptions.GetOptionString(SparringOptionKey(), &option)) {
        return;
    }
    TrainingModeOptions& training = mScene->mTrainingModeOptions;
    if (mScene->mFightType == Scene::FIGHT_TYPE_LOCAL_VERSUS && mScene->mTournamentMode) {
        // Tournament rules keep practice features off.
        training.trainingActive = false;
        training.sparringMode = false;
        if (option == "On") {
            mScene->mGameOptions.SetOptionString(SparringOptionKey(), "Off");
            SendTrainingState(training.trainingActive);
        }
        return;
    }
    if (!training.sparringMode && option == "On") {
        // Sparring starts from the practice defaults, whatever the menu last set.
        mScene->ApplyTrainingModeOptions(true);
        if (mScene->mSaveStateBuffers.mSparring != nullptr) {
            mScene->freeSaveStateBuffer(mScene->mSaveStateBuffers.mSparring);
            mScene->mSaveStateBuffers.mSparring = nullptr;
            gLogManager.Log("Sparring Mode savestate destroyed.\n");
        }
        if (!mScene->IsOnlineFight()) {
            unsigned char* buffer = nullptr;
            int length = 0;
            int checksum = 0;
            mScene->createSaveState(&buffer, &length, &checksum, 0);
            mScene->SetSparringSaveState(buffer);
            gLogManager.Log("Sparring Mode savestate created, size %d.\n", length);
            training.record.hasTrainingSaveState = 1;
        }
        training.trainingActive = true;
        training.sparringMode = true;
        SendTrainingState(true);
    } else if (training.sparringMode && option == "Off") {
        training.trainingActive = false;
        training.sparringMode = false;
        SendTrainingState(false);
        if (mScene->mSaveStateBuffers.mSparring != nullptr) {
            if (!mScene->IsOnlineFight()) {
                SoundEffect::StopAllExceptMusic();
                mScene->loadSaveState(mScene->mSaveStateBuffers.mSparring, 0);
                mScene->mCamera.UpdateCamera(false);
                gLogManager.Log("Sparring Mode savestate loaded.\n");
            }
            mScene->freeSaveStateBuffer(mScene->mSaveStateBuffers.mSparring);
            mScene->mSaveStateBuffers.mSparring = nullptr;
            gLogManager.Log("Sparring Mode savestate destroyed.\n");
            mScene->RecheckPointCharLoadedArt();
        }
    }
}

void ScenePause::SendPauseNotification(float value) {
    mScene->mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_PAUSE_NOTICE>(value), false);
}

bool ScenePause::IsViewOpen(const char* name) const {
    return mScene->mUI.IsHandlerInStack(name);
}

void ScenePause::ResetPause() {
    mScene->mPauseInfo.paused = false;
    mScene->mPauseInfo.endGameRequested = false;
    mScene->mPauseInfo.pausingPlayer = -1;
    mScene->mPauseInfo.startHeldFrames = {{-1, -1}};
    mScene->mPaused = false;
    SendPauseNotification(0.0f);
}

void ScenePause::OpenPause(int player) {
    mScene->mPauseInfo.pausingPlayer = player;
    mScene->mPauseInfo.paused = true;
    mScene->mPaused = true;
    mScene->mUI.AddView("GameOptionsPause");
    mScene->mPauseInfo.menuOpened = true;
    mScene->mSparks.CreateSeedNeutralSpark(mScene->mFightCamera.mMain, DJB2Hash("PauseGame"));
}

void ScenePause::DoPauseGame(int player) {
    if (mScene->mSceneState == Scene::SCENE_FIGHT &&
        mScene->mFight.mMatchState == Scene::MATCH_STATE_FIGHT && !mScene->mPauseInfo.paused) {
        OpenPause(player);
    }
}

void ScenePause::ForceUnpaused() {
    if (mScene->mPauseInfo.paused) {
        mScene->mSparks.CreateSeedNeutralSpark(mScene->mFightCamera.mMain, DJB2Hash("UnpauseGame"));
    }
    SendPauseNotification(0.0f);
    mScene->mUI.RemoveView("GameOptionsPause");
    mScene->mPauseInfo.paused = false;
    mScene->mPauseInfo.pausingPlayer = -1;
    mScene->mPaused = false;
    SendPauseNotification(0.0f);
    mScene->mUI.RemoveView("GameOptionsPause");
    mScene->mUI.RemoveView("HelpScreenInGame");
}

void ScenePause::UpdatePauseState(ZInput* inputs) {
    ScenePauseInfo& pause = mScene->mPauseInfo;
    // A practice recording stops while paused.
    TrainingModeRecord* record = mScene->GetTrainingRecord();
    if (mScene->mFightType == Scene::FIGHT_TYPE_PRACTICE && pause.paused && record != nullptr &&
        (record->recordingState == 1 || record->recordingState == 2)) {
        record->recordingState = 0;
    }
    if (!mScene->mUI.IsUnspoolIdle() || inputs == nullptr) {
        ResetPause();
        return;
    }
    std::string status;
    if (mScene->mGameOptions.GetOptionString(OptionsStatusKey(), &status) && status == "Closed") {
        mScene->mGameOptions.SetOptionString(OptionsStatusKey(), "Nothing");
        ResetPause();
        mScene->mUI.RemoveView("GameOptionsPause");
        return;
    }

    auto fightAllowsPause = [this]() {
        return mScene->mSceneState == Scene::SCENE_FIGHT &&
               mScene->mFight.mMatchState == Scene::MATCH_STATE_FIGHT &&
               mScene->mFight.mMatchStateFrames > 0.0f;
    };
    bool allowed = false;
    const bool wasPaused = pause.paused;
    if (!pause.paused) {
        allowed = !pause.endGameRequested && fightAllowsPause();
    } else {
        if (mScene->mGameOptions.GetOptionString(OptionsStatusKey(), &status) &&
            status == "StartButtonConfig") {
            mScene->mGameOptions.SetOptionString(OptionsStatusKey(), "Nothing");
            mScene->mUI.AddView(pause.pausingPlayer == 0 ? "ButtonConfig"
                                                         : "ButtonConfigOwnedByP2");
        }
        // The scene update does not run the UI while paused; the pause menu runs here.
        mScene->mUI.Update(inputs, true);
        mScene->mFight.mEffectValues[SceneTypes::EFFECT_KO_EFFECT_LENGTH] = 0.0f;
        if (pause.pausingPlayer >= 0 &&
            pause.playerRecords[static_cast<size_t>(pause.pausingPlayer)].menuValue == 0) {
            HandleSparringToggle();
        }
        std::string restart;
        if (mScene->mGameOptions.GetOptionString(RestartActionKey(), &restart) &&
            restart == "EndGame") {
            ResetPause();
            pause.endGameRequested = true;
            allowed = false;
        } else {
            allowed = fightAllowsPause();
            if (!allowed) {
                ResetPause();
                return;
            }
        }
    }

    const bool practice = mScene->mFightType == Scene::FIGHT_TYPE_PRACTICE;
    if (!mScene->IsCurrentFrameSkipped()) {
        for (int p = 0; p < 2; ++p) {
            int32_t& held = pause.startHeldFrames[static_cast<size_t>(p)];
            if (!StartDown(inputs[p])) {
                held = 0;
            } else if (held >= 0) {
                ++held;
            }
        }
        if (practice) {
            pause.startHeldFrames[1] = 0;
        }
    }

    const bool tournamentVersus =
        mScene->mFightType == Scene::FIGHT_TYPE_LOCAL_VERSUS && mScene->mTournamentMode;
    const bool quickPause = (mScene->mFightType >= 4 && mScene->mFightType <= 8) ||
                            mScene->mReplays.IsReplayPlayback() ||
                            (mScene->mTrainingModeOptions.trainingActive && !tournamentVersus);
    const int threshold = quickPause ? 1 : kVersusPauseFrames;
    for (int p = 0; p < (practice ? 1 : 2); ++p) {
        int32_t& held = pause.startHeldFrames[static_cast<size_t>(p)];
        if (!mScene->mUI.IsUnspoolIdle()) {
            pause.paused = false;
            mScene->mPaused = false;
            pause.pausingPlayer = -1;
            held = -1;
        } else if (!wasPaused) {
            if (allowed && !pause.paused && held >= threshold) {
                OpenPause(p);
            }
        } else if (p == pause.pausingPlayer && pause.paused) {
            bool covered = false;
            for (const char* view : kViewsHoldingPause) {
                covered = covered || IsViewOpen(view);
            }
            if (!covered && inputs[p].GetButton(ZInput::kStart) == ZInput::kPressed) {
                pause.SetUnpaused(&mScene->mUI);
                mScene->mPaused = false;
                // Start must be let go before it can pause again.
                held = -1;
                mScene->mSparks.CreateSeedNeutralSpark(mScene->mFightCamera.mMain,
                                                       DJB2Hash("UnpauseGame"));
            }
        }
    }
}
