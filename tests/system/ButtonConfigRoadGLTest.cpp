// The button configuration in the real game on the test's X display: from the title to the main
// menu's help sub-screen and the button configuration, player 1 configures every key in turn (a
// key used twice is refused, Escape steps back), records a macro and leaves; the game's menus
// then answer to the new keys, an arcade fight takes the new Light Punch key and the macro key
// gives the macro's attacks; "buttonsettings.bin" holds the bindings, and a restarted game loads
// them.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/DefaultButtons.h"
#include "include_Z/Scene/Scene.h"
#include "platform/PlatformTestApi.h"
#include "system/ButtonConfigSaveData.h"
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
#include "ui/views/manager/VantorelleUI.h"

namespace {

using Map = Controller::map_struct;

constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kDown = 40;

std::string Text(const OptionsContainer& options, const char* key) {
    std::string text;
    return options.GetOptionAsString(key, &text) ? text : "<absent>";
}

bool Down(const ZInput& in, int button) {
    const int state = in.GetButton(button);
    return state == ZInput::kPressed || state == ZInput::kHeld;
}

TEST(ButtonConfigRoadGL, ConfiguredKeysReachTheFightTheSaveAndARestartedGame) {
    RoadGame game;
    std::string saveDir;
    {
        ASSERT_TRUE(game.Start());
        GameRoad road(game.Clock(), 6);
        Scene* scene = GameState::pScene;
        road.ToMainMenu();
        UIMainMenuHandler* menu = road.Menu();
        ASSERT_NE(menu, nullptr) << road.Stack();
        road.ToCarouselEntry("ACT_HELP_SUB");
        road.Press(kReturn);
        road.Frames(30);
        const auto& entries = menu->Subscreen().Options();
        for (int i = 0; i < 12 && menu->Subscreen().Selection() >= 0 &&
                        entries[static_cast<size_t>(menu->Subscreen().Selection())].keyword !=
                            "ACT_BUTTONCONFIG";
             ++i) {
            road.Press(kDown);
            road.Frames(4);
        }
        road.Press(kReturn);
        ASSERT_TRUE(road.FramesUntilOnStack("ButtonConfig", 30)) << road.Stack();
        auto* screen = dynamic_cast<UIOptionsHandler*>(road.UI().GetActiveView("ButtonConfig"));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(road.FramesUntil([&] { return screen->Engine().Menus().at(0).Ready; }, 90));
        road.Frames(10);
        ASSERT_EQ(screen->Engine().Menus().size(), 2u);  // both players' columns

        // Configure all: up is refused the second time, Escape steps back from Light Punch.
        road.Press('A');
        ASSERT_TRUE(screen->Capture().Menu(0).ConfigAllRunning);
        road.Press('1');
        road.Press('1');
        EXPECT_EQ(screen->Capture().Menu(0).ConfigStep, 1);
        for (int key : {'2', '3', '4', 'E'}) {
            road.Press(key);
        }
        road.Press(kEscape);
        EXPECT_EQ(screen->Capture().Menu(0).ConfigStep, 4);
        for (int key : {'Q', 'W', 'E', 'R', 'T', 'Y', 'P', 'O', 'V', 'M', 'N', 'U'}) {
            road.Press(key);
        }
        EXPECT_FALSE(screen->Capture().Menu(0).ConfigAllRunning);
        WritePng(TestOutputPath("buttonconfig-road"), ReadWindowPixels(0, 0, 1280, 720));
        // Up (now 1) from the top wraps to the macro rows; Hard Punch and Hard Kick make macro 1.
        road.Hold('1');
        road.Hold('1');
        ASSERT_EQ(screen->Engine().Menus().at(0).Selection, 20);
        road.Press('E');
        road.Press('Y');
        EXPECT_EQ(Text(scene->mButtonConfig, "OPT_STR_MACRO10"), "{hp}{hk}");
        road.Hold('1');
        road.Hold('O');  // Select, now O, leaves
        ASSERT_TRUE(road.FramesUntil([&] { return !road.OnStack("ButtonConfig"); }, 120))
            << road.Stack();
        saveDir = theButtonConfigSaveData.GetSaveDirPath();
        ASSERT_FALSE(saveDir.empty());
        EXPECT_TRUE(std::filesystem::exists(saveDir + "/buttonsettings.bin")) << saveDir;

        // The menus answer to the new keys: Escape leaves the sub-screen, 2 steps the carousel
        // down, P (Start) accepts; arcade is two entries above single player's default.
        // The menu waits for a fresh input after the screen over it is gone.
        road.Hold('2');
        road.Frames(10);
        road.Press(kEscape);
        ASSERT_TRUE(road.FramesUntil([&] { return menu->MenuMode() == 0; }, 120))
            << "menu mode " << menu->MenuMode();
        road.Frames(30);
        for (int i = 0; i < 12 && menu->Carousel().Active().action != "ACT_SP_SUB"; ++i) {
            road.Hold('2');
            road.Frames(30);
        }
        ASSERT_EQ(menu->Carousel().Active().action, "ACT_SP_SUB") << road.Stack();
        road.Press('P', 30);
        road.Hold('1');
        road.Hold('1');
        road.Press('P', 30);
        ASSERT_TRUE(
            road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 120))
            << road.Stack() << " state " << scene->mSceneState;
        road.Frames(30);
        road.Press('3', 12);
        road.Press('Q', 12);
        road.Press('3', 12);
        road.Press('Q', 12);
        road.Press('Q', 12);
        ASSERT_TRUE(road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 600))
            << road.Stack() << " state " << scene->mSceneState;
        ASSERT_TRUE(road.FramesUntil(
            [&] { return scene->mFight.mMatchState == Scene::MATCH_STATE_FIGHT; }, 900));

