// A sweep of the screens the main menu reaches in the real game: from the title, each screen of
// the table is opened from its sub-screen with Return, drawn (its frame must not be all black),
// a submenu of an option screen opened with Return and left with Escape, and the screen left
// with the key its key line names (Escape: back); within a few seconds the main menu's sub-screen
// takes input again. A screen that swallows Return, keeps Escape or leaves a black frame fails.

#include <string>

#include <gtest/gtest.h>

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
#include "tests/system/RoadGame.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/manager/Localizer.h"

namespace {

constexpr int kReturn = 13;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kEscape = 27;
// A few seconds of frames for a screen to open or to go.
constexpr int kSecondsOfFrames = 5 * 60;

struct SweptScreen {
    const char* carousel;  // the main menu's entry holding the row
    const char* row;       // the sub-screen row that opens the screen
    const char* handler;   // the screen's handler name on the UI stack
    const char* shot;      // the screenshot's name
    // An option screen's row (counted from the top) whose submenu Return opens and Escape
    // leaves again; -1 for none.
    int submenuRow;
};

// Share of sampled pixels that are not black.
double LitShare(const CapturedPixels& frame) {
    int lit = 0;
    int sampled = 0;
    for (int y = 0; y < frame.height; y += 8) {
        for (int x = 0; x < frame.width; x += 8) {
            lit += frame.RGB(x, y) != 0 ? 1 : 0;
            ++sampled;
        }
    }
    return sampled == 0 ? 0.0 : static_cast<double>(lit) / sampled;
}

// Down through the open sub-screen until `row` is selected; whether it came.
bool ToSubscreenRow(GameRoad* road, const std::string& row) {
    UIMainMenuHandler* menu = road->Menu();
    for (int i = 0; menu != nullptr && i < 12; ++i) {
        const SubscreenOption* selected = menu->Subscreen().Selected();
        if (selected != nullptr && selected->keyword == row) {
            return true;
        }
        road->Hold(kDown);
        road->Frames(10);
    }
    return false;
}

}  // namespace

TEST(ScreenSweepRoadGL, EveryScreenOpensWithReturnDrawsAndLeavesWithEscape) {
    RoadGame game;
    ASSERT_TRUE(game.Start());
    GameRoad road(game.Clock(), 12);
    road.ToMainMenu();
    ASSERT_TRUE(road.OnStack("MainMenu")) << road.Stack();
    UIMainMenuHandler* menu = road.Menu();
    ASSERT_NE(menu, nullptr);

    const SweptScreen screens[] = {
        {"ACT_HELP_SUB", "ACT_HELPSCREEN", "Help", "px-sweep-howtoplay", -1},
        {"ACT_HELP_SUB", "ACT_BUTTONCONFIG", "ButtonConfig", "px-sweep-buttonconfig", -1},
        {"ACT_HELP_SUB", "ACT_OPTIONS", "GameOptions", "px-sweep-options", 9},
        {"ACT_HELP_SUB", "ACT_VIDEOOPTIONS", "VideoOptions", "px-sweep-videooptions", -1},
        {"ACT_HELP_SUB", "ACT_CONTROLLERREMAP", "Controller_Choice", "px-sweep-controllers", -1},
        {"ACT_VS_SUB", "ACT_LOCAL_MP", "Controller_Choice", "px-sweep-versus-sides", -1},
        {"ACT_TRAIN_SUB", "ACT_PRACTICE_OPT", "TrainingOptions", "px-sweep-practice-options", -1},
        {"ACT_TRAIN_SUB", "ACT_MOVELISTS", "Movelists", "px-sweep-movelists", -1},
    };
    for (const SweptScreen& screen : screens) {
        SCOPED_TRACE(screen.row);
        ASSERT_TRUE(road.ToCarouselEntry(screen.carousel)) << road.Stack();
        road.Press(kReturn, 30);
        ASSERT_EQ(menu->MenuMode(), 1) << road.Stack();
        ASSERT_TRUE(ToSubscreenRow(&road, screen.row));
        road.Press(kReturn, 1);
        ASSERT_TRUE(road.FramesUntilOnStack(screen.handler, kSecondsOfFrames)) << road.Stack();
        road.Frames(60);
        const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
        WritePng(TestOutputPath(screen.shot), frame);
        EXPECT_GT(LitShare(frame), 0.05) << "the screen is black";
        if (screen.submenuRow >= 0) {
            const auto* options =
                dynamic_cast<const UIOptionsHandler*>(road.UI().GetActiveView(screen.handler));
            ASSERT_NE(options, nullptr) << road.Stack();
            ASSERT_TRUE(road.FramesUntil(
                [&] {
                    return !options->Engine().Menus().empty() &&
                           options->Engine().Menus().at(0).Ready;
                },
                kSecondsOfFrames))
                << road.Stack() << " menus " << options->Engine().Menus().size();
            for (int row = 0; row < screen.submenuRow; ++row) {
                road.Hold(kDown);
            }
            ASSERT_EQ(options->Engine().Menus().at(0).Selection, screen.submenuRow);
            road.Press(kReturn, 40);
            EXPECT_EQ(options->Engine().Menus().at(0).MenuStack.size(), 1u) << "Return refused";
            road.Press(kEscape, 40);
            EXPECT_TRUE(options->Engine().Menus().at(0).MenuStack.empty());
            EXPECT_TRUE(road.OnStack(screen.handler)) << road.Stack();
        }

        road.Press(kEscape, 1);
        EXPECT_TRUE(
            road.FramesUntil([&] { return !road.OnStack(screen.handler); }, kSecondsOfFrames))
            << road.Stack();
        road.Frames(30);
        EXPECT_EQ(road.Menu(), menu) << road.Stack();
        EXPECT_FALSE(GameState::ShutdownRequest);
        EXPECT_GT(LitShare(ReadWindowPixels(0, 0, 1280, 720)), 0.05) << "black after leaving";
        // Back out of the sub-screen as well (a screen that ends in the main menu's carousel
        // has closed it already).
        if (menu->MenuMode() == 1) {
            road.Press(kEscape, 30);
        }
        EXPECT_EQ(menu->MenuMode(), 0) << road.Stack();
    }
    GameState::ShutdownRequest = false;
    game.Stop();
}

