// The practice settings screen ("TrainingOptions") on a real context with the game's built
// "Options.gbs", menu files and texts, driven by key events: its frame with the title and its
// first rows (saved as test_output/training-options.png), values stepped into the game options and
// handed to the practice when the screen closes, and the last row asking the main menu to start
// practice.
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "system/GameOptions.h"
#include "system/OptionsContainer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/OptionScreenGLTest.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kAccept = 'A';
constexpr int kCancel = 27;  // Escape
constexpr int kRight = 39;
constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr uint32_t kGold = 0xE0C040u;

// The practice takes the settings when told.
class MenuGame final : public MainMenuOptionsGame {
public:
    bool ApplyTrainingModeOptions() override {
        applied = GameOptions::GetAsString(options, "OPT_STR_DUMMYACTION", "") + " " +
                  GameOptions::GetAsString(options, "OPT_STR_BLOCKING", "");
        return true;
    }

    std::string applied;
};

class TrainingOptionsGL : public OptionScreenGLTest<MenuGame> {
protected:
    void SetUp() override {
        ResetButtonMaps();
        mLocalizer.LoadLocalization();
        VantorelleScreens::Register();
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("TrainingOptions");
        Frames(30);
    }
    void TearDown() override {
        ui.DeinitViews();
        VantorelleScreens::Unregister();
        ResetButtonMaps();
    }

    const UIOptionsHandler* Screen() { return OptionScreenGLTest::Screen("TrainingOptions"); }
};

TEST_F(TrainingOptionsGL, ShowsItsTitleAndRowsWithTheirTexts) {
    ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global TrainingOptions ");
    const UIOptionsHandler* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Engine().ViewName(), "MediumOptions");
    const PlayerMenuData& menu = screen->Engine().Menus().at(0);
    EXPECT_TRUE(menu.Ready);
    ASSERT_GE(menu.Options.size(), 3u);
    EXPECT_EQ(menu.Options.front().keyword, "OPT_STR_DUMMYACTION");
    EXPECT_EQ(menu.Options[menu.Options.size() - 2].keyword, "ACT_PRACTICE");
    EXPECT_EQ(menu.Options.back().keyword, "ACT_BACK");
    // The caption shows through the table.
    EXPECT_EQ(mLocalizer.GetString(menu.Options.front().text), "Dummy action");
    const CapturedPixels shown = DrawUi(&ui);
    WritePng(TestOutputPath("training-options"), shown);
    EXPECT_GT(CountNear(shown, 240, 56, 1040, 112, kGold, 40), 50);  // the title
    EXPECT_GT(CountColour(shown, 290, 136, 990, 176, kGold), 5000);  // the first row marked
}

TEST_F(TrainingOptionsGL, SteppedValuesReachThePracticeWhenTheScreenCloses) {
    Press(kRight);
    EXPECT_EQ(Get("OPT_STR_DUMMYACTION"), "Crouch");
    Press(kDown);
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(Get("OPT_STR_BLOCKING"), "Always");
    EXPECT_EQ(game.applied, "");
    const CapturedPixels shown = DrawUi(&ui);
    WritePng(TestOutputPath("training-options-changed"), shown);
    Press(kCancel);
    Frames(30);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
    EXPECT_EQ(game.applied, "Crouch Always");

    // Opened again it shows them; the row before Back asks the main menu for practice.
    ui.AddView("TrainingOptions");
    Frames(30);
    ASSERT_NE(Screen(), nullptr);
    const PlayerMenuData& menu = Screen()->Engine().Menus().at(0);
    EXPECT_EQ(menu.Options[0].CurrentChoice(), "Crouch");
    EXPECT_EQ(menu.Options[1].CurrentChoice(), "Always");
    Press(kUp);
    Press(kUp);
    ASSERT_EQ(menu.Options.at(static_cast<size_t>(menu.Selection)).keyword, "ACT_PRACTICE");
    Press(kAccept);
    Frames(30);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
    EXPECT_EQ(Get("OPT_STR_MMTODO"), "ACT_PRACTICE");
}

}  // namespace
