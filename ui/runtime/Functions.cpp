/*
 * Passes single-precision calls on to the C maths library, with guards where a slightly or hugely
 * out-of-range value would give NaN or an undefined cast. The methods share no state and need no
 * order of calls.
 */
#include "ui/runtime/Functions.h"

#include <cmath>

#include "ui/runtime/Constants.h"

namespace VectorMath {

float Functions::ACos(float x) {
    // Rounding can push a computed cosine just above 1, for which acos gives NaN. A NaN argument
    // fails both tests and stays NaN.
    if (x <= -1.0f) {
        return Constants::PI;
    }
    if (x >= 1.0f) {
        return 0.0f;
    }
    return std::acos(x);
}

float Functions::ASin(float x) {
    if (x <= -1.0f) {
        return -Constants::HALF_PI;
    }
    if (x >= 1.0f) {
        return Constants::HALF_PI;
    }
    return std::asin(x);
}

float Functions::ATan(float x) {
    return std::atan(x);
}
float Functions::ATan2(float y, float x) {
    return std::atan2(y, x);
}

float Functions::Ceil(float x) {
    // From 8388608 = 2^23 on a float has no fraction bits, so there is nothing to round. The
    // negated test also returns NaN unchanged.
    if (!(std::fabs(x) < 8388608.0f)) {
        return x;
    }
    return std::copysign(std::ceil(x), x);
}

float Functions::Floor(float x) {
    if (!(std::fabs(x) < 8388608.0f)) {
        return x;
    }
    return std::copysign(std::floor(x), x);
}

int32_t Functions::ToInt32(float x) {
    if (std::isnan(x)) {
        return 0;
    }
    // 2^31 is exact in a float; INT32_MAX is not.
    if (x >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (x <= -2147483648.0f) {
        return INT32_MIN;
    }
    // The value is in range here, so the cast is defined: -2.7 gives -2.
    return static_cast<int32_t>(x);
}

float Functions::Cos(float x) {
    return std::cos(x);
}
float Functions::Exp(float x) {
    return std::exp(x);
}
float Functions::FAbs(float x) {
    return std::fabs(x);
}
float Functions::FMod(float x, float y) {
    return std::fmod(x, y);
}
float Functions::Log(float x) {
    return std::log(x);
}
float Functions::Pow(float base, float exponent) {
    return std::pow(base, exponent);
}
float Functions::Sin(float x) {
    return std::sin(x);
}
float Functions::Sqrt(float x) {
    return std::sqrt(x);
}
float Functions::Tan(float x) {
    return std::tan(x);
}

}  // namespace VectorMath
