#pragma once
// The UI runtime's sound back end in the game. A UI sound is a WAV file played on one of sixteen
// voices of the audio device (eight mono, eight stereo, used round-robin), or a description file
// (".txt": EVENT, PAN, SOUNDSLOT lines) that names a sound event of the fight's hit-spark sprite,
// played through the installed event player. Sound names from scene files stay inside the UI
// folder. A play's volume scales the effects volume. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "system/Seam.h"
#include "ui/runtime/ISoundSystem.h"

namespace mv {
namespace sfx {
class device;
class sound;
class voice;
}  // namespace sfx
}  // namespace mv

class DodovSoundSystem final : public Dodov::ISoundSystem {
public:
    struct SoundMapEntry {
        bool eventSound = false;
        uint32_t event = 0;  // hash of the event name
        int32_t pan = 128;   // 0..255, 128 the centre
        float slotValue = 0.0f;
        boost::shared_ptr<const mv::sfx::sound> sound;
        uint32_t nameHash = 0;  // hash of the name the WAV sound was loaded under
    };

    // What the game offers this back end beyond the audio device. A seam of the system/Seam.h
    // shape: the scene installs its services for its lifetime; the defaults offer nothing.
    class GameServices {
    public:
        // Plays a hit-spark sound event; false when the fight's sprite or the event is missing.
        virtual bool PlayEvent(uint32_t /*event*/, int /*pan*/, float /*slotValue*/,
                               float /*volume*/) {
            return false;
        }
        // The character's confirmation voice is to be the Japanese one.
        virtual bool UseJapaneseVoice(const std::string& /*character*/) { return false; }

        // The installed services, else those that offer nothing; never null.
        static GameServices& Get();
        using Installation = Seam<GameServices>::Installation;

    protected:
        ~GameServices() = default;
    };

    DodovSoundSystem();
    ~DodovSoundSystem() override;

    // The audio device the voices play on; none (the default) plays nothing.
    void SetDevice(const boost::shared_ptr<mv::sfx::device>& device) { mDevice = device; }

    // With a device: empties the sound map and makes the voices.
    void Init();
    void InitChannels();
    void DeInitChannels();
    void OnLoadSound(unsigned id, const char* name) override;
    void OnUnloadSound(unsigned id) override;
    // A negative volume means the id is the hash of a sound's name; otherwise the volume scales
    // the effects volume (1 plays at it).
    void OnPlaySound(unsigned id, float volume) override;
    void SetVolume(float volume);
    float Volume() const { return mVolume; }
    void StopAll();

    const std::vector<boost::shared_ptr<mv::sfx::voice>>& GetMonoVoices() const {
        return mMonoVoices;
    }
    // The entry of an id, or null.
    const SoundMapEntry* GetEntry(unsigned id) const;
    // Reads a description file's text; false (nothing stored) without an event.
    static bool ParseDescription(const std::string& text, SoundMapEntry* out);
    // The game file a sound name is read from; false when the name would leave the UI folder.
    static bool SoundFileName(const std::string& name, std::string* out);

private:
    void PlayOn(std::vector<boost::shared_ptr<mv::sfx::voice>>& voices, int& next,
                const boost::shared_ptr<const mv::sfx::sound>& sound, bool mono, float volume);

    std::map<unsigned, SoundMapEntry> mSounds;
    std::vector<boost::shared_ptr<mv::sfx::voice>> mMonoVoices;
    std::vector<boost::shared_ptr<mv::sfx::voice>> mStereoVoices;
    int mNextMono = 0;
    int mNextStereo = 0;
    float mVolume = 0.8f;
    boost::shared_ptr<mv::sfx::device> mDevice;
};
