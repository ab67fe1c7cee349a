#pragma once
// The fight objects' view of a loaded stage (World): its shadow values and frame lights, its
// floor line, width and barriers. The scene's stage list makes one over its stage and installs it
// (FighterWorldHost::Installation) while the stage is loaded. The stage stays owned by the scene
// and must outlive the adapter. Main thread only.

#include "include_Z/Fighter/FighterWorldHost.h"

class World;

class WorldFighterHost final : public FighterWorldHost {
public:
    explicit WorldFighterHost(World& world) : mWorld(world) {}

    float GetFloorShadowFadeDist() const override;
    int GetFloorShadowYPos() const override;
    bool AddPtLight(const PtLight& light) override;
    int GetFloorY() const override;
    int GetStageWidth() const override;
    int_rect_struct GetBarrier(uint16_t index) const override;
    float RayBoxHitTop(float_point_struct origin, float_point_struct move,
                       uint16_t* barrier) const override;

private:
    World& mWorld;
};
