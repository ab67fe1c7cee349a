/*
 * Carries messages both ways over either the connection socket or peer packets. Init registers the
 * object with the poll loop, so each pump calls OnLoopPoll, which drains what has arrived through
 * ReadOne, parses it and passes accepted messages to the owner. SendTo and ReadOne choose the
 * route from mUseP2P, the socket handles and the kind of channel, and a packet seen on the player
 * channel changes the route of later sends.
 */
#include "Libraries/ggpo/src/source/Udp.h"

#include "Libraries/ggpo/src/source/Poll.h"
#include "platform/PlatformNetwork.h"

#include "morvane/poison_clock.h"

namespace ggpo {

void Udp::Init(int, Poll* poll, Callbacks* callbacks, bool spectator_channel) {
    mPoll = poll;
    mCallbacks = callbacks;
    mSpectatorChannel = spectator_channel;
    if (spectator_channel) {
        mUseP2P = true;
        mSocket = kNoSocket;
        mListenSocket = kNoSocket;
    }
    mPoll->RegisterLoop(this);
}

void Udp::SendTo(const uint8_t* buffer, int length, const CSteamID& destination) {
    ISteamNetworking* networking = SteamNetworking();
    if (networking == nullptr || buffer == nullptr || length <= 0) {
        return;
    }
    if (!mUseP2P && mSocket != kNoSocket) {
        networking->SendDataOnSocket(mSocket, const_cast<uint8_t*>(buffer),
                                     static_cast<uint32>(length), false);
        return;
    }
    if (mSpectatorChannel) {
        networking->SendP2PPacket(destination, buffer, static_cast<uint32>(length),
                                  k_EP2PSendReliable, kSpectatorChannel);
    } else {
        networking->SendP2PPacket(destination, buffer, static_cast<uint32>(length),
                                  k_EP2PSendUnreliableNoDelay, kPlayerChannel);
    }
}

// Either direction forgets both handles, so after switching packets off, sends still go as packets
// until SetSocket supplies a new handle.
void Udp::UseSteamP2PNetworking(bool on) {
    mUseP2P = on;
    mSocket = kNoSocket;
    mListenSocket = kNoSocket;
}

bool Udp::IsUsingSteamP2PNetworking() const {
    return mUseP2P || mSocket == kNoSocket || mListenSocket == kNoSocket;
}

// False means nothing is left to read. True with size 0 means that a read failed or brought
// nothing while more may be waiting, so OnLoopPoll skips it and asks again. Socket data is taken
// before packets.
bool Udp::ReadOne(int* size, CSteamID* from) {
    ISteamNetworking* networking = SteamNetworking();
    if (networking == nullptr) {
        return false;
    }
    uint32 available = 0;
    uint32 got = 0;
    SNetSocket_t data_socket = k_HSNetSocketInvalid;
    if (!mSpectatorChannel && mListenSocket != kNoSocket &&
        networking->IsDataAvailable(mListenSocket, &available, &data_socket)) {
        if (!networking->RetrieveDataFromSocket(data_socket, mBuffer, sizeof mBuffer, &got)) {
            *size = 0;
            return true;
        }
        int status = 0;
        uint32 ip = 0;
        uint16_t port = 0;
        if (!networking->GetSocketInfo(data_socket, from, &status, &ip, &port)) {
            *from = CSteamID();
        }
        *size = static_cast<int>(got);
        return true;
    }
    const int channel = mSpectatorChannel ? kSpectatorChannel : kPlayerChannel;
    if (!networking->IsP2PPacketAvailable(&available, channel)) {
        return false;
    }
    if (!mSpectatorChannel) {
        mUseP2P = true;
    }
    // A packet too large for the buffer is dropped by the platform; go on with the next.
    *size = networking->ReadP2PPacket(mBuffer, sizeof mBuffer, &got, from, channel)
                ? static_cast<int>(got)
                : 0;
    return true;
}

bool Udp::OnLoopPoll(void*) {
    for (;;) {
        int size = 0;
        CSteamID from;
        if (!ReadOne(&size, &from)) {
            break;
        }
        if (size <= 0) {
            continue;
        }
        // mBuffer and mMsg are reused for every packet, so the owner has to copy whatever it wants
        // to keep after OnMsg returns.
        const MsgRefusal refusal = UdpMsg::Read(mBuffer, size, &mMsg);
        mRefusals.Count(refusal);
        if (refusal == MsgRefusal::None && mCallbacks != nullptr) {
            mCallbacks->OnMsg(from, mMsg, size);
        }
    }
    return true;
}

}  // namespace ggpo
