// A challenge played to its end in the real game, from the title with key presses through the
// input manager: a won challenge's end menu offers the way back to the challenges (no next
// lesson), which leads back onto the challenge menu with the challenge shown beaten; a lost one
// offers a retry, which fights the same challenge again, and after that retry the way back
// comes first and shows the challenge failed. Each fight is decided by the test taking the
// losing side's life once the fight is under way.

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Fighter/ZSprite.h"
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
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/Options/OptionMenuEngine.h"
#include "ui/views/UIChallengeMenuHandler.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIOptionsHandler.h"

namespace {

constexpr int kReturn = 13;
constexpr int kDown = 40;
constexpr int kRight = 39;
constexpr int kLightPunch = 'A';
constexpr int kLifebar = 64;

class ChallengeEndRoad : public ::testing::Test {
protected:
    ChallengeEndRoad() {
        thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
        EXPECT_TRUE(GameState::Init(""));
        scene = GameState::pScene;
    }
    ~ChallengeEndRoad() override {
        GameState::ShutdownRequest = false;
        GameState::DeInit();
    }

    UIChallengeMenuHandler* ChallengeMenuScreen() {
        return dynamic_cast<UIChallengeMenuHandler*>(mRoad.UI().GetActiveView("Challenges"));
    }
    // From the title to the challenge menu, its second challenge shown.
    void ToSecondChallenge() {
        mRoad.ToMainMenu();
        ASSERT_TRUE(mRoad.ToCarouselEntry("ACT_TRAIN_SUB"));
        mRoad.Press(kReturn);
        mRoad.Frames(60);
        for (int i = 0; i < 3; ++i) {
            mRoad.Press(kDown);
            mRoad.Frames(20);
        }
        ASSERT_EQ(mRoad.Menu()->Subscreen().Selected()->keyword, "ACT_CHALLENGES");
        mRoad.Press(kReturn);
        ASSERT_TRUE(mRoad.FramesUntilOnStack("Challenges", 20)) << mRoad.Stack();
        mRoad.Frames(60);
        mRoad.Press(kRight);
        mRoad.Frames(30);
        ASSERT_NE(ChallengeMenuScreen(), nullptr);
        ASSERT_EQ(ChallengeMenuScreen()->Menu()->Selected(), 1);
    }
    // Accepts the shown challenge; true once its fight runs.
    void StartShownChallenge() {
        mRoad.Press(kReturn);
        ASSERT_TRUE(mRoad.FramesUntil([&] { return FightRuns(); }, 1500))
            << mRoad.Stack() << " state " << scene->mSceneState;
        EXPECT_EQ(scene->mFightType, Scene::FIGHT_TYPE_TRIALS);
        EXPECT_EQ(scene->mChallenge.mData.name, "Challenge02");
    }
    bool FightRuns() const {
        return scene->mSceneState == Scene::SCENE_FIGHT && scene->mFight.mMatchState == 7;
    }
    // The losing side's fighters are knocked out; the end menu comes up.
    void Decide(bool player1Wins, const char* menuFile) {
        mRoad.Frames(30);
        for (int slot = player1Wins ? 3 : 0; slot < (player1Wins ? 6 : 3); ++slot) {
            if (ZSprite* s = scene->GetPlayerByNum(slot)) {
                s->SetSlot(kLifebar, 0.0f);
            }
        }
        ASSERT_TRUE(mRoad.FramesUntil(
            [&] { return scene->mSceneState == Scene::SCENE_TRAINING_FIGHT_END; }, 900))
            << mRoad.Stack() << " state " << scene->mSceneState;
        ASSERT_TRUE(
            mRoad.FramesUntil([&] { return mRoad.UI().IsHandlerInStack("TrainingRestart"); }, 600))
            << mRoad.Stack();
        mRoad.Frames(60);
        auto* menu = dynamic_cast<UIOptionsHandler*>(mRoad.UI().GetActiveView("TrainingRestart"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Engine().MenuFile(), menuFile);
    }
    // The end menu's entry `down` rows below the first is chosen; the challenge menu comes back.
    void BackToTheChallenges(int down) {
        for (int i = 0; i < down; ++i) {
            mRoad.Hold(kDown);
            mRoad.Frames(10);
        }
        mRoad.Press(kLightPunch);
        ASSERT_TRUE(mRoad.FramesUntil(
            [&] {
                return ChallengeMenuScreen() != nullptr &&
                       scene->mSceneState == Scene::SCENE_MAIN_MENU &&
                       !mRoad.UI().IsHandlerInStack("HUD");
            },
            900))
            << mRoad.Stack() << " state " << scene->mSceneState;
        mRoad.Frames(90);
        EXPECT_FALSE(scene->mChallenge.mActive);
    }

    TempDir mUser;
    ScopedEnv mUserData{"XDG_DATA_HOME", mUser.path().c_str()};
    OwnSaves mSaves{mUser.path()};
    FakeFrameClock mClock;
    GameRoad mRoad{&mClock, 2};
    Scene* scene = nullptr;
};

TEST_F(ChallengeEndRoad, AWonChallengeLeadsBackToTheChallengeMenuMarkedBeaten) {
    ASSERT_NO_FATAL_FAILURE(ToSecondChallenge());
    WritePng(TestOutputPath("challenge-menu"), ReadWindowPixels(0, 0, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(StartShownChallenge());
    ASSERT_NO_FATAL_FAILURE(Decide(true, "endgamechal.ini"));
    WritePng(TestOutputPath("challenge-won-menu"), ReadWindowPixels(0, 0, 1280, 720));
    // Retry, back to the challenges, main menu: the second row.
    ASSERT_NO_FATAL_FAILURE(BackToTheChallenges(1));
    WritePng(TestOutputPath("challenge-beaten"), ReadWindowPixels(0, 0, 1280, 720));
    const std::string beaten = theSaveData.Get("ChallengeBeaten");
    ASSERT_EQ(beaten.size(), ChallengeMenu::kFlagCount);
    EXPECT_EQ(beaten[1], '1');
    EXPECT_EQ(beaten[0], '0');
    const ChallengeMenu* menu = ChallengeMenuScreen()->Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Selected(), 1);
    ASSERT_NE(menu->Current(), nullptr);
    EXPECT_EQ(menu->Current()->menuState, 0) << "cleared";
}

TEST_F(ChallengeEndRoad, ALostChallengeIsRetriedThenLeftForTheChallengeMenu) {
    ASSERT_NO_FATAL_FAILURE(ToSecondChallenge());
    ASSERT_NO_FATAL_FAILURE(StartShownChallenge());
    ASSERT_NO_FATAL_FAILURE(Decide(false, "endgamechal.ini"));
    WritePng(TestOutputPath("challenge-lost-menu"), ReadWindowPixels(0, 0, 1280, 720));
    // Retry is the first row: the same challenge again.
    mRoad.Press(kLightPunch);
    ASSERT_TRUE(mRoad.FramesUntil([&] { return FightRuns(); }, 900))
        << mRoad.Stack() << " state " << scene->mSceneState;
    EXPECT_TRUE(scene->mChallenge.mActive);
    EXPECT_TRUE(scene->mChallenge.mRestarting);
    EXPECT_EQ(scene->mChallenge.mData.name, "Challenge02");
    // Lost again: after a retry the way back to the challenges comes first.
    ASSERT_NO_FATAL_FAILURE(Decide(false, "endgamechalselect.ini"));
    WritePng(TestOutputPath("challenge-retried-menu"), ReadWindowPixels(0, 0, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(BackToTheChallenges(0));
    WritePng(TestOutputPath("challenge-failed"), ReadWindowPixels(0, 0, 1280, 720));
    const ChallengeMenu* menu = ChallengeMenuScreen()->Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Selected(), 1);
    ASSERT_NE(menu->Current(), nullptr);
    EXPECT_EQ(menu->Current()->menuState, 1) << "failed in the last attempt";
    const std::string beaten = theSaveData.Get("ChallengeBeaten");
    EXPECT_TRUE(beaten.size() < 2 || beaten[1] != '1') << beaten;
}

}  // namespace
