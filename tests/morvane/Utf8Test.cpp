/*
 * Checks UTF-8 decoding, validation, encoding and length counting with tables of byte sequences.
 * Values sit at the edges of each sequence length and of the surrogate range, where a wrong
 * comparison would show. Decoding and validation run over the same table, so they must accept and
 * refuse the same input. One wide character holds a whole code point, so wchar_t must have more
 * than 16 bits.
 */
#include "morvane/utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/exception.h"
#include "tests/morvane/TestStreams.h"

namespace {

// The decoded field is compared only when valid is true.
struct DecodeCase {
    const char* label;
    std::string bytes;
    bool valid;
    std::wstring decoded;
};

}  // namespace

TEST(Utf8, DecodeAndEnforceAgree) {
    // A worked case: C3 A9 gives 3 * 64 + 0x29 = 0xE9. Overlong forms spell a value with more
    // bytes than it needs, as C0 80 does for zero, and are refused although their bit pattern can
    // be computed. F4 90 80 80 would be 0x110000, one past the last code point.
    const std::vector<DecodeCase> cases = {
        {"empty", "", true, L""},
        {"ascii", "Az~", true, L"Az~"},
        {"two bytes", Bytes({0xC3, 0xA9}), true, std::wstring(1, 0xE9)},
        {"last of three", Bytes({0xEF, 0xBF, 0xBF}), true, std::wstring(1, 0xFFFF)},
        {"four bytes", Bytes({0xF0, 0x9F, 0x98, 0x80}), true, std::wstring(1, 0x1F600)},
        {"highest", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), true, std::wstring(1, 0x10FFFF)},
        {"mixed", "a" + Bytes({0xC3, 0xA9}) + "b", true, std::wstring{L'a', 0xE9, L'b'}},
        {"overlong zero", Bytes({0xC0, 0x80}), false, L""},
        {"overlong three", Bytes({0xE0, 0x80, 0x80}), false, L""},
        {"overlong four", Bytes({0xF0, 0x8F, 0xBF, 0xBF}), false, L""},
        {"surrogate first", Bytes({0xED, 0xA0, 0x80}), false, L""},
        {"surrogate low", Bytes({0xED, 0xB0, 0x80}), false, L""},
        {"surrogate last", Bytes({0xED, 0xBF, 0xBF}), false, L""},
        {"past 10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), false, L""},
        {"lead F7", Bytes({0xF7, 0xBF, 0xBF, 0xBF}), false, L""},
        {"truncated", Bytes({0xE2, 0x82}), false, L""},
        {"lone continuation", Bytes({0x80}), false, L""},
        {"five-byte lead", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), false, L""},
        {"bad continuation", Bytes({0xC3, 0x41}), false, L""},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.valid) {
            EXPECT_EQ(mv::utf8_decode(c.bytes), c.decoded);
            EXPECT_NO_THROW(mv::utf8_enforce(c.bytes));
        } else {
            EXPECT_THROW(mv::utf8_decode(c.bytes), mv::x_utf8_code_position);
            EXPECT_THROW(mv::utf8_enforce(c.bytes.data(), c.bytes.size()),
                         mv::x_utf8_code_position);
        }
    }
}

TEST(Utf8, DecodeStopsAtGivenLength) {
    const std::string bytes = Bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC});
    // Two bytes are exactly the first character, so the E2 after them must not be looked at.
    EXPECT_EQ(mv::utf8_decode(bytes.data(), 2), std::wstring(1, 0xE9));
    // The third byte would start a sequence that runs past the range.
    EXPECT_THROW(mv::utf8_decode(bytes.data(), 4), mv::x_data);
    // Without a length, decoding runs to the terminator. E2 82 AC gives 0x2000 + 0x80 + 0x2C =
    // 0x20AC.
    EXPECT_EQ(mv::utf8_decode(bytes.c_str()), (std::wstring{0xE9, 0x20AC}));
}

TEST(Utf8, Encode) {
    struct Case {
        char32_t code;
        std::string bytes;
    };
    // The pairs 7F/80, 7FF/800 and FFFF/10000 are the last value of one length and the first of
    // the next. 0x800 splits into 0, 0x20 and 0, which gives E0 A0 80.
    const std::vector<Case> cases = {
        {0x41, "A"},
        {0x7F, Bytes({0x7F})},
        {0x80, Bytes({0xC2, 0x80})},
        {0xE9, Bytes({0xC3, 0xA9})},
        {0x7FF, Bytes({0xDF, 0xBF})},
        {0x800, Bytes({0xE0, 0xA0, 0x80})},
        {0xFFFF, Bytes({0xEF, 0xBF, 0xBF})},
        {0x10000, Bytes({0xF0, 0x90, 0x80, 0x80})},
        {0x1F600, Bytes({0xF0, 0x9F, 0x98, 0x80})},
        {0x10FFFF, Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.code));
        const std::wstring wide(1, static_cast<wchar_t>(c.code));
        EXPECT_EQ(mv::utf8_encode(wide), c.bytes);
        EXPECT_EQ(mv::utf8_decode(c.bytes), wide);
    }
    const wchar_t terminated[] = {L'a', 0xE9, 0};
    EXPECT_EQ(mv::utf8_encode(terminated), "a" + Bytes({0xC3, 0xA9}));
}

TEST(Utf8, EncodeRefusesSurrogatesAndValuesPastRange) {
    // These are both ends of the surrogate range, the first value past the last code point, and
    // -1, which must be refused whether wchar_t is signed or not.
    for (wchar_t bad : {wchar_t(0xD800), wchar_t(0xDFFF), wchar_t(0x110000), wchar_t(-1)}) {
        SCOPED_TRACE(static_cast<long>(bad));
        const std::wstring wide{L'a', bad};
        EXPECT_THROW(mv::utf8_encode(wide.data(), wide.size()), mv::x_utf8_code_position);
    }
}

TEST(Utf8, StringLengthCountsLeadBytes) {
    struct Case {
        std::string text;
        uint64_t length;
    };
    // The lead byte alone decides how far to step: F0 steps over 4 bytes, then 'x' counts as one
    // more, which makes 2.
    const std::vector<Case> cases = {
        {"", 0},
        {"abc", 3},
        {Bytes({0xC3, 0xA9}), 1},
        // Only lead bytes are tested: the 0x41 is taken as the trailing byte.
        {Bytes({0xC3, 0x41}), 1},
        {Bytes({0xF0, 0x9F, 0x98, 0x80, 'x'}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mv::utf8_string_length(c.text.c_str()), c.length);
    }
    // E2 promises three bytes, but the terminator comes after two, and the count must not step
    // over it. 80 and FF cannot start a sequence.
    for (const std::string& bad : {Bytes({0xE2, 0x82}), Bytes({0x80}), Bytes({'a', 0xFF})}) {
        EXPECT_THROW(mv::utf8_string_length(bad.c_str()), mv::x_utf8_code_position);
    }
}
