// The art gallery's music menu in the real game, from the title with key presses through the
// input manager: Start over the gallery's grid opens the menu "ArtGalleryBGM"; a row chosen
// there plays its track at once (the gallery's track names and the music loaded), and Back
// closes the menu and gives the grid back.

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/impl/SoundGlobals.h"
#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/PermissionMgr.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/OwnSaves.h"
#include "tests/system/RoadGame.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIGalleryHandler.h"
#include "ui/views/UIGalleryPrivate.h"
#include "ui/views/UIMainMenuHandler.h"

namespace {

constexpr int kReturn = 13;  // also the keyboard's Start
constexpr int kDown = 40;
constexpr int kEscape = 27;
constexpr int kLightPunch = 'A';

TEST(GalleryMusicRoadGL, StartOpensTheMusicMenuAndAChosenTrackPlays) {
    RoadGame game;
    ASSERT_TRUE(game.Start());
    {
        GameRoad road(game.Clock(), 2);
        road.ToMainMenu();
        ASSERT_TRUE(road.ToCarouselEntry("ACT_EXTRAS_SUB"));
        road.Press(kReturn);
        road.Frames(60);
        ASSERT_EQ(road.Menu()->Subscreen().Selected()->keyword, "ACT_EXTRAS_GALLERY");
        road.Press(kReturn);
        ASSERT_TRUE(road.FramesUntilOnStack("ArtGallery", 10)) << road.Stack();
        auto* gallery = dynamic_cast<UIGalleryHandler*>(road.UI().GetActiveView("ArtGallery"));
        ASSERT_NE(gallery, nullptr);
        ASSERT_TRUE(road.FramesUntil([&] { return gallery->Private().mGridReady; }, 300));
        road.Frames(30);

        // Start: the music menu over the grid, which waits for it.
        road.Press(kReturn);
        ASSERT_TRUE(road.FramesUntilOnStack("ArtGalleryBGM", 30)) << road.Stack();
        road.Frames(60);
        EXPECT_TRUE(gallery->Private().mInputLocked);
        // The fifth row: the tutorials' track, which starts straight in its loop.
        for (int i = 0; i < 4; ++i) {
            road.Hold(kDown);
            road.Frames(8);
        }
        road.Press(kLightPunch);
        road.Frames(10);
        WritePng(TestOutputPath("gallery-bgm"), ReadWindowPixels(0, 0, 1280, 720));
        EXPECT_EQ(gallery->Private().mMusicIntro, "blankmusic");
        EXPECT_EQ(gallery->Private().mMusicLoop, "qz02_dnb_loop");
        EXPECT_EQ(sound_globals::gCurrentMusicStartName, "temp/music/blankmusic");
        EXPECT_EQ(sound_globals::gCurrentMusicLoopName, "temp/music/qz02_dnb_loop");
        EXPECT_NE(sound_globals::gMusicLoopWAV, nullptr);
        EXPECT_TRUE(road.OnStack("ArtGalleryBGM")) << "a choice plays; the menu stays";

        // Back closes the menu; the grid takes input again.
        road.Press(kEscape);
        ASSERT_TRUE(road.FramesUntil([&] { return !road.OnStack("ArtGalleryBGM"); }, 120))
            << road.Stack();
        ASSERT_TRUE(road.FramesUntil([&] { return !gallery->Private().mInputLocked; }, 60));
        EXPECT_TRUE(road.OnStack("ArtGallery")) << road.Stack();
    }
    GameState::ShutdownRequest = false;
    game.Stop();
}

}  // namespace
