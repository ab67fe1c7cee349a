/*
 * Runs a social Steam lobby: it opens or finds the room, lets the host pair up members, and
 * carries voice between them. A search filters on the lobby data the creator writes, so the keys
 * on both sides have to stay in step. Once inside, chat messages from the host say who plays whom,
 * who watches and who is kicked; a match message sets the opponent, the player side and the seed,
 * and InitiateGame does nothing until one has come. Update runs the base helper first, then voice,
 * then refreshes the names.
 */
#include "system/Network/SocialLobbyHelper_STEAM.h"

#include <cinttypes>
#include <cstdio>

#include "platform/PlatformNetwork.h"
#include "platform/steam_api.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/LobbyHelperOwner.h"
#include "system/Network/UserId.h"
#include "system/ZOutput.h"

namespace {

constexpr int kMatchInfoOptionCode = 27;
constexpr int kKickedOptionCode = 32;
// Entry buffers of a found lobby's data.
constexpr int kListEntryBytes = 256;
constexpr uint32 kVoiceBytes = 8192;
constexpr uint32 kDecompressedVoiceBytes = 22528;
// The longest link is 18 characters of prefix, 10 digits, a slash, 20 digits, a slash and 20
// digits: 70 in all, plus the terminator.
constexpr size_t kLobbyLinkBytes = 100;

}  // namespace

SocialLobbyHelper_STEAM::SocialLobbyHelper_STEAM(LobbyHelperOwner* owner)
    : LobbyHelper_STEAM(owner) {}

SocialLobbyHelper_STEAM::~SocialLobbyHelper_STEAM() = default;

bool SocialLobbyHelper_STEAM::CreateLobby(OptionsContainer& options, int maxMembers,
                                          int privateSize) {
    SetMatchmakingMode(MATCHMAKING_MODE_SOCIAL);
    return LobbyHelper_STEAM::CreateLobby(options, maxMembers, privateSize);
}

// Also the entry for the second pass started by InternalOnLobbyMatchList. The list is emptied
// because the result handler appends to it, and rooms of an earlier search would otherwise stay in
// it.
bool SocialLobbyHelper_STEAM::SearchForLobby(OptionsContainer& options) {
    SetMatchmakingMode(MATCHMAKING_MODE_SOCIAL);
    mLobbyList.clear();
    return LobbyHelper_STEAM::SearchForLobby(options);
}

