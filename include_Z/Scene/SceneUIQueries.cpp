/*
 * Gives the user interface its access to the scene: it reads match, network and option state,
 * hands out the scene's own data objects, and carries out what a screen has decided, such as
 * starting a fight or applying settings. Most calls go straight to a scene member. The longer ones
 * prepare a match by filling the character select table, the fight type and the scenario before
 * the scene changes state. What it keeps itself is the lobby services, built on first use, and a
 * saved pause menu stack.
 */
#include "include_Z/Scene/SceneUIQueries.h"

#include <algorithm>
#include <array>
#include <vector>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "platform/ISteamFriends.h"
#include "platform/ISteamUtils.h"
#include "platform/PlatformOverlay.h"
#include "platform/steam_api.h"
#include "system/DJB2Hash.h"
#include "system/GameOptionTargets.h"
#include "system/LogManager.h"
#include "system/Network/LobbyHelper.h"
#include "system/Network/LobbyMessages.h"
#include "system/Network/NetworkLobbyServices.h"
#include "system/SaveData.h"
#include "system/ShellSceneHooks.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

int SceneUIQueries::SceneState() const {
    return mScene->mSceneState;
}

// The number is cast without a range check, so callers must pass a value of
// Scene::SceneState_Enum.
void SceneUIQueries::SetSceneState(int state, bool entered) {
    mScene->SetSceneState(static_cast<Scene::SceneState_Enum>(state), entered);
}

int SceneUIQueries::FightType() const {
    return mScene->mFightType;
}

bool SceneUIQueries::HasInvite() const {
    return mScene->mAcceptingInvite;
}

// Gives 0 when the Steam utilities interface is not available.
uint32_t SceneUIQueries::PlatformApplicationId() const {
    ISteamUtils* utils = SteamUtils();
    return utils != nullptr ? utils->GetAppID() : 0;
}

bool SceneUIQueries::TypingModeEnabled() const {
    // The switch as the game's driver reports it (on for the rest of the run once set).
    return TypingOfTheVants::SceneQueries::Get().IsSwitchOn();
}

void SceneUIQueries::SetShutdownRequest(bool shutDown, int screensToRemove, bool reinit) {
    mScene->mNetworkManager.SetShutdownRequest(shutDown, screensToRemove, reinit);
}

// This and the pointer getters below hand out the scene's live objects, not copies: what a screen
// changes through them is changed for the scene at once, and they must not be kept longer than the
// scene.
HudState& SceneUIQueries::Hud() {
    return mScene->mHud;
}

CharSelect* SceneUIQueries::CharacterSelectData() {
    return &mScene->mCharSelect;
}

WorldList* SceneUIQueries::StageList() {
    return &mScene->mWorlds;
}

OptionsContainer* SceneUIQueries::GameOptions() {
    return &mScene->mGameOptions;
}

OptionsContainer* SceneUIQueries::ButtonConfig() {
    return &mScene->mButtonConfig;
}

void SceneUIQueries::SetFightType(int type) {
    mScene->mFightType = type;
}

void SceneUIQueries::SetSkipCharacterSelectAssets(bool skip) {
    Scene::SetSkipCharacterSelectLoadingAssetsThisTime(skip);
}

// Only 2 selects the second message; any other number takes the first.
std::string SceneUIQueries::TakeMainMenuUnlockMessage(int which) {
    return which == 2 ? mScene->GetAndClearMainMenuUnlockMsg2()
                      : mScene->GetAndClearMainMenuUnlockMsg();
}

void SceneUIQueries::ForgetInvite() {
    mScene->ForgetHasInvite();
}

bool SceneUIQueries::IsCurrentFrameSkipped() const {
    return mScene->IsCurrentFrameSkipped();
}

// The stored player number counts only while the pause is on; otherwise the answer is -1.
int SceneUIQueries::PausingPlayer() const {
    return mScene->mPauseInfo.paused ? mScene->mPauseInfo.pausingPlayer : -1;
}

bool SceneUIQueries::StagePreset() const {
    return mScene->mWorldChosenByFightFile;
}

bool SceneUIQueries::IsReplayPlayback() const {
    return mScene->mReplays.IsReplayPlayback();
}

bool SceneUIQueries::TournamentMode() const {
    return mScene->mTournamentMode;
}

bool SceneUIQueries::RankedBlindPick() const {
    return mScene->IsRankedBlindPick();
}

