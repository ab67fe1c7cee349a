// The road to the leaderboards in the real game on the test's X display, signed in to a real
// platform service whose wins board holds forty players: from the title to the main menu, the
// carousel's Leaderboards entry opens the leaderboard screen and its list, Down past the twelfth
// row asks for the next page (which keeps the cursor on rank 12), and Back closes the list and
// the screen once the online side has shut down, leaving the player on the main menu.

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/PermissionMgr.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/OwnSaves.h"
#include "tests/system/RoadGame.h"
#include "tests/ui/views/WinsBoardPlayers.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kDown = 40;
constexpr int kPlayers = 40;
constexpr int kViewer = 19;

const PlayerMenuData* List(GameRoad* road) {
    auto* list = dynamic_cast<UIOptionsHandler*>(road->UI().GetActiveView("LeaderboardDisplay"));
    return list != nullptr && !list->Engine().Menus().empty() ? &list->Engine().Menus()[0]
                                                              : nullptr;
}

// The rank text of the list's row `index`, "" when there is none.
std::string RankAt(GameRoad* road, size_t index) {
    const PlayerMenuData* menu = List(road);
    return menu != nullptr && index < menu->Options.size() ? menu->Options[index].columns[0] : "";
}

TEST(LeaderboardRoadGL, MainMenuToTheLeaderboardsPageAndBack) {
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    TempDir viewerDir;
    auto viewer = FillWinsBoard(service, 8201, kPlayers, kViewer, viewerDir.path());
    ASSERT_NE(viewer, nullptr);

    RoadGame game;
    ASSERT_TRUE(game.Start());
    GameRoad road(game.Clock());
    road.ToMainMenu();
    UIMainMenuHandler* menu = road.Menu();
    ASSERT_NE(menu, nullptr);
    road.ToCarouselEntry("ACT_LEADERBOARD");
    ASSERT_EQ(menu->Carousel().Active().action, "ACT_LEADERBOARD");

    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("Scoreboard", 10)) << road.Stack();
    ASSERT_TRUE(road.FramesUntil([&] { return RankAt(&road, 11) == "12"; }, 3000)) << road.Stack();
    EXPECT_EQ(RankAt(&road, 0), "1");
    EXPECT_EQ(List(&road)->Options[0].columns[1], "100");
    EXPECT_EQ(List(&road)->Options[0].text, WinsBoardPlayerName(0));

    // Down to the twelfth row, then once more: the next page starts three ranks up (9) and the
    // cursor stays on rank 12.
    for (int row = 0; row < 11; ++row) {
        road.Hold(kDown);
    }
    EXPECT_EQ(List(&road)->Selection, 11);
    road.Hold(kDown);
    ASSERT_TRUE(road.FramesUntil([&] { return RankAt(&road, 0) == "9"; }, 3000));
    EXPECT_EQ(RankAt(&road, 11), "20");
    EXPECT_EQ(List(&road)->Selection, 3);
    EXPECT_EQ(List(&road)->Options[11].text, WinsBoardPlayerName(kViewer)) << "rank 20 is ours";
    road.Frames(10);
    const CapturedPixels shown = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("leaderboard-road"), shown);
    EXPECT_EQ(shown.RGB(640, 705), 0x101820u) << "the list's backdrop";

    // Back: the list closes, the screen waits for the online side, and the menu takes over.
    road.Press(kEscape);
    ASSERT_TRUE(road.FramesUntil(
        [&] { return !road.OnStack("Scoreboard") && !road.OnStack("LeaderboardDisplay"); }, 3000))
        << road.Stack();
    road.Frames(30);
    EXPECT_EQ(road.Menu(), menu);
    EXPECT_EQ(menu->MenuMode(), 0);
    EXPECT_EQ(GameState::pScene->mSceneState, Scene::SCENE_MAIN_MENU);
    road.Press(kDown);
    EXPECT_TRUE(road.Playing("Main.gbs", "MainMenu_New", "MenuFilmUp")) << "the menu has the keys";
    game.Stop();
}

}  // namespace
