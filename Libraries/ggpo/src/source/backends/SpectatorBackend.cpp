/*
 * Feeds a game the confirmed inputs that another machine streams to it. DoPoll moves network
 * traffic into endpoint events, and PollHostEvents turns those into ring entries, game events or
 * flags. SyncInput, called at the game's own pace, hands out one ring entry per successful call
 * and compares its frame number with the next one due to tell a ready frame from a late or
 * overwritten one. Loss and interruption are only flagged while polling; SyncInput raises them
 * once it has no frame to give.
 */
#include "Libraries/ggpo/src/source/backends/SpectatorBackend.h"

#include <cstring>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/PlayerAddress.h"
#include "Libraries/ggpo/src/source/SessionEvent.h"

#include "morvane/poison_clock.h"

namespace ggpo {

// The transport is initialized before the endpoint that receives a pointer to it, and the endpoint
// is configured before Synchronize starts the handshake. The start_game hook runs before the
// constructor returns.
SpectatorBackend::SpectatorBackend(const GGPOSessionCallbacks& callbacks, const char* game,
                                   int local_port, int num_players, int input_size,
                                   const char* host_address, int, int, uint32_t socket)
    : mCallbacks(callbacks), mInputSize(input_size), mNumPlayers(num_players) {
    for (UdpMsg::connect_status& status : mHostConnectStatus) {
        status = UdpMsg::connect_status{false, -1};
    }
    // Frame -1 marks a slot as never filled: SyncInput finds it older than any frame due, even
    // frame 0, and treats the input as not yet there.
    for (GameInput& input : mInputs) {
        input.frame = -1;
    }
    mUdp.Init(local_port, &mPoll, this, true);
    // One endpoint input carries the bytes of all players for a frame, so 2 players with 4 bytes
    // each make an input of 8.
    mHost.Init(&mUdp, &mPoll, 0, ParseUserIdText(host_address), socket, mHostConnectStatus.data(),
               input_size * num_players);
    mHost.SetReceiveOnly(true);
    mHost.SetDisconnectTimeout(mDisconnectTimeout);
    mHost.SetDisconnectNotifyStart(mDisconnectNotifyStart);
    mHost.Synchronize();
    if (mCallbacks.start_game != nullptr) {
        mCallbacks.start_game(game != nullptr ? game : "");
    }
}

void SpectatorBackend::RaisePlayerZero(GGPOEventCode code) {
    GGPOEvent event{};
    event.code = code;
    event.u.connected.player = ggpo_handle_from_int(0);
    SendSessionEvent(mCallbacks, &event);
}

void SpectatorBackend::ReportDisconnect(int pathNumber, GGPOEventCode code) {
    // The game keeps asking for frames after the host is gone; it hears of the loss once, by the
    // first path that noticed it.
    if (mDisconnectReported) {
        return;
    }
    mDisconnectReported = true;
    GGPOHost::Print("GGPO DISCONNECT PLACE %d\n", pathNumber);
    RaisePlayerZero(code);
}

// Pumping first lets messages that reach OnMsg during this call be drained as events in the same
// call.
GGPOErrorCode SpectatorBackend::DoPoll(int timeout) {
    mPoll.Pump(timeout);
    PollHostEvents();
    return GGPO_ERRORCODE_SUCCESS;
}

void SpectatorBackend::PollHostEvents() {
    UdpProtocol::Event event;
    while (mHost.GetEvent(&event)) {
        switch (event.type) {
            case UdpProtocol::Event::Connected:
                RaisePlayerZero(GGPO_EVENTCODE_CONNECTED_TO_PEER);
                break;
            case UdpProtocol::Event::Synchronizing: {
                GGPOEvent out{};
                out.code = GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER;
                out.u.synchronizing.player = ggpo_handle_from_int(0);
                out.u.synchronizing.count = event.synchronizing.count;
                out.u.synchronizing.total = event.synchronizing.total;
                SendSessionEvent(mCallbacks, &out);
                break;
            }
            case UdpProtocol::Event::Synchronized:
                if (mSynchronizing) {
                    RaisePlayerZero(GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER);
                    mSynchronizing = false;
                }
                break;
            case UdpProtocol::Event::Input: {
                const GameInput& input = event.input;
                mHost.SetLocalFrameNumber(input.frame);
                mHost.SendInputAck();
                // A negative frame would give a negative remainder and an index far outside the
                // ring. Otherwise frame 2050 lands in slot 2 and replaces frame 2, whether or not
                // it was played.
                if (input.frame >= 0) {
                    mInputs[static_cast<size_t>(input.frame % kInputRing)] = input;
                }
                break;
            }
            // The loss is only noted here; SyncInput later picks the event code by the stage it
            // has reached: handshake, first buffering or playback.
            case UdpProtocol::Event::Disconnected:
                mDisconnectQueued = true;
                mHost.Disconnect();
                break;
            case UdpProtocol::Event::NetworkInterrupted:
                mNetworkInterrupted = true;
                break;
            case UdpProtocol::Event::NetworkResumed:
                mNetworkInterrupted = false;
                // Resumption is announced only if the game was told of the interruption, which
                // keeps the two events paired. An outage bridged by buffered frames passes without
                // either.
                if (mInterruptReported) {
                    RaisePlayerZero(GGPO_EVENTCODE_CONNECTION_RESUMED);
                    mInterruptReported = false;
                }
                break;
            default:
                break;
        }
    }
}

// Three gates are passed in order: the handshake, the initial buffer and the slot of the frame
// due. mNextInputToSend moves only just before success, so a refused call leaves the same frame
// due.
GGPOErrorCode SpectatorBackend::SyncInput(void* values, int size, int* disconnect_flags) {
    if (mSynchronizing) {
        if (mDisconnectQueued) {
            ReportDisconnect(3, GGPO_EVENTCODE_DISCONNECTED_WHILE_SYNCING);
        }
        return GGPO_ERRORCODE_NOT_SYNCHRONIZED;
    }
    if (mNextInputToSend == 0) {
        // The test is on the frame number, so playback can start once frame 60 has arrived, not
        // 59. It applies only until the first frame is handed out; later shortages show up in the
        // slot check below.
        if (mHost.GetLastReceivedFrame() < kBufferingFrames) {
            if (mDisconnectQueued) {
                ReportDisconnect(4, GGPO_EVENTCODE_DISCONNECTED_WHILE_BUFFERING);
            }
            return GGPO_ERRORCODE_NOT_SYNCHRONIZED;
        }
        GGPOEvent running{};
        running.code = GGPO_EVENTCODE_RUNNING;
        SendSessionEvent(mCallbacks, &running);
    }
    const GameInput& input = mInputs[static_cast<size_t>(mNextInputToSend % kInputRing)];
    // An older number means the slot has not been refilled: with frame 2050 due, slot 2 still
    // holds frame 2.
    if (input.frame < mNextInputToSend) {
        if (mDisconnectQueued) {
            ReportDisconnect(5, GGPO_EVENTCODE_DISCONNECTED_AFTER_LAST_FRAME);
            return GGPO_ERRORCODE_PREDICTION_THRESHOLD;
        }
        if (mNetworkInterrupted && !mInterruptReported) {
            GGPOEvent event{};
            event.code = GGPO_EVENTCODE_CONNECTION_INTERRUPTED;
            event.u.connection_interrupted.player = ggpo_handle_from_int(0);
            event.u.connection_interrupted.disconnect_timeout = mInterruptTimeout;
            SendSessionEvent(mCallbacks, &event);
            mInterruptReported = true;
        }
        return GGPO_ERRORCODE_PREDICTION_THRESHOLD;
    }
    // A newer number means the frame due was overwritten: with frame 5 due, slot 5 holding frame
    // 2053 puts the game a whole ring behind. The missing input cannot be rebuilt, so the stream
    // ends here.
    if (input.frame > mNextInputToSend) {
        mHost.Disconnect();
        ReportDisconnect(6, GGPO_EVENTCODE_DISCONNECTED_STREAM_GAP);
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    const int bytes = mInputSize * mNumPlayers;
    if (values == nullptr || size < bytes) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    std::memcpy(values, input.bits, static_cast<size_t>(bytes));
    if (disconnect_flags != nullptr) {
        *disconnect_flags = 0;
    }
    ++mNextInputToSend;
    return GGPO_ERRORCODE_SUCCESS;
}

// The frame position already advanced in SyncInput, so only a poll without waiting is left to do.
GGPOErrorCode SpectatorBackend::IncrementFrame() {
    return DoPoll(0);
}

void SpectatorBackend::OnMsg(const CSteamID& from, const UdpMsg& msg, int length) {
    if (mHost.HandlesMsg(from)) {
        mHost.OnMsg(msg, length);
    }
}

GGPOErrorCode SpectatorBackend::AddPlayer(const GGPOPlayer*, GGPOPlayerHandle*) {
    return GGPO_ERRORCODE_NOT_SUPPORTED;
}

// Input is accepted and dropped, so a game loop that submits local input every frame needs no
// special case for watching.
GGPOErrorCode SpectatorBackend::AddLocalInput(GGPOPlayerHandle, const void*, int) {
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode SpectatorBackend::DisconnectPlayer(GGPOPlayerHandle) {
    return GGPO_ERRORCODE_NOT_SUPPORTED;
}

GGPOErrorCode SpectatorBackend::GetNetworkStats(GGPONetworkStats*, GGPOPlayerHandle) {
    return GGPO_ERRORCODE_NOT_SUPPORTED;
}

GGPOErrorCode SpectatorBackend::SetFrameDelay(GGPOPlayerHandle, int) {
    return GGPO_ERRORCODE_NOT_SUPPORTED;
}

GGPOErrorCode SpectatorBackend::SetDisconnectTimeout(int timeout_ms) {
    mDisconnectTimeout = timeout_ms;
    mHost.SetDisconnectTimeout(timeout_ms);
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode SpectatorBackend::SetDisconnectNotifyStart(int timeout_ms) {
    mDisconnectNotifyStart = timeout_ms;
    mHost.SetDisconnectNotifyStart(timeout_ms);
    return GGPO_ERRORCODE_SUCCESS;
}

}  // namespace ggpo
