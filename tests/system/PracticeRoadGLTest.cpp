// The road into practice, in the real game on the test's X display with key presses through the
// input manager: the main menu's Training → Practice opens the practice settings, whose values
// the practice takes up and whose last row leads to character select for a practice fight; in
// that fight the pause menu's practice settings change the dummy when the menu closes, and the
// next pause opens in those settings again.

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/TrainingModeRecord.h"
#include "include_Z/Scene/Scene.h"
#include "system/DataSignatures.h"
#include "system/GameOptions.h"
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
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kDown = 40;
constexpr int kUp = 38;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kJab = 'A';     // player 1's light punch: accept
constexpr int kSelect = 'F';  // player 1's Select: back

class PracticeRoad : public ::testing::Test {
protected:
    PracticeRoad() {
        thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
        EXPECT_TRUE(GameState::Init(""));
        mScene = GameState::pScene;
    }
    ~PracticeRoad() override {
        GameState::ShutdownRequest = false;
        GameState::DeInit();
    }

    const UIOptionsHandler* OptionScreen(const char* name) {
        return dynamic_cast<const UIOptionsHandler*>(mRoad.UI().GetActiveView(name));
    }
    const Option& Selected(const char* screen) {
        const PlayerMenuData& menu = OptionScreen(screen)->Engine().Menus().at(0);
        return menu.Options.at(static_cast<size_t>(menu.Selection));
    }

