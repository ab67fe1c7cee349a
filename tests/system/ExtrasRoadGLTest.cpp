// The road from the title to the main menu's extras, in the real game on the test's X display
// with key presses through the input manager: the gallery opens from the extras sub-screen,
// shows its grid and gives the menu back when left; the credits open from the same sub-screen,
// roll their first page and give the menu back on the Select key; both are left with Escape too.
// Wispeth's tale, the extras' chapter, runs as a story: its cutscene plays and the main menu
// comes back when it ends, or at once on Escape.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Scene/Scene.h"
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
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIGalleryHandler.h"
#include "ui/views/UIGalleryPrivate.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kDown = 40;
constexpr int kUp = 38;
constexpr int kMediumKick = 'X';
constexpr int kSelectKey = 'F';
constexpr int kLightPunch = 'A';
constexpr int kEscape = 27;

// Pixels near a colour (text edges are blended with what lies below).
int Near(const CapturedPixels& frame, int x0, int y0, int x1, int y1, uint32_t rgb) {
    return CountNear(frame, x0, y0, x1, y1, rgb, 24);
}

// From the title to the extras sub-screen, its cursor on its first entry moved `down` times.
void ToExtras(GameRoad& road, int down) {
    UIMainMenuHandler* menu = road.Menu();
    ASSERT_NE(menu, nullptr);
    road.ToCarouselEntry("ACT_EXTRAS_SUB");
    ASSERT_EQ(menu->Carousel().Active().action, "ACT_EXTRAS_SUB");
    // A menu given back by a screen of the sub-screen opens on that sub-screen again.
    if (menu->MenuMode() == 0) {
        road.Press(kReturn);
        road.Frames(60);
    }
    ASSERT_EQ(menu->MenuMode(), 1);
    for (int i = 0; i < down; ++i) {
        road.Press(kDown);
        road.Frames(20);
    }
}

// From the title to the extras sub-screen, its cursor on the entry of `keyword` (the sub-screen
// keeps the cursor where a screen it opened was left).
void ToExtrasEntry(GameRoad& road, const std::string& keyword) {
    ASSERT_NO_FATAL_FAILURE(ToExtras(road, 0));
    for (int i = 0; i < 4 && road.Menu()->Subscreen().Selected() != nullptr &&
                    road.Menu()->Subscreen().Selected()->keyword != keyword;
         ++i) {
        road.Press(kUp);
        road.Frames(20);
    }
    ASSERT_NE(road.Menu()->Subscreen().Selected(), nullptr);
    ASSERT_EQ(road.Menu()->Subscreen().Selected()->keyword, keyword);
}

// The text the main menu's carousel slot shows now.
std::string CarouselText(GameRoad* road, int slot) {
    Dodov::Scene* scene = road->UI().GetActiveScene("Main.gbs");
    Dodov::View* view = scene != nullptr ? scene->GetView("MainMenu_New") : nullptr;
    const auto* label = view != nullptr ? dynamic_cast<const Dodov::Label*>(view->GetControl(
                                              ("MenuItem" + std::to_string(slot)).c_str()))
                                        : nullptr;
    return label != nullptr ? label->GetText().CStr() : "<no label>";
}