bool SceneUIQueries::LocalIsPlayer2() const {
    return mScene->mNetworkManager.mConnection.iAmPlayer2;
}

bool SceneUIQueries::BackKeyPressed() const {
    constexpr int kEscapeKey = 27;
    return ShellSceneHooks::Get().KeyWentDown(kEscapeKey);
}

// Fills side 1 of the character select table with opponents for the player's team on side 0.
// Arcade and survival runs try a fight file first; every other fight type, and a run whose node
// gives no file, falls through to the random draw at the end.
void SceneUIQueries::FillComputerTeam() {
    CharSelect& select = mScene->mCharSelect;
    // An arcade or survival run fights the opponents its table's current node names.
    if (mScene->mFightType == Scene::FIGHT_TYPE_ARCADE) {
        std::string file;
        if (mScene->mSurvival.active) {
            file = SurvivalNodeFightFile();
        } else {
            // The run's team: every later fight of the run is fought by it.
            for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
                // KeepRunTeam reads these records back when the run continues, so they are taken
                // here while side 0 still holds the player's choice.
                mScene->mRoundStartInfos[static_cast<size_t>(member)] = *select.GetInfo(0, member);
            }
            const CharSelect::InfoStruct* point = select.GetInfo(0, 0);
            // The file is looked up by the list name of the player's first member. Without a
            // character there, the lookup gets an empty name.
            file = mScene->mStoryRuns.ArcadeNodeFightFile(point != nullptr &&
                                                                  point->mCharacterFile != nullptr
                                                              ? point->mCharacterFile->mListName
                                                              : std::string());
        }
        // An empty name means the node has no fight to load, and the random draw below takes over.
        if (!file.empty()) {
            mScene->LoadFightInfoFromFile(file);
            // As many opponents as the player has: those the file does not name are drawn.
            for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
                // Only gaps opposite an occupied player slot are filled. If the player has three
                // members and the file names one opponent, members 1 and 2 are drawn; if the
                // player has one, nothing is added.
                if (select.GetInfo(0, member)->mState != 0 &&
                    select.GetInfo(1, member)->mState == 0) {
                    int side = 1;
                    int slot = member;
                    int character = -1;
                    mScene->mRandomChoice.MakeRandomCharacter(select.GetTeams(), side, slot,
                                                              character);
                }
            }
            // Leaves before the loop below, which would reset the opponents just loaded.
            return;
        }
    }
    for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
        const CharSelect::InfoStruct* own = select.GetInfo(0, member);
        // The slot is reset even when no opponent follows, so nobody from an earlier fight stays
        // in it.
        CharSelect::InfoStruct* computer = select.GetInfo(1, member);
        *computer = CharSelect::InfoStruct();
        computer->mState = 0;
        // An empty player slot leaves the opposite one empty, which keeps both teams the same
        // size.
        if (own->mState == 0) {
            continue;
        }
        int side = 1;
        int slot = member;
        int character = -1;
        mScene->mRandomChoice.MakeRandomCharacter(select.GetTeams(), side, slot, character);
    }
}

// Puts the team stored by FillComputerTeam back into character select when an arcade run
// continues. It returns false and changes nothing unless the fight is arcade without survival, the
// helper is continuing its random table, and the stored first member has a character file.
bool SceneUIQueries::KeepRunTeam() {
    const StoryModeHelper* helper = mScene->mStoryRuns.Helper().get();
    const CharSelect::InfoStruct& point = mScene->mRoundStartInfos[0];
    if (mScene->mFightType != Scene::FIGHT_TYPE_ARCADE || mScene->mSurvival.active ||
        helper == nullptr || !helper->IsContinuing() ||
        helper->GetLoadedTable() != StoryModeHelper::kTableRandom ||
        point.mCharacterFile == nullptr) {
        return false;
    }
    // Only side 0 is filled in. The other sides go to SetInfo as default records, so the opponents
    // have to be chosen again afterwards.
    std::array<CharSelect::Team, CharSelect::kNumSides> teams{};
    for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
        teams[0][member] = mScene->mRoundStartInfos[static_cast<size_t>(member)];
    }
    mScene->mCharSelect.SetInfo(teams.data());
    ZOutputFunc("SceneUIQueries: the arcade run goes on with its team, %s on point\n",
                point.mCharacterFile->mListName.c_str());
    return true;
}

