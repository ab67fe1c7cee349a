#pragma once
// The platform's matchmaking manager, a member of the online manager: it stands between the
// online tasks and the platform's lobbies. It owns the user manager (users met in lobbies and
// their pings) and four lobby helpers (ranked rooms, social lobbies, spectator and unranked-game
// lobbies), runs them every frame, keeps the matchmaking mode, a connection status and the result
// of the last step for the online manager to poll, the ranked rooms found by a search and the
// host's and opponent's names; it answers for the current opponent (ping, jitter, wireless link,
// connection information), raises notices in the online manager's notice word, writes error
// keys into its error text and stores the winner's ranked win.
//
// Main thread only, platform callbacks included; the ping thread never calls into it (it serves
// its own socket, PingService.h). The notice target and error text are set before Update,
// UpdateGetOpponentInfoTimeout, DoFinalPreFightSetup or SubmitTrueSkill run.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ISteamMatchmaking.h"
#include "platform/SteamCallback.h"
#include "system/Network/LobbyHelperOwner.h"
#include "system/Network/NetworkCommon.h"
#include "system/Network/RankedLobbyHelper_STEAM.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/Network/TrueSkillCalculator.h"
#include "system/Network/UnrankedGameLobbyHelper_STEAM.h"
#include "system/Network/UserManagerOwner.h"
#include "system/Network/UserManager_STEAM.h"
#include "system/Network/WatchLobbyHelper_STEAM.h"

class OptionsContainer;
class PingService;
class ScoreboardManager_STEAM;

class MatchmakingManager_STEAM final : public LobbyHelperOwner, public UserManagerOwner {
public:
    using Result = NetworkCommon::eNetworkResult;
    // Frames UpdateGetOpponentInfoTimeout waits before it fails (ten seconds at 60 a second).
    static constexpr int kOpponentInfoFrames = 600;
    static constexpr int kConnectionPort = 8001;

    // `pings` serves the ping thread's socket (null: pings over the platform's channel 0 only);
    // `scoreboard` takes the winner's wins post (may be null). Both outlive this object.
    MatchmakingManager_STEAM(PingService* pings, ScoreboardManager_STEAM* scoreboard);
    ~MatchmakingManager_STEAM();
    MatchmakingManager_STEAM(const MatchmakingManager_STEAM&) = delete;
    MatchmakingManager_STEAM& operator=(const MatchmakingManager_STEAM&) = delete;

    void SetNotifyFlag(NetworkCommon::eNetworkNotice* target) { mNotice = target; }
    // The ping thread's service from now on (null: pings over the platform's channel 0 only).
    void SetPingService(PingService* pings) { mUsers.SetPingService(pings); }
    // The online manager's error text; failures write a key (a string literal) into it.
    void SetErrorText(const char** errorText) { mErrorText = errorText; }

    // Life cycle and status.
    Result InitializeConnection();
    Result ShutdownConnection();
    Result InitializeMatchmaking();
    Result ShutdownMatchmaking();
    Result GetMatchmakingStatus();
    Result ShutdownLobby();
    // The per-frame step: FAILED, and nothing else, while the platform is not usable.
    Result Update();
    void SetShutdownRequest(bool request);
    bool GetShutdownRequest() const { return mShutdownRequest; }
    void DoShutdown();
    bool IsNetworkAvailable() const override;
    Result InitializeServer();
    ConnectionStatus GetConnectionStatus() const override { return mConnectionStatus; }
    Result GetNetworkResult() const { return mNetworkResult; }

    // Ranked rooms.
    Result DoPreRankedSearchSetup(double skill);
    Result SearchRankedRooms(OptionsContainer options);
    Result PrepareRankedRoom(OptionsContainer options);
    int GetNumRankedRoomsFound() const override { return static_cast<int>(mRankedRooms.size()); }
    // Copies room `index` (below the count).
    void GetRankedRoomInfo(int index, double* mean, double* deviation, std::string* ownerName,
                           uint64_t* ownerId) const;
    // The found room of best match quality against `self`; -1 when none was found. Equal
    // qualities keep the room found first.
    int FindBestRankedRoom(const TrueSkillRating& self,
                           const TrueSkillCalculator& calculator) const;
    // FAILED without `confirmed`; otherwise starts joining room `index`.
    Result JoinRoom(int index, bool confirmed);
    bool RankedNeedsFiltering() const { return true; }
    bool RankedNeedsScoreBlackmail() const { return true; }
    // This player's rating for room data and search filters.
    void SetTrueSkill(const double* mean, const double* deviation);
    void SetTheirTrueSkill(const double*, const double*) {}

    // Unranked rooms run through social lobbies on this platform.
    Result PrepareUnrankedRoom(OptionsContainer options);
    Result SearchUnrankedRooms(OptionsContainer options);
    int GetNumUnrankedRoomsFound() const { return 0; }
    // Room `index` of an unranked search; false (nothing written) for a room not found, which on
    // this platform is every room.
    bool GetUnrankedRoomInfo(int /*index*/, std::string* /*language*/, std::string* /*level*/,
                             std::string* /*region*/, std::string* /*ownerName*/,
                             uint64_t* /*ownerId*/) const {
        return false;
    }
    Result JoinRoomByInvite() { return NetworkCommon::NETWORK_RESULT_FAILED; }
    Result JoinLobbyByInvite();
    void* CreateInvite() { return nullptr; }
    int CreatePartyInvite() { return 0; }
    bool CheckSecondaryInviteCondition() { return false; }
    void OnGameLobbyJoinRequested(GameLobbyJoinRequested_t* request);
    uint64_t GetPendingInviteLobby() const { return mPendingInvite; }

