/*
 * Turns each flat `ggpo_` call into one virtual call on the GGPOSession it is given, so the game
 * never sees which backend it runs on. The three start functions check their arguments, build a
 * peer-to-peer, spectator or sync test backend and hand out a raw owning pointer;
 * ggpo_close_session takes that pointer back and destroys the object. In between, the functions
 * here keep no state of their own: they test for a null session and pass arguments and result
 * through. The debug error target is the exception to the pattern, since it goes to GGPOHost and
 * needs no session.
 */
#include "Libraries/ggpo/src/source/ggpo.h"

#include <memory>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/GGPOSession.h"
#include "Libraries/ggpo/src/source/backends/Peer2PeerBackend.h"
#include "Libraries/ggpo/src/source/backends/SpectatorBackend.h"
#include "Libraries/ggpo/src/source/backends/SyncTestBackend.h"

#include "morvane/poison_clock.h"

GGPOErrorCode ggpo_start_session(GGPOSession** session, const GGPOSessionCallbacks* callbacks,
                                 const char* game, int num_players, int input_size, int local_port,
                                 unsigned int listen_socket) {
    // With no place to store the session, the answer is NO_SESSION. Past this point `*session` is
    // cleared first, so a refused start leaves the caller with null and not with an old pointer.
    if (session == nullptr) {
        return GGPO_ERRORCODE_NO_SESSION;
    }
    *session = nullptr;
    // The null test has to stay ahead of the construction below, which dereferences `callbacks`.
    if (callbacks == nullptr || !ggpo::Peer2PeerBackend::CanStart(num_players, input_size)) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    // Ownership passes to the caller until ggpo_close_session.
    *session = std::make_unique<ggpo::Peer2PeerBackend>(*callbacks, game, local_port, num_players,
                                                        input_size, listen_socket)
                   .release();
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode ggpo_start_spectating(GGPOSession** session, const GGPOSessionCallbacks* callbacks,
                                    const char* game, int num_players, int input_size,
                                    int local_port, const char* host_address, int host_port) {
    if (session == nullptr) {
        return GGPO_ERRORCODE_NO_SESSION;
    }
    *session = nullptr;
    // Applies the peer-to-peer size rules to a spectator too. `host_address` and `host_port` are
    // not looked at here; they go to the backend as given.
    if (callbacks == nullptr || !ggpo::Peer2PeerBackend::CanStart(num_players, input_size)) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    *session = std::make_unique<ggpo::SpectatorBackend>(*callbacks, game, local_port, num_players,
                                                        input_size, host_address, host_port, 0,
                                                        ggpo::Udp::kNoSocket)
                   .release();
    return GGPO_ERRORCODE_SUCCESS;
}

// The unnamed parameter is the header's `input_size`. It stays in the signature so callers can
// pass the same arguments as for the other sessions, but no value of it can make the start fail.
GGPOErrorCode ggpo_start_synctest(GGPOSession** session, const GGPOSessionCallbacks* callbacks,
                                  const char* game, int num_players, int, int check_distance,
                                  int rollback_distance) {
    if (session == nullptr) {
        return GGPO_ERRORCODE_NO_SESSION;
    }
    *session = nullptr;
    // CanStart takes the callback table by reference, so the short-circuit on null must come
    // first. With 2 players, distances 5 and 10 pass; 12 and 10 are refused because the check
    // distance exceeds the rollback distance, and `*session` stays null.
    if (callbacks == nullptr || !ggpo::SyncTestBackend::CanStart(
                                    *callbacks, num_players, check_distance, rollback_distance)) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    // Ownership passes to the caller until ggpo_close_session.
    *session = std::make_unique<ggpo::SyncTestBackend>(*callbacks, game, check_distance,
                                                       rollback_distance, num_players)
                   .release();
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode ggpo_add_player(GGPOSession* session, const GGPOPlayer* player,
                              GGPOPlayerHandle* handle) {
    return session != nullptr ? session->AddPlayer(player, handle) : GGPO_ERRORCODE_NO_SESSION;
}

GGPOErrorCode ggpo_add_local_input(GGPOSession* session, GGPOPlayerHandle handle,
                                   const void* values, int size) {
    return session != nullptr ? session->AddLocalInput(handle, values, size)
                              : GGPO_ERRORCODE_NO_SESSION;
}

GGPOErrorCode ggpo_synchronize_input(GGPOSession* session, void* values, int size,
                                     int* disconnect_flags) {
    return session != nullptr ? session->SyncInput(values, size, disconnect_flags)
                              : GGPO_ERRORCODE_NO_SESSION;
}

// Also reached from inside another `ggpo_` call: while a rollback re-simulates, the game's
// advance_frame callback calls ggpo_synchronize_input and then this function on the same session.
// State added to these forwarders would have to survive that nesting.
GGPOErrorCode ggpo_advance_frame(GGPOSession* session) {
    return session != nullptr ? session->IncrementFrame() : GGPO_ERRORCODE_NO_SESSION;
}

GGPOErrorCode ggpo_idle(GGPOSession* session, int timeout) {
    return session != nullptr ? session->DoPoll(timeout) : GGPO_ERRORCODE_NO_SESSION;
}

GGPOErrorCode ggpo_disconnect_player(GGPOSession* session, GGPOPlayerHandle handle) {
    return session != nullptr ? session->DisconnectPlayer(handle) : GGPO_ERRORCODE_NO_SESSION;
}

GGPOErrorCode ggpo_get_network_stats(GGPOSession* session, GGPOPlayerHandle handle,
                                     GGPONetworkStats* stats) {
    // The method takes its arguments in the opposite order from the flat function: stats first,
    // then the handle.
    return session != nullptr ? session->GetNetworkStats(stats, handle) : GGPO_ERRORCODE_NO_SESSION;
}

GGPOErrorCode ggpo_set_frame_delay(GGPOSession* session, GGPOPlayerHandle handle, int frame_delay) {
    return session != nullptr ? session->SetFrameDelay(handle, frame_delay)
                              : GGPO_ERRORCODE_NO_SESSION;
}

GGPOErrorCode ggpo_set_disconnect_timeout(GGPOSession* session, int timeout_ms) {
    return session != nullptr ? session->SetDisconnectTimeout(timeout_ms)
                              : GGPO_ERRORCODE_NO_SESSION;
}

GGPOErrorCode ggpo_set_disconnect_notify_start(GGPOSession* session, int timeout_ms) {
    return session != nullptr ? session->SetDisconnectNotifyStart(timeout_ms)
                              : GGPO_ERRORCODE_NO_SESSION;
}

GGPOErrorCode ggpo_client_chat(GGPOSession* session, const char* text) {
    return session != nullptr ? session->Chat(text) : GGPO_ERRORCODE_NO_SESSION;
}

GGPOErrorCode ggpo_close_session(GGPOSession* session) {
    if (session == nullptr) {
        return GGPO_ERRORCODE_NO_SESSION;
    }
    // Takes back the ownership released by the start function. The session is destroyed when
    // `owned` leaves scope, through the virtual destructor, so the right backend is torn down.
    // Other copies of the pointer dangle from then on; a second close with one of them would be a
    // double delete.
    std::unique_ptr<GGPOSession> owned(session);
    return GGPO_ERRORCODE_SUCCESS;
}

int ggpo_get_current_frame(GGPOSession* session) {
    return session != nullptr ? session->GetCurrentFrame() : -1;
}

int ggpo_get_last_confirmed_frame(GGPOSession* session) {
    return session != nullptr ? session->GetLastConfirmedFrame() : -1;
}

bool ggpo_get_is_rollback(GGPOSession* session) {
    // Short-circuits, so a null session reads as "no rollback running".
    return session != nullptr && session->GetIsRollback();
}

void ggpo_set_p2p_connection_mode(GGPOSession* session, bool on) {
    if (session != nullptr) {
        session->UseSteamP2PNetworking(on);
    }
}

bool ggpo_is_using_p2p_connection_mode(GGPOSession* session) {
    return session != nullptr && session->IsUsingSteamP2PNetworking();
}

// Ignores both arguments, whatever the session; callers need not test for null.
void ggpo_set_ggpo_logging(GGPOSession*, bool) {}

// Variadic front of ggpo_logv. The list is used up by that call, so it may only be ended
// afterwards, not read a second time.
void ggpo_log(GGPOSession* session, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ggpo_logv(session, format, args);
    va_end(args);
}

void ggpo_logv(GGPOSession* session, const char* format, va_list args) {
    if (session != nullptr) {
        session->Logv(format, args);
    }
}

// Takes no session, so the target can be set before the first one starts. Sessions write through
// the pointer later, hence the int must outlive them or be replaced with null first.
void ggpo_set_debug_error_target(int* error_num) {
    ggpo::GGPOHost::SetDebugErrorTarget(error_num);
}
