/*
 * Runs a rollback session in which each player exchanges inputs directly with the others. Local
 * inputs enter through AddLocalInput, go to mSync and out through the bound endpoints; remote
 * inputs arrive in OnMsg, become endpoint events, and reach mSync when DoPoll drains them.
 * mLocalConnectStatus ties the parts together: mSync and the endpoints are given pointers to it,
 * while this class records each player's last frame and disconnect there. Until CheckInitialSync
 * ends the handshake phase, input calls are refused; afterwards each poll works out the newest
 * frame that counts as confirmed and streams frames up to it to spectators.
 */
#include "Libraries/ggpo/src/source/backends/Peer2PeerBackend.h"

#include <algorithm>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/PlayerAddress.h"
#include "Libraries/ggpo/src/source/SessionEvent.h"

#include "morvane/poison_clock.h"

namespace ggpo {
namespace {

// Starting value for the minimum searches in the poll methods: larger than the frame numbers a
// session works with, so the first real frame replaces it.
constexpr int kNoFrameLimit = 251658239;
// A spectator's handle is this base plus its zero-based index, so the first is 1000. Player
// handles are queue + 1, so the two ranges stay apart.
constexpr int kSpectatorHandleBase = 1000;
// mUdp and mSpectatorUdp are both initialised on mPoll, and SpectatorLimit sets a sink aside for
// each.
constexpr int kTransports = 2;

}  // namespace

// The product is limited because a spectator frame packs the inputs of all players into the bits
// of one GameInput.
bool Peer2PeerBackend::CanStart(int num_players, int input_size) {
    return num_players >= 1 && num_players <= kMaxPlayers && input_size >= 1 &&
           num_players * input_size <= GameInput::kMaxBytes;
}

// Endpoints share the poll's sinks with the transports, so every remote player leaves one place
// less for spectators. The num_players - 1 term counts one player as local: with 4 players, 3
// sinks go to remote endpoints and 2 to transports.
int Peer2PeerBackend::SpectatorLimit(int num_players) {
    return std::min(kMaxSpectators, Poll::kMaxSinks - kTransports - (num_players - 1));
}

Peer2PeerBackend::Peer2PeerBackend(const GGPOSessionCallbacks& callbacks, const char* game,
                                   int local_port, int num_players, int input_size,
                                   uint32_t listen_socket)
    : mCallbacks(callbacks),
      mSync(mLocalConnectStatus.data()),
      mInputSize(input_size),
      mNumPlayers(num_players) {
    // Frame -1 means no input yet. It keeps the confirmed frame at -1, and so holds back spectator
    // streaming, until every connected player has delivered something.
    for (UdpMsg::connect_status& status : mLocalConnectStatus) {
        status = UdpMsg::connect_status{false, -1};
    }
    Sync::Config config;
    config.callbacks = mCallbacks;
    config.num_prediction_frames = Sync::kMaxPredictionFrames;
    config.num_players = num_players;
    config.input_size = input_size;
    // Peers never compare state checksums: the saves skip them.
    config.checksums_read = false;
    mSync.Init(config);

    mUdp.Init(local_port, &mPoll, this, false);
    mUdp.SetListenSocket(listen_socket);
    mSpectatorUdp.Init(local_port, &mPoll, this, true);
    // Local players get an endpoint too, so that queue numbers index mEndpoints directly. It is
    // never given to Init and stays unbound, which is how the rest of the class tells local
    // players from remote ones.
    for (int i = 0; i < num_players; ++i) {
        mEndpoints.push_back(std::make_unique<UdpProtocol>());
    }
    // This callback runs inside the constructor, before the caller has the finished session
    // object.
    if (mCallbacks.start_game != nullptr) {
        mCallbacks.start_game(game != nullptr ? game : "");
    }
}

Peer2PeerBackend::~Peer2PeerBackend() {
    for (int i = 0; i < mNumSpectators; ++i) {
        mSpectators[static_cast<size_t>(i)]->Disconnect();
    }
}

// Handles count from 1 and queues from 0: handle 1 gives queue 0, while handle 0 gives -1 and
// fails. A spectator handle such as 1000 gives 999, out of range for any player count below 1000.
bool Peer2PeerBackend::IsValidHandle(GGPOPlayerHandle handle) const {
    const intptr_t queue = ggpo_handle_to_int(handle) - 1;
    return queue >= 0 && queue < mNumPlayers;
}

// Does no range check, so callers run IsValidHandle first.
int Peer2PeerBackend::QueueOf(GGPOPlayerHandle handle) const {
    return static_cast<int>(ggpo_handle_to_int(handle) - 1);
}

// Takes a one-based player number, unlike SpectatorEndpoint, which takes a zero-based index. Both
// return null when out of range, and the session keeps ownership of the endpoint.
const UdpProtocol* Peer2PeerBackend::PlayerEndpoint(int number) const {
    return number >= 1 && number <= mNumPlayers ? mEndpoints[static_cast<size_t>(number - 1)].get()
                                                : nullptr;
}

const UdpProtocol* Peer2PeerBackend::SpectatorEndpoint(int index) const {
    return index >= 0 && index < mNumSpectators ? mSpectators[static_cast<size_t>(index)].get()
                                                : nullptr;
}

void Peer2PeerBackend::RaiseEvent(GGPOEvent* event) {
    SendSessionEvent(mCallbacks, event);
}

GGPOErrorCode Peer2PeerBackend::AddPlayer(const GGPOPlayer* player, GGPOPlayerHandle* handle) {
    if (player == nullptr) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    if (player->type == GGPO_PLAYER_SPECTATOR) {
        if (mNumSpectators >= SpectatorLimit(mNumPlayers)) {
            return GGPO_ERRORCODE_SPECTATORS_FULL;
        }
        // Spectators can join only during the handshake phase. A full session is reported as full
        // even when it is also closed, because that test comes first.
        if (!mSynchronizing) {
            return GGPO_ERRORCODE_SPECTATORS_CLOSED;
        }
        const int index = mNumSpectators;
        auto spectator = std::make_unique<UdpProtocol>();
        // The expected input size covers all players, since each spectator frame holds everyone's
        // bytes. Init fails when the poll has no place left, hence the same result as reaching the
        // limit; the local unique_ptr then frees the endpoint and mNumSpectators is untouched.
        if (!spectator->Init(&mSpectatorUdp, &mPoll, kSpectatorHandleBase + index,
                             ParsePlayerUserId(*player), Udp::kNoSocket, mLocalConnectStatus.data(),
                             mInputSize * mNumPlayers)) {
            return GGPO_ERRORCODE_SPECTATORS_FULL;
        }
        spectator->SetDisconnectTimeout(mDisconnectTimeout);
        spectator->SetDisconnectNotifyStart(mDisconnectNotifyStart);
        spectator->SetFramesPerMessage(UdpProtocol::kSpectatorFramesPerMessage);
        spectator->Synchronize();
        mSpectators[static_cast<size_t>(index)] = std::move(spectator);
        ++mNumSpectators;
        return GGPO_ERRORCODE_SUCCESS;
    }
    const int queue = player->player_num - 1;
    if (player->player_num < 1 || player->player_num > mNumPlayers) {
        return GGPO_ERRORCODE_PLAYER_NUMBER_OUT_OF_RANGE;
    }
    if (handle != nullptr) {
        *handle = ggpo_handle_from_int(player->player_num);
    }
    if (player->type == GGPO_PLAYER_REMOTE) {
        UdpProtocol& endpoint = *mEndpoints[static_cast<size_t>(queue)];
        // Adding the same remote player twice succeeds without restarting the handshake of the
        // endpoint that is already bound.
        if (endpoint.IsBound()) {
            return GGPO_ERRORCODE_SUCCESS;
        }
        // A new remote player puts the session in the handshake phase, so AddLocalInput and
        // SyncInput refuse calls until CheckInitialSync finds this endpoint running or its player
        // disconnected.
        mSynchronizing = true;
        if (!endpoint.Init(&mUdp, &mPoll, queue, ParsePlayerUserId(*player), player->socket,
                           mLocalConnectStatus.data(), mInputSize)) {
            return GGPO_ERRORCODE_GENERAL_FAILURE;
        }
        endpoint.SetDisconnectTimeout(mDisconnectTimeout);
        endpoint.SetDisconnectNotifyStart(mDisconnectNotifyStart);
        endpoint.Synchronize();
    }
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode Peer2PeerBackend::AddLocalInput(GGPOPlayerHandle handle, const void* values,
                                              int size) {
    // Game code that runs during a rollback replays stored inputs; a new one accepted here would
    // be added in the middle of the replay.
    if (mSync.InRollback()) {
        return GGPO_ERRORCODE_DURING_ROLLBACK;
    }
    if (mSynchronizing) {
        return GGPO_ERRORCODE_NOT_SYNCHRONIZED;
    }
    if (!IsValidHandle(handle)) {
        return GGPO_ERRORCODE_BAD_PLAYER_HANDLE;
    }
    if (values == nullptr || size != mInputSize) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    const int queue = QueueOf(handle);
    GameInput input;
    // The frame starts as -1 and mSync fills in the real number. If it is still -1 after the call,
    // there is no frame to record or send.
    input.init(-1, values, size);
    if (!mSync.AddLocalInput(queue, &input)) {
        // A refusal means the game is already at the prediction limit, so time sync advice is put
        // off. Refused at frame 100, the next recommendation can come at frame 104 at the
        // earliest, as DoPoll needs current to exceed 103.
        mNextRecommendedSleep = mSync.GetFrameCount() + 3;
        return GGPO_ERRORCODE_PREDICTION_THRESHOLD;
    }
    if (input.frame != -1) {
        // Recorded before sending, because the endpoints read these records through their pointer
        // and put them in each Input message; the message then already reports this frame.
        mLocalConnectStatus[static_cast<size_t>(queue)].last_frame = input.frame;
        for (const auto& endpoint : mEndpoints) {
            if (endpoint->IsBound()) {
                endpoint->SendInput(input);
            }
        }
    }
    return GGPO_ERRORCODE_SUCCESS;
}

// The returned flags come from mSync, and a caller that doesn't need them may pass null for
// disconnect_flags.
GGPOErrorCode Peer2PeerBackend::SyncInput(void* values, int size, int* disconnect_flags) {
    if (mSynchronizing) {
        return GGPO_ERRORCODE_NOT_SYNCHRONIZED;
    }
    if (values == nullptr || size < 0) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    const int flags = mSync.SynchronizeInputs(values, size);
    if (disconnect_flags != nullptr) {
        *disconnect_flags = flags;
    }
    return GGPO_ERRORCODE_SUCCESS;
}

// Frames replayed during a rollback also come through here. DoPoll then returns at once, so a
// replay advances the frame count without touching the network.
GGPOErrorCode Peer2PeerBackend::IncrementFrame() {
    mSync.IncrementFrame();
    DoPoll(0);
    return GGPO_ERRORCODE_SUCCESS;
}

// Routes a message by sender to the first endpoint that claims it, players before spectators. A
// message that no endpoint claims is dropped.
void Peer2PeerBackend::OnMsg(const CSteamID& from, const UdpMsg& msg, int length) {
    for (const auto& endpoint : mEndpoints) {
        if (endpoint->HandlesMsg(from)) {
            endpoint->OnMsg(msg, length);
            return;
        }
    }
    for (int i = 0; i < mNumSpectators; ++i) {
        UdpProtocol& spectator = *mSpectators[static_cast<size_t>(i)];
        if (spectator.HandlesMsg(from)) {
            spectator.OnMsg(msg, length);
            return;
        }
    }
}

GGPOErrorCode Peer2PeerBackend::DoPoll(int timeout) {
    // Callbacks made during a rollback can lead back here; pumping messages or changing the
    // confirmed frame in mid-replay would disturb the state being rebuilt.
    if (mSync.InRollback()) {
        return GGPO_ERRORCODE_SUCCESS;
    }
    mPoll.Pump(timeout);
    PollEndpointEvents();
    if (mSynchronizing) {
        CheckInitialSync();
        return GGPO_ERRORCODE_SUCCESS;
    }
    // Runs after the endpoint events, so remote inputs received in this poll are taken into
    // account before the frame count is read and passed to the endpoints.
    mSync.CheckSimulation(timeout);
    const int current = mSync.GetFrameCount();
    for (const auto& endpoint : mEndpoints) {
        endpoint->SetLocalFrameNumber(current);
    }
    const int total_min_confirmed = mNumPlayers <= 2 ? Poll2Players() : PollNPlayers();
    // A negative result means some connected player has no input yet. Streaming comes before
    // SetLastConfirmedFrame because it still has to read the inputs of these frames from mSync.
    if (total_min_confirmed >= 0) {
        StreamToSpectators(total_min_confirmed);
        mSync.SetLastConfirmedFrame(total_min_confirmed);
    }
    // The largest delay any endpoint recommends wins. With no delay to recommend,
    // mNextRecommendedSleep stays put and the question is asked again on the next poll; after an
    // event, it waits out the full interval.
    if (current > mNextRecommendedSleep) {
        int interval = 0;
        for (const auto& endpoint : mEndpoints) {
            interval = std::max(interval, endpoint->RecommendFrameDelay());
        }
        if (interval > 0) {
            GGPOEvent event{};
            event.code = GGPO_EVENTCODE_TIMESYNC;
            event.u.timesync.frames_ahead = interval;
            RaiseEvent(&event);
            mNextRecommendedSleep = current + kRecommendationIntervalFrames;
        }
    }
    return GGPO_ERRORCODE_SUCCESS;
}

// Each spectator has its own cursor in mNextSpectatorFrame. One that isn't running yet is skipped
// without moving its cursor, so it later receives every frame it missed.
void Peer2PeerBackend::StreamToSpectators(int total_min_confirmed) {
    for (int s = 0; s < mNumSpectators; ++s) {
        UdpProtocol& spectator = *mSpectators[static_cast<size_t>(s)];
        if (!spectator.IsRunning()) {
            continue;
        }
        int& next = mNextSpectatorFrame[static_cast<size_t>(s)];
        while (next <= total_min_confirmed) {
            GameInput input;
            input.frame = next;
            input.size = mInputSize * mNumPlayers;
            // A frame that lacks a player's input ends the stream; the batch still goes out, so
            // the message the spectator receives carries the disconnect at once.
            if (mSync.GetConfirmedInputs(input.bits, input.size, next) != 0) {
                spectator.Disconnect();
            }
            // The cursor moves first so the test can spot the last frame of the batch. With next
            // at 7 and 9 confirmed, frames 7 and 8 are only queued and frame 9 is passed to
            // SendInput, so one send covers the batch.
            ++next;
            if (next > total_min_confirmed) {
                spectator.SendInput(input);
            } else {
                spectator.AddPendingInput(input);
            }
        }
    }
}

// The confirmed frame is the lowest last_frame among players not marked disconnected: 12 and 9
// give 9. Each running endpoint is asked only about its own player, as there is no third machine
// whose view could differ.
int Peer2PeerBackend::Poll2Players() {
    int total = kNoFrameLimit;
    for (int i = 0; i < mNumPlayers; ++i) {
        bool queue_connected = true;
        int ignore = 0;
        const UdpProtocol& endpoint = *mEndpoints[static_cast<size_t>(i)];
        if (endpoint.IsRunning()) {
            queue_connected = endpoint.GetPeerConnectStatus(i, &ignore);
        }
        const UdpMsg::connect_status& status = mLocalConnectStatus[static_cast<size_t>(i)];
        if (!status.disconnected) {
            total = std::min(total, status.last_frame);
        }
        // The total already includes this player's last frame, so it still limits the result of
        // this poll. From the next poll on, the player is marked disconnected and no longer holds
        // the others back.
        if (!queue_connected && !status.disconnected) {
            DisconnectPlayerQueue(i, total, GGPO_EVENTCODE_DISCONNECTED_REMOTE_REPORTED);
        }
    }
    return total;
}

// With more than two players, machines may have received different amounts from the same player,
// so each queue takes the minimum over all running peers and the local record. If peers report 10
// and 8 and the local record says 9, frame 8 is the newest everyone has.
int Peer2PeerBackend::PollNPlayers() {
    int total = kNoFrameLimit;
    for (int queue = 0; queue < mNumPlayers; ++queue) {
        bool queue_connected = true;
        int queue_min = kNoFrameLimit;
        for (const auto& endpoint : mEndpoints) {
            if (!endpoint->IsRunning()) {
                continue;
            }
            int last_received = -1;
            const bool connected = endpoint->GetPeerConnectStatus(queue, &last_received);
            queue_connected = queue_connected && connected;
            queue_min = std::min(queue_min, last_received);
        }
        const UdpMsg::connect_status& status = mLocalConnectStatus[static_cast<size_t>(queue)];
        if (!status.disconnected) {
            queue_min = std::min(queue_min, status.last_frame);
        }
        // A player dropped here but still connected for all running peers keeps limiting the
        // total, because those peers may yet settle on an earlier frame. The player stops counting
        // once a peer reports the disconnect.
        if (queue_connected) {
            // A player already dropped is processed again if a peer has fewer of their frames: a
            // record of 9 against a reported 8 rolls back to 8. The record then equals the
            // minimum, so the same report doesn't trigger it again.
            total = std::min(total, queue_min);
        } else if (!status.disconnected || status.last_frame > queue_min) {
            DisconnectPlayerQueue(queue, queue_min, GGPO_EVENTCODE_DISCONNECTED_REMOTE_REPORTED_N);
        }
    }
    return total;
}

// Ends a player's participation after frame syncto, the last one whose input counts. The reason
// only selects the event code given to the game.
void Peer2PeerBackend::DisconnectPlayerQueue(int queue, int syncto, GGPOEventCode reason) {
    const int frame_now = mSync.GetFrameCount();
    mEndpoints[static_cast<size_t>(queue)]->Disconnect();
    UdpMsg::connect_status& status = mLocalConnectStatus[static_cast<size_t>(queue)];
    // The record is updated before AdjustSimulation because mSync was built on the same array, and
    // the replay has to see the player as gone.
    status.disconnected = true;
    status.last_frame = syncto;
    // Frames simulated past syncto may rest on predicted input and must be redone: at frame 20
    // with syncto 17 the simulation goes back. A syncto of -1 gives no frame to return to, and one
    // equal to the current frame leaves nothing to redo.
    if (syncto >= 0 && syncto < frame_now) {
        mSync.AdjustSimulation(syncto);
    }
    GGPOHost::Print("GGPO DISCONNECT PLACE 2\n");
    GGPOEvent event{};
    event.code = reason;
    event.u.disconnected.player = ggpo_handle_from_int(queue + 1);
    RaiseEvent(&event);
    // The dropped player may have been the last one the handshake was waiting for, and
    // CheckInitialSync passes over disconnected players.
    if (mSynchronizing) {
        CheckInitialSync();
    }
}

GGPOErrorCode Peer2PeerBackend::DisconnectPlayer(GGPOPlayerHandle handle) {
    if (!IsValidHandle(handle)) {
        return GGPO_ERRORCODE_BAD_PLAYER_HANDLE;
    }
    const int queue = QueueOf(handle);
    const UdpMsg::connect_status& status = mLocalConnectStatus[static_cast<size_t>(queue)];
    // Also absorbs a late Disconnected event from an endpoint whose player was already dropped for
    // another reason, so the game isn't told twice.
    if (status.disconnected) {
        return GGPO_ERRORCODE_ALREADY_DISCONNECTED;
    }
    if (mEndpoints[static_cast<size_t>(queue)]->IsBound()) {
        DisconnectPlayerQueue(queue, status.last_frame, GGPO_EVENTCODE_DISCONNECTED_REMOTE_PLAYER);
        return GGPO_ERRORCODE_SUCCESS;
    }
    // An unbound endpoint means a local player is leaving, which ends the link to every remote
    // player. Passing the current frame as syncto avoids a rollback, since it isn't below the
    // frame count.
    const int current = mSync.GetFrameCount();
    for (int i = 0; i < mNumPlayers; ++i) {
        if (mEndpoints[static_cast<size_t>(i)]->IsBound()) {
            DisconnectPlayerQueue(i, current, GGPO_EVENTCODE_DISCONNECTED_LOCAL_REQUEST);
        }
    }
    return GGPO_ERRORCODE_SUCCESS;
}

// The structure is cleared before the endpoint fills it, so values from an earlier call don't
// survive in fields left unset.
GGPOErrorCode Peer2PeerBackend::GetNetworkStats(GGPONetworkStats* stats, GGPOPlayerHandle handle) {
    if (!IsValidHandle(handle)) {
        return GGPO_ERRORCODE_BAD_PLAYER_HANDLE;
    }
    if (stats == nullptr) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    *stats = GGPONetworkStats{};
    mEndpoints[static_cast<size_t>(QueueOf(handle))]->GetNetworkStats(stats);
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode Peer2PeerBackend::SetFrameDelay(GGPOPlayerHandle handle, int frame_delay) {
    if (!IsValidHandle(handle)) {
        return GGPO_ERRORCODE_BAD_PLAYER_HANDLE;
    }
    // The queue only keeps what its ring holds; a delay beyond the prediction window is no delay
    // a player could play with.
    mSync.SetFrameDelay(QueueOf(handle), std::clamp(frame_delay, 0, Sync::kMaxPredictionFrames));
    return GGPO_ERRORCODE_SUCCESS;
}

// The value is also kept for endpoints bound later, which receive it in AddPlayer. Spectators take
// the value in force when they are added. SetDisconnectNotifyStart follows the same pattern.
GGPOErrorCode Peer2PeerBackend::SetDisconnectTimeout(int timeout_ms) {
    mDisconnectTimeout = timeout_ms;
    for (const auto& endpoint : mEndpoints) {
        if (endpoint->IsBound()) {
            endpoint->SetDisconnectTimeout(timeout_ms);
        }
    }
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode Peer2PeerBackend::SetDisconnectNotifyStart(int timeout_ms) {
    mDisconnectNotifyStart = timeout_ms;
    for (const auto& endpoint : mEndpoints) {
        if (endpoint->IsBound()) {
            endpoint->SetDisconnectNotifyStart(timeout_ms);
        }
    }
    return GGPO_ERRORCODE_SUCCESS;
}

// Drains each endpoint completely, so every input that has arrived is in mSync before DoPoll
// checks the simulation.
void Peer2PeerBackend::PollEndpointEvents() {
    UdpProtocol::Event event;
    for (int i = 0; i < mNumPlayers; ++i) {
        UdpProtocol& endpoint = *mEndpoints[static_cast<size_t>(i)];
        while (endpoint.GetEvent(&event)) {
            OnUdpProtocolPeerEvent(event, i);
        }
    }
    for (int i = 0; i < mNumSpectators; ++i) {
        UdpProtocol& spectator = *mSpectators[static_cast<size_t>(i)];
        while (spectator.GetEvent(&event)) {
            OnUdpProtocolSpectatorEvent(event, i);
        }
    }
}

// Translates the events that players and spectators have in common. Input and Disconnected fall
// through to default because the two callers treat them differently.
void Peer2PeerBackend::OnUdpProtocolEvent(const UdpProtocol::Event& event,
                                          GGPOPlayerHandle handle) {
    GGPOEvent out{};
    switch (event.type) {
        case UdpProtocol::Event::Connected:
            out.code = GGPO_EVENTCODE_CONNECTED_TO_PEER;
            out.u.connected.player = handle;
            RaiseEvent(&out);
            break;
        case UdpProtocol::Event::Synchronizing:
            // Handshake progress restarts the spectator grace period; CheckInitialSync takes zero
            // as not started.
            mInitialSyncStart = 0;
            out.code = GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER;
            out.u.synchronizing.player = handle;
            out.u.synchronizing.count = event.synchronizing.count;
            out.u.synchronizing.total = event.synchronizing.total;
            RaiseEvent(&out);
            break;
        case UdpProtocol::Event::Synchronized:
            out.code = GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER;
            out.u.synchronized.player = handle;
            RaiseEvent(&out);
            // This may have been the last endpoint awaited, so the session can start now instead
            // of on a later poll.
            if (mSynchronizing) {
                CheckInitialSync();
            }
            break;
        case UdpProtocol::Event::NetworkInterrupted:
            out.code = GGPO_EVENTCODE_CONNECTION_INTERRUPTED;
            out.u.connection_interrupted.player = handle;
            out.u.connection_interrupted.disconnect_timeout =
                event.network_interrupted.disconnect_timeout;
            RaiseEvent(&out);
            break;
        case UdpProtocol::Event::NetworkResumed:
            out.code = GGPO_EVENTCODE_CONNECTION_RESUMED;
            out.u.connection_resumed.player = handle;
            RaiseEvent(&out);
            break;
        default:
            break;
    }
}

void Peer2PeerBackend::OnUdpProtocolPeerEvent(const UdpProtocol::Event& event, int queue) {
    OnUdpProtocolEvent(event, ggpo_handle_from_int(queue + 1));
    UdpMsg::connect_status& status = mLocalConnectStatus[static_cast<size_t>(queue)];
    switch (event.type) {
        case UdpProtocol::Event::Input:
            // Input still queued from a dropped player is ignored, as the disconnect has already
            // fixed that player's last frame.
            if (!status.disconnected) {
                // AddRemoteInput takes a non-const pointer and the frame is examined afterwards,
                // so it works on a copy of the const event.
                GameInput input = event.input;
                const int current_remote_frame = status.last_frame;
                mSync.AddRemoteInput(queue, &input);
                // A stored frame only moves forward; a refused input leaves the record as it is.
                if (input.frame != -1 && input.frame > current_remote_frame) {
                    status.last_frame = input.frame;
                }
            }
            break;
        case UdpProtocol::Event::Disconnected:
            DisconnectPlayer(ggpo_handle_from_int(queue + 1));
            break;
        default:
            break;
    }
}

// Losing a spectator affects only that endpoint: it has no queue or connect record, so no rollback
// is needed.
void Peer2PeerBackend::OnUdpProtocolSpectatorEvent(const UdpProtocol::Event& event, int index) {
    const GGPOPlayerHandle handle = ggpo_handle_from_int(kSpectatorHandleBase + index);
    OnUdpProtocolEvent(event, handle);
    if (event.type == UdpProtocol::Event::Disconnected) {
        mSpectators[static_cast<size_t>(index)]->Disconnect();
        GGPOHost::Print("GGPO DISCONNECT PLACE 1\n");
        GGPOEvent out{};
        out.code = GGPO_EVENTCODE_DISCONNECTED_SPECTATOR;
        out.u.disconnected.player = handle;
        RaiseEvent(&out);
    }
}

void Peer2PeerBackend::CheckInitialSync() {
    if (!mSynchronizing) {
        return;
    }
    // Every bound player must be running or disconnected, with no time limit here. Unbound
    // endpoints belong to local players and have no handshake to finish.
    for (int i = 0; i < mNumPlayers; ++i) {
        const UdpProtocol& endpoint = *mEndpoints[static_cast<size_t>(i)];
        if (endpoint.IsBound() && !endpoint.IsRunning() &&
            !mLocalConnectStatus[static_cast<size_t>(i)].disconnected) {
            return;
        }
    }
    const uint32_t now = GGPOHost::NowMs();
    if (mInitialSyncStart == 0) {
        mInitialSyncStart = now;
    }
    // Once the players are ready, spectators can delay the start by at most kSpectatorWaitMs. One
    // that is still synchronizing after that isn't dropped; streaming begins when it is running.
    if (mNumSpectators > 0 && now - mInitialSyncStart <= kSpectatorWaitMs) {
        for (int i = 0; i < mNumSpectators; ++i) {
            const UdpProtocol& spectator = *mSpectators[static_cast<size_t>(i)];
            if (spectator.IsBound() && !spectator.IsRunning() && !spectator.IsDisconnected()) {
                return;
            }
        }
    }
    GGPOEvent event{};
    event.code = GGPO_EVENTCODE_RUNNING;
    RaiseEvent(&event);
    // Cleared after the RUNNING event has been raised. From here on inputs are accepted and no
    // more spectators can be added.
    mSynchronizing = false;
}

}  // namespace ggpo
