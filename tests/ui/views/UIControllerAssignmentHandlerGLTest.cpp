// The controller assignment screen on a real context with the game's built scene and texts, over
// a virtual pad and key events: the keyboard steps to player 2's side, the pad to player 1's, the
// frame shows both in their sides' colours, and Light Punch makes them the players' devices and
// takes the screen back to the main menu (Enter as well). Escape leaves and keeps the old
// assignment.
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/ControllerAssignment.h"
#include "system/InputManager.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/TempDir.h"
#include "tests/system/DrawnTextCheck.h"
#include "tests/system/VirtualPads.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

class MenuGame final : public UISceneQueries {
public:
    int SceneState() const override { return state; }
    void SetSceneState(int next, bool) override { state = next; }
    int state = ControllerAssignment::kFromOptions;
};

// A shell whose input manager sees the test's virtual pads.
class PadShell final : public ScreenShell {
public:
    explicit PadShell(const std::string& dir) : input(InputManager::MappingDirs{dir, dir}) {}
    const InputManager* Input() override { return &input; }
    InputManager input;
    ScreenShell::Installation installed{this};
};

TEST(ControllerAssignmentGL, SidesChosenConfirmedAndLeft) {
    ResetButtonMaps();
    ControllerAssignment::Get().Reset();
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    VirtualPads pads;
    SDL_Joystick* pad = pads.Handle(pads.AttachPad());
    TempDir dirs;
    PadShell shell(dirs.path());
    shell.input.SampleInputs();
    ASSERT_TRUE(shell.input.IsGamepadConnected(0));
    VantorelleScreens::Register();
    {
        MenuGame game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        const auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                shell.input.SampleInputs();
                ui.Update(nullptr, true);
            }
        };
        const auto key = [&](int code) {
            shell.input.OnKeyDown(code, false);
            frames(1);
            shell.input.OnKeyUp(code, false);
            frames(2);
        };
        const auto button = [&](int which) {
            SDL_JoystickSetVirtualButton(pad, which, SDL_PRESSED);
            frames(1);
            SDL_JoystickSetVirtualButton(pad, which, SDL_RELEASED);
            frames(2);
        };

        ui.AddView("Controller_Choice");
        frames(20);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global Controller_Choice ");
        // A device moves only once it has let a direction go: the first presses arm them.
        key(39);
        key(39);
        EXPECT_EQ(ControllerAssignment::Get().KeyboardSide(0), 1);
        button(VirtualPads::Left);
        button(VirtualPads::Left);
        EXPECT_EQ(ControllerAssignment::Get().PadSide(0), 0);
        frames(12);
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("controller-assignment"), shown);
        EXPECT_GT(CountColour(shown, 260, 318, 580, 366, 0x70B0FFu), 30);   // the pad, side 1
        EXPECT_GT(CountColour(shown, 700, 220, 1020, 270, 0xFF7868u), 30);  // keyboard, side 2
        EXPECT_EQ(CountColour(shown, 700, 270, 1020, 320, 0xFF7868u), 0);
        EXPECT_GT(CountColour(shown, 240, 100, 1040, 160, 0xE0C040u), 50);  // the title

        key('A');  // Light Punch: both sides are taken
        frames(3);
        EXPECT_EQ(game.state, UISceneQueries::SCENE_MAIN_MENU);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        EXPECT_EQ(Controller::GetPadNum(0), 0);
        EXPECT_EQ(Controller::GetPadNum(1), 1);
        EXPECT_EQ(Controller::GetKeyNum(0), 1);
        EXPECT_EQ(Controller::GetKeyNum(1), 0);

        // A new visit starts in the middle; Escape leaves and the players keep their devices.
        game.state = ControllerAssignment::kForVersus;
        ui.AddView("Controller_Choice");
        frames(10);
        key(39);
        EXPECT_EQ(ControllerAssignment::Get().KeyboardSide(0), 1);
        key(27);
        frames(3);
        EXPECT_EQ(game.state, UISceneQueries::SCENE_MAIN_MENU);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        EXPECT_EQ(Controller::GetKeyNum(0), 1);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
    ControllerAssignment::Get().Reset();
    ResetButtonMaps();
}

// A keyboard player: the key line names Enter and Escape and fits its panel, and Enter takes
// the side the keyboard stepped to as Light Punch does.
TEST(ControllerAssignmentGL, TheKeyLineNamesEnterWhichConfirms) {
    ResetButtonMaps();
    ControllerAssignment::Get().Reset();
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    InstalledKeyShell shell;
    VantorelleScreens::Register();
    {
        MenuGame game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        KeyFrames keys(&shell, &ui, nullptr);
        ui.AddView("Controller_Choice");
        keys.Frames(20);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global Controller_Choice ");
        Dodov::Scene* scene = ui.GetActiveScene("ControllerChoice.gbs");
        ASSERT_NE(scene, nullptr);
        const auto* hint = dynamic_cast<const Dodov::Label*>(
            scene->GetView("Controller_Choice")->GetControl("HintLabel"));
        ASSERT_NE(hint, nullptr);
        EXPECT_STREQ(hint->GetText().CStr(), "Left/Right: side   A/Enter: confirm   Esc: back");
        EXPECT_EQ(DrawnTextCheck::Faults(ui, "controller choice"), std::vector<std::string>{});
        WritePng(TestOutputPath("controller-choice-keys"), DrawUi(&ui));

        keys.Press(39, 1, 2);
        keys.Press(39, 1, 2);
        ASSERT_EQ(ControllerAssignment::Get().KeyboardSide(0), 1);
        keys.Press(13, 1, 3);
        EXPECT_EQ(game.state, UISceneQueries::SCENE_MAIN_MENU);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        EXPECT_EQ(Controller::GetKeyNum(1), 0);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
    ControllerAssignment::Get().Reset();
    ResetButtonMaps();
}

// In every language the screen's texts have their glyphs and stay inside their panels.
TEST(ControllerAssignmentGL, EveryLanguageFits) {
    ResetButtonMaps();
    GLTestContext context(1280, 720, BuiltUiContent());
    InstalledKeyShell shell;
    VantorelleScreens::Register();
    const std::string english = "Left/Right: side   A/Enter: confirm   Esc: back";
    for (const char* locale : {"en", "de", "es", "fr", "it", "jp", "pt"}) {
        SCOPED_TRACE(locale);
        ControllerAssignment::Get().Reset();
        Localizer::SetLocale(locale);
        Localizer localizer;
        localizer.LoadLocalization();
        MenuGame game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        KeyFrames keys(&shell, &ui, nullptr);
        ui.AddView("Controller_Choice");
        keys.Frames(20);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global Controller_Choice ");
        const auto* hint =
            dynamic_cast<const Dodov::Label*>(ui.GetActiveScene("ControllerChoice.gbs")
                                                  ->GetView("Controller_Choice")
                                                  ->GetControl("HintLabel"));
        ASSERT_NE(hint, nullptr);
        // The language's own key line is the one laid out.
        EXPECT_EQ(hint->GetText().CStr() == english, std::string(locale) == "en")
            << hint->GetText().CStr();
        EXPECT_EQ(DrawnTextCheck::Faults(ui, locale), std::vector<std::string>{});
        ui.DeinitViews();
    }
    Localizer::SetLocale("en");
    VantorelleScreens::Unregister();
    ControllerAssignment::Get().Reset();
    ResetButtonMaps();
}

}  // namespace
