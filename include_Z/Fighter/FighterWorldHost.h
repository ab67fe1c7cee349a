#pragma once
// The loaded stage as fight objects see it while they are drawn: its floor-shadow values and its
// per-frame point lights. The stage is built after the fighters, so the scene installs an adapter
// over its stage in ZSprite::_theWorld for the stage's lifetime and clears it before the stage
// goes. Main thread only.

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
    virtual float GetFloorShadowFadeDist() const = 0;
    // The floor line floor shadows are cast onto.
    virtual int GetFloorShadowYPos() const = 0;
    // Adds a light for the current frame; false when the stage's frame lights are full.
    virtual bool AddPtLight(const PtLight& light) = 0;

protected:
    ~FighterWorldHost() = default;
};
