#pragma once
// One UI vertex as the render back end stores it: position in UI units, texture coordinates and
// a 32-bit colour passed through unchanged.

#include <cstdint>

namespace Dodov {

struct GUIVertex {
    float x, y, z;
    float u, v;
    uint32_t color;
};

static_assert(sizeof(GUIVertex) == 24, "the render back end uploads 24-byte vertices");

}  // namespace Dodov
