/*
 * Runs the part of a lobby's life that its kinds share: creating, searching, joining, leaving, and
 * the per-frame update. A request stores its call handle and sets mStatus; the answer enters
 * through an On... method, which checks mStatus or the lobby id and then hands over to a virtual
 * InternalOn... method that derived helpers can override. mLobbyId decides whether a lobby is
 * current, and most queries ask the platform afresh instead of keeping copies. CheckForSteam
 * guards many of the operations with an answer cached for the frame, so StaticFrameBegin has to
 * run once per frame to renew it. Results reach the rest of the game through the owner, which may
 * be null.
 */
#include "system/Network/LobbyHelper_STEAM.h"

#include <cinttypes>

#include "platform/PlatformNetwork.h"
#include "platform/steam_api.h"
#include "platformd/log/RefusalLog.h"
#include "system/BuildStrings.h"
#include "system/LogManager.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/LobbyHelperOwner.h"
#include "system/Network/UserId.h"
#include "system/ZOutput.h"

namespace {

// Process-wide: the availability answer is cached per frame, because the lobby screen asks many
// guarded queries each frame.
bool sPlatformAvailable = false;
// While true, CheckForSteam skips its own tests. StaticFrameBegin sets it from the caller's word,
// and a passed test sets it as well.
bool sNetworkAvailable = false;

// Sent by OnLobbyEntered to both the lobby and the main menu view after a failed entry, as either
// may be the one that is open.
constexpr int kEntryFailedOptionCode = 29;

// Scene states in which avatars are not loaded: character select, loading, fight, between
// rounds, quick restart.
bool IsFightSceneState(int state) {
    // Both ends count: 2 and 6 hold the avatars back, while 0, the answer without a scene, does
    // not.
    return state >= 2 && state <= 6;
}

}  // namespace

// The beta flag goes into the build string lookup and also adds the suffix, so a build string "X"
// becomes "X-Beta" and beta players never share a name with normal players of that same string.
std::string GetMatchmakerProtocolName() {
    const bool beta = LobbyHelperHooks::Get().IsBetaProtocol();
    std::string name = GetBuildString(beta);
    if (beta) {
        name += "-Beta";
    }
    return name;
}

// Only the three lobby callbacks are bound to their handlers here. The owner pointer is stored
// without a test, which is why each use of it below checks for null.
LobbyHelper_STEAM::LobbyHelper_STEAM(LobbyHelperOwner* owner)
    : mLobbyChatUpdateCallback(this, &LobbyHelper_STEAM::OnLobbyChatUpdate),
      mLobbyChatMessageCallback(this, &LobbyHelper_STEAM::OnLobbyChatMessage),
      mLobbyDataUpdateCallback(this, &LobbyHelper_STEAM::OnLobbyDataUpdate),
      mMatchmakingManager(owner) {
    // Starts from reset options, so the helper can be asked about them before the first
    // CreateLobby or SearchForLobby fills them.
    mOptions.ResetOptions();
    // The avatar and persona registrations live only while in a lobby.
    UnregisterCallbacks();
    RestartAvatarTimer();
}

LobbyHelper_STEAM::~LobbyHelper_STEAM() = default;

ISteamMatchmaking* LobbyHelper_STEAM::Matchmaking() const {
    return SteamMatchmaking();
}

// The first success in a frame is cached and later calls return at once. A failure is not cached,
// so every further call in that frame repeats the tests until one passes.
bool LobbyHelper_STEAM::CheckForSteam() {
    if (sPlatformAvailable) {
        return true;
    }
    if (!sNetworkAvailable) {
        ISteamUser* user = SteamUser();
        // The order matters: the user pointer is tested for null before BLoggedOn is called
        // through it, and a banned player counts as having no platform at all.
        if (user == nullptr || SteamMatchmaking() == nullptr ||
            LobbyHelperHooks::Get().IsBannedFromOnline() || !user->BLoggedOn()) {
            return false;
        }
    }
    sPlatformAvailable = true;
    sNetworkAvailable = true;
    return true;
}

// With false, the next CheckForSteam runs the full tests. With true, it succeeds without looking
// at the login or the ban, so the caller must have settled those for this frame.
void LobbyHelper_STEAM::StaticFrameBegin(bool networkAvailable) {
    sPlatformAvailable = false;
    sNetworkAvailable = networkAvailable;
}

