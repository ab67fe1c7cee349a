/*
 * Answers queries about one user by comparing mId with the local Steam id and then asking Steam's
 * friends or matchmaking interface, or the mPing measurements. For the local user, ping and jitter
 * are zero and mPing is not consulted.
 */
#include "system/Network/UserInfo_STEAM.h"

#include "platform/steam_api.h"
#include "system/Network/UserManagerOwner.h"

namespace {

uint64_t LocalUser() {
    uint64_t id = 0;
    SteamAPI_GetLocalUserId(&id);
    return id;
}

}  // namespace

std::string UserInfo_STEAM::GetPersonaName() const {
    ISteamFriends* friends = SteamFriends();
    if (friends == nullptr) {
        return std::string();
    }
    if (IsSelf()) {
        return friends->GetPersonaName();
    }
    return friends->GetFriendPersonaName(CSteamID(mId));
}

// The value is cleared first, so every false return leaves it empty. The lobby comes from the
// owner's lookup for this user, and an unset key and an empty value both count as absent.
bool UserInfo_STEAM::GetPerUserMetadata(const std::string& key, std::string& value) const {
    value.clear();
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    if (mOwner == nullptr || matchmaking == nullptr) {
        return false;
    }
    const CSteamID lobby(mOwner->GetLobbyThisUserIsIn(mId));
    if (!lobby.IsValid() || !lobby.IsLobby()) {
        return false;
    }
    const char* data = matchmaking->GetLobbyMemberData(lobby, CSteamID(mId), key.c_str());
    if (data == nullptr || data[0] == '\0') {
        return false;
    }
    value = data;
    return true;
}

float UserInfo_STEAM::GetPingTime() const {
    return IsSelf() ? 0.0f : static_cast<float>(mPing.GetAveragePingTime());
}

bool UserInfo_STEAM::IsOnWifi() const {
    // This platform never reports a wireless link for the local user.
    return IsSelf() ? false : mPing.IsWifi();
}

float UserInfo_STEAM::GetJitter() const {
    return IsSelf() ? 0.0f : static_cast<float>(mPing.GetJitter());
}

bool UserInfo_STEAM::IsValid() const {
    return CSteamID(mId).IsValid();
}

// Asks Steam for the local id on every call; nothing is cached.
bool UserInfo_STEAM::IsSelf() const {
    return mId == LocalUser();
}
