#pragma once
// The rollback session library as the game sees it: one opaque session object and the flat
// `ggpo_` functions. The game creates a session with a start function, feeds it local input, asks
// it for the frame's inputs, tells it when a frame was simulated, gives it idle time every frame
// and closes it. Saving, loading and freeing game states, re-simulating frames during a rollback
// and reporting events happen through the game's callback table, always on the calling thread and
// inside a `ggpo_` call. Nothing here starts a thread, takes a lock or throws: every function
// answers with a result code. Never close a session from inside one of its callbacks.
//
// Player handles are pointer-sized values holding a small integer (see ggpo_handle_from_int).

#include <cstdarg>
#include <cstdint>

class GGPOSession;

using GGPOPlayerHandle = void*;

enum GGPOPlayerRole : int32_t {
    GGPO_PLAYER_LOCAL = 0,
    GGPO_PLAYER_REMOTE = 1,
    GGPO_PLAYER_SPECTATOR = 2,
};

enum GGPOErrorCode : int {
    GGPO_ERRORCODE_SUCCESS = 0,
    // A spectator session found a gap in its stream; also a bad argument no other code names
    // (a null pointer, a size beyond the 48-byte input, a distance the sync test cannot hold).
    GGPO_ERRORCODE_GENERAL_FAILURE = -1,
    GGPO_ERRORCODE_NO_SESSION = 1,
    GGPO_ERRORCODE_BAD_PLAYER_HANDLE = 2,
    GGPO_ERRORCODE_PLAYER_NUMBER_OUT_OF_RANGE = 3,
    GGPO_ERRORCODE_PREDICTION_THRESHOLD = 4,
    GGPO_ERRORCODE_NOT_SUPPORTED = 5,
    GGPO_ERRORCODE_NOT_SYNCHRONIZED = 6,
    GGPO_ERRORCODE_DURING_ROLLBACK = 7,
    GGPO_ERRORCODE_ALREADY_DISCONNECTED = 9,
    GGPO_ERRORCODE_SPECTATORS_FULL = 10,
    GGPO_ERRORCODE_SPECTATORS_CLOSED = 11,
};

constexpr bool GGPO_SUCCEEDED(int result) {
    return result == GGPO_ERRORCODE_SUCCESS;
}

enum GGPOEventCode : int32_t {
    GGPO_EVENTCODE_CONNECTED_TO_PEER = 1000,
    GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER = 1001,
    GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER = 1002,
    GGPO_EVENTCODE_RUNNING = 1003,
    // 1004..1014 all mean "disconnected from peer"; the value says which path noticed it.
    GGPO_EVENTCODE_DISCONNECTED_FROM_PEER = 1004,          // first of the family; not produced
    GGPO_EVENTCODE_DISCONNECTED_REMOTE_REPORTED = 1005,    // peer reported the player gone
    GGPO_EVENTCODE_DISCONNECTED_REMOTE_REPORTED_N = 1006,  // the same, more than two players
    GGPO_EVENTCODE_DISCONNECTED_LOCAL_REQUEST = 1007,      // local player left on request
    GGPO_EVENTCODE_DISCONNECTED_REMOTE_PLAYER = 1008,      // request or endpoint time-out
    GGPO_EVENTCODE_DISCONNECTED_RESERVED = 1009,           // not produced
    GGPO_EVENTCODE_DISCONNECTED_SPECTATOR = 1010,          // a spectator endpoint timed out
    GGPO_EVENTCODE_DISCONNECTED_WHILE_SYNCING = 1011,      // spectator session only
    GGPO_EVENTCODE_DISCONNECTED_WHILE_BUFFERING = 1012,    // spectator session only
    GGPO_EVENTCODE_DISCONNECTED_AFTER_LAST_FRAME = 1013,   // spectator session only
    GGPO_EVENTCODE_DISCONNECTED_STREAM_GAP = 1014,         // spectator session only
    GGPO_EVENTCODE_TIMESYNC = 1020,
    GGPO_EVENTCODE_CONNECTION_INTERRUPTED = 1021,
    GGPO_EVENTCODE_CONNECTION_RESUMED = 1022,
    GGPO_EVENTCODE_ROLLBACK_START = 2000,
    GGPO_EVENTCODE_ROLLBACK_END = 2001,
};

