#pragma once
// The online manager, a member of the scene: it carries one online task at a time (read the
// rating, find or create a ranked room, create or search an unranked room, join by invite,
// create, search or join a social lobby, a social lobby match, post a ranked result) from its
// start to its end through a numbered status, one step per frame. Start operations set the task;
// Update drives the owned matchmaking and leaderboard managers, reacts to the notices they write
// into mNotice, confirms the ping with the opponent over the peer link, and ends a found match in
// an online character select, after which the rollback start-up and character select read the
// connection information and the shared seed from here. Shutdown requests tear the platform work
// down and remove the online screens. Screens, the scene and the peer link are reached only
// through NetworkManagerHooks (UI messages). Main thread only.

#include <cstdint>
#include <string>

#include "system/Network/MatchmakingManager_STEAM.h"
#include "system/Network/NetworkCommon.h"
#include "system/Network/ScoreboardManager_STEAM.h"
#include "system/Network/TrueSkillCalculator.h"
#include "system/OptionsContainer.h"

class SocialLobbyHelper_STEAM;

class NetworkManager final {
public:
    static constexpr int kAddressBytes = 32;
    static constexpr int kDefaultPort = 8001;
    static constexpr const char* kSettingsFile = "temp/onlineSettings.ini";
    static constexpr const char* kPingOption = "OPT_STR_MPCONFIRMPING_NO_SAVE";
    static constexpr const char* kDefaultError = "An Error Occured";

    enum Task : int32_t {
        TASK_NONE = 0,
        TASK_PULL_SKILL = 2,
        TASK_PULL_SKILL_THEN_RANKED = 4,
        TASK_RANKED_MATCH = 6,
        TASK_CREATE_UNRANKED_ROOM = 7,
        TASK_SEARCH_UNRANKED_ROOM = 8,
        TASK_JOIN_ROOM_BY_INVITE = 9,
        TASK_POST_FIGHT_RESULT = 10,
        TASK_POST_FIGHT_LEFT_BY_INVITE = 11,
        TASK_POST_FIGHT_DISCONNECTED = 12,
        TASK_LOBBY_SHUTDOWN = 25,
        TASK_SCOREBOARD = 26,
        TASK_CREATE_LOBBY = 27,
        TASK_SEARCH_LOBBY = 28,
        TASK_JOIN_LOBBY_BY_INVITE = 29,
        TASK_LOBBY_MATCH = 30,
    };
    enum Status : int32_t {
        STATUS_NOT_INITIALIZED = 0,
        STATUS_INITIALIZED = 1,
        STATUS_PULLING_SKILL = 2,
        STATUS_POSTING_SKILL = 3,
        STATUS_INITIALIZING_FOR_MATCHMAKING = 4,
        STATUS_PREPARING_FOR_SEARCH = 5,
        STATUS_SEARCHING_FOR_A_MATCH = 6,
        STATUS_CREATING_ROOM = 7,
        STATUS_JOINING_ROOM = 8,
        STATUS_WAITING_FOR_OPPONENT = 9,
        STATUS_WAITING_FOR_CONNECTION_INFO = 10,
        STATUS_CONFIRMING_PING = 11,
        STATUS_FINAL_SETUP = 12,
        STATUS_WAITING_TO_START = 13,
        STATUS_CHOOSING_ROOM = 14,
        STATUS_MATCH_STARTED = 15,
        STATUS_SUBMITTING_RESULT = 16,
        STATUS_EOF_WAIT_RESULT = 17,
        STATUS_EOF_WAIT_INVITE = 18,
        STATUS_EOF_WAIT_DISCONNECT = 19,
        STATUS_LOBBY_CONNECTION_INFO = 22,
        STATUS_LOBBY_PING_EXCHANGE = 23,
        STATUS_LOBBY_FINAL_SETUP = 24,
        STATUS_LOBBY_WAITING_TO_START = 25,
        STATUS_LOBBY_MATCH_STARTED = 26,
        STATUS_LOBBY_REQUESTED = 27,
        STATUS_JOINING_UNRANKED_LOBBY = 28,
    };
    // The opponent's ping answer as this side reads it.
    enum PingStatus : int32_t {
        PING_STATUS_NONE = 0,
        PING_STATUS_ACCEPTED = 1,
        PING_STATUS_REJECTED = 2,
    };
    // mMatchKind.
    enum MatchKind : int32_t {
        MATCH_NONE = 0,
        MATCH_RANKED = 1,
        MATCH_UNRANKED = 2,
        MATCH_LOBBY = 3
    };

