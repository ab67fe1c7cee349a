// The lobby messages' bytes as other games read them, and the decoders' refusals of anything
// that is not exactly such a message.

#include "system/Network/LobbyMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Wraps a raw pointer and size in a vector so that EXPECT_EQ compares length and content together
// and prints both sides when they differ.
std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) {
    return std::vector<uint8_t>(data, data + size);
}

}  // namespace

// The first character goes into the lowest byte: 'M' 0x4D, 'I' 0x49, 'N' 0x4E, 'F' 0x46 give
// 0x464E494D. Stored little-endian, the number then reads "MINF" in the message's first four
// bytes.
TEST(LobbyMessages, TypesAreTheFourCharactersFirstLowest) {
    EXPECT_EQ(LobbyMessages::kMatchInfo, 0x464E494Du);
    EXPECT_EQ(LobbyMessageBase::makeType('K', 'I', 'C', 'K'), 0x4B43494Bu);
    uint32_t type = 0;
    const uint8_t watch[] = {'S', 'P', 'E', 'C'};
    ASSERT_TRUE(LobbyMessageBase::ReadType(watch, sizeof watch, &type));
    EXPECT_EQ(type, LobbyMessages::kSpectateInfo);
    // Three bytes cannot hold the four-byte type, so the read is refused even though the buffer
    // itself is longer.
    EXPECT_FALSE(LobbyMessageBase::ReadType(watch, 3, &type));
}

