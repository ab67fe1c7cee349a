// Every screen a player reaches from the title, in each of the game's seven languages, in the real
// game on the test's X display at 1280 x 720: the main menu and each carousel entry, the options
// and help screens (how to play, button configuration, game and video options), the extras
// (gallery, credits, contributors), the training's tutorials, trials and challenges, the
// leaderboard without a service, and an arcade run through character select into the fight's HUD,
// the pause menu and its button configuration. On each, every drawn label must have a glyph for
// each of its characters and keep its text inside its panel, as the UI runtime lays it out
// (tests/system/DrawnTextCheck.h). Each screen is saved as
// test_output/sweep-<language>-<screen>.png.

#include <ostream>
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
#include "tests/system/DrawnTextCheck.h"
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
constexpr int kDown = 40;
constexpr int kJab = 'A';
constexpr int kMediumKick = 'X';
constexpr int kSelect = 'F';

struct Language {
    const char* system;  // what the desktop reports
    const char* code;    // the game's table
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.code;
}

class LanguageSweepRoadGL : public ::testing::TestWithParam<Language> {
protected:
    void Check(GameRoad* road, const std::string& screen) {
        road->Frames(2);
        ++mScreens;
        std::string faults;
        for (const std::string& fault : DrawnTextCheck::Faults(road->UI(), screen)) {
            faults += fault + "\n";
        }
        EXPECT_EQ(faults, "") << screen;
        WritePng(TestOutputPath("sweep-" + std::string(GetParam().code) + "-" + screen),
                 ReadWindowPixels(0, 0, 1280, 720));
    }

    // The main menu's sub-screen of `carousel` open (its cursor on `keyword`, when given).
    static bool ToSubscreen(GameRoad* road, const std::string& carousel,
                            const std::string& keyword) {
        UIMainMenuHandler* menu = road->Menu();
        if (menu == nullptr) {
            return false;
        }
        if (menu->MenuMode() == 1 && menu->Carousel().Active().action != carousel) {
            if (!ToEntry(road, "ACT_BACK")) {
                return false;
            }
            road->Press(kReturn);
            road->Frames(60);
        }
        if (menu->MenuMode() == 0) {
            if (!road->ToCarouselEntry(carousel)) {
                return false;
            }
            road->Press(kReturn);
            road->Frames(60);
        }
        return menu->MenuMode() == 1 && (keyword.empty() || ToEntry(road, keyword));
    }

    // The open sub-screen's cursor on `keyword`; whether it came.
    static bool ToEntry(GameRoad* road, const std::string& keyword) {
        UIMainMenuHandler* menu = road->Menu();
        for (int i = 0; i < 16; ++i) {
            const SubscreenOption* selected = menu->Subscreen().Selected();
            if (selected != nullptr && selected->keyword == keyword) {
                return true;
            }
            road->Press(kDown);
            road->Frames(20);
        }
        return false;
    }

    // Presses the screen's back keys until the stack is `stack` again; whether it came.
    static bool LeaveTo(GameRoad* road, const std::string& stack) {
        const int keys[] = {kSelect, kEscape, kMediumKick};
        for (int i = 0; i < 9 && road->Stack() != stack; ++i) {
            road->Hold(keys[i % 3]);
            road->FramesUntil([&] { return road->Stack() == stack; }, 40);
        }
        return road->Stack() == stack;
    }

    // One screen of the main menu's sub-screen: opened, checked and left.
    void Visit(GameRoad* road, const std::string& carousel, const std::string& keyword,
               const std::string& screen) {
        ASSERT_TRUE(ToSubscreen(road, carousel, keyword)) << screen << ": " << road->Stack();
        const std::string stack = road->Stack();
        road->Press(kReturn);
        ASSERT_TRUE(road->FramesUntil([&] { return road->Stack() != stack; }, 120))
            << screen << ": " << road->Stack();
        road->Frames(90);
        Check(road, screen);
        ASSERT_TRUE(LeaveTo(road, stack)) << screen << ": " << road->Stack();
        road->Frames(60);
    }

    int mScreens = 0;
};

