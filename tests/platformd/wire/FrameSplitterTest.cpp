#include "platformd/wire/FrameSplitter.h"

#include <gtest/gtest.h>

#include "platformd/wire/Frame.h"
#include "platformd/wire/Messages.h"

TEST(FrameSplitter, BodiesComeOutWholeWhateverPiecesTheBytesArriveIn) {
    msg::SetData first{42, "Region", "eu"};
    msg::SendChat second{42, std::string(3000, 'x')};
    std::vector<uint8_t> stream = frame::Encode(msg::kSetLobbyData, 7, first);
    const std::vector<uint8_t> more = frame::Encode(msg::kSendChat, 8, second);
    stream.insert(stream.end(), more.begin(), more.end());

    for (size_t piece : {size_t{1}, size_t{3}, size_t{64}, stream.size()}) {
        FrameSplitter splitter(frame::kMaxClientBodyBytes);
        std::vector<std::vector<uint8_t>> bodies;
        std::vector<uint8_t> body;
        for (size_t at = 0; at < stream.size(); at += piece) {
            splitter.Append(stream.data() + at, std::min(piece, stream.size() - at));
            while (splitter.Next(&body)) {
                bodies.push_back(body);
            }
        }
        ASSERT_EQ(bodies.size(), 2u) << piece;
        WireReader reader(bodies[1].data(), bodies[1].size());
        frame::Header header;
        ASSERT_TRUE(frame::ReadHeader(&reader, &header));
        EXPECT_EQ(header.type, msg::kSendChat);
        EXPECT_EQ(header.request, 8u);
        msg::SendChat decoded;
        ASSERT_TRUE(frame::DecodeBody(&reader, &decoded));
        EXPECT_EQ(decoded.bytes, second.bytes);
        EXPECT_FALSE(splitter.Failed());
    }
}

TEST(FrameSplitter, ALengthOutsideTheLimitsFailsTheStreamForGood) {
    const std::vector<std::vector<uint8_t>> cases = {
        {0x01, 0x00, 0x00, 0x00, 0x01},  // shorter than a header
        {0x01, 0x00, 0x01, 0x00},        // 65537: above the client limit
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        FrameSplitter splitter(frame::kMaxClientBodyBytes);
        splitter.Append(bytes.data(), bytes.size());
        std::vector<uint8_t> body;
        EXPECT_FALSE(splitter.Next(&body));
        EXPECT_TRUE(splitter.Failed());
        const std::vector<uint8_t> good = frame::Encode(msg::kLeaveLobby, 1, msg::LobbyRef{1});
        splitter.Append(good.data(), good.size());
        EXPECT_FALSE(splitter.Next(&body));
    }
}
