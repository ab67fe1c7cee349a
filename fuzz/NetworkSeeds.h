#pragma once
// Seeds of the networking fuzz targets (the platform's receive path, the protocol endpoint, the
// settings), made with the platform's own frame writer where there is a format. Each function
// answers the seed inputs of one target; the seed writer stores them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/impl/P2PFrame.h"

namespace fuzz {

using SeedBytes = std::vector<uint8_t>;

// The peer the receive-path target knows, and the node it feeds.
constexpr uint64_t kP2PSelf = 76561197960265729ull;
constexpr uint64_t kP2PPeer = 76561197960265730ull;

// One datagram of the receive-path target's input: from the peer's address, written as is.
inline void AddDatagram(SeedBytes* out, const P2PFrame& frame, uint8_t clock_steps) {
    SeedBytes datagram(static_cast<size_t>(P2PFrame::kHeaderSize + frame.length));
    const int size = frame.Write(datagram.data());
    out->push_back(static_cast<uint8_t>(clock_steps << 2));
    out->push_back(static_cast<uint8_t>(size >> 8));
    out->push_back(static_cast<uint8_t>(size));
    out->insert(out->end(), datagram.begin(), datagram.begin() + size);
}

inline P2PFrame PeerFrame(uint8_t kind, int channel, uint32_t sequence, const char* payload) {
    P2PFrame frame;
    frame.kind = kind;
    frame.sender = kP2PPeer;
    frame.channel = channel;
    frame.sequence = sequence;
    frame.incarnation = 1;
    frame.payload = reinterpret_cast<const uint8_t*>(payload);
    frame.length = static_cast<int>(std::char_traits<char>::length(payload));
    return frame;
}

inline std::vector<SeedBytes> P2PReceiveSeeds() {
    SeedBytes packets;
    AddDatagram(&packets, PeerFrame(P2PFrame::Packet, 1, 0, "unreliable"), 1);
    AddDatagram(&packets, PeerFrame(P2PFrame::Packet, 999, 2, "early"), 1);
    AddDatagram(&packets, PeerFrame(P2PFrame::Packet, 999, 1, "first"), 1);
    AddDatagram(&packets, PeerFrame(P2PFrame::Packet, 999, 1, "again"), 20);
    P2PFrame ack = PeerFrame(P2PFrame::Ack, 0, 2, "");
    AddDatagram(&packets, ack, 1);

    SeedBytes sockets;
    P2PFrame connect = PeerFrame(P2PFrame::SocketConnect, 2, 1, "");
    connect.flags = P2PFrame::kFromConnector;
    AddDatagram(&sockets, connect, 1);
    P2PFrame data = PeerFrame(P2PFrame::SocketData, 2, 2, "to the listen socket");
    data.flags = P2PFrame::kFromConnector;
    AddDatagram(&sockets, data, 1);
    AddDatagram(&sockets, PeerFrame(P2PFrame::SocketAccept, 3, 3, ""), 1);
    AddDatagram(&sockets, PeerFrame(P2PFrame::SocketData, 3, 4, "to the connection"), 1);
    AddDatagram(&sockets, PeerFrame(P2PFrame::SocketClose, 3, 5, ""), 1);
    // The peer restarts: a later incarnation starts its streams over.
    P2PFrame restarted = PeerFrame(P2PFrame::Packet, 1, 1, "new self");
    restarted.incarnation = 2;
    AddDatagram(&sockets, restarted, 200);
    return {packets, sockets};
}

// Programs of the protocol endpoint target (see fuzz/ggpo/udp_protocol.cpp): the role, then
// steps, each an operation byte (its value mod 10 picks it) and its arguments.
inline std::vector<SeedBytes> UdpProtocolSeeds() {
    const SeedBytes poll = {0, 20};
    const SeedBytes handshake = {1, 1, 1, 1, 1};          // five replies to its requests
    const SeedBytes peer_inputs = {23, 1, 0, 2, 1, 0};    // two new frames, from the next
    const SeedBytes local_input = {7, 3, 1};              // sent at once
    const SeedBytes queued_input = {8, 3, 0};             // queued only
    const SeedBytes ack = {36};                           // acknowledges what the peer has
    const SeedBytes report = {25, 2, 0, 16, 0, 0, 0, 0};  // quality report
    const SeedBytes leave = {9};
    std::vector<SeedBytes> seeds;
    for (uint8_t role = 0; role < 3; ++role) {
        SeedBytes program = {role};
        for (const SeedBytes& step :
             {poll, handshake, poll, local_input, peer_inputs, queued_input, local_input, poll, ack,
              report, peer_inputs, poll, leave, poll}) {
            program.insert(program.end(), step.begin(), step.end());
        }
        seeds.push_back(program);
    }
    // One good reply, then silence until the endpoint gives up on the handshake.
    SeedBytes silent = {0, 1};
    for (int i = 0; i < 64; ++i) {
        silent.insert(silent.end(), {0xF0, 0xFF});
    }
    seeds.push_back(silent);
    return seeds;
}

// Settings target inputs: the setting's number, then its text.
inline std::vector<SeedBytes> SettingsSeeds() {
    const std::vector<std::pair<uint8_t, std::string>> values = {
        {0, "4242"},
        {0, "76561197960287930"},
        {0, "0x10"},
        {1, "192.168.1.20"},
        {1, "0.0.0.0"},
        {1, "localhost"},
        {2, "27015"},
        {2, "65536"},
        {3, "de"},
        {4, "fr_FR.UTF-8,en-GB,de,fr"},
        {4, "C.UTF-8,,x"},
        {5, "76561197960287930"},
        {5, "0x110000100000001"},
    };
    std::vector<SeedBytes> seeds;
    for (const auto& [setting, text] : values) {
        SeedBytes seed = {setting};
        seed.insert(seed.end(), text.begin(), text.end());
        seeds.push_back(seed);
    }
    return seeds;
}

}  // namespace fuzz
