/*
 * Checks the wire format of UdpMsg from both ends: messages are built in memory, turned into bytes
 * with Write, compared with fixed offsets and sizes, and parsed again with Read. Wire and ReadBack
 * wrap those two calls, and InputMsg builds the one message kind whose length varies. The refusal
 * tests start from a correctly written message and damage one property of it, so the MsgRefusal
 * they expect also shows which check comes first. No network or clock is involved.
 */
#include "Libraries/ggpo/src/source/UdpMsg.h"

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using ggpo::MsgRefusal;
using ggpo::UdpMsg;

namespace {

// Starts with the largest buffer and shrinks it to the length Write reports. Write answers 0 when
// it refuses a message, so a refused message comes back as an empty vector.
std::vector<uint8_t> Wire(const UdpMsg& msg) {
    std::vector<uint8_t> bytes(UdpMsg::kMaxSize);
    bytes.resize(static_cast<size_t>(msg.Write(bytes.data(), UdpMsg::kMaxSize)));
    return bytes;
}

MsgRefusal ReadBack(const std::vector<uint8_t>& bytes, UdpMsg* out) {
    return UdpMsg::Read(bytes.data(), static_cast<int>(bytes.size()), out);
}

// Fills whole bytes for a bit count, rounding up: 21 bits give (21 + 7) / 8 = 3 bytes holding 1, 8
// and 15. Record 1 of the connect status is marked and the others keep their defaults, so a record
// read at the wrong offset shows up. An input_size outside the limits is stored as given, which
// the refusal tests rely on.
std::unique_ptr<UdpMsg> InputMsg(int num_bits, int input_size) {
    auto msg = std::make_unique<UdpMsg>(UdpMsg::Input);
    msg->magic = 0x1234;
    msg->sequence_number = 9;
    msg->input.num_bits = static_cast<uint16_t>(num_bits);
    msg->input.input_size = static_cast<uint8_t>(input_size);
    msg->input.start_frame = 17;
    msg->input.ack_frame = -1;
    msg->input.peer_connect_status[1] = {true, 42};
    for (int i = 0; i < (num_bits + 7) / 8; ++i) {
        msg->input.bits[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    return msg;
}

}  // namespace

TEST(UdpMsg, SizesByType) {
    const struct {
        uint8_t type;
        int num_bits;
        int size;
    } cases[] = {
        {UdpMsg::Invalid, 0, 7},
        {UdpMsg::SyncRequest, 0, 11},
        {UdpMsg::SyncReply, 0, 11},
        {UdpMsg::Input, 0, 39},
        {UdpMsg::Input, 1, 40},
        {UdpMsg::Input, 8, 40},
        {UdpMsg::Input, 9, 41},
        {UdpMsg::Input, 32768, 4135},
        {UdpMsg::QualityReport, 0, 12},
        {UdpMsg::QualityReply, 0, 11},
        {UdpMsg::KeepAlive, 0, 7},
        {UdpMsg::InputAck, 0, 11},
        {8, 0, 7},
        {255, 0, 7},
    };
    // PacketSize and the length Write produces must agree for each row. An input message is 39
    // fixed bytes plus the rounded-up bits, so 9 bits give 39 + 2 = 41 and 32768 bits give 39 +
    // 4096 = 4135. Types without a known body count as a bare 7-byte header.
    for (const auto& c : cases) {
        auto msg = std::make_unique<UdpMsg>(c.type);
        msg->input.num_bits = static_cast<uint16_t>(c.num_bits);
        EXPECT_EQ(msg->PacketSize(), c.size) << int(c.type) << " " << c.num_bits;
        EXPECT_EQ(static_cast<int>(Wire(*msg).size()), c.size) << int(c.type);
    }
}

TEST(UdpMsg, KeepAliveIsSevenBigEndianBytesWithItsChecksum) {
    UdpMsg msg(UdpMsg::KeepAlive);
    msg.magic = 0xBEEF;
    msg.sequence_number = 0x0102;
    const std::vector<uint8_t> bytes = Wire(msg);
    ASSERT_EQ(bytes.size(), 7u);
    EXPECT_EQ(bytes[2], 0xBE);
    EXPECT_EQ(bytes[3], 0xEF);
    EXPECT_EQ(bytes[4], 0x01);
    EXPECT_EQ(bytes[5], 0x02);
    EXPECT_EQ(bytes[6], UdpMsg::KeepAlive);
    // Fletcher over bytes 2..6: sums start at 255 and fold once per block and once more.
    unsigned sum1 = 255;
    // With magic BE EF and sequence 01 02, sum1 runs 445, 684, 685, 687 and sum2 runs 700, 1384,
    // 2069, 2756 before the type byte is added.
    unsigned sum2 = 255;
    for (int i = 2; i < 7; ++i) {
        sum1 += bytes[i];
        sum2 += sum1;
    }
    // One fold can still leave more than 8 bits: 0x2FF becomes 255 + 2 = 257, and the second fold
    // makes that 2. The second sum goes into byte 0 and the first into byte 1.
    for (int fold = 0; fold < 2; ++fold) {
        sum1 = (sum1 & 255) + (sum1 >> 8);
        sum2 = (sum2 & 255) + (sum2 >> 8);
    }
    EXPECT_EQ((bytes[0] << 8) | bytes[1], static_cast<int>(((sum2 << 8) | sum1) & 0xFFFF));
}

TEST(UdpMsg, EmptyInputMessageIsThirtyNineBytes) {
    auto msg = InputMsg(0, 0);
    msg->input.start_frame = 0;
    const std::vector<uint8_t> bytes = Wire(*msg);
    ASSERT_EQ(bytes.size(), 39u);
    // peer_connect_status record 2 (player 2): disconnected 1, last_frame 42.
    EXPECT_EQ(bytes[12], 1);
    EXPECT_EQ(bytes[16], 42);
    // ack_frame -1 at 32, num_bits at 36, input_size at 38.
    EXPECT_EQ(bytes[32], 0xFF);
    EXPECT_EQ(bytes[35], 0xFF);
    EXPECT_EQ(bytes[36], 0);
    EXPECT_EQ(bytes[38], 0);
}

TEST(UdpMsg, EveryTypeRoundTrips) {
    UdpMsg request(UdpMsg::SyncRequest);
    request.sync_request.random_request = 0xABCD;
    UdpMsg reply(UdpMsg::SyncReply);
    // The top bit is set so that a value widened through a signed type on the way would not
    // compare equal.
    reply.sync_reply.random_reply = 0x80000001u;
    UdpMsg report(UdpMsg::QualityReport);
    // The advantage travels as one byte (7 + 1 + 4 = 12 in the size table), so reading it back
    // must restore the sign.
    report.quality_report.frame_advantage = -5;
    report.quality_report.ping = 123456789;
    UdpMsg pong(UdpMsg::QualityReply);
    pong.quality_reply.pong = 77;
    UdpMsg ack(UdpMsg::InputAck);
    ack.input_ack.ack_frame = -1;

    // All reads share one target, so each Read has to replace what the message before it left
    // there.
    auto out = std::make_unique<UdpMsg>();
    ASSERT_EQ(ReadBack(Wire(request), out.get()), MsgRefusal::None);
    EXPECT_EQ(out->sync_request.random_request, 0xABCDu);
    ASSERT_EQ(ReadBack(Wire(reply), out.get()), MsgRefusal::None);
    EXPECT_EQ(out->sync_reply.random_reply, 0x80000001u);
    ASSERT_EQ(ReadBack(Wire(report), out.get()), MsgRefusal::None);
    EXPECT_EQ(out->quality_report.frame_advantage, -5);
    EXPECT_EQ(out->quality_report.ping, 123456789u);
    ASSERT_EQ(ReadBack(Wire(pong), out.get()), MsgRefusal::None);
    EXPECT_EQ(out->quality_reply.pong, 77u);
    ASSERT_EQ(ReadBack(Wire(ack), out.get()), MsgRefusal::None);
    EXPECT_EQ(out->input_ack.ack_frame, -1);

    auto input = InputMsg(21, 20);
    input->input.disconnect_requested = true;
    ASSERT_EQ(ReadBack(Wire(*input), out.get()), MsgRefusal::None);
    EXPECT_EQ(out->type, UdpMsg::Input);
    EXPECT_EQ(out->magic, 0x1234);
    EXPECT_EQ(out->sequence_number, 9);
    EXPECT_EQ(out->input.start_frame, 17);
    EXPECT_EQ(out->input.ack_frame, -1);
    EXPECT_TRUE(out->input.disconnect_requested);
    EXPECT_TRUE(out->input.peer_connect_status[1].disconnected);
    EXPECT_EQ(out->input.peer_connect_status[1].last_frame, 42);
    EXPECT_EQ(out->input.peer_connect_status[0].last_frame, -1);
    EXPECT_EQ(out->input.num_bits, 21);
    EXPECT_EQ(out->input.input_size, 20);
    EXPECT_EQ(std::memcmp(out->input.bits, input->input.bits, 3), 0);
}

TEST(UdpMsg, AnyChangedBitFromOffsetTwoOnIsDropped) {
    auto input = InputMsg(60, 20);
    const std::vector<uint8_t> good = Wire(*input);
    auto out = std::make_unique<UdpMsg>();
    // Offsets 0 and 1 hold the checksum itself, so the loop starts behind them. While the length
    // stays the same, a flipped bit changes the first sum by a power of two up to 128, which is
    // never a multiple of 255 and so survives the folding. Flips in the type or bit count can
    // change the claimed length too, which is why no particular refusal is expected.
    for (size_t offset = 2; offset < good.size(); ++offset) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> bad = good;
            bad[offset] = static_cast<uint8_t>(bad[offset] ^ (1 << bit));
            // A changed num_bits may also make the message claim more bytes than arrived.
            const MsgRefusal result = ReadBack(bad, out.get());
            EXPECT_NE(result, MsgRefusal::None) << offset << ":" << bit;
        }
    }
}

