#pragma once
// The lights a stage offers the sprites drawn in front of it: an ambient colour, up to four
// directional lights (two vectors each) and up to eight point lights of the current frame. The
// stage fills one and points TiledSprite::_theWorld at it while it is loaded. Main thread.

#include <cstdint>

#include "render/Vectors.h"

struct StageLights {
    struct PointLight {
        Vector3 colour;
        Vector3 position;
        float radius = 0.0f;
        // Counts as nearest whenever it reaches the sprite.
        bool nearest = false;
    };
    static constexpr int kMaxDirLights = 4;
    static constexpr int kMaxPtLights = 8;

    Vector3 ambient;
    Vector3 dirLights[kMaxDirLights][2];
    int32_t numDirLights = 0;
    PointLight ptLights[kMaxPtLights];
    int32_t numPtLights = 0;
};
