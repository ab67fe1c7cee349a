// The game options in the real game on the test's X display: from the title to the main menu's
// options and help sub-screen, into the game options with the keyboard, values stepped (music,
// language, rounds, round time), closed with Escape (the language asks for a restart, which the
// OK dialog confirms), and after a restart of the game the saved values are loaded and applied.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "platform/PlatformTestApi.h"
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
#include "tests/system/RoadGame.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kLightPunch = 65;  // "A"

std::string Text(const OptionsContainer& options, const char* key) {
    std::string text;
    return options.GetOptionAsString(key, &text) ? text : "<absent>";
}

TEST(OptionsRoadGL, OptionsChangedFromTheMenuAreSavedAndAppliedAfterARestart) {
    RoadGame game;
    {
        ASSERT_TRUE(game.Start());
        GameRoad road(game.Clock());
        road.ToMainMenu();
        UIMainMenuHandler* menu = road.Menu();
        ASSERT_NE(menu, nullptr) << road.Stack();
        while (menu->Carousel().Active().action != "ACT_HELP_SUB") {
            road.Press(kDown);
            road.Frames(30);
        }
        road.Press(kReturn);
        road.Frames(30);
        ASSERT_EQ(menu->MenuMode(), 1);
        const auto& entries = menu->Subscreen().Options();
        while (menu->Subscreen().Selection() >= 0 &&
               entries[static_cast<size_t>(menu->Subscreen().Selection())].keyword !=
                   "ACT_OPTIONS") {
            road.Press(kDown);
            road.Frames(4);
        }
        road.Press(kReturn);
        ASSERT_TRUE(road.FramesUntil([&] { return road.OnStack("GameOptions"); }, 30))
            << road.Stack();
        auto* options = dynamic_cast<UIOptionsHandler*>(road.UI().GetActiveView("GameOptions"));
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(road.FramesUntil([&] { return options->Engine().Menus().at(0).Ready; }, 60));
        road.Frames(5);
        const CapturedPixels shown = ReadWindowPixels(0, 0, 1280, 720);
        WritePng(TestOutputPath("options-game"), shown);

        // Music 100 -> 90; language Default -> English; rounds 3 -> 5; round time 99 -> 60.
        road.Hold(kLeft);
        for (int i = 0; i < 3; ++i) {
            road.Hold(kDown);
        }
        road.Hold(kRight);
        road.Hold(kDown);
        road.Hold(kRight);
        road.Hold(kDown);
        road.Hold(kDown);
        road.Hold(kLeft);
        const OptionsContainer& live = GameState::pScene->mGameOptions;
        EXPECT_EQ(Text(live, "OPT_INT_MUSIC"), "90");
        EXPECT_EQ(Text(live, "OPT_STR_GAME_LANGUAGE"), "English");
        EXPECT_EQ(Text(live, "OPT_INT_NUM_ROUNDS"), "5");
        EXPECT_EQ(Text(live, "OPT_STR_TIME_LIMIT"), "60");

        // Escape closes; the language change asks for a restart first.
        road.Press(kEscape);
        ASSERT_TRUE(road.FramesUntil([&] { return road.OnStack("Dialog"); }, 30)) << road.Stack();
        road.Frames(30);
        road.Press(kLightPunch);
        ASSERT_TRUE(road.FramesUntil(
            [&] { return road.Stack().find("GameOptions") == std::string::npos; }, 120))
            << road.Stack();
        EXPECT_EQ(road.Stack().find("Dialog"), std::string::npos);
        EXPECT_EQ(GameState::pScene->mNumRoundsSetting, 3);
        EXPECT_EQ(GameState::pScene->mTimeLimitSolo, 60);
        EXPECT_FALSE(GameState::ShutdownRequest);
        game.Stop();
    }
    {
        // The restarted game loads the saved values over the defaults and applies them.
        ASSERT_TRUE(game.Start());
        GameRoad road(game.Clock());
        ASSERT_TRUE(road.FramesUntil(
            [] { return Text(GameState::pScene->mGameOptions, "OPT_INT_MUSIC") == "90"; }, 300));
        const OptionsContainer& loaded = GameState::pScene->mGameOptions;
        EXPECT_EQ(Text(loaded, "OPT_STR_GAME_LANGUAGE"), "English");
        EXPECT_EQ(Text(loaded, "OPT_INT_NUM_ROUNDS"), "5");
        EXPECT_EQ(Text(loaded, "OPT_STR_TIME_LIMIT"), "60");
        EXPECT_EQ(GameState::pScene->mNumRoundsSetting, 3);
        EXPECT_EQ(GameState::pScene->mTimeLimitSolo, 60);
        game.Stop();
    }
}

}  // namespace
