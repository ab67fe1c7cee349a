#pragma once
// The game's sound channel system and music control (static members).

// TODO: minimal sound layer: keeps the sound frame and the no-music flag; the sound subsystem
// adds the device, channels and music.
class SoundEffect final {
public:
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
