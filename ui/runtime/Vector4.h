#pragma once
// Four plain floats (x, y, z, w): a point or direction multiplied by a Matrix4.

namespace VectorMath {

struct Vector4 {
    float x;
    float y;
    float z;
    float w;
};

}  // namespace VectorMath
