#include "system/Error.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/system/NoDisplay.h"

namespace {

TEST(ErrorDeathTest, ZExitFuncExitsWithItsCodeAndPrintsTheMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NoDisplay noDisplay;
    EXPECT_EXIT(ZExitFunc(3, "Package %s.gfs not found.", "/x/data01/dev"),
                ::testing::ExitedWithCode(3), "Package /x/data01/dev.gfs not found.");
    EXPECT_EXIT(ZExitFunc(1, "%s", "100%d sure"), ::testing::ExitedWithCode(1), "100%d sure");
}

TEST(ErrorDeathTest, MungeFailureCodeIsSeenAs255) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NoDisplay noDisplay;
    EXPECT_EXIT(ZExitFunc(-1, "bad motion %d", 7), ::testing::ExitedWithCode(255), "bad motion 7");
}

TEST(ErrorDeathTest, AbortFwdAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Error::abort_fwd(), "");
}

TEST(Error, HandleErrorWarningBuildsTheReportWithoutABox) {
    EXPECT_TRUE(Error::HandleError(Error::Warning, "x > 0", "a_unit", 12, nullptr));
    EXPECT_EQ(std::string(Error::g_lastErrorMsg),
              "WARNING\r\nCondition: x > 0\r\na_unit(12)\r\nNo message.");
}

TEST(Error, HandleErrorFatalLevelReportsFalse) {
    NoDisplay noDisplay;
    EXPECT_FALSE(Error::HandleError(Error::FatalError, "ok", "f", 3, "count %d", 5));
    EXPECT_EQ(std::string(Error::g_lastErrorMsg),
              "FATAL ERROR\r\nCondition: ok\r\nf(3)\r\ncount 5");
}

}  // namespace
