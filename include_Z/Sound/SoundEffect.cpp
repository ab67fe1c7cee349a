#include "include_Z/Sound/SoundEffect.h"

#include "system/ChunkReader.h"

#include "morvane/poison_clock.h"

int SoundEffect::_gSoundFrameNumber = 1;
bool SoundEffect::sMusicMuted = false;

void SoundEffect::StaticInit(bool musicMuted) {
    sMusicMuted = musicMuted;
}

// Without a sound device there is no channel to update.
void SoundEffect::UpdateInternals(int /*currentFrame*/, int /*earliestFrame*/) {}

void SoundEffect::Clear() {
    mChoosers.clear();
    mValue = 0;
}

bool SoundEffect::ReadFromFile(ChunkReader& reader) {
    Clear();
    int32_t count = 0;
    if (reader.Read(&mValue, 4) != 4 || reader.Read(&count, 4) != 4 || count < 0) {
        return false;
    }
    // Choosers are added as they are read, so a false count reserves nothing.
    for (int32_t i = 0; i < count; ++i) {
        mChoosers.emplace_back();
        if (!mChoosers.back().ReadFromFile(reader)) {
            return false;
        }
    }
    return true;
}
