/*
 * Connects the game's matchmaking calls to the lobby helpers: mMode picks the ranked or the social
 * one, and mConnectionStatus with mNetworkResult records how far an attempt has come.
 * InitializeConnection must succeed before Update does any work; Update then drives the user
 * table, the helpers and the wait for a ping. A ranked attempt goes from SearchRankedRooms through
 * JoinRoom to BeginCalculatingPing, and UpdatePingRequests ends it. Callers poll
 * GetMatchmakingStatus, while notices and error keys go out through two pointers that may be null.
 */
#include "system/Network/MatchmakingManager_STEAM.h"

#include <cinttypes>
#include <cstdio>

#include "platform/steam_api.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/MatchmakingHooks.h"
#include "system/Network/ScoreboardManager_STEAM.h"
#include "system/Network/UserInfo_STEAM.h"
#include "system/OptionsContainer.h"
#include "system/ZOutput.h"

namespace {

using NetworkCommon::NETWORK_RESULT_FAILED;
using NetworkCommon::NETWORK_RESULT_NOT_INITIALIZED;
using NetworkCommon::NETWORK_RESULT_OK;
using NetworkCommon::NETWORK_RESULT_WAITING;

// What GetOpponentPing reports as long as no ping is known.
constexpr unsigned kUnknownPing = 9999;
constexpr size_t kIdTextBytes = 32;

// Scene states that count as being in a match: character select .. the post-match menu.
constexpr int kFirstMatchState = 2;
constexpr int kLastMatchState = 6;

// Asked afresh on each call, so a logout or a ban shows up at the next Update or
// IsNetworkAvailable, even while mConnected is still set.
bool PlatformUsable() {
    ISteamUser* user = SteamUser();
    return user != nullptr && SteamMatchmaking() != nullptr && user->BLoggedOn() &&
           !LobbyHelperHooks::Get().IsBannedFromOnline();
}

}  // namespace

// The user table and the helpers receive a pointer to a manager that is still being built, so
// their constructors must not call back into it. The invite callback is registered last, in the
// body, because its handler reads mSocial and mPendingInvite.
MatchmakingManager_STEAM::MatchmakingManager_STEAM(PingService* pings,
                                                   ScoreboardManager_STEAM* scoreboard)
    : mScoreboard(scoreboard),
      mUsers(this, pings),
      mRanked(this),
      mSocial(this),
      mSpectator(this),
      mUnranked(this) {
    mInviteCallback.Register(this, &MatchmakingManager_STEAM::OnGameLobbyJoinRequested);
}

MatchmakingManager_STEAM::~MatchmakingManager_STEAM() = default;

// A failure leaves mConnected as it was; it does not undo an earlier success.
MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::InitializeConnection() {
    if (!PlatformUsable()) {
        return NETWORK_RESULT_FAILED;
    }
    mConnected.store(true);
    return NETWORK_RESULT_OK;
}

