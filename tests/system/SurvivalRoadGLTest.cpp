// A survival run in the real game: from the title through the single-player sub-screen into
// survival, Brasca against the survival table's opponents. Three fights are won in a row, each
// carrying the team's life into the next and hitting with the factor of the node the run stands
// at; the fourth is lost, which ends the run at the main menu. A second run, shortened to its
// tenth win, earns the survival achievement. Each fight is decided by the test taking the losing
// side's life once the fight is under way; the screens are driven with keys. Signed in to a real
// platform service, the achievement earned in that fight shows on the platform overlay's
// achievements page, which the main menu's Achievements entry opens over the menu.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Scene/Scene.h"
#include "platform/PlatformOverlay.h"
#include "platform/PlatformTestApi.h"
#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/PermissionMgr.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "tests/system/OwnSaves.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIMainMenuHandler.h"

namespace {

constexpr int kReturn = 13;
constexpr int kUp = 38;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kJab = 65;  // player 1's light punch
constexpr int kLifebar = 64;
constexpr int kSelectKey = 'F';
constexpr int kEscape = 27;

class SurvivalRoad {
public:
    explicit SurvivalRoad(FakeFrameClock* clock) : road(clock, 12) {}

    // From start-up into survival's character select: the single-player sub-screen opens on
    // quick match; survival is the entry above it.
    void ToSurvivalSelect() {
        scene = GameState::pScene;
        road.ToMainMenu();
        ASSERT_TRUE(road.OnStack("MainMenu")) << road.Stack();
        scene->mGameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS", 1);
        scene->mGameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS_TEAMS", 1);
        scene->mOptionAppliers.ApplyAllGameOptions();
        ASSERT_TRUE(road.ToCarouselEntry("ACT_SP_SUB"));
        road.Press(kReturn, 30);
        road.Press(kUp);
        ASSERT_EQ(road.Menu()->Subscreen().Selected()->keyword, "ACT_SURVIVAL");
        road.Press(kReturn, 30);
        ASSERT_TRUE(
            road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 120))
            << road.Stack() << " state " << scene->mSceneState;
        ASSERT_EQ(scene->mFightType, Scene::FIGHT_TYPE_ARCADE);
        ASSERT_TRUE(scene->mSurvival.active);
    }
    // A team of one, Brasca; the node's fight file names the opponent and the stage.
    void PickBrascaAndFight(const char* shot) {
        road.Frames(30);
        if (shot != nullptr) {
            WritePng(TestOutputPath(shot), ReadWindowPixels(0, 0, 1280, 720));
        }
        for (int key : {kLeft, kJab, kLeft, kJab, kJab}) {
            road.Press(key);
        }
        ASSERT_TRUE(road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 900))
            << road.Stack() << " state " << scene->mSceneState;
        ASSERT_TRUE(road.FramesUntil([&] { return scene->mFight.mMatchState == 7; }, 900));
    }
    ZSprite* Point() const { return scene->GetPlayerByNum(0); }
    // After a lost fight: the run ends on the main menu, which is the top screen again.
    bool BackAtTheMainMenu() {
        return road.FramesUntil(
            [&] {
                const std::string stack = road.Stack();
                const std::string top = "MainMenu ";
                return scene->mSceneState == Scene::SCENE_MAIN_MENU && road.Menu() != nullptr &&
                       stack.size() >= top.size() &&
                       stack.compare(stack.size() - top.size(), top.size(), top) == 0;
            },
            600);
    }
    // Player 1 walks in and jabs; player 1's point is left with `lifeLeft` of its life, then
    // the side that is to lose is knocked out.
    void Decide(bool player1Wins, float lifeLeft) {
        GameState::pInput->OnKeyDown(kRight, false);
        road.Frames(60);
        road.Press(kJab, 10);
        GameState::pInput->OnKeyUp(kRight, false);
        ZSprite* point = Point();
        ASSERT_NE(point, nullptr);
        if (player1Wins) {
            point->SetSlot(kLifebar, lifeLeft * point->DefaultSlot(kLifebar));
        }
        ZSprite* loser = scene->GetPlayerByNum(player1Wins ? 3 : 0);
        ASSERT_NE(loser, nullptr);
        loser->SetSlot(kLifebar, 0.0f);
        ASSERT_TRUE(road.FramesUntil(
            [&] { return scene->mSceneState == Scene::SCENE_ARCADE_FIGHT_END; }, 1500))
            << road.Stack() << " state " << scene->mSceneState;
    }

    GameRoad road;
    Scene* scene = nullptr;
};

