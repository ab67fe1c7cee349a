#pragma once
// One run of vertices the render back end draws with one texture and one render-flag value.

#include <cstdint>

#include "ui/runtime/Array.h"
#include "ui/runtime/Matrix4.h"

namespace Dodov {

enum PrimitiveType : uint32_t {
    PRIMITIVE_TRIANGLE_LIST = 0,
    PRIMITIVE_TRIANGLE_STRIP = 1,
    PRIMITIVE_TRIANGLE_FAN = 2,
    PRIMITIVE_LINE_LIST = 3,
};

using RenderFlags = uint32_t;

struct DrawProperty {
    uint32_t key;
    uint64_t value;
};

struct DrawBatch {
    PrimitiveType primitiveType;
    uint32_t primitiveCount;
    uint32_t vertexStart;  // counted from the first vertex allocated since the last commit
    uint32_t vertexCount;
    uint32_t texture;  // 0xFFFFFFFF: untextured
    VectorMath::Matrix4 transform;
    RenderFlags renderFlags;
    Array<DrawProperty> properties;
};

}  // namespace Dodov
