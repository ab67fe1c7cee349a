#include "include_Z/Scene/SceneTextureSources.h"

#include "include_Z/Modes/StoryAssets.h"
#include "include_Z/Scene/Scene.h"

#include "morvane/poison_clock.h"

namespace {

SceneTextureSources::PictureSource gGalleryPictures = nullptr;
SceneTextureSources::PictureSource gAvatarPictures = nullptr;

}  // namespace

const Texture* SceneTextureSources::HUDPortrait(int slot, int index) {
    return mScene->GetHUDPortraitTextureByPlayerNum(slot, index);
}

const Texture* SceneTextureSources::Palette(int slot) {
    return mScene->GetPaletteTextureByPlayerNum(slot);
}

const Texture* SceneTextureSources::SuperflashCard(int slot) {
    return mScene->GetSuperflashCardTextureByPlayerNum(slot);
}

Vector3 SceneTextureSources::SuperflashValues() {
    return Vector3{mScene->Effect(Scene::FX_SUPER_FLASH_DARKEN),
                   mScene->Effect(Scene::FX_SUPER_SHADOW_AMOUNT),
                   mScene->Effect(Scene::FX_SUPER_FLASH_LENGTH)};
}

const Texture* SceneTextureSources::DeathTexture(int slot) {
    return mScene->GetDeathCardTextureByPlayerNum(slot);
}

const Texture* SceneTextureSources::StoryTexture(int id) {
    return StoryAssets::GetStoryTexByID(id);
}

const Texture* SceneTextureSources::GalleryTexture(int id) {
    return gGalleryPictures != nullptr ? gGalleryPictures(id) : nullptr;
}

void SceneTextureSources::SetGalleryPictures(PictureSource source) {
    gGalleryPictures = source;
}

const Texture* SceneTextureSources::AvatarTexture(int id) {
    return gAvatarPictures != nullptr ? gAvatarPictures(id) : nullptr;
}

void SceneTextureSources::SetAvatarPictures(PictureSource source) {
    gAvatarPictures = source;
}

int SceneTextureSources::SceneState() {
    return mScene->mSceneState;
}
