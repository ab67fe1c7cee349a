/*
 * Pins two string hashes to fixed values: DJB2Hash ignores the case of ASCII letters, DJB2HashLong
 * keeps it, and a switchable table leads from a hash back to its text.
 */
#include "system/DJB2Hash.h"

#include <gtest/gtest.h>

TEST(DJB2Hash, KnownValues) {
    struct Case {
        const char* text;
        uint32_t hash;
    };
    const Case cases[] = {
        {"", 5381u},
        {"abc", 193443493u},
        {"ABC", 193443493u},
        {"aBc", 193443493u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DJB2Hash(c.text, 5381u), c.hash) << c.text;
    }
    EXPECT_EQ(DJB2Hash("", 77u), 77u);
}

TEST(DJB2Hash, ChainsFromAnEarlierResult) {
    // The second argument is the running hash, so a text can be hashed in pieces.
    EXPECT_EQ(DJB2Hash("c", DJB2Hash("ab")), DJB2Hash("abc"));
}

TEST(DJB2Hash, HighBytesAreNotUpperCased) {
    // 0xE9 would become 0xC9 under a Latin-1 toupper.
    EXPECT_NE(DJB2Hash("\xE9"), DJB2Hash("\xC9"));
    EXPECT_EQ(DJB2Hash("\xE9"), (5381u * 33u) ^ 0xE9u);
}

TEST(DJB2HashLong, CaseSensitiveAndSignExtended) {
    EXPECT_EQ(DJB2HashLong("abc"), 193409669u);
    EXPECT_EQ(DJB2HashLong("ABC"), 193443493u);
    // The byte 0xFF counts as -1, so all 64 bits are flipped.
    EXPECT_EQ(DJB2HashLong("\xFF"), (5381ull * 33ull) ^ 0xFFFFFFFFFFFFFFFFull);
}

TEST(DJB2Hash, HashToNameTableRecordsOnlyWhileOn) {
    const uint32_t h = DJB2Hash("Ryu");
    EXPECT_EQ(HashToName(h), nullptr);
    ToggleKeepHashToNames(true);
    DJB2Hash("Ryu");
    ASSERT_NE(HashToName(h), nullptr);
    EXPECT_STREQ(HashToName(h), "Ryu");
    DJB2Hash("RYU");  // same hash, replaces the text
    EXPECT_STREQ(HashToName(h), "RYU");
    ToggleKeepHashToNames(false);
    // Switching off also makes the names recorded so far unavailable.
    EXPECT_EQ(HashToName(h), nullptr);
}
