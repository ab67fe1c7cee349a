/*
 * Converts a ping packet to and from its fixed wire layout byte by byte, so the result depends on
 * neither struct padding nor host byte order.
 */
#include "system/Network/PingPacket.h"

#include <cstring>

namespace {

constexpr uint8_t kPingTag[5] = {'P', 'I', 'N', 'G', 0};
constexpr uint8_t kPongTag[5] = {'P', 'O', 'N', 'G', 0};
constexpr size_t kSequenceAt = 5;
constexpr size_t kPortAt = 6;
constexpr size_t kSendTimeAt = 8;
constexpr size_t kWirelessAt = 12;

}  // namespace

void PingPacket::Encode(uint8_t out[kBytes]) const {
    std::memset(out, 0, kBytes);
    std::memcpy(out, kind == Kind::Ping ? kPingTag : kPongTag, sizeof kPingTag);
    out[kSequenceAt] = static_cast<uint8_t>(sequence);
    uint32_t bits = 0;
    std::memcpy(&bits, &sendTimeMs, sizeof bits);
    // Lowest byte first: a port of 0x1F90 likewise travels as 0x90, 0x1F. Decode shifts the bytes
    // back in the same order, so both must change together.
    for (size_t i = 0; i < 4; ++i) {
        out[kSendTimeAt + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    out[kPortAt] = static_cast<uint8_t>(pingPort);
    out[kPortAt + 1] = static_cast<uint8_t>(pingPort >> 8);
    out[kWirelessAt] = wireless ? 1 : 0;
}

bool PingPacket::Decode(const uint8_t* data, size_t size, PingPacket* packet) {
    if (data == nullptr || size < kBytes) {
        return false;
    }
    Kind kind = Kind::Ping;
    // The tag is settled before anything is written to the caller's packet, which is why a refused
    // datagram leaves it untouched.
    if (std::memcmp(data, kPingTag, sizeof kPingTag) == 0) {
        kind = Kind::Ping;
    } else if (std::memcmp(data, kPongTag, sizeof kPongTag) == 0) {
        kind = Kind::Pong;
    } else {
        return false;
    }
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) {
        bits |= uint32_t{data[kSendTimeAt + i]} << (8 * i);
    }
    packet->kind = kind;
    // The cast restores the sign: byte 0xFF becomes sequence -1.
    packet->sequence = static_cast<int8_t>(data[kSequenceAt]);
    std::memcpy(&packet->sendTimeMs, &bits, sizeof bits);
    packet->wireless = data[kWirelessAt] != 0;
    packet->pingPort = static_cast<uint16_t>(data[kPortAt] | (data[kPortAt + 1] << 8));
    return true;
}
