#pragma once
// Values the online services share: the notice word written into the online manager, the result
// of the last matchmaking operation, the matchmaking manager's connection status, a lobby
// helper's status, a social lobby's type and the matchmaking mode. All 32-bit; the numbers are
// part of what the screens and the online manager test, so they never change.

#include <cstdint>

namespace NetworkCommon {

enum eNetworkNotice : int32_t {
    NETWORK_NOTICE_NONE = 0,
    NETWORK_NOTICE_OPPONENT_JOINED = 1,
    NETWORK_NOTICE_CONNECTION_INFO = 2,
    NETWORK_NOTICE_SHUTDOWN_COMPLETE = 3,
    NETWORK_NOTICE_PING_ACCEPTED = 4,
    NETWORK_NOTICE_PING_DECLINED = 5,
    NETWORK_NOTICE_FINAL_SETUP_DONE = 6,
    NETWORK_NOTICE_RESULT_POSTED = 7,
    NETWORK_NOTICE_TASK_FAILED = 8,
};

enum eNetworkResult : int32_t {
    NETWORK_RESULT_OK = 0,
    NETWORK_RESULT_WAITING = 1,
    NETWORK_RESULT_NOT_INITIALIZED = 2,
    NETWORK_RESULT_FAILED = 3,
};

}  // namespace NetworkCommon

// Values 4 and 6 are not used.
enum ConnectionStatus : int32_t {
    CONNECTION_STATUS_NONE = 0,
    CONNECTION_STATUS_READY = 1,
    CONNECTION_STATUS_SEARCHING = 2,
    CONNECTION_STATUS_CREATING = 3,
    CONNECTION_STATUS_PINGING = 5,
    CONNECTION_STATUS_JOINING = 7,
};

enum LobbyHelperStatus : int32_t {
    LOBBY_STATUS_IDLE = 0,
    LOBBY_STATUS_CREATING = 1,
    LOBBY_STATUS_IN_LOBBY = 2,
    LOBBY_STATUS_CREATE_FAILED = 3,
    LOBBY_STATUS_SEARCHING = 4,
    LOBBY_STATUS_LIST_READY = 5,
    LOBBY_STATUS_SEARCH_FAILED = 6,
    LOBBY_STATUS_RESTART = 7,
    LOBBY_STATUS_JOINING = 8,
    LOBBY_STATUS_JOIN_FAILED = 9,
};

// Stored in the lobby data "LobbyType_TrainingOrNot". As a search choice, ANY admits every type
// but training.
enum LobbyType : int32_t {
    LOBBY_TYPE_ANY = 0,
    LOBBY_TYPE_ALL_PLAY = 1,
    LOBBY_TYPE_QUARTERS = 2,
    LOBBY_TYPE_TRAINING = 3,
};

// Which lobby helper the matchmaking manager works with.
enum MatchmakingMode : int32_t {
    MATCHMAKING_MODE_NONE = -1,
    MATCHMAKING_MODE_RANKED = 0,
    MATCHMAKING_MODE_SOCIAL = 2,
};
