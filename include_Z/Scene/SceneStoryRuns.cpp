#include "include_Z/Scene/SceneStoryRuns.h"

#include <algorithm>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/ArcadeRunProgress.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/GameOptions.h"
#include "system/OptionsContainer.h"
#include "system/SaveData.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

constexpr float kFadeStep = 1.0f / 60.0f;
constexpr float kFadeDone = 1.05f;
constexpr float kFadeMost = 1.1f;
constexpr int kChallengeCount = 255;
constexpr int kTwoKickButton = 8;

}  // namespace

void SceneStoryRuns::ResetMenu() {
    const bool shortcut = menu.shortcutDone;
    menu = Menu();
    menu.shortcutDone = shortcut;
    menu.cursor[0] = 0;
    menu.directionHeld[0] = true;
}

void SceneStoryRuns::MoveCursor(int player, const ZInput& input) {
    const size_t p = static_cast<size_t>(player);
    const int count = menu.optionCount;
    const int dir = input.GetDir();
    const bool up =
        dir == ZInput::kDirUpBack || dir == ZInput::kDirUp || dir == ZInput::kDirUpForward;
    const bool down =
        dir == ZInput::kDirDownForward || dir == ZInput::kDirDown || dir == ZInput::kDirDownBack;
    if (up || down) {
        if (!menu.directionHeld[p] && count > 0) {
            const int step = up ? count - 1 : 1;
            menu.cursor[p] = ((std::max(menu.cursor[p], 0)) + step) % count;
        }
        menu.directionHeld[p] = true;
    } else {
        menu.directionHeld[p] = false;
    }
    bool attack = false;
    for (int b = 0; b < 6; ++b) {
        attack = attack || input.GetButton(b) == ZInput::kPressed;
    }
    if (attack && input.GetButton(kTwoKickButton) == ZInput::kUp) {
        menu.confirmed[p] = true;
    }
}

bool SceneStoryRuns::KeepsMusic(bool randomStage) const {
    for (size_t p = 0; p < 2; ++p) {
        if (menu.confirmed[p] && menu.cursor[p] != 0) {
            return false;
        }
    }
    return !randomStage;
}

bool SceneStoryRuns::FadeStep(bool musicFades, bool randomStage) {
    menu.keepMusic = KeepsMusic(randomStage);
    if (musicFades) {
        // A kept track ends the fade at about half volume.
        const float k = menu.keepMusic ? 0.5f : 1.0f;
        SoundEffect::SetMusicVolume(std::clamp(1.0f - k * menu.fade, 0.0f, 1.0f));
    }
    SoundEffect::StopAllLocalSFX();
    if (menu.fade < kFadeDone) {
        menu.fade = std::min(menu.fade + kFadeStep, kFadeMost);
        return false;
    }
    return true;
}

std::string SceneStoryRuns::ArcadeNodeFightFile(const std::string& pointName) {
    if (pointName.empty()) {
        return "";
    }
    const bool goingOn = mHelper != nullptr && mHelper->IsContinuing() &&
                         mHelper->GetLoadedTable() == StoryModeHelper::kTableRandom &&
                         mHelper->GetCurrentTimeline() == pointName;
    if (!goingOn) {
        mHelper = std::make_shared<StoryModeHelper>();
        mHelper->LoadArcadeRandomMode();
        if (!ArcadeRunProgress::Resume(mHelper.get(), pointName)) {
            ZOutputFunc("SceneStoryRuns: no arcade run for %s\n", pointName.c_str());
            return "";
        }
    }
    mHelper->SetContinuing(false);
    const StoryModeHelper::storyNode& node = mHelper->getCurrentNode();
    if (node.type != StoryModeHelper::kNodeFight || node.fileName.empty()) {
        return "";
    }
    ZOutputFunc("SceneStoryRuns: arcade node %s %d, %s\n", pointName.c_str(),
                mHelper->GetCurrentPosition(), node.fileName.c_str());
    return "temp/" + node.fileName;
}

std::string SceneStoryRuns::ChoiceKey(int player) {
    return "OPT_STR_RESTARTCHOICE" + std::to_string(player);
}

bool SceneStoryRuns::TakeShortcut(OptionsContainer* options, bool pauseOpen, bool invite,
                                  int32_t outcome) {
    if (pauseOpen || menu.shortcutDone) {
        return false;
    }
    const auto asked = [options](const char* key) {
        if (GameOptions::GetAsString(*options, key, "") != "Yes") {
            return false;
        }
        GameOptions::Set(options, key, "No");
        return true;
    };
    const bool leave = invite || outcome == 7 || asked("OPT_STR_LEADEROARDSQUIT_NO_SAVE") ||
                       asked("OPT_STR_ACHIEVEMENTSQUIT_NO_SAVE") ||
                       GameOptions::GetAsString(*options, "OPT_STR_EXITGAME_NO_SAVE", "") == "Yes";
    if (!leave) {
        return false;
    }
    menu.shortcutDone = true;
    GameOptions::Set(options, "OPT_STR_RESTARTACTION", "inrestartmenu");
    for (int p = 0; p < 2; ++p) {
        // A real choice already confirmed stands.
        if (!menu.confirmed[static_cast<size_t>(p)] ||
            GameOptions::GetAsString(*options, ChoiceKey(p), "") == "Reopened") {
            GameOptions::Set(options, ChoiceKey(p), "ToMain");
        }
    }
    return true;
}

bool SceneStoryRuns::MarkChallengeBeaten(int index) {
    if (index < 0 || index >= kChallengeCount) {
        ZOutputFunc("SceneStoryRuns: challenge %d has no place in ChallengeBeaten\n", index);
        return false;
    }
    std::string marks = theSaveData.Get("ChallengeBeaten");
    if (marks.size() != static_cast<size_t>(kChallengeCount)) {
        marks.assign(static_cast<size_t>(kChallengeCount), '0');
    }
    marks[static_cast<size_t>(index)] = '1';
    theSaveData.Set("ChallengeBeaten", marks);
    return true;
}
