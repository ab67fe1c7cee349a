#pragma once
// Two plain floats; the layout of every point and size in UI scene records.

namespace VectorMath {

struct Vector2 {
    float x;
    float y;

    static const Vector2 ZERO;
    static const Vector2 UNIT_X;
    static const Vector2 UNIT_Y;
};

inline bool operator==(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

static_assert(sizeof(Vector2) == 8, "Vector2 is stored in scene records");

}  // namespace VectorMath