// Steam applies these filters to the next lobby list request only, so each pass has to add the
// full set again. They add up: a room must meet them all.
void SocialLobbyHelper_STEAM::SetSteamMatchmakingFilters() {
    ZOutputFunc("In SocialLobbyHelper_STEAM::SetSteamMatchmakingFilters\n");
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (matchmaking == nullptr) {
        return;
    }
    matchmaking->AddRequestLobbyListNumericalFilter("Social", 1, k_ELobbyComparisonEqual);
    matchmaking->AddRequestLobbyListResultCountFilter(20);
    matchmaking->AddRequestLobbyListStringFilter("Protocol", GetMatchmakerProtocolName().c_str(),
                                                 k_ELobbyComparisonEqual);
    int32_t type = 0;
    mOptions.GetOptionInt("LobbyType_TrainingOrNot", &type);
    ZOutputFunc("Lobby type for search: %d\n", type);
    // Any still leaves training rooms out; they are found only when asked for by type.
    if (type == LOBBY_TYPE_ANY) {
        matchmaking->AddRequestLobbyListNumericalFilter(
            "LobbyType_TrainingOrNot", LOBBY_TYPE_TRAINING, k_ELobbyComparisonNotEqual);
    } else {
        matchmaking->AddRequestLobbyListNumericalFilter("LobbyType_TrainingOrNot", type,
                                                        k_ELobbyComparisonEqual);
    }
    int32_t size = 0;
    mOptions.GetOptionInt("LobbySize", &size);
    ZOutputFunc("Lobby size for search: %d\n", size);
    // Choices 1 and 2 are ranges, 2 to 4 and 4 to 8, so a room of size 4 matches both. A higher
    // choice means an exact size one below itself: 3 finds rooms of 2 and 9 finds rooms of 8. With
    // 0 no size filter is added.
    if (size == 1 || size == 2) {
        const int low = size == 1 ? 2 : 4;
        const int high = size == 1 ? 4 : 8;
        matchmaking->AddRequestLobbyListNumericalFilter("LobbySize", low,
                                                        k_ELobbyComparisonEqualToOrGreaterThan);
        matchmaking->AddRequestLobbyListNumericalFilter("LobbySize", high,
                                                        k_ELobbyComparisonEqualToOrLessThan);
    } else if (size != 0) {
        matchmaking->AddRequestLobbyListNumericalFilter("LobbySize", size - 1,
                                                        k_ELobbyComparisonEqual);
    }
    int32_t skill = 0;
    mOptions.GetOptionInt("LobbySkill", &skill);
    std::string mySkill;
    mOptions.GetOptionString("LobbyMySkill", &mySkill);
    ZOutputFunc("Lobby skill for search: %d\n", skill);
    ZOutputFunc("My lobby skill for search: %s\n", mySkill.c_str());
    // The choice only switches the filter on; the text compared is the searcher's own
    // "LobbyMySkill", matched against the "LobbySkill" the creator wrote.
    if (skill != 0) {
        matchmaking->AddRequestLobbyListStringFilter("LobbySkill", mySkill.c_str(),
                                                     k_ELobbyComparisonEqual);
    }
    // Steam otherwise limits results to nearby rooms, which would hide far ones before the region
    // rules below could choose.
    matchmaking->AddRequestLobbyListDistanceFilter(k_ELobbyDistanceFilterWorldwide);
    std::string region;
    std::string myRegion;
    mOptions.GetOptionString("LobbyRegion", &region);
    mOptions.GetOptionString("LobbyMyRegion", &myRegion);
    ZOutputFunc("Search region option is %s\n", region.c_str());
    ZOutputFunc("My region option is %s\n", myRegion.c_str());
    // A local search asks for rooms of the player's own region and gets no second pass, which
    // would repeat the same filter. Otherwise the first pass asks for rooms open to any region,
    // and the second for rooms of the player's own region whatever their "LobbyRegion" says, which
    // picks up rooms the first one left out.
    if (region == "Local") {
        mLocalRegionOnly = true;
        matchmaking->AddRequestLobbyListStringFilter("LobbyMyRegion", myRegion.c_str(),
                                                     k_ELobbyComparisonEqual);
    } else {
        mLocalRegionOnly = false;
        if (mSecondSearch) {
            matchmaking->AddRequestLobbyListStringFilter("LobbyMyRegion", myRegion.c_str(),
                                                         k_ELobbyComparisonEqual);
        } else {
            matchmaking->AddRequestLobbyListStringFilter("LobbyRegion", "Any",
                                                         k_ELobbyComparisonEqual);
        }
    }
}

// Fills mLobbyList from the platform's results and decides whether the search is over. It ends
// when a room was found, after a local-only search or after the second pass; an empty first pass
// starts the second.
void SocialLobbyHelper_STEAM::InternalOnLobbyMatchList(LobbyMatchList_t* list, bool ioFailure) {
    ZOutputFunc("SocialLobbyHelper_STEAM::OnLobbyMatchList\n");
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (ioFailure || matchmaking == nullptr) {
        ZOutputFunc("OnLobbyMatchList: IOFailure\n");
        mStatus = LOBBY_STATUS_SEARCH_FAILED;
        SetNetworkStatus(NetworkCommon::NETWORK_RESULT_FAILED);
        // Reset so that the next search begins with the first pass again, whichever pass failed.
        mSecondSearch = false;
        return;
    }
    for (uint32 i = 0; i < list->m_nLobbiesMatching; ++i) {
        const CSteamID lobby = matchmaking->GetLobbyByIndex(static_cast<int>(i));
        if (!lobby.IsLobby()) {
            continue;
        }
        LobbyInfo_STEAM info(lobby);
        const int count = matchmaking->GetLobbyDataCount(lobby);
        for (int entry = 0; entry < count; ++entry) {
            char key[kListEntryBytes] = {};
            char value[kListEntryBytes] = {};
            // A failed fetch leaves both empty; an empty key is not stored.
            if (matchmaking->GetLobbyDataByIndex(lobby, entry, key, kListEntryBytes, value,
                                                 kListEntryBytes) &&
                key[0] != '\0') {
                info.SetMetadataString(key, value);
            }
        }
        mLobbyList.push_back(info);
    }
    if (!mLobbyList.empty() || mLocalRegionOnly || mSecondSearch) {
        ZOutputFunc("Search discovered %d rooms\n", GetNumLobbiesInList());
        SetNetworkStatus(NetworkCommon::NETWORK_RESULT_OK);
        mSecondSearch = false;
        mStatus = LOBBY_STATUS_LIST_READY;
        return;
    }
    ZOutputFunc("OnLobbyMatchList: Doing second phase search in SocialLobbyHelper\n");
    mSecondSearch = true;
    // Copied because SearchForLobby takes a changeable reference, and passing mOptions itself
    // would hand the base class its own member as the argument. mSecondSearch is already set,
    // since the filters read it.
    OptionsContainer options = mOptions;
    SearchForLobby(options);
}

