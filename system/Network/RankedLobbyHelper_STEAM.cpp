/*
 * Finds, hosts and joins ranked rooms through Steam lobbies. A search sets filters, requests the
 * lobby list and hands each usable room to the matchmaking manager, repeating once if no room was
 * found. A host publishes its room as lobby metadata under the same keys that the searching side
 * filters on and reads, so both sides must change together. Entering a lobby, or seeing a member
 * join, fixes the opponent and starts the ping measurement. Steam results arrive later in the
 * InternalOn methods, which report progress through the lobby, connection and network statuses.
 */
#include "system/Network/RankedLobbyHelper_STEAM.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdlib>

#include "platform/steam_api.h"
#include "system/LogManager.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/LobbyHelperOwner.h"
#include "system/Network/UserId.h"
#include "system/ZOutput.h"
#include "system/ZRNG.h"

namespace {

// A room's owner id with the C base prefixes; 0 when absent or not a number.
uint64_t ReadOwnerId(const char* text) {
    // strtoull accepts a minus sign and wraps the result, so "-1" would otherwise become the
    // largest possible id.
    if (text == nullptr || *text == '\0' || *text == '-') {
        return 0;
    }
    // strtoull reports overflow through errno and does not clear it on success, so an old error
    // would make a good id read as 0.
    errno = 0;
    char* end = nullptr;
    // Base 0 follows the prefix: "0x10" reads as 16 and "010" as 8.
    const unsigned long long value = std::strtoull(text, &end, 0);
    return errno == 0 && end != text ? value : 0;
}

}  // namespace

// A missing or empty rating is accepted as 0, while unusable text returns false with the value
// left at 0. The deviation flag adds one rule: "-1.5" passes as a mean but is refused as a
// deviation.
bool RankedLobbyHelper_STEAM::ReadRating(const char* text, bool deviation, double* value) {
    *value = 0.0;
    if (text == nullptr || *text == '\0') {
        return true;
    }
    char* end = nullptr;
    const double read = std::strtod(text, &end);
    // strtod takes "nan" and "inf": a rating of either would poison every quality and update
    // computed from it, and reach the opponent in the pre-fight post.
    if (end == text || !std::isfinite(read) || std::fabs(read) > kMaxRating ||
        (deviation && read < 0.0)) {
        return false;
    }
    *value = read;
    return true;
}

RankedLobbyHelper_STEAM::RankedLobbyHelper_STEAM(LobbyHelperOwner* owner)
    : LobbyHelper_STEAM(owner) {}

RankedLobbyHelper_STEAM::~RankedLobbyHelper_STEAM() = default;

// Only stores the pair. InternalOnLobbyCreated publishes it, so it must be set before the room is
// created for searchers to see it.
void RankedLobbyHelper_STEAM::SetTrueskill(float mu, float sigma) {
    mMu = mu;
    mSigma = sigma;
}

// Starts one search pass and returns true even when the request could not be made, so callers
// learn of failure from the statuses. InternalOnLobbyMatchList calls it again for the second pass,
// and mSecondSearch is left alone here so that the pass is still known when the filters are set.
bool RankedLobbyHelper_STEAM::SearchForLobby(OptionsContainer& options) {
    ZOutputFunc("In RankedLobbyHelper_STEAM::SearchForLobby\n");
    EnableLobbyHelper();
    // A copy first: the second search passes the helper's own options.
    const OptionsContainer copy = options;
    SetOptionsContainer(copy);
    SetSteamMatchmakingFilters();
    ISteamMatchmaking* matchmaking = Matchmaking();
    // A missing matchmaking interface is treated like a refused request, so both take the failure
    // path below.
    const SteamAPICall_t call =
        matchmaking != nullptr ? matchmaking->RequestLobbyList() : k_uAPICallInvalid;
    mLobbyMatchListResult.Set(call, this, &RankedLobbyHelper_STEAM::OnLobbyMatchList);
    mIsHost = false;
    LobbyHelperHooks::Get().ClearQuickRestart();
    mStatus = LOBBY_STATUS_SEARCHING;
    SetConnectionStatus(CONNECTION_STATUS_SEARCHING);
    SetNetworkStatus(NetworkCommon::NETWORK_RESULT_WAITING);
    // No result will arrive for an invalid call, so the handler is run by hand. This comes after
    // the searching statuses are set, otherwise they would overwrite the failure it reports.
    if (call == k_uAPICallInvalid) {
        LobbyMatchList_t none;
        OnLobbyMatchList(&none, true);
    }
    return true;
}

