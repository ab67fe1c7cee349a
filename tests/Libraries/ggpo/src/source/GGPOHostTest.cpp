#include "Libraries/ggpo/src/source/GGPOHost.h"

#include <gtest/gtest.h>

#include "tests/Libraries/ggpo/src/source/HostCapture.h"

using ggpo::GGPOHost;

TEST(GGPOHost, ClockCanBeReplacedAndRestored) {
    {
        HostCapture host;
        HostCapture::Now() = 0xFFFFFFF0u;
        EXPECT_EQ(GGPOHost::NowMs(), 0xFFFFFFF0u);
        HostCapture::Now() += 0x20;  // wraps like the real counter
        EXPECT_EQ(GGPOHost::NowMs(), 0x10u);
    }
    // SDL's counter again: it does not run backwards.
    const uint32_t first = GGPOHost::NowMs();
    EXPECT_LT(GGPOHost::NowMs() - first, 60000u);
}

TEST(GGPOHost, PrintGoesToTheConsoleSink) {
    HostCapture host;
    GGPOHost::Print("GGPO DISCONNECT PLACE %d\n", 2);
    EXPECT_EQ(host.printed, "GGPO DISCONNECT PLACE 2\n");
}

TEST(GGPOHost, DebugErrorReachesTheTargetOnly) {
    GGPOHost::ReportDebugError(1);  // no target: nothing to write to
    HostCapture host;
    GGPOHost::ReportDebugError(1);
    EXPECT_EQ(host.debug_error, 1);
}
