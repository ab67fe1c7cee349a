/*
 * Runs ten 16 ms frames on a fake clock through Tick and UpdateStats, then checks that the root is
 * the single timer and that its times and call count are still zero.
 */
#include "system/Profiler.h"

#include <memory>

#include <gtest/gtest.h>

#include "tests/system/FakeFrameClock.h"

namespace {

TEST(Profiler, OnlyTheRootTimerStaysAtZero) {
    FakeFrameClock clock;
    auto profiler = std::make_unique<Profiler>();
    for (int frame = 0; frame < 10; ++frame) {
        clock.AdvanceMs(16.0);
        profiler->Tick();
        profiler->UpdateStats();
    }
    ASSERT_EQ(profiler->GetNumTimers(), 1);
    const Profiler::TimerData& root = profiler->GetTimer(0);
    EXPECT_STREQ(root.name, "DummyRoot");
    EXPECT_EQ(root.flag, 1);
    EXPECT_EQ(root.start, -1.0f);
    EXPECT_EQ(root.ms, 0.0f);
    EXPECT_EQ(root.averageMs, 0.0f);
    EXPECT_EQ(root.maximumMs, 0.0f);
    EXPECT_EQ(root.calls, 0);
}

}  // namespace
