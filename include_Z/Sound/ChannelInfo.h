#pragma once
// One sound channel: its own voice of the sound device and the two states the per-frame step
// reconciles, what game code last asked (desired) and what the voice was set up for (current).
// Channels exist once, made by SoundEffect::InitChannels, and are used on the main thread only.

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "include_Z/Sound/SoundEffect.h"

namespace mv {
namespace sfx {
class voice;
}
}  // namespace mv

struct ChannelInfo {
    static constexpr uint32_t kLocal = 0;
    static constexpr uint32_t kGlobal = 1;
    static constexpr uint32_t kGlobalStereo = 2;

    uint32_t kind = kLocal;
    bool hasPosition = false;
    int32_t positionX = 0;
    boost::shared_ptr<mv::sfx::voice> voice;
    SoundEffect::ChannelState desired;
    SoundEffect::ChannelState current;

    // Brings the voice to the desired state for frame `frame` given the earliest frame a
    // rollback re-simulated since the last step.
    void SyncToDesiredState(int frame, int earliestRollbackFrame, float halfWidth, float centreX);
    // Applies the volume and the pan of the channel's position (or of the fighter's).
    void UpdatePanPositionFromWorldPosition(float halfWidth, float centreX);
    // Silences the voice without a queue-end event: empty callback, stop, purge.
    void StopVoice();
};

// The local channel of number n, or null when n is outside the list.
ChannelInfo* GetLocalSFXChannel(int n);
ChannelInfo* GetLocalVOChannel(int n);
