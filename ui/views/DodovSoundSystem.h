#pragma once
// The UI runtime's sound back end in the game: UI sounds loaded by id while views need them, and
// played by sound actions. Main thread only.
// TODO: least form until the UI sound back end is built: it records which sound ids are loaded
// under which name and every play request; nothing is heard yet.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/runtime/ISoundSystem.h"

class DodovSoundSystem final : public Dodov::ISoundSystem {
public:
    void OnLoadSound(unsigned id, const char* name) override;
    void OnUnloadSound(unsigned id) override;
    // Records the play of a loaded id; ids that are not loaded play nothing.
    void OnPlaySound(unsigned id, float volume) override;

    // The name an id was loaded under, or "" when it is not loaded.
    std::string SoundName(unsigned id) const;
    // The plays so far: id and the parameter the action gave.
    const std::vector<std::pair<unsigned, float>>& Plays() const { return mPlays; }

private:
    std::map<unsigned, std::string> mSounds;
    std::vector<std::pair<unsigned, float>> mPlays;
};
