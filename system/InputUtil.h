#pragma once
// Menu navigation from one frame of raw input, for both players at once, through the keys and
// buttons each player chose for fighting. Every output is an array of three: element 0 both
// players combined, 1 player 1, 2 player 2. Main thread only.

class InputManager;
class ZInput;

class InputUtil final {
public:
    // `vertical`: up positive; `horizontal`: right positive; `page` (may be null): Hard Punch
    // positive, Hard Kick negative. back[0] is also set by Escape. The per-player values are the
    // combined value after the change plus or minus one; callers use the signs. `fightInput` is
    // not read.
    static void ParseMenuInput(const InputManager* input, const ZInput* fightInput, bool* accept,
                               bool* back, int* vertical, int* horizontal, bool* start, int* page);
};
