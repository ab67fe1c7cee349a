/*
 * Pins down the byte form of the lobby screen's messages and what their decoders refuse. The tests
 * encode a message, compare its bytes or size with literal values, then decode it and look at the
 * fields again. Refusals are provoked with a wrong length, a foreign tag or an out-of-range field.
 * SampleSync supplies the valid message that both quarter sync tests start from. Changing an
 * offset, tag or limit here changes what two games exchange, so both ends must agree on it.
 */
#include "system/Network/LobbyScreenMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(LobbyScreenMessages, TypeOnlyMessagesAreTheirFourCharacters) {
    const struct {
        uint32_t type;
        const char* text;
    } cases[] = {{LobbyScreenMessages::kStartCountdown, "SRTC"},
                 {LobbyScreenMessages::kStopCountdown, "STPC"},
                 {LobbyScreenMessages::kUnlock, "ULCK"},
                 {LobbyScreenMessages::kStartMatch, "STRT"},
                 {LobbyScreenMessages::kLock, "LOCK"}};
    for (const auto& c : cases) {
        const auto bytes = LobbyScreenMessages::EncodeTypeOnly(c.type);
        EXPECT_EQ(std::memcmp(bytes.data(), c.text, 4), 0) << c.text;
        uint32_t type = 0;
        EXPECT_TRUE(LobbyScreenMessages::DecodeTypeOnly(bytes.data(), 4, &type));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(LobbyScreenMessages::TypeText(type), c.text);
        EXPECT_TRUE(LobbyScreenMessages::IsHostOnly(type));
        // One byte more or less is refused.
        const std::string longer = std::string(c.text) + "x";
        // The first four bytes are still a valid tag, so the length alone must cause the refusal.
        EXPECT_FALSE(LobbyScreenMessages::DecodeTypeOnly(longer.data(), 5, &type));
        EXPECT_FALSE(LobbyScreenMessages::DecodeTypeOnly(c.text, 3, &type));
    }
    uint32_t type = 0;
    // Four characters are not enough: the tag must also be one of the accepted types.
    EXPECT_FALSE(LobbyScreenMessages::DecodeTypeOnly("MINF", 4, &type));
    EXPECT_FALSE(LobbyScreenMessages::IsHostOnly(LobbyScreenMessages::kTest));
    // The low byte is the first character: 0x41, 0x41, 0x42 give "AAB", and the unprintable 0x01
    // is shown as '?'.
    EXPECT_EQ(LobbyScreenMessages::TypeText(0x01424141u), "AAB?");
}