// This and the other forwarding methods below drop the report when there is no owner;
// GetConnectionStatus then answers CONNECTION_STATUS_NONE.
void LobbyHelper_STEAM::SetErrorString(const char* key) {
    if (mMatchmakingManager != nullptr) {
        mMatchmakingManager->SetErrorString(key);
    }
}

void LobbyHelper_STEAM::SetNoticeFlag(NetworkCommon::eNetworkNotice notice) {
    if (mMatchmakingManager != nullptr) {
        mMatchmakingManager->SetNoticeFlag(notice);
    }
}

void LobbyHelper_STEAM::SetConnectionStatus(ConnectionStatus status) {
    if (mMatchmakingManager != nullptr) {
        mMatchmakingManager->SetConnectionStatus(status);
    }
}

ConnectionStatus LobbyHelper_STEAM::GetConnectionStatus() const {
    return mMatchmakingManager != nullptr ? mMatchmakingManager->GetConnectionStatus()
                                          : CONNECTION_STATUS_NONE;
}

void LobbyHelper_STEAM::SetNetworkStatus(NetworkCommon::eNetworkResult result) {
    if (mMatchmakingManager != nullptr) {
        mMatchmakingManager->SetNetworkStatus(result);
    }
}

void LobbyHelper_STEAM::SetMatchmakingMode(MatchmakingMode mode) {
    if (mMatchmakingManager != nullptr) {
        mMatchmakingManager->SetMatchmakingMode(mode);
    }
}

void LobbyHelper_STEAM::LogDropped(const char* what, const char* why, const std::string& detail) {
    // The cause is built from `what` and `why` alone, so refusals of one kind share a cause
    // however their details differ. The detail is passed as an argument of "%s" because it may
    // hold a player's text, in which a percent sign must not act as a format.
    theRefusalLog.Note(std::string("lobby: ") + what + " (" + why + ")", "%s", detail.c_str());
}

CSteamID LobbyHelper_STEAM::SelfId() const {
    ISteamUser* user = SteamUser();
    return user != nullptr ? user->GetSteamID() : CSteamID();
}

// The local player's name comes from a different platform call than everybody else's. Without the
// friends interface, or when the platform gives a null name, the result is empty, since a
// std::string must not be built from null.
std::string LobbyHelper_STEAM::PersonaNameOf(CSteamID user) const {
    ISteamFriends* friends = SteamFriends();
    if (friends == nullptr) {
        return std::string();
    }
    const char* name =
        user == SelfId() ? friends->GetPersonaName() : friends->GetFriendPersonaName(user);
    return name != nullptr ? std::string(name) : std::string();
}

// Asks the platform each time, because ownership can pass to another member when the owner leaves.
CSteamID LobbyHelper_STEAM::LobbyOwner() const {
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (matchmaking == nullptr || !HasValidLobby()) {
        return CSteamID();
    }
    return matchmaking->GetLobbyOwner(mLobbyId);
}

// Walks the platform's current member list, so the answer follows joins and leaves without any
// bookkeeping here. An invalid id is refused before the walk.
bool LobbyHelper_STEAM::IsMemberOfCurrentLobby(CSteamID user) const {
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (matchmaking == nullptr || !HasValidLobby() || !user.IsValid()) {
        return false;
    }
    const int members = matchmaking->GetNumLobbyMembers(mLobbyId);
    for (int i = 0; i < members; ++i) {
        if (matchmaking->GetLobbyMemberByIndex(mLobbyId, i) == user) {
            return true;
        }
    }
    return false;
}

void LobbyHelper_STEAM::RestartAvatarTimer() {
    LobbyHelperHooks& hooks = LobbyHelperHooks::Get();
    const uint64_t frequency = hooks.GetPerformanceFrequency();
    // Update divides by this value, so a frequency of 0 is replaced by 1.
    mAvatarTimerFrequency = frequency != 0 ? frequency : 1;
    mAvatarTimerStart = hooks.GetPerformanceCounter();
}

