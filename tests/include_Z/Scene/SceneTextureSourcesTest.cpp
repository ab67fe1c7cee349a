// The textures and scene state the scene serves the UI's render back end, in a scene initialised
// as at boot (no GL context: no fight textures exist, so the sources answer none for them).
#include "include_Z/Scene/SceneTextureSources.h"

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "ui/views/manager/DodovRenderer.h"

TEST(SceneTextureSources, TitleScreenArtLoadsOnlyOnTheSplashScreen) {
    HeadlessFight fight;
    const std::string shield = "temp/UI/Win/Textures/Title Screen/shield.dds";
    DodovRenderer renderer;
    // Past the splash screen the title art is not even looked for.
    fight.scene.mSceneState = Scene::SCENE_FIGHT;
    renderer.OnLoadTexture(3, "Textures/Title Screen/shield.png");
    EXPECT_EQ(fight.files.binds.count(shield), 0u);
    fight.scene.mSceneState = Scene::SCENE_SPLASH;
    renderer.OnLoadTexture(3, "Textures/Title Screen/shield.png");
    EXPECT_EQ(fight.files.binds.count(shield), 1u);
}

TEST(SceneTextureSources, SuperFlashCardsTakeTheFightsFlashValues) {
    HeadlessFight fight;
    SceneTextureSources sources(&fight.scene);
    fight.scene.mFight.mEffectValues[Scene::FX_SUPER_FLASH_DARKEN] = 0.25f;
    fight.scene.mFight.mEffectValues[Scene::FX_SUPER_SHADOW_AMOUNT] = 0.5f;
    fight.scene.mFight.mEffectValues[Scene::FX_SUPER_FLASH_LENGTH] = -3.0f;
    const Vector3 flash = sources.SuperflashValues();
    EXPECT_EQ(flash.x, 0.25f);
    EXPECT_EQ(flash.y, 0.5f);
    EXPECT_EQ(flash.z, -3.0f);
}
