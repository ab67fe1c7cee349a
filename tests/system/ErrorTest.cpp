/*
 * Checks how an error message is formatted, which code the process exits with, and when an error
 * box may be shown. Exits and aborts run as death tests in a child process, whose exit status and
 * error output are matched. HandleError returns to its caller, so its tests read the report it
 * leaves in the shared g_lastErrorMsg.
 */
#include "system/Error.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/platform/PlatformFixture.h"
#include "tests/system/NoDisplay.h"

namespace {

TEST(ErrorDeathTest, ZExitFuncExitsWithItsCodeAndPrintsTheMessage) {
    // The threadsafe style runs the test binary again for the death test, so the child also passes
    // through the lines above EXPECT_EXIT and sets up its own NoDisplay.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NoDisplay noDisplay;
    EXPECT_EXIT(ZExitFunc(3, "Package %s.gfs not found.", "/x/data01/dev"),
                ::testing::ExitedWithCode(3), "Package /x/data01/dev.gfs not found.");
    // Text passed as an argument is not formatted a second time, so its %d must come out
    // unchanged.
    EXPECT_EXIT(ZExitFunc(1, "%s", "100%d sure"), ::testing::ExitedWithCode(1), "100%d sure");
}

// An exit status keeps only the low eight bits, so -1 arrives as 255.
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
    // A null format puts "No message." in the report's last line.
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

TEST(Error, BoxesAreSkippedWhereNoPlayerSeesThem) {
    struct Case {
        const char* headless;  // VANTORELLE_HEADLESS, null when unset
        const char* driver;    // SDL_VIDEODRIVER, null when unset
        bool seen;
    };
    // An empty value or 0 in VANTORELLE_HEADLESS counts as unset, while both 1 and yes hide the
    // boxes. The driver name is matched without regard to case.
    const Case cases[] = {
        {nullptr, nullptr, true},   {"", "x11", true},
        {"0", nullptr, true},       {"1", nullptr, false},
        {"yes", "x11", false},      {nullptr, "dummy", false},
        {nullptr, "DUMMY", false},  {nullptr, "offscreen", false},
        {nullptr, "wayland", true},
    };
    for (const Case& c : cases) {
        ScopedEnv headless("VANTORELLE_HEADLESS", c.headless);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(Error::ErrorBoxesAreSeen(), c.seen)
            << (c.headless ? c.headless : "(unset)") << " " << (c.driver ? c.driver : "(unset)");
    }
}

// The display stays: where a box could open (an X server with core fonts), a box nobody sees
// would wait for a click for ever.
TEST(ErrorDeathTest, ZExitFuncOnADisplayNobodySeesEndsWithoutWaiting) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* headless;
        const char* driver;
    };
    for (const Case c : {Case{"1", nullptr}, Case{nullptr, "dummy"}, Case{nullptr, "offscreen"}}) {
        ScopedEnv headless("VANTORELLE_HEADLESS", c.headless);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        EXPECT_EXIT(ZExitFunc(4, "Package %s.gfs not verfied.", "ui"), ::testing::ExitedWithCode(4),
                    "Package ui.gfs not verfied.");
    }
}

}  // namespace
