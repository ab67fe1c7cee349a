#include "Libraries/ggpo/src/source/TimeSync.h"

#include <cstdint>

#include "morvane/poison_clock.h"

namespace ggpo {
namespace {

float Average(const std::array<int, TimeSync::kFrameWindow>& values) {
    int64_t sum = 0;
    for (int value : values) {
        sum += value;
    }
    return static_cast<float>(sum) / static_cast<float>(TimeSync::kFrameWindow);
}

}  // namespace

void TimeSync::advance_frame(const GameInput& input, int advantage, int remote_advantage) {
    // Inputs that are sent always carry a stored frame; a negative one is kept in range anyway.
    const int index = ((input.frame % kFrameWindow) + kFrameWindow) % kFrameWindow;
    mLocal[index] = advantage;
    mRemote[index] = remote_advantage;
}

int TimeSync::recommend_frame_wait_duration(bool) const {
    const float advantage = Average(mLocal);
    const float remote_advantage = Average(mRemote);
    if (advantage >= remote_advantage) {
        return 0;
    }
    const float frames = (remote_advantage - advantage) * 0.5f + 0.5f;
    // Capped before the conversion so no average can overflow it.
    if (frames >= static_cast<float>(kMaxFrameWait)) {
        return kMaxFrameWait;
    }
    return frames < 1.0f ? 0 : static_cast<int>(frames);
}

}  // namespace ggpo
