#pragma once
// The scene's answers to the sound layer (include_Z/Sound/SoundHooks.h); the scene's seams
// (SceneSeams) install them once Scene::Init has the sound device up, until the scene goes. A
// fighter reference resolves through the scene's fight object storage as a fighter handle does;
// positioned sounds pan by the fight camera's view; savestates carry the choosers of the hit-spark
// definition and of the six team slots' definitions. Main thread only.

#include "include_Z/Sound/SoundHooks.h"

class Scene;

class SceneSoundHooks final : public SoundHooks {
public:
    explicit SceneSoundHooks(const Scene* scene) : mScene(scene) {}
    ZSprite* Resolve(const SoundSpriteRef& ref) override;
    int32_t PositionX(const ZSprite& fighter) override;
    SlotValueHolder* Slots(ZSprite* fighter) override;
    const SpriteData* Definition(const ZSprite& fighter) override;
    const ZSprite* Linked(const ZSprite& fighter, Link link) override;
    void HandleSoundEvents(ZSprite* fighter, const SpriteData* definition,
                           const uint32_t* hashes) override;
    bool CameraSpan(float* left, float* right) override;
    void SaveStateSoundTables(std::vector<const SoundTable*>* tables) override;

private:
    const Scene* mScene;
};
