#include "Libraries/ggpo/src/source/TimeSync.h"

#include <gtest/gtest.h>

using ggpo::GameInput;
using ggpo::TimeSync;

namespace {

// Fills all 40 slots; `remote_sum` is spread so that its total is exact.
TimeSync Filled(int local_each, int remote_total) {
    TimeSync sync;
    GameInput input;
    for (int frame = 0; frame < TimeSync::kFrameWindow; ++frame) {
        input.frame = frame;
        const int remote = remote_total / TimeSync::kFrameWindow +
                           (frame < remote_total % TimeSync::kFrameWindow ? 1 : 0);
        sync.advance_frame(input, local_each, remote);
    }
    return sync;
}

}  // namespace

TEST(TimeSync, RecommendsHalfTheAverageGap) {
    const struct {
        int local_each;
        int remote_total;
        int frames;
    } cases[] = {
        {0, 0, 0},          // all zero
        {2, 6 * 40, 2},     // gap 4
        {0, 200 * 40, 75},  // capped
        {0, 36, 0},         // gap 0.9
        {0, 40, 1},         // gap 1.0
        {0, 120, 2},        // gap 3.0
        {6, 2 * 40, 0},     // this machine is behind
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Filled(c.local_each, c.remote_total).recommend_frame_wait_duration(false),
                  c.frames)
            << c.local_each << " " << c.remote_total;
    }
}

TEST(TimeSync, SlotsAreFrameModFortyAndEmptyOnesCount) {
    TimeSync sync;
    GameInput input;
    input.frame = 5;
    sync.advance_frame(input, 0, 80);
    // 80 / 40 = 2: half of it, rounded.
    EXPECT_EQ(sync.recommend_frame_wait_duration(true), 1);
    input.frame = 45;  // same slot, overwrites
    sync.advance_frame(input, 0, 0);
    EXPECT_EQ(sync.recommend_frame_wait_duration(true), 0);
    input.frame = -3;  // kept in range
    sync.advance_frame(input, 0, 400);
    EXPECT_EQ(sync.recommend_frame_wait_duration(true), 5);
}
