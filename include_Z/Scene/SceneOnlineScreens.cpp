/*
 * Gives the online screens their view of the scene's network manager, game options, character
 * select and worlds. Most methods forward one call or read one field, turning a failed query or a
 * missing lobby into a plain default the screens can show. SetSpectatedFight does the most: it
 * rebuilds the character select table and world from a lobby helper's data, then marks the fight
 * as online. Only the lobby services are created here, on first use, and they keep pointers into
 * the scene.
 */
#include "include_Z/Scene/SceneOnlineScreens.h"

#include <algorithm>
#include <memory>
#include <string>

#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneRandomPicks.h"
#include "system/GameOptions.h"
#include "system/Network/LobbyHelper.h"
#include "system/Network/LobbyMessages.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/OptionsContainer.h"

#include "morvane/poison_clock.h"

bool SceneOnlineScreens::HasMyTrueSkill() const {
    return mScene->mNetworkManager.mHasTrueSkill;
}

// Reads the stored rating whether or not one has arrived, so HasMyTrueSkill should be checked
// first; the same holds for the sigma.
double SceneOnlineScreens::MyTrueSkillMean() const {
    return mScene->mNetworkManager.mMyTrueSkill.mean;
}

double SceneOnlineScreens::MyTrueSkillSigma() const {
    return mScene->mNetworkManager.mMyTrueSkill.deviation;
}

void SceneOnlineScreens::QueryMyTrueSkill() {
    mScene->mNetworkManager.QueryMyTrueSkill();
}

void SceneOnlineScreens::FindRankedMatch() {
    // The ranked room carries the player's regions (any region until one was chosen); the rating
    // is already known, so the search starts at once.
    OptionsContainer options;
    // The saved options and the room use different keys, so each value is copied across under the
    // room's own key.
    options.SetOptionString(
        "Region", GameOptions::GetAsString(mScene->mGameOptions, "OPT_STR_REGION_QM", "Any"));
    options.SetOptionString(
        "SearchRegion",
        GameOptions::GetAsString(mScene->mGameOptions, "OPT_STR_SEARCH_REGION_QM", "Any"));
    mScene->mNetworkManager.FindRankedMatchWithSkillCheck(options);
}

void SceneOnlineScreens::PrepareUnrankedRoom(const OptionsContainer& options) {
    mScene->mNetworkManager.PrepareUnrankedRoom(options);
}

void SceneOnlineScreens::PrepareUnrankedSearch(const OptionsContainer& options) {
    mScene->mNetworkManager.PrepareUnrankedSearch(options);
}

void SceneOnlineScreens::JoinLobbyByInvite() {
    mScene->mNetworkManager.JoinLobbyByInvite();
}

void SceneOnlineScreens::LoaderButtonPressed() {
    mScene->mNetworkManager.ButtonPressed(false, false);
}

// Passes the result code through, so the caller must check it before using pingMs, unlike the
// jitter and wifi queries below.
int SceneOnlineScreens::OpponentPing(unsigned* pingMs) {
    return mScene->mNetworkManager.Matchmaking().GetOpponentPing(pingMs);
}

unsigned SceneOnlineScreens::OpponentJitter() {
    unsigned jitter = 0;
    if (mScene->mNetworkManager.Matchmaking().GetOpponentJitter(&jitter) !=
        NetworkCommon::NETWORK_RESULT_OK) {
        // A failed query reads as 0, so 0 can mean either no jitter or no measurement.
        return 0;
    }
    return jitter;
}

bool SceneOnlineScreens::OpponentOnWifi() {
    bool wireless = false;
    // The query runs first and fills wireless, which && then reads only on success. A failed query
    // therefore counts as not on wifi.
    return mScene->mNetworkManager.Matchmaking().IsOpponentOnWifi(&wireless) ==
               NetworkCommon::NETWORK_RESULT_OK &&
           wireless;
}

bool SceneOnlineScreens::RankedMatch() const {
    return mScene->mNetworkManager.mMatchKind == NetworkManager::MATCH_RANKED;
}

int SceneOnlineScreens::DrawPingOffsetMs() {
    // The clamp holds the offset within 5 ms either way whatever the generator returns: a draw of
    // 3 stays 3, while a 7 would become 5.
    return std::clamp(SceneRandomPicks::GetGlobalRNGForOfflineThings().IRange(-5, 5), -5, 5);
}

void SceneOnlineScreens::ApplyInputDelaySetting() {
    mScene->mOptionAppliers.ApplyGGPOSetting();
}

int SceneOnlineScreens::NumInLobby() {
    SocialLobbyHelper_STEAM* lobby = mScene->mNetworkManager.Matchmaking().GetSocialLobbyHelper();
    // Without a social lobby the count is 0, so callers need no null check.
    return lobby != nullptr ? lobby->GetNumPlayersInLobby() : 0;
}

