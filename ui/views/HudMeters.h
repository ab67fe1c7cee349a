#pragma once
// How the fight HUD's bars and meters show a value: every bar and meter animation has 1000
// frames, and a fraction x is shown by holding frame 1000 - trunc(x * 1000), at least 1 (full is
// frame 1, empty frame 1000). The super meter takes the member with the highest stock level
// (the first on a tie) and shows its level as a stock number and five segments; the stun meter
// grows the other way (frame 1 empty, 1000 full) and glows at the stun limit. Pure functions.

#include <array>

class HudMeters final {
public:
    static constexpr int kFrames = 1000;
    static constexpr int kSegments = 5;

    static int FrameForFraction(double fraction);

    struct Super {
        int level = -1;  // 0..5; -1 without a character
        float value = 0.0f;
        float fraction = 0.0f;
    };
    // `values` are the members' meter values; `present` says which members exist.
    static Super SuperOf(const std::array<float, 3>& values, const std::array<bool, 3>& present);

    struct Segment {
        int frame = 1;
        bool shown = false;
    };
    // Segments 1..5 (index 0 is segment 1) for a level and the fraction into the next one.
    static std::array<Segment, kSegments> SegmentsOf(int level, float fraction);

    struct Stun {
        int frame = 1;
        bool glow = false;
    };
    // `ratio` is the stun taken over the character's limit.
    static Stun StunOf(float ratio);
};
