// Character select in the real game, left the way players expect: from the title into arcade's
// character select, Escape steps back one step at a time (a picked fighter back to the cursor,
// the cursor back to the team size) and from the team size leaves for the main menu; the screen's
// key line names the back key all along. The button configuration opened there with Start is
// left with Escape back to the same step of character select.

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "platform/PlatformTestApi.h"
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
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/CharSelectStates.h"
#include "ui/views/UIOptionsHandler.h"

namespace {

constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kUp = 38;
constexpr int kLeft = 37;
constexpr int kJab = 65;  // player 1's light punch

class CharSelectRoad {
public:
    explicit CharSelectRoad(FakeFrameClock* clock) : road(clock, 12) {}

    // From start-up into arcade's character select, at its team size step.
    void ToArcadeSelect() {
        scene = GameState::pScene;
        road.ToMainMenu();
        ASSERT_TRUE(road.OnStack("MainMenu")) << road.Stack();
        road.Press(kReturn, 30);
        road.Press(kUp);
        road.Press(kUp);
        road.Press(kReturn, 30);
        ASSERT_TRUE(
            road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 120))
            << road.Stack() << " state " << scene->mSceneState;
        ASSERT_TRUE(road.FramesUntil([&] { return State() == CS_TEAM_SIZE; }, 300))
            << "state " << State();
        road.Frames(30);
    }
    int State() const { return Member(0); }
    int Member(int member) const { return scene->mCharSelect.GetInfo(0, member)->mState; }
    // The key line's text as the screen draws it, "" when it is not there.
    std::string KeyLine() {
        Dodov::Scene* ui = road.UI().GetActiveScene("Charselect.gbs");
        Dodov::View* view = ui != nullptr ? ui->GetView("CharSelectFighters") : nullptr;
        const auto* label = view != nullptr
                                ? dynamic_cast<const Dodov::Label*>(view->GetControl("KeyLine"))
                                : nullptr;
        return label != nullptr ? label->GetText().CStr() : "";
    }

    GameRoad road;
    Scene* scene = nullptr;
};

}  // namespace

TEST(CharSelectRoadGL, EscapeStepsBackToTheTeamSizeAndThenToTheMainMenu) {
    TempDir user;
    ScopedEnv userData("XDG_DATA_HOME", user.path().c_str());
    OwnSaves saves(user.path());
    thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    FakeFrameClock clock;
    ASSERT_TRUE(GameState::Init(""));
    CharSelectRoad c(&clock);
    ASSERT_NO_FATAL_FAILURE(c.ToArcadeSelect());
    EXPECT_NE(c.KeyLine().find("Esc: back"), std::string::npos) << c.KeyLine();
    WritePng(TestOutputPath("charselect-teamsize-keys"), ReadWindowPixels(0, 0, 1280, 720));

    // A team of two (the size starts there): the first member's cursor.
    c.road.Press(kJab);
    ASSERT_EQ(c.State(), SLOT_PICK_FIGHTER);
    c.road.Frames(30);
    EXPECT_NE(c.KeyLine().find("Esc: back"), std::string::npos) << c.KeyLine();
    WritePng(TestOutputPath("charselect-cursor-keys"), ReadWindowPixels(0, 0, 1280, 720));
    // The first member is picked through its steps; the second member's cursor comes up.
    for (int press = 0; press < 8 && c.State() != SLOT_DONE; ++press) {
        c.road.Press(kJab);
    }
    ASSERT_EQ(c.State(), SLOT_DONE);
    ASSERT_EQ(c.Member(1), SLOT_PICK_FIGHTER);
    // Escape gives the second member's cursor up and reopens the first member's choice.
    c.road.Press(kEscape);
    EXPECT_NE(c.Member(1), SLOT_PICK_FIGHTER);
    EXPECT_NE(c.State(), SLOT_DONE);
    // Step by step back to the team size, without leaving the screen.
    for (int press = 0; press < 8 && c.State() != SLOT_TEAM_SIZE; ++press) {
        c.road.Press(kEscape);
        ASSERT_EQ(c.scene->mSceneState, Scene::SCENE_CHAR_SELECT) << "after " << press;
    }
    EXPECT_EQ(c.State(), SLOT_TEAM_SIZE);
    EXPECT_EQ(c.scene->mSceneState, Scene::SCENE_CHAR_SELECT);

    // At the team size Escape leaves for the main menu.
    c.road.Press(kEscape);
    ASSERT_TRUE(
        c.road.FramesUntil([&] { return c.scene->mSceneState == Scene::SCENE_MAIN_MENU; }, 300))
        << c.road.Stack() << " state " << c.scene->mSceneState;
    ASSERT_TRUE(c.road.FramesUntilOnStack("MainMenu", 300)) << c.road.Stack();
    c.road.Frames(60);
    WritePng(TestOutputPath("charselect-escape-mainmenu"), ReadWindowPixels(0, 0, 1280, 720));
    GameState::ShutdownRequest = false;
    GameState::DeInit();
}

TEST(CharSelectRoadGL, TheButtonConfigurationOpenedWithStartIsLeftWithEscape) {
    TempDir user;
    ScopedEnv userData("XDG_DATA_HOME", user.path().c_str());
    OwnSaves saves(user.path());
    thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    FakeFrameClock clock;
    ASSERT_TRUE(GameState::Init(""));
    CharSelectRoad c(&clock);
    ASSERT_NO_FATAL_FAILURE(c.ToArcadeSelect());

    c.road.Press(kReturn, 2);
    ASSERT_TRUE(c.road.FramesUntilOnStack("ButtonConfig", 60)) << c.road.Stack();
    auto* screen = dynamic_cast<UIOptionsHandler*>(c.road.UI().GetActiveView("ButtonConfig"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(c.road.FramesUntil([&] { return screen->Engine().Menus().at(0).Ready; }, 90));
    c.road.Frames(20);
    EXPECT_FALSE(screen->Capture().Menu(0).ConfigAllRunning);
    WritePng(TestOutputPath("charselect-buttonconfig"), ReadWindowPixels(0, 0, 1280, 720));

    c.road.Press(kEscape);
    ASSERT_TRUE(c.road.FramesUntil([&] { return !c.road.OnStack("ButtonConfig"); }, 120))
        << c.road.Stack();
    c.road.Frames(20);
    EXPECT_EQ(c.scene->mSceneState, Scene::SCENE_CHAR_SELECT);
    EXPECT_EQ(c.State(), SLOT_TEAM_SIZE);
    WritePng(TestOutputPath("charselect-after-buttonconfig"), ReadWindowPixels(0, 0, 1280, 720));

    // Opened again: Return saves and leaves, as its key line says; no sequence starts, and the
    // screen does not open once more on the same press.
    c.road.Press(kReturn, 2);
    ASSERT_TRUE(c.road.FramesUntilOnStack("ButtonConfig", 60)) << c.road.Stack();
    screen = dynamic_cast<UIOptionsHandler*>(c.road.UI().GetActiveView("ButtonConfig"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(c.road.FramesUntil([&] { return screen->Engine().Menus().at(0).Ready; }, 90));
    c.road.Frames(20);
    c.road.Press(kReturn);
    ASSERT_TRUE(c.road.FramesUntil([&] { return !c.road.OnStack("ButtonConfig"); }, 120))
        << c.road.Stack();
    c.road.Frames(60);
    EXPECT_FALSE(c.road.OnStack("ButtonConfig")) << c.road.Stack();
    EXPECT_EQ(c.State(), SLOT_TEAM_SIZE);
    GameState::ShutdownRequest = false;
    GameState::DeInit();
}