// True for every code the game treats as a lost peer (1004..1014).
constexpr bool ggpo_is_disconnect_event(int code) {
    return code >= GGPO_EVENTCODE_DISCONNECTED_FROM_PEER &&
           code <= GGPO_EVENTCODE_DISCONNECTED_STREAM_GAP;
}

// What the game shows when ggpo_add_local_input answers PREDICTION_THRESHOLD (frame count).
constexpr const char* kGGPOPredictionThresholdFormat =
    "GGPO - Prediction threshold hit!  Num frames: %d";

// Filled by the caller, read by ggpo_add_player.
struct GGPOPlayer {
    int32_t size;  // sizeof(GGPOPlayer); ignored
    GGPOPlayerRole type;
    int32_t player_num;     // 1-based; ignored for spectators
    char ip_address[32];    // remote platform user id as text (decimal, 0x hex or 0 octal)
    uint16_t port;          // diagnostics only
    uint16_t virtual_port;  // diagnostics only
    uint32_t socket;        // platform connection socket to this remote, all bits set for none
};

struct GGPOEvent;

// The game's eight callback slots, in this order. Return values other than free_state's are
// ignored by the session.
struct GGPOSessionCallbacks {
    // Once, when any session has been constructed.
    bool (*start_game)(const char* game);
    // Allocate a buffer with the complete current state; the session owns it until free_state.
    // `checksum` is null when the session never reads it (peer to peer); the sync test always
    // gives one.
    bool (*save_state)(unsigned char** buffer, int* length, int* checksum, int frame);
    // Restore the state in `buffer` (still owned by the session).
    bool (*load_state)(unsigned char* buffer, int length);
    // Write a readable dump of a saved state to `filename`; only the sync test calls it.
    bool (*log_state)(const char* filename, unsigned char* buffer, int length);
    // Never called; left empty.
    void* reserved;
    // Release a buffer save_state produced; may be handed null.
    void (*free_state)(void* buffer);
    // Re-simulate one frame during a rollback: ggpo_synchronize_input, run the frame,
    // ggpo_advance_frame. flags is always 0.
    bool (*advance_frame)(int flags);
    bool (*on_event)(GGPOEvent* event);
};

struct GGPOEvent {
    GGPOEventCode code;
    union {
        struct {
            GGPOPlayerHandle player;
        } connected;
        struct {
            GGPOPlayerHandle player;
            int32_t count;
            int32_t total;
        } synchronizing;
        struct {
            GGPOPlayerHandle player;
        } synchronized;
        struct {
            int32_t frames_ahead;
        } timesync;
        struct {
            GGPOPlayerHandle player;
            int32_t disconnect_timeout;  // ms
        } connection_interrupted;
        struct {
            GGPOPlayerHandle player;
        } connection_resumed;
        struct {
            GGPOPlayerHandle player;
        } disconnected;
    } u;
};

struct GGPONetworkStats {
    int32_t pending_output_count;
    int32_t receive_queue_count;  // always 0
    int32_t round_trip_ms;
    int32_t kbytes_per_second_sent;
    int32_t local_frame_advantage;
    int32_t remote_frame_advantage;
};

inline GGPOPlayerHandle ggpo_handle_from_int(intptr_t value) {
    return reinterpret_cast<GGPOPlayerHandle>(value);
}
inline intptr_t ggpo_handle_to_int(GGPOPlayerHandle handle) {
    return reinterpret_cast<intptr_t>(handle);
}
// The game's local handle while it only spectates.
inline const GGPOPlayerHandle GGPO_INVALID_HANDLE = ggpo_handle_from_int(-1);

// Starts a peer-to-peer session between `num_players` players of `input_size` bytes each, with
// optional spectators, over the platform's peer-to-peer networking. `listen_socket` is the
// platform listen socket on which the opponent's connection-socket data arrives, all bits set for
// none. `local_port` serves diagnostics only. Needs 1..4 players whose inputs fit 48 bytes
// together; otherwise answers GENERAL_FAILURE and creates nothing. A two-player session admits up
// to 13 spectators (a 14th answers SPECTATORS_FULL).
GGPOErrorCode ggpo_start_session(GGPOSession** session, const GGPOSessionCallbacks* callbacks,
                                 const char* game, int num_players, int input_size, int local_port,
                                 unsigned int listen_socket);
