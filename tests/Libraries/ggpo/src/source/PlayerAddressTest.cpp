/*
 * Checks how the text in a player's address field becomes a 64-bit user id, both for ordinary
 * strings and for a field filled to its last byte.
 */
#include "Libraries/ggpo/src/source/PlayerAddress.h"

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

namespace {

GGPOPlayer WithAddress(const char* text) {
    GGPOPlayer player{};
    std::snprintf(player.ip_address, sizeof player.ip_address, "%s", text);
    return player;
}

}  // namespace

TEST(PlayerAddress, AutomaticBaseSpellingsNameTheSameUser) {
    // The prefix picks the base: 017 is octal, 1 * 8 + 7 = 15, and the 0x row equals the decimal
    // row below it. Text without a number gives 0.
    const struct {
        const char* text;
        uint64_t id;
    } cases[] = {
        {"76561198000000001", 76561198000000001ull},
        {"0x110000100000001", 0x110000100000001ull},
        {"76561197960265729", 0x110000100000001ull},
        {"017", 15},
        {"not a number", 0},
        {"", 0},
        {"18446744073709551615", UINT64_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ggpo::ParsePlayerUserId(WithAddress(c.text)), c.id) << c.text;
    }
}

TEST(PlayerAddress, UnterminatedFieldIsReadToItsEndOnly) {
    GGPOPlayer player{};
    // Overwrites the terminator too, so only the field's size can stop the parse.
    std::memset(player.ip_address, '7', sizeof player.ip_address);
    player.port = 0x3131;  // "11" right after the field must not be read
    // 32 sevens overflow 64 bits: the parse saturates instead of reading on.
    EXPECT_EQ(ggpo::ParsePlayerUserId(player), UINT64_MAX);
    std::memset(player.ip_address, '1', 10);
    std::memset(player.ip_address + 10, ' ', sizeof player.ip_address - 10);
    EXPECT_EQ(ggpo::ParsePlayerUserId(player), 1111111111ull);
}
