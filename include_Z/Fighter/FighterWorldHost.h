#pragma once
// The loaded stage as fight objects see it: its floor-shadow values and per-frame point lights
// while they are drawn, and its floor, width and barriers while they move. A seam of the
// system/Seam.h shape: the scene's stage list installs an adapter over its stage
// (WorldFighterHost) for the stage's lifetime. Without one there is no stage: no floor-shadow
// fade, no lights taken, and the geometry below; movement asks IsInstalled, since a fight
// without a stage has no stage walls and no barriers at all. Main thread only.

#include <cstdint>

#include "system/Seam.h"
#include "system/float_point_struct.h"
#include "system/int_rect_struct.h"

class FighterWorldHost {
public:
    // One point light in world units: colour 0..1 per channel, position, radius; `neverCull`
    // cleared for fighters' lights.
    struct PtLight {
        float color[3] = {0.0f, 0.0f, 0.0f};
        float pos[3] = {0.0f, 0.0f, 0.0f};
        float radius = 0.0f;
        bool neverCull = false;
    };

    // Distance over which floor shadows fade out.
    virtual float GetFloorShadowFadeDist() const { return 0.0f; }
    // The floor line floor shadows are cast onto.
    virtual int GetFloorShadowYPos() const { return 0; }
    // Adds a light for the current frame; false when the stage's frame lights are full (or there
    // is no stage).
    virtual bool AddPtLight(const PtLight& /*light*/) { return false; }

    // Movement. A host that gives no geometry stands for a stage with its floor line at 0 and
    // nothing else: no width and no barriers.
    // The floor line (the stage's BOTTOM).
    virtual int GetFloorY() const { return 0; }
    virtual int GetStageWidth() const { return 0; }
    // Barrier rectangle `index` (1-based): top is its surface height; an index outside the list
    // gives an all-zero rectangle.
    virtual int_rect_struct GetBarrier(uint16_t /*index*/) const { return int_rect_struct{}; }
    // The fraction of `move` at which a ray from `origin` meets the nearest barrier's surface
    // (outside 0..1 for none) and, when one is met, that barrier's index.
    virtual float RayBoxHitTop(float_point_struct /*origin*/, float_point_struct /*move*/,
                               uint16_t* /*barrier*/) const {
        return -1.0f;
    }

    // The installed stage, else no stage; never null.
    static FighterWorldHost& Get();
    // A stage is installed.
    static bool IsInstalled() { return Seam<FighterWorldHost>::IsInstalled(); }
    using Installation = Seam<FighterWorldHost>::Installation;

protected:
    ~FighterWorldHost() = default;
};
