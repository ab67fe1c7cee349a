// The scene hands its UI manager one answerer per screen family, each the scene component that
// owns the family's data, and the whole answer set that screens still read through their context
// passes every family on to that same answerer.
#include "include_Z/Scene/SceneScreenAnswers.h"

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "ui/views/manager/UIScreenContext.h"

TEST(SceneScreenAnswers, EachFamilyIsAnsweredByTheComponentOwningItsData) {
    Scene scene;
    const UIGameSeams& seams = scene.mUI.Seams();
    // Addresses are compared as untyped pointers, so each owner is first cast to the interface it
    // answers through. A component with several bases can hold that interface at an offset from
    // its own start, and without the cast the same object could compare as different.
    const struct {
        const char* family;
        const void* answerer;
        const void* owner;
    } cases[] = {
        {"menus", &seams.Menus(), static_cast<MenuQueries*>(&scene.mMenuFlow)},
        {"character select", &seams.CharSelect(),
         static_cast<CharSelectQueries*>(&scene.mCharSelectScreen)},
        {"options", &seams.Options(), static_cast<OptionsQueries*>(&scene.mOptionAppliers)},
        {"HUD", &seams.Hud(), static_cast<HudQueries*>(&scene)},
        {"tables of contents", &seams.Tocs(), static_cast<TocQueries*>(&scene.mStoryRuns)},
        {"online", &seams.Online(), static_cast<OnlineQueries*>(&scene.mOnlineScreens)},
        {"platform", &seams.Platform(), static_cast<PlatformQueries*>(&scene.mPlatform)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.answerer, c.owner) << c.family;
    }
}

// What a screen reads through UIScreenContext::Game() is what the family's own answerer says.
TEST(SceneScreenAnswers, TheWholeAnswerSetPassesEachFamilyOn) {
    Scene scene;
    UISceneQueries& game = scene.mUI.ScreenContext().Game();
    EXPECT_NE(&game, &UISceneQueries::NoScene());
    scene.mSceneState = Scene::SCENE_CHAR_SELECT;
    EXPECT_EQ(game.SceneState(), UISceneQueries::SCENE_CHAR_SELECT);
    // The opposite direction to the state check above: a write made through the answer set has to
    // land in the scene's own field.
    game.SetFightType(UISceneQueries::FIGHT_TYPE_LOCAL_VERSUS);
    EXPECT_EQ(scene.mFightType, Scene::FIGHT_TYPE_LOCAL_VERSUS);
    EXPECT_EQ(game.CharacterSelectData(), &scene.mCharSelect);
    EXPECT_EQ(game.ButtonConfig(), &scene.mButtonConfig);
    EXPECT_EQ(&game.Hud(), &scene.mHud);
    EXPECT_EQ(game.StoryHelper(), scene.mStoryRuns.Helper());
    // Without this, the comparison before it would also pass if both sides were null.
    EXPECT_NE(scene.mStoryRuns.Helper(), nullptr);
    EXPECT_EQ(game.OnlineManager(), &scene.mNetworkManager);
    EXPECT_EQ(&game.OnlineScreens(), static_cast<OnlineScreenPorts*>(&scene.mOnlineScreens));
    EXPECT_EQ(game.SavedSubmenuStacks(), scene.mOptionAppliers.SavedSubmenuStacks());
    EXPECT_EQ(game.PlatformOverlayShown(), nullptr);
}

// An answer set with no seams must still be callable. Pointer answers are null, while answers
// returned by reference come from the None() objects, which is why those are compared by address.
TEST(SceneScreenAnswers, WithoutSeamsEveryFamilyAnswersAsAGameWithoutAScene) {
    SceneScreenAnswers answers;
    EXPECT_EQ(answers.SceneState(), MenuQueries::None().SceneState());
    EXPECT_EQ(answers.CharacterSelectData(), nullptr);
    EXPECT_EQ(answers.GameOptions(), nullptr);
    EXPECT_EQ(&answers.Hud(), &HudQueries::None().Hud());
    EXPECT_EQ(answers.StoryHelper(), nullptr);
    EXPECT_EQ(&answers.OnlineScreens(), &OnlineQueries::None().OnlineScreens());
    EXPECT_EQ(answers.PlatformApplicationId(), 0u);
}
