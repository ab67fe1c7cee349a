/*
 * Turns a seconds count into two coloured digit records and remembers the seconds and hold flag
 * last shown, so an unchanged call returns false.
 */
#include "ui/views/HudTimer.h"

void HudTimer::Reset() {
    mShownSeconds = -100000;
    mShownFrozen = false;
}

bool HudTimer::Update(int seconds, bool frozen) {
    if (seconds < 0 || (seconds == mShownSeconds && frozen == mShownFrozen)) {
        return false;
    }
    // The last two decimal places are kept: 125 gives 2 and 5, 7 gives 0 and 7.
    const int values[2] = {seconds < 10 ? 0 : (seconds / 10) % 10, seconds % 10};
    const uint32_t colour = frozen ? kFrozen : seconds <= 10 ? kLastSeconds : kWhite;
    for (size_t i = 0; i < 2; ++i) {
        Digit& d = mDigits[i];
        d.value = values[i];
        d.colour = colour;
        d.glow = "Textures/HUD/Timer_Number_Glow_" + std::to_string(d.value) + ".png";
        d.overlay = "Textures/HUD/Timer_Number_Overlay_" + std::to_string(d.value) + ".png";
    }
    mShownSeconds = seconds;
    mShownFrozen = frozen;
    return true;
}
