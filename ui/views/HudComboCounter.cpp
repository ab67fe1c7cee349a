/*
 * Works out a combo's hit total and which of three digits must change on screen. Total merges the
 * opponents' combos into one number, and Update compares its digits with those shown last,
 * reporting what to redraw and whether a combo started or ended. A digit of -1 means hidden.
 */
#include "ui/views/HudComboCounter.h"

#include <cstddef>

std::array<int, 3> HudComboCounter::DigitsOf(int total) {
    if (total > 998) {
        total = 999;
    }
    // A single hit is not shown as a combo.
    if (total < 2) {
        return {-1, -1, -1};
    }
    // Leading places are hidden but inner zeros stay: 45 gives {5, 4, -1} and 105 gives {5, 0, 1}.
    return {total % 10, total >= 10 ? (total / 10) % 10 : -1, total >= 100 ? total / 100 : -1};
}

int32_t HudComboCounter::Total(const std::array<Opponent, 3>& opponents,
                               std::array<int32_t, 3>* remembered, int32_t* liveTotal) {
    bool continuing = false;
    int32_t fresh = 0;
    for (size_t i = 0; i < opponents.size(); ++i) {
        const Opponent& o = opponents[i];
        if (!o.present || o.hitsTaken < 1) {
            continue;
        }
        // An unchanged serial keeps the live total; the fresh sum replaces it only when no
        // opponent matches.
        if (o.comboSerial == (*remembered)[i]) {
            continuing = true;
        } else {
            (*remembered)[i] = o.comboSerial;
            fresh += o.hitsTaken;
        }
    }
    if (!continuing) {
        *liveTotal = fresh;
    }
    return *liveTotal;
}

HudComboCounter::Step HudComboCounter::Update(int total) {
    const std::array<int, 3> next = DigitsOf(total);
    Step step;
    // Ones go first, because they decide whether the combo ended before the other places are
    // handled.
    for (int p : {kOnes, kTens, kHundreds}) {
        const int old = mShown[p];
        const int now = next[p];
        if (old == now) {
            continue;
        }
        if (p == kOnes && now < 0) {
            step.ended = true;
            // The comparisons count as 0 or 1 and cancel hidden places: for 12 this is 0 + 10 + 2.
            step.finalCount = mShown[kHundreds] * 100 * (mShown[kHundreds] >= 0) +
                              mShown[kTens] * 10 * (mShown[kTens] >= 0) + old;
            continue;
        }
        // After an end the other digits are not redrawn, as the final count already covers them.
        if (step.ended) {
            continue;
        }
        step.started = step.started || (p == kOnes && old < 0);
        step.redraw[p] = true;
        step.appeared[p] = old < 0 && now >= 0;
    }
    // Replaced last, since the loop needs the old digits.
    mShown = next;
    return step;
}
