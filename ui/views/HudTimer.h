#pragma once
// The fight HUD's round timer: two digits drawn from pictures, tinted grey while the timer is
// held, red in the last ten seconds and white otherwise. Redraws only when the whole seconds or
// the held flag change; no timer (negative seconds) changes nothing. Plain state, no UI.

#include <array>
#include <cstdint>
#include <string>

class HudTimer final {
public:
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
    static constexpr uint32_t kLastSeconds = 0xFFFF0044u;
    static constexpr uint32_t kFrozen = 0xFF444444u;

    struct Digit {
        int value = 0;
        uint32_t colour = kWhite;
        std::string glow;     // "Textures/HUD/Timer_Number_Glow_<d>.png"
        std::string overlay;  // "Textures/HUD/Timer_Number_Overlay_<d>.png"
    };

    // Forces the next Update to draw.
    void Reset();
    // True when the digits changed and must be drawn.
    bool Update(int seconds, bool frozen);
    // Tens first, then ones.
    const std::array<Digit, 2>& Digits() const { return mDigits; }

private:
    int mShownSeconds = -100000;
    bool mShownFrozen = false;
    std::array<Digit, 2> mDigits{};
};
