/*
 * Turns session messages into bytes and back. Both directions get a message's length from
 * SizeForType, which derives it from the type and, for inputs, the bit count. Write checks the
 * capacity, emits the fields through Writer and fills in the checksum last. Read peeks at the type
 * and bit count to settle the length, compares the checksum, and only then fills the message
 * through Reader. Neither helper checks bounds, so those length checks have to come first.
 */
#include "Libraries/ggpo/src/source/UdpMsg.h"

#include <cstring>

#include "Libraries/ggpo/src/source/GameInput.h"

#include "morvane/poison_clock.h"

namespace ggpo {
namespace {

// Twenty bytes is the longest block whose sums are sure to fit 16 bits. A fold leaves each sum at
// 510 at most, so after 20 bytes of 255 sum2 is at most 510 + 20 * 510 + 255 * 210 = 64260; a 21st
// byte could take it to 70125.
constexpr int kChecksumBlock = 20;

// Emits the high byte first, so U16(0x1234) gives 0x12, 0x34 on any machine. It does not watch for
// the end of the buffer; Write has compared the capacity beforehand.
class Writer {
public:
    explicit Writer(uint8_t* out) : mOut(out) {}
    void U8(uint8_t value) { mOut[mPos++] = value; }
    void U16(uint16_t value) {
        U8(static_cast<uint8_t>(value >> 8));
        U8(static_cast<uint8_t>(value));
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value >> 16));
        U16(static_cast<uint16_t>(value));
    }
    void Bytes(const uint8_t* data, int count) {
        std::memcpy(mOut + mPos, data, static_cast<size_t>(count));
        mPos += count;
    }

private:
    uint8_t* mOut;
    int mPos = 0;
};

// Reads within a size already checked against what arrived.
class Reader {
public:
    explicit Reader(const uint8_t* data) : mData(data) {}
    uint8_t U8() { return mData[mPos++]; }
    uint16_t U16() {
        // The high half is read in its own statement because the operands of | have no fixed
        // evaluation order, and two calls in one expression could swap the halves.
        const uint16_t high = U8();
        return static_cast<uint16_t>((high << 8) | U8());
    }
    uint32_t U32() {
        const uint32_t high = U16();
        return (high << 16) | U16();
    }
    void Bytes(uint8_t* out, int count) {
        std::memcpy(out, mData + mPos, static_cast<size_t>(count));
        mPos += count;
    }

private:
    const uint8_t* mData;
    int mPos = 0;
};

// Rounds up to whole bytes: 9 bits take 2 bytes, 0 bits take none.
int BitsBytes(int num_bits) {
    return (num_bits + 7) / 8;
}

int SizeForType(uint8_t type, int num_bits) {
    switch (type) {
        case UdpMsg::SyncRequest:
        case UdpMsg::SyncReply:
        case UdpMsg::QualityReply:
        case UdpMsg::InputAck:
            return UdpMsg::kHeaderSize + 4;
        case UdpMsg::QualityReport:
            return UdpMsg::kHeaderSize + 5;
        case UdpMsg::Input:
            return UdpMsg::kInputHeaderSize + BitsBytes(num_bits);
        default:
            return UdpMsg::kHeaderSize;
    }
}

}  // namespace

int UdpMsg::PacketSize() const {
    return SizeForType(type, input.num_bits);
}

// Starts at byte 2 so the checksum field does not count itself. The fold after the loop is needed
// because one fold may leave a carry: a single byte of 1 gives sum1 256 and sum2 511, which fold
// to 1 and 256, then to 1 and 1, so the answer is 0x0101.
uint16_t UdpMsg::Checksum(const uint8_t* data, int size) {
    uint16_t sum1 = 255;
    uint16_t sum2 = 255;
    int pos = 2;
    while (pos < size) {
        const int block_end = pos + kChecksumBlock < size ? pos + kChecksumBlock : size;
        for (; pos < block_end; ++pos) {
            sum1 = static_cast<uint16_t>(sum1 + data[pos]);
            sum2 = static_cast<uint16_t>(sum2 + sum1);
        }
        sum1 = static_cast<uint16_t>((sum1 & 255) + (sum1 >> 8));
        sum2 = static_cast<uint16_t>((sum2 & 255) + (sum2 >> 8));
    }
    sum1 = static_cast<uint16_t>((sum1 & 255) + (sum1 >> 8));
    sum2 = static_cast<uint16_t>((sum2 & 255) + (sum2 >> 8));
    return static_cast<uint16_t>((sum2 << 8) | sum1);
}

