// The pause menu of a fight on a real context with the game's built scene, menu files and texts,
// driven by key events: it shows the pausing player's title and its rows; cancel resumes (the
// fight reads "Closed"); "Back to main menu" asks to confirm, and "Yes" ends the fight.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/ButtonConfigStorage.h"
#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/DefaultButtons.h"
#include "system/GameOptions.h"
#include "system/InputManager.h"
#include "system/OptionsContainer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

using Map = Controller::map_struct;

class FightGame final : public UISceneQueries {
public:
    FightGame() {
        // A loaded container (an empty one takes no values).
        options.SetOptionString("OPT_STR_OPTIONSSTATUS", "Nothing");
    }
    int SceneState() const override { return SCENE_FIGHT; }
    int PausingPlayer() const override { return 0; }
    OptionsContainer* GameOptions() override { return &options; }
    OptionsContainer* ButtonConfig() override { return &buttons; }
    std::vector<std::string> TeamCharacterNames(int side, int* point) const override {
        *point = 0;
        return side == 0 ? std::vector<std::string>{"Brasca"} : std::vector<std::string>{};
    }
    void AbortMatch() override { ++aborted; }
    bool TournamentMode() const override { return tournament; }

    int aborted = 0;
    bool tournament = false;
    OptionsContainer options;
    OptionsContainer buttons;
};

// A fight's UI on a real context with the game's built content, texts and screens: the fight's
// scene (which holds the pause menu's views) loaded with its HUD below, and a key driver over the
// test's shell. The button maps start and end at their defaults.
class PauseFight final {
public:
    PauseFight() {
        ui.Init(&game);
        ui.AddView("Global");
        Dodov::Scene* fight = nullptr;
        ui.AddScene("InGame.gbs", &fight);
    }
    ~PauseFight() { ui.DeinitViews(); }

private:
    struct ButtonMapsReset {
        ButtonMapsReset() { ResetButtonMaps(); }
        ~ButtonMapsReset() { ResetButtonMaps(); }
    };
    struct LoadedTexts {
        LoadedTexts() { localizer.LoadLocalization(); }
        Localizer localizer;
    };
    struct RegisteredScreens {
        RegisteredScreens() { VantorelleScreens::Register(); }
        ~RegisteredScreens() { VantorelleScreens::Unregister(); }
    };
    ButtonMapsReset mMaps;
    GLTestContext mContext{1280, 720, BuiltUiContent()};
    LoadedTexts mTexts;
    InstalledKeyShell mShell;
    RegisteredScreens mScreens;

public:
    FightGame game;
    VantorelleUI ui;
    ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
    KeyFrames driver{&mShell, &ui, inputs};
};

std::string Get(const OptionsContainer& options, const std::string& key) {
    return GameOptions::GetAsString(options, key, "");
}