// Names the fight file of the current survival node, or gives an empty string when there is no
// helper or the node is not a fight with a file. FillComputerTeam answers the empty string with a
// random draw.
std::string SceneUIQueries::SurvivalNodeFightFile() {
    // Has to come before the node is read, since it brings the survival run and the table
    // together.
    mScene->mSurvival.FollowTableNode();
    const StoryModeHelper* helper = mScene->mStoryRuns.Helper().get();
    if (helper == nullptr) {
        return "";
    }
    const StoryModeHelper::storyNode& node = helper->getCurrentNode();
    if (node.type != StoryModeHelper::kNodeFight || node.fileName.empty()) {
        ZOutputFunc("SceneUIQueries: survival node %d has no fight\n",
                    helper->GetCurrentPosition());
        return "";
    }
    ZOutputFunc("SceneUIQueries: survival node %d, %s (damage x%f)\n", helper->GetCurrentPosition(),
                node.fileName.c_str(), static_cast<double>(mScene->mSurvival.DamageModifier()));
    // Node files are named relative to the temp folder: a node naming fight1 gives temp/fight1.
    return "temp/" + node.fileName;
}

void SceneUIQueries::StartSurvival() {
    mScene->mSurvival.StartRun();
}

void SceneUIQueries::EndSurvival() {
    mScene->mSurvival.ClearSurvivalMode();
}

bool SceneUIQueries::ChallengeLoaded() const {
    return mScene->mChallenge.mActive;
}

// The restart flag counts only while a challenge is active; one left set without a challenge is
// not reported.
bool SceneUIQueries::ChallengeRestarted() const {
    return mScene->mChallenge.mActive && mScene->mChallenge.mRestarting;
}

void SceneUIQueries::ResetGamesWon() {
    mScene->mFight.mGamesWon = {{0, 0}};
}

void SceneUIQueries::StartInputRecording() {
    mScene->mReplays.StartInputRecording();
}

OptionsContainer* SceneUIQueries::VideoSettings() {
    return &mScene->mVideoSettings;
}

// Applies one option at once for the few keys that have their own applier. A key that is not
// listed does nothing and reports nothing.
void SceneUIQueries::ApplyGameOptionNow(const std::string& key) {
    if (key == "OPT_INT_MUSIC") {
        mScene->mOptionAppliers.ApplyMusicVolumeSetting();
    } else if (key == "OPT_INT_EFFECTS") {
        mScene->mOptionAppliers.ApplySFXVolumeSetting();
    } else if (key == "OPT_STR_UI_SAFE_ZONE") {
        mScene->mOptionAppliers.ApplyUISizeSetting();
    } else if (key == "OPT_INT_SCREEN_SIZE") {
        mScene->mOptionAppliers.ApplyScreenSizeSetting();
    }
}

void SceneUIQueries::ApplyAllGameOptions() {
    mScene->mOptionAppliers.ApplyAllGameOptions();
}

void SceneUIQueries::ApplyNonInteractiveGameOptions() {
    mScene->mOptionAppliers.ApplyNonInteractiveGameOptions();
}

bool SceneUIQueries::RestoreDefaultOptions() {
    return mScene->mOptionAppliers.RestoreDefaultOptions();
}

// Checks the request against the display before anything is applied: false means the applier was
// never called. True means only that the request passed the checks, as the applier's own outcome
// is not looked at.
bool SceneUIQueries::ApplyVideoSettings(int modeIndex, int windowedWidth, int windowedHeight) {
    const std::vector<GameOptionTargets::DisplayMode> modes =
        GameOptionTargets::Get().DisplayModes();
    // The running mode is the starting value, so it decides if the settings do not supply one.
    int32_t screenMode = GameOptionTargets::Get().CurrentVideoMode().screenMode;
    mScene->mVideoSettings.GetOptionInt("OPT_INT_VIDEO_SCREEN_MODE", &screenMode);
    // Any mode but 0 picks an entry of the display mode list and ignores the window size; mode 0
    // is checked by window size and ignores the index. With five display modes, indices 0 to 4
    // pass.
    if (screenMode != 0) {
        if (modeIndex < 0 || static_cast<size_t>(modeIndex) >= modes.size()) {
            gLogManager.Log("ApplyVideoSettings: no display mode %d\n", modeIndex);
            return false;
        }
    } else {
        // Width and height are each the largest found over all modes and may come from different
        // ones: 1920x1080 and 1600x1200 together allow a window of up to 1920x1200.
        int32_t widest = 0;
        int32_t tallest = 0;
        for (const GameOptionTargets::DisplayMode& mode : modes) {
            widest = std::max(widest, mode.width);
            tallest = std::max(tallest, mode.height);
        }
        // When the display lists no modes there is nothing to compare with, and any positive size
        // passes.
        if (windowedWidth <= 0 || windowedHeight <= 0 ||
            (!modes.empty() && (windowedWidth > widest || windowedHeight > tallest))) {
            gLogManager.Log("ApplyVideoSettings: a %dx%d window does not fit the display\n",
                            windowedWidth, windowedHeight);
            return false;
        }
    }
    mScene->mOptionAppliers.ApplyVideoSettings(modeIndex, windowedWidth, windowedHeight);
    return true;
}

