/*
 * Fits the largest 16:9 picture into the window, shrinks it by the scale factor and centres it;
 * setting the factor refits at once.
 */
#include "system/VideoModeInfo.h"

#include <algorithm>

void VideoModeInfo::InitializeViewport() {
    const float ratio = 16.0f / 9.0f;
    const float w = width;
    const float h = height;
    const float s = scaleAmount;
    // Wider than 16:9, so the height limits: 2560 x 1080 at factor 1 gives 1920 x 1080 with
    // viewportX 320.
    if (w / h > ratio) {
        viewportHeight = s * h;
        viewportWidth = ratio * s * h;
        viewportY = (h - s * h) / 2.0f;
        viewportX = (w - ratio * s * h) / 2.0f;
        return;
    }
    viewportWidth = s * w;
    viewportX = (w - s * w) / 2.0f;
    if (w / h < ratio) {
        viewportHeight = s * w / ratio;
        viewportY = (h - s * w / ratio) / 2.0f;
    } else {
        viewportHeight = s * h;
        viewportY = (h - s * h) / 2.0f;
    }
}

void VideoModeInfo::SetScaleAmount(float factor) {
    // A factor that is not a number (a "-sc nan") counts as the smallest.
    scaleAmount = factor >= 0.7f ? std::min(factor, 1.0f) : 0.7f;
    InitializeViewport();
}