LobbyRoomServices& SceneOnlineScreens::LobbyServices() {
    // Built on the first call and kept, so later calls return the same object. It is given
    // pointers to the scene's manager and options and must not be used after the scene is gone.
    if (mLobbyServices == nullptr) {
        mLobbyServices =
            std::make_unique<NetworkLobbyServices>(&mScene->mNetworkManager, &mScene->mGameOptions);
    }
    return *mLobbyServices;
}

void SceneOnlineScreens::LoadAnnouncerVoices() {
    mScene->mAnnouncer.LoadCorrectAnnouncerSoundSetIfNeeded();
}

bool SceneOnlineScreens::TakeLeaveLobbyAfterMatch() {
    return mScene->TakeLeaveLobbyAfterMatch();
}

bool SceneOnlineScreens::SetSpectatedFight(LobbyHelper* helper) {
    // Rejected before anything in the scene is touched.
    if (helper == nullptr) {
        return false;
    }
    // The watched player's whole table, four sides of three; the first two are the fight's and
    // a slot the data leaves out of them stays default, while a slot left out of the other two
    // keeps what it holds.
    CharSelect::Team teams[CharSelect::kNumSides] = {};
    const CharSelect::Team* held = mScene->mCharSelect.GetTeams();
    // This copy has to come before the loop below, so that received slots overwrite the held ones.
    // SetInfo is given the whole table, so without the copy a missing slot in sides 2 and 3 would
    // go in as default.
    for (int side = 2; side < CharSelect::kNumSides; ++side) {
        std::copy(held[side], held[side] + CharSelect::kSlotsPerSide, teams[side]);
    }
    for (int side = 0; side < CharSelect::kNumSides; ++side) {
        for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
            // Declared inside the loop so that one slot's data cannot leak into the next.
            LobbyCharSelectInfo info;
            if (!helper->GetSpectatorCharSelectInfo(side, member, info)) {
                continue;
            }
            CharSelect::InfoStruct& slot = teams[side][member];
            slot.mState = static_cast<int>(info.mState);
            slot.mResetFlag = info.mResetFlag;
            slot.mCharacterIndex = info.mCharacterIndex;
            slot.mRandomFlag = info.mRandomFlag;
            slot.mColor = info.mColor;
            // Only the pointer is copied, and static_cast makes no run-time check: it must really
            // point to a SelectData that outlives the slot.
            slot.mCharacterFile = static_cast<const CharSelect::SelectData*>(info.mCharacterFile);
            slot.mAssistIndex = info.mAssistIndex;
            slot.mAssistValue = info.mAssistValue;
            slot.mVoiceChoice = info.mVoiceChoice;
            slot.mFirstOfCharacter = info.mFirstOfCharacter;
        }
    }
    mScene->mCharSelect.SetInfo(teams);
    int world = -1;
    // If the data names no world, the scene's current one stays and the -1 is never passed on.
    if (helper->GetSpectatorWorldIndex(world)) {
        mScene->mWorlds.SetWorldIndex(world);
    }
    mScene->mFightType = Scene::FIGHT_TYPE_ONLINE;
    // True means a helper was given, not that every slot or the world was received.
    return true;
}

ScoreboardManager_STEAM* SceneOnlineScreens::Scoreboards() {
    return &mScene->mNetworkManager.Scoreboard();
}

ScoreboardOnline SceneOnlineScreens::ScoreboardHooks() {
    // The online manager lives as long as the scene, which outlives its screens.
    NetworkManager* online = &mScene->mNetworkManager;
    // The four functions are matched by position, so their order must follow ScoreboardOnline.
    // Each captures the manager's pointer by value and so stays usable after this method returns.
    return {[online] { online->ScoreboardDummyInitialize(); },
            [online] { return online->IsShutdownRequested(); },
            [online] { return std::string(online->GetErrorString()); },
            [online] { online->SetShutdownRequest(true, 0, false); }};
}

bool SceneOnlineScreens::JoinListedRoom(int index) {
    // Takes the room's index in the search, which ShowRoomList stores as the row's rank, not a
    // row's place on screen.
    return mScene->mNetworkManager.JoinRoom(index, false);
}

bool SceneOnlineScreens::HostsOnlineRoom() const {
    // Anyone not marked as player 2 counts as the host, so this alone does not show that a room
    // exists.
    return !mScene->mNetworkManager.mConnection.iAmPlayer2;
}

int SceneOnlineScreens::OnlinePlayerNumber() const {
    return mScene->mNetworkManager.GetPlayerNumber();
}
