#pragma once
// The two players' inputs of a frame as the rollback session hands them over: both network forms
// back to back, player 1's first.

#include "include_Z/Character/ZInput.h"

inline void ReadSessionInputs(unsigned char* both, ZInput (&inputs)[2]) {
    unsigned char* cursor = both;
    for (ZInput& input : inputs) {
        input.Deserialize(cursor);
    }
}