// Update does nothing until this has run. Restarting the timer puts the first avatar pass more
// than a second after enabling.
void LobbyHelper_STEAM::EnableLobbyHelper() {
    mEnabled = true;
    RestartAvatarTimer();
}

bool LobbyHelper_STEAM::CreateLobby(OptionsContainer& options, int maxMembers, int) {
    EnableLobbyHelper();
    ISteamMatchmaking* matchmaking = Matchmaking();
    const SteamAPICall_t call = matchmaking != nullptr
                                    ? matchmaking->CreateLobby(k_ELobbyTypePublic, maxMembers)
                                    : k_uAPICallInvalid;
    // The handle ties the platform's later answer to OnLobbyCreated. The answer arrives while
    // callbacks are run, not inside this method.
    mLobbyCreatedResult.Set(call, this, &LobbyHelper_STEAM::OnLobbyCreated);
    // Must be set before the refused path below, because OnLobbyCreated ignores any answer that
    // comes in another status.
    mStatus = LOBBY_STATUS_CREATING;
    SetOptionsContainer(options);
    SetConnectionStatus(CONNECTION_STATUS_CREATING);
    SetNetworkStatus(NetworkCommon::NETWORK_RESULT_WAITING);
    if (call == k_uAPICallInvalid) {
        // No answer will ever come: the creation fails now rather than waiting for good.
        LobbyCreated_t refused;
        // Any result other than k_EResultOK would do for the failure path; the I/O failure flag
        // passed along leads there too.
        refused.m_eResult = k_EResultNoConnection;
        OnLobbyCreated(&refused, true);
        return false;
    }
    return true;
}

// Returns false only when the request could not be sent. True means that an answer is awaited, not
// that a lobby was found.
bool LobbyHelper_STEAM::SearchForLobby(OptionsContainer& options) {
    ZOutputFunc("In LobbyHelper_STEAM::SearchForLobby\n");
    mStatus = LOBBY_STATUS_SEARCHING;
    EnableLobbyHelper();
    // The options are copied before the filters are set, so that an override of
    // SetSteamMatchmakingFilters can read them from mOptions. The filters in turn must come before
    // RequestLobbyList, since the platform applies them to the next list request.
    SetOptionsContainer(options);
    SetSteamMatchmakingFilters();
    ISteamMatchmaking* matchmaking = Matchmaking();
    const SteamAPICall_t call =
        matchmaking != nullptr ? matchmaking->RequestLobbyList() : k_uAPICallInvalid;
    mLobbyMatchListResult.Set(call, this, &LobbyHelper_STEAM::OnLobbyMatchList);
    if (call == k_uAPICallInvalid) {
        LobbyMatchList_t none;
        // Takes the same route as a real answer, with the I/O failure flag set, so overrides
        // handle a request that was never sent and one that failed later in one place.
        OnLobbyMatchList(&none, true);
        return false;
    }
    return true;
}

void LobbyHelper_STEAM::SetOptionsContainer(const OptionsContainer& options) {
    // Passing the helper's own options is allowed. Without this test the reset below would hit the
    // very entries that the loop is about to copy.
    if (&options == &mOptions) {
        return;
    }
    mOptions.ResetOptions();
    for (const auto& [key, data] : options.Entries()) {
        // Numbers and texts are stored through separate setters, so each entry keeps its type in
        // the copy.
        if (data.type == OptionsContainer::OptionType::Integer) {
            mOptions.SetOptionInt(key, data.number);
        } else {
            mOptions.SetOptionString(key, data.text);
        }
    }
}

void LobbyHelper_STEAM::OnLobbyMatchList(LobbyMatchList_t* list, bool ioFailure) {
    // A list that arrives after the helper was shut down or began something else would act on the
    // wrong state, so it is dropped here before any override sees it.
    if (mStatus != LOBBY_STATUS_SEARCHING) {
        ZOutputFunc("LobbyHelper: lobby list ignored in status %d\n", static_cast<int>(mStatus));
        return;
    }
    InternalOnLobbyMatchList(list, ioFailure);
}

