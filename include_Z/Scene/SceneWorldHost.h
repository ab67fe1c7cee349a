#pragma once
// The scene's answers to its stage (include_Z/World/WorldHost.h): the current fight's special
// match conditions, the save data's readiness for the alternate-music toggle and the shell's
// sleep for the music fade. Owned by the scene, handed to every stage it loads. Main thread only.

#include <memory>

#include "include_Z/World/WorldHost.h"

class SpecialMatchConditions;

class SceneWorldHost final : public WorldHost {
public:
    // `conditions` is the scene's pointer to the current fight's record; it outlives this host.
    explicit SceneWorldHost(const std::shared_ptr<SpecialMatchConditions>* conditions);

    bool GetMatchConditions(WorldMatchConditions* out) const override;
    bool SaveDataReady() const override;
    // The typing mode's second-code flag.
    bool AltMusicCodeEntered() const override;
    // TODO: the UI-sound steps of the fade (ScaleUISoundVolume, StopUISounds,
    // RestoreSoundVolumes) keep WorldHost's empty answers until this host reaches the UI
    // manager, whose sound back end can now scale and stop its voices (SetDodovVolume,
    // StopAllDodovSounds).
    void SleepMilliseconds(int ms) override;

private:
    const std::shared_ptr<SpecialMatchConditions>* mConditions;
};
