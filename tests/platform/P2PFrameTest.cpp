#include "platform/impl/P2PFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Written(const P2PFrame& frame) {
    std::vector<uint8_t> bytes(P2PFrame::kMaxDatagram);
    bytes.resize(static_cast<size_t>(frame.Write(bytes.data())));
    return bytes;
}

P2PFrame Sample(const uint8_t* payload, int length) {
    P2PFrame frame;
    frame.kind = P2PFrame::SocketData;
    frame.send_type = 2;
    frame.flags = P2PFrame::kFromConnector;
    frame.sender = 0x0110000100000042ull;
    frame.channel = 999;
    frame.sequence = 77;
    frame.incarnation = 0x01020304;
    frame.peer_incarnation = 0xA0B0C0D0;
    frame.payload = payload;
    frame.length = length;
    return frame;
}

TEST(P2PFrame, ReadsBackWhatItWrote) {
    const uint8_t payload[3] = {9, 8, 7};
    const std::vector<uint8_t> bytes = Written(Sample(payload, 3));
    ASSERT_EQ(bytes.size(), static_cast<size_t>(P2PFrame::kHeaderSize + 3));
    P2PFrame read;
    ASSERT_EQ(P2PFrame::Read(bytes.data(), static_cast<int>(bytes.size()), &read),
              P2PFrame::Refusal::None);
    EXPECT_EQ(read.kind, P2PFrame::SocketData);
    EXPECT_EQ(read.send_type, 2);
    EXPECT_EQ(read.flags, P2PFrame::kFromConnector);
    EXPECT_EQ(read.sender, 0x0110000100000042ull);
    EXPECT_EQ(read.channel, 999);
    EXPECT_EQ(read.sequence, 77u);
    EXPECT_EQ(read.incarnation, 0x01020304u);
    EXPECT_EQ(read.peer_incarnation, 0xA0B0C0D0u);
    EXPECT_EQ(bytes[24], 0x01);
    EXPECT_EQ(bytes[31], 0xD0);
    ASSERT_EQ(read.length, 3);
    EXPECT_EQ(read.payload[2], 7);
}

TEST(P2PFrame, RefusesWhatDoesNotParse) {
    const uint8_t payload[4] = {1, 2, 3, 4};
    const std::vector<uint8_t> good = Written(Sample(payload, 4));
    struct Case {
        const char* name;
        int offset;  // byte to change, -1 = none
        uint8_t value;
        int length;  // bytes handed to Read
        P2PFrame::Refusal expected;
    };
    const int full = static_cast<int>(good.size());
    const Case cases[] = {
        {"empty", -1, 0, 0, P2PFrame::Refusal::TooShort},
        {"header cut", -1, 0, P2PFrame::kHeaderSize - 1, P2PFrame::Refusal::TooShort},
        {"longer than any frame", -1, 0, P2PFrame::kMaxDatagram + 1, P2PFrame::Refusal::TooLong},
        {"magic", 0, 'X', full, P2PFrame::Refusal::BadMagic},
        {"version", 2, 9, full, P2PFrame::Refusal::BadMagic},
        {"kind zero", 3, 0, full, P2PFrame::Refusal::BadKind},
        {"kind too large", 3, 7, full, P2PFrame::Refusal::BadKind},
        {"payload cut", -1, 0, full - 1, P2PFrame::Refusal::BadLength},
        {"length says more", 23, 5, full, P2PFrame::Refusal::BadLength},
    };
    std::vector<uint8_t> bytes(P2PFrame::kMaxDatagram + 1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(bytes.begin(), bytes.end(), 0);
        std::copy(good.begin(), good.end(), bytes.begin());
        if (c.offset >= 0) {
            bytes[static_cast<size_t>(c.offset)] = c.value;
        }
        P2PFrame read;
        EXPECT_EQ(P2PFrame::Read(bytes.data(), c.length, &read), c.expected);
    }
    P2PFrame too_big = Sample(payload, P2PFrame::kMaxPayload + 1);
    EXPECT_EQ(too_big.Write(bytes.data()), 0);
}

}  // namespace