// This base version only writes to the log. Filling mLobbyList and moving mStatus on are left to
// overrides.
void LobbyHelper_STEAM::InternalOnLobbyMatchList(LobbyMatchList_t* list, bool ioFailure) {
    ZOutputFunc("LobbyHelper_STEAM::OnLobbyMatchList: %u lobbies\n", list->m_nLobbiesMatching);
    if (ioFailure) {
        ZOutputFunc("LobbyHelper_STEAM::OnLobbyMatchList: IOFailure\n");
    }
}

// An answer to a creation that is no longer awaited, for instance after Shutdown set the status to
// idle, is dropped without touching mLobbyId.
void LobbyHelper_STEAM::OnLobbyCreated(LobbyCreated_t* result, bool ioFailure) {
    if (mStatus != LOBBY_STATUS_CREATING) {
        ZOutputFunc("LobbyHelper: lobby creation answer ignored in status %d\n",
                    static_cast<int>(mStatus));
        return;
    }
    InternalOnLobbyCreated(result, ioFailure);
}

// On failure mLobbyId keeps its value and the owner gets the error key. On success the id is
// stored and mStatus stays at LOBBY_STATUS_CREATING, one of the statuses in which OnLobbyEntered
// accepts an entry.
void LobbyHelper_STEAM::InternalOnLobbyCreated(LobbyCreated_t* result, bool ioFailure) {
    if (ioFailure || result->m_eResult != k_EResultOK) {
        mStatus = LOBBY_STATUS_CREATE_FAILED;
        SetErrorString("ERROR_ROOM_CREATE");
        return;
    }
    mLobbyId = CSteamID(result->m_ulSteamIDLobby);
    ZOutputFunc("Set mLobbyId to %" PRIu64 "\n", mLobbyId.ConvertToUint64());
}

// False means that no attempt was made. True means that one was begun, and its outcome is read
// from mStatus: a call the platform refuses at once has already gone through OnLobbyEntered as a
// failure by the time this returns.
bool LobbyHelper_STEAM::JoinLobby(CSteamID lobby) {
    if (!CheckForSteam()) {
        return false;
    }
    if (!lobby.IsLobby()) {
        ZOutputFunc("LobbyHelper: Attempted to call JoinLobby with an invalid lobbyId!\n");
        return false;
    }
    // The old lobby is left before the new one is asked for, which also empties the message queue
    // and the search list. mLobbyId then stays invalid until the entry is handled.
    if (mLobbyId.IsValid()) {
        LeaveCurrentLobby();
    }
    const SteamAPICall_t call = Matchmaking()->JoinLobby(lobby);
    mLobbyEnteredResult.Set(call, this, &LobbyHelper_STEAM::OnLobbyEntered);
    // Set after leaving and before the refused path, because OnLobbyEntered acts only in the
    // creating, joining and in-lobby statuses.
    mStatus = LOBBY_STATUS_JOINING;
    if (call == k_uAPICallInvalid) {
        LobbyEnter_t refused;
        // The lobby id and response are filled in because OnLobbyEntered writes both to the log
        // when an entry fails.
        refused.m_ulSteamIDLobby = lobby.ConvertToUint64();
        refused.m_EChatRoomEnterResponse = k_EChatRoomEnterResponseError;
        OnLobbyEntered(&refused, true);
    }
    return true;
}

bool LobbyHelper_STEAM::JoinLobbyBySearchIndex(int index) {
    // With a list of 3, the indexes 0 to 2 pass. An empty list refuses every index.
    if (index < 0 || index >= GetNumLobbiesInList()) {
        ZOutputFunc("LobbyHelper: JoinLobbyBySearchIndex %d outside the list of %d\n", index,
                    GetNumLobbiesInList());
        return false;
    }
    // JoinLobby takes the id by value. That matters because it may leave the current lobby on the
    // way, which clears mLobbyList and destroys the entry this id was read from.
    return JoinLobby(mLobbyList[static_cast<size_t>(index)].GetLobbyId());
}