    // From the title through Training → Practice to the practice settings; there the dummy is
    // set to crouch and to block always, and the row before Back is taken: character select
    // for a practice fight.
    void ToPracticeCharacterSelect() {
        mRoad.ToMainMenu();
        UIMainMenuHandler* menu = mRoad.Menu();
        ASSERT_NE(menu, nullptr);
        mRoad.ToCarouselEntry("ACT_TRAIN_SUB");
        ASSERT_EQ(menu->Carousel().Active().action, "ACT_TRAIN_SUB");
        mRoad.Press(kReturn);
        mRoad.Frames(60);
        ASSERT_EQ(menu->Subscreen().Selected()->keyword, "ACT_PRACTICE_OPT");
        mRoad.Press(kReturn);
        ASSERT_TRUE(mRoad.FramesUntilOnStack("TrainingOptions", 30)) << mRoad.Stack();
        mRoad.Frames(40);
        ASSERT_NE(OptionScreen("TrainingOptions"), nullptr);
        ASSERT_EQ(Selected("TrainingOptions").keyword, "OPT_STR_DUMMYACTION");
        mRoad.Hold(kRight);
        mRoad.Hold(kDown);
        mRoad.Hold(kRight);
        mRoad.Hold(kRight);
        EXPECT_EQ(GameOptions::GetAsString(mScene->mGameOptions, "OPT_STR_DUMMYACTION", ""),
                  "Crouch");
        EXPECT_EQ(GameOptions::GetAsString(mScene->mGameOptions, "OPT_STR_BLOCKING", ""), "Always");
        WritePng(TestOutputPath("training-options-game"), ReadWindowPixels(0, 0, 1280, 720));
        mRoad.Hold(kUp);
        mRoad.Hold(kUp);
        mRoad.Hold(kUp);
        ASSERT_EQ(Selected("TrainingOptions").keyword, "ACT_PRACTICE");
        mRoad.Press(kJab);
        ASSERT_TRUE(
            mRoad.FramesUntil([&] { return mScene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 120))
            << mRoad.Stack() << " state " << mScene->mSceneState;
    }

    TempDir mUser;
    ScopedEnv mUserData{"XDG_DATA_HOME", mUser.path().c_str()};
    // The settings this test saves must not reach another test, nor its next run.
    OwnSaves mSaves{mUser.path()};
    FakeFrameClock mClock;
    GameRoad mRoad{&mClock, 12};
    Scene* mScene = nullptr;
};

TEST_F(PracticeRoad, ThePracticeSettingsLeadToCharacterSelectForPractice) {
    ToPracticeCharacterSelect();
    EXPECT_FALSE(mRoad.OnStack("TrainingOptions")) << mRoad.Stack();
    EXPECT_EQ(mScene->mFightType, Scene::FIGHT_TYPE_PRACTICE);
    const TrainingModeOptions& training = mScene->mTrainingModeOptions;
    EXPECT_TRUE(training.trainingActive);
    EXPECT_FALSE(training.sparringMode);
    EXPECT_EQ(training.record.options.dummyAction, TrainingModeRecord::kDummyCrouch);
    EXPECT_EQ(training.record.options.blocking, TrainingModeRecord::kBlockAlways);
}

TEST_F(PracticeRoad, ThePauseMenusPracticeSettingsChangeTheDummy) {
    ToPracticeCharacterSelect();
    mRoad.Frames(30);
    // One fighter against one, a random stage.
    for (int i = 0; i < 8 && mScene->mSceneState == Scene::SCENE_CHAR_SELECT; ++i) {
        mRoad.Press(kLeft);
        mRoad.Press(kJab);
    }
    ASSERT_TRUE(mRoad.FramesUntil([&] { return mScene->mSceneState == Scene::SCENE_FIGHT; }, 600))
        << mRoad.Stack() << " state " << mScene->mSceneState;
    ASSERT_TRUE(mRoad.FramesUntil(
        [&] { return mScene->mFight.mMatchState == Scene::MATCH_STATE_FIGHT; }, 900));
    mRoad.Frames(10);
    const TrainingModeRecord::Options& dummy = mScene->mTrainingModeOptions.record.options;
    ASSERT_EQ(dummy.dummyAction, TrainingModeRecord::kDummyCrouch);

    const auto pause = [&]() {
        GameState::pInput->OnKeyDown(kReturn, false);
        const bool paused = mRoad.FramesUntilOnStack("GameOptionsPause", 60);
        GameState::pInput->OnKeyUp(kReturn, false);
        mRoad.Frames(40);
        return paused && OptionScreen("GameOptionsPause") != nullptr;
    };
    const auto menuFile = [&]() { return OptionScreen("GameOptionsPause")->Engine().MenuFile(); };
    ASSERT_TRUE(pause()) << mRoad.Stack();
    EXPECT_EQ(menuFile(), "pausemenutr.ini");
    mRoad.Hold(kDown);
    ASSERT_EQ(Selected("GameOptionsPause").keyword, "trainingoptInGame.ini");
    mRoad.Press(kJab);
    mRoad.Frames(20);
    ASSERT_EQ(menuFile(), "trainingoptInGame.ini");
    ASSERT_EQ(Selected("GameOptionsPause").keyword, "OPT_STR_DUMMYACTION");
    mRoad.Hold(kRight);  // crouch → jump
    mRoad.Hold(kDown);
    mRoad.Hold(kLeft);  // blocks always → after the first hit
    WritePng(TestOutputPath("training-options-pause"), ReadWindowPixels(0, 0, 1280, 720));
    // Nothing changes while the menu is open.
    EXPECT_EQ(dummy.dummyAction, TrainingModeRecord::kDummyCrouch);

    // Start resumes from inside the settings: the dummy jumps now.
    mRoad.Press(kReturn, 20);
    ASSERT_FALSE(mRoad.OnStack("GameOptionsPause")) << mRoad.Stack();
    EXPECT_FALSE(mScene->mPaused);
    EXPECT_EQ(dummy.dummyAction, TrainingModeRecord::kDummyJump);
    EXPECT_EQ(dummy.blocking, TrainingModeRecord::kBlockAfterFirstHit);
    EXPECT_TRUE(mRoad.FramesUntil(
        [&] {
            const ZSprite* d = mScene->GetPlayerByNum(3);
            return d != nullptr && d->Slot(FighterSlots::ONGROUND) == 0.0f;
        },
        120))
        << "the dummy never left the ground";

    // The next pause opens in the settings where they were left; Back leads to the pause menu.
    ASSERT_TRUE(pause()) << mRoad.Stack();
    EXPECT_EQ(menuFile(), "trainingoptInGame.ini");
    EXPECT_EQ(Selected("GameOptionsPause").keyword, "OPT_STR_BLOCKING");
    EXPECT_EQ(OptionScreen("GameOptionsPause")->Engine().Menus().at(0).Options.back().text,
              "LastMenuOption");
    mRoad.Press(kSelect, 20);
    EXPECT_EQ(menuFile(), "pausemenutr.ini");
    EXPECT_EQ(Selected("GameOptionsPause").keyword, "trainingoptInGame.ini");
    mRoad.Press(kSelect, 20);
    EXPECT_FALSE(mRoad.OnStack("GameOptionsPause")) << mRoad.Stack();
}

}  // namespace
