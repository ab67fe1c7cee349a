/*
 * Runs the unranked room steps and the per-update state machine that takes a social lobby match
 * from matchmaking start-up to character select. The room steps each start one request, show a
 * message and move the status on. The lobby update reads the current status and task, and tests
 * the status again after each stage, so one call can pass through several stages. The task says
 * what was asked for, the status how far it has come, and the notice carries the outcome of the
 * ping exchange. The frame counter must be zero when the final countdown begins.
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

// --- Unranked steps --------------------------------------------------------------------------

void NetworkManager::CreateUnrankedRoom() {
    Show(nullptr, "Please Wait... Creating a room");
    // On failure only the task is dropped; the status stays where it was, since no request is
    // running.
    if (mMatchmakingManager.PrepareUnrankedRoom(mOptions) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Creating Room");
        mCurrentTask = TASK_NONE;
        return;
    }
    SetStatus(STATUS_CREATING_ROOM);
}

// Returns false when the search could not start. The task is left as it is in that case, unlike in
// CreateUnrankedRoom, so the caller has to deal with it.
bool NetworkManager::BeginUnrankedSearch() {
    Show(nullptr, "Please Wait... Searching");
    if (mMatchmakingManager.SearchUnrankedRooms(mOptions) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Beginning Search");
        return false;
    }
    SetStatus(STATUS_SEARCHING_FOR_A_MATCH);
    return true;
}

// Turns the finished search into the room list. With no rooms the task ends and the status goes
// back to initialized; otherwise the status becomes the one for choosing a room.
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
            // A room whose details can't be read is left out of the list but doesn't stop the
            // others from being shown.
            continue;
        }
        ZOutputFunc(
            "Room %d has the settings: language: %s, roomLvl: %s, region: %s, gamerName: %s, "
            "userID %" PRIu64 "\n",
            i, language.c_str(), level.c_str(), region.c_str(), room.name.c_str(), room.userId);
        // Keeps the search's own index, because skipped rooms make it differ from the position in
        // the list. With three rooms found and room 1 unreadable, the list holds two entries with
        // the indices 0 and 2.
        room.index = i;
        // The column order is level, region, language, which is not the order in which
        // GetUnrankedRoomInfo fills them. The last two columns stay blank.
        room.columns = {level, region, language, "", ""};
        rooms.push_back(room);
    }
    // The view has to be added first, because the room message goes to the first open "RoomList".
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
    // The pending invite is dropped in both places that remember it, the scene and this manager,
    // so that it isn't taken up a second time.
    Hooks().ForgetHasInvite();
    mJoinedByInvite = false;
}

// --- Social lobby matches --------------------------------------------------------------------

void NetworkManager::LobbyUpdate() {
    // One step of the lobby state machine. The blocks stand in the order of the match's progress,
    // so a status set in one block is picked up by a later block in the same call; moving a block
    // would delay or skip stages.
    SocialLobbyHelper_STEAM* social = GetSocialLobbyHelper();
    if (mCurrentStatus == STATUS_NOT_INITIALIZED) {
        mErrorString = kDefaultError;
        // Creating and searching both need matchmaking brought up first. If that can't even be
        // started, the task is dropped, so the next update doesn't try again.
        if (mCurrentTask == TASK_CREATE_LOBBY || mCurrentTask == TASK_SEARCH_LOBBY) {
            if (!MatchmakingInitialize()) {
                mCurrentTask = TASK_NONE;
                return;
            }
        } else if (mCurrentTask == TASK_JOIN_LOBBY_BY_INVITE) {
            ZOutputFunc("LobbyUpdate: joining by invite, status 0\n");
            // An invite can arrive while matchmaking is already running, so its state is asked for
            // first. If it is up, the lobby is joined at once; if it needs initialization, that is
            // started; with another result nothing changes and the next update asks again.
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
    // Matchmaking is starting or ready, and the task decides what happens once it is ready. This
    // is also the resting status: with no task the switch takes its default and returns.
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
                    // The request now belongs to the social lobby helper. Clearing the task keeps
                    // the next update from creating a second lobby, as the status is still the
                    // same.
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
                // A result that is neither ready nor waiting makes the helper restart. The task is
                // kept, so the search is tried again on a later update.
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
        // Only the invite cases can have changed the status by now. If none did, there is nothing
        // further to do in this update.
        if (mCurrentStatus == STATUS_INITIALIZING_FOR_MATCHMAKING) {
            return;
        }
    }
    if (mCurrentStatus == STATUS_JOINING_UNRANKED_LOBBY) {
        ZOutputFunc("LobbyUpdate: waiting to join the invite's lobby\n");
        const LobbyHelperStatus status = social->GetCurrentStatus();
        if (status == LOBBY_STATUS_IN_LOBBY) {
            ZOutputFunc("Joined lobby by invite!\n");
            // Being in the lobby is the end of the invite task, so the manager goes back to the
            // resting status until a match comes up.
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
    // A match was arranged in the lobby. The opponent's connection details are taken before the
    // remote side is set up, and the received ping state is cleared before the exchange starts.
    if (mCurrentStatus == STATUS_LOBBY_CONNECTION_INFO) {
        TakeConnectionInfo();
        mReceivedPingState = false;
        StartInitializeRemoteUI();
        SetStatus(STATUS_LOBBY_PING_EXCHANGE);
    }
    if (mCurrentStatus == STATUS_LOBBY_PING_EXCHANGE) {
        // A lobby match is accepted without asking the player.
        mPingChoice = 1;
        // Sent again on each update spent in this status, until an answer or a notice moves the
        // match on.
        Hooks().PeerLinkSendStatus(1);
        PingStatus theirs = PING_STATUS_NONE;
        GetTheirPingState(theirs);
        // The opponent's own answer is looked at first. The notice counts only when that answer is
        // neither an acceptance nor a rejection; without either, the function returns and asks
        // again on the next update.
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
    // Reached in the same call as an accepted ping, and the countdown below can then start in this
    // call too.
    if (mCurrentStatus == STATUS_LOBBY_FINAL_SETUP) {
        LobbyFinalSetup();
    }
    if (mCurrentStatus == STATUS_LOBBY_WAITING_TO_START) {
        LobbyCountToStart();
    }
}

void NetworkManager::LobbyDeclined() {
    SetStatus(STATUS_LOBBY_FINAL_SETUP);
    // Clearing the notice matters here: a declined notice left standing would be read again by the
    // next ping exchange.
    mMatchmakingManager.UpdateGetOpponentInfoTimeout(true);
    ZOutputFunc("Well, so much for that. Guess it was not... MEANT TO BE!\n");
    mNotice = NETWORK_NOTICE_NONE;
    // The ping display may be open in several of the lobby's screens, so each of these names gets
    // the code that hides it.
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
    // LobbyCountToStart takes zero to mean its first frame, so a count left from an earlier match
    // would skip the preconnection and the recently-met entry.
    mFrameCounter = 0;
    // The preconnection and the recently-met entry follow in the first counted frame.
    SetStatus(STATUS_LOBBY_WAITING_TO_START);
    return ok;
}

void NetworkManager::LobbyCountToStart() {
    // Done once per match, before the counter leaves zero.
    if (mFrameCounter == 0) {
        mMatchmakingManager.PreconnectOpponent();
        mMatchmakingManager.AddOpponentToRecentlyMet();
    }
    ++mFrameCounter;
    ZOutputFunc("Waiting to start %d\n", mFrameCounter);
    // With kStartFrames at 5, the counter reads 1 after the first call and 6 after the sixth, and
    // the sixth one enters character select. The status changes first, so the count doesn't run
    // on.
    if (mFrameCounter > kStartFrames) {
        SetStatus(STATUS_LOBBY_MATCH_STARTED);
        // False leaves both players' end-of-match choices as they are.
        Hooks().EnterOnlineCharacterSelect(false);
    }
}
