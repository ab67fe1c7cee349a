#pragma once
// Seeds of the ping packet target, written with the packet's own encoder: a PING, a PONG of each
// wireless state, the wrapped sequence, a packet with a ping port, and one with trailing bytes.

#include <cstdint>
#include <vector>

#include "system/Network/PingPacket.h"

namespace fuzz {

inline std::vector<std::vector<uint8_t>> PingPacketSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    const auto add = [&](PingPacket::Kind kind, int8_t sequence, float sendTimeMs, bool wireless,
                         uint16_t port, size_t extra) {
        PingPacket packet;
        packet.kind = kind;
        packet.sequence = sequence;
        packet.sendTimeMs = sendTimeMs;
        packet.wireless = wireless;
        packet.pingPort = port;
        std::vector<uint8_t> bytes(PingPacket::kBytes + extra, 0xA5);
        packet.Encode(bytes.data());
        seeds.push_back(bytes);
    };
    add(PingPacket::Kind::Ping, 0, 0.0f, false, 0, 0);
    add(PingPacket::Kind::Pong, 17, 6012.5f, false, 0, 0);
    add(PingPacket::Kind::Pong, 125, 123456.75f, true, 0, 0);
    add(PingPacket::Kind::Ping, 9, 5700.0f, false, 40123, 0);
    add(PingPacket::Kind::Pong, -1, -1.0f, true, 65535, 7);
    return seeds;
}

}  // namespace fuzz