// Single player's difficulty row: Left and Right step through its three values, each shown on the
// row and kept in the game options.
TEST(ScreenSweepRoadGL, DifficultyRowStepsWithLeftAndRight) {
    RoadGame game;
    ASSERT_TRUE(game.Start());
    GameRoad road(game.Clock(), 12);
    road.ToMainMenu();
    UIMainMenuHandler* menu = road.Menu();
    ASSERT_NE(menu, nullptr) << road.Stack();
    ASSERT_TRUE(road.ToCarouselEntry("ACT_SP_SUB"));
    road.Press(kReturn, 30);
    ASSERT_TRUE(ToSubscreenRow(&road, "OPT_STR_SPDIFFICULTY"));
    const auto value = [] {
        return GameOptions::GetAsString(GameState::pScene->mGameOptions, "OPT_STR_SPDIFFICULTY",
                                        "");
    };
    const SubscreenOption* row = menu->Subscreen().Selected();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->choices.size(), 3u);
    int expected = row->choiceIndex;
    ASSERT_GE(expected, 0);
    const int steps[] = {-1, -1, +1, +1, +1, +1};
    for (const int step : steps) {
        expected = (expected + step + 3) % 3;
        const std::string choice = row->choices.at(static_cast<size_t>(expected));
        SCOPED_TRACE((step < 0 ? "left to " : "right to ") + choice);
        road.Hold(step < 0 ? kLeft : kRight);
        road.Frames(20);
        EXPECT_EQ(value(), choice);
        EXPECT_EQ(row->choiceIndex, expected);
        EXPECT_EQ(menu->SelectedChoiceText(), Localizer::Instance()->GetString(choice.c_str()));
        // The value stays drawn: the row's right end holds its white text.
        const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
        int white = 0;
        for (int y = 525; y < 560; ++y) {
            for (int x = 1000; x < 1220; ++x) {
                white += frame.RGB(x, y) == 0xFFFFFFu ? 1 : 0;
            }
        }
        EXPECT_GT(white, 20) << "the value is not drawn";
    }
    WritePng(TestOutputPath("px-difficulty-row"), ReadWindowPixels(0, 0, 1280, 720));
    GameState::ShutdownRequest = false;
    game.Stop();
}
