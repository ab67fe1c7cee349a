/*
 * Keeps UI sound names by id and logs play requests, so an id must be loaded before OnPlaySound
 * records it.
 */
#include "ui/views/DodovSoundSystem.h"

void DodovSoundSystem::OnLoadSound(unsigned id, const char* name) {
    mSounds[id] = name != nullptr ? name : "";
}

void DodovSoundSystem::OnUnloadSound(unsigned id) {
    // Plays already logged for this id stay in mPlays.
    mSounds.erase(id);
}

void DodovSoundSystem::OnPlaySound(unsigned id, float volume) {
    if (mSounds.count(id) != 0) {
        mPlays.emplace_back(id, volume);
    }
}

std::string DodovSoundSystem::SoundName(unsigned id) const {
    const auto found = mSounds.find(id);
    return found != mSounds.end() ? found->second : std::string();
}
