#pragma once
// Where a networking node's datagrams go and come from: the process's UDP socket, or a client of
// the in-process test hub. Non-blocking. Internal to the platform library.

#include <cstdint>

#include "platform/impl/WireAddress.h"

class PacketWire {
public:
    virtual ~PacketWire() = default;

    virtual bool SendTo(const WireAddress& to, const uint8_t* data, int length) = 0;
    // The next datagram: answers its full length (more than `capacity` when it was cut) and its
    // sender, or -1 when none waits.
    virtual int ReceiveFrom(uint8_t* buffer, int capacity, WireAddress* from) = 0;
    virtual WireAddress LocalAddress() const = 0;
    // Blocks up to `timeout_ms` until a datagram waits; true when one does.
    virtual bool WaitReadable(int timeout_ms) = 0;
};
