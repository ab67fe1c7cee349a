/*
 * Gives queries a neutral answer and lets commands do nothing, so a scene overrides just what it
 * can serve. IsOnlineFight is the exception: it is not virtual and derives its answer from
 * FightType, so overriding that one method is enough to change both.
 */
#include "ui/views/manager/MenuQueries.h"

namespace {

// The base's destructor is protected, so None cannot hold a static object of the base itself; this
// empty final class supplies a type that can be destroyed.
class NoMenuAnswers final : public MenuQueries {};

}  // namespace

int MenuQueries::SceneState() const {
    return SCENE_SPLASH;
}

void MenuQueries::SetSceneState(int, bool) {}

int MenuQueries::FightType() const {
    return 0;
}

void MenuQueries::SetFightType(int) {}

bool MenuQueries::HasInvite() const {
    return false;
}

void MenuQueries::ForgetInvite() {}

bool MenuQueries::TypingModeEnabled() const {
    return false;
}

void MenuQueries::SetShutdownRequest(bool, int, bool) {}

void MenuQueries::SetSkipCharacterSelectAssets(bool) {}

std::string MenuQueries::TakeMainMenuUnlockMessage(int) {
    return std::string();
}

bool MenuQueries::IsCurrentFrameSkipped() const {
    return false;
}

int MenuQueries::PausingPlayer() const {
    return -1;
}

bool MenuQueries::BackKeyPressed() const {
    return false;
}

bool MenuQueries::IsReplayPlayback() const {
    return false;
}

void MenuQueries::StartSurvival() {}

void MenuQueries::EndSurvival() {}

void MenuQueries::AbortMatch() {}

void MenuQueries::PlayMenuSound(const std::string&) {}

std::string MenuQueries::RecordStartedBuild(const std::string&) {
    return std::string();
}

bool MenuQueries::TakeFirstLobbyBrowserVisit() {
    return false;
}

bool MenuQueries::IsOnlineFight() const {
    const int type = FightType();
    return type == FIGHT_TYPE_ONLINE || type == FIGHT_TYPE_SCOREBOARD;
}

MenuQueries& MenuQueries::None() {
    static NoMenuAnswers none;
    return none;
}
