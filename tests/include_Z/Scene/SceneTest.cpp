/*
 * Checks the Scene object on its own, without stepping a fight. Constructing a Scene makes it the
 * current sprite list and the answerer of fighter queries, and destroying it withdraws both. The
 * tests set its fields directly and read the answers back, or run Init over a character list
 * written for the purpose. The skip switch and the super shadow numbers are static and outlive any
 * one Scene, so the tests that change them put them back at the end.
 */
#include "include_Z/Scene/Scene.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "system/ShellSceneHooks.h"
#include "tests/include_Z/Scene/CharacterListFiles.h"

// A lookup goes from position through mPlayerOrder to a slot, from there through mCharacters to a
// sprite index, and then to the sprite. After the swap, position 3 leads to slot 4 and so to the
// partner.
TEST(Scene, AnswersForTeamPositionsThroughThePlayerOrder) {
    auto scene = std::make_unique<Scene>();
    ASSERT_EQ(ZSpriteListManager::Current(), &scene->mZSpriteList);
    ASSERT_EQ(&FighterSceneQueries::Get(), scene.get());
    ZSprite* point = scene->mZSpriteList.requestZSprite(nullptr);
    ZSprite* partner = scene->mZSpriteList.requestZSprite(nullptr);
    ASSERT_NE(partner, nullptr);
    scene->mFight.mCharacters[3] = point->mIndex;
    scene->mFight.mCharacters[4] = partner->mIndex;
    EXPECT_EQ(scene->GetPlayerByNum(3), point);
    // Position 3 now holds slot 4's character.
    scene->mFight.mPlayerOrder[3] = 4;
    scene->mFight.mPlayerOrder[4] = 3;
    EXPECT_EQ(scene->GetPlayerByNum(3), partner);
    EXPECT_EQ(scene->GetPlayerByNum(4), point);
    // -1 and 6 lie outside the six positions, while 0 is a valid position that was given no
    // character.
    for (int position : {-1, 6, 0}) {
        EXPECT_EQ(scene->GetPlayerByNum(position), nullptr) << position;
    }
    scene->mZSpriteList.Release(partner);
    // mCharacters still holds the released sprite's index, so the lookup has to notice that the
    // sprite is no longer in use.
    EXPECT_EQ(scene->GetPlayerByNum(3), nullptr);
    scene->mTeamSizes = {{3, 1}};
    // Teams count from 0 here, and a number outside 0 and 1 gives a size of 0.
    const int expectedSizes[][2] = {{0, 3}, {1, 1}, {2, 0}, {-1, 0}};
    for (const auto& c : expectedSizes) {
        EXPECT_EQ(scene->GetNumCharactersOnTeam(c[0]), c[1]) << c[0];
    }
    // Destroyed by hand, so that the withdrawal can be checked while the test is still running.
    scene.reset();
    EXPECT_EQ(ZSpriteListManager::Current(), nullptr);
    EXPECT_FALSE(FighterSceneQueries::IsInstalled());
}

TEST(Scene, OneShotTextsAndTheSkipSwitch) {
    Scene scene;
    scene.mMainMenuUnlockMsg = "New stage";
    EXPECT_EQ(scene.GetAndClearMainMenuUnlockMsg(), "New stage");
    EXPECT_EQ(scene.GetAndClearMainMenuUnlockMsg(), "");
    scene.mMainMenuUnlockMsg2 = "New colour";
    EXPECT_EQ(scene.GetAndClearMainMenuUnlockMsg2(), "New colour");
    EXPECT_EQ(scene.GetAndClearMainMenuUnlockMsg2(), "");
    // Only the setter changes the switch.
    Scene::SetSkipCharacterSelectLoadingAssetsThisTime(true);
    EXPECT_TRUE(Scene::GetAndClearSkipCharacterSelectLoadingAssetsThisTime());
    // The second read still gives true: unlike the texts above, reading does not reset this value,
    // whatever the getter's name says.
    EXPECT_TRUE(Scene::GetAndClearSkipCharacterSelectLoadingAssetsThisTime());
    Scene::SetSkipCharacterSelectLoadingAssetsThisTime(false);
    EXPECT_FALSE(Scene::GetAndClearSkipCharacterSelectLoadingAssetsThisTime());
}

