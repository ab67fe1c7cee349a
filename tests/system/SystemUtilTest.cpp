/*
 * Asking for the system's description twice gives a non-empty string and the very same object both
 * times.
 */
#include "system/SystemUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemUtil, DescriptionIsComputedOnceAndCached) {
    const std::string& first = SystemUtil::GetOSNameAndVersion();
    EXPECT_FALSE(first.empty());
    const std::string& second = SystemUtil::GetOSNameAndVersion();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, second);
}

}  // namespace