        // Q is player 1's Light Punch now; A no longer is; V gives the macro's two attacks.
        const auto held = [&](int key) {
            GameState::pInput->OnKeyDown(key, false);
            road.Frames(1);
            ZInput in;
            EXPECT_TRUE(Controller::GetFightZInput(0, in));
            GameState::pInput->OnKeyUp(key, false);
            road.Frames(20);
            return in;
        };
        EXPECT_TRUE(Down(held('Q'), ZInput::kJab));
        EXPECT_FALSE(Down(held('A'), ZInput::kJab));
        const ZInput macro = held('V');
        EXPECT_TRUE(Down(macro, ZInput::kFierce));
        EXPECT_TRUE(Down(macro, ZInput::kRH));
        GameState::ShutdownRequest = false;
        game.Stop();
    }
    {
        // The restarted game reads "buttonsettings.bin" and its title applies it to player 1's
        // maps, which live for the process: they start again from nothing here.
        DefaultButtons::ClearKeyboardButtonMap(0);
        Controller::ClearMacro(0, 0);
        Controller::ClearMacroKeyboard(0, 0);
        ASSERT_NE(Controller::GetKeyboardLayout(0)->ButtonFor(Map::LightPunch).code, 'Q');
        ASSERT_TRUE(game.Start());
        GameRoad road(game.Clock());
        ASSERT_TRUE(road.FramesUntil(
            [] { return Text(GameState::pScene->mButtonConfig, "OPT_STR_LPKEY0") == "Q Key"; },
            600))
            << Text(GameState::pScene->mButtonConfig, "OPT_STR_LPKEY0");
        road.ToMainMenu();
        EXPECT_EQ(Controller::GetKeyboardLayout(0)->ButtonFor(Map::LightPunch).code, 'Q');
        EXPECT_FALSE(Controller::GetKeyboardLayout(0)->macros[0].empty());
        const Map* keys = Controller::GetKeyboardLayout(0);
        EXPECT_EQ(keys->ButtonFor(Map::Up).code, '1');
        EXPECT_EQ(keys->ButtonFor(Map::Select).code, 'O');
        EXPECT_EQ(Text(GameState::pScene->mButtonConfig, "OPT_STR_MACRO10"), "{hp}{hk}");
        game.Stop();
    }
}

}  // namespace
