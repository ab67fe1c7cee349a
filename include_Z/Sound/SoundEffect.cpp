#include "include_Z/Sound/SoundEffect.h"

#include "morvane/poison_clock.h"

int SoundEffect::_gSoundFrameNumber = 1;
bool SoundEffect::sMusicMuted = false;

void SoundEffect::StaticInit(bool musicMuted) {
    sMusicMuted = musicMuted;
}

// Without a sound device there is no channel to update.
void SoundEffect::UpdateInternals(int /*currentFrame*/, int /*earliestFrame*/) {}
