#pragma once
// Per peer endpoint: a window of the last 40 frame advantages on both sides (recorded with every
// local input sent), and from it how many frames this machine should wait so that neither side
// keeps predicting for the other. Advantage = the peer's estimated frame minus ours, as each side
// computes it; positive means that side is behind.

#include <array>

#include "Libraries/ggpo/src/source/GameInput.h"

namespace ggpo {

class TimeSync final {
public:
    static constexpr int kFrameWindow = 40;
    static constexpr int kMaxFrameWait = 75;

    // Records both advantages at index input.frame mod 40.
    void advance_frame(const GameInput& input, int advantage, int remote_advantage);
    // Half the gap between the average advantages, rounded, capped at 75; 0 when this machine is
    // not ahead. The argument is not used.
    int recommend_frame_wait_duration(bool require_idle_input) const;

private:
    std::array<int, kFrameWindow> mLocal = {};
    std::array<int, kFrameWindow> mRemote = {};
};

}  // namespace ggpo
