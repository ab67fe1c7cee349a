// Lobby descriptions and metadata of a lobby helper: the search list, the current lobby's copy,
// the seed, the opponent a member names, member data and the owner's lobby data.

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/steam_api.h"
#include "system/Network/LobbyHelperOwner.h"
#include "system/Network/LobbyHelper_STEAM.h"
#include "system/Network/UserId.h"
#include "system/ZOutput.h"

namespace {

// A whole decimal number of the given range; false for text that is not one.
bool ParseDecimal(const std::string& text, long long low, long long high, long long* out) {
    if (text.empty()) {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise make good text fail.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The tests catch different texts: \"abc\" has no digits and leaves end at the start, \"12a\"
    // stops at the a, and a number too large for long long sets errno. The output is written only
    // when all of them pass.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < low || value > high) {
        return false;
    }
    *out = value;
    return true;
}

}  // namespace

// The pointer leads into mLobbyList itself, so it must not be kept across a change of the list.
// Fetching any one entry marks the whole list as read, until OnLobbyDataUpdate sets the flag
// again.
bool LobbyHelper_STEAM::GetLobbyInfoByIndex(int index, LobbyInfo** out) {
    if (out == nullptr || index < 0 || index >= GetNumLobbiesInList()) {
        return false;
    }
    mLobbyListDirty = false;
    *out = &mLobbyList[static_cast<size_t>(index)];
    return true;
}

// Refills the caller's description from the platform for the current lobby. The cast yields null
// both for a null argument and for another kind of LobbyInfo, so either one returns false.
bool LobbyHelper_STEAM::GetLobbyInfo(LobbyInfo* info) {
    auto* steamInfo = dynamic_cast<LobbyInfo_STEAM*>(info);
    if (steamInfo == nullptr || !HasValidLobby()) {
        return false;
    }
    steamInfo->SetLobbyId(mLobbyId);
    steamInfo->RefreshMetadata();
    return true;
}

// More than a getter: it refreshes the copy and may change the helper's lobby type from the
// lobby's data. Without a valid lobby the refresh fails, and the previous copy is used and
// returned.
LobbyInfo& LobbyHelper_STEAM::AccessLobbyInfo() {
    GetLobbyInfo(&mLobbyInfo);
    std::string text;
    long long type = 0;
    if (mLobbyInfo.GetMetadataString("LobbyType_TrainingOrNot", text)) {
        // Another player's text: only a known type changes the helper's.
        if (ParseDecimal(text, LOBBY_TYPE_ANY, LOBBY_TYPE_TRAINING, &type)) {
            SetLobbyType(static_cast<LobbyType>(type));
        } else {
            LogDropped("lobby type", "not a known type", text);
        }
    }
    return mLobbyInfo;
}

// Falls back to kDefaultSeed when there is no valid lobby, no \"RandSeed\" entry or no usable
// number, so the caller cannot tell these cases from a stored seed of the same value.
int LobbyHelper_STEAM::GetRankedSeed() {
    std::string text;
    // Read afresh: a member that joined after the owner wrote the seed has seen no data update.
    if (!HasValidLobby() || !GetLobbyInfo(&mLobbyInfo) ||
        !mLobbyInfo.GetMetadataString("RandSeed", text)) {
        return kDefaultSeed;
    }
    long long seed = 0;
    // The range keeps the later cast to int exact: \"2147483648\" is one above INT32_MAX, so it is
    // logged and the default is returned.
    if (!ParseDecimal(text, INT32_MIN, INT32_MAX, &seed)) {
        LogDropped("lobby seed", "not a number", text);
        return kDefaultSeed;
    }
    return static_cast<int>(seed);
}