TEST_P(LanguageSweepRoadGL, EveryScreenHasEveryGlyphAndKeepsItsTextInItsPanel) {
    RoadGame game;
    ScopedEnv languages("VANTORELLE_LANGUAGES", GetParam().system);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(Localizer::GetLocale(), GetParam().code);
    GameRoad road(game.Clock());
    Scene* scene = GameState::pScene;

    for (int i = 0; i < 400 && !road.OnStack("Splash_2ND"); i += 20) {
        road.Press(kReturn, 1);
        road.Frames(18);
    }
    road.Frames(60);
    Check(&road, "title");
    road.ToMainMenu();
    UIMainMenuHandler* menu = road.Menu();
    ASSERT_NE(menu, nullptr) << road.Stack();
    for (int entry = 0; entry < 8; ++entry) {
        Check(&road, "mainmenu-" + menu->Carousel().Active().action);
        road.Press(kDown);
        road.Frames(30);
    }

    for (const char* sub :
         {"ACT_SP_SUB", "ACT_VS_SUB", "ACT_TRAIN_SUB", "ACT_EXTRAS_SUB", "ACT_HELP_SUB"}) {
        ASSERT_TRUE(ToSubscreen(&road, sub, "")) << sub << ": " << road.Stack();
        Check(&road, std::string("sub-") + sub);
    }
    Visit(&road, "ACT_HELP_SUB", "ACT_HELPSCREEN", "howtoplay");
    Visit(&road, "ACT_HELP_SUB", "ACT_BUTTONCONFIG", "buttonconfig");
    Visit(&road, "ACT_HELP_SUB", "ACT_OPTIONS", "gameoptions");
    Visit(&road, "ACT_HELP_SUB", "ACT_VIDEOOPTIONS", "videooptions");
    Visit(&road, "ACT_EXTRAS_SUB", "ACT_EXTRAS_GALLERY", "gallery");
    Visit(&road, "ACT_EXTRAS_SUB", "ACT_CREDITSNORMAL", "credits");
    Visit(&road, "ACT_EXTRAS_SUB", "ACT_CREDITSCONT", "contributors");
    Visit(&road, "ACT_TRAIN_SUB", "ACT_TUTORIAL", "tutorials");
    Visit(&road, "ACT_TRAIN_SUB", "ACT_TRIALS", "trials");
    Visit(&road, "ACT_TRAIN_SUB", "ACT_CHALLENGES", "challenges");

    // The leaderboard with no service, straight from the carousel.
    ASSERT_TRUE(ToSubscreen(&road, "ACT_EXTRAS_SUB", "ACT_BACK"));
    road.Press(kReturn);
    road.Frames(60);
    ASSERT_EQ(menu->MenuMode(), 0);
    ASSERT_TRUE(road.ToCarouselEntry("ACT_LEADERBOARD"));
    {
        const std::string stack = road.Stack();
        road.Press(kReturn);
        ASSERT_TRUE(road.FramesUntilOnStack("Scoreboard", 120)) << road.Stack();
        road.Frames(120);
        Check(&road, "leaderboard");
        ASSERT_TRUE(LeaveTo(&road, stack)) << road.Stack();
        road.Frames(60);
    }

    // Arcade: character select at each of its steps, then the fight, its pause menu and the
    // pause menu's button configuration.
    ASSERT_TRUE(ToSubscreen(&road, "ACT_SP_SUB", "ACT_ARCADE"));
    road.Press(kReturn, 30);
    ASSERT_TRUE(
        road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 300))
        << road.Stack();
    road.Frames(90);
    Check(&road, "charselect-teamsize");
    road.Press(kLeft, 30);
    road.Press(kJab, 40);
    Check(&road, "charselect-fighter");
    road.Press(kLeft, 30);
    road.Press(kJab, 40);
    Check(&road, "charselect-stage");
    // The stage, then the fight's loading: accept until the fight comes.
    for (int i = 0; i < 20 && scene->mSceneState != Scene::SCENE_FIGHT; ++i) {
        road.Press(kJab, 1);
        road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 60);
    }
    ASSERT_EQ(scene->mSceneState, Scene::SCENE_FIGHT) << road.Stack();
    ASSERT_TRUE(road.FramesUntil(
        [&] { return scene->mFight.mMatchState == Scene::MATCH_STATE_FIGHT; }, 900));
    road.Frames(30);
    Check(&road, "hud");
    GameState::pInput->OnKeyDown(kReturn, false);
    ASSERT_TRUE(road.FramesUntilOnStack("GameOptionsPause", 60)) << road.Stack();
    GameState::pInput->OnKeyUp(kReturn, false);
    road.Frames(40);
    Check(&road, "pause");
    // Resume, Restart, Move list, then Button configuration.
    const auto* pause =
        dynamic_cast<const UIOptionsHandler*>(road.UI().GetActiveView("GameOptionsPause"));
    ASSERT_NE(pause, nullptr);
    for (int i = 0; i < 8 && !(!pause->Engine().Menus().empty() &&
                               pause->Engine().Menus().at(0).Selection == 3);
         ++i) {
        road.Hold(kDown);
        road.Frames(4);
    }
    road.Press(kJab, 20);
    ASSERT_TRUE(road.FramesUntilOnStack("ButtonConfig", 60)) << road.Stack();
    road.Frames(40);
    Check(&road, "pause-buttonconfig");
    road.Hold(kSelect);
    ASSERT_TRUE(road.FramesUntil([&] { return !road.OnStack("ButtonConfig"); }, 120))
        << road.Stack();
    road.Frames(40);
    Check(&road, "pause-after-buttonconfig");

    EXPECT_EQ(mScreens, 32);
    GameState::ShutdownRequest = false;
    game.Stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageSweepRoadGL,
                         ::testing::Values(Language{"en", "en"}, Language{"de", "de"},
                                           Language{"es", "es"}, Language{"fr", "fr"},
                                           Language{"it", "it"}, Language{"ja", "jp"},
                                           Language{"pt", "pt"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.code);
                         });

}  // namespace