    // One peer of the coming match.
    struct PeerInfo {
        char address[kAddressBytes] = {};
        int localPort = -1;
        int remotePort = -1;
    };
    // The connection information of the current match: from matchmaking, from the settings
    // file, or set by hand (tests, direct connection). `known` is whether any was obtained.
    // The spectator table is used while matchmaking names no spectators of its own.
    struct ConnectionData {
        bool known = false;
        bool spectating = false;
        bool iAmPlayer2 = false;
        int seed = -1;
        // The opponent, or the host to watch while spectating: address, own port, their port.
        PeerInfo peer;
        int numSpectators = 0;
        PeerInfo spectators[64];
    };

    NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // Once at start-up: notice word and error text handed to both owned managers.
    void InitializeNetwork();
    void ShutdownNetwork() {}
    // The per-frame step.
    void Update();

    // --- Tasks: ranked.
    bool QueryMyTrueSkill();
    bool FindRankedMatch();
    bool FindRankedMatchWithSkillCheck(OptionsContainer options);
    // End of a ranked fight: 0 player 1 won, 1 player 2 won, -1 draw.
    bool SubmitRankedTrueSkill(int result);
    void DoEoFAcceptedInvite(bool ranked);
    void DoEoFDisconnected(bool ranked);
    // Both: the HUD's online-end title `title`; a ranked match then posts `result` and waits in
    // `postTask`, an unranked one ends its task.
    void EndOnlineFight(bool ranked, const char* title, int result, Task postTask);
    void DoEoFUnranked();
    bool WaitingForScorePost() const;
    bool JoinRoom(int index, bool ranked);
    void InitTrueSkill(double mean, double sigma);

    // --- Tasks: unranked rooms, invites, social lobbies.
    bool PrepareUnrankedRoom(OptionsContainer options);
    bool PrepareUnrankedRoom();
    bool PrepareUnrankedSearch(OptionsContainer options);
    bool JoinRoomByInvite();
    void CancelJoinUnranked();
    bool PrepareLobby(OptionsContainer& options, int lobbySize, int privateSize);
    bool PrepareLobbySearch(OptionsContainer& options);
    bool JoinLobbyByInvite();
    // The social lobby helper arranged a match between two members.
    void SetupUnrankedLobbyConnectionInformation();
    // A button of the online loader: asks for an invite while an unranked room waits.
    void ButtonPressed(bool, bool);
    SocialLobbyHelper_STEAM* GetSocialLobbyHelper() {
        return mMatchmakingManager.GetSocialLobbyHelper();
    }
    UnrankedGameLobbyHelper_STEAM* GetUnrankedLobbyHelper() {
        return mMatchmakingManager.GetUnrankedLobbyHelper();
    }
    WatchLobbyHelper_STEAM* GetSpectatorLobbyHelper() {
        return mMatchmakingManager.GetSpectatorLobbyHelper();
    }

    // --- Shutdown and initialisation.
    void SetShutdownRequest(bool request, bool reinit);
    void SetShutdownRequest(bool request, int screensToRemove, bool reinit);
    bool MatchmakingInitialize();
    void MatchmakingShutdown();
    bool ScoreboardInitialize();
    bool ScoreboardDummyInitialize();
    // Shows `text` in the online loader and hides its busy animation.
    void StopLoadingDisplay(const char* text);

    // --- Ping confirmation, connection information and the shared seed.
    // Opponent's address (32 bytes), own and their port, this side's player-2 flag and the
    // shared seed; false when no connection information was obtained.
    bool GetConnectionInformation(char* address, int& localPort, int& remotePort, bool& iAmPlayer2,
                                  int& seed) const;
    // Reads "temp/onlineSettings.ini" (direct connection): ports 8001 and seed 0 where missing.
    void ParseOnlineSettingsFile();
    void StartInitializeRemoteUI();
    bool DoPreFightFinalSetup(bool flag);
    void SendOurPingState(bool accept);
    void GetTheirPingState(PingStatus& status);
    // Steps the seed both sides share to its next value, the same way on both, so that they keep
    // sharing it: never to the same value, always within 1..1000000 (a seed already past that
    // range lands in it after one step), plus 181 where the step would give the seed back.
    void AdvanceSeed();
    // The stepping rule alone.
    static int NextSeed(int seed);
    // 0 when this player hosts the room, else 1.
    int GetPlayerNumber();
    std::string GetP1GamerName();
    std::string GetP2GamerName();
    std::string GetOpponentGamerName() const;
    std::string GetHostGamerName() const;
    std::string GetLobbyHostGamerName() const;
    bool IsSpectating() const;
    int GetNumSpectators() const;
    void GetSpectatorConnectionInformationByIndex(int i, char* address, int& localPort,
                                                  int& remotePort, int& seed);
    void GetSpectatorTargetConnectionInformation(char* address, int& localPort, int& remotePort,
                                                 int& seed);
    // The recommended rollback input delay for a ping, as the ping dialog shows it.
    static const char* DelayRecommendedForPing(unsigned pingMs);