// Follows a member's \"OPPONENT\" text, a decimal platform id, to the matching UserId. Null covers
// an unknown index, a missing or unusable text, and an id the manager does not know.
UserId* LobbyHelper_STEAM::GetOpponentByIndex(int index) {
    UserId* member = GetPlayerInfoByIndex(index);
    if (member == nullptr) {
        return nullptr;
    }
    std::string text;
    if (!member->GetPerUserMetadata("OPPONENT", text) || text.empty()) {
        return nullptr;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long id = std::strtoull(text.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps, so \"-1\" would give 18446744073709551615 without
    // an error; hence the test of the first character. Text without digits leaves end at its start
    // and fails the terminator test.
    if (errno != 0 || *end != '\0' || text[0] == '-' || id == 0) {
        return nullptr;
    }
    return mMatchmakingManager != nullptr ? mMatchmakingManager->FindUser(CSteamID(id)) : nullptr;
}

// Writes the local user's own member data, the only member data Steam lets a client set. Outside a
// lobby the call does nothing and the caller is not told.
void LobbyHelper_STEAM::SetUserMetadataString(const std::string& key, const std::string& value) {
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (matchmaking != nullptr && HasValidLobby()) {
        matchmaking->SetLobbyMemberData(mLobbyId, key.c_str(), value.c_str());
    }
}

void LobbyHelper_STEAM::SetUserMetadataInt(const std::string& key, const int& value) {
    SetUserMetadataString(key, std::to_string(value));
}

// Writes plain decimal, the form GetOpponentByIndex parses when it reads an id back.
void LobbyHelper_STEAM::SetUserMetadataU64(const std::string& key,
                                           const unsigned long long& value) {
    SetUserMetadataString(key, std::to_string(value));
}

// Sorts an update by what it concerns: another lobby refreshes its entry in the search list, the
// current lobby refreshes mLobbyInfo, and a member of the current lobby refreshes neither. Each
// successful update still reaches InternalOnLobbyDataUpdate.
void LobbyHelper_STEAM::OnLobbyDataUpdate(LobbyDataUpdate_t* update) {
    if (update->m_bSuccess == 0) {
        ZOutputFunc("LOBBY DATA: Ignoring non-success data.\n");
        return;
    }
    const CSteamID lobby(update->m_ulSteamIDLobby);
    if (lobby != mLobbyId) {
        for (LobbyInfo_STEAM& entry : mLobbyList) {
            if (entry.GetLobbyId() == lobby) {
                entry.RefreshMetadata();
                mLobbyListDirty = true;
            }
        }
    } else if (CSteamID(update->m_ulSteamIDMember) == lobby) {
        // Steam puts the lobby's own id in the member field when the lobby's data changed; a
        // member's id there means only that member's data did.
        mLobbyInfo.SetLobbyId(lobby);
        mLobbyInfo.RefreshMetadata();
    }
    mLobbyDataDirty = true;
    InternalOnLobbyDataUpdate(update);
}

// All the other lobby metadata setters end here. A refused write is treated as a failed creation
// and leaves the lobby, so a caller must stop writing after false. If there is no valid lobby,
// false comes back without touching the error text or the status.
bool LobbyHelper_STEAM::SetStringOnLobbyMetadata(const char* key, const char* value) {
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (matchmaking == nullptr || !HasValidLobby()) {
        return false;
    }
    ZOutputFunc("Setting %s, %s on metadata for lobby %" PRIu64 "\n", key, value,
                mLobbyId.ConvertToUint64());
    // Steam accepts this only from the lobby's owner.
    const bool stored = matchmaking->SetLobbyData(mLobbyId, key, value);
    if (!stored) {
        ZOutputFunc(
            "in LobbyHelper_STEAM::SetStringOnLobbyMetadata, I couldn't set %s for key "
            "%s. :(\n",
            value, key);
        SetErrorString("ERROR_ROOM_CREATE");
        LeaveCurrentLobby();
        // Set after leaving, so that CREATE_FAILED is the status that remains whatever
        // LeaveCurrentLobby does to it.
        mStatus = LOBBY_STATUS_CREATE_FAILED;
    }
    return stored;
}

bool LobbyHelper_STEAM::SetSteamIDOnLobbyMetadata(const char* key, CSteamID id) {
    char text[256];
    std::snprintf(text, sizeof text, "%" PRIu64, id.ConvertToUint64());
    ZOutputFunc("myID as char: %s\n", text);
    return SetStringOnLobbyMetadata(key, text);
}

// The text has six decimals, so 0.5 is stored as \"0.500000\" and anything finer is rounded away.
bool LobbyHelper_STEAM::SetFloatOnLobbyMetadata(const char* key, float value) {
    char text[256];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return SetStringOnLobbyMetadata(key, text);
}

bool LobbyHelper_STEAM::SetIntOnLobbyMetadata(const char* key, int value) {
    char text[256];
    std::snprintf(text, sizeof text, "%d", value);
    return SetStringOnLobbyMetadata(key, text);
}

// A missing option counts as a failed creation just like a refused write: the lobby is left and
// the status set before false is returned.
bool LobbyHelper_STEAM::SetStringFromOptionsOnLobbyMetadata(const char* key) {
    std::string text;
    if (!mOptions.GetOptionString(key, &text)) {
        ZOutputFunc("LobbyHelper: the lobby options lack \"%s\"\n", key);
        SetErrorString("ERROR_ROOM_CREATE");
        LeaveCurrentLobby();
        mStatus = LOBBY_STATUS_CREATE_FAILED;
        return false;
    }
    return SetStringOnLobbyMetadata(key, text.c_str());
}

// Reads the option as a number and stores it in decimal. Failure can come from the missing option
// here or from the write below, and both end with the lobby left.
bool LobbyHelper_STEAM::SetIntFromOptionsOnLobbyMetadata(const char* key) {
    int32_t value = 0;
    if (!mOptions.GetOptionInt(key, &value)) {
        ZOutputFunc("LobbyHelper: the lobby options lack \"%s\"\n", key);
        SetErrorString("ERROR_ROOM_CREATE");
        LeaveCurrentLobby();
        mStatus = LOBBY_STATUS_CREATE_FAILED;
        return false;
    }
    return SetIntOnLobbyMetadata(key, value);
}
