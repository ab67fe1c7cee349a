/*
 * Checks the host as a thin layer over a World: stage size, floor, shadow and barriers are read
 * from it, and lights are written back into its frame array.
 */
#include "include_Z/Fighter/WorldFighterHost.h"

#include <gtest/gtest.h>

#include "include_Z/World/World.h"

TEST(WorldFighterHost, AnswersFromItsStage) {
    World world;
    world.mStageSize = {1500, 700};
    world.mBottom = 30;
    world.mShadowDist = -250.0f;
    world.mBarriers = {{30, 29, -100, 1600}, {80, 70, 200, 300}};
    WorldFighterHost host(world);
    EXPECT_EQ(host.GetStageWidth(), 1500);
    EXPECT_EQ(host.GetFloorY(), 30);
    EXPECT_EQ(host.GetFloorShadowYPos(), 30);
    EXPECT_EQ(host.GetFloorShadowFadeDist(), -250.0f);
    struct Case {
        uint16_t index;
        int top, left;
    } cases[] = {{1, 30, -100}, {2, 80, 200}, {0, 0, 0}, {3, 0, 0}};
    // Barrier numbers start at 1, so 1 is the first element of mBarriers. Number 0 and the number
    // past the last, 3 here, give a zeroed barrier.
    for (const Case& c : cases) {
        EXPECT_EQ(host.GetBarrier(c.index).top, c.top) << c.index;
        EXPECT_EQ(host.GetBarrier(c.index).left, c.left) << c.index;
    }
    uint16_t barrier = 0;
    // The ray falls from 100 to 60 and meets the surface at 80 after 20 of 40 units, hence 0.5.
    EXPECT_EQ(host.RayBoxHitTop({250, 100}, {0, -40}, &barrier), 0.5f);
    EXPECT_EQ(barrier, 2);
}

TEST(WorldFighterHost, LightsFillTheStagesFrameSlots) {
    World world;
    WorldFighterHost host(world);
    FighterWorldHost::PtLight light;
    light.color[1] = 0.5f;
    light.pos[2] = -7.0f;
    light.radius = 90.0f;
    for (int i = 0; i < World::kMaxFramePtLights; ++i) {
        EXPECT_TRUE(host.AddPtLight(light)) << i;
    }
    // Once the array is full, a further light is refused and the count stays at the maximum.
    EXPECT_FALSE(host.AddPtLight(light));
    ASSERT_EQ(world.mNumFramePtLights, World::kMaxFramePtLights);
    EXPECT_EQ(world.mFramePtLights[0].color[1], 0.5f);
    EXPECT_EQ(world.mFramePtLights[0].pos[2], -7.0f);
    EXPECT_EQ(world.mFramePtLights[0].radius, 90.0f);
    EXPECT_FALSE(world.mFramePtLights[0].neverCull);
}
