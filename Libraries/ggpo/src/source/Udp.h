#pragma once
// Moves session messages between this machine and other platform users through the platform's
// networking. Player traffic goes over the connection socket the peer link opened while the
// transport has both socket handles and has not been switched, and as unreliable packets on
// channel 1 otherwise; receiving any packet on channel 1 switches the transport to packets for
// good. Spectator traffic always goes as reliable packets on channel 999. Everything received is
// checked (UdpMsg::Read) before the owner sees it; refusals are counted. Session thread only.

#include <cstdint>

#include "Libraries/ggpo/src/source/IPollSink.h"
#include "Libraries/ggpo/src/source/MsgRefusals.h"
#include "Libraries/ggpo/src/source/UdpMsg.h"
#include "platform/SteamTypes.h"

namespace ggpo {

class Poll;

class Udp final : public IPollSink {
public:
    static constexpr uint32_t kNoSocket = 0xFFFFFFFF;
    static constexpr int kPlayerChannel = 1;
    static constexpr int kSpectatorChannel = 999;
    static constexpr int kReadCapacity = 4096;

    class Callbacks {
    public:
        // One message that passed its checks; `length` is the number of bytes that arrived.
        virtual void OnMsg(const CSteamID& from, const UdpMsg& msg, int length) = 0;

    protected:
        ~Callbacks() = default;
    };

    Udp() = default;
    Udp(const Udp&) = delete;
    Udp& operator=(const Udp&) = delete;

    // Registers as a loop sink; a spectator transport starts on packets without socket handles.
    // The port serves diagnostics only.
    void Init(int port, Poll* poll, Callbacks* callbacks, bool spectator_channel);
    void SetSocket(uint32_t socket) { mSocket = socket; }
    void SetListenSocket(uint32_t listen_socket) { mListenSocket = listen_socket; }
    // Sends `length` bytes of a written message; a failed send is ignored.
    void SendTo(const uint8_t* buffer, int length, const CSteamID& destination);
    void UseSteamP2PNetworking(bool on);
    bool IsUsingSteamP2PNetworking() const;
    const MsgRefusals& Refusals() const { return mRefusals; }

    bool OnLoopPoll(void* cookie) override;

private:
    bool ReadOne(int* size, CSteamID* from);

    uint32_t mSocket = kNoSocket;
    uint32_t mListenSocket = kNoSocket;
    bool mUseP2P = false;
    bool mSpectatorChannel = false;
    Callbacks* mCallbacks = nullptr;
    Poll* mPoll = nullptr;
    MsgRefusals mRefusals;
    uint8_t mBuffer[kReadCapacity] = {};
    UdpMsg mMsg;
};

}  // namespace ggpo
