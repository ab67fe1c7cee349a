#pragma once
// One playing key-frame animation instance of a view. Times are in frames.

#include <cstdint>

#include "ui/runtime/Matrix4.h"
#include "ui/runtime/RemapData.h"

namespace Dodov {

// Ids of instances have their four top bits set; these two are the view's activation and
// deactivation animations.
constexpr uint32_t kInstanceIdBits = 0xF0000000u;
constexpr uint32_t kOnActivateInstance = 0xF0000000u;
constexpr uint32_t kOnDeactivateInstance = 0xF0000001u;

inline bool IsInstanceID(uint32_t id) {
    return (id & kInstanceIdBits) == kInstanceIdBits;
}

struct ActiveAnimation {
    uint32_t id = 0;
    float currentFrameTime = 0.0f;  // screens may set it to jump
    float startFrameTime = 0.0f;
    float endFrameTime = 0.0f;
    uint32_t animationIndex = 0;
    bool noLoop = false;
    bool reverse = false;
    bool wholeFrames = false;
    float speed = 1.0f;
    float remainder = 0.0f;
    RemapDataPtr remapData;
    bool onClones = false;
    bool firstFrame = true;
    VectorMath::Matrix4 transform;
    // Unique among the view's instances (ids are not: the two reserved ids repeat when their
    // animations play again); the update finds its instance again by it after handlers ran.
    uint64_t serial = 0;
};

}  // namespace Dodov
