#pragma once
// What the game offers the UI's sound back end (DodovSoundSystem::GameServices): description-file
// sounds play their sound event of the hit-spark sprite's tables through the fight's channels,
// and a character's confirmation voice is the Japanese one where the option says so. The scene's
// seams (SceneSeams) install one from Scene::Init for the scene's lifetime. Main thread only.

#include <cstdint>
#include <string>

#include "ui/views/manager/DodovSoundSystem.h"

class Scene;

class SceneUISoundServices final : public DodovSoundSystem::GameServices {
public:
    // `scene` outlives this object.
    explicit SceneUISoundServices(Scene* scene) : mScene(scene) {}

    bool PlayEvent(uint32_t event, int pan, float slotValue, float volume) override;
    bool UseJapaneseVoice(const std::string& character) override;

private:
    Scene* mScene;
};
