// The game's own start-up on the test's X display: GameState::Init mounts the build's signed sample
// packages and brings up the scene, the frame loop's first frames put up the overlay "Global"
// with its UI scene from the packages, and a staying banner asked of the UI manager (as the
// rollback wait does) reaches the presented frame. Checked by the window's pixels; the frames run
// on a fake clock, so pacing never skips one.

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/PermissionMgr.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

void RunFrames(FakeFrameClock* clock, int frames, VantorelleUI* bannerTo = nullptr) {
    for (int i = 0; i < frames; ++i) {
        if (bannerTo != nullptr) {
            bannerTo->ShowStayBanner("WAITING_FOR_OPPONENT", false, true);
        }
        clock->AdvanceMs(16.0);
        GameState::FrameUpdate();
    }
}

TEST(GameStateGL, BootPutsUpTheOverlayAndItsBannerReachesTheScreen) {
    TempDir user;
    ScopedEnv userData("XDG_DATA_HOME", user.path().c_str());
    thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    FakeFrameClock clock;
    ASSERT_TRUE(GameState::Init(""));
    ASSERT_NE(GameState::pScene, nullptr);
    // The scene plays the computer opponent through the driver's one controller.
    ASSERT_NE(GameState::pAI, nullptr);
    EXPECT_EQ(GameState::pScene->mComputer.GetAIController(), GameState::pAI);
    VantorelleUI& ui = GameState::pScene->mUI;
    // This test looks at the overlay alone: the start-up screen, whose pictures would cover the
    // banner's rows, creates nothing (the title road has a test of its own).
    UIViewTable::Row none;
    none.create = [](const UIScreenContext&, Dodov::View*) { return std::unique_ptr<UIHandler>(); };
    UIViewTable::Game().Register("Startup", none);
    // Nothing is on the UI stack until the scene leaves its install state.
    EXPECT_EQ(ui.NumHandlers(), 0u);

    RunFrames(&clock, 3);
    EXPECT_EQ(GameState::pScene->mSceneState, Scene::SCENE_SPLASH);
    // The overlay alone (the start-up screen is left out of the view table, above).
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
    ASSERT_NE(ui.GetActiveScene("FlyingText.gbs"), nullptr);
    const CapturedPixels before = ReadWindowPixels(0, 0, 1280, 720);
    EXPECT_EQ(before.RGB(640, 340), 0x000000u);

    // The band slides in over 12 frames.
    RunFrames(&clock, 20, &ui);
    EXPECT_TRUE(ui.DrawGlobalOnly());
    const CapturedPixels shown = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("GameStateGL_boot_banner"), shown);
    // The band across the frame beside the text, nothing above or below it, and the localised
    // text in white across its middle.
    for (const int x : {20, 1260}) {
        EXPECT_NE(shown.RGB(x, 340), 0x000000u) << x;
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
    EXPECT_GT(textRight - textLeft, 150);
    EXPECT_NEAR((textLeft + textRight) / 2, 640, 20);

    ui.HideStayBanner();
    RunFrames(&clock, 20);
    EXPECT_FALSE(ui.DrawGlobalOnly());
    EXPECT_EQ(ReadWindowPixels(0, 0, 1280, 720).RGB(640, 340), 0x000000u);

    GameState::DeInit();
    EXPECT_EQ(GameState::pScene, nullptr);
}

}  // namespace
