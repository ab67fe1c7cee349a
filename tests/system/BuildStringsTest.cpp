/*
 * Pins the exact version strings for beta (true) and release (false), and the fixed build
 * timestamp, which never follows the compile time.
 */
#include "system/BuildStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildStrings, BetaAndReleaseBuilds) {
    EXPECT_STREQ(GetBuildString(true), "RETAIL-3.3.16");
    EXPECT_STREQ(GetBuildString(false), "RETAIL-3.3.14");
    EXPECT_STREQ(GetSimpleBuildString(true), "3.3.16");
    EXPECT_STREQ(GetSimpleBuildString(false), "3.3.14");
    EXPECT_STREQ(GetBuildTimestamp(), "Wed Dec 22 00:59:47 2021");
}

}  // namespace