TEST(LobbyScreenMessages, CountdownLengthBytesAndRanges) {
    CountdownLength_STEAM message;
    message.seconds = 3;
    const auto bytes = message.Encode();
    const uint8_t expected[] = {'C', 'N', 'T', 'D', 3, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), expected, 8), 0);
    CountdownLength_STEAM read;
    ASSERT_TRUE(CountdownLength_STEAM::Decode(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(read.seconds, 3);
    EXPECT_FALSE(CountdownLength_STEAM::Decode(bytes.data(), 7, &read));
    // Encode writes these values unchecked, so the range check has to be in Decode.
    for (int32_t bad : {-1, 100, std::numeric_limits<int32_t>::max()}) {
        message.seconds = bad;
        const auto b = message.Encode();
        EXPECT_FALSE(CountdownLength_STEAM::Decode(b.data(), b.size(), &read)) << bad;
    }
}

QuarterSync_STEAM SampleSync() {
    QuarterSync_STEAM sync;
    sync.streak = 2;
    // The lowest and highest bytes differ, so the layout test can tell byte order and field
    // position apart.
    sync.king = 0x1100000000000001ull;
    sync.addressee = 0x2200000000000002ull;
    for (int i = 0; i < 8; ++i) {
        sync.ids[static_cast<size_t>(i)] = i < 3 ? 1000u + static_cast<uint64_t>(i) : 0u;
        sync.readyTimes[static_cast<size_t>(i)] = i < 3 ? 1.5 * i : 0.0;
        // Slot 1 holds -1.0, a negative value that Decode must accept, while -2.0 is refused.
        sync.unreadyTimes[static_cast<size_t>(i)] = i == 1 ? -1.0 : 0.25 * i;
    }
    sync.joinTime = 12.75;
    return sync;
}

TEST(LobbyScreenMessages, QuarterSyncLayout) {
    const QuarterSync_STEAM sync = SampleSync();
    const auto bytes = sync.Encode();
    // 4 tag + 4 streak + 8 king + 8 addressee = 24, then 64 for eight ids, 8 for the join time and
    // 64 for each of the two time arrays: 224.
    ASSERT_EQ(bytes.size(), 224u);
    EXPECT_EQ(std::memcmp(bytes.data(), "QOTH", 4), 0);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes[8], 0x01);
    EXPECT_EQ(bytes[15], 0x11);
    EXPECT_EQ(bytes[16], 0x02);
    EXPECT_EQ(bytes[23], 0x22);
    // The ids start at 24, so slot 1 is at 32; 1001 is 0x3E9, stored low byte first.
    EXPECT_EQ(bytes[24 + 8], 0xE9);  // 1001 low byte
    double join = 0.0;
    std::memcpy(&join, bytes.data() + 88, 8);
    EXPECT_EQ(join, 12.75);
    double ready2 = 0.0;
    // The ready times start at 96 and slot 2 is 16 bytes further; the sample put 1.5 * 2 = 3.0
    // there.
    std::memcpy(&ready2, bytes.data() + 96 + 16, 8);
    EXPECT_EQ(ready2, 3.0);
    double unready1 = 0.0;
    std::memcpy(&unready1, bytes.data() + 160 + 8, 8);
    EXPECT_EQ(unready1, -1.0);

    QuarterSync_STEAM read;
    ASSERT_TRUE(QuarterSync_STEAM::Decode(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(read.king, sync.king);
    EXPECT_EQ(read.addressee, sync.addressee);
    EXPECT_EQ(read.ids, sync.ids);
    EXPECT_EQ(read.readyTimes, sync.readyTimes);
    EXPECT_EQ(read.unreadyTimes, sync.unreadyTimes);
    EXPECT_EQ(read.joinTime, sync.joinTime);
}

TEST(LobbyScreenMessages, QuarterSyncRefusesBadLengthsAndValues) {
    QuarterSync_STEAM read;
    const auto good = SampleSync().Encode();
    EXPECT_FALSE(QuarterSync_STEAM::Decode(good.data(), 223, &read));
    std::vector<uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    EXPECT_FALSE(QuarterSync_STEAM::Decode(longer.data(), longer.size(), &read));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        // A lambda converts to a plain function pointer only without captures, so NaN and infinity
        // come in as arguments.
        void (*spoil)(QuarterSync_STEAM*, double, double);
    } cases[] = {
        {"negative streak", [](QuarterSync_STEAM* s, double, double) { s->streak = -1; }},
        {"no addressee", [](QuarterSync_STEAM* s, double, double) { s->addressee = 0; }},
        {"nan join", [](QuarterSync_STEAM* s, double n, double) { s->joinTime = n; }},
        {"negative join", [](QuarterSync_STEAM* s, double, double) { s->joinTime = -3.0; }},
        {"inf ready", [](QuarterSync_STEAM* s, double, double i) { s->readyTimes[4] = i; }},
        {"huge unready", [](QuarterSync_STEAM* s, double, double) { s->unreadyTimes[7] = 1e12; }},
        {"unready -2", [](QuarterSync_STEAM* s, double, double) { s->unreadyTimes[0] = -2.0; }},
    };
    for (const Case& c : cases) {
        // A fresh sample for each case keeps exactly one field wrong, so a refusal can be put down
        // to that field.
        QuarterSync_STEAM sync = SampleSync();
        c.spoil(&sync, nan, inf);
        const auto bytes = sync.Encode();
        EXPECT_FALSE(QuarterSync_STEAM::Decode(bytes.data(), bytes.size(), &read)) << c.what;
    }
}

TEST(LobbyScreenMessages, TestMessageCarriesAtMost512Characters) {
    TestChatMessage message;
    message.text = "hello";
    std::string bytes = message.Encode();
    EXPECT_EQ(bytes, "TESThello");
    TestChatMessage read;
    ASSERT_TRUE(TestChatMessage::Decode(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(read.text, "hello");

    message.text = std::string(600, 'x');
    bytes = message.Encode();
    // The 600 characters are cut to 512, plus the 4 of the tag; one byte more is refused below.
    EXPECT_EQ(bytes.size(), 516u);
    ASSERT_TRUE(TestChatMessage::Decode(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(read.text.size(), 512u);
    bytes.push_back('y');
    EXPECT_FALSE(TestChatMessage::Decode(bytes.data(), bytes.size(), &read));
    // The explicit length 9 keeps the bytes after the embedded zero, which would otherwise end the
    // string; decoding stops the text at that zero and drops "cd".
    const std::string terminated("TESTab\0cd", 9);
    ASSERT_TRUE(TestChatMessage::Decode(terminated.data(), terminated.size(), &read));
    EXPECT_EQ(read.text, "ab");
}

}  // namespace
