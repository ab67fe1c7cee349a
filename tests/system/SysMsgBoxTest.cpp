/*
 * A message box takes and keeps its text, yet Do returns false and leaves the caller's result
 * untouched.
 */
#include "system/SysMsgBox.h"

#include <gtest/gtest.h>

namespace {

TEST(SysMsgBox, TakesTextAndShowsNothing) {
    SysMsgBox box;
    EXPECT_FALSE(box.HasText());
    EXPECT_TRUE(box.SetText("peer_disconnect_text", false));
    EXPECT_TRUE(box.HasText());
    int result = 7;
    EXPECT_FALSE(box.Do(&result));
    EXPECT_EQ(result, 7);
}

}  // namespace
