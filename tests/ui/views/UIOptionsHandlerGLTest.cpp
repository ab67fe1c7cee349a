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
#include "ui/views/Localizer.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/UISceneQueries.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/VantorelleUI.h"

namespace {

// The built UI packages' files: the scenes and pictures, and the menu files.
std::map<std::string, std::string> BuiltUiContent() {
    std::map<std::string, std::string> files;
    for (const char* package : {"ui-win", "ui"}) {
        const std::filesystem::path root =
            std::filesystem::path(VT_BINARY_DIR) / "content" / "packages" / package;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                files[std::filesystem::relative(entry.path(), root).generic_string()] = std::string(
                    std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
    }
    return files;
}

CapturedPixels Draw(VantorelleUI* ui) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ui->SubmitDrawCommands(nullptr);
    ui->SubmitDrawCommands(nullptr);
    return ReadWindowPixels(0, 0, 1280, 720);
}

int Count(const CapturedPixels& frame, int x0, int y0, int x1, int y1, uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += frame.RGB(x, y) == rgb ? 1 : 0;
        }
    }
    return n;
}

// The main menu, where the option screens open their dialogs in "Options.gbs".
class MainMenuScene final : public UISceneQueries {
public:
    int SceneState() const override { return SCENE_MAIN_MENU; }
};

// Pixels within 40 of `rgb` in every channel: edges of scaled glyphs blend with what is under.
int CountNear(const CapturedPixels& frame, int x0, int y0, int x1, int y1, uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t got = frame.RGB(x, y);
            bool near = true;
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>((got >> shift) & 0xFFu);
                const int b = static_cast<int>((rgb >> shift) & 0xFFu);
                near = near && (a > b ? a - b : b - a) <= 40;
            }
            n += near ? 1 : 0;
        }
    }
    return n;
}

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

        const CapturedPixels page = Draw(&ui);
        WritePng(TestOutputPath("options"), page);
        // The gold title, the first row marked gold, blue values on the rows below it.
        EXPECT_GT(Count(page, 240, 56, 1040, 112, 0xE0C040u), 50);
        EXPECT_GT(Count(page, 290, 136, 990, 176, 0xE0C040u), 10000);
        EXPECT_GT(Count(page, 700, 182, 990, 500, 0xB0C8E8u), 200);

        ui.AddDialog("VideoModeRefused", false);
        for (int i = 0; i < 30; ++i) {
            ui.Update(inputs, true);
        }
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global GameOptions Dialog ");
        const auto* dialog = dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("Dialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Engine().ViewName(), "OKDialog");
        const CapturedPixels shown = Draw(&ui);
        WritePng(TestOutputPath("options-dialog"), shown);
        // The dialog's gold message over its panel, its marked "OK" choice in the middle slot.
        EXPECT_GT(Count(shown, 310, 236, 970, 292, 0xE0C040u), 50);
        EXPECT_GT(CountNear(shown, 540, 420, 740, 460, 0xE0C040u), 40);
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
        const CapturedPixels page = Draw(&ui);
        WritePng(TestOutputPath("options-video"), page);
        EXPECT_GT(Count(page, 240, 56, 1040, 112, 0xE0C040u), 50);
        EXPECT_GT(Count(page, 700, 182, 990, 360, 0xB0C8E8u), 200);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
    targets.mModes.clear();
}

}  // namespace
