#pragma once
// The process's one UDP socket (IPv4, non-blocking). Internal to the platform library.

#include <memory>
#include <string>

#include "platform/impl/PacketWire.h"

class UdpWire final : public PacketWire {
public:
    // Binds `bind_ip`:`port` (port 0: any free port); null with `*error` set when it cannot.
    static std::unique_ptr<UdpWire> Open(uint32_t bind_ip, uint16_t port, std::string* error);
    ~UdpWire() override;
    UdpWire(const UdpWire&) = delete;
    UdpWire& operator=(const UdpWire&) = delete;

    bool SendTo(const WireAddress& to, const uint8_t* data, int length) override;
    int ReceiveFrom(uint8_t* buffer, int capacity, WireAddress* from) override;
    WireAddress LocalAddress() const override { return mLocal; }
    bool WaitReadable(int timeout_ms) override;

private:
    UdpWire(int fd, WireAddress local) : mFd(fd), mLocal(local) {}

    int mFd;
    WireAddress mLocal;
};
