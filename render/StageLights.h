#pragma once
// The lights a stage offers the sprites drawn in front of it: an ambient colour, up to four
// directional lights (two vectors each) and up to eight point lights of the current frame. The
// loaded stage's lights are a seam of the system/Seam.h shape: the stage list installs the stage's
// record while it is loaded. Without one the sprites are lit white and unlit otherwise, and the
// 3D background, which belongs to a stage, draws nothing. Main thread.

#include <cstdint>

#include "render/Vectors.h"
#include "system/Seam.h"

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

    // The loaded stage's lights, else a white ambient and no lights; never null.
    static const StageLights& Current();
    // A stage's lights are installed.
    static bool IsInstalled() { return Seam<const StageLights>::IsInstalled(); }
    using Installation = Seam<const StageLights>::Installation;
};
