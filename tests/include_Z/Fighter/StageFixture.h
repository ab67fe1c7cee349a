#pragma once
// A small stage for the movement tests, installed as the fight's current stage for the
// fixture's life: 2000 wide, floor line at 0 with the floor barrier a stage reader makes for it
// (barrier 1), and a platform (barrier 2) whose surface is at 50 from x 0 to 100.

#include "include_Z/Fighter/WorldFighterHost.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/World/World.h"

class StageFixture {
public:
    StageFixture() {
        world.mStageSize = {2000, 720};
        world.mBottom = 0;
        world.mBarriers = {{0, -1, -1000000, 1002000}, {50, 40, 0, 100}};
    }
    StageFixture(const StageFixture&) = delete;
    StageFixture& operator=(const StageFixture&) = delete;

    World world;
    WorldFighterHost host{world};
    const FighterWorldHost::Installation installed{&host};
};
