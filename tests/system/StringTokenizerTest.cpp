#include "system/StringTokenizer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Tokens(const char* text, const char* dividers) {
    StringTokenizer tokenizer(text, dividers);
    std::vector<std::string> tokens;
    while (tokenizer.HasMoreTokens()) {
        tokens.push_back(tokenizer.NextToken());
    }
    EXPECT_STREQ(tokenizer.NextToken(), "");
    return tokens;
}

TEST(StringTokenizer, SplitsByTheDividerRule) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Tokens("  a,b ,,c  ", ","), (V{"a", "b", "c"}));
    EXPECT_EQ(Tokens("caf\xC3\xA9", nullptr), (V{"caf"}));
    EXPECT_EQ(Tokens("x=1", nullptr), (V{"x=1"}));
    EXPECT_EQ(Tokens("x=1", "="), (V{"x", "1"}));
    EXPECT_EQ(Tokens("a\tb\r\nc\vd\fe", nullptr), (V{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(Tokens(nullptr, nullptr), V{});
    EXPECT_EQ(Tokens("   ", nullptr), V{});
}

TEST(StringTokenizer, PeekDoesNotAdvance) {
    StringTokenizer tokenizer("one two", nullptr);
    EXPECT_STREQ(tokenizer.PeekToken(), "one");
    EXPECT_STREQ(tokenizer.NextToken(), "one");
    EXPECT_STREQ(tokenizer.PeekToken(), "two");
}

}  // namespace