// Only empties the user table. mConnected stays set until DoShutdown clears it.
MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::ShutdownConnection() {
    mUsers.ResetUserManager();
    return NETWORK_RESULT_OK;
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::InitializeMatchmaking() {
    // Leaving NONE is what stops GetMatchmakingStatus from answering NOT_INITIALIZED.
    mConnectionStatus = CONNECTION_STATUS_READY;
    mHostName.clear();
    mOpponentName.clear();
    return NETWORK_RESULT_OK;
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::ShutdownMatchmaking() {
    mHostName.clear();
    mOpponentName.clear();
    ZOutputFunc("ShutdownMatchmaking\n");
    return NETWORK_RESULT_OK;
}

// A final result is handed out once: with the status at JOINING and a result of FAILED, this call
// sets READY and returns FAILED, and the next one returns OK because READY is tested first. The
// caller has to act on the first answer. UpdatePingRequests sets READY itself, so its outcome is
// told by the notice rather than by this poll.
MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::GetMatchmakingStatus() {
    if (mConnectionStatus == CONNECTION_STATUS_NONE) {
        return NETWORK_RESULT_NOT_INITIALIZED;
    }
    if (mConnectionStatus == CONNECTION_STATUS_READY) {
        return NETWORK_RESULT_OK;
    }
    if (mNetworkResult == NETWORK_RESULT_OK || mNetworkResult == NETWORK_RESULT_FAILED) {
        mConnectionStatus = CONNECTION_STATUS_READY;
    }
    return mNetworkResult;
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::ShutdownLobby() {
    ShutdownConnection();
    // Forgetting the invite lets a later request for the same lobby through
    // OnGameLobbyJoinRequested again.
    mPendingInvite = 0;
    mSocial.Shutdown();
    mUnranked.Shutdown();
    return NETWORK_RESULT_OK;
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::Update() {
    if (!mConnected.load() || !PlatformUsable()) {
        return NETWORK_RESULT_FAILED;
    }
    LobbyHelper_STEAM::StaticFrameBegin(true);
    mUsers.Update();
    // An enabled ranked helper has the frame to itself; the other three stand still until it is
    // disabled.
    if (mRanked.IsLobbyHelperEnabled()) {
        mRanked.Update();
    } else {
        mSocial.Update();
        mSpectator.Update();
        mUnranked.Update();
    }
    // Comes last, so that it judges the ping and the status after the users and helpers have had
    // their turn in this frame.
    UpdatePingRequests();
    return NETWORK_RESULT_OK;
}

// Ends the ranked wait for the opponent's ping, in failure or success. Both outcomes move the
// status away from PINGING, so the notice and the error sound come once per wait.
void MatchmakingManager_STEAM::UpdatePingRequests() {
    if (mMode != MATCHMAKING_MODE_RANKED || mConnectionStatus != CONNECTION_STATUS_PINGING) {
        return;
    }
    const uint64_t opponent = mRanked.GetCurrentOpponent_Steam().ConvertToUint64();
    float ping = 0.0f;
    // Failure is tested first, so a ping that arrives after the time has run out does not rescue
    // the attempt.
    if (mUsers.HasFailedToPingUserInReasonableTime(opponent)) {
        SetNoticeFlag(NetworkCommon::NETWORK_NOTICE_TASK_FAILED);
        mConnectionStatus = CONNECTION_STATUS_READY;
        SetErrorString("ERROR_CONNECTIONINFO_FETCH");
        ZOutputFunc("Error ConnectionInfo 2\n");
        mNetworkResult = NETWORK_RESULT_FAILED;
        MatchmakingHooks::Get().PlayMenuErrorSFX();
    } else if (mUsers.GetPingForUser(opponent, &ping) && ping > 0.0f) {
        SetNoticeFlag(NetworkCommon::NETWORK_NOTICE_CONNECTION_INFO);
        mConnectionStatus = CONNECTION_STATUS_READY;
        mNetworkResult = NETWORK_RESULT_OK;
    }
}

// Setting the request shuts down at once, within this call, and again on each further call with
// true. Passing false only clears the flag.
void MatchmakingManager_STEAM::SetShutdownRequest(bool request) {
    mShutdownRequest = request;
    if (request) {
        DoShutdown();
    }
}

// How much is torn down depends on the social lobby. With players still in it, the user table and
// the lobbies are kept, and only the names, the status and the connected flag are reset. With
// none, the users are reset and the current mode's lobby is left before the ranked and spectator
// helpers shut down.
void MatchmakingManager_STEAM::DoShutdown() {
    ZOutputFunc("DVK3: DoShutdown(), shutting down\n");
    ShutdownMatchmaking();
    if (mSocial.GetNumPlayersInLobby() == 0) {
        ShutdownConnection();
        if (mMode == MATCHMAKING_MODE_RANKED) {
            mRanked.LeaveCurrentLobby();
        } else if (mMode == MATCHMAKING_MODE_SOCIAL) {
            mSocial.LeaveCurrentLobby();
        }
        mRanked.Shutdown();
        mSpectator.Shutdown();
    }
    if (mNotice != nullptr) {
        ZOutputFunc("DVK3: DoShutdown(), Setting shutdown complete\n");
        *mNotice = NetworkCommon::NETWORK_NOTICE_SHUTDOWN_COMPLETE;
    }
    // Done in both cases, so Update answers FAILED until InitializeConnection is called again.
    mConnected.store(false);
    mConnectionStatus = CONNECTION_STATUS_NONE;
}

bool MatchmakingManager_STEAM::IsNetworkAvailable() const {
    return mConnected.load() && PlatformUsable();
}

// Opens nothing itself; JOINING merely makes GetMatchmakingStatus report mNetworkResult instead of
// a plain OK.
MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::InitializeServer() {
    mConnectionStatus = CONNECTION_STATUS_JOINING;
    return NETWORK_RESULT_OK;
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::DoPreRankedSearchSetup(double) {
    // Room indices from an earlier search lose their meaning here, so FindBestRankedRoom has to be
    // asked again before JoinRoom.
    mRankedRooms.clear();
    mConnectionStatus = CONNECTION_STATUS_READY;
    return NETWORK_RESULT_OK;
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::SearchRankedRooms(
    OptionsContainer options) {
    // The mode is set before the search starts, since UpdatePingRequests and the opponent queries
    // depend on it. The OK below says only that the search was requested.
    mMode = MATCHMAKING_MODE_RANKED;
    mRanked.SearchForLobby(options);
    return NETWORK_RESULT_OK;
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::PrepareRankedRoom(
    OptionsContainer options) {
    // The mode is not touched here, so it must already be ranked for the opponent queries to reach
    // this room's helper.
    mRanked.CreateLobby(options, 2, 0);
    return NETWORK_RESULT_OK;
}

// With a bad index the four outputs keep their old values and nothing but the log tells, so the
// caller should compare the index with GetNumRankedRoomsFound first.
void MatchmakingManager_STEAM::GetRankedRoomInfo(int index, double* mean, double* deviation,
                                                 std::string* ownerName, uint64_t* ownerId) const {
    if (index < 0 || index >= GetNumRankedRoomsFound()) {
        ZOutputFunc("GetRankedRoomInfo: no room %d\n", index);
        return;
    }
    const RankedSearchHelper& room = mRankedRooms[static_cast<size_t>(index)];
    *mean = room.mu;
    *deviation = room.sigma;
    *ownerName = room.ownerName;
    *ownerId = room.ownerId;
}

// Returns the index of the room with the highest match quality, or -1 when the list is empty,
// which JoinRoom refuses.
int MatchmakingManager_STEAM::FindBestRankedRoom(const TrueSkillRating& self,
                                                 const TrueSkillCalculator& calculator) const {
    int best = -1;
    double bestQuality = -1.0;
    for (size_t i = 0; i < mRankedRooms.size(); ++i) {
        const double quality =
            calculator.CalculateMatchQuality(self, {mRankedRooms[i].mu, mRankedRooms[i].sigma});
        // The start value of -1 lets even a quality of 0 win, and the strict comparison keeps the
        // earlier room on a tie: 0.4, 0.7, 0.7 gives index 1.
        if (quality > bestQuality) {
            bestQuality = quality;
            best = static_cast<int>(i);
        }
    }
    return best;
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::JoinRoom(int index, bool confirmed) {
    if (!confirmed) {
        return NETWORK_RESULT_FAILED;
    }
    if (index < 0 || index >= GetNumRankedRoomsFound()) {
        ZOutputFunc("JoinRoom: no room %d\n", index);
        return NETWORK_RESULT_FAILED;
    }
    mRanked.JoinLobby(mRankedRooms[static_cast<size_t>(index)].lobby);
    // Replaces the result of the previous attempt; a leftover OK or FAILED would make
    // GetMatchmakingStatus end this one at its first poll.
    mNetworkResult = NETWORK_RESULT_WAITING;
    mConnectionStatus = CONNECTION_STATUS_JOINING;
    return NETWORK_RESULT_OK;
}

// Both pointers must be valid, and the values are narrowed to float for the helper.
void MatchmakingManager_STEAM::SetTrueSkill(const double* mean, const double* deviation) {
    mRanked.SetTrueskill(static_cast<float>(*mean), static_cast<float>(*deviation));
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::PrepareUnrankedRoom(OptionsContainer) {
    mConnectionStatus = CONNECTION_STATUS_JOINING;
    return NETWORK_RESULT_OK;
}

// No search takes place: like PrepareUnrankedRoom it ignores the options and sets JOINING.
MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::SearchUnrankedRooms(
    OptionsContainer options) {
    return PrepareUnrankedRoom(options);
}

// Takes the lobby from the hooks, where OnGameLobbyJoinRequested put it, not from mPendingInvite.
// The status changes only if the social helper accepts the join.
MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::JoinLobbyByInvite() {
    if (!mSocial.JoinLobby(CSteamID(MatchmakingHooks::Get().GetInviteLobby()))) {
        return NETWORK_RESULT_FAILED;
    }
    mConnectionStatus = CONNECTION_STATUS_JOINING;
    return NETWORK_RESULT_OK;
}

// Only records the lobby; joining is left to JoinLobbyByInvite. A repeat of the latest request, or
// one for the social lobby already entered, is dropped. Just the latest is remembered, so requests
// for lobbies 5, 5, 7, 5 record 5, 7 and 5.
void MatchmakingManager_STEAM::OnGameLobbyJoinRequested(GameLobbyJoinRequested_t* request) {
    const uint64_t lobby = request->m_steamIDLobby.ConvertToUint64();
    ZOutputFunc("OnGameLobbyJoinRequested: want to join lobby %" PRIu64 "\n", lobby);
    if (lobby == mPendingInvite || lobby == mSocial.GetLobbyId().ConvertToUint64()) {
        ZOutputFunc("Uhh. We're already in this one...\n");
        return;
    }
    mPendingInvite = lobby;
    MatchmakingHooks::Get().SetInvite(lobby);
}

// Null in modes other than ranked and social; the opponent queries take that as having no
// opponent.
LobbyHelper_STEAM* MatchmakingManager_STEAM::ModeHelper() {
    if (mMode == MATCHMAKING_MODE_RANKED) {
        return &mRanked;
    }
    if (mMode == MATCHMAKING_MODE_SOCIAL) {
        return &mSocial;
    }
    return nullptr;
}

CSteamID MatchmakingManager_STEAM::Opponent() {
    LobbyHelper_STEAM* helper = ModeHelper();
    return helper != nullptr ? helper->GetCurrentOpponent_Steam() : CSteamID();
}

// In a social lobby player one counts as the host, whoever hosts the lobby itself. SubmitTrueSkill
// derives the local player number from this answer.
bool MatchmakingManager_STEAM::IsRoomHost() {
    if (mMode == MATCHMAKING_MODE_RANKED) {
        return mRanked.IsHostOfLobby();
    }
    if (mMode == MATCHMAKING_MODE_SOCIAL) {
        return mSocial.IsPlayerOne();
    }
    return false;
}

// OK means that the mode has an opponent helper, not that a ping exists: the caller must also look
// for 9999. Fractions are dropped, so 45.8 becomes 45.
MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::GetOpponentPing(unsigned* ping) {
    *ping = kUnknownPing;
    if (ModeHelper() == nullptr) {
        return NETWORK_RESULT_FAILED;
    }
    float value = 0.0f;
    if (mUsers.GetPingForUser(Opponent().ConvertToUint64(), &value)) {
        *ping = static_cast<unsigned>(value);
    }
    return NETWORK_RESULT_OK;
}

// An unknown jitter stays 0 and cannot be told from a measured 0, unlike the ping with its 9999.
MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::GetOpponentJitter(unsigned* jitter) {
    *jitter = 0;
    if (ModeHelper() == nullptr) {
        return NETWORK_RESULT_FAILED;
    }
    float value = 0.0f;
    if (mUsers.GetJitterForUser(Opponent().ConvertToUint64(), &value)) {
        *jitter = static_cast<unsigned>(value);
    }
    return NETWORK_RESULT_OK;
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::IsOpponentOnWifi(bool* wireless) {
    *wireless = false;
    if (ModeHelper() == nullptr) {
        return NETWORK_RESULT_FAILED;
    }
    *wireless = mUsers.IsUserOnWifi(Opponent().ConvertToUint64());
    return NETWORK_RESULT_OK;
}

void MatchmakingManager_STEAM::AddOpponentToRecentlyMet() {
    ISteamFriends* friends = SteamFriends();
    if (ModeHelper() != nullptr && friends != nullptr) {
        friends->SetPlayedWith(Opponent());
    }
}

void MatchmakingManager_STEAM::PreconnectOpponent() {
    if (ModeHelper() != nullptr) {
        MatchmakingHooks::Get().PreconnectOpponent(Opponent().ConvertToUint64());
    }
}

// Gives the caller what it needs to connect to the opponent. When it returns false no output has
// been written. The text buffer must hold 32 bytes, ample for the 20 digits of the largest 64-bit
// id and the terminator.
bool MatchmakingManager_STEAM::GetUsableConnectionInfo(char* idText, int* theirPort, int* myPort,
                                                       bool* isHost, int* seed) {
    if (mMode == MATCHMAKING_MODE_RANKED) {
        std::snprintf(idText, kIdTextBytes, "%" PRIu64,
                      mRanked.GetCurrentOpponent_Steam().ConvertToUint64());
        *isHost = mRanked.IsHostOfLobby();
        *seed = mRanked.GetRankedSeed();
    } else if (mMode == MATCHMAKING_MODE_SOCIAL) {
        // Before the match info has arrived the social role and seed are not ready to use, so the
        // caller has to try again later.
        if (!mSocial.WasMatchInfoReceived()) {
            return false;
        }
        std::snprintf(idText, kIdTextBytes, "%" PRIu64,
                      mSocial.GetCurrentOpponent_Steam().ConvertToUint64());
        *isHost = mSocial.IsPlayerOne();
        *seed = mSocial.GetMatchSeed();
    } else {
        ZOutputFunc("DVK3: ENTERED UNKNOWN MATCHMAKING MODE!: %d\n", static_cast<int>(mMode));
        return false;
    }
    *theirPort = kConnectionPort;
    *myPort = kConnectionPort;
    return true;
}

void MatchmakingManager_STEAM::SetSeed(int seed) {
    // Affects social matches only; a ranked seed is read from the ranked helper.
    mSocial.SetMatchSeed(seed);
}

// Counts calls while the opponent's connection info is awaited. With a limit of 3, the call with
// reset and the two after it only count; the fourth fails with a sound and moves the counter to 4,
// and later calls fail silently until a reset.
void MatchmakingManager_STEAM::UpdateGetOpponentInfoTimeout(bool reset) {
    if (reset) {
        mOpponentInfoFrames = 0;
    }
    ZOutputFunc("GetOpponentConnectionInfo timeout is %d\n", mOpponentInfoFrames);
    if (mOpponentInfoFrames < kOpponentInfoFrames) {
        ++mOpponentInfoFrames;
        return;
    }
    SetNoticeFlag(NetworkCommon::NETWORK_NOTICE_TASK_FAILED);
    mConnectionStatus = CONNECTION_STATUS_READY;
    SetErrorString("ERROR_CONNECTIONINFO_FETCH");
    if (mOpponentInfoFrames == kOpponentInfoFrames) {
        // Once: the failure repeats on every later call, the sound does not.
        MatchmakingHooks::Get().PlayMenuErrorSFX();
        mOpponentInfoFrames = kOpponentInfoFrames + 1;
    }
}

MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::DoFinalPreFightSetup(bool) {
    // Nothing is left to prepare, so completion is reported at once and the argument is ignored.
    SetNoticeFlag(NetworkCommon::NETWORK_NOTICE_FINAL_SETUP_DONE);
    return NETWORK_RESULT_OK;
}

// Each side runs this for itself and only the winner stores anything: the host is player 0, the
// other side 1, so a host called with winner 1 just posts the notice. The notice and the OK are
// given whether or not the storing works.
MatchmakingManager_STEAM::Result MatchmakingManager_STEAM::SubmitTrueSkill(int winner) {
    ZOutputFunc("Trying to store wins to Steam\n");
    const int me = IsRoomHost() ? 0 : 1;
    ZOutputFunc("MY PLAYER NUMBER IS %d\n", me);
    if (winner != me) {
        ZOutputFunc("I'm not the winner, doing nothing!\n");
        SetNoticeFlag(NetworkCommon::NETWORK_NOTICE_RESULT_POSTED);
        return NETWORK_RESULT_OK;
    }
    ZOutputFunc("I'm the winner!\n");
    SetNoticeFlag(NetworkCommon::NETWORK_NOTICE_RESULT_POSTED);
    const int wins = MatchmakingHooks::Get().IncrementStat("STAT_WINS");
    // The new total doubles as the leaderboard score; -1 means the stat could not be raised, and
    // nothing is posted.
    if (wins >= 0 && mScoreboard != nullptr) {
        mScoreboard->PostScore(ScoreboardManager_STEAM::LEADERBOARD_WINS, wins, nullptr, nullptr);
    }
    ISteamUserStats* stats = SteamUserStats();
    // IncrementStat changes only the local copy of the stats; this call sends them to the service.
    if (stats != nullptr && stats->StoreStats()) {
        ZOutputFunc("Stats stored okay!\n");
    } else {
        ZOutputFunc("Error storing wins to Steam...\n");
    }
    return NETWORK_RESULT_OK;
}

void MatchmakingManager_STEAM::LeaveCurrentLobby() {
    if (mMode == MATCHMAKING_MODE_RANKED) {
        mRanked.LeaveCurrentLobby();
    } else if (mMode == MATCHMAKING_MODE_SOCIAL) {
        mSocial.LeaveCurrentLobby();
    }
}

bool MatchmakingManager_STEAM::IsSpectating() const {
    return mSocial.IsLobbyHelperEnabled() && mSocial.IsSpectating();
}

int MatchmakingManager_STEAM::GetNumSpectators() const {
    return mSocial.IsLobbyHelperEnabled() ? mSocial.GetNumSpectators() : 0;
}

// The seed is written even when the answer is false, so the caller must go by the return value.
bool MatchmakingManager_STEAM::GetSpectatorConnectionInformationByIndex(int index, char* idText,
                                                                        int* localPort,
                                                                        int* remotePort,
                                                                        int* seed) {
    *seed = mSocial.GetMatchSeed();
    return mSocial.IsLobbyHelperEnabled() &&
           mSocial.GetSpectatorConnectionInformationByIndex(index, idText, *localPort, *remotePort);
}

bool MatchmakingManager_STEAM::GetSpectatorTargetConnectionInformation(char* idText, int* localPort,
                                                                       int* remotePort, int* seed) {
    *seed = mSocial.GetMatchSeed();
    return mSocial.IsLobbyHelperEnabled() &&
           mSocial.GetSpectatorTargetConnectionInformation(idText, *localPort, *remotePort);
}

// Invalid ids answer false before the platform is asked, so the four wrappers below can pass on a
// helper's lobby id without checking that it is in a lobby.
bool MatchmakingManager_STEAM::IsPlayerInLobby(uint64_t user, uint64_t lobby) const {
    const CSteamID userId(user);
    const CSteamID lobbyId(lobby);
    if (!userId.IsValid() || !lobbyId.IsValid() || !lobbyId.IsLobby()) {
        return false;
    }
    for (const uint64_t member : LobbyMembers(lobby)) {
        if (member == user) {
            return true;
        }
    }
    return false;
}

bool MatchmakingManager_STEAM::IsPlayerInRankedLobby(uint64_t user) const {
    return IsPlayerInLobby(user, mRanked.GetLobbyId().ConvertToUint64());
}

bool MatchmakingManager_STEAM::IsPlayerInSocialLobby(uint64_t user) const {
    return IsPlayerInLobby(user, mSocial.GetLobbyId().ConvertToUint64());
}

bool MatchmakingManager_STEAM::IsPlayerInSpectatorLobby(uint64_t user) const {
    return IsPlayerInLobby(user, mSpectator.GetLobbyId().ConvertToUint64());
}

bool MatchmakingManager_STEAM::IsPlayerInUnrankedLobby(uint64_t user) const {
    return IsPlayerInLobby(user, mUnranked.GetLobbyId().ConvertToUint64());
}

// The social lobby is searched first, so a user who is in both the social and the ranked lobby is
// reported in the social one. Returns 0 when none of the four holds the user.
uint64_t MatchmakingManager_STEAM::GetLobbyThisUserIsIn(uint64_t user) const {
    // The casts give the list's elements one common type, which the loop needs because the helpers
    // are of different classes.
    for (const LobbyHelper_STEAM* helper : {static_cast<const LobbyHelper_STEAM*>(&mSocial),
                                            static_cast<const LobbyHelper_STEAM*>(&mRanked),
                                            static_cast<const LobbyHelper_STEAM*>(&mSpectator),
                                            static_cast<const LobbyHelper_STEAM*>(&mUnranked)}) {
        const uint64_t lobby = helper->GetLobbyId().ConvertToUint64();
        if (IsPlayerInLobby(user, lobby)) {
            return lobby;
        }
    }
    return 0;
}

void MatchmakingManager_STEAM::SetErrorString(const char* key) {
    ZOutputFunc("SetErrorString: %s\n", key);
    if (mErrorText != nullptr) {
        *mErrorText = key;
    }
}

// There is a single slot: a new notice replaces one that has not been read yet.
void MatchmakingManager_STEAM::SetNoticeFlag(NetworkCommon::eNetworkNotice notice) {
    if (mNotice != nullptr) {
        *mNotice = notice;
    }
}

// The id is ignored; UpdatePingRequests asks the ranked helper for the opponent and acts in ranked
// mode only.
void MatchmakingManager_STEAM::BeginCalculatingPing(CSteamID) {
    mConnectionStatus = CONNECTION_STATUS_PINGING;
}

UserId* MatchmakingManager_STEAM::FindUser(CSteamID user) {
    UserInfo_STEAM* info = nullptr;
    return mUsers.GetUserInfo(user.ConvertToUint64(), &info) ? info : nullptr;
}

void MatchmakingManager_STEAM::SetupUnrankedLobbyConnectionInformation() {
    MatchmakingHooks::Get().SetupUnrankedLobbyConnectionInformation();
}

// Collects the lobbies of the enabled helpers, ranked first. An enabled helper that has no lobby
// yet is passed over, so the list may be empty.
std::vector<uint64_t> MatchmakingManager_STEAM::LobbiesToFollow() const {
    std::vector<uint64_t> lobbies;
    for (const LobbyHelper_STEAM* helper : {static_cast<const LobbyHelper_STEAM*>(&mRanked),
                                            static_cast<const LobbyHelper_STEAM*>(&mSocial),
                                            static_cast<const LobbyHelper_STEAM*>(&mSpectator),
                                            static_cast<const LobbyHelper_STEAM*>(&mUnranked)}) {
        if (helper->IsLobbyHelperEnabled() && helper->GetLobbyId().IsLobby()) {
            lobbies.push_back(helper->GetLobbyId().ConvertToUint64());
        }
    }
    return lobbies;
}

// Returns a copy of the member ids as they stand now; it is empty when matchmaking is unavailable
// or the id is not a lobby's.
std::vector<uint64_t> MatchmakingManager_STEAM::LobbyMembers(uint64_t lobby) const {
    std::vector<uint64_t> members;
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    const CSteamID id(lobby);
    if (matchmaking == nullptr || !id.IsLobby()) {
        return members;
    }
    const int count = matchmaking->GetNumLobbyMembers(id);
    for (int i = 0; i < count; ++i) {
        members.push_back(matchmaking->GetLobbyMemberByIndex(id, i).ConvertToUint64());
    }
    return members;
}

bool MatchmakingManager_STEAM::IsInMatch() const {
    const int state = LobbyHelperHooks::Get().GetSceneState();
    // Both ends count: states 2 and 6 are in a match, 1 and 7 are not.
    return state >= kFirstMatchState && state <= kLastMatchState;
}
