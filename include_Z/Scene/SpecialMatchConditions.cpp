/*
 * Turns any negative value into -1 and caps the rest at a per-field maximum: difficulty 9 becomes
 * 5, -7 becomes -1.
 */
#include "include_Z/Scene/SpecialMatchConditions.h"

#include <algorithm>

#include "morvane/poison_clock.h"

int SpecialMatchConditions::ClampComputerDifficulty(int value) {
    return value < 0 ? -1 : std::min(value, 5);
}

int SpecialMatchConditions::ClampForceReplace(int value) {
    return value < 0 ? -1 : std::min(value, 1000);
}

int SpecialMatchConditions::ClampStartInCorner(int value) {
    return value < 0 ? -1 : std::min(value, 1);
}
