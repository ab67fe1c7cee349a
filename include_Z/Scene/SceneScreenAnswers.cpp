/*
 * Hands every question or command a screen puts to the game to one of seven family answerers. Each
 * method makes one call: it picks the family from mSeams and passes arguments and result through
 * unchanged, with no check, cache or lock. The family is looked up anew on each call, so a
 * SetSeams takes effect from the next one. Rules about arguments and failures therefore belong to
 * the answerer, and so does a change of behaviour. The const methods go through a const mSeams, so
 * the accessors they use must be callable on a const object.
 */
#include "include_Z/Scene/SceneScreenAnswers.h"

#include "morvane/poison_clock.h"

int SceneScreenAnswers::SceneState() const {
    return mSeams.Menus().SceneState();
}

// The state travels as a plain int, while Scene::SetSceneState takes a SceneState_Enum, and its
// range is not checked here. In the scene's own machine the second value marks the state as just
// entered: handlers such as Scene::CharSelect_Update return at once without it, so their set-up
// would not run.
void SceneScreenAnswers::SetSceneState(int state, bool entered) {
    mSeams.Menus().SetSceneState(state, entered);
}

int SceneScreenAnswers::FightType() const {
    return mSeams.Menus().FightType();
}

void SceneScreenAnswers::SetFightType(int type) {
    mSeams.Menus().SetFightType(type);
}

bool SceneScreenAnswers::HasInvite() const {
    return mSeams.Menus().HasInvite();
}

void SceneScreenAnswers::ForgetInvite() {
    mSeams.Menus().ForgetInvite();
}

bool SceneScreenAnswers::TypingModeEnabled() const {
    return mSeams.Menus().TypingModeEnabled();
}

void SceneScreenAnswers::SetShutdownRequest(bool shutDown, int reason, bool flag) {
    mSeams.Menus().SetShutdownRequest(shutDown, reason, flag);
}

void SceneScreenAnswers::SetSkipCharacterSelectAssets(bool skip) {
    mSeams.Menus().SetSkipCharacterSelectAssets(skip);
}

// The text comes back by value, so the caller's string stays valid whatever the answerer does with
// its own message afterwards.
std::string SceneScreenAnswers::TakeMainMenuUnlockMessage(int which) {
    return mSeams.Menus().TakeMainMenuUnlockMessage(which);
}

bool SceneScreenAnswers::IsCurrentFrameSkipped() const {
    return mSeams.Menus().IsCurrentFrameSkipped();
}

int SceneScreenAnswers::PausingPlayer() const {
    return mSeams.Menus().PausingPlayer();
}

bool SceneScreenAnswers::BackKeyPressed() const {
    return mSeams.Menus().BackKeyPressed();
}

bool SceneScreenAnswers::IsReplayPlayback() const {
    return mSeams.Menus().IsReplayPlayback();
}

void SceneScreenAnswers::StartSurvival() {
    mSeams.Menus().StartSurvival();
}

void SceneScreenAnswers::EndSurvival() {
    mSeams.Menus().EndSurvival();
}

void SceneScreenAnswers::AbortMatch() {
    mSeams.Menus().AbortMatch();
}

void SceneScreenAnswers::PlayMenuSound(const std::string& name) {
    mSeams.Menus().PlayMenuSound(name);
}

// The pointer goes back as the answerer gives it. A null would reach the caller untested, so the
// test belongs at the place of use.
CharSelect* SceneScreenAnswers::CharacterSelectData() {
    return mSeams.CharSelect().CharacterSelectData();
}

WorldList* SceneScreenAnswers::StageList() {
    return mSeams.CharSelect().StageList();
}

bool SceneScreenAnswers::StagePreset() const {
    return mSeams.CharSelect().StagePreset();
}

bool SceneScreenAnswers::TournamentMode() const {
    return mSeams.CharSelect().TournamentMode();
}

bool SceneScreenAnswers::LocalIsPlayer2() const {
    return mSeams.CharSelect().LocalIsPlayer2();
}

bool SceneScreenAnswers::RankedBlindPick() const {
    return mSeams.CharSelect().RankedBlindPick();
}

void SceneScreenAnswers::FillComputerTeam() {
    mSeams.CharSelect().FillComputerTeam();
}

bool SceneScreenAnswers::KeepRunTeam() {
    return mSeams.CharSelect().KeepRunTeam();
}

bool SceneScreenAnswers::ChallengeLoaded() const {
    return mSeams.CharSelect().ChallengeLoaded();
}

bool SceneScreenAnswers::ChallengeRestarted() const {
    return mSeams.CharSelect().ChallengeRestarted();
}

void SceneScreenAnswers::ResetGamesWon() {
    mSeams.CharSelect().ResetGamesWon();
}

void SceneScreenAnswers::StartInputRecording() {
    mSeams.CharSelect().StartInputRecording();
}

// Bank and sound are both strings, and channel and pan are both ints, so swapping either pair
// still compiles. Keep the order the same in the declaration, here and in the family's interface.
void SceneScreenAnswers::PlayAnnouncerOnChannel(const std::string& bank, const std::string& sound,
                                                int channel, int pan) {
    mSeams.CharSelect().PlayAnnouncerOnChannel(bank, sound, channel, pan);
}

OptionsContainer* SceneScreenAnswers::GameOptions() {
    return mSeams.Options().GameOptions();
}

