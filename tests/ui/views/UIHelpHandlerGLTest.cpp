// The how-to-play page on a real context with the game's built "Help.gbs", font and texts: it
// opens from the view table over the overlay, shows its localised labels on its panel, waits for
// the keys to be released, and a press of an attack button closes it. Checked by pixels.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

TEST(UIHelpHandlerGL, ThePageShowsItsTextsAndAnAttackButtonClosesIt) {
    GLTestContext context(1280, 720, BuiltPackages({"ui-win"}));
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        VantorelleUI ui;
        ui.Init(nullptr);
        ui.AddView("Global");
        ui.AddView("HelpScreen");
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        for (int b = 0; b < ZInput::kNumButtons; ++b) {
            inputs[0].SetButton(b, 4);
            inputs[1].SetButton(b, 4);
        }
        for (int i = 0; i < 20; ++i) {
            ui.Update(inputs, true);
        }
        ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global Help ");
        const CapturedPixels page = DrawUi(&ui);
        WritePng(TestOutputPath("title-help"), page);
        // The gold title over the panel, white control names and blue key names below it.
        EXPECT_GT(CountColour(page, 140, 60, 1140, 120, 0xE0C040u), 50);
        EXPECT_GT(CountColour(page, 200, 250, 500, 500, 0xFFFFFFu), 300);
        EXPECT_GT(CountColour(page, 520, 250, 1100, 500, 0xB0C8E8u), 300);

        // Player 2's button does nothing; player 1's light kick closes the page.
        inputs[1].SetButton(ZInput::kShort, 0);
        ui.Update(inputs, true);
        inputs[1].SetButton(ZInput::kShort, 4);
        ui.Update(inputs, true);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Help ");
        inputs[0].SetButton(ZInput::kShort, 0);
        ui.Update(inputs, true);
        inputs[0].SetButton(ZInput::kShort, 4);
        for (int i = 0; i < 20; ++i) {
            ui.Update(inputs, true);
        }
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

}  // namespace
