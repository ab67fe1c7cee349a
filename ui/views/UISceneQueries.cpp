#include "ui/views/UISceneQueries.h"

#include "ui/views/HudState.h"
#include "ui/views/LobbyBrowserServices.h"
#include "ui/views/OnlineScreenPorts.h"

namespace {

class NoSceneQueries final : public UISceneQueries {};

}  // namespace

int UISceneQueries::SceneState() const {
    return SCENE_SPLASH;
}
void UISceneQueries::SetSceneState(int, bool) {}
int UISceneQueries::FightType() const {
    return 0;
}
bool UISceneQueries::HasInvite() const {
    return false;
}
uint32_t UISceneQueries::PlatformApplicationId() const {
    return 0;
}

bool UISceneQueries::TypingModeEnabled() const {
    return false;
}
void UISceneQueries::SetShutdownRequest(bool, int, bool) {}
OptionsContainer* UISceneQueries::GameOptions() {
    return nullptr;
}
OptionsContainer* UISceneQueries::ButtonConfig() {
    return nullptr;
}
OptionsContainer* UISceneQueries::VideoSettings() {
    return nullptr;
}
void UISceneQueries::ApplyGameOptionNow(const std::string&) {}
void UISceneQueries::ApplyAllGameOptions() {}
void UISceneQueries::ApplyNonInteractiveGameOptions() {}
bool UISceneQueries::RestoreDefaultOptions() {
    return false;
}
bool UISceneQueries::ApplyVideoSettings(int, int, int) {
    return false;
}
void UISceneQueries::PlayMenuSound(const std::string&) {}
bool UISceneQueries::BackKeyPressed() const {
    return false;
}

void UISceneQueries::PlayAnnouncerOnChannel(const std::string&, const std::string&, int, int) {}
void UISceneQueries::SetFightType(int) {}
void UISceneQueries::SetSkipCharacterSelectAssets(bool) {}
std::string UISceneQueries::TakeMainMenuUnlockMessage(int) {
    return std::string();
}
void UISceneQueries::ForgetInvite() {}
bool UISceneQueries::IsCurrentFrameSkipped() const {
    return false;
}
int UISceneQueries::PausingPlayer() const {
    return -1;
}
CharSelect* UISceneQueries::CharacterSelectData() {
    return nullptr;
}
WorldList* UISceneQueries::StageList() {
    return nullptr;
}
bool UISceneQueries::StagePreset() const {
    return false;
}
bool UISceneQueries::IsReplayPlayback() const {
    return false;
}

bool UISceneQueries::TournamentMode() const {
    return false;
}
bool UISceneQueries::LocalIsPlayer2() const {
    return false;
}
bool UISceneQueries::RankedBlindPick() const {
    return false;
}
void UISceneQueries::FillComputerTeam() {}

bool UISceneQueries::KeepRunTeam() {
    return false;
}
void UISceneQueries::ResetGamesWon() {}
void UISceneQueries::StartInputRecording() {}

bool UISceneQueries::IsOnlineFight() const {
    const int type = FightType();
    return type == FIGHT_TYPE_ONLINE || type == FIGHT_TYPE_SCOREBOARD;
}

HudState& UISceneQueries::Hud() {
    static HudState none;
    return none;
}

void UISceneQueries::UnlockPaletteCode() {}
void UISceneQueries::AbortMatch() {}
std::string UISceneQueries::OnlinePlayerName(int) const {
    return std::string();
}

int UISceneQueries::RoundEndReason() const {
    return 0;
}

LobbyRoomServices* UISceneQueries::LobbyServices() {
    return nullptr;
}

void UISceneQueries::LoadAnnouncerVoices() {}

bool UISceneQueries::TakeLeaveLobbyAfterMatch() {
    return false;
}

bool UISceneQueries::SetSpectatedFight(LobbyHelper*) {
    return false;
}

NetworkManager* UISceneQueries::OnlineManager() {
    return nullptr;
}

bool UISceneQueries::TakeLastChallengeResult(int* index, int* result) {
    *index = -1;
    *result = 2;
    return false;
}

void UISceneQueries::UnlockAchievement(int) {}

bool UISceneQueries::BeginExtraStory(const std::string&, int) {
    return false;
}

const PlatformOverlayPage* UISceneQueries::PlatformOverlayShown() const {
    return nullptr;
}

void UISceneQueries::ClosePlatformOverlay() {}

bool UISceneQueries::OpenAchievementsOverlay() {
    return false;
}

void UISceneQueries::StartSurvival() {}

void UISceneQueries::EndSurvival() {}

bool UISceneQueries::ChallengeLoaded() const {
    return false;
}

bool UISceneQueries::ChallengeRestarted() const {
    return false;
}

UISceneQueries& UISceneQueries::NoScene() {
    static NoSceneQueries noScene;
    return noScene;
}

bool UISceneQueries::StartChallenge(const ChallengeData&) {
    return false;
}

std::vector<std::string> UISceneQueries::TeamCharacterNames(int, int* point) const {
    *point = -1;
    return {};
}

std::shared_ptr<StoryModeHelper> UISceneQueries::StoryHelper() {
    return nullptr;
}

void UISceneQueries::StartTocFight(const std::string&, int) {}

OnlineScreenPorts& UISceneQueries::OnlineScreens() {
    return OnlineScreenPorts::None();
}

LobbyBrowserServices& UISceneQueries::LobbyBrowser() {
    return LobbyBrowserServices::None();
}

void UISceneQueries::BeginPracticeTraining() {}

bool UISceneQueries::ApplyTrainingModeOptions() {
    return false;
}

bool UISceneQueries::PracticeTrainingRuns() const {
    return false;
}

std::vector<UISceneQueries::SavedMenuStack>* UISceneQueries::SavedSubmenuStacks() {
    return nullptr;
}
