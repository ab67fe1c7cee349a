#pragma once
// A wire that hands everything to the in-process hub under its own address. Internal to the
// platform library.

#include "platform/impl/PacketWire.h"

class PacketHub;

class HubWire final : public PacketWire {
public:
    HubWire(PacketHub* hub, WireAddress local) : mHub(hub), mLocal(local) {}

    bool SendTo(const WireAddress& to, const uint8_t* data, int length) override;
    int ReceiveFrom(uint8_t* buffer, int capacity, WireAddress* from) override;
    WireAddress LocalAddress() const override { return mLocal; }
    // The hub's time only moves with the test's clock, so there is nothing to wait for: answers
    // whether a datagram is due now.
    bool WaitReadable(int timeout_ms) override;

private:
    PacketHub* mHub;
    WireAddress mLocal;
};
