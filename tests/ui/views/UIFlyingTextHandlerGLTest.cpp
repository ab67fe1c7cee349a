// The overlay "Global" on a real context with the game's own sample UI scene and text table: a UI
// manager without a game scene starts it from the game's view table, a staying banner requested
// through the manager slides in over the frame, and hiding it clears the frame again. Checked by
// pixels.
#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "qz/gl.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/OffscreenFrame.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

std::string BuiltContent(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadBuiltFile("ui-win", path, &bytes)) << path;
    return bytes;
}

TEST(UIFlyingTextHandlerGL, ABannerShownThroughTheManagerAppearsOverTheFrame) {
    GLTestContext context(
        1280, 720,
        {{"temp/UI/Win/FlyingText.gbs", BuiltContent("temp/UI/Win/FlyingText.gbs")},
         {"localization/en_loc.json", BuiltContent("localization/en_loc.json")},
         {"temp/UI/Win/Fonts/Menu_0.dds", BuiltContent("temp/UI/Win/Fonts/Menu_0.dds")}});
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        // A screen needs no game scene: the manager answers as a game without one.
        VantorelleUI ui;
        ui.Init(nullptr);
        ui.AddView("Global");
        ASSERT_NE(ui.GetActiveView("Global"), nullptr);
        ASSERT_NE(ui.GetActiveScene("FlyingText.gbs"), nullptr);

        OffscreenFrame frame;
        ZInput inputs[2];
        ui.Update(inputs, true);
        const CapturedPixels before = frame.Draw(&ui);
        EXPECT_EQ(before.RGB(640, 340), 0x000000u);

        // Asked every frame, as the rollback wait does; the band slides in over 12 frames.
        for (int i = 0; i < 20; ++i) {
            ui.ShowStayBanner("WAITING_FOR_OPPONENT", false, true);
            ui.Update(inputs, true);
        }
        EXPECT_TRUE(ui.DrawGlobalOnly());
        const CapturedPixels shown = frame.Draw(&ui);
        WritePng(TestOutputPath("UIFlyingTextHandlerGL_banner"), shown);
        // The band's colour (0x102030 at three quarters over black) across the frame beside the
        // text, nothing above or below it, and the localised text in white across its middle.
        for (const int x : {20, 1260}) {
            const uint32_t rgb = shown.RGB(x, 340);
            EXPECT_NEAR(static_cast<int>((rgb >> 16) & 0xFF), 0x0C, 2) << x;
            EXPECT_NEAR(static_cast<int>((rgb >> 8) & 0xFF), 0x18, 2) << x;
            EXPECT_NEAR(static_cast<int>(rgb & 0xFF), 0x24, 2) << x;
        }
        EXPECT_EQ(shown.RGB(640, 250), 0x000000u);
        EXPECT_EQ(shown.RGB(640, 420), 0x000000u);
        int textLeft = 1280;
        int textRight = -1;
        for (int y = 300; y < 380; ++y) {
            for (int x = 0; x < 1280; ++x) {
                if (shown.RGB(x, y) == 0xFFFFFFu) {
                    textLeft = std::min(textLeft, x);
                    textRight = std::max(textRight, x);
                }
            }
        }
        // "Waiting for your opponent..." at 24 pixels is a few hundred pixels wide, centred.
        EXPECT_GT(textRight - textLeft, 150);
        EXPECT_NEAR((textLeft + textRight) / 2, 640, 20);

        ui.HideStayBanner();
        for (int i = 0; i < 20; ++i) {
            ui.Update(inputs, true);
        }
        EXPECT_FALSE(ui.DrawGlobalOnly());
        EXPECT_EQ(frame.Draw(&ui).RGB(640, 340), 0x000000u);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

}  // namespace
