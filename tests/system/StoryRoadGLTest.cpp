// Story mode in the real game, from the title with key presses through the input manager: the
// single-player screen's Story entry, character select for one fighter, then the story's table of
// contents on screen with the chosen fighter's story under the cursor. Its opening scene plays
// and the story goes on to the chapter's fight; a fight node starts its fight, whose win plays
// the next chapter's scene, completed once it ends; a lost fight's way to the main menu leaves
// the table behind.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Scene/Scene.h"
#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/PermissionMgr.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/OwnSaves.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/TocLayout.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIStoryModeTOCHandler.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kDown = 40;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kJab = 'A';
constexpr int kLifebar = 64;

class StoryRoad : public ::testing::Test {
protected:
    StoryRoad() {
        thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
        EXPECT_TRUE(GameState::Init(""));
    }
    ~StoryRoad() override {
        GameState::ShutdownRequest = false;
        GameState::DeInit();
    }

    // Title, single player, Story; then the fighter `toward` the random cell (left Brasca, right
    // Lioth) is chosen. `atSelect` runs once character select is up.
    void ToStoryTable(int toward, const std::function<void()>& atSelect = {}) {
        mRoad.ToMainMenu();
        UIMainMenuHandler* menu = mRoad.Menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->Carousel().Active().action, "ACT_SP_SUB");
        mRoad.Press(kReturn, 30);
        for (int i = 0; i < 6 && menu->Subscreen().Selected()->keyword != "ACT_STORY"; ++i) {
            mRoad.Press(kDown, 20);
        }
        ASSERT_EQ(menu->Subscreen().Selected()->keyword, "ACT_STORY");
        mRoad.Press(kReturn, 30);
        Scene* scene = GameState::pScene;
        ASSERT_TRUE(
            mRoad.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 120))
            << mRoad.Stack() << " state " << scene->mSceneState;
        EXPECT_EQ(scene->mFightType, Scene::FIGHT_TYPE_STORY);
        ASSERT_TRUE(mRoad.FramesUntilOnStack("CharSelectBackground", 60)) << mRoad.Stack();
        if (atSelect) {
            atSelect();
        }
        mRoad.Frames(30);
        mRoad.Press(toward);
        // The fighter, then whatever else character select asks of a story's one fighter, one
        // press at a time so that no press reaches the table of contents.
        for (int i = 0; i < 4 && !mRoad.OnStack("StoryMode_TOC"); ++i) {
            mRoad.Press(kJab);
            mRoad.FramesUntilOnStack("StoryMode_TOC", 60);
        }
        ASSERT_TRUE(mRoad.OnStack("StoryMode_TOC")) << mRoad.Stack();
        EXPECT_FALSE(mRoad.OnStack("CharSelectBackground")) << mRoad.Stack();
        mToc = dynamic_cast<UIStoryModeTOCHandler*>(mRoad.UI().GetActiveView("StoryMode_TOC"));
        ASSERT_NE(mToc, nullptr);
        ASSERT_TRUE(mRoad.FramesUntil([&] { return mToc->GridBuilt(); }, 120));
        mRoad.Frames(40);
        EXPECT_EQ(scene->mSceneState, Scene::SCENE_STORY_MODE);
    }
    const TocLayout::Node* Cursor() const { return mToc->Layout().CursorNodeId(); }

    TempDir mUser;
    ScopedEnv mUserData{"XDG_DATA_HOME", mUser.path().c_str()};
    OwnSaves mSaves{mUser.path()};
    FakeFrameClock mClock;
    GameRoad mRoad{&mClock, 2};
    UIStoryModeTOCHandler* mToc = nullptr;
};