    int GetCurrentTask() const { return mCurrentTask; }
    int GetCurrentStatus() const { return mCurrentStatus; }
    bool IsShutdownRequested() const { return mShutdownRequested; }
    const char* GetErrorString() const { return mErrorString; }
    MatchmakingManager_STEAM& Matchmaking() { return mMatchmakingManager; }
    const MatchmakingManager_STEAM& Matchmaking() const { return mMatchmakingManager; }
    ScoreboardManager_STEAM& Scoreboard() { return mScoreboardManager; }

    bool mJoinedByInvite = false;
    int32_t mCurrentStatus = STATUS_NOT_INITIALIZED;
    int32_t mCurrentTask = TASK_NONE;
    int32_t mMatchKind = MATCH_NONE;
    bool mHasTrueSkill = false;
    TrueSkillRating mMyTrueSkill;
    TrueSkillRating mTheirTrueSkill;
    TrueSkillCalculator mTrueSkillCalculator;
    NetworkCommon::eNetworkNotice mNotice = NetworkCommon::NETWORK_NOTICE_NONE;
    int32_t mFightResult = -1;
    int32_t mPingChoice = 0;
    bool mReceivedPingState = false;
    // The opponent's acceptance was seen during this ping confirmation. The link carries only
    // the latest record, and the opponent may move on (and change its record) right after.
    bool mTheirPingAccepted = false;
    uint64_t mOpponentId = 0;
    // mOpponentAddress, mMyPort, mTheirPort, mbPlayer2, mSeed and mHaveConnectionInfo.
    ConnectionData mConnection;
    int32_t mFrameCounter = 0;
    int32_t mScreensToRemove = 1;
    bool mReinitAfterRemove = false;
    bool mShutdownRequested = false;
    bool mShowErrorOnShutdown = false;
    // A localisation key or text; the owned managers write string literals here.
    const char* mErrorString = kDefaultError;
    OptionsContainer mOptions;
    int32_t mLobbySize = -1;
    int32_t mLobbyPrivateSize = -1;
    // Frames this manager has stepped.
    int mUpdates = 0;

private:
    // Every change of the status is traced and reported to the hooks.
    void SetStatus(int status);
    // Starts `task` when none runs, opening the loader; false when one runs.
    bool StartTask(int task, int matchKind, bool openLoader);
    // Runs the stage of `status`; false stops the frame.
    bool RunStage(int status);
    void FinishShutdown();
    void LobbyUpdate();
    bool LobbyFinalSetup();
    void LobbyCountToStart();
    void LobbyDeclined();
    void TakeConnectionInfo();
    void ConnectionStep();
    void PingStep();
    void WaitToStart();

    // Ranked steps.
    bool PullTrueSkill();
    bool PullTrueSkillPoll();
    bool DoPreRankedSearchSetup();
    bool BeginRankedSearch();
    void ProcessRankedSearch();
    void CreateRankedRoom();
    void WaitForOpponent();
    void UpdateWaitForOpponentDisplay();
    bool PostPreFightTrueSkill();
    bool PostTrueSkillPoll();
    void WriteStatistics();
    // Both new ratings of a ranked result into mMyTrueSkill and mTheirTrueSkill.
    void ComputeResult(int result);
    // Unranked steps.
    void CreateUnrankedRoom();
    bool BeginUnrankedSearch();
    void ProcessUnrankedSearch();
    void SetupJoinRoomByInvite();

    // Message 0 to a view (null: the top screen).
    void Show(const char* view, const std::string& text);
    bool MatchmakingReady(const char* weirdLine);

    ScoreboardManager_STEAM mScoreboardManager;
    MatchmakingManager_STEAM mMatchmakingManager;
    // The error text a shutdown with an error will show, taken when the task ended.
    const char* mShutdownError = nullptr;
    // What the opponent answered in the current frame's ping read.
    PingStatus mLastPingRead = PING_STATUS_NONE;
    // Calls of Update that reached the task stages (traced every 256th).
    unsigned mStageFrames = 0;
};