TEST(ExtrasRoadGL, TitleToTheGalleryAndToTheCredits) {
    RoadGame game;
    ASSERT_TRUE(game.Start());
    GameRoad road(game.Clock());

    // Start-up credits, attract mode and title, each cut by a press.
    road.Frames(3);
    ASSERT_TRUE(road.FramesUntilOnStack("ESRB", 10)) << road.Stack();
    road.Frames(150);
    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("shot1", 300)) << road.Stack();
    road.Frames(60);
    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("Splash_2ND", 20)) << road.Stack();
    road.Frames(40);
    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("MainMenu", 10)) << road.Stack();
    road.Frames(90);

    // Extras, then its first entry: the gallery.
    ToExtras(road, 0);
    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("ArtGallery", 10)) << road.Stack();
    auto* gallery = dynamic_cast<UIGalleryHandler*>(road.UI().GetActiveView("ArtGallery"));
    ASSERT_NE(gallery, nullptr);
    road.Frames(120);
    ASSERT_TRUE(road.FramesUntil([gallery] { return gallery->Private().mGridReady; }, 600));
    EXPECT_EQ(gallery->Private().mMainTag, "GalleryFighters");
    EXPECT_EQ(gallery->Private().grid.Size(), 12);
    const CapturedPixels grid = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("gallery-game"), grid);
    // The scene's own textures and font beside the menu's: the caption, a frame, the poster wall.
    EXPECT_GT(Near(grid, 540, 70, 740, 115, 0xE0C040u), 50);
    EXPECT_GT(Near(grid, 950, 130, 1134, 140, 0xE8E4DCu), 500);
    EXPECT_GT(Near(grid, 40, 280, 110, 440, 0x8A2A2Au), 500);

    // Medium kick leaves through the posters; the menu comes back with its carousel labelled
    // behind the extras sub-screen.
    road.Press(kMediumKick);
    road.Frames(90);
    EXPECT_EQ(road.Stack().find("ArtGallery"), std::string::npos) << road.Stack();
    ASSERT_NE(road.Menu(), nullptr);
    EXPECT_EQ(GameState::pScene->mSceneState, Scene::SCENE_MAIN_MENU);
    road.Frames(90);
    EXPECT_EQ(CarouselText(&road, MainMenuCarousel::kActiveSlot), "Extras");
    EXPECT_EQ(CarouselText(&road, MainMenuCarousel::kActiveSlot + 1), "Single Player");
    WritePng(TestOutputPath("px-mainmenu-after-gallery"), ReadWindowPixels(0, 0, 1280, 720));

    // Extras again, its second entry: the credits.
    ToExtras(road, 1);
    ASSERT_NE(road.Menu()->Subscreen().Selected(), nullptr);
    EXPECT_EQ(road.Menu()->Subscreen().Selected()->keyword, "ACT_CREDITSNORMAL");
    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("Credits", 10)) << road.Stack();
    road.Frames(90);
    const CapturedPixels credits = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("credits-game"), credits);
    EXPECT_GT(Near(credits, 140, 0, 1140, 720, 0xFFFFFFu), 300);
    road.Press(kSelectKey);
    road.Frames(60);
    EXPECT_EQ(road.Stack().find("Credits"), std::string::npos) << road.Stack();
    ASSERT_NE(road.Menu(), nullptr);
    EXPECT_EQ(GameState::pScene->mSceneState, Scene::SCENE_MAIN_MENU);

    // Its third entry: the contributors, whose pages show their lines too.
    ToExtras(road, 0);
    for (int i = 0; i < 4 && road.Menu()->Subscreen().Selected() != nullptr &&
                    road.Menu()->Subscreen().Selected()->keyword != "ACT_CREDITSCONT";
         ++i) {
        road.Press(kDown);
        road.Frames(20);
    }
    ASSERT_NE(road.Menu()->Subscreen().Selected(), nullptr);
    EXPECT_EQ(road.Menu()->Subscreen().Selected()->keyword, "ACT_CREDITSCONT");
    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("Credits", 10)) << road.Stack();
    road.Frames(90);
    const CapturedPixels intro = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("credits-contributors"), intro);
    EXPECT_GT(Near(intro, 140, 0, 1140, 720, 0xFFFFFFu), 300);
    // Light kick held runs the scroll on to the page of names and tools.
    GameState::pInput->OnKeyDown('Z', false);
    road.Frames(25);
    GameState::pInput->OnKeyUp('Z', false);
    road.Frames(90);
    const CapturedPixels names = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("credits-contributors-tools"), names);
    EXPECT_GT(Near(names, 140, 0, 1140, 720, 0xFFFFFFu), 300);
    road.Press(kSelectKey);
    road.Frames(60);
    EXPECT_EQ(road.Stack().find("Credits"), std::string::npos) << road.Stack();

    // A keyboard player's way: the gallery again, A opens the first picture, Escape goes back
    // to the grid and Escape again gives the menu back.
    ASSERT_NO_FATAL_FAILURE(ToExtrasEntry(road, "ACT_EXTRAS_GALLERY"));
    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("ArtGallery", 10)) << road.Stack();
    gallery = dynamic_cast<UIGalleryHandler*>(road.UI().GetActiveView("ArtGallery"));
    ASSERT_NE(gallery, nullptr);
    road.Frames(120);
    ASSERT_TRUE(road.FramesUntil([gallery] { return gallery->Private().mGridReady; }, 600));
    WritePng(TestOutputPath("extras-gallery-keys"), ReadWindowPixels(0, 0, 1280, 720));
    road.Press(kLightPunch);
    road.Frames(60);
    EXPECT_EQ(gallery->Private().mMode, 2);
    WritePng(TestOutputPath("extras-gallery-viewer-keys"), ReadWindowPixels(0, 0, 1280, 720));
    road.Press(kEscape);
    road.Frames(60);
    EXPECT_EQ(gallery->Private().mMode, 1);
    EXPECT_TRUE(gallery->Private().mGridReady);
    road.Press(kEscape);
    road.Frames(90);
    EXPECT_EQ(road.Stack().find("ArtGallery"), std::string::npos) << road.Stack();
    ASSERT_NE(road.Menu(), nullptr);
    EXPECT_EQ(GameState::pScene->mSceneState, Scene::SCENE_MAIN_MENU);
    WritePng(TestOutputPath("extras-gallery-escaped"), ReadWindowPixels(0, 0, 1280, 720));

    // The credits again, their keys under the roll, left with Escape.
    ASSERT_NO_FATAL_FAILURE(ToExtrasEntry(road, "ACT_CREDITSNORMAL"));
    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("Credits", 10)) << road.Stack();
    road.Frames(90);
    WritePng(TestOutputPath("extras-credits-keys"), ReadWindowPixels(0, 0, 1280, 720));
    road.Press(kEscape);
    road.Frames(60);
    EXPECT_EQ(road.Stack().find("Credits"), std::string::npos) << road.Stack();
    ASSERT_NE(road.Menu(), nullptr);
    EXPECT_EQ(GameState::pScene->mSceneState, Scene::SCENE_MAIN_MENU);
    game.Stop();
}

