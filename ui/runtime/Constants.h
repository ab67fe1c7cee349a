/*
 * Supplies compile-time values for angle conversion and float limits; Control::GetTransform, for
 * one, multiplies degrees by DEG_TO_RAD.
 */
#pragma once
// Single-precision constants of the UI runtime's maths.

#include <cfloat>

namespace VectorMath {

struct Constants {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float TWO_PI = 2.0f * PI;
    static constexpr float HALF_PI = 0.5f * PI;
    static constexpr float INV_PI = 1.0f / PI;
    static constexpr float INV_TWO_PI = 1.0f / TWO_PI;
    // Multiplying 90 degrees by this gives about 1.5708, which is HALF_PI.
    static constexpr float DEG_TO_RAD = PI / 180.0f;
    static constexpr float RAD_TO_DEG = 180.0f / PI;
    static constexpr float MAX_REAL = FLT_MAX;
    static constexpr float ZERO_TOLERANCE = 1e-6f;
    static constexpr float EPSILON = FLT_EPSILON;
};

}  // namespace VectorMath
