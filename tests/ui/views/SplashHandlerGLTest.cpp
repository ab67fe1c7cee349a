// The title screen and the main menu on a real context with the game's own built UI scenes,
// pictures, fonts, texts and sub-screen files: the overlay and the title come up from the view
// table, a key press opens the menu with its carousel, and both frames are checked by pixels and
// saved as pictures.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "system/InputManager.h"
#include "system/OptionsContainer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "ui/views/Localizer.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UISceneQueries.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/VantorelleUI.h"

namespace {

// Every file the build made for the UI packages, by its game path.
std::map<std::string, std::string> BuiltUiContent() {
    std::map<std::string, std::string> files;
    for (const char* package : {"ui-win", "ui"}) {
        const std::filesystem::path root =
            std::filesystem::path(VT_BINARY_DIR) / "content" / "packages" / package;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            files[std::filesystem::relative(entry.path(), root).generic_string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

// The shell of a test: its own input manager, and the menu input read from Return and the
// arrow keys.
class KeyShell final : public ScreenShell {
public:
    InputManager input;

    const InputManager* Input() override { return &input; }
    MenuInput ReadMenuInput() override {
        MenuInput menu;
        menu.start[0] = menu.start[1] = input.GetRawKeyWasPressed(13);
        menu.vertical[0] = input.GetRawKeyWasPressed(38)   ? 1
                           : input.GetRawKeyWasPressed(40) ? -1
                                                           : 0;
        return menu;
    }
};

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
};

// Two UI passes, as the game's frame draws them, into an off-screen buffer.
CapturedPixels Draw(VantorelleUI* ui) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ui->SubmitDrawCommands(nullptr);
    ui->SubmitDrawCommands(nullptr);
    return ReadWindowPixels(0, 0, 1280, 720);
}

// Pixels of `rgb` in the rectangle.
int Count(const CapturedPixels& frame, int x0, int y0, int x1, int y1, uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += frame.RGB(x, y) == rgb ? 1 : 0;
        }
    }
    return n;
}

TEST(SplashHandlerGL, TheTitleAndAPressOpensTheMenuWithItsCarousel) {
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    KeyShell shell;
    ScreenShell::Install(&shell);
    VantorelleScreens::Register();
    {
        Game game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("Splash_2ND");
        ZInput inputs[2];
        const auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                shell.input.SampleInputs();
                ui.Update(inputs, true);
            }
        };
        frames(60);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global Splash_2ND ");
        const CapturedPixels title = Draw(&ui);
        WritePng(TestOutputPath("title-title"), title);
        // The emblem's wine red in the middle, its gold staves, and the white prompt below it.
        EXPECT_EQ(title.RGB(500, 260), 0x8A2A2Au);
        EXPECT_GT(Count(title, 240, 110, 1040, 410, 0xE0A040u), 1000);
        EXPECT_GT(Count(title, 240, 500, 1040, 548, 0xFFFFFFu), 50);

        shell.input.OnKeyDown(13, false);
        frames(1);
        shell.input.OnKeyUp(13, false);
        frames(90);
        auto* menu = dynamic_cast<UIMainMenuHandler*>(ui.GetActiveView("MainMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Carousel().Active().action, "ACT_SP_SUB");
        EXPECT_EQ(game.state, UISceneQueries::SCENE_MAIN_MENU);
        const CapturedPixels shown = Draw(&ui);
        WritePng(TestOutputPath("title-menu"), shown);
        // The single-player header picture, the entry's white label in the middle slot, the
        // highlight behind it and dimmer labels above and below.
        EXPECT_EQ(shown.RGB(700, 280), 0xC05030u);
        EXPECT_GT(Count(shown, 60, 330, 560, 390, 0xFFFFFFu), 100);
        EXPECT_EQ(Count(shown, 60, 400, 560, 460, 0xFFFFFFu), 0);
        EXPECT_GT(Count(shown, 660, 330, 1220, 400, 0xE8ECF4u), 50);  // its description

        // Down brings the next entry into the middle.
        shell.input.OnKeyDown(40, false);
        frames(1);
        shell.input.OnKeyUp(40, false);
        frames(40);
        EXPECT_EQ(menu->Carousel().Active().action, "ACT_VS_SUB");
        EXPECT_EQ(Draw(&ui).RGB(700, 280), 0xB03040u);  // the versus header
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
    ScreenShell::Install(nullptr);
}

}  // namespace