TEST(UdpMsg, SizeIsBoundedByTheBytesThatArrived) {
    auto input = InputMsg(800, 20);
    std::vector<uint8_t> bytes = Wire(*input);
    auto out = std::make_unique<UdpMsg>();

    // 800 bits make a message of 139 bytes. With 138 the fixed part is complete but the bits are
    // not, which is Truncated. With 30 even the 39 fixed bytes are missing, which is TooShort, as
    // is less than the 7-byte header.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    EXPECT_EQ(ReadBack(cut, out.get()), MsgRefusal::Truncated);
    std::vector<uint8_t> header_only(bytes.begin(), bytes.begin() + 30);
    EXPECT_EQ(ReadBack(header_only, out.get()), MsgRefusal::TooShort);
    EXPECT_EQ(UdpMsg::Read(bytes.data(), 6, out.get()), MsgRefusal::TooShort);
    // The length has to be judged before the pointer is used, since there is nothing to read here.
    EXPECT_EQ(UdpMsg::Read(nullptr, 0, out.get()), MsgRefusal::TooShort);

    // Extra bytes after the message's own size are not part of it.
    std::vector<uint8_t> padded = bytes;
    padded.push_back(0xAA);
    EXPECT_EQ(ReadBack(padded, out.get()), MsgRefusal::None);
}