// Steam applies these filters to the next lobby list request, so this has to run before
// RequestLobbyList in each pass.
void RankedLobbyHelper_STEAM::SetSteamMatchmakingFilters() {
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (matchmaking == nullptr) {
        return;
    }
    gLogManager.Log("Setting matchmaking parameters...");
    matchmaking->AddRequestLobbyListNumericalFilter("Ranked", 1, k_ELobbyComparisonEqual);
    gLogManager.Log("Adding numerical filter: %s = %i", "Ranked", 1);
    const std::string self = std::to_string(SelfId().ConvertToUint64());
    // Keeps the player's own room out of the results. It matches the OwnerID that
    // InternalOnLobbyCreated writes.
    matchmaking->AddRequestLobbyListStringFilter("OwnerID", self.c_str(),
                                                 k_ELobbyComparisonNotEqual);
    gLogManager.Log("Adding string filter: %s != %s", "OwnerID", self.c_str());
    const std::string protocol = GetMatchmakerProtocolName();
    matchmaking->AddRequestLobbyListStringFilter("Protocol", protocol.c_str(),
                                                 k_ELobbyComparisonEqual);
    gLogManager.Log("Adding string filter: %s = %s", "Protocol", protocol.c_str());
    std::string region;
    mOptions.GetOptionString("Region", &region);
    std::string searchRegion;
    const bool hasSearchRegion = mOptions.GetOptionString("SearchRegion", &searchRegion);
    // On the first pass "Any" filters on SearchRegion alone. In every other case both SearchRegion
    // and Region must match the player's options exactly.
    if (hasSearchRegion && searchRegion == "Any" && !mSecondSearch) {
        matchmaking->AddRequestLobbyListStringFilter("SearchRegion", "Any",
                                                     k_ELobbyComparisonEqual);
        gLogManager.Log("Adding string filter: %s = %s", "SearchRegion", "Any");
    } else {
        matchmaking->AddRequestLobbyListStringFilter("SearchRegion", searchRegion.c_str(),
                                                     k_ELobbyComparisonEqual);
        gLogManager.Log("Adding string filter: %s = %s", "SearchRegion", searchRegion.c_str());
        matchmaking->AddRequestLobbyListStringFilter("Region", region.c_str(),
                                                     k_ELobbyComparisonEqual);
        gLogManager.Log("Adding string filter: %s = %s", "Region", region.c_str());
    }
    // Steam limits results by distance unless told otherwise, so this leaves the choice of region
    // to the string filters above.
    matchmaking->AddRequestLobbyListDistanceFilter(k_ELobbyDistanceFilterWorldwide);
    gLogManager.Log("Adding distance filter 'worldwide'");
}

void RankedLobbyHelper_STEAM::InternalOnLobbyMatchList(LobbyMatchList_t* list, bool ioFailure) {
    ZOutputFunc("RankedLobbyHelper_STEAM::OnLobbyMatchList\n");
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (ioFailure || matchmaking == nullptr) {
        ZOutputFunc("OnLobbyMatchList: IOFailure\n");
        gLogManager.Log("Failed to retrieve room list from Steam!");
        mStatus = LOBBY_STATUS_SEARCH_FAILED;
        SetNetworkStatus(NetworkCommon::NETWORK_RESULT_FAILED);
        // Cleared on failure too, so that the player's next search begins with the first pass.
        mSecondSearch = false;
        return;
    }
    for (uint32 i = 0; i < list->m_nLobbiesMatching; ++i) {
        const CSteamID lobby = matchmaking->GetLobbyByIndex(static_cast<int>(i));
        if (!lobby.IsLobby()) {
            continue;
        }
        RankedSearchHelper room;
        room.lobby = lobby;
        const char* mu = matchmaking->GetLobbyData(lobby, "LobbyMu");
        const char* sigma = matchmaking->GetLobbyData(lobby, "LobbySigma");
        // One room with an unusable rating is skipped and the rest of the list is still read. A
        // room without any rating passes with 0 for both values.
        if (!ReadRating(mu, false, &room.mu) || !ReadRating(sigma, true, &room.sigma)) {
            // The texts were written by another player's client, so %.32s caps how much of each
            // reaches the log.
            gLogManager.Log("Ranked room %" PRIu64
                            " refused: its rating (\"%.32s\", \"%.32s\") is "
                            "no usable number",
                            static_cast<uint64_t>(lobby.ConvertToUint64()), mu != nullptr ? mu : "",
                            sigma != nullptr ? sigma : "");
            continue;
        }
        room.ownerId = ReadOwnerId(matchmaking->GetLobbyData(lobby, "OwnerID"));
        const char* name = matchmaking->GetLobbyData(lobby, "OwnerName");
        room.ownerName = name != nullptr ? name : "";
        if (mMatchmakingManager != nullptr) {
            mMatchmakingManager->AddRankedRoom(room);
        }
    }
    // The manager's count decides, not Steam's list length, so a list made up only of refused
    // rooms does not count as a find. Without a manager the count is 0 and both passes run.
    const int rooms =
        mMatchmakingManager != nullptr ? mMatchmakingManager->GetNumRankedRoomsFound() : 0;
    // An empty second pass also ends as LIST_READY with an OK result. The caller has to look at
    // the room count to tell that nothing was found.
    if (rooms != 0 || mSecondSearch) {
        ZOutputFunc("Search discovered %d rooms\n", rooms);
        gLogManager.Log("Received a list of %i rooms from Steam!", rooms);
        SetNetworkStatus(NetworkCommon::NETWORK_RESULT_OK);
        mSecondSearch = false;
        mStatus = LOBBY_STATUS_LIST_READY;
        return;
    }
    ZOutputFunc("OnLobbyMatchList: Doing second phase search\n");
    gLogManager.Log("Couldn't find any rooms - attempting second search.");
    // Set before searching again, because the filters depend on it and because it stops a second
    // empty answer from starting a third pass.
    mSecondSearch = true;
    OptionsContainer options = mOptions;
    SearchForLobby(options);
}

