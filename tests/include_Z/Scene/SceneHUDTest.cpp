#include "include_Z/Scene/Scene.h"

#include <memory>

#include <gtest/gtest.h>

TEST(SceneHUD, UpdateCountsAndMatchStates) {
    auto scene = std::make_unique<Scene>();
    constexpr size_t kFill1 = 8;
    constexpr size_t kFill2 = 9;
    scene->mMatchState = 6;  // the fight starts: white flash
    scene->HUD_Update(true);
    EXPECT_EQ(8.0f, scene->mHUDFlashCountdown);
    EXPECT_FLOAT_EQ(0.0125f, scene->mEffectValues[kFill1]);

    // The flash counts down and the life bars fill only on advancing steps, capped at 1.
    scene->mMatchState = 7;
    scene->HUD_Update(false);
    EXPECT_EQ(7.0f, scene->mHUDFlashCountdown);
    EXPECT_FLOAT_EQ(0.0125f, scene->mEffectValues[kFill2]);
    for (int i = 0; i < 100; ++i) {
        scene->HUD_Update(true);
    }
    EXPECT_EQ(0.0f, scene->mHUDFlashCountdown);
    EXPECT_EQ(1.0f, scene->mEffectValues[kFill1]);
    EXPECT_EQ(1.0f, scene->mEffectValues[kFill2]);

    // Training skips the round call straight into the fight.
    const struct {
        int fightType;
        int state;
        int after;
    } cases[] = {
        {Scene::FIGHT_TYPE_PRACTICE, 2, 7},
        {Scene::FIGHT_TYPE_TRIALS, 9, 7},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, 2, 2},
        {Scene::FIGHT_TYPE_PRACTICE, 3, 3},
    };
    for (const auto& c : cases) {
        scene->mFightType = c.fightType;
        scene->mMatchState = c.state;
        scene->mMatchStateFrames = 5.0f;
        scene->HUD_Update(true);
        EXPECT_EQ(c.after, scene->mMatchState) << c.fightType << " " << c.state;
        EXPECT_EQ(c.after != c.state ? 0.0f : 5.0f, scene->mMatchStateFrames);
    }
}
