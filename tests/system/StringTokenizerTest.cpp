/*
 * Pins down how StringTokenizer cuts text: whitespace, high bytes and the caller's divider
 * characters all separate tokens, and a run of them yields no empty token. A table of inputs is
 * drained through one helper, while separate tests cover peeking, reading past the end and the
 * divider rule itself.
 */
#include "system/StringTokenizer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Tokens(const char* text, const char* dividers) {
    StringTokenizer tokenizer(text, dividers);
    std::vector<std::string> tokens;
    // NextToken gives empty text at the end, not null, so the loop has to stop on HasMoreTokens.
    while (tokenizer.HasMoreTokens()) {
        tokens.emplace_back(tokenizer.NextToken());
    }
    return tokens;
}

}  // namespace

TEST(StringTokenizer, SplitsAtDividersWhitespaceAndHighBytes) {
    struct Case {
        const char* text;
        const char* dividers;
        std::vector<std::string> tokens;
    };
    // The two UTF-8 bytes C3 A9 count as two dividers in a row, so the third case gives just "x"
    // and "y".
    const Case cases[] = {
        {"  a,b ,,c  ", ",", {"a", "b", "c"}},
        {"caf\xC3\xA9", nullptr, {"caf"}},
        {"x\xC3\xA9y", nullptr, {"x", "y"}},
        {"x=1", nullptr, {"x=1"}},
        {"x=1", "=", {"x", "1"}},
        {"\ta\r\n\v\fb", nullptr, {"a", "b"}},
        {",,,", ",", {}},
        {"   ", nullptr, {}},
        {"", ",", {}},
        {nullptr, ",", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tokens(c.text, c.dividers), c.tokens) << (c.text ? c.text : "(null)");
    }
}

TEST(StringTokenizer, PeekDoesNotAdvanceAndTheEndGivesEmptyText) {
    StringTokenizer tokenizer("a b", nullptr);
    EXPECT_STREQ(tokenizer.PeekToken(), "a");
    EXPECT_STREQ(tokenizer.NextToken(), "a");
    EXPECT_STREQ(tokenizer.NextToken(), "b");
    EXPECT_FALSE(tokenizer.HasMoreTokens());
    EXPECT_STREQ(tokenizer.NextToken(), "");
    EXPECT_STREQ(tokenizer.PeekToken(), "");
}

TEST(StringTokenizer, DividerRule) {
    const StringTokenizer tokenizer(nullptr, ";");
    EXPECT_TRUE(tokenizer.IsTokenDivider(';'));
    EXPECT_TRUE(tokenizer.IsTokenDivider(' '));
    // Where char is signed these two bytes are -128 and -1, so they check that negative values
    // count as dividers too.
    EXPECT_TRUE(tokenizer.IsTokenDivider(static_cast<char>(0x80)));
    EXPECT_TRUE(tokenizer.IsTokenDivider(static_cast<char>(0xFF)));
    EXPECT_FALSE(tokenizer.IsTokenDivider('a'));
    EXPECT_FALSE(tokenizer.IsTokenDivider(','));
}
