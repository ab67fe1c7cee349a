// The main menu in Japanese on a real context with the game's own built UI scenes, pictures, fonts
// and texts: with the locale set to "jp" the scenes draw their labels with the baked Japanese page
// (Menu_JP) and the Japanese table's texts. The frame is checked against the English one and saved
// as a picture (test_output/mainmenu-jp.png).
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
#include "ui/views/ScreenShell.h"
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
};

// Pixels in the rectangle whose red, green and blue all pass 200.
int Bright(const CapturedPixels& frame, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t rgb = frame.RGB(x, y);
            n += (rgb >> 16 & 0xFF) > 200 && (rgb >> 8 & 0xFF) > 200 && (rgb & 0xFF) > 200 ? 1 : 0;
        }
    }
    return n;
}

// The main menu's frame, opened from the title with Return, in `locale`.
CapturedPixels MainMenuFrame(const std::string& locale, std::string* label) {
    Localizer::SetLocale(locale);
    Localizer localizer;
    localizer.LoadLocalization();
    *label = localizer.GetString("Single Player");
    MenuKeyShell shell;
    std::optional<ScreenShell::Installation> installed(std::in_place, &shell);
    VantorelleScreens::Register();
    CapturedPixels shown;
    {
        Game game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("Splash_2ND");
        ZInput inputs[2];
        KeyFrames driver(&shell, &ui, inputs);
        driver.Frames(60);
        shell.input.OnKeyDown(13, false);
        driver.Frames(1);
        shell.input.OnKeyUp(13, false);
        driver.Frames(90);
        EXPECT_NE(ui.GetActiveView("MainMenu"), nullptr);
        shown = DrawUi(&ui);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
    installed.reset();
    Localizer::SetLocale("en");
    return shown;
}

TEST(MainMenuJapaneseGL, TheMenuShowsJapaneseTextInTheJapaneseFont) {
    GLTestContext context(1280, 720, BuiltUiContent());
    std::string english;
    std::string japanese;
    const CapturedPixels en = MainMenuFrame("en", &english);
    const CapturedPixels jp = MainMenuFrame("jp", &japanese);
    WritePng(TestOutputPath("mainmenu-jp"), jp);
    // The table gave Japanese text: characters beyond ASCII.
    ASSERT_NE(english, japanese);
    EXPECT_NE(japanese.find_first_of("\xE3\xE4\xE5\xE6\xE7\xE8\xE9"), std::string::npos)
        << japanese;
    // The middle entry's label is drawn (near white, its edges smoothed) in both, with other
    // glyphs in Japanese.
    const int whiteEn = Bright(en, 60, 330, 560, 390);
    const int whiteJp = Bright(jp, 60, 330, 560, 390);
    EXPECT_GT(whiteJp, 100);
    int differ = 0;
    for (int y = 330; y < 390; ++y) {
        for (int x = 60; x < 560; ++x) {
            differ += en.RGB(x, y) != jp.RGB(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(differ, 100) << whiteEn << " white pixels in English, " << whiteJp << " in Japanese";
    // The header picture is the same in either language.
    EXPECT_EQ(jp.RGB(700, 280), en.RGB(700, 280));
}

}  // namespace