void SceneUIQueries::PlayMenuSound(const std::string& name) {
    mScene->mAnnouncer.PlayMenuAnnouncerSFX(DJB2Hash("MenuSFX"), DJB2Hash(name.c_str()), 128);
}

void SceneUIQueries::PlayAnnouncerOnChannel(const std::string& bank, const std::string& sound,
                                            int channel, int pan) {
    // The callee wants the channel between the two hashes, whereas this method takes it after both
    // names.
    mScene->mAnnouncer.PlayMenuAnnouncerSFXOnChannel(DJB2Hash(bank.c_str()), channel,
                                                     DJB2Hash(sound.c_str()), pan);
}

void SceneUIQueries::UnlockPaletteCode() {
    mScene->UnlockGameContent(3);
    // Without a save folder no save is tried. A failed save is only logged, and the unlock made
    // above is not taken back.
    if (!theSaveData.GetSaveDirPath().empty() && !theSaveData.Save()) {
        gLogManager.Log("UnlockPaletteCode: saving the unlocked palettes failed");
    }
}

void SceneUIQueries::AbortMatch() {
    mScene->SetMatchState(Scene::MATCH_STATE_ABORTED);
}

// Side 0 is player 1 and side 1 is player 2. When the local player is player 2, side 1 gives the
// Steam name and side 0 the opponent's name from matchmaking. A side other than 0 or 1 gives an
// empty string.
std::string SceneUIQueries::OnlinePlayerName(int side) const {
    const int local = mScene->mNetworkManager.mConnection.iAmPlayer2 ? 1 : 0;
    if (side != local) {
        std::string opponent;
        if (side == 1 - local) {
            mScene->mNetworkManager.Matchmaking().GetOpponentGamerName(&opponent);
        }
        return opponent;
    }
    ISteamFriends* friends = SteamFriends();
    const char* name = friends != nullptr ? friends->GetPersonaName() : nullptr;
    // Building a std::string from a null pointer is undefined, so a missing name becomes an empty
    // string here.
    return name != nullptr ? name : std::string();
}

int SceneUIQueries::RoundEndReason() const {
    return mScene->mFight.mRoundResult;
}

// Loads a challenge and moves to character select. The result is the answer of SetChallengeData,
// and the scene changes state whichever answer that is.
bool SceneUIQueries::StartChallenge(const ChallengeData& challenge) {
    mScene->mChallenge.ClearChallengeData();
    const bool taken = mScene->mChallenge.SetChallengeData(challenge);
    mScene->mFightType = Scene::FIGHT_TYPE_TRIALS;
    // The selection assets are needed only when the player picks the team; a challenge with a
    // fixed team skips them. This is set before the state change so that entering character select
    // finds it.
    Scene::SetSkipCharacterSelectLoadingAssetsThisTime(!challenge.playerPicksTeam);
    mScene->SetSceneState(Scene::SCENE_CHAR_SELECT, true);
    return taken;
}

// Collects the names of the side's fighters, side 0 from positions 0 to 2 and side 1 from 3 to 5.
// The point index refers to the returned list and not to the team position, and it stays -1 when
// nobody is on point. The pointer must not be null.
std::vector<std::string> SceneUIQueries::TeamCharacterNames(int side, int* point) const {
    std::vector<std::string> names;
    *point = -1;
    for (int member = 0; member < 3; ++member) {
        const ZSprite* fighter = mScene->GetPlayerByNum(side * 3 + member);
        if (fighter == nullptr || fighter->mData == nullptr) {
            // A skipped member leaves no gap in the list: with member 0 missing and member 1 on
            // point, the point index is 0.
            continue;
        }
        // The size before the push is the index this name is about to get. The test for a negative
        // index keeps the first point fighter found.
        if (fighter->SlotInt(FighterSlots::ISPOINT) > 0 && *point < 0) {
            *point = static_cast<int>(names.size());
        }
        names.push_back(fighter->mData->getNameString());
    }
    return names;
}

