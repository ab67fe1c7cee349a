// The ping channel's receive path over arbitrary datagrams: the packet decoder and a ping state
// taking what it decodes. A datagram shorter than a packet is refused; a decoded packet encodes
// back to the same fields; a ping state never records a round trip from a packet that matches
// no PING it sent, and its figures stay in range.

#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "system/Network/PingHelper_STEAM.h"
#include "system/Network/PingPacket.h"
#include "system/Network/PingTransport.h"

namespace {

class NoTransport final : public PingTransport {
public:
    void Send(uint64_t, const PingPacket&, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PingPacket packet;
    const bool decoded = PingPacket::Decode(data, size, &packet);
    FUZZ_CHECK(!decoded || size >= PingPacket::kBytes);
    if (!decoded) {
        return 0;
    }
    uint8_t bytes[PingPacket::kBytes];
    packet.Encode(bytes);
    PingPacket again;
    FUZZ_CHECK(PingPacket::Decode(bytes, sizeof bytes, &again));
    FUZZ_CHECK(again.kind == packet.kind && again.sequence == packet.sequence &&
               again.wireless == packet.wireless && again.pingPort == packet.pingPort);
    FUZZ_CHECK(std::memcmp(&again.sendTimeMs, &packet.sendTimeMs, sizeof packet.sendTimeMs) == 0);

    // A fresh state has sent nothing: whatever arrives changes none of its figures.
    PingHelper_STEAM ping;
    ping.ProcessPongPacket(packet, static_cast<double>(packet.sendTimeMs));
    NoTransport transport;
    ping.Update(1, false, &transport);
    FUZZ_CHECK(ping.GetLastPingTime() == -1 && ping.GetAveragePingTime() == 0 &&
               ping.GetJitter() == 0 && !ping.IsWifi());
    return 0;
}