    // The opponent and the match.
    bool IsRoomHost();
    Result GetOpponentPing(unsigned* ping);
    Result GetOpponentJitter(unsigned* jitter);
    Result IsOpponentOnWifi(bool* wireless);
    void GetHostGamerName(std::string* name) const { *name = mHostName; }
    void GetLobbyHostGamerName(std::string* name) const { *name = mHostName; }
    void GetOpponentGamerName(std::string* name) const { *name = mOpponentName; }
    void AddOpponentToRecentlyMet();
    void PreconnectOpponent();
    // `idText` holds 32 bytes. False, every output untouched, before a social match's info
    // arrived or outside the ranked and social modes.
    bool GetUsableConnectionInfo(char* idText, int* theirPort, int* myPort, bool* isHost,
                                 int* seed);
    void SetSeed(int seed);
    void UpdateGetOpponentInfoTimeout(bool reset);
    Result DoFinalPreFightSetup(bool);
    // `winner`: 0 the room's host, 1 the other player, -1 a draw. Stores a win for the winner.
    Result SubmitTrueSkill(int winner);
    void LeaveCurrentLobby();

    // Helpers and spectators.
    SocialLobbyHelper_STEAM* GetSocialLobbyHelper() { return &mSocial; }
    WatchLobbyHelper_STEAM* GetSpectatorLobbyHelper() { return &mSpectator; }
    UnrankedGameLobbyHelper_STEAM* GetUnrankedLobbyHelper() { return &mUnranked; }
    RankedLobbyHelper_STEAM* GetRankedLobbyHelper() { return &mRanked; }
    UserManager_STEAM* GetUserManager() { return &mUsers; }
    void SetMatchmakingMode(MatchmakingMode mode) override { mMode = mode; }
    MatchmakingMode GetMatchmakingMode() const { return mMode; }
    bool IsSpectating() const;
    int GetNumSpectators() const;
    bool GetSpectatorConnectionInformationByIndex(int index, char* idText, int* localPort,
                                                  int* remotePort, int* seed);
    bool GetSpectatorTargetConnectionInformation(char* idText, int* localPort, int* remotePort,
                                                 int* seed);
    int GetRankedTier() const { return -1; }

    // Lobby membership.
    bool IsPlayerInLobby(uint64_t user, uint64_t lobby) const;
    bool IsPlayerInRankedLobby(uint64_t user) const;
    bool IsPlayerInSocialLobby(uint64_t user) const;
    bool IsPlayerInSpectatorLobby(uint64_t user) const;
    bool IsPlayerInUnrankedLobby(uint64_t user) const;
    uint64_t GetLobbyThisUserIsIn(uint64_t user) const override;

    // LobbyHelperOwner: what the helpers report.
    void SetErrorString(const char* key) override;
    void SetNoticeFlag(NetworkCommon::eNetworkNotice notice) override;
    void SetConnectionStatus(ConnectionStatus status) override { mConnectionStatus = status; }
    void SetNetworkStatus(NetworkCommon::eNetworkResult result) override {
        mNetworkResult = result;
    }
    void SetHostName(const std::string& name) override { mHostName = name; }
    void SetOpponentName(const std::string& name) override { mOpponentName = name; }
    void BeginCalculatingPing(CSteamID opponent) override;
    void AddRankedRoom(const RankedSearchHelper& room) override { mRankedRooms.push_back(room); }
    UserId* FindUser(CSteamID user) override;
    void UpdateUsers() override { mUsers.UpdateUsers(); }
    void SetupUnrankedLobbyConnectionInformation() override;

    // UserManagerOwner: what the user manager asks.
    std::vector<uint64_t> LobbiesToFollow() const override;
    std::vector<uint64_t> LobbyMembers(uint64_t lobby) const override;
    bool IsInMatch() const override;

private:
    // The mode's helper and its current opponent; null outside the ranked and social modes.
    LobbyHelper_STEAM* ModeHelper();
    CSteamID Opponent();
    void UpdatePingRequests();

    bool mShutdownRequest = false;
    const char** mErrorText = nullptr;
    CCallback<MatchmakingManager_STEAM, GameLobbyJoinRequested_t> mInviteCallback;
    MatchmakingMode mMode = MATCHMAKING_MODE_NONE;
    ConnectionStatus mConnectionStatus = CONNECTION_STATUS_NONE;
    NetworkCommon::eNetworkResult mNetworkResult = NetworkCommon::NETWORK_RESULT_OK;
    // Written on the main thread only; atomic so that any thread may ask IsNetworkAvailable.
    std::atomic<bool> mConnected{false};
    std::string mHostName;
    std::string mOpponentName;
    uint64_t mPendingInvite = 0;
    std::vector<RankedSearchHelper> mRankedRooms;
    NetworkCommon::eNetworkNotice* mNotice = nullptr;
    ScoreboardManager_STEAM* mScoreboard;
    UserManager_STEAM mUsers;
    RankedLobbyHelper_STEAM mRanked;
    SocialLobbyHelper_STEAM mSocial;
    WatchLobbyHelper_STEAM mSpectator;
    UnrankedGameLobbyHelper_STEAM mUnranked;
    int mOpponentInfoFrames = 0;
};
