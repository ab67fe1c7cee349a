#pragma once
// One recorded fight frame: both players' inputs and the two random seeds (slot-op and sound
// choice) in force when the frame started.

#include <cstdint>

#include "include_Z/Character/ZInput.h"

struct TwoInputsPlus {
    ZInput p1{ZInput::kDirNeutral, false};
    ZInput p2{ZInput::kDirNeutral, false};
    int32_t slotOpSeed = 0;
    int32_t soundSeed = 0;
};