// Lets the base class handle the result, then publishes the room. Ranked, Protocol, OwnerID and
// the two region keys are what SetSteamMatchmakingFilters matches, while LobbyMu, LobbySigma,
// OwnerID and OwnerName are what a searcher reads from the list. The host flag and the IN_LOBBY
// status are set only once every write has succeeded.
void RankedLobbyHelper_STEAM::InternalOnLobbyCreated(LobbyCreated_t* result, bool ioFailure) {
    LobbyHelper_STEAM::InternalOnLobbyCreated(result, ioFailure);
    ZRNG random;
    const std::string persona = PersonaNameOf(SelfId());
    // Stops at the first write that fails; a failed write has already ended the lobby.
    const bool written =
        SetStringOnLobbyMetadata("Ranked", "1") &&
        SetIntOnLobbyMetadata("RandSeed", random.IRange(1, 1000000)) &&
        SetStringFromOptionsOnLobbyMetadata("SearchRegion") &&
        SetStringFromOptionsOnLobbyMetadata("Region") &&
        SetSteamIDOnLobbyMetadata("OwnerID", SelfId()) &&
        SetStringOnLobbyMetadata("Protocol", GetMatchmakerProtocolName().c_str()) &&
        SetFloatOnLobbyMetadata("LobbyMu", mMu) && SetFloatOnLobbyMetadata("LobbySigma", mSigma);
    if (!written) {
        return;
    }
    ZOutputFunc("My persona name is: %s\n", persona.c_str());
    if (!SetStringOnLobbyMetadata("OwnerName", persona.c_str())) {
        return;
    }
    mHostName = persona;
    // No opponent is known yet. InternalOnLobbyChatUpdate fills the name in when someone joins.
    mOpponentName.clear();
    if (mMatchmakingManager != nullptr) {
        mMatchmakingManager->SetOpponentName(mOpponentName);
        mMatchmakingManager->SetHostName(mHostName);
    }
    mIsHost = true;
    ZOutputFunc("Ranked lobby created!\n");
    mStatus = LOBBY_STATUS_IN_LOBBY;
    SetNetworkStatus(NetworkCommon::NETWORK_RESULT_OK);
}

// Handles three cases: the host entering the room it just created, a joiner who finds itself the
// owner, and a normal join.
void RankedLobbyHelper_STEAM::InternalOnLobbyEntered(LobbyEnter_t* enter, bool) {
    mIsHost = false;
    // Saved before mLobbyId is replaced, since comparing the two is what tells a room already held
    // from one being joined.
    const CSteamID previous = mLobbyId;
    mLobbyId = CSteamID(enter->m_ulSteamIDLobby);
    const CSteamID self = SelfId();
    if (LobbyOwner() == self) {
        mIsHost = true;
        if (mLobbyId == previous) {
            ZOutputFunc("OnLobbyEntered: Entered my own lobby. I am :%" PRIu64 "\n",
                        self.ConvertToUint64());
            return;
        }
        ZOutputFunc("OnLobbyEntered: Entered someone else's lobby but I own it now. I am :%" PRIu64
                    "\n",
                    self.ConvertToUint64());
        // The former owner has gone and Steam passed ownership to this player, so there is no host
        // left to play. The room is abandoned and reported as a failed join.
        SetErrorString("ERROR_JOINING");
        LeaveCurrentLobby();
        // Set after leaving, so that JOIN_FAILED is the status that stands when the method
        // returns.
        mStatus = LOBBY_STATUS_JOIN_FAILED;
        return;
    }
    ZOutputFunc("OnLobbyEntered: Joined lobby successfully. I am :%" PRIu64 "\n",
                self.ConvertToUint64());
    SetNoticeFlag(NetworkCommon::NETWORK_NOTICE_OPPONENT_JOINED);
    SetConnectionStatus(CONNECTION_STATUS_PINGING);
    mCurrentOpponent = LobbyOwner();
    const char* owner = Matchmaking()->GetLobbyData(mLobbyId, "OwnerName");
    mHostName = owner != nullptr ? owner : "";
    mOpponentName = PersonaNameOf(self);
    if (mMatchmakingManager != nullptr) {
        // The names look crossed but match the hosting side: the manager gets the local player's
        // name through SetHostName and the other player's through SetOpponentName. Here mHostName
        // holds the room owner's name, who is the opponent.
        mMatchmakingManager->SetOpponentName(mHostName);
        mMatchmakingManager->SetHostName(mOpponentName);
        mMatchmakingManager->BeginCalculatingPing(mCurrentOpponent);
    }
    mStatus = LOBBY_STATUS_IN_LOBBY;
}

