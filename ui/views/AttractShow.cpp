/*
 * Picks a playback speed that makes up for loading time, and marks the show's end by setting
 * mCurrentShot to kShotCount.
 */
#include "ui/views/AttractShow.h"

#include <algorithm>

float AttractShow::PlaybackSpeed(double loadMs, uint32_t frames) {
    if (frames == 0) {
        return 1.0f;
    }
    const float elapsed = static_cast<float>(loadMs);
    const float nominal = static_cast<float>(frames) * 1000.0f / 60.0f;
    const float left = nominal - elapsed;
    // 600 frames last 10000 ms; after 2000 ms of loading, 8000 remain, giving 1.25.
    const float raw = left >= 1.0f ? nominal / left : nominal;
    return std::min(std::max(raw, 1.0f), kMaxSpeed);
}

AttractShow::Next AttractShow::AfterShot() {
    if (mCurrentShot >= kShotCount) {
        return Next::kEnd;
    }
    if (mCurrentShot < kShotCount - 1) {
        return Next::kBlack;
    }
    // Makes the next call return kEnd.
    mCurrentShot = kShotCount;
    return Next::kLastShot;
}

// True if the show had already ended.
bool AttractShow::Cut() {
    if (mCurrentShot >= kShotCount) {
        return true;
    }
    mCurrentShot = kShotCount;
    return false;
}
