// The trials' road in the real game, from the title with key presses through the input manager:
// Training, Trials, Return on the first trial, its three light punches performed, its end menu's
// next trial started by the table itself; and Escape out of the trials, the training menu and back
// to the main menu.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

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
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UITrainingTOCHandler.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kDown = 40;
constexpr int kRight = 39;
constexpr int kEscape = 27;
constexpr int kLightPunch = 'A';
constexpr const char* kTrials = "TrainingMode_TOC_Trials";

class TrialsRoad : public ::testing::Test {
protected:
    TrialsRoad() {
        thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
        EXPECT_TRUE(GameState::Init(""));
    }
    ~TrialsRoad() override {
        GameState::ShutdownRequest = false;
        GameState::DeInit();
    }
    void Shot(const char* name) {
        WritePng(TestOutputPath(name), ReadWindowPixels(0, 0, 1280, 720));
    }
    // The trials' table on top, its grid built.
    UITrainingTOCHandler* Table() {
        auto* toc = dynamic_cast<UITrainingTOCHandler*>(mRoad.UI().GetActiveView(kTrials));
        return toc != nullptr && toc->GridBuilt() ? toc : nullptr;
    }
    // From the title to the trials' table, its grid built.
    void ToTrials() {
        mRoad.ToMainMenu();
        scene = GameState::pScene;
        ASSERT_NE(mRoad.Menu(), nullptr);
        ASSERT_TRUE(mRoad.ToCarouselEntry("ACT_TRAIN_SUB"));
        mRoad.Press(kReturn);
        mRoad.Frames(60);
        ASSERT_EQ(mRoad.Menu()->MenuMode(), 1);
        for (int i = 0; i < 2; ++i) {
            mRoad.Press(kDown);
            mRoad.Frames(20);
        }
        ASSERT_EQ(mRoad.Menu()->Subscreen().Selected()->keyword, "ACT_TRIALS");
        mRoad.Press(kReturn);
        ASSERT_TRUE(mRoad.FramesUntil([&] { return Table() != nullptr; }, 120)) << mRoad.Stack();
        mRoad.Frames(30);
    }
    bool FightRuns() const {
        return scene->mSceneState == Scene::SCENE_FIGHT && scene->mFight.mMatchState == 7;
    }

    TempDir mUser;
    ScopedEnv mUserData{"XDG_DATA_HOME", mUser.path().c_str()};
    OwnSaves mSaves{mUser.path()};
    FakeFrameClock mClock;
    GameRoad mRoad{&mClock, 2};
    Scene* scene = nullptr;
};

TEST_F(TrialsRoad, TheFirstTrialPerformedEndsAndItsNextTrialStarts) {
    ASSERT_NO_FATAL_FAILURE(ToTrials());
    Shot("trials-toc");
    const TocLayout::Node* first = Table()->Layout().CursorNodeId();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->timelineName, "BrascaTrials");
    EXPECT_EQ(first->position, 1);

    // Return starts the trial under the cursor.
    mRoad.Press(kReturn);
    ASSERT_TRUE(mRoad.FramesUntil([&] { return FightRuns(); }, 1500))
        << mRoad.Stack() << " state " << scene->mSceneState;
    EXPECT_EQ(scene->mFightType, Scene::FIGHT_TYPE_TRIALS);
    mRoad.Frames(30);
    Shot("trials-fight");

    // Up to the partner, then three light punches that land: the trial ends into its end menu.
    const ZSprite* me = scene->GetPlayerByNum(0);
    const ZSprite* partner = scene->GetPlayerByNum(3);
    ASSERT_TRUE(me != nullptr && partner != nullptr);
    // Each punch pushes the partner back, so the fighter steps up again before the next.
    for (int i = 0; i < 20 && scene->mSceneState == Scene::SCENE_FIGHT; ++i) {
        GameState::pInput->OnKeyDown(kRight, false);
        mRoad.FramesUntil([&] { return std::abs(partner->mPos.x - me->mPos.x) < 90; }, 600);
        mRoad.Frames(30);
        GameState::pInput->OnKeyUp(kRight, false);
        mRoad.Frames(10);
        mRoad.Press(kLightPunch);
        mRoad.Frames(30);
    }
    ASSERT_TRUE(mRoad.FramesUntil(
        [&] { return scene->mSceneState == Scene::SCENE_TRAINING_FIGHT_END; }, 600))
        << mRoad.Stack() << " state " << scene->mSceneState;
    ASSERT_TRUE(
        mRoad.FramesUntil([&] { return mRoad.UI().IsHandlerInStack("TrainingRestart"); }, 600))
        << mRoad.Stack();
    mRoad.Frames(60);
    Shot("trials-end");

    // Its first entry goes on: the table, unseen, starts the next trial.
    mRoad.Press(kReturn);
    ASSERT_TRUE(mRoad.FramesUntil(
        [&] { return FightRuns() && scene->mStoryRuns.Helper()->GetCurrentPosition() == 2; }, 1500))
        << mRoad.Stack() << " state " << scene->mSceneState << " at "
        << scene->mStoryRuns.Helper()->GetCurrentTimeline() << " "
        << scene->mStoryRuns.Helper()->GetCurrentPosition();
    EXPECT_EQ(theSaveData.Get(StoryModeHelper::TutorialSaveKey("BrascaTrials", 1)), "C");
    EXPECT_EQ(scene->mStoryRuns.Helper()->GetCurrentTimeline(), "BrascaTrials");
    mRoad.Frames(30);
    Shot("trials-next");
}

TEST_F(TrialsRoad, EscapeLeavesTheTrialsAndThenTheTrainingMenuForTheMainMenu) {
    ASSERT_NO_FATAL_FAILURE(ToTrials());
    mRoad.Press(kEscape);
    ASSERT_TRUE(mRoad.FramesUntil([&] { return !mRoad.OnStack(kTrials); }, 120)) << mRoad.Stack();
    mRoad.Frames(30);
    ASSERT_NE(mRoad.Menu(), nullptr);
    EXPECT_EQ(mRoad.Menu()->MenuMode(), 1);
    EXPECT_EQ(mRoad.Menu()->Subscreen().Selected()->keyword, "ACT_TRIALS");
    Shot("trials-back");
    mRoad.Press(kEscape);
    ASSERT_TRUE(mRoad.FramesUntil([&] { return mRoad.Menu()->MenuMode() == 0; }, 120))
        << mRoad.Stack();
    mRoad.Frames(30);
    EXPECT_EQ(mRoad.Menu()->Carousel().Active().action, "ACT_TRAIN_SUB");
    Shot("trials-mainmenu");
}

}  // namespace