class SurvivalRoadGL : public ::testing::Test {
protected:
    SurvivalRoadGL() {
        thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
        AchieveTrophyManager::ResetAll();
        EXPECT_TRUE(GameState::Init(""));
    }
    ~SurvivalRoadGL() override {
        GameState::ShutdownRequest = false;
        GameState::DeInit();
        AchieveTrophyManager::ResetAll();
    }
    TempDir mUser;
    ScopedEnv mUserData{"XDG_DATA_HOME", mUser.path().c_str()};
    OwnSaves mSaves{mUser.path()};
    FakeFrameClock mClock;
};

TEST_F(SurvivalRoadGL, ThreeWinsCarryLifeAndTheNodesFactorThenALossEndsAtTheMainMenu) {
    SurvivalRoad s(&mClock);
    ASSERT_NO_FATAL_FAILURE(s.ToSurvivalSelect());
    const std::shared_ptr<StoryModeHelper> helper = s.scene->mStoryRuns.Helper();
    ASSERT_NE(helper, nullptr);

    const float expectedFactor[] = {1.0f, 1.01f, 1.02f};
    float carried = 1.0f;
    std::vector<float> factorsSeen;
    for (int fight = 0; fight < 3; ++fight) {
        SCOPED_TRACE(fight);
        ASSERT_NO_FATAL_FAILURE(s.PickBrascaAndFight(fight == 0 ? "survival-select" : nullptr));
        // The run stands at its table's node; the fight's hits take that node's factor.
        EXPECT_EQ(helper->GetCurrentPosition(), fight + 1);
        EXPECT_EQ(s.scene->mSurvival.currentNode, fight + 1);
        EXPECT_EQ(s.scene->mSurvival.wins, fight);
        const float factor = s.scene->SurvivalModeModifier();
        factorsSeen.push_back(factor);
        EXPECT_FLOAT_EQ(factor, expectedFactor[fight]);
        // The life the last fight left (and its share of the time) is the life this one starts
        // with.
        ZSprite* point = s.Point();
        ASSERT_NE(point, nullptr);
        EXPECT_NEAR(point->Slot(kLifebar), carried * point->DefaultSlot(kLifebar), 1.0f);
        if (fight == 1) {
            WritePng(TestOutputPath("survival-fight2"), ReadWindowPixels(0, 0, 1280, 720));
        }
        ASSERT_NO_FATAL_FAILURE(s.Decide(true, 0.3f));
        s.road.Frames(2);
        EXPECT_EQ(s.scene->mSurvival.wins, fight + 1);
        carried = s.scene->mSurvival.carriedHealth[0];
        std::printf("survival fight %d won: life carried %.2f\n", fight + 1,
                    static_cast<double>(carried));
        EXPECT_GT(carried, 0.3f);
        EXPECT_LE(carried, 1.0f);
        if (fight == 2) {
            WritePng(TestOutputPath("survival-win3"), ReadWindowPixels(0, 0, 1280, 720));
        }
        ASSERT_TRUE(s.road.FramesUntil(
            [&] { return s.scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 400))
            << s.road.Stack() << " state " << s.scene->mSceneState;
    }
    for (size_t i = 0; i < factorsSeen.size(); ++i) {
        std::printf("survival fight %zu: damage factor %.2f\n", i + 1,
                    static_cast<double>(factorsSeen[i]));
    }

    // The fourth fight is lost: the run ends and the main menu comes back.
    ASSERT_NO_FATAL_FAILURE(s.PickBrascaAndFight(nullptr));
    EXPECT_EQ(s.scene->mSurvival.currentNode, 4);
    ASSERT_NO_FATAL_FAILURE(s.Decide(false, 1.0f));
    s.road.Frames(20);
    WritePng(TestOutputPath("survival-loss"), ReadWindowPixels(0, 0, 1280, 720));
    ASSERT_TRUE(s.BackAtTheMainMenu()) << s.road.Stack() << " state " << s.scene->mSceneState;
    s.road.Frames(60);
    WritePng(TestOutputPath("survival-mainmenu"), ReadWindowPixels(0, 0, 1280, 720));
    EXPECT_FALSE(s.scene->mSurvival.active);
    EXPECT_EQ(s.scene->mSurvival.currentNode, -1);
    EXPECT_FLOAT_EQ(s.scene->SurvivalModeModifier(), 1.0f);
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(21));
}

