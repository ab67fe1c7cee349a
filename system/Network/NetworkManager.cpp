#include "system/Network/NetworkManager.h"

#include <strings.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/SteamTypes.h"
#include "system/GameOptions.h"
#include "system/LineByLineReader.h"
#include "system/LogManager.h"
#include "system/Network/NetworkManagerHooks.h"
#include "system/Network/PingService.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

namespace {

using NetworkCommon::NETWORK_NOTICE_CONNECTION_INFO;
using NetworkCommon::NETWORK_NOTICE_FINAL_SETUP_DONE;
using NetworkCommon::NETWORK_NOTICE_NONE;
using NetworkCommon::NETWORK_NOTICE_OPPONENT_JOINED;
using NetworkCommon::NETWORK_NOTICE_PING_ACCEPTED;
using NetworkCommon::NETWORK_NOTICE_PING_DECLINED;
using NetworkCommon::NETWORK_NOTICE_RESULT_POSTED;
using NetworkCommon::NETWORK_NOTICE_SHUTDOWN_COMPLETE;
using NetworkCommon::NETWORK_NOTICE_TASK_FAILED;
using NetworkCommon::NETWORK_RESULT_NOT_INITIALIZED;
using NetworkCommon::NETWORK_RESULT_OK;
using NetworkCommon::NETWORK_RESULT_WAITING;

constexpr double kTrueSkillToScore = 1000.0;
// Frames of the end-of-fight wait after the result was posted.
constexpr int kEoFWaitFrames = 60;
// Frames counted in the waiting-to-start statuses before character select.
constexpr int kStartFrames = 5;
// The lobby option code that hides the lobby's ping-confirmation display.
constexpr int kLobbyPingOptionCode = 36;

NetworkManagerHooks& Hooks() {
    return NetworkManagerHooks::Get();
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// The settings file's decimal integer: 0 when the word is not a number.
int ParseInt(const char* word) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(word, &end, 10);
    if (end == word || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

int ScoreOf(const TrueSkillRating& rating) {
    return static_cast<int>((rating.mean - 3.0 * rating.deviation) * kTrueSkillToScore);
}

}  // namespace

NetworkManager::NetworkManager() : mMatchmakingManager(nullptr, &mScoreboardManager) {
    // The owned managers write into these from their first call on.
    mScoreboardManager.SetNotifyFlag(&mNotice);
    mScoreboardManager.SetErrorText(&mErrorString);
    mMatchmakingManager.SetNotifyFlag(&mNotice);
    mMatchmakingManager.SetErrorText(&mErrorString);
}

void NetworkManager::InitializeNetwork() {
    mMatchKind = MATCH_NONE;
    mNotice = NETWORK_NOTICE_NONE;
    mScoreboardManager.SetNotifyFlag(&mNotice);
    mMatchmakingManager.SetNotifyFlag(&mNotice);
    mScoreboardManager.SetErrorText(&mErrorString);
    mMatchmakingManager.SetErrorText(&mErrorString);
    mErrorString = kDefaultError;
}

// --- Loader texts and messages -------------------------------------------------------------

void NetworkManager::Show(const char* view, const std::string& text) {
    Hooks().SendText(view, 0, text);
}

void NetworkManager::StopLoadingDisplay(const char* text) {
    NetworkManagerHooks& hooks = Hooks();
    hooks.SendText("OnlineLoader", 0, text);
    hooks.SendText("OnlineLoader", 2, "loading");
    hooks.SendText("OnlineLoader", 1, "hideloading");
    if (text[0] != '\0') {
        gLogManager.Log("Encountered potential error: %s", text);
    }
}

bool NetworkManager::MatchmakingReady(const char* weirdLine) {
    const NetworkCommon::eNetworkResult result = mMatchmakingManager.GetMatchmakingStatus();
    if (result == NETWORK_RESULT_OK) {
        return true;
    }
    if (result != NETWORK_RESULT_WAITING) {
        if (weirdLine != nullptr) {
            gLogManager.Log("%s", weirdLine);
        }
        ZOutputFunc("NetworkManager: unexpected matchmaking status %d in status %d, task %d\n",
                    static_cast<int>(result), mCurrentStatus, mCurrentTask);
    }
    return false;
}

void NetworkManager::SetStatus(int status) {
    if (status != mCurrentStatus) {
        ZOutputFunc("NetworkManager: status %d -> %d, task %d\n", mCurrentStatus, status,
                    mCurrentTask);
        mCurrentStatus = status;
        Hooks().StatusChanged(mCurrentTask, status);
    }
}

// --- Per-frame update ----------------------------------------------------------------------

void NetworkManager::Update() {
    ++mUpdates;
    mMatchmakingManager.Update();
    if (mShutdownRequested) {
        if (mNotice == NETWORK_NOTICE_SHUTDOWN_COMPLETE) {
            FinishShutdown();
        } else if (mCurrentTask == TASK_PULL_SKILL || mCurrentTask == TASK_PULL_SKILL_THEN_RANKED ||
                   mCurrentTask == TASK_SCOREBOARD) {
            mScoreboardManager.Update();
        }
        return;
    }
    if (mNotice == NETWORK_NOTICE_TASK_FAILED) {
        ZOutputFunc("HangUp call from: Task failed\n");
        Hooks().PeerLinkHangUp(false);
        mNotice = NETWORK_NOTICE_NONE;
        SetShutdownRequest(true, true);
        mShowErrorOnShutdown = true;
        mShutdownError = mErrorString;
    }
    if (mMatchKind == MATCH_LOBBY) {
        LobbyUpdate();
        return;
    }
    if (mCurrentTask == TASK_NONE) {
        return;
    }
    Hooks().DrawWifiIndicator();
    if ((mStageFrames++ & 0xFFu) == 0) {
        ZOutputFunc("mCurrentTask=%d.\n", mCurrentTask);
    }
    static constexpr int kStageOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8, 12, 13, 15, 16, 17};
    for (const int stage : kStageOrder) {
        const bool eofWait =
            stage == STATUS_EOF_WAIT_RESULT &&
            InRange(mCurrentStatus, STATUS_EOF_WAIT_RESULT, STATUS_EOF_WAIT_DISCONNECT);
        if (mCurrentStatus != stage && !eofWait) {
            continue;
        }
        if (!RunStage(eofWait ? mCurrentStatus : stage)) {
            return;
        }
    }
}

bool NetworkManager::RunStage(int status) {
    const int task = mCurrentTask;
    switch (status) {
        case STATUS_NOT_INITIALIZED:
            Hooks().SendText(nullptr, 1, "loading");
            mErrorString = kDefaultError;
            if (InRange(task, TASK_RANKED_MATCH, TASK_POST_FIGHT_DISCONNECTED)) {
                Hooks().SendText(nullptr, 1, "loading");
                if (!MatchmakingInitialize()) {
                    mCurrentTask = TASK_NONE;
                    return false;
                }
            } else if (task == TASK_PULL_SKILL || task == TASK_PULL_SKILL_THEN_RANKED) {
                if (!ScoreboardInitialize()) {
                    mCurrentTask = TASK_NONE;
                    return false;
                }
            }
            return true;
        case STATUS_INITIALIZED:
            if (task == TASK_PULL_SKILL_THEN_RANKED && mHasTrueSkill) {
                mCurrentTask = TASK_RANKED_MATCH;
                return false;
            }
            if (task == TASK_PULL_SKILL || task == TASK_PULL_SKILL_THEN_RANKED) {
                if (!PullTrueSkill()) {
                    mCurrentTask = TASK_NONE;
                    return false;
                }
                return true;
            }
            if (task == TASK_RANKED_MATCH || task == TASK_JOIN_ROOM_BY_INVITE) {
                Hooks().SendText(nullptr, 1, "loading");
                gLogManager.Log("Initializing matchmaking.");
                if (!MatchmakingInitialize()) {
                    mCurrentTask = TASK_NONE;
                    gLogManager.Log("Initialize matchmaking failed!");
                    return false;
                }
                return true;
            }
            if (InRange(task, TASK_POST_FIGHT_RESULT, TASK_POST_FIGHT_DISCONNECTED)) {
                if (MatchmakingReady(nullptr)) {
                    mNotice = NETWORK_NOTICE_NONE;
                    WriteStatistics();
                }
                return true;
            }
            return false;
        case STATUS_PULLING_SKILL:
            if (task != TASK_PULL_SKILL && task != TASK_PULL_SKILL_THEN_RANKED) {
                return false;
            }
            if (!PullTrueSkillPoll()) {
                mCurrentTask = TASK_NONE;
                return false;
            }
            return true;
        case STATUS_POSTING_SKILL:
            if (task != TASK_RANKED_MATCH) {
                return false;
            }
            return PostTrueSkillPoll();
        case STATUS_INITIALIZING_FOR_MATCHMAKING:
            switch (task) {
                case TASK_RANKED_MATCH:
                    if (MatchmakingReady(
                            "STATUS_INITIALIZING_FOR_MATCHMAKING: We are in a WEIRD state!")) {
                        gLogManager.Log("Performing pre-search setup.");
                        if (!DoPreRankedSearchSetup()) {
                            mCurrentTask = TASK_NONE;
                            gLogManager.Log("Performing pre-search setup failed!");
                            return false;
                        }
                    }
                    return true;
                case TASK_CREATE_UNRANKED_ROOM:
                    if (MatchmakingReady(nullptr)) {
                        CreateUnrankedRoom();
                    }
                    return true;
                case TASK_SEARCH_UNRANKED_ROOM:
                    if (MatchmakingReady(nullptr)) {
                        BeginUnrankedSearch();
                    }
                    return true;
                case TASK_JOIN_ROOM_BY_INVITE:
                    if (MatchmakingReady(nullptr)) {
                        SetupJoinRoomByInvite();
                    }
                    return true;
                default:
                    return false;
            }
        case STATUS_PREPARING_FOR_SEARCH:
            if (task != TASK_RANKED_MATCH) {
                return false;
            }
            if (MatchmakingReady("STATUS_PREPARING_FOR_SEARCH: We are in a WEIRD state!")) {
                gLogManager.Log("Beginning search.");
                if (!BeginRankedSearch()) {
                    mCurrentTask = TASK_NONE;
                    gLogManager.Log("Beginning search failed!");
                    return false;
                }
            }
            return true;
        case STATUS_SEARCHING_FOR_A_MATCH:
            if (task == TASK_RANKED_MATCH) {
                if (MatchmakingReady("STATUS_SEARCHING_FOR_A_MATCH: We are in a WEIRD state!")) {
                    gLogManager.Log("Received search results! Processing...");
                    ProcessRankedSearch();
                }
                return true;
            }
            if (task == TASK_SEARCH_UNRANKED_ROOM) {
                if (MatchmakingReady(nullptr)) {
                    ProcessUnrankedSearch();
                }
                return true;
            }
            return false;
        case STATUS_CREATING_ROOM:
            if (task != TASK_RANKED_MATCH && task != TASK_CREATE_UNRANKED_ROOM) {
                return false;
            }
            if (MatchmakingReady("STATUS_CREATING_ROOM: We are in a WEIRD state!")) {
                gLogManager.Log("Created room successfully - waiting for an opponent.");
                WaitForOpponent();
            }
            return true;
        case STATUS_WAITING_FOR_OPPONENT:
            UpdateWaitForOpponentDisplay();
            if (task != TASK_RANKED_MATCH && task != TASK_CREATE_UNRANKED_ROOM) {
                return false;
            }
            if (mNotice == NETWORK_NOTICE_OPPONENT_JOINED) {
                Show(nullptr, "Opponent Joined... Getting Connection Info");
                mNotice = NETWORK_NOTICE_NONE;
                mMatchmakingManager.UpdateGetOpponentInfoTimeout(true);
                SetStatus(STATUS_WAITING_FOR_CONNECTION_INFO);
            }
            return true;
        case STATUS_WAITING_FOR_CONNECTION_INFO:
            if (!InRange(task, TASK_RANKED_MATCH, TASK_JOIN_ROOM_BY_INVITE)) {
                return false;
            }
            if (mNotice == NETWORK_NOTICE_CONNECTION_INFO) {
                ConnectionStep();
            } else {
                mMatchmakingManager.UpdateGetOpponentInfoTimeout(false);
            }
            return true;
        case STATUS_CONFIRMING_PING:
            PingStep();
            return true;
        case STATUS_JOINING_ROOM:
            if (task != TASK_RANKED_MATCH && task != TASK_SEARCH_UNRANKED_ROOM &&
                task != TASK_JOIN_ROOM_BY_INVITE) {
                return false;
            }
            if (MatchmakingReady("STATUS_JOINING_ROOM: We are in a WEIRD state!")) {
                Show(nullptr, "Joined a room!");
                gLogManager.Log("Joined room successfully!");
                mMatchmakingManager.UpdateGetOpponentInfoTimeout(true);
                SetStatus(STATUS_WAITING_FOR_CONNECTION_INFO);
            }
            return true;
        case STATUS_FINAL_SETUP:
            if (!InRange(task, TASK_RANKED_MATCH, TASK_JOIN_ROOM_BY_INVITE)) {
                return false;
            }
            ZOutputFunc("Waiting for final setup...\n");
            if (mNotice == NETWORK_NOTICE_FINAL_SETUP_DONE) {
                mNotice = NETWORK_NOTICE_NONE;
                Hooks().ScheduleRemoveView(1, false);
                mFrameCounter = 0;
                SetStatus(STATUS_WAITING_TO_START);
            }
            return true;
        case STATUS_WAITING_TO_START:
            if (!InRange(task, TASK_RANKED_MATCH, TASK_JOIN_ROOM_BY_INVITE)) {
                return false;
            }
            WaitToStart();
            return true;
        case STATUS_MATCH_STARTED:
            if (!InRange(task, TASK_RANKED_MATCH, TASK_JOIN_ROOM_BY_INVITE)) {
                return false;
            }
            ZOutputFunc("NetworkManager: match started, task %d over\n", task);
            SetStatus(STATUS_INITIALIZED);
            mCurrentTask = TASK_NONE;
            return false;
        case STATUS_SUBMITTING_RESULT:
            if (!InRange(task, TASK_POST_FIGHT_RESULT, TASK_POST_FIGHT_DISCONNECTED)) {
                return false;
            }
            if (mNotice == NETWORK_NOTICE_RESULT_POSTED) {
                mNotice = NETWORK_NOTICE_NONE;
                mFrameCounter = 1;
                SetStatus(STATUS_EOF_WAIT_RESULT + (task - TASK_POST_FIGHT_RESULT));
                return false;
            }
            return true;
        case STATUS_EOF_WAIT_RESULT:
        case STATUS_EOF_WAIT_INVITE:
        case STATUS_EOF_WAIT_DISCONNECT:
            if (++mFrameCounter > kEoFWaitFrames) {
                ZOutputFunc("Confirming that EoF Screen should now be finished\n");
                Hooks().SendScoreState(1);
                SetStatus(STATUS_INITIALIZED);
                mCurrentTask = TASK_NONE;
            }
            return true;
        default:
            return false;
    }
}

void NetworkManager::WaitToStart() {
    if (mFrameCounter == 0) {
        mMatchmakingManager.PreconnectOpponent();
        mMatchmakingManager.AddOpponentToRecentlyMet();
    }
    ++mFrameCounter;
    ZOutputFunc("Waiting to start %d\n", mFrameCounter);
    if (mFrameCounter > kStartFrames) {
        Hooks().EnterOnlineCharacterSelect(true);
        SetStatus(STATUS_MATCH_STARTED);
    }
}

// --- Shutdown --------------------------------------------------------------------------------

void NetworkManager::FinishShutdown() {
    ZOutputFunc("NetworkManager: shutdown complete, task %d\n", mCurrentTask);
    mNotice = NETWORK_NOTICE_NONE;
    mShutdownRequested = false;
    const int task = mCurrentTask;
    if (task == TASK_PULL_SKILL || task == TASK_PULL_SKILL_THEN_RANKED || task == TASK_SCOREBOARD) {
        mScoreboardManager.SetShutdownRequest(false);
    } else if (InRange(task, TASK_RANKED_MATCH, TASK_POST_FIGHT_DISCONNECTED) ||
               task == TASK_LOBBY_SHUTDOWN) {
        mMatchmakingManager.SetShutdownRequest(false);
    }
    const int status = mCurrentStatus;
    mCurrentTask = TASK_NONE;
    SetStatus(STATUS_NOT_INITIALIZED);
    mNotice = NETWORK_NOTICE_NONE;
    if (mJoinedByInvite) {
        Hooks().ForgetHasInvite();
        mJoinedByInvite = false;
    }
    if (mShowErrorOnShutdown) {
        // The error the task ended with: a lobby helper that reports the opponent leaving while
        // the shutdown runs does not replace it.
        StopLoadingDisplay(mShutdownError != nullptr ? mShutdownError : mErrorString);
        mShowErrorOnShutdown = false;
        mShutdownError = nullptr;
        return;
    }
    NetworkManagerHooks& hooks = Hooks();
    hooks.SendText("OnlineLoader", 5, "onlinecancel");
    if (mScreensToRemove == -1) {
        const int above = hooks.NumHandlersFromTopToTarget("MainMenu_New");
        mScreensToRemove = above > 0 ? above : 0;
        hooks.ScheduleRemoveView(mScreensToRemove, mReinitAfterRemove);
    } else if (mScreensToRemove > 0 || (mScreensToRemove == 0 && mReinitAfterRemove)) {
        if (status == STATUS_CONFIRMING_PING || status == STATUS_CHOOSING_ROOM) {
            // The dialog or the room list is up: the loader under it goes too.
            const int above = hooks.NumHandlersFromTopToTarget("OnlineLoader");
            mScreensToRemove = above >= 0 ? above + 1 : 0;
        }
        hooks.ScheduleRemoveView(mScreensToRemove, mReinitAfterRemove);
    }
    mReinitAfterRemove = true;
}

void NetworkManager::SetShutdownRequest(bool request, int screensToRemove, bool reinit) {
    mScreensToRemove = screensToRemove;
    SetShutdownRequest(request, reinit);
}

void NetworkManager::SetShutdownRequest(bool request, bool reinit) {
    if (mShutdownRequested) {
        return;
    }
    StopLoadingDisplay("NETWORK_SHUTDOWN_REQUESTED");
    mShutdownRequested = request;
    mReinitAfterRemove = reinit;
    ZOutputFunc("NetworkManager: shutdown requested, task %d\n", mCurrentTask);
    const int task = mCurrentTask;
    bool direct = false;
    if (InRange(task, TASK_RANKED_MATCH, TASK_POST_FIGHT_DISCONNECTED) ||
        task == TASK_LOBBY_SHUTDOWN || task == TASK_JOIN_LOBBY_BY_INVITE ||
        task == TASK_LOBBY_MATCH) {
        ZOutputFunc("NetworkManager directly shutting down\n");
        mMatchmakingManager.DoShutdown();
        direct = true;
    } else if (task == TASK_PULL_SKILL || task == TASK_PULL_SKILL_THEN_RANKED ||
               task == TASK_SCOREBOARD) {
        mScoreboardManager.SetShutdownRequest(request);
        direct = true;
    } else if (task != TASK_NONE) {
        ZOutputFunc(
            "mCurrentTask has a value of %d, which is not currently set up to shutdown properly \n",
            task);
    }
    if (direct) {
        mCurrentTask = TASK_NONE;
        mNotice = NETWORK_NOTICE_SHUTDOWN_COMPLETE;
    } else if (mCurrentStatus == STATUS_NOT_INITIALIZED) {
        mNotice = NETWORK_NOTICE_SHUTDOWN_COMPLETE;
    } else if (GetSocialLobbyHelper()->GetNumPlayersInLobby() == 0) {
        mCurrentTask = TASK_LOBBY_SHUTDOWN;
        mMatchmakingManager.SetShutdownRequest(request);
    }
    ZOutputFunc("HangUp call from: Shutdown Request\n");
    Hooks().PeerLinkHangUp(false);
}

// --- Initialisation of the owned managers ----------------------------------------------------

bool NetworkManager::MatchmakingInitialize() {
    Show(nullptr, "Please Wait... Initializing Matchmaking_360");
    mNotice = NETWORK_NOTICE_NONE;
    mMatchmakingManager.SetNotifyFlag(&mNotice);
    mMatchmakingManager.SetErrorText(&mErrorString);
    mMatchmakingManager.SetTrueSkill(&mMyTrueSkill.mean, &mMyTrueSkill.deviation);
    mMatchmakingManager.SetTheirTrueSkill(&mTheirTrueSkill.mean, &mTheirTrueSkill.deviation);
    if (mMatchmakingManager.InitializeConnection() != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Initializing Connection");
        return false;
    }
    // The ping thread starts with the first online task, not with every scene.
    mMatchmakingManager.SetPingService(&PingService::Shared());
    if (mMatchmakingManager.InitializeMatchmaking() != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Initializing Matchmaking_360");
        return false;
    }
    SetStatus(STATUS_INITIALIZING_FOR_MATCHMAKING);
    return true;
}

void NetworkManager::MatchmakingShutdown() {
    ZOutputFunc("NetworkManager directly shutting down\n");
    mMatchmakingManager.DoShutdown();
}

bool NetworkManager::ScoreboardInitialize() {
    if (mScoreboardManager.InitializeConnection() != 0) {
        StopLoadingDisplay("Error Initializing Connection");
        return false;
    }
    if (mScoreboardManager.InitializeScoreboard() != 0) {
        StopLoadingDisplay("Error Initializing Scoreboard");
        return false;
    }
    mScoreboardManager.SetNotifyFlag(&mNotice);
    SetStatus(STATUS_INITIALIZED);
    mScoreboardManager.SetErrorText(&mErrorString);
    return true;
}

bool NetworkManager::ScoreboardDummyInitialize() {
    SetStatus(STATUS_INITIALIZED);
    mCurrentTask = TASK_SCOREBOARD;
    mScoreboardManager.SetNotifyFlag(&mNotice);
    mScoreboardManager.SetErrorText(&mErrorString);
    return true;
}

// --- Start operations ------------------------------------------------------------------------

bool NetworkManager::StartTask(int task, int matchKind, bool openLoader) {
    if (mCurrentTask != TASK_NONE) {
        return false;
    }
    if (openLoader) {
        Hooks().AddView("OnlineLoader");
    }
    mCurrentTask = task;
    if (matchKind >= 0) {
        mMatchKind = matchKind;
    }
    return true;
}

bool NetworkManager::QueryMyTrueSkill() {
    StartTask(TASK_PULL_SKILL, -1, true);
    return true;
}

bool NetworkManager::FindRankedMatch() {
    StartTask(TASK_RANKED_MATCH, MATCH_RANKED, true);
    return true;
}

bool NetworkManager::FindRankedMatchWithSkillCheck(OptionsContainer options) {
    if (mCurrentTask == TASK_NONE) {
        mOptions = options;
    }
    StartTask(TASK_PULL_SKILL_THEN_RANKED, MATCH_RANKED, true);
    return true;
}

bool NetworkManager::PrepareUnrankedRoom(OptionsContainer options) {
    if (mCurrentTask == TASK_NONE) {
        mOptions = options;
    }
    StartTask(TASK_CREATE_UNRANKED_ROOM, MATCH_UNRANKED, true);
    return true;
}

bool NetworkManager::PrepareUnrankedRoom() {
    if (mCurrentTask == TASK_NONE) {
        mOptions.ResetOptions();
    }
    StartTask(TASK_CREATE_UNRANKED_ROOM, -1, true);
    return true;
}

bool NetworkManager::PrepareUnrankedSearch(OptionsContainer options) {
    if (mCurrentTask == TASK_NONE) {
        mOptions = options;
    }
    StartTask(TASK_SEARCH_UNRANKED_ROOM, MATCH_UNRANKED, true);
    return true;
}

bool NetworkManager::JoinRoomByInvite() {
    if (StartTask(TASK_JOIN_ROOM_BY_INVITE, MATCH_UNRANKED, true)) {
        mJoinedByInvite = true;
    }
    return true;
}

void NetworkManager::CancelJoinUnranked() {
    StopLoadingDisplay("CANCELLED - PRESS BACK BUTTON_360");
    mMatchmakingManager.SetShutdownRequest(true);
    mCurrentTask = TASK_NONE;
}

bool NetworkManager::PrepareLobby(OptionsContainer& options, int lobbySize, int privateSize) {
    if (mCurrentTask == TASK_NONE || mCurrentStatus == STATUS_INITIALIZING_FOR_MATCHMAKING) {
        mOptions = options;
        mLobbySize = lobbySize;
        mLobbyPrivateSize = privateSize;
        mMatchKind = MATCH_LOBBY;
        mCurrentTask = TASK_CREATE_LOBBY;
    }
    return true;
}

bool NetworkManager::PrepareLobbySearch(OptionsContainer& options) {
    if (mCurrentTask == TASK_NONE || mCurrentStatus == STATUS_INITIALIZING_FOR_MATCHMAKING) {
        mOptions = options;
        mMatchKind = MATCH_LOBBY;
        mCurrentTask = TASK_SEARCH_LOBBY;
    }
    return true;
}

bool NetworkManager::JoinLobbyByInvite() {
    if (mCurrentTask != TASK_NONE && mCurrentStatus != STATUS_LOBBY_MATCH_STARTED) {
        return true;
    }
    mJoinedByInvite = true;
    mShutdownRequested = false;
    GetSocialLobbyHelper()->EnableLobbyHelper();
    Hooks().AddView("Lobby");
    mCurrentTask = TASK_JOIN_LOBBY_BY_INVITE;
    mMatchKind = MATCH_LOBBY;
    SetStatus(STATUS_NOT_INITIALIZED);
    ZOutputFunc("NetworkManager: joining a lobby by invite\n");
    return true;
}

void NetworkManager::SetupUnrankedLobbyConnectionInformation() {
    mCurrentTask = TASK_LOBBY_MATCH;
    SetStatus(STATUS_LOBBY_CONNECTION_INFO);
    mMatchmakingManager.UpdateGetOpponentInfoTimeout(true);
}

void NetworkManager::ButtonPressed(bool, bool) {
    if (mCurrentTask == TASK_CREATE_UNRANKED_ROOM &&
        mCurrentStatus == STATUS_WAITING_FOR_OPPONENT && !mShutdownRequested) {
        mMatchmakingManager.CreateInvite();
    }
}

// --- Ranked steps ----------------------------------------------------------------------------

bool NetworkManager::PullTrueSkill() {
    Show(nullptr, "Please Wait... Retrieving Scores");
    if (mScoreboardManager.RequestPersonalRanking(1) != 0) {
        StopLoadingDisplay("Error Requesting Scoreboard");
        return false;
    }
    SetStatus(STATUS_PULLING_SKILL);
    return true;
}

bool NetworkManager::PullTrueSkillPoll() {
    const int result = mScoreboardManager.Update();
    if (result == NetworkCommon::NETWORK_RESULT_FAILED) {
        StopLoadingDisplay("");
        Show(nullptr, "Error during Score Retrieval");
        SetStatus(STATUS_INITIALIZED);
        mCurrentTask = TASK_NONE;
        gLogManager.Log("Score retrieval failed.");
        return false;
    }
    if (result != NETWORK_RESULT_OK) {
        return true;
    }
    StopLoadingDisplay("");
    std::string name;
    std::string score;
    std::string rank;
    uint64_t user = 0;
    bool local = false;
    double mean = -1.0;
    double sigma = -1.0;
    bool ok = true;
    const int entry = mScoreboardManager.GetScoreboardEntry(0, &name, &score, &rank, &user, &local,
                                                            &mean, &sigma);
    if (entry == NETWORK_RESULT_OK) {
        mMyTrueSkill.mean = mean == -1.0 ? mTrueSkillCalculator.initialMean : mean;
        mMyTrueSkill.deviation = sigma == -1.0 ? mTrueSkillCalculator.initialDeviation : sigma;
        mHasTrueSkill = true;
    } else if (entry == NETWORK_RESULT_WAITING) {
        ZOutputFunc("PullTrueSkillPoll: the rating entry is not there yet\n");
        ok = false;
    }
    SetStatus(STATUS_INITIALIZED);
    if (mCurrentTask == TASK_PULL_SKILL_THEN_RANKED) {
        mCurrentTask = TASK_RANKED_MATCH;
    } else {
        mCurrentTask = TASK_NONE;
        Hooks().ScheduleRemoveView(1, true);
    }
    return ok;
}

bool NetworkManager::DoPreRankedSearchSetup() {
    Show(nullptr, "Please Wait... Joining Ranked Lobby_360");
    if (mMatchmakingManager.DoPreRankedSearchSetup(mMyTrueSkill.mean) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Joining Lobby");
        return false;
    }
    SetStatus(STATUS_PREPARING_FOR_SEARCH);
    return true;
}

bool NetworkManager::BeginRankedSearch() {
    Show(nullptr, "Please Wait... Searching for an appropriate match_360");
    if (mMatchmakingManager.SearchRankedRooms(mOptions) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Beginning Search");
        return false;
    }
    SetStatus(STATUS_SEARCHING_FOR_A_MATCH);
    return true;
}

void NetworkManager::ProcessRankedSearch() {
    const int found = mMatchmakingManager.GetNumRankedRoomsFound();
    gLogManager.Log("Search found %i rooms.", found);
    if (found == 0) {
        ZOutputFunc("Search found no rooms, attempting to create one.\n");
        gLogManager.Log("Search found no rooms, attempting to create one.");
        CreateRankedRoom();
        return;
    }
    gLogManager.Log("Filtering room results...");
    double bestQuality = -1.0;
    int best = -1;
    for (int i = 0; i < found; ++i) {
        TrueSkillRating room;
        std::string name;
        uint64_t user = 0;
        mMatchmakingManager.GetRankedRoomInfo(i, &room.mean, &room.deviation, &name, &user);
        const double quality = mTrueSkillCalculator.CalculateMatchQuality(mMyTrueSkill, room);
        if (quality > bestQuality) {
            bestQuality = quality;
            best = i;
            gLogManager.Log("Filter found a good match: quality for room %i is %f.", i, quality);
        }
    }
    if (best < 0 || !(bestQuality > -1.0)) {
        gLogManager.Log(
            "No room was chosen by the filter. The filter was too picky, so we will default to the "
            "first room in results.");
        best = 0;
        bestQuality = 1.0;
    }
    ZOutputFunc("Search found a room with a best match of %f; attempting to join.\n", bestQuality);
    gLogManager.Log("Search found a room with a best match of %f; attempting to join.",
                    bestQuality);
    std::string name;
    uint64_t user = 0;
    mMatchmakingManager.GetRankedRoomInfo(best, &mTheirTrueSkill.mean, &mTheirTrueSkill.deviation,
                                          &name, &user);
    JoinRoom(best, true);
}

bool NetworkManager::JoinRoom(int index, bool ranked) {
    Show("OnlineLoader", "Please Wait... Attempting to join a room");
    if (mMatchmakingManager.JoinRoom(index, ranked) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Joining Room");
        mCurrentTask = TASK_NONE;
        return false;
    }
    SetStatus(STATUS_JOINING_ROOM);
    return true;
}

void NetworkManager::CreateRankedRoom() {
    Show(nullptr, "Please Wait... Creating a room");
    if (mMatchmakingManager.PrepareRankedRoom(mOptions) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Creating Room");
        mCurrentTask = TASK_NONE;
        return;
    }
    SetStatus(STATUS_CREATING_ROOM);
}

void NetworkManager::WaitForOpponent() {
    UpdateWaitForOpponentDisplay();
    SetStatus(STATUS_WAITING_FOR_OPPONENT);
}

void NetworkManager::UpdateWaitForOpponentDisplay() {
    Show(nullptr,
         mCurrentTask == TASK_RANKED_MATCH ? "WAIT_OPPONENT" : "WAIT_OPPONENT_INVITE_OK_360");
}

namespace {

// A rating that was never learnt (the creator of a room is not told the joiner's) counts as a
// new player's: a zero deviation would make every result cost nothing.
TrueSkillRating Usable(const TrueSkillRating& rating, const TrueSkillCalculator& calculator) {
    if (rating.deviation > 0.0) {
        return rating;
    }
    return {calculator.initialMean, calculator.initialDeviation};
}

}  // namespace

bool NetworkManager::PostPreFightTrueSkill() {
    Show(nullptr, "Please Wait... Posting Skill Values");
    const TrueSkillRating theirs = Usable(mTheirTrueSkill, mTrueSkillCalculator);
    const TrueSkillRating mine = Usable(mMyTrueSkill, mTrueSkillCalculator);
    TrueSkillRating newWinner;
    TrueSkillRating afterLoss;
    mTrueSkillCalculator.CalculateNewRatings(theirs, mine, &newWinner, &afterLoss, false);
    ZOutputFunc("Pre-fight post: them %f/%f, me %f/%f; after a loss me %f/%f, them %f/%f\n",
                theirs.mean, theirs.deviation, mine.mean, mine.deviation, afterLoss.mean,
                afterLoss.deviation, newWinner.mean, newWinner.deviation);
    if (mScoreboardManager.PostScore(ScoreboardManager_STEAM::LEADERBOARD_TRUESKILL,
                                     ScoreOf(afterLoss), &afterLoss.mean,
                                     &afterLoss.deviation) != 0) {
        StopLoadingDisplay("Post Failed!");
        return false;
    }
    SetStatus(STATUS_POSTING_SKILL);
    return true;
}

bool NetworkManager::PostTrueSkillPoll() {
    if (mScoreboardManager.Update() == NetworkCommon::NETWORK_RESULT_FAILED) {
        ZOutputFunc("PostTrueSkillPoll: the post failed\n");
        mCurrentTask = TASK_NONE;
        SetStatus(STATUS_INITIALIZED);
        return false;
    }
    SetStatus(STATUS_INITIALIZED);
    StopLoadingDisplay("Post Succeeded");
    Hooks().ScheduleRemoveView(1, false);
    mFrameCounter = 0;
    SetStatus(STATUS_WAITING_TO_START);
    return true;
}

void NetworkManager::ComputeResult(int result) {
    const bool host = mMatchmakingManager.IsRoomHost();
    TrueSkillRating& player1 = host ? mMyTrueSkill : mTheirTrueSkill;
    TrueSkillRating& player2 = host ? mTheirTrueSkill : mMyTrueSkill;
    TrueSkillRating& winner = result == 1 ? player2 : player1;
    TrueSkillRating& loser = result == 1 ? player1 : player2;
    const TrueSkillRating winnerBefore = Usable(winner, mTrueSkillCalculator);
    const TrueSkillRating loserBefore = Usable(loser, mTrueSkillCalculator);
    TrueSkillRating newWinner;
    TrueSkillRating newLoser;
    mTrueSkillCalculator.CalculateNewRatings(winnerBefore, loserBefore, &newWinner, &newLoser,
                                             result == -1);
    ZOutputFunc("Ranked result %d: winner %f/%f -> %f/%f, loser %f/%f -> %f/%f, tie %s\n", result,
                winnerBefore.mean, winnerBefore.deviation, newWinner.mean, newWinner.deviation,
                loserBefore.mean, loserBefore.deviation, newLoser.mean, newLoser.deviation,
                result == -1 ? "yes" : "no");
    winner = newWinner;
    loser = newLoser;
}

bool NetworkManager::SubmitRankedTrueSkill(int result) {
    if (mCurrentTask != TASK_NONE) {
        return true;
    }
    ComputeResult(result);
    mFightResult = result;
    mCurrentTask = TASK_POST_FIGHT_RESULT;
    mMatchKind = MATCH_RANKED;
    return true;
}

void NetworkManager::DoEoFAcceptedInvite(bool ranked) {
    NetworkManagerHooks& hooks = Hooks();
    hooks.SendText("HUD", 5, "onlineend");
    hooks.SetLabel("HUD", "BigTitleTXT", "LostRanked");
    if (!ranked) {
        hooks.SendScoreState(3);
        SetStatus(STATUS_INITIALIZED);
        mCurrentTask = TASK_NONE;
        return;
    }
    hooks.SendScoreState(0);
    if (mCurrentTask == TASK_NONE) {
        // The player who left loses.
        const int result = mMatchmakingManager.IsRoomHost() ? 1 : 0;
        SubmitRankedTrueSkill(result);
        mCurrentTask = TASK_POST_FIGHT_LEFT_BY_INVITE;
    }
}

void NetworkManager::DoEoFDisconnected(bool ranked) {
    NetworkManagerHooks& hooks = Hooks();
    hooks.SendText("HUD", 5, "onlineend");
    hooks.SetLabel("HUD", "BigTitleTXT", "DISCONNECTED_FROM_OPPONENT");
    if (!ranked) {
        hooks.SendScoreState(3);
        SetStatus(STATUS_INITIALIZED);
        mCurrentTask = TASK_NONE;
        return;
    }
    hooks.SendScoreState(0);
    if (mCurrentTask == TASK_NONE) {
        SubmitRankedTrueSkill(-1);
        mCurrentTask = TASK_POST_FIGHT_DISCONNECTED;
    }
}

void NetworkManager::DoEoFUnranked() {
    SetStatus(STATUS_INITIALIZED);
    mCurrentTask = TASK_NONE;
}

bool NetworkManager::WaitingForScorePost() const {
    return mCurrentStatus == STATUS_POSTING_SKILL || mCurrentStatus == STATUS_SUBMITTING_RESULT;
}

void NetworkManager::WriteStatistics() {
    mMatchmakingManager.SubmitTrueSkill(mFightResult);
    SetStatus(STATUS_SUBMITTING_RESULT);
}

void NetworkManager::InitTrueSkill(double mean, double sigma) {
    mMyTrueSkill.mean = mean == -1.0 ? mTrueSkillCalculator.initialMean : mean;
    mMyTrueSkill.deviation = sigma == -1.0 ? mTrueSkillCalculator.initialDeviation : sigma;
    mHasTrueSkill = true;
}

// --- Unranked steps --------------------------------------------------------------------------

void NetworkManager::CreateUnrankedRoom() {
    Show(nullptr, "Please Wait... Creating a room");
    if (mMatchmakingManager.PrepareUnrankedRoom(mOptions) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Creating Room");
        mCurrentTask = TASK_NONE;
        return;
    }
    SetStatus(STATUS_CREATING_ROOM);
}

bool NetworkManager::BeginUnrankedSearch() {
    Show(nullptr, "Please Wait... Searching");
    if (mMatchmakingManager.SearchUnrankedRooms(mOptions) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Beginning Search");
        return false;
    }
    SetStatus(STATUS_SEARCHING_FOR_A_MATCH);
    return true;
}

void NetworkManager::ProcessUnrankedSearch() {
    const int found = mMatchmakingManager.GetNumUnrankedRoomsFound();
    if (found < 1) {
        StopLoadingDisplay("NO_ROOMS_FOUND");
        SetStatus(STATUS_INITIALIZED);
        mCurrentTask = TASK_NONE;
        return;
    }
    std::vector<NetworkManagerHooks::RoomEntry> rooms;
    for (int i = 0; i < found; ++i) {
        std::string language;
        std::string level;
        std::string region;
        NetworkManagerHooks::RoomEntry room;
        if (!mMatchmakingManager.GetUnrankedRoomInfo(i, &language, &level, &region, &room.name,
                                                     &room.userId)) {
            continue;
        }
        ZOutputFunc(
            "Room %d has the settings: language: %s, roomLvl: %s, region: %s, gamerName: %s, "
            "userID %" PRIu64 "\n",
            i, language.c_str(), level.c_str(), region.c_str(), room.name.c_str(), room.userId);
        room.index = i;
        room.columns = {level, region, language, "", ""};
        rooms.push_back(room);
    }
    Hooks().AddView("RoomList");
    Hooks().ShowRoomList(rooms);
    SetStatus(STATUS_CHOOSING_ROOM);
}

void NetworkManager::SetupJoinRoomByInvite() {
    Show(nullptr, "Please Wait... Attempting to join a room");
    if (mMatchmakingManager.JoinRoomByInvite() != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Joining Room");
        mCurrentTask = TASK_NONE;
    }
    SetStatus(STATUS_JOINING_ROOM);
    Hooks().ForgetHasInvite();
    mJoinedByInvite = false;
}

// --- Social lobby matches --------------------------------------------------------------------

void NetworkManager::LobbyUpdate() {
    SocialLobbyHelper_STEAM* social = GetSocialLobbyHelper();
    if (mCurrentStatus == STATUS_NOT_INITIALIZED) {
        mErrorString = kDefaultError;
        if (mCurrentTask == TASK_CREATE_LOBBY || mCurrentTask == TASK_SEARCH_LOBBY) {
            if (!MatchmakingInitialize()) {
                mCurrentTask = TASK_NONE;
                return;
            }
        } else if (mCurrentTask == TASK_JOIN_LOBBY_BY_INVITE) {
            ZOutputFunc("LobbyUpdate: joining by invite, status 0\n");
            const auto result = mMatchmakingManager.GetMatchmakingStatus();
            if (result == NETWORK_RESULT_NOT_INITIALIZED) {
                ZOutputFunc("Matchmaking needs initialization.\n");
                if (!MatchmakingInitialize()) {
                    mCurrentTask = TASK_NONE;
                    return;
                }
            } else if (result == NETWORK_RESULT_OK) {
                ZOutputFunc("LobbyUpdate: matchmaking ready, joining the invite's lobby\n");
                mMatchmakingManager.JoinLobbyByInvite();
                SetStatus(STATUS_JOINING_UNRANKED_LOBBY);
            }
        }
    }
    if (mCurrentStatus == STATUS_INITIALIZING_FOR_MATCHMAKING) {
        const auto result = mMatchmakingManager.GetMatchmakingStatus();
        const bool ready = result == NETWORK_RESULT_OK;
        if (!ready && result != NETWORK_RESULT_WAITING) {
            ZOutputFunc("LobbyUpdate: unexpected matchmaking status %d, task %d\n",
                        static_cast<int>(result), mCurrentTask);
        }
        switch (mCurrentTask) {
            case TASK_CREATE_LOBBY:
                if (ready) {
                    social->CreateLobby(mOptions, mLobbySize, mLobbyPrivateSize);
                    mCurrentTask = TASK_NONE;
                    return;
                }
                break;
            case TASK_SEARCH_LOBBY:
                if (ready) {
                    social->SearchForLobby(mOptions);
                    mCurrentTask = TASK_NONE;
                    return;
                }
                if (result != NETWORK_RESULT_WAITING) {
                    social->SetCurrentStatus(LOBBY_STATUS_RESTART);
                }
                break;
            case TASK_JOIN_LOBBY_BY_INVITE:
                ZOutputFunc("LobbyUpdate: joining by invite, status 4\n");
                if (ready) {
                    mMatchmakingManager.JoinLobbyByInvite();
                    SetStatus(STATUS_JOINING_UNRANKED_LOBBY);
                }
                break;
            case TASK_JOIN_ROOM_BY_INVITE:
                if (ready) {
                    SetupJoinRoomByInvite();
                }
                break;
            default:
                return;
        }
        if (mCurrentStatus == STATUS_INITIALIZING_FOR_MATCHMAKING) {
            return;
        }
    }
    if (mCurrentStatus == STATUS_JOINING_UNRANKED_LOBBY) {
        ZOutputFunc("LobbyUpdate: waiting to join the invite's lobby\n");
        const LobbyHelperStatus status = social->GetCurrentStatus();
        if (status == LOBBY_STATUS_IN_LOBBY) {
            ZOutputFunc("Joined lobby by invite!\n");
            SetStatus(STATUS_INITIALIZING_FOR_MATCHMAKING);
            mCurrentTask = TASK_NONE;
            return;
        }
        if (status == LOBBY_STATUS_JOIN_FAILED) {
            ZOutputFunc("LobbyUpdate: joining the invite's lobby failed\n");
            mCurrentTask = TASK_NONE;
        }
    }
    if (mCurrentStatus == STATUS_LOBBY_REQUESTED) {
        SetStatus(STATUS_INITIALIZING_FOR_MATCHMAKING);
        mCurrentTask = TASK_NONE;
        return;
    }
    if (mCurrentStatus == STATUS_LOBBY_CONNECTION_INFO) {
        TakeConnectionInfo();
        mReceivedPingState = false;
        StartInitializeRemoteUI();
        SetStatus(STATUS_LOBBY_PING_EXCHANGE);
    }
    if (mCurrentStatus == STATUS_LOBBY_PING_EXCHANGE) {
        // A lobby match is accepted without asking the player.
        mPingChoice = 1;
        Hooks().PeerLinkSendStatus(1);
        PingStatus theirs = PING_STATUS_NONE;
        GetTheirPingState(theirs);
        if (theirs == PING_STATUS_ACCEPTED) {
            mNotice = NETWORK_NOTICE_PING_ACCEPTED;
            SetStatus(STATUS_LOBBY_FINAL_SETUP);
        } else if (theirs == PING_STATUS_REJECTED) {
            ZOutputFunc("Ping rejected\n");
            ZOutputFunc("HangUp call from: Ping Disconnected 2\n");
            Hooks().PeerLinkHangUp(false);
            mNotice = NETWORK_NOTICE_PING_DECLINED;
            LobbyDeclined();
        } else if (mNotice == NETWORK_NOTICE_PING_ACCEPTED) {
            SetStatus(STATUS_LOBBY_FINAL_SETUP);
        } else if (mNotice == NETWORK_NOTICE_PING_DECLINED) {
            LobbyDeclined();
        } else {
            return;
        }
    }
    if (mCurrentStatus == STATUS_LOBBY_FINAL_SETUP) {
        LobbyFinalSetup();
    }
    if (mCurrentStatus == STATUS_LOBBY_WAITING_TO_START) {
        LobbyCountToStart();
    }
}

void NetworkManager::LobbyDeclined() {
    SetStatus(STATUS_LOBBY_FINAL_SETUP);
    mMatchmakingManager.UpdateGetOpponentInfoTimeout(true);
    ZOutputFunc("Well, so much for that. Guess it was not... MEANT TO BE!\n");
    mNotice = NETWORK_NOTICE_NONE;
    for (const char* view : {"LobbyCreate", "LobbyWait", "LobbyWaitHost"}) {
        Hooks().SendOptionCode(view, kLobbyPingOptionCode, 0);
    }
    mFrameCounter = 0;
}

bool NetworkManager::LobbyFinalSetup() {
    const bool ok = mMatchmakingManager.DoFinalPreFightSetup(false) == NETWORK_RESULT_OK;
    if (!ok) {
        StopLoadingDisplay("Error Finishing Joining!");
        mCurrentTask = TASK_NONE;
    } else {
        ZOutputFunc("LobbyUpdate: final set-up done\n");
    }
    ZOutputFunc("Final Setup Complete!\n");
    mNotice = NETWORK_NOTICE_NONE;
    mFrameCounter = 0;
    // The preconnection and the recently-met entry follow in the first counted frame.
    SetStatus(STATUS_LOBBY_WAITING_TO_START);
    return ok;
}

void NetworkManager::LobbyCountToStart() {
    if (mFrameCounter == 0) {
        mMatchmakingManager.PreconnectOpponent();
        mMatchmakingManager.AddOpponentToRecentlyMet();
    }
    ++mFrameCounter;
    ZOutputFunc("Waiting to start %d\n", mFrameCounter);
    if (mFrameCounter > kStartFrames) {
        SetStatus(STATUS_LOBBY_MATCH_STARTED);
        Hooks().EnterOnlineCharacterSelect(false);
    }
}

// --- Ping confirmation and connection information -------------------------------------------

void NetworkManager::TakeConnectionInfo() {
    char address[kAddressBytes] = {};
    int theirPort = -1;
    int myPort = -1;
    bool isHost = false;
    int seed = -1;
    if (!mMatchmakingManager.GetUsableConnectionInfo(address, &theirPort, &myPort, &isHost,
                                                     &seed)) {
        ZOutputFunc("NetworkManager: no usable connection information\n");
        return;
    }
    address[kAddressBytes - 1] = '\0';
    std::memcpy(mConnection.peer.address, address, kAddressBytes);
    mConnection.peer.remotePort = theirPort;
    mConnection.peer.localPort = myPort;
    mConnection.seed = seed;
    mOpponentId = std::strtoull(address, nullptr, 0);
    mConnection.iAmPlayer2 = !isHost;
    ZOutputFunc("NetworkManager: connection info: their port %d, my port %d\n", theirPort, myPort);
    mConnection.known = true;
}

void NetworkManager::ConnectionStep() {
    ZOutputFunc("NetworkManager: obtained the opponent's connection info\n");
    Show(nullptr, "Obtained Opponent's Connection Info!");
    mNotice = NETWORK_NOTICE_NONE;
    TakeConnectionInfo();
    SetStatus(STATUS_CONFIRMING_PING);
    NetworkManagerHooks& hooks = Hooks();
    if (OptionsContainer* options = hooks.GameOptions()) {
        GameOptions::CheckAndReset(options, kPingOption, "accept", "none");
        GameOptions::CheckAndReset(options, kPingOption, "reject", "none");
    }
    hooks.AddView("PingConfirm");
    unsigned ping = 0;
    const int failed = mMatchmakingManager.GetOpponentPing(&ping);
    if (failed != NETWORK_RESULT_OK) {
        ZOutputFunc("Ping request failed! error: %d\n", failed);
    }
    ZOutputFunc("Got a Ping of %u ms\n", ping);
    hooks.SetLabel("PingConfirm", "PingValueTXT", std::to_string(ping));
    hooks.SetLabel("PingConfirm", "GGPOSuggestValueTXT", DelayRecommendedForPing(ping));
    hooks.SetLabel("PingConfirm", "Header_Text", "Player 1");
    hooks.SetLabel("PingConfirm", "Opponent_Text", "NEW CHALLENGER");
    mReceivedPingState = false;
    mPingChoice = 0;
    StartInitializeRemoteUI();
}

void NetworkManager::PingStep() {
    NetworkManagerHooks& hooks = Hooks();
    if (OptionsContainer* options = hooks.GameOptions()) {
        if (GameOptions::CheckAndReset(options, kPingOption, "accept", "none")) {
            mPingChoice = 1;
        } else if (GameOptions::CheckAndReset(options, kPingOption, "reject", "none")) {
            mPingChoice = 2;
        }
    }
    hooks.PeerLinkSendStatus(mPingChoice == 1 ? 1 : 0);
    PingStatus theirs = PING_STATUS_NONE;
    GetTheirPingState(theirs);
    if (mPingChoice == 2) {
        ZOutputFunc("HangUp call from: Our Ping Rejected 1\n");
        hooks.PeerLinkHangUp(false);
        mNotice = NETWORK_NOTICE_PING_DECLINED;
    } else if (theirs == PING_STATUS_ACCEPTED) {
        if (mPingChoice == 1) {
            mNotice = NETWORK_NOTICE_PING_ACCEPTED;
            Show("OnlineLoader", "Waiting for Join Confirmation...");
        }
    } else if (theirs == PING_STATUS_REJECTED) {
        ZOutputFunc("Ping rejected\n");
        hooks.SendText("PingConfirm", 5, "SHUTDOWN_REJECTED");
        ZOutputFunc("HangUp call from: Ping Status Disconnected 1\n");
        hooks.PeerLinkHangUp(false);
        mNotice = NETWORK_NOTICE_PING_DECLINED;
    } else if (mPingChoice == 1) {
        Show("OnlineLoader", "Waiting for Join Confirmation...");
    }
    const char* declined = theirs == PING_STATUS_REJECTED ? "PING_REMOTE_PLAYER_DECLINED_360"
                                                          : "PING_LOCAL_PLAYER_DECLINED_360";
    if (mCurrentTask == TASK_RANKED_MATCH) {
        if (mNotice == NETWORK_NOTICE_PING_ACCEPTED) {
            ZOutputFunc("Ping accepted\n");
            mNotice = NETWORK_NOTICE_NONE;
            if (!PostPreFightTrueSkill()) {
                mCurrentTask = TASK_NONE;
            }
        } else if (mNotice == NETWORK_NOTICE_PING_DECLINED) {
            ZOutputFunc("Ping declined\n");
            Show("OnlineLoader", declined);
            mErrorString = declined;
            mShowErrorOnShutdown = true;
            mShutdownError = mErrorString;
            mScreensToRemove = 0;
            SetShutdownRequest(true, false);
        }
    } else if (InRange(mCurrentTask, TASK_CREATE_UNRANKED_ROOM, TASK_JOIN_ROOM_BY_INVITE)) {
        if (mNotice == NETWORK_NOTICE_PING_ACCEPTED) {
            ZOutputFunc("Ping accepted\n");
            mNotice = NETWORK_NOTICE_NONE;
            DoPreFightFinalSetup(false);
        } else if (mNotice == NETWORK_NOTICE_PING_DECLINED) {
            ZOutputFunc("Ping declined\n");
            Show("OnlineLoader", declined);
            mErrorString = declined;
            mNotice = NETWORK_NOTICE_NONE;
            mCurrentTask = TASK_NONE;
            mShowErrorOnShutdown = true;
            mShutdownError = mErrorString;
            mScreensToRemove = 0;
            SetShutdownRequest(true, false);
        }
    }
}

void NetworkManager::GetTheirPingState(PingStatus& status) {
    NetworkManagerHooks& hooks = Hooks();
    if (hooks.PeerLinkConnected()) {
        mReceivedPingState = true;
        // Anything but an acceptance from the other side reads as no answer yet.
        status = hooks.PeerLinkTheirStatus() == 1 ? PING_STATUS_ACCEPTED : PING_STATUS_NONE;
        return;
    }
    if (mReceivedPingState) {
        status = PING_STATUS_REJECTED;
        return;
    }
    if (hooks.PeerLinkKilled()) {
        ZOutputFunc("RCS2 was killed.\n");
        status = PING_STATUS_REJECTED;
        return;
    }
    SocialLobbyHelper_STEAM* social = GetSocialLobbyHelper();
    if (social->GetNumPlayersInLobby() <= 0) {
        ZOutputFunc("Not connected to RCS2. RecvFirst:%d IsLive:%d\n", 0, 0);
        status = PING_STATUS_NONE;
        return;
    }
    const CSteamID opponent = social->GetCurrentOpponent_Steam();
    if (opponent.IsValid() &&
        mMatchmakingManager.GetUserManager()->HasUserInfo(opponent.ConvertToUint64())) {
        return;
    }
    ZOutputFunc("RCS2 was killed. Opponent is GONE.\n");
    status = PING_STATUS_REJECTED;
}

void NetworkManager::SendOurPingState(bool accept) {
    Hooks().PeerLinkSendStatus(accept ? 1 : 0);
}

void NetworkManager::StartInitializeRemoteUI() {
    if (!mConnection.known) {
        ParseOnlineSettingsFile();
    }
    NetworkManagerHooks& hooks = Hooks();
    hooks.SetFightRandomSeed(mConnection.seed);
    hooks.PeerLinkInit(mOpponentId, !mConnection.iAmPlayer2);
    ZOutputFunc("NetworkManager: peer link started, player 2: %d\n",
                mConnection.iAmPlayer2 ? 1 : 0);
}

bool NetworkManager::DoPreFightFinalSetup(bool flag) {
    if (mMatchmakingManager.DoFinalPreFightSetup(flag) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Finishing Joining!");
        mCurrentTask = TASK_NONE;
        return false;
    }
    ZOutputFunc("NetworkManager: final pre-fight set-up started\n");
    SetStatus(STATUS_FINAL_SETUP);
    return true;
}

const char* NetworkManager::DelayRecommendedForPing(unsigned pingMs) {
    if (pingMs <= 90) {
        return "0";
    }
    if (pingMs < 140) {
        return "0-1";
    }
    if (pingMs < 200) {
        return "1-2";
    }
    return "2";
}

void NetworkManager::ParseOnlineSettingsFile() {
    mConnection.peer.address[0] = '\0';
    mConnection.peer.localPort = -1;
    mConnection.peer.remotePort = -1;
    mConnection.iAmPlayer2 = false;
    mConnection.seed = -1;
    const std::shared_ptr<line_by_line_reader> reader = new_line_by_line_reader(kSettingsFile);
    for (const char* line = read_line(reader); line != nullptr; line = read_line(reader)) {
        StringTokenizer words(line, nullptr);
        const std::string key = words.NextToken();
        if (!words.HasMoreTokens()) {
            continue;
        }
        const std::string value = words.NextToken();
        const char* k = key.c_str();
        if (strncasecmp(k, "IP", 2) == 0) {
            std::snprintf(mConnection.peer.address, kAddressBytes, "%s", value.c_str());
        } else if (strncasecmp(k, "MyPort", 6) == 0) {
            mConnection.peer.localPort = ParseInt(value.c_str());
        } else if (strncasecmp(k, "TheirPort", 9) == 0) {
            mConnection.peer.remotePort = ParseInt(value.c_str());
        } else if (strncasecmp(k, "IAmPlayer", 9) == 0) {
            mConnection.iAmPlayer2 = ParseInt(value.c_str()) != 0;
        } else if (strncasecmp(k, "RandSeed", 8) == 0) {
            mConnection.seed = ParseInt(value.c_str());
        }
    }
    if (mConnection.peer.localPort == -1) {
        ZOutputFunc("Bad value given for MyPort!\n");
        mConnection.peer.localPort = kDefaultPort;
    }
    if (mConnection.peer.remotePort == -1) {
        ZOutputFunc("Bad value given for TheirPort!\n");
        mConnection.peer.remotePort = kDefaultPort;
    }
    if (mConnection.seed == -1) {
        ZOutputFunc("Bad value given for RandSeed!\n");
        mConnection.seed = 0;
    }
    mConnection.known = true;
}

int NetworkManager::NextSeed(int seed) {
    // In 64 bits, so a seed near the ends of the int range cannot overflow on the way.
    const int64_t old = seed;
    int64_t next = old + (old + 563) % 71;
    while (next > 1000000) {
        next -= 1000000;
    }
    while (next < 1) {
        next += 1000000;
    }
    if (next == old) {
        next += 181;
    }
    return static_cast<int>(next);
}

void NetworkManager::AdvanceSeed() {
    mConnection.seed = NextSeed(mConnection.seed);
    mMatchmakingManager.SetSeed(mConnection.seed);
}

bool NetworkManager::GetConnectionInformation(char* address, int& localPort, int& remotePort,
                                              bool& iAmPlayer2, int& seed) const {
    std::memcpy(address, mConnection.peer.address, kAddressBytes);
    address[kAddressBytes - 1] = '\0';
    localPort = mConnection.peer.localPort;
    remotePort = mConnection.peer.remotePort;
    iAmPlayer2 = mConnection.iAmPlayer2;
    seed = mConnection.seed;
    return mConnection.known;
}

// --- Queries on the current match ------------------------------------------------------------

int NetworkManager::GetPlayerNumber() {
    return mMatchmakingManager.IsRoomHost() ? 0 : 1;
}

std::string NetworkManager::GetP1GamerName() {
    std::string name;
    if (mMatchmakingManager.IsRoomHost()) {
        mMatchmakingManager.GetHostGamerName(&name);
    } else {
        mMatchmakingManager.GetOpponentGamerName(&name);
    }
    return name;
}

std::string NetworkManager::GetP2GamerName() {
    std::string name;
    if (mMatchmakingManager.IsRoomHost()) {
        mMatchmakingManager.GetOpponentGamerName(&name);
    } else {
        mMatchmakingManager.GetHostGamerName(&name);
    }
    return name;
}

std::string NetworkManager::GetOpponentGamerName() const {
    std::string name;
    mMatchmakingManager.GetOpponentGamerName(&name);
    return name;
}

std::string NetworkManager::GetHostGamerName() const {
    std::string name;
    mMatchmakingManager.GetHostGamerName(&name);
    return name;
}

std::string NetworkManager::GetLobbyHostGamerName() const {
    std::string name;
    mMatchmakingManager.GetLobbyHostGamerName(&name);
    return name;
}

bool NetworkManager::IsSpectating() const {
    return mConnection.spectating || mMatchmakingManager.IsSpectating();
}

int NetworkManager::GetNumSpectators() const {
    const int spectators = mMatchmakingManager.GetNumSpectators();
    return spectators > 0 ? spectators : mConnection.numSpectators;
}

void NetworkManager::GetSpectatorConnectionInformationByIndex(int i, char* address, int& localPort,
                                                              int& remotePort, int& seed) {
    if (mMatchmakingManager.GetNumSpectators() > 0) {
        mMatchmakingManager.GetSpectatorConnectionInformationByIndex(i, address, &localPort,
                                                                     &remotePort, &seed);
        mConnection.seed = seed;
        return;
    }
    constexpr int kStored = sizeof(mConnection.spectators) / sizeof(mConnection.spectators[0]);
    if (i < 0 || i >= kStored) {
        return;
    }
    const PeerInfo& peer = mConnection.spectators[i];
    std::memcpy(address, peer.address, kAddressBytes);
    address[kAddressBytes - 1] = '\0';
    localPort = peer.localPort;
    remotePort = peer.remotePort;
    seed = mConnection.seed;
}

void NetworkManager::GetSpectatorTargetConnectionInformation(char* address, int& localPort,
                                                             int& remotePort, int& seed) {
    if (mMatchmakingManager.IsSpectating()) {
        mMatchmakingManager.GetSpectatorTargetConnectionInformation(address, &localPort,
                                                                    &remotePort, &seed);
        mConnection.seed = seed;
        return;
    }
    std::memcpy(address, mConnection.peer.address, kAddressBytes);
    address[kAddressBytes - 1] = '\0';
    localPort = mConnection.peer.localPort;
    remotePort = mConnection.peer.remotePort;
    seed = mConnection.seed;
}