// Publishes the data that searches filter on; a room without "Social" or "Protocol" would not be
// found. mIsHost and the in-lobby status are set after the writes, so a room with incomplete data
// is not reported as ready by this method.
void SocialLobbyHelper_STEAM::InternalOnLobbyCreated(LobbyCreated_t* result, bool ioFailure) {
    LobbyHelper_STEAM::InternalOnLobbyCreated(result, ioFailure);
    // Stops at the first write that fails; a failed write has already ended the lobby.
    const bool written = SetStringOnLobbyMetadata("Social", "1") &&
                         SetStringFromOptionsOnLobbyMetadata("LobbyRegion") &&
                         SetStringFromOptionsOnLobbyMetadata("LobbyMyRegion") &&
                         SetStringFromOptionsOnLobbyMetadata("LobbySkill") &&
                         SetIntFromOptionsOnLobbyMetadata("LobbyType_TrainingOrNot") &&
                         SetIntFromOptionsOnLobbyMetadata("LobbyName") &&
                         SetSteamIDOnLobbyMetadata("OwnerID", SelfId()) &&
                         SetStringOnLobbyMetadata("Protocol", GetMatchmakerProtocolName().c_str());
    if (!written) {
        return;
    }
    const std::string persona = PersonaNameOf(SelfId());
    ZOutputFunc("My persona name is: %s\n", persona.c_str());
    if (!SetStringOnLobbyMetadata("OwnerName", persona.c_str()) ||
        !SetIntFromOptionsOnLobbyMetadata("LobbySize") ||
        !SetIntFromOptionsOnLobbyMetadata("LobbyPrivateSize")) {
        return;
    }
    mIsHost = true;
    SetUserMetadataString("IsHost", "true");
    ZOutputFunc("Social lobby created!\n");
    PingEveryoneInLobby();
    mStatus = LOBBY_STATUS_IN_LOBBY;
    SetNetworkStatus(NetworkCommon::NETWORK_RESULT_OK);
    // The creator is in the lobby now; its avatar callbacks start with it.
    ResetCallbacks();
    LoadAvatars();
}

void SocialLobbyHelper_STEAM::InternalOnLobbyEntered(LobbyEnter_t* enter, bool) {
    // Kept before mLobbyId is overwritten: owning the lobby and already holding its id means this
    // is our own new room. InternalOnLobbyCreated does the pinging and avatar loading for that
    // case, so the early return below skips them.
    const CSteamID previous = mLobbyId;
    mLobbyId = CSteamID(enter->m_ulSteamIDLobby);
    const CSteamID self = SelfId();
    if (LobbyOwner() == self) {
        SetUserMetadataString("IsHost", "true");
        if (mLobbyId == previous) {
            ZOutputFunc("OnLobbyEntered: Entered my own lobby. I am :%" PRIu64 "\n",
                        self.ConvertToUint64());
            mStatus = LOBBY_STATUS_IN_LOBBY;
            return;
        }
    }
    ZOutputFunc("OnLobbyEntered: Joined lobby successfuly. I am :%" PRIu64 "\n",
                self.ConvertToUint64());
    PingEveryoneInLobby();
    mStatus = LOBBY_STATUS_IN_LOBBY;
    if (mMatchmakingManager != nullptr) {
        mMatchmakingManager->UpdateUsers();
    }
    LoadAvatars();
}