TEST(UdpMsg, RefusesFieldsBeyondTheirLimits) {
    auto out = std::make_unique<UdpMsg>();
    // num_bits 65535 would claim 8192 bytes of bits.
    std::vector<uint8_t> bytes = Wire(*InputMsg(8, 20));
    // The checksum is left stale on purpose: TooManyBits as the answer shows that the bit count is
    // judged before the checksum. The resize supplies all 8231 claimed bytes, so the message
    // cannot be refused as truncated instead.
    bytes[36] = 0xFF;
    bytes[37] = 0xFF;
    bytes.resize(39 + 8192);
    EXPECT_EQ(ReadBack(bytes, out.get()), MsgRefusal::TooManyBits);

    EXPECT_EQ(ReadBack(Wire(*InputMsg(8, 49)), out.get()), MsgRefusal::BadInputSize);
    EXPECT_EQ(ReadBack(Wire(*InputMsg(8, 0)), out.get()), MsgRefusal::BadInputSize);
    EXPECT_EQ(ReadBack(Wire(*InputMsg(8, 48)), out.get()), MsgRefusal::None);

    auto too_many = InputMsg(8, 20);
    too_many->input.num_bits = UdpMsg::kMaxBits + 1;
    // One byte more than kMaxSize is available, so the refusal comes from the bit count and not
    // from lack of room. The second case is the reverse: a valid 11-byte message offered 10 bytes.
    std::vector<uint8_t> buffer(UdpMsg::kMaxSize + 1);
    EXPECT_EQ(too_many->Write(buffer.data(), static_cast<int>(buffer.size())), 0);
    UdpMsg small(UdpMsg::SyncRequest);
    EXPECT_EQ(small.Write(buffer.data(), 10), 0);
}

TEST(UdpMsg, UnknownTypesAreSevenBytes) {
    UdpMsg msg(200);
    const std::vector<uint8_t> bytes = Wire(msg);
    ASSERT_EQ(bytes.size(), 7u);
    auto out = std::make_unique<UdpMsg>();
    // Read accepts a type it does not know, so whoever handles the result must expect values
    // outside the enum.
    EXPECT_EQ(ReadBack(bytes, out.get()), MsgRefusal::None);
    EXPECT_EQ(out->type, 200);
}