void LobbyHelper_STEAM::OnLobbyEntered(LobbyEnter_t* result, bool ioFailure) {
    ZOutputFunc("Got OnLobbyEntered...\n");
    if (mStatus != LOBBY_STATUS_CREATING && mStatus != LOBBY_STATUS_IN_LOBBY &&
        mStatus != LOBBY_STATUS_JOINING) {
        return;
    }
    // An entry can fail in two ways: the call itself breaks, or the platform answers that the
    // lobby did not let the player in, for example because it is full. Both end in the same status
    // and error key.
    const bool refused = result->m_EChatRoomEnterResponse != k_EChatRoomEnterResponseSuccess;
    if (ioFailure || refused) {
        ZOutputFunc(ioFailure
                        ? "In InternalOnLobbyEntered: got an I/O failure on join :(\n"
                        : "In InternalOnLobbyEntered: entry response reports failure on join :(\n");
        gLogManager.Log("Joining lobby %" PRIu64 " failed (response %u)", result->m_ulSteamIDLobby,
                        result->m_EChatRoomEnterResponse);
        mStatus = LOBBY_STATUS_JOIN_FAILED;
        SetErrorString("ERROR_JOINING");
        LobbyHelperHooks& hooks = LobbyHelperHooks::Get();
        hooks.SendOptionCodeToView("Lobby", kEntryFailedOptionCode);
        hooks.SendOptionCodeToView("MainMenu", kEntryFailedOptionCode);
        return;
    }
    // The override runs first and sees the entry before the member callbacks are live.
    // ResetCallbacks then registers the avatar and persona callbacks, which LeaveCurrentLobby
    // takes away again.
    InternalOnLobbyEntered(result, false);
    ResetCallbacks();
}

void LobbyHelper_STEAM::OnLobbyChatUpdate(LobbyChatUpdate_t* update) {
    if (!CheckForSteam()) {
        return;
    }
    ZOutputFunc("OnLobbyChatUpdate, update for lobby %" PRIu64 ". We are %" PRIu64 "\n",
                update->m_ulSteamIDLobby, SelfId().ConvertToUint64());
    // Several helpers can listen at the same time and the platform calls each of them for every
    // lobby, so updates for other lobbies are filtered out by id.
    if (CSteamID(update->m_ulSteamIDLobby) != mLobbyId) {
        ZOutputFunc("Not for this lobby ID.\n");
        return;
    }
    InternalOnLobbyChatUpdate(update);
}

void LobbyHelper_STEAM::InternalOnLobbyChatUpdate(LobbyChatUpdate_t* update) {
    if (!CheckForSteam()) {
        return;
    }
    if (!HasValidLobby()) {
        ZOutputFunc("LobbyHelper: Attempted to call IsUserInLobby while my lobby is invalid!\n");
        return;
    }
    IsMemberOfCurrentLobby(CSteamID(update->m_ulSteamIDUserChanged));
}

// Can be called without a lobby; then only the callbacks are unregistered. mStatus is not changed,
// so the caller decides what comes next: JoinLobby sets joining and Shutdown sets idle.
void LobbyHelper_STEAM::LeaveCurrentLobby() {
    UnregisterCallbacks();
    if (!HasValidLobby()) {
        return;
    }
    if (ISteamMatchmaking* matchmaking = Matchmaking()) {
        matchmaking->LeaveLobby(mLobbyId);
    }
    // Cleared only after LeaveLobby has used it. From here on HasValidLobby is false, and what
    // belonged to that lobby goes with it: queued messages, the sender of an early table, the
    // search list and the lobby's metadata.
    mLobbyId = CSteamID();
    mMessageQueue.clear();
    mEarlyTableSender = CSteamID();
    mLobbyList.clear();
    mLobbyInfo.ClearMetadata();
}

void LobbyHelper_STEAM::Shutdown() {
    if (!CheckForSteam()) {
        return;
    }
    ZOutputFunc("LobbyHelper_STEAM::Shutdown\n");
    LeaveCurrentLobby();
    mEnabled = false;
    mIsHost = false;
    mRandSeed = kDefaultSeed;
    // The idle status makes the answers to creations, searches and joins still under way harmless,
    // as their handlers ignore them in this status.
    mStatus = LOBBY_STATUS_IDLE;
}

bool LobbyHelper_STEAM::IsUserInLobby(UserId& user) {
    if (!CheckForSteam()) {
        return false;
    }
    if (!HasValidLobby()) {
        ZOutputFunc("LobbyHelper: Attempted to call IsUserInLobby while my lobby is invalid!\n");
        return false;
    }
    // The user's stored platform number is turned back into a CSteamID for comparison with the
    // members.
    return IsMemberOfCurrentLobby(CSteamID(user.GetPlatformId()));
}

