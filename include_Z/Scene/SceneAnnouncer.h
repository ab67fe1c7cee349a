#pragma once
// The scene's announcer and menu sounds: events of the hit-spark definition's sound table played
// as screen sounds, and the announcer voice set that table was read in. A component of the scene,
// which owns it and outlives it. Nothing plays without the hit spark or the event. Main thread
// only.

#include <cstdint>

class Scene;

class SceneAnnouncer final {
public:
    explicit SceneAnnouncer(Scene* scene) : mScene(scene) {}
    SceneAnnouncer(const SceneAnnouncer&) = delete;
    SceneAnnouncer& operator=(const SceneAnnouncer&) = delete;

    // A sound event of the hit-spark definition on the next local channel; the bits are a name
    // hash the sound table's conditions compare.
    void PlayMenuAnnouncerSFX(uint32_t eventHash, uint32_t soundSlotBits, int pan);
    void PlayMenuAnnouncerSFX(uint32_t eventHash, float soundSlotValue, int pan);
    // The same on local channel `channel` (0-25), so one player's calls replace each other
    // instead of piling up; another channel plays nothing (logged).
    void PlayMenuAnnouncerSFXOnChannel(uint32_t eventHash, int channel, uint32_t soundSlotBits,
                                       int pan);
    void PlayMenuAnnouncerSFXOnChannel(uint32_t eventHash, int channel, float soundSlotValue,
                                       int pan);
    void PlayMenuErrorSFX();
    // Rereads the hit spark's sounds in the announcer voice the options ask for, before a fight
    // loads and only when the voice changed.
    void LoadCorrectAnnouncerSoundSetIfNeeded();

    // The announcer voice set the hit spark's sounds were read in.
    int32_t mSet = 0;

private:
    Scene* mScene;
};