OptionsContainer* SceneScreenAnswers::ButtonConfig() {
    return mSeams.Options().ButtonConfig();
}

OptionsContainer* SceneScreenAnswers::VideoSettings() {
    return mSeams.Options().VideoSettings();
}

void SceneScreenAnswers::ApplyGameOptionNow(const std::string& key) {
    mSeams.Options().ApplyGameOptionNow(key);
}

void SceneScreenAnswers::ApplyAllGameOptions() {
    mSeams.Options().ApplyAllGameOptions();
}

void SceneScreenAnswers::ApplyNonInteractiveGameOptions() {
    mSeams.Options().ApplyNonInteractiveGameOptions();
}

bool SceneScreenAnswers::RestoreDefaultOptions() {
    return mSeams.Options().RestoreDefaultOptions();
}

// All three numbers are ints and go on in the order mode index, width, height; a swap would
// compile unnoticed. The answerer's verdict is returned as it stands, so a caller that ignores it
// cannot tell a refusal from a success.
bool SceneScreenAnswers::ApplyVideoSettings(int modeIndex, int windowedWidth, int windowedHeight) {
    return mSeams.Options().ApplyVideoSettings(modeIndex, windowedWidth, windowedHeight);
}

void SceneScreenAnswers::UnlockPaletteCode() {
    mSeams.Options().UnlockPaletteCode();
}

void SceneScreenAnswers::BeginPracticeTraining() {
    mSeams.Options().BeginPracticeTraining();
}

bool SceneScreenAnswers::ApplyTrainingModeOptions() {
    return mSeams.Options().ApplyTrainingModeOptions();
}

bool SceneScreenAnswers::PracticeTrainingRuns() const {
    return mSeams.Options().PracticeTrainingRuns();
}

std::vector<OptionsQueries::SavedMenuStack>* SceneScreenAnswers::SavedSubmenuStacks() {
    return mSeams.Options().SavedSubmenuStacks();
}

// The first Hud() picks the family and the second is that family's own query. Calling this class's
// Hud() in the body instead would recurse without end. The result is a reference to the answerer's
// HudState, so writes through it change that object and not a copy.
HudState& SceneScreenAnswers::Hud() {
    return mSeams.Hud().Hud();
}

std::string SceneScreenAnswers::OnlinePlayerName(int side) const {
    return mSeams.Hud().OnlinePlayerName(side);
}

int SceneScreenAnswers::RoundEndReason() const {
    return mSeams.Hud().RoundEndReason();
}

// The names are returned by value, but point is an output address that is passed on untested.
// Whether null is allowed there is the answerer's rule.
std::vector<std::string> SceneScreenAnswers::TeamCharacterNames(int side, int* point) const {
    return mSeams.Hud().TeamCharacterNames(side, point);
}

bool SceneScreenAnswers::StartChallenge(const ChallengeData& challenge) {
    return mSeams.Tocs().StartChallenge(challenge);
}

std::shared_ptr<StoryModeHelper> SceneScreenAnswers::StoryHelper() {
    return mSeams.Tocs().StoryHelper();
}

bool SceneScreenAnswers::BeginExtraStory(const std::string& character, int timeline) {
    return mSeams.Tocs().BeginExtraStory(character, timeline);
}

void SceneScreenAnswers::StartTocFight(const std::string& fileName, int fightType) {
    mSeams.Tocs().StartTocFight(fileName, fightType);
}

// Both addresses are passed on untested. Look at the returned bool before reading either value,
// since nothing here fills them in when the answer is false.
bool SceneScreenAnswers::TakeLastChallengeResult(int* index, int* result) {
    return mSeams.Tocs().TakeLastChallengeResult(index, result);
}

LobbyRoomServices& SceneScreenAnswers::LobbyServices() {
    return mSeams.Online().LobbyServices();
}

void SceneScreenAnswers::LoadAnnouncerVoices() {
    mSeams.Online().LoadAnnouncerVoices();
}

bool SceneScreenAnswers::TakeLeaveLobbyAfterMatch() {
    return mSeams.Online().TakeLeaveLobbyAfterMatch();
}

bool SceneScreenAnswers::SetSpectatedFight(LobbyHelper* helper) {
    return mSeams.Online().SetSpectatedFight(helper);
}

NetworkManager* SceneScreenAnswers::OnlineManager() {
    return mSeams.Online().OnlineManager();
}

OnlineScreenPorts& SceneScreenAnswers::OnlineScreens() {
    return mSeams.Online().OnlineScreens();
}

LobbyBrowserServices& SceneScreenAnswers::LobbyBrowser() {
    return mSeams.Online().LobbyBrowser();
}

uint32_t SceneScreenAnswers::PlatformApplicationId() const {
    return mSeams.Platform().PlatformApplicationId();
}

void SceneScreenAnswers::UnlockAchievement(int id) {
    mSeams.Platform().UnlockAchievement(id);
}

const PlatformOverlayPage* SceneScreenAnswers::PlatformOverlayShown() const {
    return mSeams.Platform().PlatformOverlayShown();
}

void SceneScreenAnswers::ClosePlatformOverlay() {
    mSeams.Platform().ClosePlatformOverlay();
}

bool SceneScreenAnswers::OpenAchievementsOverlay() {
    return mSeams.Platform().OpenAchievementsOverlay();
}
