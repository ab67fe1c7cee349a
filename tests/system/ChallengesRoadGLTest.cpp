// The roads from the title to the training sub-screen's challenges and move lists, in the real
// game on the test's X display with key presses through the input manager: a challenge accepted
// from the menu becomes the game's challenge fight with its teams; a move list opened from the
// move-list menu shows its fighter, browses to the next one and gives the menu back.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Scene/Scene.h"
#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/PermissionMgr.h"
#include "system/SaveData.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/OwnSaves.h"
#include "ui/views/ChallengeMenu.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/MoveListBrowser.h"
#include "ui/views/UIChallengeMenuHandler.h"
#include "ui/views/UIHudHandler.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIMovelistHandler.h"
#include "ui/views/UITrainingTOCHandler.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kDown = 40;
constexpr int kRight = 39;
constexpr int kUp = 38;
constexpr int kLeft = 37;
constexpr int kEscape = 27;
constexpr int kLightPunch = 'A';

// From the title to the training sub-screen, its cursor moved `down` entries from the first.
void ToTraining(GameRoad& road, int down) {
    road.ToMainMenu();
    UIMainMenuHandler* menu = road.Menu();
    ASSERT_NE(menu, nullptr);
    road.ToCarouselEntry("ACT_TRAIN_SUB");
    ASSERT_EQ(menu->Carousel().Active().action, "ACT_TRAIN_SUB");
    road.Press(kReturn);
    road.Frames(60);
    ASSERT_EQ(menu->MenuMode(), 1);
    for (int i = 0; i < down; ++i) {
        road.Press(kDown);
        road.Frames(20);
    }
}

class TrainingRoad : public ::testing::Test {
protected:
    TrainingRoad() {
        thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
        EXPECT_TRUE(GameState::Init(""));
    }
    ~TrainingRoad() override {
        GameState::ShutdownRequest = false;
        GameState::DeInit();
    }
    TempDir mUser;
    ScopedEnv mUserData{"XDG_DATA_HOME", mUser.path().c_str()};
    OwnSaves mSaves{mUser.path()};
    FakeFrameClock mClock;
    GameRoad mRoad{&mClock, 2};
};

TEST_F(TrainingRoad, AnAcceptedChallengeBecomesItsFightWithItsTeams) {
    ToTraining(mRoad, 3);
    ASSERT_EQ(mRoad.Menu()->Subscreen().Selected()->keyword, "ACT_CHALLENGES");
    mRoad.Press(kReturn);
    ASSERT_TRUE(mRoad.FramesUntilOnStack("Challenges", 20)) << mRoad.Stack();
    mRoad.Frames(60);
    WritePng(TestOutputPath("challenges-game"), ReadWindowPixels(0, 0, 1280, 720));
    mRoad.Press(kRight);
    mRoad.Frames(30);
    auto* menu = dynamic_cast<UIChallengeMenuHandler*>(mRoad.UI().GetActiveView("Challenges"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Menu()->Selected(), 1);
    mRoad.Press(kReturn);
    Scene* scene = GameState::pScene;
    // Both teams are fixed: character select has nothing to ask and the fight loads.
    ASSERT_TRUE(mRoad.FramesUntil(
        [&] {
            return scene->mSceneState == Scene::SCENE_LOADING_FIGHT ||
                   scene->mSceneState == Scene::SCENE_FIGHT;
        },
        120))
        << mRoad.Stack() << " state " << scene->mSceneState;
    EXPECT_EQ(scene->mFightType, Scene::FIGHT_TYPE_TRIALS);
    EXPECT_TRUE(scene->mChallenge.mActive);
    EXPECT_EQ(scene->mChallenge.mData.name, "Challenge02");
    ASSERT_TRUE(mRoad.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 900))
        << mRoad.Stack() << " state " << scene->mSceneState;
    mRoad.Frames(120);
    WritePng(TestOutputPath("challenge-fight-game"), ReadWindowPixels(0, 0, 1280, 720));
    // Brasca against Gordak and Vesk, as the file says (in either team order).
    std::multiset<std::string> teams[2];
    for (int slot = 0; slot < 6; ++slot) {
        const ZSprite* fighter = scene->GetPlayerByNum(slot);
        if (fighter != nullptr && fighter->mData != nullptr) {
            teams[slot / 3].insert(fighter->mData->getNameString());
        }
    }
    EXPECT_EQ(teams[0], (std::multiset<std::string>{"Brasca"}));
    EXPECT_EQ(teams[1], (std::multiset<std::string>{"Gordak", "Vesk"}));
}

