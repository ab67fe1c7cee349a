/*
 * Turns meter values into animation frames. SuperOf picks the member the super meter shows, and
 * SegmentsOf lays out the segments from a level and fraction like the ones it returns.
 */
#include "ui/views/HudMeters.h"

#include <algorithm>
#include <cmath>

int HudMeters::FrameForFraction(double fraction) {
    // A fraction of 0.25 gives frame 750; 1.0 gives 0, raised to 1.
    const double frame = kFrames - std::trunc(fraction * kFrames);
    return static_cast<int>(std::min<double>(std::max(frame, 1.0), kFrames));
}

HudMeters::Super HudMeters::SuperOf(const std::array<float, 3>& values,
                                    const std::array<bool, 3>& present) {
    Super best;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!present[i]) {
            continue;
        }
        const int level = std::min(std::max(static_cast<int>(values[i]) / 100, 0), 5);
        // The level starts at -1, so a present member at level 0 still counts.
        if (level > best.level) {
            best.level = level;
            best.value = values[i];
            // A value of 250 is level 2 with fraction 0.5.
            best.fraction = std::fmod(values[i], 100.0f) / 100.0f;
        }
    }
    return best;
}

std::array<HudMeters::Segment, HudMeters::kSegments> HudMeters::SegmentsOf(int level,
                                                                           float fraction) {
    std::array<Segment, kSegments> segments{};
    for (int k = 1; k <= kSegments; ++k) {
        Segment& s = segments[static_cast<size_t>(k - 1)];
        if (k <= level) {
            s.frame = 1;
            // At level 2 and fraction 0.5, segment 2 shows frame 1, segment 3 shows frame 500 and
            // the rest stay hidden.
            s.shown = k == level;
        } else if (k == level + 1) {
            s.frame = FrameForFraction(static_cast<double>(fraction));
            s.shown = true;
        } else {
            s.frame = kFrames;
            s.shown = false;
        }
    }
    return segments;
}

HudMeters::Stun HudMeters::StunOf(float ratio) {
    Stun s;
    if (ratio < 0.0f) {
        return s;
    }
    if (ratio > 1.0f) {
        s.frame = kFrames;
        s.glow = true;
        return s;
    }
    s.frame = std::max(1, static_cast<int>(std::trunc(ratio * kFrames)));
    s.glow = ratio >= 1.0f;
    return s;
}