// The join or leave flags of the update are not read; membership is looked up instead. Someone who
// left is no longer a member, so the joined branch runs only for a user who is present.
void SocialLobbyHelper_STEAM::InternalOnLobbyChatUpdate(LobbyChatUpdate_t* update) {
    ZOutputFunc("SocialLobbyHelper_STEAM::InternalOnLobbyChatUpdate\n");
    const CSteamID changed(update->m_ulSteamIDUserChanged);
    const CSteamID self = SelfId();
    if (changed == self) {
        mLobbyDataDirty = true;
        SetUserMetadataString("IsHost", IsHostOfLobby() ? "true" : "");
    }
    if (IsMemberOfCurrentLobby(changed)) {
        mLobbyDataDirty = true;
        if (changed != self) {
            ZOutputFunc("Opponent %" PRIu64 " has joined!\n", changed.ConvertToUint64());
            LoadAvatars();
        }
    }
    if (IsHostOfLobby()) {
        CheckPrivateStatus();
    }
}

// Rewrites the lobby data that describes the host: protocol, region, id and name. Room choices
// such as size and skill stay as they were. The result tells whether this player is the host, not
// whether the writes succeeded.
bool SocialLobbyHelper_STEAM::UpdateHost() {
    if (!IsHostOfLobby()) {
        return false;
    }
    if (SetStringOnLobbyMetadata("Protocol", GetMatchmakerProtocolName().c_str()) &&
        SetStringFromOptionsOnLobbyMetadata("LobbyMyRegion") &&
        SetSteamIDOnLobbyMetadata("OwnerID", SelfId())) {
        const std::string persona = PersonaNameOf(SelfId());
        ZOutputFunc("My persona name is: %s\n", persona.c_str());
        SetStringOnLobbyMetadata("OwnerName", persona.c_str());
    }
    return true;
}

// Steam lets only the lobby's owner change its type, which is why InternalOnLobbyChatUpdate asks
// IsHostOfLobby first.
void SocialLobbyHelper_STEAM::CheckPrivateStatus() {
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (matchmaking == nullptr || !HasValidLobby()) {
        return;
    }
    // Private slots are kept and read but never hide the lobby: it stays public.
    std::string privateSize;
    mLobbyInfo.GetMetadataString("LobbyPrivateSize", privateSize);
    ZOutputFunc("Lobby private size %s, limit %d, members %d\n", privateSize.c_str(),
                matchmaking->GetLobbyMemberLimit(mLobbyId),
                matchmaking->GetNumLobbyMembers(mLobbyId));
    matchmaking->SetLobbyType(mLobbyId, k_ELobbyTypePublic);
}

// True means the message is used up; false lets other handling see it. The three types are
// honoured from the host only, and a dropped one still counts as used up. A valid spectate message
// returns true except on the spectator's own machine, where it is passed on.
bool SocialLobbyHelper_STEAM::HandleChatMessage(LobbyChatMessage_STEAM* message) {
    uint32_t type = 0;
    if (!message->GetType(&type)) {
        return false;
    }
    int length = 0;
    const uint8_t* data = message->GetMessage(length);
    const size_t bytes = static_cast<size_t>(length);
    if (type == LobbyMessages::kMatchInfo) {
        MatchInfo_STEAM info;
        if (!IsFromHost(*message, "\"MINF\"")) {
            return true;
        }
        // Decoding comes first, because the checks after it read the fields it fills. The players
        // must differ, or someone could be given themselves as opponent.
        if (!MatchInfo_STEAM::Decode(data, bytes, &info)) {
            LogDropped("\"MINF\"", "not of its 24 bytes");
        } else if (info.player1 == info.player2 ||
                   !IsMemberOfCurrentLobby(CSteamID(info.player1)) ||
                   !IsMemberOfCurrentLobby(CSteamID(info.player2))) {
            LogDropped("\"MINF\"", "its players are not two members of the lobby");
        } else {
            HandleMatchInfo(&info);
        }
        return true;
    }
    if (type == LobbyMessages::kKick) {
        LobbyKick_STEAM kick;
        if (!IsFromHost(*message, "\"KICK\"")) {
            return true;
        }
        if (!LobbyKick_STEAM::Decode(data, bytes, &kick)) {
            LogDropped("\"KICK\"", "not of its 12 bytes");
        } else if (!CSteamID(kick.target).IsValid()) {
            LogDropped("\"KICK\"", "it names no valid user");
        } else {
            HandleKickMsg(&kick);
        }
        return true;
    }
    if (type == LobbyMessages::kSpectateInfo) {
        SpectateInfo_STEAM watch;
        if (!IsFromHost(*message, "\"SPEC\"")) {
            return true;
        }
        if (!SpectateInfo_STEAM::Decode(data, bytes, &watch)) {
            LogDropped("\"SPEC\"", "not of its 36 bytes or its side not 0 or 1");
            return true;
        }
        // The three must differ, because HandleSpectateInfo picks one role by comparing each of
        // them with the local user.
        if (watch.spectator == watch.player1 || watch.spectator == watch.player2 ||
            watch.player1 == watch.player2 || !IsMemberOfCurrentLobby(CSteamID(watch.spectator)) ||
            !IsMemberOfCurrentLobby(CSteamID(watch.player1)) ||
            !IsMemberOfCurrentLobby(CSteamID(watch.player2))) {
            LogDropped("\"SPEC\"", "its spectator and players are not three members");
            return true;
        }
        // The spectator's lobby screen reads it too.
        return !HandleSpectateInfo(&watch);
    }
    return false;
}

