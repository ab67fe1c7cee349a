#pragma once
// Seeds of the peer-link packet target, written by the link's own encoder: a ping answer, a
// character-select record with a full team, an end-of-fight choice with the done and hang-up
// flags, the same packet in the other byte order, and a datagram one byte short.

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/views/manager/RemoteCharSelect2.h"

namespace fuzz {

inline std::vector<std::vector<uint8_t>> PeerLinkSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    const auto add = [&](const RemoteCharSelect2::Packet& packet) {
        std::vector<uint8_t> bytes(RemoteCharSelect2::kPacketBytes);
        RemoteCharSelect2::EncodePacket(packet, bytes.data());
        seeds.push_back(bytes);
        return bytes;
    };
    RemoteCharSelect2::Packet ping;
    ping.sequence = 2;
    ping.session = 4711;
    ping.record.status = 1;
    add(ping);
    RemoteCharSelect2::Packet select = ping;
    select.sequence = 40;
    select.ack = 38;
    select.record.selectState = 5;
    for (int m = 0; m < 3; ++m) {
        select.record.team[m].state = 8;
        select.record.team[m].characterIndex = m + 1;
        select.record.team[m].palette = 2 * m;
        select.record.team[m].assistIndex = m;
        select.record.team[m].voice = static_cast<uint8_t>(128 + m);
    }
    select.record.worldIndex = 3;
    select.record.selectDone = 1;
    add(select);
    RemoteCharSelect2::Packet end = select;
    end.record.eofChoice = 6;
    end.doneSending = true;
    end.hangUp = true;
    std::vector<uint8_t> swapped = add(end);
    // The other byte order: each 32-bit field reversed and the flag set.
    for (const int at : {0, 4, 8, 20, 132, 136}) {
        std::swap(swapped[at], swapped[at + 3]);
        std::swap(swapped[at + 1], swapped[at + 2]);
    }
    for (int m = 0; m < 3; ++m) {
        for (const int field : {0, 8, 16, 24, 28}) {
            const int at = 24 + m * 36 + field;
            std::swap(swapped[at], swapped[at + 3]);
            std::swap(swapped[at + 1], swapped[at + 2]);
        }
    }
    swapped[12] = 1;
    seeds.push_back(swapped);
    std::vector<uint8_t> shortBytes = seeds[0];
    shortBytes.pop_back();
    seeds.push_back(shortBytes);
    return seeds;
}

}  // namespace fuzz
