#pragma once
// Mesh vertices as they stand in a mesh file and in the GL vertex buffer: position, normal and
// texture coordinate as floats, the colour as four bytes (B, G, R, A); a skinned vertex adds four
// joint indices and four weights (0..255).

#include <cstdint>

#include "morvane/float_types.h"

namespace qz {

struct rigid_vert {
    mv::float3 position;
    mv::float3 normal;
    mv::float2 uv;
    uint8_t color[4];
};
static_assert(sizeof(rigid_vert) == 36, "the rigid vertex layout of the files and the buffer");

struct skin_vert {
    mv::float3 position;
    mv::float3 normal;
    mv::float2 uv;
    uint8_t color[4];
    uint8_t joints[4];
    uint8_t weights[4];
};
static_assert(sizeof(skin_vert) == 44, "the skinned vertex layout of the files and the buffer");

}  // namespace qz
