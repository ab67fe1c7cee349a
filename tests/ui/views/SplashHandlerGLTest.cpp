// The title screen and the main menu on a real context with the game's own built UI scenes,
// pictures, fonts, texts and sub-screen files: the overlay and the title come up from the view
// table, a key press opens the menu with its carousel, and both frames are checked by pixels and
// saved as pictures.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "system/InputManager.h"
#include "system/OptionsContainer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/runtime/Label.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/SplashHandler.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// The game's answers the title and menu use: its two option containers and its state.
class Game final : public UISceneQueries {
public:
    OptionsContainer options;
    OptionsContainer buttons;
    int state = SCENE_SPLASH;

    int SceneState() const override { return state; }
    void SetSceneState(int next, bool) override { state = next; }
    OptionsContainer* GameOptions() override { return &options; }
    OptionsContainer* ButtonConfig() override { return &buttons; }
    bool TypingModeEnabled() const override { return typing; }
    bool typing = false;
};

TEST(SplashHandlerGL, TheTitleAndAPressOpensTheMenuWithItsCarousel) {
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    MenuKeyShell shell;
    std::optional<ScreenShell::Installation> installed(std::in_place, &shell);
    VantorelleScreens::Register();
    {
        Game game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("Splash_2ND");
        ZInput inputs[2];
        KeyFrames driver(&shell, &ui, inputs);
        driver.Frames(60);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global Splash_2ND ");
        const CapturedPixels title = DrawUi(&ui);
        WritePng(TestOutputPath("title-title"), title);
        // The emblem's wine red in the middle, its gold staves, and the white prompt below it.
        EXPECT_EQ(title.RGB(500, 260), 0x8A2A2Au);
        EXPECT_GT(CountColour(title, 240, 110, 1040, 410, 0xE0A040u), 1000);
        EXPECT_GT(CountColour(title, 240, 500, 1040, 548, 0xFFFFFFu), 50);

        shell.input.OnKeyDown(13, false);
        driver.Frames(1);
        shell.input.OnKeyUp(13, false);
        driver.Frames(90);
        auto* menu = dynamic_cast<UIMainMenuHandler*>(ui.GetActiveView("MainMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Carousel().Active().action, "ACT_SP_SUB");
        EXPECT_EQ(game.state, UISceneQueries::SCENE_MAIN_MENU);
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("title-menu"), shown);
        // The single-player header picture, the entry's white label in the middle slot, the
        // highlight behind it and dimmer labels above and below.
        EXPECT_EQ(shown.RGB(700, 280), 0xC05030u);
        EXPECT_GT(CountColour(shown, 60, 330, 560, 390, 0xFFFFFFu), 100);
        EXPECT_EQ(CountColour(shown, 60, 400, 560, 460, 0xFFFFFFu), 0);
        EXPECT_GT(CountColour(shown, 660, 330, 1220, 400, 0xE8ECF4u), 50);  // its description

        // Down brings the next entry into the middle.
        shell.input.OnKeyDown(40, false);
        driver.Frames(1);
        shell.input.OnKeyUp(40, false);
        driver.Frames(40);
        EXPECT_EQ(menu->Carousel().Active().action, "ACT_VS_SUB");
        EXPECT_EQ(DrawUi(&ui).RGB(700, 280), 0xB03040u);  // the versus header
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
    installed.reset();
}

// With the typing mode on, "The", "Typing" and "of the" fade in over the title one after another
// (each trailing the one before by 25 of alpha) until all three are opaque; the labels leave with
// the title.
TEST(SplashHandlerGL, TheTypingModesTitleFadesInItsThreeLabels) {
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    MenuKeyShell shell;
    std::optional<ScreenShell::Installation> installed(std::in_place, &shell);
    VantorelleScreens::Register();
    {
        Game game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("Splash_2ND");
        ZInput inputs[2];
        KeyFrames driver(&shell, &ui, inputs);
        driver.Frames(60);
        auto* title = dynamic_cast<SplashHandler*>(ui.GetActiveView("Splash_2ND"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->TypingLabel(0), nullptr) << "no labels while the typing mode is off";
        const int whiteBefore = CountNear(DrawUi(&ui), 200, 88, 400, 215, 0xFFFFFFu, 40);

        game.typing = true;
        driver.Frames(1);
        const char* texts[] = {"The", "Typing", "of the"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(title->TypingLabel(i), nullptr) << i;
            EXPECT_STREQ(title->TypingLabel(i)->GetText().CStr(), texts[i]);
            EXPECT_EQ(title->TypingLabel(i)->GetColor() >> 24, 0u) << "the fade starts hidden";
        }
        auto alpha = [&](int i) {
            return static_cast<int>(title->TypingLabel(i)->GetColor() >> 24);
        };
        // 16 frames in, the counter stands at -25 + 4 * 17 = 43: 43, 18 and 0.
        driver.Frames(16);
        EXPECT_EQ(alpha(0), 43);
        EXPECT_EQ(alpha(1), 18);
        EXPECT_EQ(alpha(2), 0);
        driver.Frames(30);
        EXPECT_EQ(alpha(0) - alpha(1), 25);
        EXPECT_EQ(alpha(1) - alpha(2), 25);
        driver.Frames(60);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(title->TypingLabel(i)->GetColor(), 0xFFFFFFFFu) << i;
        }
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("title-typing"), shown);
        EXPECT_GT(CountNear(shown, 200, 88, 400, 215, 0xFFFFFFu, 40), whiteBefore + 100)
            << "the three words are drawn in white over the title";

        shell.input.OnKeyDown(13, false);
        driver.Frames(1);
        shell.input.OnKeyUp(13, false);
        driver.Frames(90);
        ASSERT_NE(ui.GetActiveView("MainMenu"), nullptr);
        EXPECT_EQ(title->TypingLabel(0), nullptr) << "the labels leave with the title";
    }
    VantorelleScreens::Unregister();
}

}  // namespace