// mHostName takes player one's name and mOpponentName player two's, on both machines. The manager
// is told from the local point of view instead, so the player two branch passes the names crossed
// over: with A as player one and B as player two, both store host A and opponent B, but B's
// manager gets opponent A and host B.
void SocialLobbyHelper_STEAM::HandleMatchInfo(const MatchInfo_STEAM* info) {
    const CSteamID self = SelfId();
    const CSteamID player1(info->player1);
    const CSteamID player2(info->player2);
    if (self != player1 && self != player2) {
        ZOutputFunc("Sent match info for other players.\n");
        return;
    }
    // Both players take the seed from the same message, so they hold the same value.
    mMatchSeed = info->seed;
    if (self == player1) {
        ZOutputFunc("Setting P1 seed of: %d\n", mMatchSeed);
        mIsPlayerOne = true;
        mCurrentOpponent = player2;
        ZOutputFunc("Got a match info for me!  My opponent is %" PRIu64 "\n", info->player2);
        mHostName = PersonaNameOf(self);
        mOpponentName = PersonaNameOf(player2);
        UpdateOpponentName();
        if (mMatchmakingManager != nullptr) {
            mMatchmakingManager->SetOpponentName(mOpponentName);
            mMatchmakingManager->SetHostName(mHostName);
        }
        SetUserMetadataU64("OPPONENT", info->player2);
    } else {
        ZOutputFunc("Setting P2 seed of: %d\n", mMatchSeed);
        mIsPlayerOne = false;
        mCurrentOpponent = player1;
        mOpponentName = PersonaNameOf(self);
        mHostName = PersonaNameOf(player1);
        UpdateHostNameWithCurrentOpponent();
        if (mMatchmakingManager != nullptr) {
            mMatchmakingManager->SetOpponentName(mHostName);
            mMatchmakingManager->SetHostName(mOpponentName);
        }
        SetUserMetadataU64("OPPONENT", info->player1);
    }
    // A player is not a spectator: a target left from watching an earlier match is dropped.
    mSpectateTarget = CSteamID();
    // Set before the view is told, so that InitiateGame already works if the view reacts at once.
    mMatchInfoReceived = true;
    LobbyHelperHooks::Get().SendOptionCodeToView("Lobby", kMatchInfoOptionCode);
}

// Members who are not the target ignore the message. The target sets the kicked mark and tells
// both views; this method makes no matchmaking call itself.
void SocialLobbyHelper_STEAM::HandleKickMsg(const LobbyKick_STEAM* kick) {
    if (CSteamID(kick->target) != SelfId()) {
        return;
    }
    LobbyHelperHooks& hooks = LobbyHelperHooks::Get();
    hooks.SetKickedFromLobby();
    hooks.SendOptionCodeToView("Lobby", kKickedOptionCode);
    hooks.SendOptionCodeToView("MainMenu", kKickedOptionCode);
}

