#pragma once
// The session of a machine that watches a match: it synchronizes with one of the players (the
// host), receives both players' confirmed inputs of every frame on the spectator channel and hands
// them to the game one frame per SyncInput, never predicting and never rolling back. It waits
// until the host has sent 60 frames before the first one plays; a host that leaves is reported
// only when the game asks for a frame that never came, so every received frame is still shown,
// and only once, however often the game asks again.

#include <array>

#include "Libraries/ggpo/src/source/GGPOSession.h"
#include "Libraries/ggpo/src/source/GameInput.h"
#include "Libraries/ggpo/src/source/Poll.h"
#include "Libraries/ggpo/src/source/Udp.h"
#include "Libraries/ggpo/src/source/UdpMsg.h"
#include "Libraries/ggpo/src/source/UdpProtocol.h"

namespace ggpo {

class SpectatorBackend final : public GGPOSession, public IPollSink, public Udp::Callbacks {
public:
    static constexpr int kInputRing = 2048;
    static constexpr int kBufferingFrames = 60;  // DEFAULT_SPECTATOR_BUFFERING_DELAY

    SpectatorBackend(const GGPOSessionCallbacks& callbacks, const char* game, int local_port,
                     int num_players, int input_size, const char* host_address, int host_port,
                     int virtual_port, uint32_t socket);

    GGPOErrorCode DoPoll(int timeout) override;
    GGPOErrorCode AddPlayer(const GGPOPlayer* player, GGPOPlayerHandle* handle) override;
    GGPOErrorCode AddLocalInput(GGPOPlayerHandle handle, const void* values, int size) override;
    GGPOErrorCode SyncInput(void* values, int size, int* disconnect_flags) override;
    GGPOErrorCode IncrementFrame() override;
    GGPOErrorCode DisconnectPlayer(GGPOPlayerHandle handle) override;
    GGPOErrorCode GetNetworkStats(GGPONetworkStats* stats, GGPOPlayerHandle handle) override;
    GGPOErrorCode SetFrameDelay(GGPOPlayerHandle handle, int frame_delay) override;
    GGPOErrorCode SetDisconnectTimeout(int timeout_ms) override;
    GGPOErrorCode SetDisconnectNotifyStart(int timeout_ms) override;

    void OnMsg(const CSteamID& from, const UdpMsg& msg, int length) override;

    const UdpProtocol& Host() const { return mHost; }

private:
    void PollHostEvents();
    void RaisePlayerZero(GGPOEventCode code);
    // Logs which disconnect path (3..6) noticed the loss and raises `code`, the first time only.
    void ReportDisconnect(int pathNumber, GGPOEventCode code);

    GGPOSessionCallbacks mCallbacks;
    Poll mPoll;
    Udp mUdp;
    UdpProtocol mHost;
    std::array<UdpMsg::connect_status, UdpMsg::kMaxPlayers> mHostConnectStatus;
    bool mSynchronizing = true;
    int mInputSize;
    int mNumPlayers;
    int mNextInputToSend = 0;
    std::array<GameInput, kInputRing> mInputs;
    int mDisconnectTimeout = 5000;
    int mDisconnectNotifyStart = 750;
    bool mDisconnectQueued = false;
    bool mDisconnectReported = false;
    bool mNetworkInterrupted = false;
    bool mInterruptReported = false;
    int mInterruptTimeout = 0;
};

}  // namespace ggpo
