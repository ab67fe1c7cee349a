/*
 * Checks that a save table survives encoding and decoding, and that unusable input is refused with
 * a nonzero result. A table is encoded under a user id, then decoded with the same id, another id
 * or altered bytes. Encrypted images are 48 bytes longer than the flat table. Reading a file from
 * a stream and parsing a hex key are tested apart from that path.
 */
#include "system/SaveFileCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"
#include "tests/system/SaveTableFixture.h"

namespace {

const SaveTable kTable = {{"BUILD", "2872-RETAIL"}, {"OPT_INT_ROUNDS", "I_3"}, {"Gallery7", "1"}};

}  // namespace

TEST(SaveFileCodec, RoundTripPerUser) {
    // The ids cover both ends of the 64-bit range and one value too wide for 32 bits.
    const uint64_t users[] = {0, 1, 76561197960265729ull, ~0ull};
    for (const uint64_t user : users) {
        std::vector<uint8_t> file;
        ASSERT_TRUE(SaveFileCodec::Encode(kTable, true, user, &file)) << user;
        SaveTable read;
        // Starts at 1 so that the 0 expected below must have been written by Decode.
        int result = 1;
        EXPECT_TRUE(SaveFileCodec::Decode(file.data(), static_cast<int32_t>(file.size()), true,
                                          user, &read, &result))
            << user;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(read, kTable) << user;
    }
}

TEST(SaveFileCodec, OtherUserAndDamagedFileAreRejected) {
    std::vector<uint8_t> file;
    ASSERT_TRUE(SaveFileCodec::Encode(kTable, true, 42, &file));
    SaveTable read;
    int result = 0;
    EXPECT_FALSE(SaveFileCodec::Decode(file.data(), static_cast<int32_t>(file.size()), true, 43,
                                       &read, &result));
    EXPECT_EQ(result, -9);
    // Byte 60 lies past the 16-byte vector and 32-byte digest, so the flip lands at offset 12 of
    // the encrypted table.
    file[60] ^= 0x20;
    EXPECT_FALSE(SaveFileCodec::Decode(file.data(), static_cast<int32_t>(file.size()), true, 42,
                                       &read, &result));
    EXPECT_EQ(result, -9);
    EXPECT_TRUE(read.empty());
}

TEST(SaveFileCodec, DecodeKeepsValuesAlreadyInTheTable) {
    std::vector<uint8_t> file;
    ASSERT_TRUE(SaveFileCodec::Encode(kTable, true, 42, &file));
    // Decode merges into the caller's table: a key already present wins over the file, and only
    // absent keys are added.
    SaveTable read = {{"BUILD", "mine"}};
    int result = 0;
    ASSERT_TRUE(SaveFileCodec::Decode(file.data(), static_cast<int32_t>(file.size()), true, 42,
                                      &read, &result));
    EXPECT_EQ(read.at("BUILD"), "mine");
    EXPECT_EQ(read.at("Gallery7"), "1");
}

TEST(SaveFileCodec, PlainImagesSkipTheCipher) {
    std::vector<uint8_t> file;
    ASSERT_TRUE(SaveFileCodec::Encode(kTable, false, 42, &file));
    // Four length bytes plus 18, 19 and 11 for the terminated entries make 52, so the whole length
    // fits in its low byte, stored first.
    EXPECT_EQ(file[0], file.size());
    SaveTable read;
    int result = 1;
    // User 0 reads what user 42 wrote, because the id plays no part in a plain image.
    EXPECT_TRUE(SaveFileCodec::Decode(file.data(), static_cast<int32_t>(file.size()), false, 0,
                                      &read, &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read, kTable);
}

TEST(SaveFileCodec, LargestEncryptedTableFillsTheBuffer) {
    std::vector<uint8_t> file;
    // 32720 table bytes plus 48 of vector and digest make exactly 32768.
    ASSERT_TRUE(SaveFileCodec::Encode(TableOfSerialisedSize(32720), true, 5, &file));
    EXPECT_EQ(file.size(), 32768u);
    EXPECT_FALSE(SaveFileCodec::Encode(TableOfSerialisedSize(32721), true, 5, &file));
    // The vector still held the previous image, so a refused Encode must clear it.
    EXPECT_TRUE(file.empty());
}

TEST(SaveFileCodec, DecodeRefusesOversizedImages) {
    const std::vector<uint8_t> huge(STHelpers::kSaveBufferBytes + 1, 0);
    SaveTable read;
    int result = 0;
    EXPECT_FALSE(SaveFileCodec::Decode(huge.data(), static_cast<int32_t>(huge.size()), true, 1,
                                       &read, &result));
    EXPECT_NE(result, 0);
}

TEST(SaveFileCodec, ReadsWholeFilesUpToTheBufferSize) {
    TempDir dir;
    std::vector<uint8_t> file;
    ASSERT_TRUE(SaveFileCodec::Encode(kTable, true, 8, &file));
    const std::string path = dir.write("savedata.bin", std::string(file.begin(), file.end()));
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(SaveFileCodec::ReadFile(stream, &bytes));
    std::fclose(stream);
    EXPECT_EQ(bytes, file);

    const std::string big = dir.write("big.bin", std::string(32769, 'x'));
    stream = std::fopen(big.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(SaveFileCodec::ReadFile(stream, &bytes));
    std::fclose(stream);
    // The bytes of the earlier successful read must be gone after the refusal.
    EXPECT_TRUE(bytes.empty());
}

TEST(SaveFileCodec, KeySettingMustBe64HexDigits) {
    uint8_t key[32] = {};
    const std::string good = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
    EXPECT_TRUE(SaveFileCodec::ParseKeySetting(good.c_str(), key));
    EXPECT_EQ(key[1], 0x11);
    EXPECT_EQ(key[31], 0xff);
    uint8_t untouched[32] = {};
    EXPECT_FALSE(SaveFileCodec::ParseKeySetting(good.substr(1).c_str(), untouched));
    // This has the right length, with only the last digit bad. The 31 valid pairs before it must
    // not reach the output, which is compared with zeros below.
    EXPECT_FALSE(SaveFileCodec::ParseKeySetting((good.substr(1) + "g").c_str(), untouched));
    EXPECT_FALSE(SaveFileCodec::ParseKeySetting(nullptr, untouched));
    EXPECT_EQ(std::vector<uint8_t>(untouched, untouched + 32), std::vector<uint8_t>(32, 0));
}
