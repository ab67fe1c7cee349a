/*
 * Checks three text helpers: reading a number or fraction, testing for a prefix and lowering case.
 */
#include "system/StringUtil.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(StringUtil, ToFloatReadsFractions) {
    struct Case {
        const char* text;
        float expected;
    };
    // In "2/x" the unreadable denominator is ignored and 2 remains, whereas the "1/0" below does
    // divide and gives infinity.
    const Case cases[] = {
        {"1/2", 0.5f},   {"3", 3.0f},          {"abc", 0.0f}, {"", 0.0f},
        {"-1.5", -1.5f}, {"1/3", 1.0f / 3.0f}, {"2/x", 2.0f}, {nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::ToFloat(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
    EXPECT_TRUE(std::isinf(StringUtil::ToFloat("1/0")));
}

TEST(StringUtil, HasPrefixIsExactAndCaseSensitive) {
    struct Case {
        const char* text;
        const char* prefix;
        bool expected;
    };
    // An empty prefix matches even empty text, and text shorter than the prefix fails.
    const Case cases[] = {
        {"OPT_INT_VOLUME", "OPT_", true}, {"OP", "OPT", false}, {"abc", "", true},
        {"opt_x", "OPT_", false},         {"", "", true},       {"same", "same", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(has_prefix(c.text, c.prefix), c.expected) << c.text << " / " << c.prefix;
    }
}

TEST(StringUtil, ToLowerTurnsOnlyAsciiCapitals) {
    EXPECT_EQ(StringUtil::ToLower("Brasca_01 Z"), "brasca_01 z");
    EXPECT_EQ(StringUtil::ToLower(""), "");
    // Lowering the first letter would turn 0x89 into 0xA9, so unchanged bytes show that non-ASCII
    // capitals are left alone.
    EXPECT_EQ(StringUtil::ToLower("\xC3\x89t\xC3\xA9"), "\xC3\x89t\xC3\xA9");
}
