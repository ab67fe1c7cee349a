#include "include_Z/Modes/Fletcher32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(Fletcher32, KnownWordRuns) {
    struct Case {
        std::vector<int16_t> words;
        uint32_t expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, 0x000A0006u},
        {{-1}, 0xFFFEFFFEu},
        {{}, 0xFFFFFFFFu},
        {{0}, 0xFFFFFFFFu},
        {std::vector<int16_t>(1000, 0), 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fletcher32::fletcher32_checksum(c.words.data(), c.words.size()), c.expected)
            << c.words.size() << " words";
    }
}

// Bytes fed in pieces of any size, odd ones included, give the checksum of the words they form,
// across several folding runs.
TEST(Fletcher32, PiecesGiveTheChecksumOfTheWholeStream) {
    std::vector<int16_t> words(1000);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = static_cast<int16_t>(i * 7919 - 30000);
    }
    const uint32_t whole = Fletcher32::fletcher32_checksum(words.data(), words.size());
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words.data());
    for (size_t piece : {1u, 3u, 361u, 2000u}) {
        Fletcher32 sum;
        for (size_t at = 0; at < words.size() * 2; at += piece) {
            sum.Add(bytes + at, std::min(piece, words.size() * 2 - at));
        }
        EXPECT_EQ(sum.Result(), whole) << "pieces of " << piece;
    }
    // An odd last byte counts as a word with a zero high byte.
    Fletcher32 odd;
    const uint8_t three[3] = {1, 0, 2};
    odd.Add(three, 3);
    const int16_t asWords[2] = {1, 2};
    EXPECT_EQ(odd.Result(), Fletcher32::fletcher32_checksum(asWords, 2));
}