bool LobbyHelper_STEAM::IsHostOfLobby() {
    // Without this guard, LobbyOwner and SelfId could both return an empty id, and the comparison
    // would report a host where there is no lobby.
    if (!CheckForSteam() || !HasValidLobby()) {
        return false;
    }
    return LobbyOwner() == SelfId();
}

bool LobbyHelper_STEAM::IsHostOfLobby(UserId* user) {
    if (user == nullptr || !CheckForSteam() || !HasValidLobby()) {
        return false;
    }
    return LobbyOwner() == CSteamID(user->GetPlatformId());
}

// Valid indexes run from 0 to the member count minus 1. Null also comes back when the owner has no
// record of that member, so callers must test the result even for an index in range.
UserId* LobbyHelper_STEAM::GetPlayerInfoByIndex(int index) {
    ISteamMatchmaking* matchmaking = Matchmaking();
    if (matchmaking == nullptr || !HasValidLobby() || mMatchmakingManager == nullptr || index < 0 ||
        index >= matchmaking->GetNumLobbyMembers(mLobbyId)) {
        return nullptr;
    }
    return mMatchmakingManager->FindUser(matchmaking->GetLobbyMemberByIndex(mLobbyId, index));
}

// 0 stands for no lobby as well as for no platform, so a loop over the members simply does not
// run.
int LobbyHelper_STEAM::GetNumPlayersInLobby() {
    ISteamMatchmaking* matchmaking = Matchmaking();
    return matchmaking != nullptr && HasValidLobby() ? matchmaking->GetNumLobbyMembers(mLobbyId)
                                                     : 0;
}

bool LobbyHelper_STEAM::SetMaxPlayersInLobby(int maxMembers) {
    if (!CheckForSteam()) {
        return false;
    }
    if (!HasValidLobby()) {
        ZOutputFunc(
            "LobbyHelper: Attempted to call SetMaxPlayersInLobby while my lobby is "
            "invalid!\n");
        return false;
    }
    return Matchmaking()->SetLobbyMemberLimit(mLobbyId, maxMembers);
}

// -1 means that the limit could not be asked for, which keeps it apart from a real member count.
int LobbyHelper_STEAM::GetMaxPlayersInLobby() {
    if (!CheckForSteam()) {
        return -1;
    }
    if (!HasValidLobby()) {
        ZOutputFunc(
            "LobbyHelper: Attempted to call GetMaxPlayersInLobby while my lobby is "
            "invalid!\n");
        return -1;
    }
    return Matchmaking()->GetLobbyMemberLimit(mLobbyId);
}

bool LobbyHelper_STEAM::SetJoinable(bool joinable) {
    if (!CheckForSteam()) {
        return false;
    }
    if (!HasValidLobby()) {
        ZOutputFunc("LobbyHelper: Attempted to call SetJoinable while my lobby is invalid!\n");
        return false;
    }
    // The platform lets only a lobby's owner change whether it can be joined, so other members are
    // turned away here with a log line.
    if (!IsHostOfLobby()) {
        ZOutputFunc("LobbyHelper: Attempted to call SetJoinable while not host of the lobby!\n");
        return false;
    }
    return Matchmaking()->SetLobbyJoinable(mLobbyId, joinable);
}

bool LobbyHelper_STEAM::InviteUserToLobby(CSteamID user) {
    if (!CheckForSteam()) {
        return false;
    }
    if (!HasValidLobby()) {
        ZOutputFunc(
            "LobbyHelper: Attempted to call InviteUserToLobby while my lobby is "
            "invalid!\n");
        return false;
    }
    if (!user.IsValid()) {
        ZOutputFunc("LobbyHelper: Attempted to invite an invalid SteamID to my lobby!\n");
        return false;
    }
    // True says that the invitation was sent, not that the user accepted it or was online to see
    // it.
    return Matchmaking()->InviteUserToLobby(mLobbyId, user);
}

bool LobbyHelper_STEAM::StartInviteUIForLobby() {
    ISteamFriends* friends = SteamFriends();
    if (!HasValidLobby() || friends == nullptr) {
        return false;
    }
    friends->ActivateGameOverlayInviteDialog(mLobbyId);
    return true;
}

