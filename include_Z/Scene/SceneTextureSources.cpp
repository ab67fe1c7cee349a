/*
 * Answers the renderer's requests by passing each on to whoever holds the data: the scene for
 * player slots, effect amounts and its state, StoryAssets for story pictures, and the shared
 * picture sets for gallery and avatars, while keeping nothing here but the scene pointer.
 */
#include "include_Z/Scene/SceneTextureSources.h"

#include "include_Z/Modes/StoryAssets.h"
#include "include_Z/Scene/Scene.h"
#include "ui/views/manager/ScreenPictures.h"

#include "morvane/poison_clock.h"

const Texture* SceneTextureSources::HUDPortrait(int slot, int index) {
    return mScene->GetHUDPortraitTextureByPlayerNum(slot, index);
}

const Texture* SceneTextureSources::Palette(int slot) {
    return mScene->GetPaletteTextureByPlayerNum(slot);
}

const Texture* SceneTextureSources::SuperflashCard(int slot) {
    return mScene->GetSuperflashCardTextureByPlayerNum(slot);
}

// Packed as darkening, shadow amount and flash length in x, y and z, so the reader must unpack
// them in that order. Scene::UpdateSuperFlashAmounts sets all three.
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
    return GalleryPictures::Get().Picture(id);
}

const Texture* SceneTextureSources::AvatarTexture(int id) {
    return AvatarPictures::Get().Picture(id);
}

int SceneTextureSources::SceneState() {
    return mScene->mSceneState;
}
