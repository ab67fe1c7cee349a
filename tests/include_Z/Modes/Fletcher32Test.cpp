#include "include_Z/Modes/Fletcher32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The checksum word by word as defined: two 32-bit sums that wrap around, both folded (as signed
// values) after every 360 words and at the end, an odd last byte read as a word with a zero high
// byte.
uint32_t ReferenceChecksum(const std::vector<uint8_t>& bytes) {
    uint32_t a = 0xFFFF;
    uint32_t b = 0xFFFF;
    auto fold = [](uint32_t v) {
        const int32_t s = static_cast<int32_t>(v);
        return static_cast<uint32_t>((s >> 16) + (s & 0xFFFF));
    };
    int inRun = 0;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const uint16_t high = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        a += static_cast<uint32_t>(static_cast<int32_t>(
            static_cast<int16_t>(static_cast<uint16_t>(bytes[i] | (high << 8)))));
        b += a;
        if (++inRun == 360) {
            a = fold(a);
            b = fold(b);
            inRun = 0;
        }
    }
    if (inRun > 0) {
        a = fold(a);
        b = fold(b);
    }
    a = fold(a);
    b = fold(b);
    return (b << 16) | a;
}

}  // namespace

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
        // The second sum passes 2^31 within the run and wraps.
        {std::vector<int16_t>(360, 32767), 0x8114FF4Bu},
        {std::vector<int16_t>(360, -32768), 0x8115FF4Bu},
        {std::vector<int16_t>(1000, 32767), 0x2E70FE0Bu},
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
    // An empty piece, even one without an address, adds nothing.
    odd.Add(nullptr, 0);
    odd.AddCopy(nullptr, nullptr, 0);
    EXPECT_EQ(odd.Result(), Fletcher32::fletcher32_checksum(asWords, 2));
}

// The checksum taken many words at once gives the definition's value for every length and every
// word value, extremes included, whether the bytes come whole or in pieces that split words.
TEST(Fletcher32, EqualsTheWordByWordDefinition) {
    struct Case {
        const char* what;
        size_t length;
        uint8_t (*byteAt)(size_t i);
    };
    const Case cases[] = {
        {"mixed, odd length", 7, [](size_t i) { return static_cast<uint8_t>(i * 37 + 11); }},
        {"mixed, one run and one byte", 721,
         [](size_t i) { return static_cast<uint8_t>(i * 131 + (i >> 3)); }},
        {"mixed, long", 200003,
         [](size_t i) { return static_cast<uint8_t>((i * 2654435761u) >> 13); }},
        {"most negative words", 100001, [](size_t i) { return uint8_t(i % 2 == 0 ? 0x00 : 0x80); }},
        {"most positive words", 100000, [](size_t i) { return uint8_t(i % 2 == 0 ? 0xFF : 0x7F); }},
        {"minus one", 4321, [](size_t) { return uint8_t(0xFF); }},
        {"zeros then extremes", 1443,
         [](size_t i) { return uint8_t(i < 700 ? 0 : (i % 4 < 2 ? 0xFF : 0x80)); }},
    };
    // Every summing loop the processor has, the widest first.
    using Loop = Fletcher32::Loop;
    for (const Loop loop : {Loop::kAvx512, Loop::kAvx2, Loop::kPlain}) {
        if (!Fletcher32::HasLoop(loop)) {
            continue;
        }
        const Loop previous = Fletcher32::UseLoop(loop);
        for (const Case& c : cases) {
            SCOPED_TRACE(loop == Loop::kAvx512 ? "AVX-512 loop"
                         : loop == Loop::kAvx2 ? "AVX2 loop"
                                               : "plain loop");
            std::vector<uint8_t> bytes(c.length);
            for (size_t i = 0; i < c.length; ++i) {
                bytes[i] = c.byteAt(i);
            }
            const uint32_t expected = ReferenceChecksum(bytes);
            Fletcher32 whole;
            whole.Add(bytes.data(), bytes.size());
            EXPECT_EQ(whole.Result(), expected) << c.what;
            // Pieces starting at every alignment and crossing run ends at every place, every other
            // one copied while it is summed.
            for (size_t piece : {1u, 5u, 17u, 63u, 65u, 129u, 359u, 720u, 4099u}) {
                Fletcher32 sum;
                std::vector<uint8_t> copy(bytes.size(), 0xEE);
                for (size_t at = 0; at < bytes.size(); at += piece) {
                    const size_t count = std::min(piece, bytes.size() - at);
                    if ((at / piece) % 2 == 0) {
                        sum.Add(bytes.data() + at, count);
                        std::copy(bytes.begin() + at, bytes.begin() + at + count,
                                  copy.begin() + at);
                    } else {
                        sum.AddCopy(copy.data() + at, bytes.data() + at, count);
                    }
                }
                EXPECT_EQ(sum.Result(), expected) << c.what << " in pieces of " << piece;
                EXPECT_EQ(copy, bytes) << c.what << " in pieces of " << piece;
            }
            // The same pieces copied in lists of up to seven, after a few bytes added on their
            // own: even pieces after an even start take the word-wise way, odd ones (and the
            // rest of the length) the byte-wise one.
            for (size_t piece : {5u, 64u, 359u, 720u, 1220u}) {
                Fletcher32 sum;
                std::vector<uint8_t> copy(bytes.size(), 0xEE);
                const size_t head = std::min<size_t>(piece % 2 == 0 ? 4 : 3, bytes.size());
                sum.Add(bytes.data(), head);
                std::copy(bytes.begin(), bytes.begin() + head, copy.begin());
                std::vector<Fletcher32::CopyPiece> list;
                for (size_t at = head; at < bytes.size(); at += piece) {
                    const size_t count = std::min(piece, bytes.size() - at);
                    list.push_back({copy.data() + at, bytes.data() + at, count});
                    if (list.size() == 7) {
                        sum.AddCopies(list.data(), list.size());
                        list.clear();
                    }
                }
                sum.AddCopies(list.data(), list.size());
                EXPECT_EQ(sum.Result(), expected) << c.what << " in lists of pieces of " << piece;
                EXPECT_EQ(copy, bytes) << c.what << " in lists of pieces of " << piece;
            }
            // Started again, the sum forgets what it had.
            whole.Reset();
            whole.Add(bytes.data(), bytes.size());
            EXPECT_EQ(whole.Result(), expected) << c.what;
        }
        Fletcher32::UseLoop(previous);
    }
}
