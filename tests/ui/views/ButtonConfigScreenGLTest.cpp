// The button configuration screen on a real context with the game's built scene, menu file and
// texts, driven by key events: its rows show the live bindings, Light Punch on "Configure all"
// starts the guided sequence with its prompt, a repeated key is refused, Escape steps back, and at
// the end the new keys are bound, stored in the rows' values and copied into the button
// configuration; a macro is recorded on its row. Pad inputs and macros show as the menu font's
// image glyphs: checked by the pictures' own colours in their rows. Checked by state and by
// pixels.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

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
#include "tests/ui/views/OptionScreenGLTest.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

using Map = Controller::map_struct;

// A picture's colour as a label of colour `tint` draws it: the two multiplied per channel.
uint32_t Tinted(uint32_t rgb, uint32_t tint) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const uint32_t c = ((rgb >> shift) & 0xFFu) * ((tint >> shift) & 0xFFu) / 255u;
        out |= c << shift;
    }
    return out;
}

class MainMenuGame final : public MainMenuOptionsGame {
public:
    MainMenuGame() {
        options.SetOptionString("OPT_STR_LPKEY0", "A Key");
        // A loaded container (an empty one takes no values).
        buttons.SetOptionString("OPT_STR_MACRO10", "{lk}{mp}");
    }
};

