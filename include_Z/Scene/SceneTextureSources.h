#pragma once
// The textures the scene serves the UI's render back end by id (DodovRenderer::TextureSources):
// the player slots' HUD portraits, palettes, super-flash cards and death cards, the fight's
// super-flash values, the cutscene player's story pictures (include_Z/Modes/StoryAssets.h) and
// the scene state. The scene's seams (SceneSeams) install one from Scene::Init for the scene's
// lifetime. Gallery and avatar pictures are those the screens above the scene install
// (ui/views/ScreenPictures.h); news pictures the renderer takes from the news banner itself.
// Main thread only.

#include "ui/views/manager/DodovRenderer.h"

class Scene;

class SceneTextureSources final : public DodovRenderer::TextureSources {
public:
    // `scene` outlives this object.
    explicit SceneTextureSources(Scene* scene) : mScene(scene) {}

    const Texture* HUDPortrait(int slot, int index) override;
    const Texture* Palette(int slot) override;
    const Texture* SuperflashCard(int slot) override;
    Vector3 SuperflashValues() override;
    const Texture* DeathTexture(int slot) override;
    const Texture* StoryTexture(int id) override;
    const Texture* GalleryTexture(int id) override;
    const Texture* AvatarTexture(int id) override;
    int SceneState() override;

private:
    Scene* mScene;
};
