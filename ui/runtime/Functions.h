#pragma once
// Single-precision wrappers of the C maths library used by the UI runtime.

#include <cstdint>

namespace VectorMath {

struct Functions {
    // -1 or less gives pi, 1 or more gives 0.
    static float ACos(float x);
    // -1 or less gives -pi/2, 1 or more gives pi/2.
    static float ASin(float x);
    static float ATan(float x);
    static float ATan2(float y, float x);
    // Ceil and Floor keep the sign (-0.5 rounds up to -0) and return values of magnitude 2^23 or
    // more unchanged.
    static float Ceil(float x);
    static float Floor(float x);
    static float Cos(float x);
    static float Exp(float x);
    static float FAbs(float x);
    static float FMod(float x, float y);
    static float Log(float x);
    static float Pow(float base, float exponent);
    static float Sin(float x);
    static float Sqr(float x) { return x * x; }
    static float Sqrt(float x);
    static float Tan(float x);
    // Truncates toward zero like a cast, but NaN gives 0 and values beyond the int range give its
    // ends (a plain cast of those is undefined).
    static int32_t ToInt32(float x);
};

}  // namespace VectorMath