TEST(PauseMenuGL, ResumeAndBackToMenuWithItsConfirm) {
    PauseFight f;
    FightGame& game = f.game;
    VantorelleUI& ui = f.ui;
    KeyFrames& driver = f.driver;
    {
        ui.AddView("GameOptionsPause");
        driver.Frames(30);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global HUD GameOptionsPause ");
        const auto* pause =
            dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("GameOptionsPause"));
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->Engine().ViewName(), "PauseOptions");
        const PlayerMenuData& menu = pause->Engine().Menus().at(0);
        ASSERT_EQ(menu.Options.size(), 6u);
        EXPECT_EQ(menu.Options[1].keyword, "ACT_ENDGAME");
        EXPECT_EQ(menu.Options[2].keyword, "ACT_MOVELIST_CURRENT");
        EXPECT_EQ(menu.Options[4].keyword, "OPT_STR_TRAININGMODE_NO_SAVE");
        EXPECT_EQ(menu.Options[5].keyword, "ACT_EXITCONFIRM");
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("pause"), shown);
        EXPECT_GT(CountColour(shown, 240, 56, 1040, 112, 0xE0C040u), 50);    // "Player 1 Pause"
        EXPECT_GT(CountColour(shown, 290, 136, 990, 176, 0xE0C040u), 5000);  // "Resume" marked

        driver.Press('F', 1);  // cancel (Select): resume
        driver.Frames(20);
        EXPECT_EQ(Get(game.options, "OPT_STR_OPTIONSSTATUS"), "Closed");
        // The fight reads "Closed", unpauses and takes the menu away.
        ui.RemoveView("GameOptionsPause");
        driver.Frames(2);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global HUD ");

        // Under tournament rules the practice tools are not offered.
        game.tournament = true;
        game.options.SetOptionString("OPT_STR_OPTIONSSTATUS", "Nothing");
        ui.AddView("GameOptionsPause");
        driver.Frames(30);
        {
            const auto* strict =
                dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("GameOptionsPause"));
            ASSERT_NE(strict, nullptr);
            ASSERT_EQ(strict->Engine().Menus().at(0).Options.size(), 5u);
            EXPECT_EQ(strict->Engine().Menus().at(0).Options[4].keyword, "ACT_EXITCONFIRM");
        }
        driver.Press('F', 1);
        driver.Frames(20);
        ui.RemoveView("GameOptionsPause");
        driver.Frames(2);
        game.tournament = false;

        // The practice tools row switches its option at once (the fight takes it up while
        // paused).
        game.options.SetOptionString("OPT_STR_OPTIONSSTATUS", "Nothing");
        ui.AddView("GameOptionsPause");
        driver.Frames(30);
        for (int row = 0; row < 4; ++row) {
            driver.Press(40, 2);  // down to "Practice tools"
        }
        EXPECT_NE(Get(game.options, "OPT_STR_TRAININGMODE_NO_SAVE"), "On");
        driver.Press(39, 2);  // right: on
        EXPECT_EQ(Get(game.options, "OPT_STR_TRAININGMODE_NO_SAVE"), "On");
        const CapturedPixels practice = DrawUi(&ui);
        WritePng(TestOutputPath("pause-practice-tools"), practice);
        driver.Press(40, 2);   // down to "Back to main menu"
        driver.Press('A', 1);  // accept
        driver.Frames(20);
        // The pause menu closed itself for the dialog, which asks about leaving the fight (not
        // the program); the fight takes the menu away as above.
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global HUD GameOptionsPause LeaveFightConfirm ");
        ui.RemoveView("GameOptionsPause");
        driver.Frames(2);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global HUD LeaveFightConfirm ");
        const auto* confirm =
            dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("LeaveFightConfirm"));
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->Engine().ViewName(), "DialogBox");
        const CapturedPixels asked = DrawUi(&ui);
        WritePng(TestOutputPath("pause-confirm"), asked);
        EXPECT_GT(CountColour(asked, 310, 236, 970, 292, 0xE0C040u), 50);  // the question
        EXPECT_NE(Get(game.options, "OPT_STR_RESTARTACTION"), "EndGame");
        driver.Press(37, 2);   // the dialog starts on "No": left to "Yes"
        driver.Press('A', 1);  // accept
        driver.Frames(5);
        EXPECT_EQ(Get(game.options, "OPT_STR_EXITGAME_NO_SAVE"), "Yes");
        EXPECT_EQ(Get(game.options, "OPT_STR_RESTARTACTION"), "EndGame");
        EXPECT_GT(game.aborted, 0);  // the running match is abandoned
    }
}

// However the menu is left, the fight's frame after it shows no panel, title or hint, and the
// next pause draws them again. The fight's scene stays loaded under the menu, so the menu must
// take its view off the frame itself.
TEST(PauseMenuGL, EveryWayOfResumingTakesThePanelOffTheFrame) {
    PauseFight f;
    FightGame& game = f.game;
    VantorelleUI& ui = f.ui;
    KeyFrames& driver = f.driver;
    {
        driver.Frames(5);
        const CapturedPixels before = DrawUi(&ui);

        // The panel's own colour over the fight, as the first pause draws it.
        constexpr uint32_t kTitle = 0xE0C040u;
        constexpr uint32_t kHint = 0xD0D8E8u;
        const auto panelPixels = [&](const CapturedPixels& frame) {
            int n = 0;
            for (int y = 420; y < 640; y += 4) {
                for (int x = 260; x < 1020; x += 4) {
                    n += frame.RGB(x, y) != before.RGB(x, y) ? 1 : 0;
                }
            }
            return n;
        };
        const auto expectShown = [&](const std::string& name) {
            const CapturedPixels shown = DrawUi(&ui);
            EXPECT_GT(CountColour(shown, 240, 56, 1040, 112, kTitle), 50) << name;
            EXPECT_GT(CountNear(shown, 40, 680, 1240, 718, kHint, 40), 50) << name;
            EXPECT_GT(panelPixels(shown), 5000) << name;
        };
        // Return is Start here: the menu leaves it to the fight, which takes the menu away.
        struct Way {
            const char* name;
            int key;
        };
        const Way ways[] = {{"Return", 13}, {"Resume row", 'A'}, {"Select", 'F'}, {"Escape", 27}};
        for (const Way& way : ways) {
            game.options.SetOptionString("OPT_STR_OPTIONSSTATUS", "Nothing");
            ui.AddView("GameOptionsPause");
            driver.Frames(30);
            ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global HUD GameOptionsPause ") << way.name;
            expectShown(way.name);
            driver.Press(way.key, 1);
            driver.Frames(20);
            ui.RemoveView("GameOptionsPause");
            driver.Frames(5);
            ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global HUD ") << way.name;
            const CapturedPixels resumed = DrawUi(&ui);
            WritePng(TestOutputPath(std::string("pause-resumed-") + way.name), resumed);
            EXPECT_EQ(CountColour(resumed, 240, 56, 1040, 112, kTitle), 0) << way.name;
            EXPECT_EQ(CountNear(resumed, 40, 680, 1240, 718, kHint, 40),
                      CountNear(before, 40, 680, 1240, 718, kHint, 40))
                << way.name;
            EXPECT_EQ(panelPixels(resumed), 0) << way.name;
        }
    }
}

