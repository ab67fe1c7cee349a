#pragma once
// Where ping packets go: the user manager hands its ping states the transport that reaches a user
// (the platform's peer-to-peer channel 0, or the ping service's own socket). Send results are not
// looked at: a lost packet is a failed ping. Called on the main thread.

#include <cstdint>

struct PingPacket;

class PingTransport {
public:
    virtual void Send(uint64_t target, const PingPacket& packet, bool reliable) = 0;

protected:
    ~PingTransport() = default;
};
