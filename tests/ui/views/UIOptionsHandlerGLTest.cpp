// The option screens on a real context with the game's built "Options.gbs", menu files, font and
// texts: the game options open from the view table with one row per entry on the scene's slots,
// the first row marked; an OK dialog opens over them. Checked by the engine's state and by pixels.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "system/GameOptionTargets.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// The main menu, where the option screens open their dialogs in "Options.gbs".
class MainMenuScene final : public UISceneQueries {
public:
    int SceneState() const override { return SCENE_MAIN_MENU; }
};

TEST(UIOptionsHandlerGL, TheGameOptionsShowTheirRowsAndADialogOpensOverThem) {
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        MainMenuScene game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("GameOptions");
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        for (int i = 0; i < 30; ++i) {
            ui.Update(inputs, true);
        }
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global GameOptions ");
        const auto* options =
            dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("GameOptions"));
        ASSERT_NE(options, nullptr);
        const PlayerMenuData& menu = options->Engine().Menus().at(0);
        EXPECT_TRUE(menu.Ready);
        EXPECT_FALSE(menu.Busy);
        ASSERT_EQ(menu.Options.size(), 12u);
        EXPECT_EQ(menu.Options.back().text, "BackOption");
        EXPECT_EQ(menu.Slots.size(), 11u);

        const CapturedPixels page = DrawUi(&ui);
        WritePng(TestOutputPath("options"), page);
        // The gold title, the first row marked gold, blue values on the rows below it.
        EXPECT_GT(CountColour(page, 240, 56, 1040, 112, 0xE0C040u), 50);
        EXPECT_GT(CountColour(page, 290, 136, 990, 176, 0xE0C040u), 10000);
        EXPECT_GT(CountColour(page, 700, 182, 990, 500, 0xB0C8E8u), 200);

        ui.AddDialog("VideoModeRefused", false);
        for (int i = 0; i < 30; ++i) {
            ui.Update(inputs, true);
        }
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global GameOptions Dialog ");
        const auto* dialog = dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("Dialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Engine().ViewName(), "OKDialog");
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("options-dialog"), shown);
        // The dialog's gold message over its panel, its marked "OK" choice in the middle slot.
        EXPECT_GT(CountColour(shown, 310, 236, 970, 292, 0xE0C040u), 50);
        EXPECT_GT(CountNear(shown, 540, 420, 740, 460, 0xE0C040u, 40), 40);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

// Two option screens share one view of the scene: the one on top leaving takes its rows with it
// and leaves the view drawn for the screen under it.
TEST(UIOptionsHandlerGL, AScreenLeavingOverAnotherInTheSameViewLeavesThatViewDrawn) {
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        MainMenuScene game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("GameOptions");
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        const auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                ui.Update(inputs, true);
            }
        };
        frames(30);
        ui.AddView("VideoOptions");
        frames(30);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global GameOptions VideoOptions ");
        const auto* video = dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("VideoOptions"));
        ASSERT_NE(video, nullptr);
        ASSERT_EQ(video->Engine().ViewName(), "MediumOptions");
        ui.RemoveView("VideoOptions");
        frames(5);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global GameOptions ");
        const CapturedPixels left = DrawUi(&ui);
        WritePng(TestOutputPath("options-under-video-left"), left);
        EXPECT_GT(CountColour(left, 240, 56, 1040, 112, 0xE0C040u), 50);
        EXPECT_GT(CountColour(left, 700, 182, 990, 500, 0xB0C8E8u), 200);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

TEST(UIOptionsHandlerGL, TheVideoOptionsOfferTheDisplaysModes) {
    GameOptionTargets& targets = GameOptionTargets::Get();
    targets.mModes = {{60, 1920, 1080}, {60, 1366, 768}, {60, 1280, 720}};
    targets.mCurrent = VideoModeInfo();
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        MainMenuScene game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("VideoOptions");
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        for (int i = 0; i < 30; ++i) {
            ui.Update(inputs, true);
        }
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global VideoOptions ");
        const auto* video = dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("VideoOptions"));
        ASSERT_NE(video, nullptr);
        const std::vector<Option>& entries = video->Engine().Menus().at(0).Options;
        ASSERT_EQ(entries.size(), 6u);
        EXPECT_EQ(entries[1].choices,
                  (std::vector<std::string>{"1280x720", "1366x768", "1920x1080"}));
        EXPECT_EQ(entries[2].choices, (std::vector<std::string>{"1280x720", "1920x1080"}));
        EXPECT_EQ(entries[2].CurrentChoice(), "1280x720");  // the window in use
        EXPECT_EQ(entries[3].CurrentChoice(), "3D");
        const CapturedPixels page = DrawUi(&ui);
        WritePng(TestOutputPath("options-video"), page);
        EXPECT_GT(CountColour(page, 240, 56, 1040, 112, 0xE0C040u), 50);
        EXPECT_GT(CountColour(page, 700, 182, 990, 360, 0xB0C8E8u), 200);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
    targets.mModes.clear();
}

}  // namespace
