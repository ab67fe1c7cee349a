/*
 * Checks the conversions between hex text and bytes, above all where they stop: at a full buffer,
 * an odd digit, a bad character or the end of the text.
 */
#include "system/HexUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(HexUtil, CharValues) {
    const std::pair<char, unsigned int> cases[] = {{'0', 0},  {'9', 9},  {'a', 10},
                                                   {'A', 10}, {'f', 15}, {'F', 15}};
    for (const auto& [c, value] : cases) {
        EXPECT_EQ(HexUtil::HexCharToUint(c), value) << c;
    }
}

TEST(HexUtil, TextToBytes) {
    struct Case {
        const char* text;
        int capacity;
        std::vector<uint8_t> expected;
    };
    // Capacity counts bytes, not digits. An odd last digit fills the high half of its byte, so
    // "abc" gives 0xab, 0xc0.
    const Case cases[] = {
        {"00ff7A", 4, {0x00, 0xff, 0x7a, 0xee}},
        {"abc", 4, {0xab, 0xc0, 0xee, 0xee}},
        {"0102030405", 2, {0x01, 0x02, 0xee, 0xee}},
        {"", 4, {0xee, 0xee, 0xee, 0xee}},
    };
    for (const Case& c : cases) {
        // Always four bytes, whatever the capacity, so a write past it would replace a 0xee.
        std::vector<uint8_t> output(4, 0xee);
        HexUtil::HexStrToBin(c.text, output.data(), c.capacity);
        EXPECT_EQ(output, c.expected) << c.text;
    }
}

TEST(HexUtil, ChecksHexText) {
    EXPECT_TRUE(HexUtil::IsHexText("09afAF", 6));
    // The length must match the whole text; five valid digits out of six are not enough.
    EXPECT_FALSE(HexUtil::IsHexText("09afAF", 5));
    EXPECT_FALSE(HexUtil::IsHexText("09agAF", 6));
    EXPECT_FALSE(HexUtil::IsHexText(nullptr, 0));
}

TEST(HexUtil, PutAndGetBytes) {
    const uint8_t bytes[3] = {0x00, 0xab, 0x7f};
    char text[7] = {};
    char* cursor = text;
    HexUtil::PutHexBytes(bytes, &cursor, 3);
    EXPECT_STREQ(text, "00ab7f");
    EXPECT_EQ(cursor, text + 6);

    uint8_t back[3] = {};
    const char* reading = text;
    EXPECT_EQ(HexUtil::GetHexBytes(back, &reading, 3), 3);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(bytes, bytes + 3));

    const char* bad = "0AzZ";
    uint8_t out[2] = {};
    // Only the pair "0A" counts. The cursor ends one character past the bad 'z'.
    EXPECT_EQ(HexUtil::GetHexBytes(out, &bad, 2), 1);
    EXPECT_EQ(out[0], 0x0a);
    EXPECT_STREQ(bad, "Z");

    const char* shortText = "ab";
    // Two bytes are asked for but the text holds one; reading stops on the terminator, not beyond
    // it.
    EXPECT_EQ(HexUtil::GetHexBytes(out, &shortText, 2), 1);
    EXPECT_EQ(*shortText, '\0');
}
