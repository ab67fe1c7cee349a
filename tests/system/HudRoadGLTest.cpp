// The road from the title into a fight and its HUD, in the real game on the test's X display:
// GameState::Init with the build's signed packages, frames on a fake clock and key presses
// through the input manager. Player 1 leaves the title, opens the single-player menu, chooses
// arcade, takes one fighter and a random stage against the computer; the fight's HUD comes up
// with it, and the frame shows both life bars and the timer. Then the computer's fighter is made
// to take three hits (its combo count as the hit pass raises it) and to lose its life: the
// real scene's round end brings the counter, the knock-out card and the round-result banner.
// The frames are kept as pictures.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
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
#include "ui/runtime/Control.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/HudComboCounter.h"
#include "ui/views/UIHudHandler.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kUp = 38;
constexpr int kLeft = 37;
constexpr int kJab = 65;  // player 1's light punch

// The main colour of the life bar's picture while its team is untouched (the perfect bar).
constexpr uint32_t kPerfectBar = 0x50C8FF;
// Colour 2 of Brasca's first palette (data/content/characters/Brasca.chr.in).
constexpr uint32_t kBrascaTopColour1 = 0xC03020;

}  // namespace

TEST(HudRoadGL, FromTheTitleIntoAnArcadeFightWithItsHud) {
    RoadGame game;
    ASSERT_TRUE(game.Start());
    GameRoad road(game.Clock(), 12);
    Scene* scene = GameState::pScene;

    // Start-up, attract mode and title, each left with a press.
    ASSERT_TRUE(road.FramesUntil(
        [&] { return road.Playing("FrontCredits.gbs", "Credits_PELD", "Credits"); }, 200));
    road.Frames(60);
    road.Press(kReturn, 0);
    ASSERT_TRUE(road.FramesUntil([&] { return road.OnStack("shot1"); }, 200)) << road.Stack();
    road.Frames(60);
    road.Press(kReturn, 0);
    ASSERT_TRUE(road.FramesUntil([&] { return road.OnStack("Splash_2ND"); }, 10)) << road.Stack();
    road.Frames(40);
    road.Press(kReturn, 0);
    ASSERT_TRUE(road.FramesUntil([&] { return road.OnStack("MainMenu"); }, 5)) << road.Stack();
    road.Frames(90);

    // The carousel opens on single player; arcade is two entries above the default.
    road.Press(kReturn, 30);
    road.Press(kUp);
    road.Press(kUp);
    road.Press(kReturn, 30);
    ASSERT_TRUE(
        road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 120))
        << road.Stack() << " state " << scene->mSceneState;
    EXPECT_EQ(scene->mFightType, Scene::FIGHT_TYPE_ARCADE);
    road.Frames(30);

    // A team of one, Brasca, then a random stage. The hovered fighter stands on its pedestal.
    road.Press(kLeft);
    road.Press(kJab);
    road.Press(kLeft);
    road.Frames(20);
    const CapturedPixels select = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("charselect-pedestals"), select);
    // Brasca stands on player 1's pedestal in its first palette (its red top).
    int redTop = 0;
    for (int y = 450; y < 720; ++y) {
        for (int x = 0; x < 640; ++x) {
            redTop += select.RGB(x, y) == kBrascaTopColour1 ? 1 : 0;
        }
    }
    EXPECT_GT(redTop, 100);
    road.Press(kJab);
    road.Press(kJab);
    ASSERT_TRUE(road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 600))
        << road.Stack() << " state " << scene->mSceneState;

    // The HUD screen comes with the fight and is ready once its view has come in.
    ASSERT_TRUE(road.FramesUntil(
        [&] {
            auto* hud = dynamic_cast<UIHudHandler*>(road.UI().GetActiveView("HUD"));
            return hud != nullptr && hud->IsHudReady();
        },
        300))
        << road.Stack();
    EXPECT_EQ(scene->mHud.facts.members[0].name, "brasca");
    EXPECT_TRUE(scene->mHud.facts.members[3].present);
    ASSERT_TRUE(road.FramesUntil([&] { return scene->mFight.mMatchState >= 7; }, 900));
    road.Frames(30);

    const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("hud-fight"), frame);
    Dodov::View* view = road.UI().GetActiveScene("InGame.gbs")->GetView("HUD");
    ASSERT_NE(view, nullptr);
    // Both point bars are full and, no one hit yet, show the perfect bar in their middles.
    for (const char* bar : {"P1_F1_energybar", "P2_F1_energybar"}) {
        const Dodov::Control* c = view->GetControl(bar);
        ASSERT_NE(c, nullptr);
        const VectorMath::Vector2 at = c->GetAbsolutePosition();
        const VectorMath::Vector2 size = c->GetSize();
        const int x = static_cast<int>(at.x + size.x / 2);
        const int y = static_cast<int>(at.y + size.y / 2);
        EXPECT_EQ(frame.RGB(x, y), kPerfectBar) << bar << " " << std::hex << frame.RGB(x, y);
        EXPECT_GT(size.x, 400.0f) << bar;
    }

    // Three hits on the computer's point: player 1's counter shows 3.
    auto* hud = dynamic_cast<UIHudHandler*>(road.UI().GetActiveView("HUD"));
    ASSERT_NE(hud, nullptr);
    ZSprite* victim = scene->GetCharacter(3);
    ASSERT_NE(victim, nullptr);
    for (int hits = 1; hits <= 3; ++hits) {
        victim->mComboHits = hits;
        road.Frames(1);
    }
    EXPECT_EQ(hud->Combo(0).Shown()[HudComboCounter::kOnes], 3);
    WritePng(TestOutputPath("hud-fight-combo"), ReadWindowPixels(0, 0, 1280, 720));

    // Knocked out: the round ends by knock-out, the card sweeps, the banner names the win.
    Dodov::View* combo = road.UI().GetActiveScene("InGame.gbs")->GetView("HUD_Combo");
    const unsigned comboControls = combo->GetNumControls();
    // Arcade fights by downs: at match point a knock-out ends the round at once.
    scene->mFight.mRoundsWon[0] = scene->mRoundsToWin - 1;
    victim->SetSlot(FighterSlots::LIFEBAR, 0.0f);
    ASSERT_TRUE(road.FramesUntil([&] { return scene->mFight.mRoundResult == 4; }, 600))
        << "result " << scene->mFight.mRoundResult << " life "
        << victim->Slot(FighterSlots::LIFEBAR) << " state " << scene->mFight.mMatchState;
    road.Frames(5);
    EXPECT_EQ(combo->GetNumControls(), comboControls + 1);  // the knock-out card
    WritePng(TestOutputPath("hud-fight-ko-card"), ReadWindowPixels(0, 0, 1280, 720));
    Dodov::Scene* prePost = road.UI().GetActiveScene("PrePostHud.gbs");
    ASSERT_NE(prePost, nullptr);
    Dodov::View* roundWin = prePost->GetView("Round Win");
    ASSERT_NE(roundWin, nullptr);
    ASSERT_TRUE(road.FramesUntil(
        [&] {
            return roundWin->GetActiveAnimations("Fight Win Animation").Count() > 0 ||
                   roundWin->GetActiveAnimations("Fight Win Animation Perfect").Count() > 0;
        },
        200));
    road.Frames(10);
    WritePng(TestOutputPath("hud-fight-result"), ReadWindowPixels(0, 0, 1280, 720));
    auto* header = dynamic_cast<Dodov::Label*>(roundWin->GetControl("Win Header"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(std::string(header->GetText().CStr()), Localizer::Instance()->GetString("P1Win"));
    GameState::ShutdownRequest = false;
    game.Stop();
}
