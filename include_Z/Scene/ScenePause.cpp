// Offline pause with Start, the pause menu's requests, and the frame-skip pattern that decides
// which fight frames are drawn. Skipping only concerns drawing: a skipped frame is simulated like
// any other, so the pattern never changes a fight's course.
#include <cstdio>
#include <string>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/TrainingModeRecord.h"
#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"
#include "system/LogManager.h"
#include "ui/views/UIHandler.h"
#include "ui/views/UIMessageData.h"

#include "morvane/poison_clock.h"

namespace {

constexpr int kSceneFight = 4;
constexpr int kSceneBetweenRounds = 5;
constexpr int kSceneQuickRestart = 6;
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

const std::string& RestartActionKey() {
    static const std::string key("OPT_STR_RESTARTACTION");
    return key;
}

bool StartDown(const ZInput& in) {
    const int state = in.GetButton(ZInput::kStart);
    return state == ZInput::kPressed || state == ZInput::kHeld;
}

}  // namespace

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
    CreateSeedNeutralSpark(mFightCamera.mMain, DJB2Hash("PauseGame"));
}

void Scene::DoPauseGame(int player) {
    if (mSceneState == kSceneFight && mMatchState == kMatchStateFight && !mPauseInfo.paused) {
        OpenPause(player);
    }
}

void Scene::ForceUnpaused() {
    if (mPauseInfo.paused) {
        CreateSeedNeutralSpark(mFightCamera.mMain, DJB2Hash("UnpauseGame"));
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
        return mSceneState == kSceneFight && mMatchState == kMatchStateFight &&
               mMatchStateFrames > 0.0f;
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
        mEffectValues[EFFECT_KO_EFFECT_LENGTH] = 0.0f;
        // TODO: the sparring switch of the pause menu joins with the training options and
        // savestates of the modes.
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

    const bool quickPause = (mFightType >= 4 && mFightType <= 8) || IsReplayPlayback();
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
                CreateSeedNeutralSpark(mFightCamera.mMain, DJB2Hash("UnpauseGame"));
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
                mFrameSkipCounter >= mFrameSkipPattern[static_cast<size_t>(mFrameSkipIndex)]) {
                return true;
            }
            // TODO: practice's hide-super-flash option skips drawing super flashes once the
            // practice options reach the scene.
            if (mFightType == kFightTypeLocalVersus && IsReplayPlayback()) {
                // Fast forward draws one frame in several.
                if (IsReplayFrameSkipped()) {
                    return true;
                }
                switch (GetReplayPlaybackSlowMoState()) {
                    case 1:
                        return mFightFrameNumber % 5 == 0;
                    case 2:
                        return mFightFrameNumber % 3 == 0;
                    case 3:
                        return mFightFrameNumber % 5 != 0;
                    default:
                        return false;
                }
            }
            return false;
        default:
            // TODO: the where-to and training-menu states skip drawing while they wait, once
            // their flags exist.
            return false;
    }
}

void Scene::StartFrameSkipPattern() {
    mFrameSkipCounter = 0;
    mFrameSkipIndex = 0;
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
