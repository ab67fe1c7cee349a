#pragma once
// Float-to-int truncation of the slot-op language. Slot values that the engine treats as
// integers are truncated toward zero; NaN and values outside the 32-bit range give INT32_MIN,
// as the x86-64 conversion instruction does, so data behaves the same on every build.

#include <cstdint>

inline int32_t SlotToInt(float v) {
    if (v >= -2147483648.0f && v < 2147483648.0f) {
        return static_cast<int32_t>(v);
    }
    return INT32_MIN;
}
