/*
 * Keeps a local copy of a lobby's data as options and answers metadata queries from it without
 * calling the platform. RefreshMetadata fills the copy through SetMetadataString, so values read
 * are as old as the last refresh. The member limit and count are not part of the copy; they are
 * asked from Steam at each call.
 */
#include "system/Network/LobbyInfo_STEAM.h"

#include "platform/steam_api.h"

namespace {
// Fetch buffers of one data entry.
constexpr int kEntryBytes = 1024;
}  // namespace

LobbyInfo_STEAM::LobbyInfo_STEAM() {
    mMetadata.ResetOptions();
}

LobbyInfo_STEAM::LobbyInfo_STEAM(CSteamID lobby) : mLobbyId(lobby) {
    mMetadata.ResetOptions();
}

// Goes through a local number so that `value` changes only when the option was found.
bool LobbyInfo_STEAM::GetMetadataInt(const std::string& key, int& value) const {
    int32_t number = 0;
    if (!mMetadata.GetOptionInt(key, &number)) {
        return false;
    }
    value = number;
    return true;
}

bool LobbyInfo_STEAM::GetMetadataString(const std::string& key, std::string& value) const {
    return mMetadata.GetOptionString(key, &value);
}

void LobbyInfo_STEAM::SetMetadataInt(const std::string& key, const int& value) {
    mMetadata.SetOptionInt(key, value);
}

void LobbyInfo_STEAM::SetMetadataString(const std::string& key, const std::string& value) {
    mMetadata.SetOptionString(key, value);
}

// Returns 0 when Steam is not running, so 0 does not prove that the lobby has no limit.
int LobbyInfo_STEAM::GetLobbySize() const {
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    return matchmaking != nullptr ? matchmaking->GetLobbyMemberLimit(mLobbyId) : 0;
}

int LobbyInfo_STEAM::GetNumPlayersInLobby() const {
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    return matchmaking != nullptr ? matchmaking->GetNumLobbyMembers(mLobbyId) : 0;
}

void LobbyInfo_STEAM::ClearMetadata() {
    mMetadata.ResetOptions();
}

void LobbyInfo_STEAM::RefreshMetadata() {
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    if (!mLobbyId.IsLobby() || matchmaking == nullptr) {
        return;
    }
    // Emptied first so that keys the lobby no longer has do not linger. It comes after the checks
    // above, which is why a failed refresh keeps the old copy.
    mMetadata.ResetOptions();
    const int count = matchmaking->GetLobbyDataCount(mLobbyId);
    for (int i = 0; i < count; ++i) {
        char key[kEntryBytes] = {};
        char value[kEntryBytes] = {};
        // An entry that cannot be read is skipped and the rest are still copied.
        if (matchmaking->GetLobbyDataByIndex(mLobbyId, i, key, kEntryBytes, value, kEntryBytes)) {
            SetMetadataString(key, value);
        }
    }
}