// Creates the helper on first use, so this never returns null. KeepRunTeam and
// SurvivalNodeFightFile read the scene's pointer directly instead and therefore test it.
std::shared_ptr<StoryModeHelper> SceneUIQueries::StoryHelper() {
    // One helper for the tables of contents and the run they start: the end of a fight reads the
    // node the screen chose from it.
    if (mScene->mStoryRuns.Helper() == nullptr) {
        mScene->mStoryRuns.SetHelper(std::make_shared<StoryModeHelper>());
    }
    return mScene->mStoryRuns.Helper();
}

// Built on the first call and kept for the later ones. The services are given pointers to the
// scene's network manager and game options, so the scene must still exist while they are in use.
LobbyRoomServices& SceneUIQueries::LobbyServices() {
    if (mLobbyServices == nullptr) {
        mLobbyServices =
            std::make_unique<NetworkLobbyServices>(&mScene->mNetworkManager, &mScene->mGameOptions);
    }
    return *mLobbyServices;
}

void SceneUIQueries::LoadAnnouncerVoices() {
    mScene->mAnnouncer.LoadCorrectAnnouncerSoundSetIfNeeded();
}

// Copies a watched lobby match into the scene: the character table, the stage if one is known, and
// the online fight type. Without a helper it returns false and leaves the scene as it was.
bool SceneUIQueries::SetSpectatedFight(LobbyHelper* helper) {
    if (helper == nullptr) {
        return false;
    }
    // The watched player's whole table, four sides of three; the first two are the fight's and
    // a slot the data leaves out of them stays default, while a slot left out of the other two
    // keeps what it holds.
    CharSelect::Team teams[CharSelect::kNumSides] = {};
    const CharSelect::Team* held = mScene->mCharSelect.GetTeams();
    // Starts at 2 because the first two sides must not inherit characters from an earlier fight.
    for (int side = 2; side < CharSelect::kNumSides; ++side) {
        std::copy(held[side], held[side] + CharSelect::kSlotsPerSide, teams[side]);
    }
    for (int side = 0; side < CharSelect::kNumSides; ++side) {
        for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
            LobbyCharSelectInfo info;
            // A slot without data keeps what was prepared above: default for sides 0 and 1, the
            // held record for the rest.
            if (!helper->GetSpectatorCharSelectInfo(side, member, info)) {
                continue;
            }
            CharSelect::InfoStruct& slot = teams[side][member];
            slot.mState = static_cast<int>(info.mState);
            slot.mResetFlag = info.mResetFlag;
            slot.mCharacterIndex = info.mCharacterIndex;
            slot.mRandomFlag = info.mRandomFlag;
            slot.mColor = info.mColor;
            slot.mCharacterFile = static_cast<const CharSelect::SelectData*>(info.mCharacterFile);
            slot.mAssistIndex = info.mAssistIndex;
            slot.mAssistValue = info.mAssistValue;
            slot.mVoiceChoice = info.mVoiceChoice;
            slot.mFirstOfCharacter = info.mFirstOfCharacter;
        }
    }
    // The table is handed over in one piece after all slots are merged, because SetInfo takes
    // every side at once.
    mScene->mCharSelect.SetInfo(teams);
    int world = -1;
    // Without a stage from the helper the current choice stays; the -1 is never passed on.
    if (helper->GetSpectatorWorldIndex(world)) {
        mScene->mWorlds.SetWorldIndex(world);
    }
    mScene->mFightType = Scene::FIGHT_TYPE_ONLINE;
    return true;
}

// Starts a fight from its file without a visit to the selection screen's assets. The old challenge
// is cleared first, and the type, scenario and skip flag are all set before the state change that
// makes use of them.
void SceneUIQueries::StartTocFight(const std::string& fileName, int fightType) {
    mScene->mChallenge.ClearChallengeData();
    mScene->mFightType = fightType;
    mScene->SetScenarioName(fileName);
    Scene::SetSkipCharacterSelectLoadingAssetsThisTime(true);
    mScene->SetSceneState(Scene::SCENE_CHAR_SELECT, true);
}

