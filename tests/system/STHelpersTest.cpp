/*
 * Pins the flat byte form of a save table and how it is read back. The form is a four-byte length,
 * low byte first, which counts itself, then each key and value in turn, both ended by a zero byte.
 * Flat turns a table into such bytes through Serialize, and the round trips pass them on to
 * DeSerialize; the damaged and random cases build their bytes by hand instead. The last tests
 * reach down to the single write and read steps and their bounds.
 */
#include "system/STHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "system/ZRNG.h"
#include "tests/system/SaveTableFixture.h"

namespace {

// Serialize gets the full capacity to work in; the buffer is then cut to the length it reports, so
// comparisons see only written bytes.
std::vector<uint8_t> Flat(const SaveTable& table) {
    std::vector<uint8_t> buffer(STHelpers::kSaveBufferBytes);
    int32_t length = 0;
    EXPECT_TRUE(STHelpers::Serialize(table, buffer.data(), STHelpers::kSaveBufferBytes, &length));
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

TEST(STHelpers, EmptyTableIsItsLengthAlone) {
    EXPECT_EQ(Flat({}), (std::vector<uint8_t>{4, 0, 0, 0}));
}

TEST(STHelpers, WritesEntriesInByteOrder) {
    const SaveTable table = {{"b", "2"}, {"a", "1"}, {"ab", ""}, {"\xC3", "x"}};
    // The total is 0x14 = 20: four length bytes plus four entries of four bytes each. The literal
    // is split after a zero because "\01" would be read as one octal escape, and the explicit 20
    // keeps the inner zeros.
    const std::string expected(
        "\x14\0\0\0a\0"
        "1\0ab\0\0b\0"
        "2\0\xC3\0x\0",
        20);
    EXPECT_EQ(Flat(table), Bytes(expected));
}

TEST(STHelpers, RoundTripMergesKeepingExistingValues) {
    const SaveTable written = {{"BUILD", "2872-RETAIL"}, {"OPT_INT_X", "I_5"}, {"k", ""}};
    const std::vector<uint8_t> flat = Flat(written);
    // OPT_INT_X is in both tables: the I_9 already here must win over the stored I_5, while absent
    // keys are added.
    SaveTable read = {{"OPT_INT_X", "I_9"}, {"only", "here"}};
    ASSERT_TRUE(STHelpers::DeSerialize(&read, flat.data(), static_cast<int32_t>(flat.size())));
    const SaveTable expected = {
        {"BUILD", "2872-RETAIL"}, {"OPT_INT_X", "I_9"}, {"k", ""}, {"only", "here"}};
    EXPECT_EQ(read, expected);
}

TEST(STHelpers, LongStringsSurviveTheRoundTrip) {
    const SaveTable written = {{std::string(300, 'k'), std::string(1000, 'v')}};
    const std::vector<uint8_t> flat = Flat(written);
    SaveTable read;
    ASSERT_TRUE(STHelpers::DeSerialize(&read, flat.data(), static_cast<int32_t>(flat.size())));
    EXPECT_EQ(read, written);
}

TEST(STHelpers, InnerZeroEndsTheWrittenString) {
    const SaveTable written = {{"key", std::string("ab\0cd", 5)}};
    const std::vector<uint8_t> flat = Flat(written);
    SaveTable read;
    ASSERT_TRUE(STHelpers::DeSerialize(&read, flat.data(), static_cast<int32_t>(flat.size())));
    EXPECT_EQ(read.at("key"), "ab");
}

TEST(STHelpers, RefusesDamagedTables) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        size_t entriesAdded;
    };
    // A refused table can still leave entries behind: in "second entry cut" the length 11 covers k
    // and v whole, but w has no terminator, so the call fails with one entry added. A terminator
    // beyond the stated length does not count, even when the buffer holds it.
    const Case cases[] = {
        {"shorter than the length field", std::string("\x04\0", 2), false, 0},
        {"length 4 is empty", std::string("\x04\0\0\0", 4), true, 0},
        {"negative length is empty", std::string("\xff\xff\xff\xff", 4), true, 0},
        {"length beyond the buffer", std::string("\x0c\0\0\0k\0v\0", 8), false, 0},
        {"key without value", std::string("\x06\0\0\0k\0", 6), false, 0},
        {"key without terminator", std::string("\x06\0\0\0kk", 6), false, 0},
        {"value without terminator", std::string("\x07\0\0\0k\0v", 7), false, 0},
        {"second entry cut", std::string("\x0b\0\0\0k\0v\0j\0w", 11), false, 1},
        {"length ends inside a value", std::string("\x07\0\0\0k\0vv\0", 9), false, 0},
        {"terminators past the length", std::string("\x05\0\0\0k\0v\0", 8), false, 0},
    };
    for (const Case& c : cases) {
        SaveTable table;
        const std::vector<uint8_t> bytes = Bytes(c.bytes);
        EXPECT_EQ(STHelpers::DeSerialize(&table, bytes.data(), static_cast<int32_t>(bytes.size())),
                  c.ok)
            << c.name;
        EXPECT_EQ(table.size(), c.entriesAdded) << c.name;
    }
}