// Encoded bytes are compared with literal ones before anything is decoded. A round trip alone
// would still pass if Encode and Decode shared the same wrong layout.
TEST(LobbyMessages, HostMessagesHaveTheirLittleEndianLayout) {
    MatchInfo_STEAM info;
    // A negative seed must survive as two's complement: -2 is 0xFFFFFFFE and goes out as FE FF FF
    // FF.
    info.seed = -2;
    info.player1 = 0x0110000100000007ull;
    // Each byte of this id has a different value, so a swapped or shifted byte shows up in the
    // comparison.
    info.player2 = 0x0807060504030201ull;
    const auto minf = info.Encode();
    const std::vector<uint8_t> expectedMinf = {'M',  'I', 'N', 'F', 0xFE, 0xFF, 0xFF, 0xFF,
                                               0x07, 0,   0,   0,   0x01, 0,    0x10, 0x01,
                                               1,    2,   3,   4,   5,    6,    7,    8};
    EXPECT_EQ(Bytes(minf.data(), minf.size()), expectedMinf);

    LobbyKick_STEAM kick;
    kick.target = 0x0807060504030201ull;
    const auto kickBytes = kick.Encode();
    const std::vector<uint8_t> expectedKick = {'K', 'I', 'C', 'K', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(Bytes(kickBytes.data(), kickBytes.size()), expectedKick);

    SpectateInfo_STEAM watch;
    watch.seed = 0x01020304;
    watch.spectator = 0x11;
    watch.player1 = 0x22;
    watch.player2 = 0x33;
    watch.watchesPlayer1 = true;
    const auto specBytes = watch.Encode();
    // The 36 bytes are the type at 0, the seed at 4, three 8-byte ids at 8, 16 and 24, and the
    // side flag at 32. Starting from zeros also demands that bytes 33 to 35 are sent as zero.
    std::vector<uint8_t> expectedSpec(36, 0);
    const uint8_t head[] = {'S', 'P', 'E', 'C', 4, 3, 2, 1};
    std::copy(head, head + 8, expectedSpec.begin());
    expectedSpec[8] = 0x11;
    expectedSpec[16] = 0x22;
    expectedSpec[24] = 0x33;
    expectedSpec[32] = 1;
    EXPECT_EQ(Bytes(specBytes.data(), specBytes.size()), expectedSpec);

    MatchInfo_STEAM back;
    ASSERT_TRUE(MatchInfo_STEAM::Decode(minf.data(), minf.size(), &back));
    EXPECT_EQ(back.seed, -2);
    EXPECT_EQ(back.player1, info.player1);
    EXPECT_EQ(back.player2, info.player2);
    LobbyKick_STEAM kickBack;
    ASSERT_TRUE(LobbyKick_STEAM::Decode(kickBytes.data(), kickBytes.size(), &kickBack));
    EXPECT_EQ(kickBack.target, kick.target);
    SpectateInfo_STEAM specBack;
    ASSERT_TRUE(SpectateInfo_STEAM::Decode(specBytes.data(), specBytes.size(), &specBack));
    EXPECT_EQ(specBack.seed, watch.seed);
    EXPECT_EQ(specBack.spectator, 0x11u);
    EXPECT_EQ(specBack.player1, 0x22u);
    EXPECT_EQ(specBack.player2, 0x33u);
    EXPECT_TRUE(specBack.watchesPlayer1);
}

// Fills a single slot with distinct values, so that both its place in the table and the order of
// its fields can be read from the bytes. The table index is side * 3 + member, here 1 * 3 + 2 = 5.
TEST(LobbyMessages, CharSelectTableIsSideMajorWithoutTheCharacterFile) {
    SpectatorCharSelect_STEAM packet;
    static const int file = 0;
    LobbyCharSelectInfo& slot = packet.table[1][2];
    slot.mState = 5;
    // A default slot has this flag set to 1, as the defaults below show, so it is cleared here to
    // prove that the slot's own value is sent.
    slot.mResetFlag = 0;
    slot.mCharacterIndex = 3;
    slot.mRandomFlag = 1;
    slot.mColor = 2;
    // A real, non-null pointer: an address means nothing in another process, so bytes 20 to 23 of
    // the entry must still be zero and the decoded slot must hold null.
    slot.mCharacterFile = &file;
    slot.mAssistIndex = 1;
    slot.mAssistValue = 9;
    slot.mVoiceChoice = 0x81;
    slot.mFirstOfCharacter = 1;
    packet.stageIndex = 6;
    const auto bytes = packet.Encode();
    // 4 bytes of type, twelve entries of 36 bytes (432) and 4 bytes of stage index make 440, which
    // puts the stage index at offset 436.
    ASSERT_EQ(bytes.size(), 440u);
    // Side 1, member 2 is the sixth entry.
    const uint8_t* entry = &bytes[4 + 5 * 36];
    const std::vector<uint8_t> expected = {5, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0,    0, 2, 0,
                                           0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0x81, 1, 0, 0};
    EXPECT_EQ(Bytes(entry, 36), expected);
    // An untouched slot carries the select screen's defaults.
    const std::vector<uint8_t> defaults = {0,    0,    0,    0,    1, 0, 0, 0, 0, 0, 0, 0,
                                           0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(&bytes[4], 36), defaults);
    EXPECT_EQ(Bytes(&bytes[436], 4), (std::vector<uint8_t>{6, 0, 0, 0}));

    SpectatorCharSelect_STEAM back;
    ASSERT_TRUE(SpectatorCharSelect_STEAM::Decode(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(back.table[1][2].mCharacterIndex, 3);
    // 0x81 must come back as 129; read through a signed byte it would be -127.
    EXPECT_EQ(back.table[1][2].mVoiceChoice, 0x81);
    EXPECT_EQ(back.table[1][2].mCharacterFile, nullptr);
    EXPECT_EQ(back.table[0][0].mAssistIndex, -1);
    EXPECT_EQ(back.stageIndex, 6);
}

TEST(LobbyMessages, DecodersRefuseAnythingButTheirExactMessage) {
    MatchInfo_STEAM info;
    const auto minf = info.Encode();
    LobbyKick_STEAM kick;
    const auto kickBytes = kick.Encode();
    SpectateInfo_STEAM watch;
    auto specBytes = watch.Encode();
    SpectatorCharSelect_STEAM table;
    const auto spcs = table.Encode();
    // The 441-byte case gets a buffer that really has the extra byte, so the size passed to the
    // decoder is true.
    std::vector<uint8_t> longer(spcs.begin(), spcs.end());
    longer.push_back(0);

    struct Case {
        const char* what;
        // A callable and not a plain buffer, because some rows must alter or lengthen their bytes
        // just before decoding. The lambdas capture the locals by reference, so they have to run
        // inside this test.
        std::function<bool()> decode;
    };
    // Where a message is decoded as another type, the size passed is the one the decoder expects.
    // MINF goes to the KICK decoder with 12 bytes, which leaves the type as the only reason to
    // refuse.
    const std::vector<Case> cases = {
        {"MINF one byte short", [&] { return MatchInfo_STEAM::Decode(minf.data(), 23, &info); }},
        {"MINF as KICK", [&] { return LobbyKick_STEAM::Decode(minf.data(), 12, &kick); }},
        {"KICK one byte long",
         [&] {
             std::vector<uint8_t> b(kickBytes.begin(), kickBytes.end());
             b.push_back(0);
             return LobbyKick_STEAM::Decode(b.data(), b.size(), &kick);
         }},
        {"KICK as MINF", [&] { return MatchInfo_STEAM::Decode(kickBytes.data(), 24, &info); }},
        {"SPEC side 2",
         [&] {
             // Type and size stay right, so the refusal must come from the flag's value: 2 names
             // neither side.
             specBytes[32] = 2;
             return SpectateInfo_STEAM::Decode(specBytes.data(), specBytes.size(), &watch);
         }},
        {"SPCS 439 bytes",
         [&] { return SpectatorCharSelect_STEAM::Decode(spcs.data(), 439, &table); }},
        {"SPCS 441 bytes",
         [&] { return SpectatorCharSelect_STEAM::Decode(longer.data(), longer.size(), &table); }},
        {"null data", [&] { return MatchInfo_STEAM::Decode(nullptr, 24, &info); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.decode()) << c.what;
    }
}
