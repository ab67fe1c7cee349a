// Offline pause with Start, the pause menu's requests, and the frame-skip pattern that decides
// which fight frames are drawn. Skipping only concerns drawing: a skipped frame is simulated like
// any other, so the pattern never changes a fight's course.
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
#include "ui/views/UIHandler.h"
#include "ui/views/UIMessageData.h"

#include "morvane/poison_clock.h"

namespace {

constexpr int kSceneFight = 4;
constexpr int kSceneBetweenRounds = 5;
constexpr int kSceneQuickRestart = 6;
constexpr int kSceneGenericWhereTo = 13;
constexpr int kSceneTrainingMode = 14;
constexpr int kMatchStateFight = 7;
constexpr int kFightTypeLocalVersus = 0;
constexpr int kFightTypePractice = 8;
// Frames Start must be held before a versus fight pauses, so a tap does not.
constexpr int kVersusPauseFrames = 20;
// Screens over the pause menu that keep Start from closing it.
constexpr const char* kViewsHoldingPause[] = {
    "ButtonConfig", "LeaderboardQuit", "AchievementsQuit", "ExitGameConfirm", "EndStory",
    "Help",         "NeedProfile"};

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

void Scene::RenderPauseScreen() {
    const PauseInfo& pause = mPauseInfo;
    if (pause.paused) {
        // The pause menu's two lines per player, each side in its own half of the screen.
        constexpr int kColumnX[2] = {320, 960};
        constexpr int kRowY[2] = {265, 290};
        for (size_t p = 0; p < 2; ++p) {
            const PauseInfo::PlayerRecord& record = pause.playerRecords[p];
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
    if (pause.endGameRequested || mSceneState != kSceneFight ||
        mFight.mMatchState != kMatchStateFight || mFight.mMatchStateFrames <= 0.0f) {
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
    const float divisor = mFightType == kFightTypePractice ? 1.0f : kVersusPauseFrames;
    const float fill = std::min(std::max(static_cast<float>(held) / divisor, 0.0f), 1.0f);
    std::string label = "Player " + std::to_string(side) + " Pause";
    mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_PAUSE_TEXT>(label), false);
    SendPauseNotification(fill);
}

void Scene::SendTrainingState(bool on) {
    const UIMessage message = MakeUIMessage<UIMSG_TRAINING_DETAILS>(on);
    mUI.SendMsg(message);
    mUI.SendMsgToView("HUD", message, false);
}

void Scene::HandleSparringToggle() {
    std::string option;
    if (!mGameOptions.GetOptionString(SparringOptionKey(), &option)) {
        return;
    }
    TrainingModeOptions& training = mTrainingModeOptions;
    if (mFightType == kFightTypeLocalVersus && mTournamentMode) {
        // Tournament rules keep practice features off.
        training.trainingActive = false;
        training.sparringMode = false;
        if (option == "On") {
            mGameOptions.SetOptionString(SparringOptionKey(), "Off");
            SendTrainingState(training.trainingActive);
        }
        return;
    }
    if (!training.sparringMode && option == "On") {
        // Sparring starts from the practice defaults, whatever the menu last set.
        ApplyTrainingModeOptions(true);
        if (mSaveStateBuffers.mSparring != nullptr) {
            freeSaveStateBuffer(mSaveStateBuffers.mSparring);
            mSaveStateBuffers.mSparring = nullptr;
            gLogManager.Log("Sparring Mode savestate destroyed.\n");
        }
        if (!IsOnlineFight()) {
            unsigned char* buffer = nullptr;
            int length = 0;
            int checksum = 0;
            createSaveState(&buffer, &length, &checksum, 0);
            SetSparringSaveState(buffer);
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
        if (mSaveStateBuffers.mSparring != nullptr) {
            if (!IsOnlineFight()) {
                SoundEffect::StopAllExceptMusic();
                loadSaveState(mSaveStateBuffers.mSparring, 0);
                UpdateCamera(false);
                gLogManager.Log("Sparring Mode savestate loaded.\n");
            }
            freeSaveStateBuffer(mSaveStateBuffers.mSparring);
            mSaveStateBuffers.mSparring = nullptr;
            gLogManager.Log("Sparring Mode savestate destroyed.\n");
            RecheckPointCharLoadedArt();
        }
    }
}

void Scene::SendPauseNotification(float value) {
    mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_PAUSE_NOTICE>(value), false);
}

bool Scene::IsViewOpen(const char* name) const {
    return mUI.IsHandlerInStack(name);
}

void Scene::ResetPause() {
    mPauseInfo.paused = false;
    mPauseInfo.endGameRequested = false;
    mPauseInfo.pausingPlayer = -1;
    mPauseInfo.startHeldFrames = {{-1, -1}};
    mPaused = false;
    SendPauseNotification(0.0f);
}

void Scene::OpenPause(int player) {
    mPauseInfo.pausingPlayer = player;
    mPauseInfo.paused = true;
    mPaused = true;
    mUI.AddView("GameOptionsPause");
    mPauseInfo.menuOpened = true;
    mSparks.CreateSeedNeutralSpark(mFightCamera.mMain, DJB2Hash("PauseGame"));
}

void Scene::DoPauseGame(int player) {
    if (mSceneState == kSceneFight && mFight.mMatchState == kMatchStateFight &&
        !mPauseInfo.paused) {
        OpenPause(player);
    }
}

void Scene::ForceUnpaused() {
    if (mPauseInfo.paused) {
        mSparks.CreateSeedNeutralSpark(mFightCamera.mMain, DJB2Hash("UnpauseGame"));
    }
    SendPauseNotification(0.0f);
    mUI.RemoveView("GameOptionsPause");
    mPauseInfo.paused = false;
    mPauseInfo.pausingPlayer = -1;
    mPaused = false;
    SendPauseNotification(0.0f);
    mUI.RemoveView("GameOptionsPause");
    mUI.RemoveView("HelpScreenInGame");
}

void Scene::UpdatePauseState(ZInput* inputs) {
    PauseInfo& pause = mPauseInfo;
    // A practice recording stops while paused.
    TrainingModeRecord* record = GetTrainingRecord();
    if (mFightType == kFightTypePractice && pause.paused && record != nullptr &&
        (record->recordingState == 1 || record->recordingState == 2)) {
        record->recordingState = 0;
    }
    if (!mUI.IsUnspoolIdle() || inputs == nullptr) {
        ResetPause();
        return;
    }
    std::string status;
    if (mGameOptions.GetOptionString(OptionsStatusKey(), &status) && status == "Closed") {
        mGameOptions.SetOptionString(OptionsStatusKey(), "Nothing");
        ResetPause();
        mUI.RemoveView("GameOptionsPause");
        return;
    }

    auto fightAllowsPause = [this]() {
        return mSceneState == kSceneFight && mFight.mMatchState == kMatchStateFight &&
               mFight.mMatchStateFrames > 0.0f;
    };
    bool allowed = false;
    const bool wasPaused = pause.paused;
    if (!pause.paused) {
        allowed = !pause.endGameRequested && fightAllowsPause();
    } else {
        if (mGameOptions.GetOptionString(OptionsStatusKey(), &status) &&
            status == "StartButtonConfig") {
            mGameOptions.SetOptionString(OptionsStatusKey(), "Nothing");
            mUI.AddView(pause.pausingPlayer == 0 ? "ButtonConfig" : "ButtonConfigOwnedByP2");
        }
        // The scene update does not run the UI while paused; the pause menu runs here.
        mUI.Update(inputs, true);
        mFight.mEffectValues[EFFECT_KO_EFFECT_LENGTH] = 0.0f;
        if (pause.pausingPlayer >= 0 &&
            pause.playerRecords[static_cast<size_t>(pause.pausingPlayer)].menuValue == 0) {
            HandleSparringToggle();
        }
        std::string restart;
        if (mGameOptions.GetOptionString(RestartActionKey(), &restart) && restart == "EndGame") {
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

    const bool practice = mFightType == kFightTypePractice;
    if (!IsCurrentFrameSkipped()) {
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

    const bool tournamentVersus = mFightType == kFightTypeLocalVersus && mTournamentMode;
    const bool quickPause = (mFightType >= 4 && mFightType <= 8) || mReplays.IsReplayPlayback() ||
                            (mTrainingModeOptions.trainingActive && !tournamentVersus);
    const int threshold = quickPause ? 1 : kVersusPauseFrames;
    for (int p = 0; p < (practice ? 1 : 2); ++p) {
        int32_t& held = pause.startHeldFrames[static_cast<size_t>(p)];
        if (!mUI.IsUnspoolIdle()) {
            pause.paused = false;
            mPaused = false;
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
                pause.SetUnpaused(&mUI);
                mPaused = false;
                // Start must be let go before it can pause again.
                held = -1;
                mSparks.CreateSeedNeutralSpark(mFightCamera.mMain, DJB2Hash("UnpauseGame"));
            }
        }
    }
}

bool Scene::IsCurrentFrameSkipped() const {
    switch (mSceneState) {
        case kSceneFight:
        case kSceneBetweenRounds:
        case kSceneQuickRestart:
            if (!mFrameSkipPattern.empty() &&
                mFight.mFrameSkipCounter >=
                    mFrameSkipPattern[static_cast<size_t>(mFight.mFrameSkipIndex)]) {
                return true;
            }
            if (mFightType == kFightTypePractice && mTrainingModeOptions.hideSuperFlashes &&
                !mPauseInfo.paused) {
                for (unsigned i = 0; i < mZSpriteList.size(); ++i) {
                    const ZSprite& s = mZSpriteList[i];
                    if (!s.mReleased && s.Slot(FighterSlots::SUPERFLASH) != 0.0f) {
                        return true;
                    }
                }
            }
            if (mFightType == kFightTypeLocalVersus && mReplays.IsReplayPlayback()) {
                // Fast forward draws one frame in several.
                if (mReplays.IsReplayFrameSkipped()) {
                    return true;
                }
                switch (mReplays.GetReplayPlaybackSlowMoState()) {
                    case 1:
                        return mFight.mFightFrameNumber % 5 == 0;
                    case 2:
                        return mFight.mFightFrameNumber % 3 == 0;
                    case 3:
                        return mFight.mFightFrameNumber % 5 != 0;
                    default:
                        return false;
                }
            }
            return false;
        case kSceneGenericWhereTo:
            // The where-to screen draws nothing while both of its waits run.
            return mRenderSceneState == kSceneGenericWhereTo && mWhereToWaiting[0] &&
                   mWhereToWaiting[1];
        case kSceneTrainingMode:
            // The training menu draws nothing while the story helper loads its table.
            return mRenderSceneState == kSceneTrainingMode && mTrainingMenuHelperBusy;
        default:
            return false;
    }
}

void Scene::StartFrameSkipPattern() {
    mFight.mFrameSkipCounter = 0;
    mFight.mFrameSkipIndex = 0;
    mFrameSkipPattern = {5};
    gLogManager.Log("%s", FrameSkipLogLine(mFrameSkipPattern).c_str());
}

std::string Scene::FrameSkipLogLine(const std::vector<int>& pattern) {
    if (pattern.empty()) {
        return "No frameskip (100% speed)\n";
    }
    std::string line = "Frameskip: ";
    int frames = 0;
    int drawn = 0;
    char part[48];
    for (const int entry : pattern) {
        std::snprintf(part, sizeof part, "%d ", entry);
        line += part;
        frames += entry + 1;
        drawn += entry;
    }
    std::snprintf(part, sizeof part, "(%.0f%% speed)\n",
                  100.0 * static_cast<double>(frames) / static_cast<double>(drawn));
    return line + part;
}