TEST(ButtonConfigScreenGL, ConfigureAllBindsEveryActionAndRecordsAMacro) {
    ResetButtonMaps();
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    InstalledKeyShell shell;
    VantorelleScreens::Register();
    {
        MainMenuGame game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("ButtonConfig");
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        KeyFrames driver(&shell, &ui, inputs);
        // A key pressed for one frame, then let go for a few.
        const auto press = [&](int key) { driver.Press(key, 1, 3); };
        driver.Frames(30);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global ButtonConfig ");
        const auto* screen =
            dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("ButtonConfig"));
        ASSERT_NE(screen, nullptr);
        const PlayerMenuData& menu = screen->Engine().Menus().at(0);
        ASSERT_TRUE(menu.Ready);
        ASSERT_EQ(menu.Options.size(), 22u);
        EXPECT_EQ(menu.Options[0].keyword, "ACT_CONFIGALL");
        EXPECT_EQ(menu.Options[8].choices.back(), "{btn3} / A Key");
        EXPECT_EQ(menu.Options[4].choices.back(), "{du} / Up Arrow Key");
        const CapturedPixels page = DrawUi(&ui);
        WritePng(TestOutputPath("buttonconfig"), page);
        // The pictures, not their names: the lit face button of "{btn3}" in the Light Punch row,
        // the lit arm of "{du}" in the Up row, each only there in its column (the value between
        // the arrows, x 286 to 598). The value labels are drawn in light blue, which tints the
        // pictures.
        const uint32_t litFaceButton = Tinted(0x40D070u, 0xB0C8E8u);
        const uint32_t litDirection = Tinted(0xFFB020u, 0xB0C8E8u);
        EXPECT_GT(CountNear(page, 286, 502, 598, 544, litFaceButton, 3), 20);
        EXPECT_EQ(CountNear(page, 70, 326, 630, 500, litFaceButton, 3), 0);
        EXPECT_GT(CountNear(page, 286, 326, 598, 368, litDirection, 3), 15);
        EXPECT_EQ(CountNear(page, 70, 502, 630, 632, litDirection, 3), 0);
        EXPECT_GT(CountColour(page, 240, 56, 1040, 112, 0xE0C040u), 50);    // the title
        EXPECT_GT(CountColour(page, 290, 136, 990, 176, 0xE0C040u), 5000);  // the marked first row
        // From the main menu both players have a column, each naming its player.
        EXPECT_EQ(screen->Engine().ViewName(), "MediumOptions2P");
        ASSERT_EQ(screen->Engine().Menus().size(), 2u);
        EXPECT_GT(CountColour(page, 70, 98, 630, 128, 0x70B0FFu), 30);    // "Player 1"
        EXPECT_GT(CountColour(page, 650, 98, 1210, 128, 0xFF7868u), 30);  // "Player 2"
        EXPECT_GT(CountColour(page, 650, 150, 1210, 190, 0xE0C040u), 5000);

        press('A');  // Light Punch on "Configure all"
        ASSERT_TRUE(screen->Capture().Menu(0).ConfigAllRunning);
        driver.Frames(10);
        const CapturedPixels prompt = DrawUi(&ui);
        WritePng(TestOutputPath("buttonconfig-prompt"), prompt);
        EXPECT_GT(CountColour(prompt, 426, 229, 906, 389, 0xFFFFFFu), 30);  // the white prompt text

        press('1');  // Up
        press('1');  // refused: already used in this pass
        EXPECT_EQ(screen->Capture().Menu(0).ConfigStep, 1);
        const CapturedPixels refused = DrawUi(&ui);
        WritePng(TestOutputPath("buttonconfig-refused"), refused);
        EXPECT_GT(CountColour(refused, 426, 229, 906, 389, 0xFF0000u),
                  30);  // the prompt turned red
        press('2');
        press('3');
        press('4');
        press('E');
        press(27);  // Escape: back to Light Punch
        EXPECT_EQ(screen->Capture().Menu(0).ConfigStep, 4);
        for (int key : {'Q', 'W', 'E', 'R', 'T', 'Y', 'P', 'O', 'V', 'M', 'N', 'U'}) {
            press(key);
        }
        EXPECT_FALSE(screen->Capture().Menu(0).ConfigAllRunning);
        const Map* keys = Controller::GetKeyboardLayout(0);
        EXPECT_EQ(keys->ButtonFor(Map::Up).code, '1');
        EXPECT_EQ(keys->ButtonFor(Map::LightPunch).code, 'Q');
        EXPECT_EQ(keys->ButtonFor(Map::HardPunch).code, 'E');
        EXPECT_EQ(keys->ButtonFor(Map::Macro1).code, 'V');
        EXPECT_EQ(menu.Options[8].choices.back(), "{btn3} / Q Key");
        EXPECT_EQ(GameOptions::GetAsString(game.options, "OPT_STR_LP0", ""), "Q Key");
        EXPECT_EQ(
            GameOptions::GetAsString(game.buttons,
                                     ButtonConfigStorage::BindingKey(
                                         Map::LightPunch, ButtonConfigStorage::Device::Key, 0),
                                     ""),
            "Q Key");

        // Up (now 1) from the top wraps to the macro 2 row, once more to the macro 1 row; there
        // the attacks pressed make the macro.
        // Directions act on keys held down over two frames.
        const auto step = [&](int key) { driver.Press(key, 2, 3); };
        step('1');
        step('1');
        ASSERT_EQ(menu.Selection, 20);
        press('E');
        EXPECT_EQ(GameOptions::GetAsString(game.buttons, "OPT_STR_MACRO10", ""), "{hp}");
        press('Y');
        EXPECT_EQ(GameOptions::GetAsString(game.buttons, "OPT_STR_MACRO10", ""), "{hp}{hk}");
        const CapturedPixels macro = DrawUi(&ui);
        WritePng(TestOutputPath("buttonconfig-macro"), macro);
        // The macro 2 row below shows its stored "{mp}{hk}" as the attacks' pictures.
        EXPECT_GT(CountColour(macro, 70, 590, 380, 632, 0x2050B0u), 60);  // medium punch
        EXPECT_GT(CountColour(macro, 70, 590, 380, 632, 0x801810u), 60);  // hard kick
        EXPECT_EQ(CountColour(macro, 70, 590, 380, 632, 0x183080u), 0);   // no hard punch
        // The macro's own key on its row empties it; the key stays the macro key.
        press('V');
        EXPECT_EQ(GameOptions::GetAsString(game.buttons, "OPT_STR_MACRO10", "<none>"), "");
        EXPECT_EQ(keys->ButtonFor(Map::Macro1).code, 'V');
        // Select (now O) held leaves the screen (off the macro rows, where a key press binds).
        step('1');
        step('O');
        driver.Frames(30);
        // Finished, the screen takes itself off the stack.
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
    ResetButtonMaps();
}

}  // namespace