TEST_F(TrainingRoad, AMoveListOpensBrowsesAndGivesTheMenuBack) {
    ToTraining(mRoad, 4);
    ASSERT_EQ(mRoad.Menu()->Subscreen().Selected()->keyword, "ACT_MOVELISTS");
    mRoad.Press(kReturn);
    ASSERT_TRUE(mRoad.FramesUntilOnStack("Movelists", 30))
        << mRoad.Stack() << " " << mRoad.Menu()->Subscreen().Selected()->keyword;
    mRoad.Frames(40);
    // The menu's second entry is the first fighter (the shared list comes first).
    mRoad.Hold(kDown);
    mRoad.Press(kLightPunch);
    ASSERT_TRUE(mRoad.FramesUntilOnStack("Movelist", 30)) << mRoad.Stack();
    mRoad.Frames(40);
    auto* list = dynamic_cast<UIMovelistHandler*>(mRoad.UI().GetActiveView("Movelist"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Browser()->ListFile(), "movelist_Brasca.ini");
    WritePng(TestOutputPath("movelist-game"), ReadWindowPixels(0, 0, 1280, 720));
    mRoad.Hold(kDown);
    EXPECT_EQ(list->Browser()->Selected(), 1);
    mRoad.Hold(kRight);
    EXPECT_EQ(list->Browser()->ListFile(), "movelist_Lioth.ini");
    mRoad.Press(kEscape);
    ASSERT_TRUE(mRoad.FramesUntil([&] { return !mRoad.OnStack("Movelist"); }, 60)) << mRoad.Stack();
    EXPECT_TRUE(mRoad.OnStack("Movelists")) << mRoad.Stack();
}

TEST_F(TrainingRoad, TheFirstTutorialStartsFromItsTableOfContents) {
    ToTraining(mRoad, 1);
    ASSERT_EQ(mRoad.Menu()->Subscreen().Selected()->keyword, "ACT_TUTORIAL");
    mRoad.Press(kReturn);
    ASSERT_TRUE(mRoad.FramesUntilOnStack("TrainingMode_TOC_New", 30)) << mRoad.Stack();
    auto* toc =
        dynamic_cast<UITrainingTOCHandler*>(mRoad.UI().GetActiveView("TrainingMode_TOC_New"));
    ASSERT_NE(toc, nullptr);
    ASSERT_TRUE(mRoad.FramesUntil([&] { return toc->GridBuilt(); }, 120));
    mRoad.Frames(20);
    WritePng(TestOutputPath("training-toc-game"), ReadWindowPixels(0, 0, 1280, 720));
    const TocLayout& layout = toc->Layout();
    ASSERT_FALSE(layout.Columns().empty());
    EXPECT_EQ(layout.Columns()[0].front().timelineName, "Basics");
    EXPECT_EQ(layout.CursorColumn(), 0);
    EXPECT_EQ(layout.CursorNode(), 0);
    mRoad.Press(kLightPunch);
    Scene* scene = GameState::pScene;
    ASSERT_TRUE(mRoad.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 900))
        << mRoad.Stack() << " state " << scene->mSceneState;
    EXPECT_EQ(scene->mFightType, Scene::FIGHT_TYPE_TRIALS);
    // The lesson's fight file: Brasca against Lioth.
    ASSERT_NE(scene->GetPlayerByNum(0), nullptr);
    EXPECT_EQ(scene->GetPlayerByNum(0)->mData->getNameString(), "Brasca");
    ASSERT_NE(scene->GetPlayerByNum(3), nullptr);
    EXPECT_EQ(scene->GetPlayerByNum(3)->mData->getNameString(), "Lioth");

    // The lesson's script lists its three objectives and strikes each as it is done.
    UIHudHandler* hud = nullptr;
    ASSERT_TRUE(mRoad.FramesUntil(
        [&] {
            hud = dynamic_cast<UIHudHandler*>(mRoad.UI().GetActiveView("HUD"));
            return hud != nullptr && hud->Objectives().Entries().size() == 3;
        },
        600))
        << mRoad.Stack();
    ASSERT_TRUE(mRoad.FramesUntil([&] { return scene->mFight.mMatchState >= 7; }, 900));
    auto struck = [&](size_t i) {
        return hud->Objectives().Entries()[i].status >= HudObjectiveList::kStriking;
    };
    EXPECT_FALSE(struck(0));
    GameState::pInput->OnKeyDown(kRight, false);
    mRoad.Frames(60);
    GameState::pInput->OnKeyUp(kRight, false);
    EXPECT_TRUE(struck(0));
    EXPECT_FALSE(struck(1));
    GameState::pInput->OnKeyDown(kLeft, false);
    mRoad.Frames(60);
    GameState::pInput->OnKeyUp(kLeft, false);
    EXPECT_TRUE(struck(1));
    mRoad.Hold(kUp);
    mRoad.Frames(10);
    EXPECT_TRUE(struck(2));
    WritePng(TestOutputPath("tutorial-game"), ReadWindowPixels(0, 0, 1280, 720));

    // All three done: the script ends the mission, the fight ends into the lesson's end menu and
    // the win is recorded once a choice is made there (that nothing is recorded before the
    // choice is shown headless, in SceneStoryRunsTest).
    ASSERT_TRUE(mRoad.FramesUntil(
        [&] { return scene->mSceneState == Scene::SCENE_TRAINING_FIGHT_END; }, 120))
        << mRoad.Stack() << " state " << scene->mSceneState;
    ASSERT_TRUE(
        mRoad.FramesUntil([&] { return mRoad.UI().IsHandlerInStack("TrainingRestart"); }, 600))
        << mRoad.Stack();
    mRoad.Frames(60);
    mRoad.Press(kLightPunch);
    ASSERT_TRUE(mRoad.FramesUntil(
        [&] { return scene->mSceneState != Scene::SCENE_TRAINING_FIGHT_END; }, 600))
        << mRoad.Stack();
    EXPECT_EQ(theSaveData.Get(StoryModeHelper::TutorialSaveKey("Basics", 1)), "C");
}

}  // namespace
