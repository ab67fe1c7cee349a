#pragma once
// The scene's answers to its stage (include_Z/World/WorldHost.h): the current fight's special
// match conditions, the save data's readiness for the alternate-music toggle, the UI sounds and
// volumes during the music fade, and the shell's sleep for its pace. Owned by the scene, handed to
// every stage it loads. Main thread only.

#include <memory>

#include "include_Z/World/WorldHost.h"

class Scene;
class SpecialMatchConditions;

class SceneWorldHost final : public WorldHost {
public:
    // `conditions` is the scene's pointer to the current fight's record; it and `scene` outlive
    // this host.
    SceneWorldHost(const std::shared_ptr<SpecialMatchConditions>* conditions, Scene* scene);

    bool GetMatchConditions(WorldMatchConditions* out) const override;
    bool SaveDataReady() const override;
    // The typing mode's second-code flag.
    bool AltMusicCodeEntered() const override;
    // The fade scales and stops the UI manager's sounds, then the volume settings apply again.
    void ScaleUISoundVolume(float v) override;
    void StopUISounds() override;
    void RestoreSoundVolumes() override;
    void SleepMilliseconds(int ms) override;

private:
    const std::shared_ptr<SpecialMatchConditions>* mConditions;
    Scene* mScene;
};
