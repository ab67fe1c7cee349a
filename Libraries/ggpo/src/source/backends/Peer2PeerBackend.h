#pragma once
// The session of a player in an online match: the sync layer, one endpoint per remote player and
// per spectator, the players' and the spectators' transports and the poll loop. It turns endpoint
// events into game events, decides from every player's confirmation state which frames are final,
// streams final frames to spectators, notices and spreads disconnects, holds the game until every
// endpoint is synchronized and asks the game to slow down when it runs ahead.
//
// Spectators: the poll loop has 16 places; the two transports and every remote player's endpoint
// are reserved first, so a two-player session admits 13 spectators (SpectatorLimit), never one
// that would find no place.

#include <array>
#include <memory>
#include <vector>

#include "Libraries/ggpo/src/source/GGPOSession.h"
#include "Libraries/ggpo/src/source/Poll.h"
#include "Libraries/ggpo/src/source/Sync.h"
#include "Libraries/ggpo/src/source/Udp.h"
#include "Libraries/ggpo/src/source/UdpMsg.h"
#include "Libraries/ggpo/src/source/UdpProtocol.h"

namespace ggpo {

class Peer2PeerBackend final : public GGPOSession, public IPollSink, public Udp::Callbacks {
public:
    static constexpr int kMaxSpectators = 32;
    static constexpr int kMaxPlayers = UdpMsg::kMaxPlayers;
    static constexpr int kConnectStatusRecords = 36;
    static constexpr int kRecommendationIntervalFrames = 80;
    static constexpr uint32_t kSpectatorWaitMs = 20000;
    static constexpr int kDefaultDisconnectTimeoutMs = 5000;
    static constexpr int kDefaultDisconnectNotifyStartMs = 750;

    // Whether a session with these sizes can run: 1..4 players whose inputs fit 48 bytes.
    static bool CanStart(int num_players, int input_size);
    // How many spectators a session of `num_players` admits.
    static int SpectatorLimit(int num_players);

    Peer2PeerBackend(const GGPOSessionCallbacks& callbacks, const char* game, int local_port,
                     int num_players, int input_size, uint32_t listen_socket);
    ~Peer2PeerBackend() override;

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
    int GetCurrentFrame() const override { return mSync.GetFrameCount(); }
    int GetLastConfirmedFrame() const override { return mSync.GetLastConfirmedFrame(); }
    bool GetIsRollback() const override { return mSync.InRollback(); }
    void UseSteamP2PNetworking(bool on) override { mUdp.UseSteamP2PNetworking(on); }
    bool IsUsingSteamP2PNetworking() const override { return mUdp.IsUsingSteamP2PNetworking(); }

    void OnMsg(const CSteamID& from, const UdpMsg& msg, int length) override;

    // Diagnostics for tests: the endpoint of player `number` (1-based) or of spectator `index`.
    const UdpProtocol* PlayerEndpoint(int number) const;
    const UdpProtocol* SpectatorEndpoint(int index) const;
    const Udp& PlayerTransport() const { return mUdp; }

private:
    bool IsValidHandle(GGPOPlayerHandle handle) const;
    int QueueOf(GGPOPlayerHandle handle) const;
    void PollEndpointEvents();
    void OnUdpProtocolEvent(const UdpProtocol::Event& event, GGPOPlayerHandle handle);
    void OnUdpProtocolPeerEvent(const UdpProtocol::Event& event, int queue);
    void OnUdpProtocolSpectatorEvent(const UdpProtocol::Event& event, int index);
    int Poll2Players();
    int PollNPlayers();
    void StreamToSpectators(int total_min_confirmed);
    void DisconnectPlayerQueue(int queue, int syncto, GGPOEventCode reason);
    void CheckInitialSync();
    void RaiseEvent(GGPOEvent* event);

    GGPOSessionCallbacks mCallbacks;
    // Before the sync layer, which keeps a pointer to it.
    std::array<UdpMsg::connect_status, kConnectStatusRecords> mLocalConnectStatus{};
    Poll mPoll;
    Sync mSync;
    Udp mUdp;
    Udp mSpectatorUdp;
    std::vector<std::unique_ptr<UdpProtocol>> mEndpoints;
    std::array<std::unique_ptr<UdpProtocol>, kMaxSpectators> mSpectators;
    int mNumSpectators = 0;
    int mInputSize;
    int mNumPlayers;
    bool mSynchronizing = true;
    int mNextRecommendedSleep = 0;
    std::array<int, kMaxSpectators> mNextSpectatorFrame{};
    int mDisconnectTimeout = kDefaultDisconnectTimeoutMs;
    int mDisconnectNotifyStart = kDefaultDisconnectNotifyStartMs;
    uint32_t mInitialSyncStart = 0;
};

}  // namespace ggpo
