#pragma once
// A sound table of a character (a list of choosers, read from the character's sound file) and,
// in its static members, the game's sound channel system and music control.

#include <cstdint>
#include <vector>

#include "include_Z/Sound/SoundChooser.h"

class ChunkReader;

// TODO: minimal sound layer: keeps the sound frame and the no-music flag, and reads sound tables
// without playing them; the sound subsystem adds the device, channels, music and playing.
class SoundEffect final {
public:
    // Replaces the table with a u32 value, an i32 chooser count and that many choosers. False
    // when the stream ran short or a chooser is damaged.
    bool ReadFromFile(ChunkReader& reader);
    void Clear();

    uint32_t mValue = 0;
    std::vector<SoundChooser> mChoosers;

    // Advanced by one per Scene::Update, wrapping to 1.
    static int _gSoundFrameNumber;
    // Whether music is muted for the whole run ("nomusic.txt").
    static void StaticInit(bool musicMuted);
    static bool IsMusicMuted() { return sMusicMuted; }
    // Once per frame brings every channel to its desired state.
    static void UpdateInternals(int currentFrame, int earliestFrame);

private:
    static bool sMusicMuted;
};