// Steam reports joins and departures through the same callback. Whether the changed user is still
// a member tells them apart.
void RankedLobbyHelper_STEAM::InternalOnLobbyChatUpdate(LobbyChatUpdate_t* update) {
    ZOutputFunc("RankedLobbyHelper_STEAM::InternalOnLobbyChatUpdate\n");
    const CSteamID changed(update->m_ulSteamIDUserChanged);
    if (IsMemberOfCurrentLobby(changed)) {
        // Updates about this player or the opponent already known are ignored, so the ping
        // measurement is not started again for the same user.
        if (changed == SelfId() || changed == mCurrentOpponent) {
            return;
        }
        // This is where a host learns its opponent, while a joiner takes the lobby owner in
        // InternalOnLobbyEntered.
        mCurrentOpponent = changed;
        mOpponentName = PersonaNameOf(changed);
        if (mMatchmakingManager != nullptr) {
            mMatchmakingManager->SetOpponentName(mOpponentName);
        }
        ZOutputFunc("Opponent %" PRIu64 " has joined!\n", changed.ConvertToUint64());
        SetNoticeFlag(NetworkCommon::NETWORK_NOTICE_OPPONENT_JOINED);
        if (mMatchmakingManager != nullptr) {
            mMatchmakingManager->BeginCalculatingPing(mCurrentOpponent);
        }
        return;
    }
    ZOutputFunc(
        "OnLobbyChatUpdate: Someone left and it wasn't me?  I dunno...affected user: "
        "%" PRIu64 "\n",
        changed.ConvertToUint64());
    ZOutputFunc("ChatMemberStateChange: %X\n", update->m_rgfChatMemberStateChange);
    ZOutputFunc("User making change: %" PRIu64 "\n", update->m_ulSteamIDMakingChange);
    ZOutputFunc("Num people in lobby: %d\n", GetNumPlayersInLobby());
    // The status is tested before it is overwritten, because it selects the message: a departure
    // during pinging is reported as a connection information error, and a later one as a room that
    // is no longer available.
    if (GetConnectionStatus() == CONNECTION_STATUS_PINGING) {
        SetConnectionStatus(CONNECTION_STATUS_READY);
        SetErrorString("ERROR_CONNECTIONINFO_FETCH");
        ZOutputFunc("Error ConnectionInfo 1\n");
    } else {
        SetConnectionStatus(CONNECTION_STATUS_READY);
        SetErrorString("ERROR_JOINING_NO_LONGER_AVAILABLE");
    }
    // Either way the room is given up rather than kept open for another opponent, and the task is
    // then reported as failed.
    LeaveCurrentLobby();
    SetNoticeFlag(NetworkCommon::NETWORK_NOTICE_TASK_FAILED);
    SetNetworkStatus(NetworkCommon::NETWORK_RESULT_FAILED);
}

void RankedLobbyHelper_STEAM::Update() {
    // Only a host with a valid room and a known opponent goes on to refresh the opponent's name.
    if (!CheckForSteam() || !mEnabled || !HasValidLobby() || !IsHostOfLobby() ||
        !mCurrentOpponent.IsValid()) {
        return;
    }
    UpdateOpponentName();
}

void RankedLobbyHelper_STEAM::LeaveCurrentLobby() {
    // Also undoes the host flag that InternalOnLobbyEntered sets just before it abandons a room it
    // unexpectedly owns.
    mIsHost = false;
    LobbyHelper_STEAM::LeaveCurrentLobby();
}

void RankedLobbyHelper_STEAM::Shutdown() {
    ZOutputFunc("RankedLobbyHelper_STEAM::Shutdown\n");
    LobbyHelper_STEAM::Shutdown();
    // Forgetting the opponent matters for the next room: InternalOnLobbyChatUpdate ignores a join
    // by the stored opponent, so a stale id would hide the same player coming back.
    mCurrentOpponent = CSteamID();
    mOpponentName.clear();
    mHostName.clear();
    // A shutdown between the two passes must not make the next search begin as a second pass.
    mSecondSearch = false;
    mIsHost = false;
}