// Only what follows the last dot of the file name is replaced, so "x.y.foit" keeps "x.y". A dot in
// a folder name does not count: "a.b/Lioth" has no extension and gets one appended.
TEST(Scene, ChangesTheArtExtension) {
    const char* cases[][3] = {
        {"temp/hitspark.foit", "art", "temp/hitspark.art"},
        {"temp/Brasca.foit", "art-pt", "temp/Brasca.art-pt"},
        {"temp/a.b/Lioth", "art", "temp/a.b/Lioth.art"},
        {"temp/x.y.foit", "art-8bit", "temp/x.y.art-8bit"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Scene::change_art_ext(c[0], c[1]), c[2]) << c[0];
    }
}

TEST(Scene, InitReadsTheCharacterListAndSizesTheArtFromItsBudgets) {
    CharacterListFiles files;
    TestCharacter a;
    a.listName = "Ann";
    a.largestAssist = 300;
    // Previous point frame, always-loaded art, point character, streaming help art.
    a.sizes = {{40, 1000, 5000, 70}};
    TestCharacter b = a;
    b.listName = "Bob";
    b.largestAssist = 200;
    b.sizes = {{60, 2000, 5000, 30}};
    // The list has to be written before Init, which reads it.
    files.AddListed({a, b});
    Scene scene;
    std::string config = "ignored.cfg";
    ASSERT_TRUE(scene.Init(config));
    EXPECT_EQ(scene.mCharSelect.GetNumCharacters(), 2);
    // Both always-loaded sizes, and twice one team's assists.
    EXPECT_EQ(scene.mArtMemory.mResidentArt.size(), 3000u + 2u * 500u);
    // Twice the larger previous point frame, 2 * 60, and not the sum of both, which would be 100.
    EXPECT_EQ(scene.mArtMemory.mPrevPointFrames.size(), 120u);
    EXPECT_EQ(scene.mArtMemory.mEightBitArt.size(), 100u);
    EXPECT_EQ(scene.mSceneState, Scene::SCENE_INSTALL);
    EXPECT_FALSE(scene.mStateJustEntered);
    EXPECT_EQ(Scene::MATCH_STATE_LENGTHS[1], 600);
    EXPECT_EQ(Scene::MATCH_STATE_LENGTHS[19], -1);
    EXPECT_EQ(scene.mRenderGroups[0].sortKey, 10.01f);
    EXPECT_EQ(scene.mRenderGroups[3].camera, scene.mCameras[0].get());
    EXPECT_EQ(scene.mFight.mPerfect, (std::array<bool, 2>{{true, true}}));
}

namespace {

// Answers the one switch with a fixed value. Copying is deleted because the installation is tied
// to this object's own address.
class ExtraShadowHooks final : public ShellSceneHooks {
public:
    explicit ExtraShadowHooks(bool on) : mOn(on) {}
    ExtraShadowHooks(const ExtraShadowHooks&) = delete;
    ExtraShadowHooks& operator=(const ExtraShadowHooks&) = delete;
    bool EnableExtraSuperShadows() override { return mOn; }

private:
    bool mOn;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellSceneHooks::Installation mSceneInstallation{this};
};

}  // namespace

TEST(Scene, TheExtraSuperShadowsSwitchLengthensTheTrails) {
    for (bool on : {false, true}) {
        // Reset on each pass, since the expected values with the switch off are the ones set here,
        // left untouched by the Scene.
        ZSprite::NUM_SUPER_SHADOWS = 1;
        ZSprite::SUPER_SHADOW_SPACING = 14;
        // Must be installed before the Scene is built, because the constructor is what reads the
        // switch and applies 5 shadows at a spacing of 8.
        const ExtraShadowHooks hooks(on);
        const Scene scene;
        EXPECT_EQ(ZSprite::NUM_SUPER_SHADOWS, on ? 5 : 1);
        EXPECT_EQ(ZSprite::SUPER_SHADOW_SPACING, on ? 8 : 14);
    }
    // The last pass ran with the switch on and left 5 and 8 behind, which later tests would
    // otherwise inherit.
    ZSprite::NUM_SUPER_SHADOWS = 1;
    ZSprite::SUPER_SHADOW_SPACING = 14;
}