TEST_F(SurvivalRoadGL, TheTenthWinEarnsTheSurvivalAchievement) {
    SurvivalRoad s(&mClock);
    ASSERT_NO_FATAL_FAILURE(s.ToSurvivalSelect());
    ASSERT_NO_FATAL_FAILURE(s.PickBrascaAndFight(nullptr));
    // Shortened: the run has won nine fights already.
    s.scene->mSurvival.wins = 9;
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(21));
    ASSERT_NO_FATAL_FAILURE(s.Decide(true, 0.5f));
    s.road.Frames(2);
    EXPECT_EQ(s.scene->mSurvival.wins, 10);
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(21));
    // The run goes on to its next opponent.
    ASSERT_TRUE(
        s.road.FramesUntil([&] { return s.scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 400))
        << s.road.Stack() << " state " << s.scene->mSceneState;
    EXPECT_TRUE(s.scene->mSurvival.active);
    EXPECT_EQ(s.scene->mStoryRuns.Helper()->GetCurrentPosition(), 2);
}

// The same game signed in to a real platform service.
class SurvivalAchievementsRoadGL : public ::testing::Test {
protected:
    SurvivalAchievementsRoadGL() {
        thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
        AchieveTrophyManager::ResetAll();
        EXPECT_TRUE(GameState::Init(""));
    }
    ~SurvivalAchievementsRoadGL() override {
        GameState::ShutdownRequest = false;
        GameState::DeInit();
        AchieveTrophyManager::ResetAll();
    }
    PlatformServiceProcess mService;
    TempDir mUser;
    ScopedEnv mUserData{"XDG_DATA_HOME", mUser.path().c_str()};
    OwnSaves mSaves{mUser.path()};
    PlatformSession mSession{mService.Address(), 7601, "Surviving Sam", mUser.path()};
    FakeFrameClock mClock;
};

TEST_F(SurvivalAchievementsRoadGL, TheAchievementEarnedInAFightShowsOnTheOverlaysPage) {
    SurvivalRoad s(&mClock);
    ASSERT_NO_FATAL_FAILURE(s.ToSurvivalSelect());
    ASSERT_NO_FATAL_FAILURE(s.PickBrascaAndFight(nullptr));
    s.scene->mSurvival.wins = 9;
    ASSERT_NO_FATAL_FAILURE(s.Decide(true, 0.5f));
    s.road.Frames(2);
    ASSERT_TRUE(AchieveTrophyManager::GetTrophyAchieved(21));
    ASSERT_TRUE(
        s.road.FramesUntil([&] { return s.scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 400))
        << s.road.Stack() << " state " << s.scene->mSceneState;
    // The next fight is lost: the run ends at the main menu.
    ASSERT_NO_FATAL_FAILURE(s.PickBrascaAndFight(nullptr));
    ASSERT_NO_FATAL_FAILURE(s.Decide(false, 1.0f));
    ASSERT_TRUE(s.BackAtTheMainMenu()) << s.road.Stack() << " state " << s.scene->mSceneState;
    s.road.Frames(60);
    // The menu comes back on the single-player sub-screen: back out to the carousel.
    for (int i = 0; i < 4 && s.road.Menu()->MenuMode() != 0; ++i) {
        s.road.Press(kEscape, 40);
    }
    ASSERT_EQ(s.road.Menu()->MenuMode(), 0);
    ASSERT_TRUE(s.road.ToCarouselEntry("ACT_ACHIEVEMENTS"));
    s.road.Press(kReturn, 10);
    ASSERT_TRUE(s.road.FramesUntilOnStack("PlatformOverlay", 60)) << s.road.Stack();
    ASSERT_TRUE(s.road.FramesUntil(
        [&] {
            const PlatformOverlayPage& page = PlatformOverlay::Page();
            return !page.rows.empty() && page.rows[0].text == "Survival Serenity" &&
                   page.rows[0].lit;
        },
        600))
        << "the page's first row: "
        << (PlatformOverlay::Page().rows.empty() ? "" : PlatformOverlay::Page().rows[0].text);
    EXPECT_EQ(PlatformOverlay::Page().kind, PlatformOverlayPage::Kind::kAchievements);
    s.road.Frames(20);
    WritePng(TestOutputPath("s2-overlay-road-achievements"), ReadWindowPixels(0, 0, 1280, 720));
    EXPECT_TRUE(s.road.OnStack("MainMenu")) << "the menu stays underneath";

    // The pad's back button (Select on the keyboard's layout) closes the page; the menu has its
    // keys back.
    s.road.Press(kSelectKey, 10);
    ASSERT_TRUE(s.road.FramesUntil([&] { return !s.road.OnStack("PlatformOverlay"); }, 120))
        << s.road.Stack();
    EXPECT_FALSE(PlatformOverlay::IsOpen());
    s.road.Frames(30);
    EXPECT_EQ(s.road.Menu()->Carousel().Active().action, "ACT_ACHIEVEMENTS");
}

}  // namespace