// Returns true only on the spectator's machine, where the opponent is cleared and a watch target
// set, the reverse of HandleMatchInfo. On the watched player's machine the spectator is added to
// mSpectators.
bool SocialLobbyHelper_STEAM::HandleSpectateInfo(const SpectateInfo_STEAM* watch) {
    ZOutputFunc("Got spectate info...\n");
    const CSteamID self = SelfId();
    if (CSteamID(watch->spectator) == self) {
        ZOutputFunc("We are spectating!\n");
        mCurrentOpponent = CSteamID();
        mSpectateTarget = CSteamID(watch->watchesPlayer1 ? watch->player1 : watch->player2);
        mSpecP1 = CSteamID(watch->player1);
        mSpecP2 = CSteamID(watch->player2);
        mSpectatorInfoReceived = false;
        mSpectatorWorldIndex = -1;
        mIsPlayerOne = true;
        mMatchSeed = watch->seed;
        ZOutputFunc("Setting Spec seed of: %d\n", mMatchSeed);
        mHostName.clear();
        mOpponentName.clear();
        UpdateSpectatorNames();
        TakeEarlyCharSelectInfo();
        return true;
    }
    if (CSteamID(watch->player1) == self && watch->watchesPlayer1) {
        ZOutputFunc("Someone else is spectating to P1!\n");
        mSpectators.push_back(CSteamID(watch->spectator));
    } else if (CSteamID(watch->player2) == self && !watch->watchesPlayer1) {
        ZOutputFunc("Someone else is spectating to P2!\n");
        mSpectators.push_back(CSteamID(watch->spectator));
    } else {
        // Reached in ordinary play too: the player who is not being watched and uninvolved members
        // land here.
        ZOutputFunc("That is some weird spectate info!\n");
    }
    return false;
}

// Both players must be known to the manager and carry "InGame" with exactly the text "true"; a
// missing id, manager or user gives false. The null tests come first in the chain, so the metadata
// calls run on found users only.
bool SocialLobbyHelper_STEAM::CheckSpectatingValid() {
    if (!mSpecP1.IsValid() || !mSpecP2.IsValid() || mMatchmakingManager == nullptr) {
        return false;
    }
    UserId* player1 = mMatchmakingManager->FindUser(mSpecP1);
    UserId* player2 = mMatchmakingManager->FindUser(mSpecP2);
    std::string inGame1;
    std::string inGame2;
    return player1 != nullptr && player2 != nullptr &&
           player1->GetPerUserMetadata("InGame", inGame1) && inGame1 == "true" &&
           player2->GetPerUserMetadata("InGame", inGame2) && inGame2 == "true";
}

bool SocialLobbyHelper_STEAM::CopyLobbyLinkToClipboard() {
    ISteamUtils* utils = SteamUtils();
    if (!mLobbyId.IsValid() || utils == nullptr) {
        return false;
    }
    const AppId_t app = utils->GetAppID();
    const uint64_t lobby = mLobbyId.ConvertToUint64();
    const uint64_t self = SelfId().ConvertToUint64();
    if (app == 0 || lobby == 0 || self == 0) {
        return false;
    }
    LobbyHelperHooks::Get().CopyTextToClipboard(FormatLobbyLink(app, lobby, self).c_str());
    return true;
}

// App 480, lobby 5 and user 7 end the link as 480/5/7, the order Steam reads.
std::string SocialLobbyHelper_STEAM::FormatLobbyLink(uint32_t app, uint64_t lobby, uint64_t user) {
    char link[kLobbyLinkBytes];
    std::snprintf(link, sizeof link, "steam://joinlobby/%u/%" PRIu64 "/%" PRIu64, app, lobby, user);
    return link;
}

// Waits for HandleMatchInfo to accept a pairing, because without one there is no opponent or seed
// to start with.
void SocialLobbyHelper_STEAM::InitiateGame() {
    if (!mMatchInfoReceived) {
        return;
    }
    LobbyHelper_STEAM::InitiateGame();
    if (mMatchmakingManager != nullptr) {
        mMatchmakingManager->SetupUnrankedLobbyConnectionInformation();
    }
}

// Closes InitiateGame until the next match message and forgets whom we watch and who watches us,
// so that nobody from the last match carries over.
void SocialLobbyHelper_STEAM::ResetMatchInfo() {
    mMatchInfoReceived = false;
    mSpectateTarget = CSteamID();
    ZOutputFunc("mSpectateTarget reset in SLH ResetMatchInfo.\n");
    mSpectatorInfoReceived = false;
    mSpectatorWorldIndex = -1;
    mSpectators.clear();
    LobbyHelper_STEAM::ResetMatchInfo();
}

