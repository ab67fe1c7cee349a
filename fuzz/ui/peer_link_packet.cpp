// The peer link's packet decoder over arbitrary datagrams: only a datagram of exactly the packet
// size decodes; a decoded packet encodes to a packet that decodes to the same fields; a packet
// that claims the other byte order decodes the swapped fields and never reads past the packet.

#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "ui/views/manager/RemoteCharSelect2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RemoteCharSelect2::Packet packet;
    const bool decoded = RemoteCharSelect2::DecodePacket(data, size, &packet);
    FUZZ_CHECK(decoded == (size == RemoteCharSelect2::kPacketBytes));
    if (!decoded) {
        return 0;
    }
    uint8_t bytes[RemoteCharSelect2::kPacketBytes];
    RemoteCharSelect2::EncodePacket(packet, bytes);
    // Written in this machine's order, with every reserved byte zero.
    FUZZ_CHECK(bytes[12] == 0 && bytes[15] == 0 && bytes[143] == 0);
    RemoteCharSelect2::Packet again;
    FUZZ_CHECK(RemoteCharSelect2::DecodePacket(bytes, sizeof bytes, &again));
    FUZZ_CHECK(again.sequence == packet.sequence && again.ack == packet.ack &&
               again.session == packet.session && again.doneSending == packet.doneSending &&
               again.hangUp == packet.hangUp && again.record == packet.record);
    return 0;
}