int UdpMsg::Write(uint8_t* out, int capacity) const {
    if (type == Input && input.num_bits > kMaxBits) {
        return 0;
    }
    const int size = PacketSize();
    if (capacity < size) {
        return 0;
    }
    Writer writer(out);
    writer.U16(0);  // checksum, filled in last
    writer.U16(magic);
    writer.U16(sequence_number);
    writer.U8(type);
    switch (type) {
        case SyncRequest:
            writer.U32(sync_request.random_request);
            break;
        case SyncReply:
            writer.U32(sync_reply.random_reply);
            break;
        case QualityReport:
            writer.U8(static_cast<uint8_t>(quality_report.frame_advantage));
            writer.U32(quality_report.ping);
            break;
        case QualityReply:
            writer.U32(quality_reply.pong);
            break;
        case InputAck:
            writer.U32(static_cast<uint32_t>(input_ack.ack_frame));
            break;
        case Input:
            for (const connect_status& status : input.peer_connect_status) {
                writer.U8(status.disconnected ? 1 : 0);
                writer.U32(static_cast<uint32_t>(status.last_frame));
            }
            writer.U32(static_cast<uint32_t>(input.start_frame));
            writer.U8(input.disconnect_requested ? 1 : 0);
            writer.U32(static_cast<uint32_t>(input.ack_frame));
            writer.U16(input.num_bits);
            writer.U8(input.input_size);
            writer.Bytes(input.bits, BitsBytes(input.num_bits));
            break;
        default:
            break;
    }
    const uint16_t checksum = Checksum(out, size);
    out[0] = static_cast<uint8_t>(checksum >> 8);
    out[1] = static_cast<uint8_t>(checksum);
    return size;
}

MsgRefusal UdpMsg::Read(const uint8_t* data, int length, UdpMsg* msg) {
    if (data == nullptr || length < kHeaderSize) {
        return MsgRefusal::TooShort;
    }
    const uint8_t msg_type = data[6];
    int num_bits = 0;
    if (msg_type == Input) {
        if (length < kInputHeaderSize) {
            return MsgRefusal::TooShort;
        }
        // The 7-byte header is followed by four 5-byte player records, the start frame, the
        // disconnect flag and the ack frame, which puts the bit count at 7 + 20 + 4 + 1 + 4 = 36.
        // It is read ahead of the rest because the message's length depends on it.
        num_bits = (data[36] << 8) | data[37];
        if (num_bits > kMaxBits) {
            return MsgRefusal::TooManyBits;
        }
    }
    const int size = SizeForType(msg_type, num_bits);
    // Extra bytes after the message are tolerated: a 15-byte packet holding an 11-byte InputAck is
    // accepted, with the checksum taken over the 11 bytes only.
    if (size > length) {
        return MsgRefusal::Truncated;
    }
    Reader reader(data);
    const uint16_t checksum = reader.U16();
    if (checksum != Checksum(data, size)) {
        return MsgRefusal::BadChecksum;
    }
    msg->magic = reader.U16();
    msg->sequence_number = reader.U16();
    msg->type = reader.U8();
    switch (msg->type) {
        case SyncRequest:
            msg->sync_request.random_request = reader.U32();
            break;
        case SyncReply:
            msg->sync_reply.random_reply = reader.U32();
            break;
        case QualityReport:
            msg->quality_report.frame_advantage = static_cast<int8_t>(reader.U8());
            msg->quality_report.ping = reader.U32();
            break;
        case QualityReply:
            msg->quality_reply.pong = reader.U32();
            break;
        case InputAck:
            msg->input_ack.ack_frame = static_cast<int32_t>(reader.U32());
            break;
        case Input: {
            InputBody& body = msg->input;
            for (connect_status& status : body.peer_connect_status) {
                status.disconnected = reader.U8() != 0;
                status.last_frame = static_cast<int32_t>(reader.U32());
            }
            body.start_frame = static_cast<int32_t>(reader.U32());
            body.disconnect_requested = reader.U8() != 0;
            body.ack_frame = static_cast<int32_t>(reader.U32());
            body.num_bits = reader.U16();
            body.input_size = reader.U8();
            // Coded bits need an input size to be split by, so 16 bits with size 0 are refused,
            // while 0 bits with size 0 is an ordinary message that only acknowledges.
            if (body.input_size > GameInput::kMaxBytes ||
                (body.num_bits > 0 && body.input_size == 0)) {
                return MsgRefusal::BadInputSize;
            }
            reader.Bytes(body.bits, BitsBytes(body.num_bits));
            break;
        }
        default:
            break;
    }
    return MsgRefusal::None;
}

}  // namespace ggpo