void SocialLobbyHelper_STEAM::Shutdown() {
    ZOutputFunc("SocialLobbyHelper_STEAM::Shutdown\n");
    LobbyHelper_STEAM::Shutdown();
}

void SocialLobbyHelper_STEAM::StartVoice() {
    ISteamUser* user = SteamUser();
    if (!mVoiceRecording && user != nullptr) {
        mVoiceRecording = true;
        user->StartVoiceRecording();
    }
}

// mVoiceRecording stays true here: UpdateVoice goes on reading until GetVoice reports something
// other than data or no data, and then calls VoiceStopped, which clears it.
void SocialLobbyHelper_STEAM::StopVoice() {
    ISteamUser* user = SteamUser();
    ISteamFriends* friends = SteamFriends();
    if (user != nullptr) {
        user->StopVoiceRecording();
    }
    if (friends != nullptr) {
        // The platform keeps delivering the recorded tail until it reports the end.
        friends->SetInGameVoiceSpeaking(SelfId(), true);
    }
}

void SocialLobbyHelper_STEAM::VoiceStopped() {
    mVoiceRecording = false;
    if (ISteamFriends* friends = SteamFriends()) {
        friends->SetInGameVoiceSpeaking(SelfId(), false);
    }
}

// Sends what was recorded, then empties the receive queue. The second half runs without a lobby
// and without recording, so packets do not pile up.
void SocialLobbyHelper_STEAM::UpdateVoice() {
    ISteamUser* user = SteamUser();
    ISteamNetworking* networking = SteamNetworking();
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (user == nullptr || networking == nullptr) {
        return;
    }
    if (mVoiceRecording) {
        uint8_t voice[kVoiceBytes];
        uint32 written = 0;
        const EVoiceResult result = user->GetVoice(voice, sizeof voice, &written);
        // No data only means there is nothing to read at the moment, so recording goes on; other
        // results end it, including the one Steam gives once the tail after StopVoice is used up.
        if (result != k_EVoiceResultOK && result != k_EVoiceResultNoData) {
            VoiceStopped();
        } else if (written > 0 && matchmaking != nullptr && HasValidLobby()) {
            const int members = matchmaking->GetNumLobbyMembers(mLobbyId);
            for (int i = 0; i < members; ++i) {
                const CSteamID member = matchmaking->GetLobbyMemberByIndex(mLobbyId, i);
                if (member.IsValid()) {
                    // Late voice is of no use, so packets are neither resent nor held back.
                    networking->SendP2PPacket(member, voice, written, k_EP2PSendUnreliableNoDelay,
                                              kVoiceChannel);
                }
            }
        }
    }
    // Received voice is decompressed and not played; a packet too large for the buffer is
    // dropped by the read.
    uint32 size = 0;
    while (networking->IsP2PPacketAvailable(&size, kVoiceChannel)) {
        uint8_t packet[kVoiceBytes];
        uint32 read = 0;
        CSteamID sender;
        // Leaving on a failed read keeps the loop from spinning on a packet it cannot take.
        if (!networking->ReadP2PPacket(packet, sizeof packet, &read, &sender, kVoiceChannel)) {
            break;
        }
        uint8_t sound[kDecompressedVoiceBytes];
        uint32 soundBytes = 0;
        user->DecompressVoice(packet, read, sound, sizeof sound, &soundBytes,
                              user->GetVoiceOptimalSampleRate());
    }
}

// Names are asked for again on each pass because Steam may deliver a persona name some time after
// the first request. Player one refreshes player two's name and player two the host's; a spectator
// refreshes through UpdateSpectatorNames.
void SocialLobbyHelper_STEAM::Update() {
    if (!CheckForSteam() || !mEnabled) {
        return;
    }
    LobbyHelper_STEAM::Update();
    UpdateVoice();
    if (IsSpectating()) {
        UpdateSpectatorNames();
    } else if (HasValidLobby() && mCurrentOpponent.IsValid() && mMatchInfoReceived) {
        if (mIsPlayerOne) {
            UpdateOpponentName();
        } else {
            UpdateHostNameWithCurrentOpponent();
        }
    }
}