// From the main menu into Wispeth's tale, the extras' chapter, until its cutscene is up.
void ToWispethsTale(GameRoad& road) {
    road.ToMainMenu();
    ToExtras(road, 3);
    ASSERT_NE(road.Menu()->Subscreen().Selected(), nullptr);
    EXPECT_EQ(road.Menu()->Subscreen().Selected()->keyword, "ACT_EXTRAS_WISPETH");
    road.Press(kReturn);
    ASSERT_TRUE(road.FramesUntilOnStack("CutsceneGeneral2013", 600)) << road.Stack();
}

// The game on its own user folder for the tale's runs.
class TaleGame {
public:
    TaleGame() { thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures()); }
    TempDir user;
    ScopedEnv userData{"XDG_DATA_HOME", user.path().c_str()};
    OwnSaves saves{user.path()};
    FakeFrameClock clock;
};

TEST(ExtrasRoadGL, WispethsTaleRunsAsAStoryCutsceneAndGivesTheMenuBack) {
    TaleGame tale;
    ASSERT_TRUE(GameState::Init(""));
    GameRoad road(&tale.clock);
    ASSERT_NO_FATAL_FAILURE(ToWispethsTale(road));
    Scene* scene = GameState::pScene;
    EXPECT_EQ(scene->mFightType, Scene::FIGHT_TYPE_STORY);
    EXPECT_EQ(scene->GetStoryModeNextCharacter(), "Wispeth");
    EXPECT_EQ(scene->GetStoryModeNextCharacterTimeline(), 1);
    ASSERT_NE(scene->mStoryRuns.Helper(), nullptr);
    EXPECT_EQ(scene->mStoryRuns.Helper()->GetCurrentTimeline(), "Wispeth");
    EXPECT_EQ(scene->mStoryRuns.Helper()->GetCurrentSceneFile(), "story/wispeth_tale.txt");
    EXPECT_EQ(road.Stack().find("Global Global"), std::string::npos);
    road.Frames(120);
    WritePng(TestOutputPath("s2-extras-wispeth"), ReadWindowPixels(0, 0, 1280, 720));
    // Each press moves the tale on; its end gives the main menu back.
    for (int i = 0; i < 40 && scene->mSceneState != Scene::SCENE_MAIN_MENU; ++i) {
        road.Press(kReturn);
        road.Frames(40);
    }
    ASSERT_TRUE(road.FramesUntil(
        [&] { return scene->mSceneState == Scene::SCENE_MAIN_MENU && road.Menu() != nullptr; },
        600))
        << road.Stack() << " state " << scene->mSceneState;
    GameState::DeInit();
}

// Escape leaves the tale at once, and the main menu comes back.
TEST(ExtrasRoadGL, WispethsTaleIsLeftWithEscape) {
    TaleGame tale;
    ASSERT_TRUE(GameState::Init(""));
    GameRoad road(&tale.clock);
    ASSERT_NO_FATAL_FAILURE(ToWispethsTale(road));
    Scene* scene = GameState::pScene;
    road.Frames(120);
    WritePng(TestOutputPath("extras-wispeth-keys"), ReadWindowPixels(0, 0, 1280, 720));
    road.Press(kEscape);
    ASSERT_TRUE(road.FramesUntil(
        [&] { return scene->mSceneState == Scene::SCENE_MAIN_MENU && road.Menu() != nullptr; },
        600))
        << road.Stack() << " state " << scene->mSceneState;
    EXPECT_EQ(road.Stack().find("CutsceneGeneral2013"), std::string::npos) << road.Stack();
    road.Frames(60);
    WritePng(TestOutputPath("extras-wispeth-escaped"), ReadWindowPixels(0, 0, 1280, 720));
    GameState::DeInit();
}

}  // namespace