bool SceneUIQueries::TakeLeaveLobbyAfterMatch() {
    return mScene->TakeLeaveLobbyAfterMatch();
}

NetworkManager* SceneUIQueries::OnlineManager() {
    return &mScene->mNetworkManager;
}

// Hands out the last challenge result once. Both outputs are written even when the answer is
// false, so a second call gives index -1 and kResultNone.
bool SceneUIQueries::TakeLastChallengeResult(int* index, int* result) {
    SceneChallenge& challenge = mScene->mChallenge;
    *index = challenge.mLastIndex;
    *result = challenge.mLastResult;
    // Reset only after the values were copied out above, otherwise the caller would get the
    // cleared ones.
    challenge.mLastIndex = -1;
    challenge.mLastResult = SceneChallenge::kResultNone;
    return *result != SceneChallenge::kResultNone && *index >= 0;
}

void SceneUIQueries::UnlockAchievement(int id) {
    AchieveTrophyManager::UnlockTrophy(id);
}

// Points both the scene and the story helper at one node of the extra stories. An unknown
// character or timeline returns false before the scene's next character is touched, though the
// helper has loaded the extras by then.
bool SceneUIQueries::BeginExtraStory(const std::string& character, int timeline) {
    const std::shared_ptr<StoryModeHelper> helper = StoryHelper();
    helper->LoadExtras();
    helper->CheckAllNodesForUnlock();
    // The lookup must follow LoadExtras, which brings in the timelines searched here. The end test
    // comes first in the condition because found may not be dereferenced without a match.
    const auto found = helper->GetTimelines().find(character);
    if (found == helper->GetTimelines().end() || found->second.nodes.count(timeline) == 0) {
        ZOutputFunc("BeginExtraStory: the extras have no node %s %d\n", character.c_str(),
                    timeline);
        return false;
    }
    mScene->SetStoryModeNextCharacter(character);
    mScene->SetStoryModeNextCharacterTimeline(timeline);
    // Reads the values back from the scene, so the helper is set to exactly what the scene now
    // holds.
    helper->SetCurrentNode(mScene->GetStoryModeNextCharacter(),
                           mScene->GetStoryModeNextCharacterTimeline());
    return true;
}

// Null means that no overlay is open, so callers can use the pointer itself as the test.
const PlatformOverlayPage* SceneUIQueries::PlatformOverlayShown() const {
    return PlatformOverlay::IsOpen() ? &PlatformOverlay::Page() : nullptr;
}

void SceneUIQueries::ClosePlatformOverlay() {
    PlatformOverlay::Close();
}

bool SceneUIQueries::OpenAchievementsOverlay() {
    ISteamFriends* friends = SteamFriends();
    if (friends == nullptr) {
        return false;
    }
    friends->ActivateGameOverlay("Achievements");
    // The answer is whether the overlay is open after the request, not merely that the request was
    // made.
    return PlatformOverlay::IsOpen();
}

// Sets the two flags PracticeTrainingRuns looks for, and does so before the apply, which works
// from these options.
void SceneUIQueries::BeginPracticeTraining() {
    TrainingModeOptions& training = mScene->mTrainingModeOptions;
    training.sparringMode = false;
    training.trainingActive = true;
    mScene->ApplyTrainingModeOptions(false);
}

bool SceneUIQueries::ApplyTrainingModeOptions() {
    mScene->ApplyTrainingModeOptions(false);
    // The training display the apply has just set.
    return mScene->mTrainingOverlays.mTrainingOverlayOptions.active;
}

// Trials are excluded even when the training flags are set, so a challenge does not count as
// practice.
bool SceneUIQueries::PracticeTrainingRuns() const {
    const TrainingModeOptions& training = mScene->mTrainingModeOptions;
    return training.trainingActive && !training.sparringMode &&
           mScene->mFightType != Scene::FIGHT_TYPE_TRIALS;
}

void SceneUIQueries::KeepPauseMenuStack(const SavedMenuStack& stack) {
    mPauseMenuStack = stack;
}

SceneUIQueries::SavedMenuStack SceneUIQueries::TakePauseMenuStack() {
    SavedMenuStack taken;
    // Swapping with an empty stack empties the member without copying it. The saved stack can be
    // taken once; a second call returns an empty one until KeepPauseMenuStack stores another.
    taken.swap(mPauseMenuStack);
    return taken;
}
