/*
 * Checks the assertion macros from both sides: failing ones run as death tests, whose child
 * process must die with stderr matching a regular expression, and holding ones must have no extra
 * effect.
 */
#include "morvane/assert.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct Opaque {
    int id;
};

}  // namespace

TEST(AssertDeathTest, FailuresNameFileLineExpressionAndValue) {
    const int index = 7;
    const int count = 3;
    EXPECT_DEATH(VT_ASSERT(index < count, index),
                 "AssertTest\\.cpp:[0-9]+: assertion failed: index < count \\(index = 7\\)");
    const std::string name = "kick";
    EXPECT_DEATH(VT_ASSERT_EQ(name, std::string("punch")),
                 "AssertTest\\.cpp:[0-9]+: assertion failed: name == std::string\\(\"punch\"\\) "
                 "\\(kick vs punch\\)");
    // The byte must print as the number 200, not as a character.
    const unsigned char tag = 200;
    EXPECT_DEATH(VT_ASSERT_EQ(tag, 0x10), "\\(200 vs 16\\)");
    const Opaque opaque{1};
    EXPECT_DEATH(VT_ASSERT(opaque.id == 2, opaque), "\\(opaque = \\(unprintable\\)\\)");
}

TEST(Assert, HoldingInvariantsPassAndEvaluateOnce) {
    int calls = 0;
    auto next = [&calls] { return ++calls; };
    // The counter would pass 2 if either macro evaluated its condition twice.
    VT_ASSERT_EQ(next(), 1);
    VT_ASSERT(next() == 2, calls);
    EXPECT_EQ(calls, 2);
}
