/*
 * Runs online play as a state machine with one current task: a start call claims the task, and
 * Update moves the status through that task's stages frame by frame. The owned matchmaking and
 * scoreboard managers do the work; they are polled for results and write into the shared notice
 * word and error text, which the stages read and clear. Lobby matches leave this path for
 * LobbyUpdate. A failed task goes through SetShutdownRequest, which stops the managers and leaves
 * a completion notice, and a later Update turns that notice into FinishShutdown, where the status
 * is reset and the screens are dealt with.
 */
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
#include "system/Network/NetworkManagerSteps.h"
#include "system/Network/PingService.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

using namespace network_manager_detail;

// The matchmaking manager starts without a ping service; MatchmakingInitialize hands it the shared
// one when the first online task needs it. The scoreboard manager is passed by address because it
// takes the winner's wins post.
NetworkManager::NetworkManager() : mMatchmakingManager(nullptr, &mScoreboardManager) {
    // The owned managers write into these from their first call on.
    mScoreboardManager.SetNotifyFlag(&mNotice);
    mScoreboardManager.SetErrorText(&mErrorString);
    mMatchmakingManager.SetNotifyFlag(&mNotice);
    mMatchmakingManager.SetErrorText(&mErrorString);
}

// Sets the match kind, notice and error text back to their defaults and points both managers at
// them again. The current task and status are left alone, so this does not stop a running task.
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

// Every non-empty text is logged as a potential error, including the plain
// "NETWORK_SHUTDOWN_REQUESTED" of an ordinary cancel, so that log line alone does not prove a
// failure. The text must not be null, since its first character is read.
void NetworkManager::StopLoadingDisplay(const char* text) {
    NetworkManagerHooks& hooks = Hooks();
    hooks.SendText("OnlineLoader", 0, text);
    hooks.SendText("OnlineLoader", 2, "loading");
    hooks.SendText("OnlineLoader", 1, "hideloading");
    if (text[0] != '\0') {
        gLogManager.Log("Encountered potential error: %s", text);
    }
}

// True only for an OK result. Waiting is the normal case and stays silent; other results are
// logged but also return false, so the calling stage keeps its status and asks again on the next
// frame. A null line leaves out the first of the two log messages.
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

