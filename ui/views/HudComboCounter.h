#pragma once
// One side's combo counter of the fight HUD as plain state: the three digits shown (ones, tens,
// hundreds; -1 none) and what a new combo total changes. Two hits or more show digits (above 998
// shows 999); falling back to no digits ends the combo with the count that was shown. Also the
// combo total itself: an opponent whose combo serial is the one remembered continues the live
// total, otherwise the fresh hits are summed and become the live total. No UI.

#include <array>
#include <cstdint>

class HudComboCounter final {
public:
    static constexpr int kOnes = 0;
    static constexpr int kTens = 1;
    static constexpr int kHundreds = 2;

    // The digits of a total (ones, tens, hundreds; -1 none).
    static std::array<int, 3> DigitsOf(int total);

    struct Opponent {
        bool present = false;
        int32_t hitsTaken = 0;
        int32_t comboSerial = 0;
    };
    // The side's total this frame. `remembered` holds the serial remembered per opponent and is
    // updated; *liveTotal is the side's running total, replaced when no combo continues.
    static int32_t Total(const std::array<Opponent, 3>& opponents,
                         std::array<int32_t, 3>* remembered, int32_t* liveTotal);

    struct Step {
        // Ones went from a digit to none: the combo ended with `finalCount` hits.
        bool ended = false;
        int finalCount = 0;
        // Ones went from none to a digit: the counter appears.
        bool started = false;
        // Per position: its digit changed and needs new pictures (never set when `ended`), and
        // it went from none to a digit (its alignment animation plays).
        std::array<bool, 3> redraw{};
        std::array<bool, 3> appeared{};
    };
    Step Update(int total);
    void Reset() { mShown = {-1, -1, -1}; }
    const std::array<int, 3>& Shown() const { return mShown; }

private:
    std::array<int, 3> mShown{{-1, -1, -1}};
};
