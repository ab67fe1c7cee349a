#pragma once
// The wire message of a rollback session: a 7-byte header (checksum, sender magic, sequence
// number, type) and a body by type, every multi-byte field big-endian, no padding. A message is
// built here in memory and turned into bytes by Write; Read checks what arrived before anything
// trusts it: the size comes from the message's content but must lie within the bytes that arrived,
// the Input field stays within 4096 bytes and 48-byte inputs, and the checksum must match.

#include <cstdint>

#include "Libraries/ggpo/src/source/MsgRefusals.h"

namespace ggpo {

class UdpMsg final {
public:
    enum MsgType : uint8_t {
        Invalid = 0,
        SyncRequest = 1,
        SyncReply = 2,
        Input = 3,
        QualityReport = 4,
        QualityReply = 5,
        KeepAlive = 6,
        InputAck = 7,
    };

    static constexpr int kHeaderSize = 7;
    static constexpr int kInputHeaderSize = 39;
    static constexpr int kMaxBitsBytes = 4096;
    static constexpr int kMaxBits = kMaxBitsBytes * 8;
    static constexpr int kMaxSize = kInputHeaderSize + kMaxBitsBytes;
    static constexpr int kMaxPlayers = 4;  // connect records carried in an Input message

    // One player as a session sees it; also kept in memory by the back ends.
    struct connect_status {
        bool disconnected = false;
        int32_t last_frame = -1;  // -1: nothing known
    };

    struct InputBody {
        connect_status peer_connect_status[kMaxPlayers];
        int32_t start_frame = 0;  // frame of the first coded input, 0 when none
        bool disconnect_requested = false;
        int32_t ack_frame = 0;
        uint16_t num_bits = 0;
        uint8_t input_size = 0;  // bytes per coded input, 0 when none
        uint8_t bits[kMaxBitsBytes] = {};
    };

    explicit UdpMsg(uint8_t message_type = Invalid) : type(message_type) {}

    // The size of this message on the wire, from its type (and num_bits for Input); unknown
    // types count as the 7-byte header.
    int PacketSize() const;
    // Writes the wire form with its checksum into `out`; answers the size written, or 0 (nothing
    // written) when `capacity` is too small or num_bits exceeds the field.
    int Write(uint8_t* out, int capacity) const;
    // Parses `length` received bytes into `msg`; anything but None means the message must be
    // dropped (and `msg` is not to be used).
    static MsgRefusal Read(const uint8_t* data, int length, UdpMsg* msg);
    // The blocked Fletcher-16 of bytes 2 .. size - 1.
    static uint16_t Checksum(const uint8_t* data, int size);

    uint16_t magic = 0;
    uint16_t sequence_number = 0;
    uint8_t type = Invalid;

    struct {
        uint32_t random_request = 0;
    } sync_request;
    struct {
        uint32_t random_reply = 0;
    } sync_reply;
    struct {
        int8_t frame_advantage = 0;
        uint32_t ping = 0;
    } quality_report;
    struct {
        uint32_t pong = 0;
    } quality_reply;
    struct {
        int32_t ack_frame = 0;
    } input_ack;
    InputBody input;
};

}  // namespace ggpo