// The hook is told only about real changes, together with the task current at that moment. Callers
// that also change the task therefore decide by their order whether the hook sees the old task or
// the new one.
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
    // The matchmaking manager runs first so that a notice it raises is handled below in the same
    // frame. It also runs during a shutdown, when the stages do not.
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
        NetworkManagerHooks& hooks = Hooks();
        // The rating post takes the loader down before the count to start: a failure after it
        // (the opponent leaving the room) puts it up again, or its text would reach no screen
        // and the player would be left on the searching screen with nothing to leave it by.
        if (InRange(mCurrentTask, TASK_RANKED_MATCH, TASK_JOIN_ROOM_BY_INVITE) &&
            hooks.NumHandlersFromTopToTarget("OnlineLoader") < 0) {
            hooks.AddView("OnlineLoader");
        }
        hooks.PeerLinkHangUp(false);
        // The notice is cleared before the shutdown request because that call may write
        // NETWORK_NOTICE_SHUTDOWN_COMPLETE into the same word. Clearing it afterwards would lose
        // the completion, and the shutdown would never finish.
        mNotice = NETWORK_NOTICE_NONE;
        SetShutdownRequest(true, true);
        mShowErrorOnShutdown = true;
        // Kept apart from the live error text, which the managers can still overwrite before
        // FinishShutdown shows it.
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
    // The counter's low eight bits are zero once in 256 frames, so the task is logged at counts 0,
    // 256, 512 and so on.
    if ((mStageFrames++ & 0xFFu) == 0) {
        ZOutputFunc("mCurrentTask=%d.\n", mCurrentTask);
    }
    // The current status is read again for each entry, so a stage that changes it and returns true
    // can have its successor run in the same frame, provided the successor stands later in this
    // list. Going from 11 to 8 continues at once, while going from 8 to 9 waits for the next
    // Update.
    static constexpr int kStageOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8, 12, 13, 15, 16, 17};
    for (const int stage : kStageOrder) {
        // The end-of-fight waits share the list position of the first one: a status anywhere in
        // their range is run there under its own number.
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

// Runs one stage for the current task. True lets Update go on along its stage list, false ends the
// pass for this frame; false is therefore not an error by itself, and it is also the answer for a
// task that has no business in the stage. The task is copied at entry, so a change a step makes to
// it is not seen by later tests in the same call.
bool NetworkManager::RunStage(int status) {
    const int task = mCurrentTask;
    switch (status) {
        case STATUS_NOT_INITIALIZED:
            Hooks().SendText(nullptr, 1, "loading");
            // An error key left by an earlier task must not be shown for this one.
            mErrorString = kDefaultError;
            if (InRange(task, TASK_RANKED_MATCH, TASK_POST_FIGHT_DISCONNECTED)) {
                Hooks().SendText(nullptr, 1, "loading");
                if (!MatchmakingInitialize()) {
                    // Dropping the task stops the initialisation from being tried again every
                    // frame. The status has not moved, because the initialisers set it only on
                    // success.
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
            // With the rating already known the pull is skipped and the task becomes a plain
            // ranked match. The pass ends here because the local copy still holds the old task;
            // the next frame enters this stage again and initialises matchmaking.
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
                    // Cleared before the statistics are written, so that a notice raised by the
                    // write survives for STATUS_SUBMITTING_RESULT.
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
            // Comes before the task test, so the display is updated whatever the task is.
            UpdateWaitForOpponentDisplay();
            if (task != TASK_RANKED_MATCH && task != TASK_CREATE_UNRANKED_ROOM) {
                return false;
            }
            if (mNotice == NETWORK_NOTICE_OPPONENT_JOINED) {
                Show(nullptr, "Opponent Joined... Getting Connection Info");
                mNotice = NETWORK_NOTICE_NONE;
                // Restarts the count of frames allowed for the opponent's connection information;
                // frames left over from an earlier wait would shorten this one. The joining side
                // does the same in STATUS_JOINING_ROOM.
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
                // Each frame without the notice counts toward the limit, which is 600 frames, or
                // ten seconds at 60 frames a second.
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
                // WaitToStart takes a counter of 0 as its first frame, so it has to be zeroed
                // before that status begins.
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
            // The status goes back to initialised rather than to the very start, so a post-fight
            // task can go straight to writing its statistics. It is set before the task is cleared
            // so that the status hook still receives the task that ended.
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
                // Each post-fight task gets the wait at the same offset: the task two after
                // TASK_POST_FIGHT_RESULT gets the status two after STATUS_EOF_WAIT_RESULT. The two
                // enumerations must keep the same order for this to hold.
                SetStatus(STATUS_EOF_WAIT_RESULT + (task - TASK_POST_FIGHT_RESULT));
                return false;
            }
            return true;
        case STATUS_EOF_WAIT_RESULT:
        case STATUS_EOF_WAIT_INVITE:
        case STATUS_EOF_WAIT_DISCONNECT:
            // The counter enters at 1 and is raised before the test, so the wait ends on run
            // number kEoFWaitFrames of this step, not one later.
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

// Counts frames from 0 and opens the character select on run kStartFrames + 1. The opponent is
// contacted and added to the recently met players only on the first run, while the counter is
// still 0.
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
    // Saved before the reset because the screen count below depends on the stage the shutdown
    // interrupted.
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
    // A count of -1 means every view above the main menu. A main menu that is not found, or is
    // already on top, gives 0, and the removal is still scheduled so that the reinitialise flag is
    // passed on.
    if (mScreensToRemove == -1) {
        const int above = hooks.NumHandlersFromTopToTarget("MainMenu_New");
        mScreensToRemove = above > 0 ? above : 0;
        hooks.ScheduleRemoveView(mScreensToRemove, mReinitAfterRemove);
    } else if (mScreensToRemove > 0 || (mScreensToRemove == 0 && mReinitAfterRemove)) {
        if (status == STATUS_CONFIRMING_PING || status == STATUS_CHOOSING_ROOM) {
            // The dialog or the room list is up: the loader under it goes too.
            const int above = hooks.NumHandlersFromTopToTarget("OnlineLoader");
            // The position counts from 0 at the top, so a loader at position 1 means two views go:
            // the one over it and the loader itself. If there is no loader, nothing is removed.
            mScreensToRemove = above >= 0 ? above + 1 : 0;
        }
        hooks.ScheduleRemoveView(mScreensToRemove, mReinitAfterRemove);
    }
    mReinitAfterRemove = true;
}

void NetworkManager::SetShutdownRequest(bool request, int screensToRemove, bool reinit) {
    // Stored before the other overload can turn the request down, so a second call during a
    // running shutdown still changes the screen count, while the reinitialise flag of the first
    // call stays.
    mScreensToRemove = screensToRemove;
    SetShutdownRequest(request, reinit);
}

// Starts a shutdown by the route the current task needs, and ignores further requests while one is
// running. Matchmaking tasks are shut down on the spot and scoreboard tasks pass the request to
// their manager; both count as complete at once. With no such task, an uninitialised manager is
// complete too, and otherwise an empty social lobby is closed through TASK_LOBBY_SHUTDOWN, which
// waits for the notice.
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
        // Only the notice is left here; FinishShutdown runs from a later Update. The failure
        // branch of Update relies on this, since it sets the error to show after this call has
        // returned.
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

// Stops matchmaking alone: the task, status and notice stay as they are, so a caller that wants
// the task ended must also request a shutdown.
void NetworkManager::MatchmakingShutdown() {
    ZOutputFunc("NetworkManager directly shutting down\n");
    mMatchmakingManager.DoShutdown();
}

// Unlike matchmaking, the scoreboard goes straight to the initialised status, where the rating
// pull starts.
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

// Claims TASK_SCOREBOARD and reports the manager as initialised without initialising the
// scoreboard. RunStage has no step for this task in that status, so the stages stay idle, and
// StartTask refuses other tasks as long as it is held.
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

// The result is true even when another task is running and the request was dropped; the same goes
// for the other start calls below.
bool NetworkManager::QueryMyTrueSkill() {
    StartTask(TASK_PULL_SKILL, -1, true);
    return true;
}

bool NetworkManager::FindRankedMatch() {
    StartTask(TASK_RANKED_MATCH, MATCH_RANKED, true);
    return true;
}

bool NetworkManager::FindRankedMatchWithSkillCheck(OptionsContainer options) {
    // The options belong to the running task, so they are replaced only when this request will be
    // accepted. The test has to come before StartTask, which fills the slot.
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
    // The flag is set only if the task was accepted; FinishShutdown later uses it to forget the
    // invite.
    if (StartTask(TASK_JOIN_ROOM_BY_INVITE, MATCH_UNRANKED, true)) {
        mJoinedByInvite = true;
    }
    return true;
}

// Gives up the task without a shutdown request on this object: only the matchmaking manager
// receives one, the status stays, and the stages stop because there is no task.
void NetworkManager::CancelJoinUnranked() {
    StopLoadingDisplay("CANCELLED - PRESS BACK BUTTON_360");
    mMatchmakingManager.SetShutdownRequest(true);
    mCurrentTask = TASK_NONE;
}

bool NetworkManager::PrepareLobby(OptionsContainer& options, int lobbySize, int privateSize) {
    // A lobby may also take over from a task that is still initialising matchmaking, reusing that
    // work since the status is kept. At any other time the request is ignored, though the result
    // is still true. The lobby match kind then sends Update to LobbyUpdate instead of the stage
    // list.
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
    // Accepted under the same conditions as PrepareLobby, but the lobby sizes keep their earlier
    // values.
    if (mCurrentTask == TASK_NONE || mCurrentStatus == STATUS_INITIALIZING_FOR_MATCHMAKING) {
        mOptions = options;
        mMatchKind = MATCH_LOBBY;
        mCurrentTask = TASK_SEARCH_LOBBY;
    }
    return true;
}

bool NetworkManager::JoinLobbyByInvite() {
    // An invite may interrupt a lobby match that has started, but no other running task.
    if (mCurrentTask != TASK_NONE && mCurrentStatus != STATUS_LOBBY_MATCH_STARTED) {
        return true;
    }
    mJoinedByInvite = true;
    // A shutdown still pending would make Update return before it reaches LobbyUpdate, and the
    // join would never advance.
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
    // The task is set before the status so that the status hook receives the lobby match as its
    // task. The wait for the opponent's information then starts from a fresh count.
    mCurrentTask = TASK_LOBBY_MATCH;
    SetStatus(STATUS_LOBBY_CONNECTION_INFO);
    mMatchmakingManager.UpdateGetOpponentInfoTimeout(true);
}

// Both arguments are ignored. The press counts only while a created unranked room is waiting for
// its opponent and no shutdown is running.
void NetworkManager::ButtonPressed(bool, bool) {
    if (mCurrentTask == TASK_CREATE_UNRANKED_ROOM &&
        mCurrentStatus == STATUS_WAITING_FOR_OPPONENT && !mShutdownRequested) {
        mMatchmakingManager.CreateInvite();
    }
}
