#include "include_Z/Scene/SceneOnlineScreens.h"

#include <algorithm>

#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneRandomPicks.h"
#include "system/GameOptions.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/OptionsContainer.h"

#include "morvane/poison_clock.h"

bool SceneOnlineScreens::HasMyTrueSkill() const {
    return mScene->mNetworkManager.mHasTrueSkill;
}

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

int SceneOnlineScreens::OpponentPing(unsigned* pingMs) {
    return mScene->mNetworkManager.Matchmaking().GetOpponentPing(pingMs);
}

unsigned SceneOnlineScreens::OpponentJitter() {
    unsigned jitter = 0;
    if (mScene->mNetworkManager.Matchmaking().GetOpponentJitter(&jitter) !=
        NetworkCommon::NETWORK_RESULT_OK) {
        return 0;
    }
    return jitter;
}

bool SceneOnlineScreens::OpponentOnWifi() {
    bool wireless = false;
    return mScene->mNetworkManager.Matchmaking().IsOpponentOnWifi(&wireless) ==
               NetworkCommon::NETWORK_RESULT_OK &&
           wireless;
}

bool SceneOnlineScreens::RankedMatch() const {
    return mScene->mNetworkManager.mMatchKind == NetworkManager::MATCH_RANKED;
}

int SceneOnlineScreens::DrawPingOffsetMs() {
    return std::clamp(SceneRandomPicks::GetGlobalRNGForOfflineThings().IRange(-5, 5), -5, 5);
}

void SceneOnlineScreens::ApplyInputDelaySetting() {
    mScene->mOptionAppliers.ApplyGGPOSetting();
}

int SceneOnlineScreens::NumInLobby() {
    SocialLobbyHelper_STEAM* lobby = mScene->mNetworkManager.Matchmaking().GetSocialLobbyHelper();
    return lobby != nullptr ? lobby->GetNumPlayersInLobby() : 0;
}
