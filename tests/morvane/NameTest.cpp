/*
 * Checks names, which keep their text as given but compare and sort by a checksum of its
 * upper-cased form, and the CRC-32 functions that produce that checksum. Those functions are
 * tested on fixed values, as hexadecimal text and when fed piece by piece.
 */
#include "morvane/name.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "morvane/crc32.h"
#include "morvane/crc32_computer.h"

TEST(Name, HashIsTheCrcOfTheUpperCasedText) {
    const mv::name lower("abc");
    const mv::name upper(std::string("ABC"));
    EXPECT_EQ(lower.hash.value, 0x5CC2DA5Au);
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(mv::to_string(lower), "abc");
    EXPECT_EQ(mv::to_string(upper), "ABC");
    EXPECT_EQ(lower.hash, mv::compute_crc32("ABC"));
}

TEST(Name, EmptyNames) {
    const mv::name made("");
    const mv::name defaulted;
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(defaulted.empty());
    EXPECT_FALSE(made);
    EXPECT_EQ(made, defaulted);
    EXPECT_EQ(mv::to_string(made), "");
    EXPECT_TRUE(mv::name("x"));
}

TEST(Name, HighBytesAreHashedUnchanged) {
    const std::string high = "\xE9t\xE9";
    // Only the ASCII letter is upper-cased. The byte E9 is not turned into C9, so the two
    // spellings below hash differently.
    EXPECT_EQ(mv::name(high).hash, mv::compute_crc32(std::string("\xE9T\xE9")));
    EXPECT_NE(mv::name("\xC9T\xC9").hash, mv::name(high).hash);
}

TEST(Name, MapsOrderByHash) {
    std::map<mv::name, int> by_name;
    by_name[mv::name("Idle")] = 1;
    // Hashes like "Idle", so this overwrites the 1 instead of adding a key.
    by_name[mv::name("IDLE")] = 2;
    by_name[mv::name("walk")] = 3;
    EXPECT_EQ(by_name.size(), 2u);
    EXPECT_EQ(by_name[mv::name("idle")], 2);
    // Order follows the hash, not the alphabet, so the expected first entry is worked out from the
    // hashes.
    const bool idle_first = mv::name("idle").hash.value < mv::name("walk").hash.value;
    EXPECT_EQ(by_name.begin()->second, idle_first ? 2 : 3);
}

TEST(Crc32, Values) {
    struct Case {
        std::string bytes;
        uint32_t crc;
    };
    // A single zero byte gives 0, just like empty input, so a zero checksum does not prove that
    // there were no bytes.
    const Case cases[] = {
        {"", 0u},
        {"ABC", 0x5CC2DA5Au},
        {std::string(1, '\0'), 0u},
        {"\x01", 0x77073096u},
        {"\x80", 0xEDB88320u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mv::compute_crc32(c.bytes.data(), c.bytes.size()).value, c.crc) << c.bytes;
        EXPECT_EQ(mv::compute_crc32(c.bytes).value, c.crc) << c.bytes;
    }
}

TEST(Crc32, ToStringIsEightUpperHexDigits) {
    // Small values are padded with zeros to eight digits.
    EXPECT_EQ(mv::to_string(mv::crc32(0x1Fu)), "0000001F");
    EXPECT_EQ(mv::to_string(mv::crc32(0xABCDEF01u)), "ABCDEF01");
    EXPECT_TRUE(mv::crc32().empty());
    EXPECT_FALSE(mv::crc32());
    EXPECT_TRUE(mv::crc32(3));
}

TEST(Crc32, ComputerInPiecesMatchesWhole) {
    mv::crc32_computer computer;
    computer.process_bytes("AB", 2);
    computer.process_bytes("C", 1);
    EXPECT_EQ(computer.current_value(), mv::compute_crc32("ABC"));
    computer.reset();
    EXPECT_TRUE(computer.current_value().empty());
}