TEST(STHelpers, SerialisedTableStaysBelowTheCapacity) {
    std::vector<uint8_t> buffer(STHelpers::kSaveBufferBytes);
    int32_t length = 0;
    EXPECT_TRUE(STHelpers::Serialize(TableOfSerialisedSize(32767), buffer.data(),
                                     STHelpers::kSaveBufferBytes, &length));
    EXPECT_EQ(length, 32767);
    EXPECT_FALSE(STHelpers::Serialize(TableOfSerialisedSize(32768), buffer.data(),
                                      STHelpers::kSaveBufferBytes, &length));
}

TEST(STHelpers, WriteBytesNeedsRoomBelowTheCapacity) {
    uint8_t buffer[8] = {};
    int32_t position = 4;
    const uint8_t source[4] = {1, 2, 3, 4};
    // 4 + 4 would reach the capacity of 8, so it is refused and the position stays; 4 + 3 = 7
    // still fits.
    EXPECT_FALSE(STHelpers::write_bytes(&position, buffer, 8, source, 4));
    EXPECT_EQ(position, 4);
    EXPECT_TRUE(STHelpers::write_bytes(&position, buffer, 8, source, 3));
    EXPECT_EQ(position, 7);
    EXPECT_EQ(buffer[6], 3);
}

TEST(STHelpers, ReadStringStopsAtTheEnd) {
    const std::vector<uint8_t> bytes = Bytes(std::string("ab\0cd", 5));
    int32_t position = 0;
    std::string text;
    // The count includes the terminator: "ab" gives 3. The remaining "cd" has none before the end,
    // so the next call returns 0 without moving.
    EXPECT_EQ(STHelpers::read_string(&position, bytes.data(), 5, &text), 3);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(position, 3);
    EXPECT_EQ(STHelpers::read_string(&position, bytes.data(), 5, &text), 0);
    EXPECT_EQ(position, 3);
}

TEST(STHelpers, ArbitraryBytesNeverReadPastTheBuffer) {
    // Random buffers with plausible length fields: reading always ends, and everything it
    // added came from inside the buffer.
    ZRNG rng(1234);
    for (int round = 0; round < 2000; ++round) {
        const int size = rng.IRange(0, 65);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        for (uint8_t& byte : bytes) {
            // Mostly letters and zeros, so strings and terminators both occur often.
            const int pick = rng.IRange(0, 4);
            byte = pick == 0 ? 0 : static_cast<uint8_t>('a' + rng.IRange(0, 26));
        }
        if (size >= 4) {
            // The total may exceed the size, so overlong lengths occur too; it stays small enough
            // for the first byte alone.
            const int total = rng.IRange(0, size + 9);
            bytes[0] = static_cast<uint8_t>(total);
            bytes[1] = bytes[2] = bytes[3] = 0;
        }
        SaveTable table;
        STHelpers::DeSerialize(&table, bytes.data(), size);
        // Four bytes for the length field, then two terminators per entry. Repeated keys merge and
        // only lower the sum; buffers under four bytes add nothing, hence the minimum of 4 in the
        // bound.
        size_t used = 4;
        for (const auto& [key, value] : table) {
            used += key.size() + value.size() + 2;
        }
        EXPECT_LE(used, std::max<size_t>(4, bytes.size())) << "round " << round;
    }
}