TEST_F(StoryRoad, StoryOpensItsTableOfContentsOnTheChosenFighterAndItsSceneStarts) {
    ASSERT_NO_FATAL_FAILURE(ToStoryTable(kRight));
    // A new game shows each story's first node; the cursor is on the chosen fighter's, Lioth's
    // (the second column).
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_EQ(Cursor()->timelineName, "Lioth");
    EXPECT_EQ(mToc->Layout().CursorColumn(), 1);
    EXPECT_EQ(Cursor()->position, 1);
    EXPECT_EQ(mToc->Layout().Columns().size(), 6u);
    WritePng(TestOutputPath("game-story-toc"), ReadWindowPixels(0, 0, 1280, 720));

    mRoad.Press(kJab);
    Scene* scene = GameState::pScene;
    ASSERT_TRUE(mRoad.FramesUntilOnStack("CutsceneGeneral2013", 120)) << mRoad.Stack();
    const std::shared_ptr<StoryModeHelper> helper = scene->mStoryRuns.Helper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetCurrentTimeline(), "Lioth");
    EXPECT_EQ(helper->getStoryNode("Lioth", 1).fileName, "chapter1.txt");
    EXPECT_EQ(helper->GetCurrentSceneFile(), "story/chapter1.txt");
    // Seen only once the scene has ended.
    EXPECT_EQ(helper->CheckUnlock("Lioth", 1), StoryModeHelper::kNodeUnlocked);
    EXPECT_EQ(scene->mFightType, Scene::FIGHT_TYPE_STORY);

    // Start skips the scene; the story goes on to its fight, Lioth against Vesk, with nothing
    // to choose on the way.
    mRoad.Frames(60);
    mRoad.Press(kReturn);
    bool chose = false;
    ASSERT_TRUE(mRoad.FramesUntil(
        [&] {
            chose = chose || mRoad.OnStack("CharSelectBackground");
            return scene->mSceneState == Scene::SCENE_FIGHT;
        },
        900))
        << mRoad.Stack() << " state " << scene->mSceneState;
    EXPECT_FALSE(chose);
    EXPECT_EQ(helper->CheckUnlock("Lioth", 1), StoryModeHelper::kNodeCompleted);
    EXPECT_EQ(helper->GetCurrentPosition(), 2);
    const ZSprite* opponent = scene->GetPlayerByNum(3);
    ASSERT_NE(opponent, nullptr);
    ASSERT_NE(opponent->mData, nullptr);
    EXPECT_EQ(opponent->mData->getNameString(), "Vesk");
}

TEST_F(StoryRoad, AFightNodeOfTheTableStartsItsFightAndItsWinTheNextScene) {
    // Brasca's first chapter was seen earlier in this run of the game: her fight node is shown
    // after it, and the cursor opens on it.
    Scene* scene = GameState::pScene;
    ASSERT_NO_FATAL_FAILURE(ToStoryTable(kLeft, [scene] {
        if (scene->mStoryRuns.Helper() == nullptr) {
            scene->mStoryRuns.SetHelper(std::make_shared<StoryModeHelper>());
        }
        scene->mStoryRuns.Helper()->LoadStoryMode();
        scene->mStoryRuns.Helper()->SetStoryNodeStatus("Brasca", 1,
                                                       StoryModeHelper::kNodeCompleted);
    }));
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_EQ(Cursor()->timelineName, "Brasca");
    ASSERT_EQ(Cursor()->position, 2);
    mRoad.Press(kJab);
    ASSERT_TRUE(mRoad.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 900))
        << mRoad.Stack() << " state " << scene->mSceneState;
    EXPECT_EQ(scene->mFightType, Scene::FIGHT_TYPE_STORY);
    const std::shared_ptr<StoryModeHelper> helper = scene->mStoryRuns.Helper();
    EXPECT_EQ(helper->GetCurrentTimeline(), "Brasca");
    EXPECT_EQ(helper->GetCurrentPosition(), 2);
    // The node's fight file sets both teams: Brasca against Lioth.
    const ZSprite* opponent = scene->GetPlayerByNum(3);
    ASSERT_NE(opponent, nullptr);
    ASSERT_NE(opponent->mData, nullptr);
    EXPECT_EQ(opponent->mData->getNameString(), "Lioth");

    // Won: Brasca walks in and jabs, and the test, standing at match point, takes Lioth's life;
    // the story goes on to its next chapter's scene.
    ASSERT_TRUE(mRoad.FramesUntil([&] { return scene->mFight.mMatchState == 7; }, 900));
    // The computer fights the story's opponent: its script runs, and Lioth comes forward or
    // acts while Brasca waits.
    ASSERT_NE(GameState::pAI, nullptr);
    EXPECT_TRUE(GameState::pAI->IsLuaLoaded());
    const int startX = scene->GetPlayerByNum(3)->getPosition().x;
    const float startState = scene->GetPlayerByNum(3)->Slot(FighterSlots::STATENUM);
    EXPECT_TRUE(mRoad.FramesUntil(
        [&] {
            const ZSprite* p2 = scene->GetPlayerByNum(3);
            return p2->getPosition().x != startX || p2->Slot(FighterSlots::STATENUM) != startState;
        },
        300))
        << "the computer stood still";
    GameState::pInput->OnKeyDown(kRight, false);
    mRoad.Frames(60);
    mRoad.Press(kJab, 10);
    GameState::pInput->OnKeyUp(kRight, false);
    ZSprite* lioth = scene->GetPlayerByNum(3);
    ASSERT_NE(lioth, nullptr);
    scene->mFight.mRoundsWon[0] = scene->mRoundsToWin - 1;
    lioth->SetSlot(kLifebar, 0.0f);
    ASSERT_TRUE(mRoad.FramesUntilOnStack("CutsceneGeneral2013", 1500))
        << mRoad.Stack() << " state " << scene->mSceneState << " match "
        << scene->mFight.mMatchState;
    EXPECT_EQ(helper->CheckUnlock("Brasca", 2), StoryModeHelper::kNodeCompleted);
    // The next chapter's scene plays; it is completed when it ends.
    EXPECT_EQ(helper->GetCurrentPosition(), 3);
    EXPECT_EQ(helper->GetCurrentSceneFile(), "story/chapter2.txt");
    EXPECT_EQ(helper->CheckUnlock("Brasca", 3), StoryModeHelper::kNodeUnlocked);
    mRoad.Frames(60);
    mRoad.Press(kReturn);
    ASSERT_TRUE(mRoad.FramesUntil([&] { return !mRoad.OnStack("CutsceneGeneral2013"); }, 300));
    EXPECT_EQ(helper->CheckUnlock("Brasca", 3), StoryModeHelper::kNodeCompleted);
    EXPECT_EQ(helper->GetCurrentPosition(), 4);
}