// Starts watching the match of the player whose platform user id is the text `host_address`
// (decimal, 0x hexadecimal or leading-zero octal). Same size rules as ggpo_start_session.
GGPOErrorCode ggpo_start_spectating(GGPOSession** session, const GGPOSessionCallbacks* callbacks,
                                    const char* game, int num_players, int input_size,
                                    int local_port, const char* host_address, int host_port);

// Starts a local determinism check: every frame's state checksum is recorded, and once
// `rollback_distance` frames (and at least `check_distance`) have passed since the last check the
// session loads the state that far back, re-simulates to the present with the recorded inputs and
// prints whether each checksum matches. `input_size` is not used. Needs 1..4 players,
// 1 <= rollback_distance <= 31 and check_distance <= rollback_distance, and the save, load, free
// and advance callbacks; otherwise answers GENERAL_FAILURE and creates nothing.
GGPOErrorCode ggpo_start_synctest(GGPOSession** session, const GGPOSessionCallbacks* callbacks,
                                  const char* game, int num_players, int input_size,
                                  int check_distance, int rollback_distance);

// Every function below answers NO_SESSION for a null session unless it says otherwise.
GGPOErrorCode ggpo_add_player(GGPOSession* session, const GGPOPlayer* player,
                              GGPOPlayerHandle* handle);
GGPOErrorCode ggpo_add_local_input(GGPOSession* session, GGPOPlayerHandle handle,
                                   const void* values, int size);
// Fills `values` (size bytes) with every player's input for the current frame; `disconnect_flags`
// (may be null) gets one bit per player whose input is zeros because it left.
GGPOErrorCode ggpo_synchronize_input(GGPOSession* session, void* values, int size,
                                     int* disconnect_flags);
GGPOErrorCode ggpo_advance_frame(GGPOSession* session);
// One non-blocking pass over the session's work; `timeout` is not used.
GGPOErrorCode ggpo_idle(GGPOSession* session, int timeout);
GGPOErrorCode ggpo_disconnect_player(GGPOSession* session, GGPOPlayerHandle handle);
GGPOErrorCode ggpo_get_network_stats(GGPOSession* session, GGPOPlayerHandle handle,
                                     GGPONetworkStats* stats);
GGPOErrorCode ggpo_set_frame_delay(GGPOSession* session, GGPOPlayerHandle handle, int frame_delay);
GGPOErrorCode ggpo_set_disconnect_timeout(GGPOSession* session, int timeout_ms);
GGPOErrorCode ggpo_set_disconnect_notify_start(GGPOSession* session, int timeout_ms);
// Answers SUCCESS and sends nothing.
GGPOErrorCode ggpo_client_chat(GGPOSession* session, const char* text);
// Destroys the session (its saved states go back through free_state).
GGPOErrorCode ggpo_close_session(GGPOSession* session);

// -1 for a null session.
int ggpo_get_current_frame(GGPOSession* session);
int ggpo_get_last_confirmed_frame(GGPOSession* session);
// True while a rollback re-simulates; false for a null session.
bool ggpo_get_is_rollback(GGPOSession* session);

// Player traffic moves from the connection socket to peer-to-peer packets. A null session does
// nothing / answers false.
void ggpo_set_p2p_connection_mode(GGPOSession* session, bool on);
bool ggpo_is_using_p2p_connection_mode(GGPOSession* session);

// Diagnostics; logging cannot be switched and the text is discarded except by the sync test.
void ggpo_set_ggpo_logging(GGPOSession* session, bool on);
void ggpo_log(GGPOSession* session, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ggpo_logv(GGPOSession* session, const char* format, va_list args);

// Where the sessions report their debug error number (the game passes its
// GameState::iGGPODebugErrorNum once at start-up; null stops reporting). The number becomes 1
// when a rollback to a frame later than the current one is asked for, and 2 when a rollback
// target is no longer among the saved states; the library never clears it.
void ggpo_set_debug_error_target(int* error_num);

// Lets the game own a session with std::unique_ptr<GGPOSession, GGPOSessionCloser>.
struct GGPOSessionCloser {
    void operator()(GGPOSession* session) const { ggpo_close_session(session); }
};
