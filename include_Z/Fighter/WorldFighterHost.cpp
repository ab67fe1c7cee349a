/*
 * Answers the fight objects' questions about the stage by reading the World on every call, so a
 * change to the stage shows at once.
 */
#include "include_Z/Fighter/WorldFighterHost.h"

#include <algorithm>

#include "include_Z/World/World.h"

#include "morvane/poison_clock.h"

float WorldFighterHost::GetFloorShadowFadeDist() const {
    return mWorld.mShadowDist;
}

int WorldFighterHost::GetFloorShadowYPos() const {
    return mWorld.mBottom;
}

bool WorldFighterHost::AddPtLight(const PtLight& light) {
    // The light is copied field by field into the World's own type, so a field added to either
    // type must be added here too.
    World::ptLight l;
    std::copy(light.color, light.color + 3, l.color);
    std::copy(light.pos, light.pos + 3, l.pos);
    l.radius = light.radius;
    l.neverCull = light.neverCull;
    return mWorld.AddPtLight(l);
}

int WorldFighterHost::GetFloorY() const {
    return mWorld.mBottom;
}

int WorldFighterHost::GetStageWidth() const {
    return mWorld.mStageSize.x;
}

int_rect_struct WorldFighterHost::GetBarrier(uint16_t index) const {
    // Indices start at 1: index 1 reads mBarriers[0], while 0 or an index past the count gives an
    // empty rectangle.
    if (index == 0 || index > mWorld.mBarriers.size()) {
        return int_rect_struct{};
    }
    return mWorld.mBarriers[index - 1u];
}

float WorldFighterHost::RayBoxHitTop(float_point_struct origin, float_point_struct move,
                                     uint16_t* barrier) const {
    return mWorld.RayBoxHitTop(origin, move, barrier);
}