TEST_F(StoryRoad, ALostStoryFightsWayToTheMainMenuLeavesTheTableOfContents) {
    Scene* scene = GameState::pScene;
    ASSERT_NO_FATAL_FAILURE(ToStoryTable(kLeft, [scene] {
        if (scene->mStoryRuns.Helper() == nullptr) {
            scene->mStoryRuns.SetHelper(std::make_shared<StoryModeHelper>());
        }
        scene->mStoryRuns.Helper()->LoadStoryMode();
        scene->mStoryRuns.Helper()->SetStoryNodeStatus("Brasca", 1,
                                                       StoryModeHelper::kNodeCompleted);
    }));
    mRoad.Press(kJab);
    ASSERT_TRUE(mRoad.FramesUntil([&] { return scene->mFight.mMatchState == 7; }, 1500));
    GameState::pInput->OnKeyDown(kRight, false);
    mRoad.Frames(60);
    mRoad.Press(kJab, 10);
    GameState::pInput->OnKeyUp(kRight, false);
    // Lost at match point; the loss menu's third entry goes to the main menu.
    scene->mFight.mRoundsWon[1] = scene->mRoundsToWin - 1;
    scene->GetPlayerByNum(0)->SetSlot(kLifebar, 0.0f);
    ASSERT_TRUE(mRoad.FramesUntilOnStack("StoryLossRestart", 1500)) << mRoad.Stack();
    mRoad.Frames(40);
    mRoad.Hold(kDown);
    mRoad.Frames(10);
    mRoad.Hold(kDown);
    mRoad.Frames(10);
    mRoad.Press(kJab);
    mRoad.FramesUntil([&] { return !mRoad.OnStack("StoryLossRestart"); }, 300);
    mRoad.Frames(120);
    EXPECT_EQ(scene->mSceneState, Scene::SCENE_MAIN_MENU) << mRoad.Stack();
    EXPECT_FALSE(mRoad.OnStack("StoryMode_TOC")) << mRoad.Stack();
    EXPECT_TRUE(mRoad.OnStack("MainMenu")) << mRoad.Stack();
}

}  // namespace
