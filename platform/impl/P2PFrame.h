#pragma once
// The small header our networking puts before every payload in a UDP datagram, all numbers
// big-endian:
//   0  2  magic "VT"             6  8  sender user id
//   2  1  version (2)            14 4  channel, or virtual port for socket frames
//   3  1  kind                   18 4  reliable sequence number (0: unreliable), or for an Ack
//   4  1  send type                    the next sequence number the receiver expects
//   5  1  flags                  22 2  payload length, which must equal the bytes that follow
//                                24 4  the sender node's incarnation
//                                28 4  the receiver's incarnation as the sender knows it (0: not
//                                      yet known)
// Incarnations tell a restarted process from its former self: each node draws a random one at
// start. Internal to the platform library.

#include <cstdint>

class P2PFrame final {
public:
    enum Kind : uint8_t {
        Packet = 1,
        Ack = 2,
        SocketConnect = 3,
        SocketAccept = 4,
        SocketData = 5,
        SocketClose = 6,
    };
    enum Flags : uint8_t {
        // A socket frame sent by the side that opened the connection socket (it goes to the
        // socket its listen socket accepted), not by the accepting side.
        kFromConnector = 1,
    };
    enum class Refusal {
        None,
        TooShort,
        TooLong,
        BadMagic,
        BadLength,
        BadKind,
    };

    static constexpr int kHeaderSize = 32;
    static constexpr int kMaxPayload = 8192;
    static constexpr int kMaxDatagram = kHeaderSize + kMaxPayload;

    // Writes header and payload; answers the datagram length, 0 when the payload is too large.
    int Write(uint8_t* out) const;
    // Parses `length` received bytes; `payload` then points into `data`.
    static Refusal Read(const uint8_t* data, int length, P2PFrame* frame);
    // Rewrites the receiver's incarnation in a written datagram of at least kHeaderSize bytes.
    static void SetPeerIncarnation(uint8_t* datagram, uint32_t incarnation);

    uint8_t kind = Packet;
    uint8_t send_type = 0;
    uint8_t flags = 0;
    uint64_t sender = 0;
    int32_t channel = 0;
    uint32_t sequence = 0;
    uint32_t incarnation = 0;
    uint32_t peer_incarnation = 0;
    const uint8_t* payload = nullptr;
    int length = 0;
};
