/*
 * Counts a shown number down by frames and hands out waiting banner texts in arrival order; Tick
 * does nothing once the count is 0.
 */
#include "ui/views/OverlayCountdown.h"

#include <algorithm>

std::string OverlayCountdown::Start(int32_t frames) {
    if (frames == 0) {
        mFrames = 0;
        return std::string();
    }
    mActive = true;
    mFrames = std::max(frames - 15, 0);
    // Start(200) leaves 185 frames and shows "4"; five ticks later 180 are left and Tick gives
    // "3".
    return std::to_string(mFrames / 60 + 1);
}

bool OverlayCountdown::Tick(std::string* text) {
    if (mFrames == 0) {
        return false;
    }
    --mFrames;
    if (mFrames % 60 != 0) {
        return false;
    }
    *text = std::to_string(mFrames / 60);
    return true;
}

bool OverlayCountdown::QueueBanner(const std::string& text, bool bannerRunning) {
    if (!bannerRunning) {
        return true;
    }
    mQueue.push_back(text);
    return false;
}

bool OverlayCountdown::NextBanner(std::string* text) {
    if (mQueue.empty()) {
        return false;
    }
    *text = mQueue.front();
    mQueue.pop_front();
    return true;
}
