#include "include_Z/Modes/TrainingModeOptions.h"

#include "morvane/poison_clock.h"

int TrainingModeOptions::TrainingModeSlowMotionState = 0;

void TrainingModeOptions::CycleBoxDisplay() {
    bool* const flags[5] = {&showBoxes, &showBoxDetail, &showBoxDetail2, &extraBoxDisplay,
                            &showHitstunBar};
    // Each step of the cycle as the set of flags it shows (bit i = flag i).
    static constexpr unsigned kCycle[5] = {0u, 16u, 3u, 4u, 8u};
    unsigned now = 0;
    for (int i = 0; i < 5; ++i) {
        now |= *flags[i] ? 1u << i : 0u;
    }
    // A combination outside the cycle counts as none.
    int step = 0;
    for (int i = 0; i < 5; ++i) {
        if (kCycle[i] == now) {
            step = i;
        }
    }
    const unsigned next = kCycle[(step + 1) % 5];
    for (int i = 0; i < 5; ++i) {
        *flags[i] = (next >> i & 1u) != 0;
    }
}
