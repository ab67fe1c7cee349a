// The road a player takes from start-up to the main menu, in the real game on the test's X
// display: GameState::Init with the build's signed packages, then frames on a fake clock with
// key presses through the input manager, as SDL's key events would make them. The start-up
// credits are skipped, the attract mode cut, the title left with a press, and then every entry
// of the main menu's carousel is scrolled to, chosen and left. Checked by the screens on the UI
// stack and the animations their views play.

#include <string>

#include <gtest/gtest.h>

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
#include "tests/system/RoadGame.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kDown = 40;
constexpr int kSelectKey = 'F';

TEST(TitleRoadGL, StartUpToTheMenuAndThroughEveryCarouselEntry) {
    RoadGame game;
    ASSERT_TRUE(game.Start());
    GameRoad road(game.Clock());

    // Start-up: the overlay, then the rating card (the handler takes its view's name).
    road.Frames(3);
    EXPECT_EQ(road.Stack(), "Global ESRB ");
    ASSERT_NE(road.UI().GetActiveScene("FrontCredits.gbs"), nullptr);
    // The card only activates and deactivates; then the credits play.
    for (int i = 0; i < 120 && !road.Playing("FrontCredits.gbs", "Credits_PELD", "Credits"); ++i) {
        road.Frames(1);
    }
    ASSERT_TRUE(road.Playing("FrontCredits.gbs", "Credits_PELD", "Credits"));
    road.Frames(60);
    const CapturedPixels credits = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("title-startup"), credits);
    EXPECT_NE(credits.RGB(640, 270), 0x000000u);  // the studio's lantern
    road.Press(kReturn);  // jumps to the marker segment, which plays in full
    ASSERT_TRUE(road.FramesUntilOnStack("shot1", 200)) << road.Stack();
    EXPECT_TRUE(road.Playing("AttractMode.gbs", "shot1", "shot1") ||
                road.Playing("AttractMode.gbs", "shot1", "OnActivate"));

    // A press cuts the attract mode: the last shot, then the title.
    road.Frames(60);
    const CapturedPixels shot = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("title-attract"), shot);
    EXPECT_NE(shot.RGB(640, 100), 0x000000u);  // the yard's sky
    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("Splash_2ND", 10)) << road.Stack();
    road.Frames(40);
    EXPECT_TRUE(road.Playing("Main.gbs", "Splash_2ND", "PressButtonOn"));
    EXPECT_EQ(road.Stack().find("MainMenu"), std::string::npos);

    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("MainMenu", 5)) << road.Stack();
    UIMainMenuHandler* menu = road.Menu();
    ASSERT_NE(menu, nullptr);
    road.Frames(30);
    EXPECT_EQ(GameState::pScene->mSceneState, Scene::SCENE_MAIN_MENU);
    EXPECT_TRUE(road.Playing("Main.gbs", "MainMenu_New", "MenuIntro"));
    road.Frames(60);
    EXPECT_FALSE(road.Playing("Main.gbs", "MainMenu_New", "MenuIntro"));
    EXPECT_TRUE(road.Playing("Main.gbs", "MainMenu_BG", "BG"));
    ASSERT_EQ(menu->MenuMode(), 0);
    EXPECT_EQ(menu->Carousel().Active().action, "ACT_SP_SUB");

    // Every entry: scroll down to it, choose it, and come back.
    const size_t count = menu->Carousel().Entries().size();
    for (size_t step = 0; step < count; ++step) {
        const std::string action = menu->Carousel().Active().action;
        SCOPED_TRACE(action);
        if (action != "ACT_EXIT") {
            road.Press(kReturn);
            road.Frames(30);
            const std::string file = MainMenuCarousel::SubscreenFile(action);
            if (action == "ACT_ACHIEVEMENTS" && road.OnStack("PlatformOverlay")) {
                // The platform's overlay page opens over the menu (with no service it says so)
                // and its back button closes it.
                road.Press(kSelectKey);
                EXPECT_TRUE(road.FramesUntil([&] { return !road.OnStack("PlatformOverlay"); }, 60))
                    << road.Stack();
                road.Frames(10);
            }
            if (action == "ACT_LEADERBOARD") {
                // The leaderboard screen opens; with no platform service its loader says so
                // and Back leaves it.
                EXPECT_TRUE(road.OnStack("Scoreboard")) << road.Stack();
                road.Press(kEscape);
                EXPECT_TRUE(road.FramesUntil([&] { return !road.OnStack("Scoreboard"); }, 60))
                    << road.Stack();
                road.Frames(10);
            }
            if (!file.empty()) {
                EXPECT_EQ(menu->MenuMode(), 1);
                EXPECT_GT(menu->Subscreen().Options().size(), 1u);
                EXPECT_EQ(menu->Subscreen().Options().back().keyword, "ACT_BACK");
                road.Press(kEscape);
                EXPECT_TRUE(road.Playing("Main.gbs", "MainMenu_New", "SubMenuOutro"));
                road.Frames(30);
            }
            // Every screen left (and those this build lacks) leaves the player on the menu.
            EXPECT_EQ(menu->MenuMode(), 0);
            EXPECT_EQ(road.Menu(), menu);
            EXPECT_FALSE(GameState::ShutdownRequest);
        }
        road.Press(kDown);
        EXPECT_TRUE(road.Playing("Main.gbs", "MainMenu_New", "MenuFilmUp"));
        road.Frames(30);
        EXPECT_NE(menu->Carousel().Active().action, action);
    }
    EXPECT_EQ(menu->Carousel().Active().action, "ACT_SP_SUB");  // all the way round

    // The exit entry ends the game after the frame.
    while (menu->Carousel().Active().action != "ACT_EXIT") {
        road.Press(kDown);
        road.Frames(30);
    }
    road.Press(kReturn);
    EXPECT_TRUE(GameState::ShutdownRequest);
    GameState::ShutdownRequest = false;
    game.Stop();
}

}  // namespace