bool LobbyHelper_STEAM::CanSearchForFriends() {
    ISteamFriends* friends = SteamFriends();
    return friends != nullptr && friends->GetPersonaState() != k_EPersonaStateOffline;
}

// This and the three getters below look the user up by id on each call, so no user pointer is kept
// here that could outlive its record.
UserId* LobbyHelper_STEAM::GetCurrentOpponent() {
    return mMatchmakingManager != nullptr ? mMatchmakingManager->FindUser(mCurrentOpponent)
                                          : nullptr;
}

UserId* LobbyHelper_STEAM::GetSelf() {
    return mMatchmakingManager != nullptr ? mMatchmakingManager->FindUser(SelfId()) : nullptr;
}

UserId* LobbyHelper_STEAM::GetSpecP1() {
    return mMatchmakingManager != nullptr ? mMatchmakingManager->FindUser(mSpecP1) : nullptr;
}

UserId* LobbyHelper_STEAM::GetSpecP2() {
    return mMatchmakingManager != nullptr ? mMatchmakingManager->FindUser(mSpecP2) : nullptr;
}

void LobbyHelper_STEAM::InitiateGame() {
    ZOutputFunc("Starting a match against ID %" PRIu64 "!\n", mCurrentOpponent.ConvertToUint64());
}

// Forgets who is watched and who watches. An empty mSpectateTarget is what makes IsSpectating
// false. The lobby itself, its status and mCurrentOpponent stay as they are.
void LobbyHelper_STEAM::ResetMatchInfo() {
    mSpectateTarget = CSteamID();
    mEarlyTableSender = CSteamID();
    mSpecP1 = CSteamID();
    mSpecP2 = CSteamID();
    mSpectators.clear();
}

bool LobbyHelper_STEAM::IsSpectating() const {
    return mSpectateTarget.IsValid();
}

void LobbyHelper_STEAM::RequestLobbyMetadata(CSteamID lobby) {
    if (ISteamMatchmaking* matchmaking = Matchmaking()) {
        matchmaking->RequestLobbyData(lobby);
    }
}

void LobbyHelper_STEAM::Update() {
    if (!CheckForSteam() || !mEnabled) {
        return;
    }
    if (ISteamNetworking* networking = SteamNetworking()) {
        uint32 size = 0;
        // Takes every packet waiting on the channel in one frame, so that they do not pile up
        // while the game runs slowly.
        while (networking->IsP2PPacketAvailable(&size, LobbyMessages::kSpectatorChannel)) {
            // One buffer serves all packets and is resized to the announced size before each read.
            mP2PBuffer.assign(size, 0);
            uint32 read = 0;
            CSteamID sender;
            if (!networking->ReadP2PPacket(mP2PBuffer.data(), size, &read, &sender,
                                           LobbyMessages::kSpectatorChannel)) {
                // A packet that could not be read may still be reported as available, so going on
                // would risk looping forever.
                break;
            }
            // Passes the length actually read, not the announced size, since the handler checks
            // packets by their exact length.
            HandleP2PMessage(sender, mP2PBuffer.data(), static_cast<int>(read));
        }
    }
    LobbyHelperHooks& hooks = LobbyHelperHooks::Get();
    // Multiplying before dividing keeps the milliseconds. At 10,000,000 ticks per second,
    // 15,000,000 ticks give 1500 and the pass is due, while 9,999,999 give 999 and it is not.
    const uint64_t elapsedMs =
        (hooks.GetPerformanceCounter() - mAvatarTimerStart) * 1000 / mAvatarTimerFrequency;
    if (elapsedMs > 1000) {
        // During a fight the test repeats every frame, so the pass runs on the first frame after.
        if (IsFightSceneState(hooks.GetSceneState())) {
            // Leaves without restarting the timer, so the elapsed time stays above the limit for
            // as long as the fight lasts.
            return;
        }
        if (HasValidLobby()) {
            LoadAvatars();
        }
        // Restarted even without a lobby, so a lobby entered later waits for the rest of the
        // current interval, not for a full one.
        RestartAvatarTimer();
    }
}