// Restart ends the match into its end-of-match state; the move list opens over the menu or, in
// a build without it, is logged and the menu stays; the button configuration opened from the
// pause comes back to a rebuilt pause menu.
TEST(PauseMenuGL, RestartMoveListAndButtonConfigurationRows) {
    PauseFight f;
    FightGame& game = f.game;
    VantorelleUI& ui = f.ui;
    KeyFrames& driver = f.driver;
    {
        const auto menu = [&]() {
            return dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("GameOptionsPause"));
        };

        // The move list opens over the menu with the pausing player's point fighter's list (a
        // stand-in screen records the list it was given).
        std::string opened;
        UIViewTable::Game().RegisterParameterised(
            "Movelist", UIViewTable::ParamRow{[&](const UIScreenContext& c, Dodov::View* v,
                                                  const std::string& file, const bool*) {
                                                  opened = file;
                                                  auto list = std::make_unique<UIHandler>(c, v);
                                                  list->SetName("Movelist");
                                                  return list;
                                              },
                                              false, false});
        ui.AddView("GameOptionsPause");
        driver.Frames(30);
        driver.Press(40, 2);
        driver.Press(40, 2);
        ASSERT_NE(menu(), nullptr);
        ASSERT_EQ(menu()->Engine().Menus().at(0).Selection, 2);
        driver.Press('A', 1);
        driver.Frames(3);
        EXPECT_EQ(opened, "movelist_Brasca.ini");
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global HUD GameOptionsPause Movelist ");
        EXPECT_FALSE(menu()->Engine().IsFinished());
        EXPECT_FALSE(menu()->Engine().Menus().at(0).Closing);
        ui.ScheduleRemoveView(1, false);
        driver.Frames(3);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global HUD GameOptionsPause ");
        driver.Press(38, 2);  // the menu takes input again: up to Restart
        EXPECT_EQ(menu()->Engine().Menus().at(0).Selection, 1);

        // Restart: the menu closes and asks the fight to end the match.
        driver.Press('A', 1);
        driver.Frames(20);
        EXPECT_EQ(Get(game.options, "OPT_STR_RESTARTACTION"), "EndGame");
        EXPECT_EQ(game.aborted, 0);
        ui.RemoveView("GameOptionsPause");
        driver.Frames(2);

        // The button configuration over the pause menu, as the fight opens it, and back.
        game.options.SetOptionString("OPT_STR_RESTARTACTION", "none");
        game.options.SetOptionString("OPT_STR_OPTIONSSTATUS", "Nothing");
        ui.AddView("GameOptionsPause");
        driver.Frames(30);
        for (int row = 0; row < 3; ++row) {
            driver.Press(40, 2);
        }
        driver.Press('A', 1);
        driver.Frames(20);
        EXPECT_EQ(Get(game.options, "OPT_STR_OPTIONSSTATUS"), "StartButtonConfig");
        ui.AddView("ButtonConfig");
        driver.Frames(30);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global HUD GameOptionsPause ButtonConfig ");
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("pause-buttonconfig"), shown);
        driver.Press('F', 2);  // Select leaves the button configuration
        driver.Frames(30);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global HUD GameOptionsPause ");
        ASSERT_NE(menu(), nullptr);
        EXPECT_FALSE(menu()->Engine().IsFinished());
        ASSERT_FALSE(menu()->Engine().Menus().empty());
        EXPECT_EQ(menu()->Engine().Menus().at(0).Options.size(), 6u);
    }
}

}  // namespace
