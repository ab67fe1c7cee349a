#include "ui/views/UIHudHandler.h"

#include <vector>

#include <gtest/gtest.h>

#include "render/DebugDraw.h"
#include "tests/ui/views/HudFixture.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Sprite.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/UIHudHooks.h"
#include "ui/views/manager/UIMessageData.h"

namespace {

// A player 1 fragment as the life bars make it: 20 x 10 at (100, 700), golden.
HudLifeBarBit& Player1Fragment(HudLifeBars* bars) {
    HudLifeBarBit& bit = bars->Create(Rect<float>{100.0f, 120.0f, 690.0f, 700.0f},
                                      Color32BGRA(247, 210, 64, 255), 14, 7);
    bit.accelerationY = 2.0f;
    bit.velocityY = -10.0f;
    bit.velocityX = -2.0f;
    bit.angleStep = 0.05235988f;
    return bit;
}

}  // namespace

TEST(UIHudHandler, LifeBarBitRisesFallsFadesAndExpires) {
    HudLifeBars bars;
    const HudFacts nobody;
    Player1Fragment(&bars);
    ASSERT_EQ(bars.List().size(), 1u);
    EXPECT_FLOAT_EQ(bars.List()[0].centreX, 110.0f);
    EXPECT_FLOAT_EQ(bars.List()[0].centreY, 695.0f);

    // It rises 8, 6, 4 and 2, then falls, drifting 2 to the left while turning.
    const float rises[] = {8.0f, 6.0f, 4.0f, 2.0f, 0.0f, -2.0f};
    for (float rise : rises) {
        const float y = bars.List()[0].centreY;
        const float x = bars.List()[0].centreX;
        bars.Update(nobody);
        EXPECT_FLOAT_EQ(bars.List()[0].centreY - y, rise);
        EXPECT_FLOAT_EQ(bars.List()[0].centreX - x, -2.0f);
    }
    EXPECT_NEAR(bars.List()[0].angle, 6 * 0.05235988f, 1e-5f);

    // Opaque until its last seven frames, then fading; gone after its fourteenth frame.
    struct Step {
        int age;
        int alpha;  // -1: removed
    };
    const Step steps[] = {{7, 255}, {8, 218}, {13, 36}, {14, 0}, {15, -1}};
    for (const Step& s : steps) {
        while (!bars.List().empty() && bars.List()[0].age < s.age) {
            bars.Update(nobody);
        }
        if (s.alpha < 0) {
            EXPECT_TRUE(bars.List().empty()) << s.age;
            continue;
        }
        ASSERT_EQ(bars.List().size(), 1u) << s.age;
        EXPECT_EQ(bars.List()[0].CurrentColour().a, s.alpha) << s.age;
        EXPECT_EQ(bars.List()[0].CurrentColour().r, 247);
    }
}

TEST(UIHudHandler, TheSceneSeamDrawsAndAdvancesTheFragments) {
    HudState hud;
    DebugDraw::StaticInit();
    // Without the screens registered the scene's calls do nothing.
    Player1Fragment(&hud.lifeBars);
    UIHudHooks::Get().RenderLifeBarBits(hud);
    UIHudHooks::Get().UpdateLifeBarBits(&hud);
    EXPECT_EQ(DebugDraw::QueuedScreenVertices(), 0);
    EXPECT_EQ(hud.lifeBars.List()[0].age, 0);

    VantorelleScreens::Register();
    Player1Fragment(&hud.lifeBars);
    UIHudHooks::Get().RenderLifeBarBits(hud);
    const int two = DebugDraw::QueuedScreenVertices();
    EXPECT_GT(two, 0);
    EXPECT_EQ(two % 2, 0) << "one quad per fragment";
    UIHudHooks::Get().UpdateLifeBarBits(&hud);
    EXPECT_EQ(hud.lifeBars.List()[0].age, 1);
    VantorelleScreens::Unregister();
    DebugDraw::StaticDeInit();
}

TEST(UIHudHandler, FragmentsGoThroughTheSceneSeamAsBytesAndBack) {
    HudState hud;
    VantorelleScreens::Register();
    Player1Fragment(&hud.lifeBars);
    hud.lifeBars.Update(hud.facts);
    std::vector<uint8_t> saved;
    UIHudHooks::Get().SaveLifeBarBits(hud, &saved);
    const HudLifeBarBit before = hud.lifeBars.List().front();

    hud.lifeBars.Update(hud.facts);
    Player1Fragment(&hud.lifeBars);
    UIHudHooks::Get().LoadLifeBarBits(saved, &hud);
    ASSERT_EQ(hud.lifeBars.List().size(), 1u);
    const HudLifeBarBit& after = hud.lifeBars.List().front();
    EXPECT_EQ(after.centreY, before.centreY);
    EXPECT_EQ(after.velocityY, before.velocityY);
    EXPECT_EQ(after.angle, before.angle);
    EXPECT_EQ(after.age, before.age);

    // Bytes that are not whole fragments leave the list alone.
    saved.pop_back();
    EXPECT_FALSE(hud.lifeBars.LoadFrom(saved));
    EXPECT_EQ(hud.lifeBars.List().size(), 1u);
    UIHudHooks::Get().LoadLifeBarBits(saved, &hud);
    EXPECT_EQ(hud.lifeBars.List().size(), 1u);
    VantorelleScreens::Unregister();
}

namespace {

using hudtest::FightGame;
using hudtest::HudScreen;

// The HUD over a one-against-one fight: a test sets the game's facts, then opens the screen.
class UIHudHandlerScreen : public ::testing::Test, public hudtest::HudFight {};

uint32_t TextureOf(Dodov::View* view, const char* control) {
    auto* s = dynamic_cast<Dodov::Sprite*>(view->GetControl(control));
    return s != nullptr ? static_cast<uint32_t>(s->GetTexture()) : 0xFFFFFFFFu;
}

std::string TextOf(Dodov::View* view, const char* control) {
    auto* l = dynamic_cast<Dodov::Label*>(view->GetControl(control));
    return l != nullptr ? l->GetText().CStr() : "<none>";
}

}  // namespace

TEST_F(UIHudHandlerScreen, ComesUpWithTheFightsSceneAndWaitsForItsActivation) {
    ASSERT_TRUE(Open());
    UIHudHandler* hud = screen.Hud();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(screen.View("HUD_Combo"), nullptr);
    ASSERT_NE(screen.PrePostView("Round Win"), nullptr);
    // Until the activation animation of "HUD" ends nothing is drawn from the fight.
    EXPECT_FALSE(hud->IsHudReady());
    game.hud.facts.secondsLeft = 42;
    screen.Frame();
    EXPECT_NE(TextureOf(screen.View("HUD"), "timer_tens"),
              screen.TextureId("Textures/HUD/Timer_Number_Glow_4.png"));
    ASSERT_TRUE(screen.UntilReady(60));
    screen.Frame();
    EXPECT_EQ(TextureOf(screen.View("HUD"), "timer_tens"),
              screen.TextureId("Textures/HUD/Timer_Number_Glow_4.png"));
    EXPECT_EQ(TextureOf(screen.View("HUD"), "timer_ones"),
              screen.TextureId("Textures/HUD/Timer_Number_Glow_2.png"));
    // The bar geometry for the fragments: player 2's origin is its bar's right end.
    const UIHudHandler::BarGeometry& bars = hud->Bars();
    EXPECT_GT(bars.width[0], 0.0f);
    EXPECT_FLOAT_EQ(bars.originX[3] - bars.width[0], 1280.0f - bars.originX[0] - bars.width[0]);
}

TEST_F(UIHudHandlerScreen, LifeBarsFollowLifeAndALostPieceFliesOff) {
    ASSERT_TRUE(OpenReady());
    HudLifeBars& bars = game.hud.lifeBars;
    bars.Update(game.hud.facts);  // the reference life
    bars.List().clear();
    Dodov::View* view = screen.View("HUD");
    const float full = view->GetControl("P1_F1_energybar")->GetSize().x;
    game.hud.facts.members[0].life = 750.0f;
    bars.Update(game.hud.facts);
    for (int i = 0; i < 3; ++i) {
        screen.Frame();
    }
    // A quarter of the bar gone, one fragment covering it, flying left for player 1.
    EXPECT_NEAR(view->GetControl("P1_F1_energybar")->GetSize().x, full * 0.75f, 2.0f);
    ASSERT_EQ(bars.List().size(), 1u);
    const HudLifeBarBit& bit = bars.List()[0];
    EXPECT_NEAR(bit.width, full * 0.25f, 0.01f);
    EXPECT_LT(bit.velocityX, 0.0f);
    // No new loss, no new fragment; player 2's loss flies right.
    bars.Update(game.hud.facts);
    EXPECT_EQ(bars.List().size(), 1u);
    game.hud.facts.members[3].life = 900.0f;
    bars.Update(game.hud.facts);
    ASSERT_EQ(bars.List().size(), 2u);
    EXPECT_GT(bars.List()[1].velocityX, 0.0f);
    EXPECT_LT(bars.List()[1].width, 0.0f);  // mirrored
}

TEST(UIHudHandler, EachFightsHudKeepsItsOwnFragments) {
    hudtest::PackageFiles files;
    ASSERT_TRUE(files.Found());
    FightGame first;
    {
        HudScreen screen(&first);
        ASSERT_TRUE(screen.UntilReady(60));
        first.hud.lifeBars.Update(first.hud.facts);
        first.hud.facts.members[0].life = 500.0f;
        first.hud.lifeBars.Update(first.hud.facts);
        ASSERT_EQ(first.hud.lifeBars.List().size(), 1u);
        EXPECT_TRUE(first.hud.lifeBars.HasBars());
    }
    // With its screen gone a loss spawns nothing; what flies keeps flying.
    EXPECT_FALSE(first.hud.lifeBars.HasBars());
    first.hud.facts.members[3].life = 500.0f;
    first.hud.lifeBars.Update(first.hud.facts);
    ASSERT_EQ(first.hud.lifeBars.List().size(), 1u);
    EXPECT_EQ(first.hud.lifeBars.List()[0].age, 1);

    // A second fight's HUD starts with none of them and leaves the first fight's alone.
    FightGame second;
    HudScreen screen(&second);
    ASSERT_TRUE(screen.UntilReady(60));
    EXPECT_TRUE(second.hud.lifeBars.List().empty());
    EXPECT_TRUE(second.hud.lifeBars.HasBars());
    EXPECT_FALSE(first.hud.lifeBars.HasBars());
    EXPECT_EQ(first.hud.lifeBars.List().size(), 1u);
}

TEST_F(UIHudHandlerScreen, ComboCounterShowsFromTwoHitsAndLeavesWithItsSaying) {
    ASSERT_TRUE(OpenReady());
    Dodov::View* combo = screen.View("HUD_Combo");
    HudMember& p2 = game.hud.facts.members[3];
    p2.comboSerial = 5;
    for (int hits : {1, 2, 3}) {
        p2.hitsTaken = hits;
        game.hud.comboTotals[0] = hits;
        screen.Frame();
        EXPECT_EQ(screen.Hud()->Combo(0).Shown()[HudComboCounter::kOnes], hits < 2 ? -1 : hits);
    }
    EXPECT_EQ(TextureOf(combo, "P1_Combo_Ones"),
              combo->GetScene()->GetTextureID("Textures/HUD/combo_number_03_color.png"));
    EXPECT_EQ(screen.Hud()->Combo(1).Shown()[HudComboCounter::kOnes], -1);
    p2.hitsTaken = 0;
    p2.comboSerial = 6;
    game.hud.comboTotals[0] = 0;
    screen.Frame();
    EXPECT_EQ(screen.Hud()->Combo(0).Shown()[HudComboCounter::kOnes], -1);
    // Three hits reach the saying of two and more; the key stands when no table is loaded.
    EXPECT_EQ(TextOf(combo, "P1_Combo_Label"), "ComboSaying02");
}

TEST_F(UIHudHandlerScreen, RoundResultBannerNamesTheWinAndItsMargin) {
    ASSERT_TRUE(OpenReady());
    game.hud.facts.roundEnd = 4;
    game.hud.facts.perfect = {false, false};
    const std::map<std::string, int> lives = {{"P1_WIN_KO", 74}};
    screen.ui.SendMsg(MakeUIMessage<UIMSG_ROUND_RESULT>(lives));
    Dodov::View* win = screen.PrePostView("Round Win");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(TextOf(win, "Win Header"), "P1Win");
    EXPECT_EQ(TextOf(win, "Win Footer"), "WinnerLife50");
    EXPECT_GT(win->GetActiveAnimations("Fight Win Animation").Count(), 0u);

    // A perfect win while the knock-out effect runs: texts and header, no animation yet.
    game.hud.facts.perfect = {true, false};
    game.hud.facts.koCountdown = 20.0f;
    screen.ui.SendMsg(MakeUIMessage<UIMSG_STOP_POSTHUD>());
    screen.ui.SendMsg(MakeUIMessage<UIMSG_ROUND_RESULT>(lives));
    EXPECT_EQ(TextOf(win, "Win Footer"), "WinnerLife100");
    EXPECT_EQ(win->GetActiveAnimations("Fight Win Animation Perfect").Count(), 0u);
    EXPECT_EQ(TextureOf(win, "Posthud_Header"),
              win->GetScene()->GetTextureID("Textures/Posthud/posthud_pefect_large01.png"));
}

TEST_F(UIHudHandlerScreen, RoundPipsFrameEveryRoundAndFillThoseWon) {
    ASSERT_TRUE(OpenReady());
    screen.Frame();  // the portraits and coins
    Dodov::View* view = screen.View("HUD");
    const unsigned before = view->GetNumControls();
    screen.ui.SendMsg(MakeUIMessage<UIMSG_WIN_DISPLAY>());
    // Three rounds: three frames a side, nothing won yet; repeating the message changes nothing.
    ASSERT_EQ(view->GetNumControls(), before + 6);
    screen.ui.SendMsg(MakeUIMessage<UIMSG_WIN_DISPLAY>());
    ASSERT_EQ(view->GetNumControls(), before + 6);
    const float first = view->GetControl("P1 Win Pip Frame 2")->GetAbsolutePosition().x;
    const float step = first - view->GetControl("P1 Win Pip Frame 1")->GetAbsolutePosition().x;
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(view->GetControlAtIndex(before + k)->GetPosition().x,
                        first - static_cast<float>(k) * step);
    }
    const float p2 = view->GetControl("P2 Win Pip Frame 1")->GetAbsolutePosition().x;
    EXPECT_FLOAT_EQ(view->GetControlAtIndex(before + 5)->GetPosition().x, p2 + 2.0f * step);

    // Side 1 wins a round, then its second: a pip each, the second further left.
    game.hud.facts.roundsWon = {1, 0};
    screen.ui.SendMsg(MakeUIMessage<UIMSG_WIN_DISPLAY>());
    ASSERT_EQ(view->GetNumControls(), before + 7);
    game.hud.facts.roundsWon = {2, 0};
    screen.ui.SendMsg(MakeUIMessage<UIMSG_WIN_DISPLAY>());
    ASSERT_EQ(view->GetNumControls(), before + 8);
    const float pip = view->GetControl("P1 Round Win 1")->GetAbsolutePosition().x;
    EXPECT_FLOAT_EQ(view->GetControlAtIndex(before + 7)->GetPosition().x, pip - step);
    // A won round shows the side's coin.
    EXPECT_EQ(TextureOf(view, "P1_coin"),
              screen.TextureId("Textures/HUD/character_symbol_brasca01.png"));
    EXPECT_EQ(static_cast<uint32_t>(
                  dynamic_cast<Dodov::Sprite*>(view->GetControlAtIndex(before + 7))->GetTexture()),
              TextureOf(view, "P1_coin"));
    // Clearing before a rematch takes them all away.
    screen.ui.SendMsg(MakeUIMessage<UIMSG_CLEAR_WIN_DISPLAY>());
    EXPECT_EQ(view->GetNumControls(), before);
}

TEST_F(UIHudHandlerScreen, OneRoundMatchesHaveNoPips) {
    game.hud.facts.rounds = 1;
    ASSERT_TRUE(OpenReady());
    Dodov::View* view = screen.View("HUD");
    const unsigned before = view->GetNumControls();
    game.hud.facts.roundsWon = {1, 0};
    screen.ui.SendMsg(MakeUIMessage<UIMSG_WIN_DISPLAY>());
    EXPECT_EQ(view->GetNumControls(), before);
}

TEST_F(UIHudHandlerScreen, TrialObjectivesFillTheirWindowAndStrike) {
    game.hud.facts.fightType = 7;  // trials
    ASSERT_TRUE(OpenReady());
    Dodov::View* list = screen.View("ObjectiveList");
    ASSERT_NE(list, nullptr);
    VantorelleUI& ui = screen.ui;
    ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_SET_MAX>(int32_t{2}));
    for (const char* text : {"Jump", "Crouch", "Throw"}) {
        ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_ADD>(std::string(text)));
    }
    EXPECT_EQ(TextOf(list, "Row1"), "Jump");
    EXPECT_EQ(TextOf(list, "Row2"), "Crouch");
    EXPECT_LT(list->GetControl("Row3")->GetPosition().x, 0.0f);  // a window of two
    ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_COMPLETE>(UIObjectiveComplete{1, true}));
    for (int i = 0; i < 30; ++i) {
        screen.Frame();
    }
    // The strike has played out and lies over the first row.
    EXPECT_GT(list->GetControl("Strike1")->GetPosition().x, 0.0f);
    EXPECT_LT(list->GetControl("Strike2")->GetPosition().x, 0.0f);
    // Scrolling to the last entry moves the window one entry per shift.
    ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_SET_TOP>(int32_t{3}));
    for (int i = 0; i < 60; ++i) {
        screen.Frame();
    }
    EXPECT_EQ(TextOf(list, "Row1"), "Crouch");
    EXPECT_EQ(TextOf(list, "Row2"), "Throw");
    ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_CLEAR>());
    EXPECT_LT(list->GetControl("Row1")->GetPosition().x, 0.0f);
}

TEST_F(UIHudHandlerScreen, TheTrailingBarDrainsAfterTheComboAndHoldsDuringIt) {
    ASSERT_TRUE(OpenReady());
    Dodov::View* view = screen.View("HUD");
    const float full = view->GetControl("P1_F1_energybar")->GetSize().x;
    const auto trail = [&] { return view->GetControl("P1_F1_blackbar")->GetSize().x / full; };
    HudMember& p1 = game.hud.facts.members[0];
    p1.life = 600.0f;
    p1.redLife = 800.0f;
    p1.hitsTaken = 3;
    screen.Frame();
    screen.Frame();
    EXPECT_NEAR(trail(), 0.81f, 0.01f);
    // In the combo the red part is spent, yet the trailing bar holds.
    p1.redLife = 600.0f;
    for (int i = 0; i < 10; ++i) {
        screen.Frame();
    }
    EXPECT_NEAR(trail(), 0.81f, 0.01f);
    // The combo over, it drains by half a percent a frame.
    p1.hitsTaken = 0;
    for (int i = 0; i < 20; ++i) {
        screen.Frame();
    }
    EXPECT_NEAR(trail(), 0.71f, 0.015f);
    for (int i = 0; i < 60; ++i) {
        screen.Frame();
    }
    EXPECT_NEAR(trail(), 0.6f, 0.015f);
}

TEST_F(UIHudHandlerScreen, APointsSuperSlidesItsPortraitsInOnTheSideItFacesFrom) {
    ASSERT_TRUE(OpenReady());
    Dodov::View* view = screen.View("HUD");
    const auto playing = [view](const char* name) {
        return view->GetActiveAnimations(name).Count() > 0;
    };
    // Player 2's point, facing left, supers: the faces come in on player 2's side.
    game.hud.facts.superMember = 3;
    game.hud.facts.superFacingRight = false;
    screen.Frame();
    EXPECT_TRUE(playing("P2_Super_Anim_In"));
    EXPECT_FALSE(playing("P1_Super_Anim_In"));
    EXPECT_EQ(TextureOf(view, "P2_Face01"), screen.TextureId("Textures/HUD/character_lioth01.png"));
    for (int i = 0; i < 20; ++i) {
        screen.Frame();
    }
    EXPECT_GT(view->GetControl("P2_Face01")->GetPosition().x, 1000.0f);
    EXPECT_LT(view->GetControl("P2_Face01")->GetPosition().x, 1280.0f);
    // The darkness ends: out again.
    game.hud.facts.superMember = -1;
    screen.Frame();
    EXPECT_TRUE(playing("P2_Super_Anim_Out"));
    // Facing right, the same character's super comes in on player 1's side.
    game.hud.facts.superMember = 3;
    game.hud.facts.superFacingRight = true;
    screen.Frame();
    EXPECT_TRUE(playing("P1_Super_Anim_In"));
}

TEST_F(UIHudHandlerScreen, OnlineNameTagsShowBothPlayersNamesAsTheGameKnowsThem) {
    game.fightType = UISceneQueries::FIGHT_TYPE_ONLINE;
    game.hud.facts.writeTags = true;
    game.hud.facts.tagNames = {"replay one", "replay two"};
    game.onlineNames = {"", "Ayla"};  // this machine plays side 2; the opponent is not known
    ASSERT_TRUE(OpenReady());
    Dodov::View* view = screen.View("HUD");
    EXPECT_EQ(TextOf(view, "P1 Gamertag"), "");
    EXPECT_EQ(TextOf(view, "P2 Gamertag"), "Ayla");
    // Offline a recorded match names its replay's players.
    game.fightType = UISceneQueries::FIGHT_TYPE_LOCAL_VERSUS;
    screen.ui.SendMsg(MakeUIMessage<UIMSG_CLEAR_WIN_DISPLAY>());
    EXPECT_EQ(TextOf(view, "P1 Gamertag"), "replay one");
    EXPECT_EQ(TextOf(view, "P2 Gamertag"), "replay two");
}

TEST_F(UIHudHandlerScreen, TheEndOfMatchPanelPlaysItsIntroOnceItIsUp) {
    ASSERT_TRUE(OpenReady());
    Dodov::View* panel = screen.View("MPEndMatchDisplay");
    ASSERT_NE(panel, nullptr);
    screen.ui.SendMsg(MakeUIMessage<UIMSG_COMMAND>(std::string("onlineend")));
    EXPECT_EQ(TextOf(panel, "BigTitleTXT"), "blah");
    bool introPlayed = false;
    for (int i = 0; i < 20 && !introPlayed; ++i) {
        screen.Frame();
        introPlayed = panel->GetActiveAnimations("Intro").Count() > 0;
    }
    EXPECT_TRUE(introPlayed);
}

TEST_F(UIHudHandlerScreen, BothComboCountersReadHundredsTensOnesFromTheLeft) {
    ASSERT_TRUE(OpenReady());
    Dodov::View* combo = screen.View("HUD_Combo");
    for (const char* side : {"P1", "P2"}) {
        const std::string p = side;
        const float hundreds = combo->GetControl((p + "_Combo_Hundreds").c_str())->GetPosition().x;
        const float tens = combo->GetControl((p + "_Combo_Tens").c_str())->GetPosition().x;
        const float ones = combo->GetControl((p + "_Combo_Ones").c_str())->GetPosition().x;
        EXPECT_LT(hundreds, tens) << side;
        EXPECT_LT(tens, ones) << side;
    }
}

TEST_F(UIHudHandlerScreen, AKnockOutSweepsTheLosersCardAcrossAndTakesItAway) {
    ASSERT_TRUE(OpenReady());
    Dodov::View* hud = screen.View("HUD");
    Dodov::View* combo = screen.View("HUD_Combo");
    const unsigned hudControls = hud->GetNumControls();
    const unsigned comboControls = combo->GetNumControls();
    game.hud.facts.roundEnd = 4;  // side 1 wins by knock-out: side 2's point is the card
    screen.Frame();
    ASSERT_EQ(hud->GetNumControls(), hudControls + 1);
    ASSERT_EQ(combo->GetNumControls(), comboControls + 1);
    auto* card =
        dynamic_cast<Dodov::Sprite*>(combo->GetControlAtIndex(combo->GetNumControls() - 1));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetExternalID(), 4u);
    EXPECT_FLOAT_EQ(card->GetSize().x, -720.0f);  // side 2's point faces left: mirrored
    const float start = card->GetPosition().x;
    for (int i = 0; i < 10; ++i) {
        screen.Frame();
    }
    EXPECT_GT(card->GetPosition().x, start + 500.0f);  // swept across
    for (int i = 0; i < 80; ++i) {
        screen.Frame();
    }
    EXPECT_EQ(hud->GetNumControls(), hudControls);
    EXPECT_EQ(combo->GetNumControls(), comboControls);
}

// A fight by downs goes on after a knock-out below match point: the downed point's card sweeps
// as at a round's knock-out. Outside such a fight, or while the fight runs, no card comes.
TEST(UIHudHandler, ADownInAFightByDownsSweepsTheDownedPointsCard) {
    hudtest::PackageFiles files;
    ASSERT_TRUE(files.Found());
    struct Case {
        bool downsFight;
        int matchState;
        int downedMember;  // -1: nobody is down
        int cardOf;        // the card's external id, 0 for no card
    };
    const Case cases[] = {
        {true, 8, 3, 4},   // side 2's point is down
        {true, 8, 0, 1},   // side 1's point is down
        {false, 8, 3, 0},  // not a fight by downs
        {true, 7, 3, 0},   // the fight runs: no down yet
        {true, 8, -1, 0},  // down state without a downed point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.downsFight << " " << c.matchState << " " << c.downedMember);
        FightGame game;
        HudScreen screen(&game);
        ASSERT_TRUE(screen.UntilReady(60));
        Dodov::View* combo = screen.View("HUD_Combo");
        const unsigned comboControls = combo->GetNumControls();
        game.hud.facts.downsFight = c.downsFight;
        game.hud.facts.matchState = c.matchState;
        game.hud.facts.members[0].life = 500.0f;
        game.hud.facts.members[3].life = 500.0f;
        if (c.downedMember >= 0) {
            game.hud.facts.members[static_cast<size_t>(c.downedMember)].life = 0.0f;
        }
        screen.Frame();
        if (c.cardOf == 0) {
            EXPECT_EQ(combo->GetNumControls(), comboControls);
            continue;
        }
        ASSERT_EQ(combo->GetNumControls(), comboControls + 1);
        auto* card =
            dynamic_cast<Dodov::Sprite*>(combo->GetControlAtIndex(combo->GetNumControls() - 1));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetExternalID(), static_cast<uint32_t>(c.cardOf));
        for (int i = 0; i < 95; ++i) {
            screen.Frame();
        }
        EXPECT_EQ(combo->GetNumControls(), comboControls);
    }
}

TEST_F(UIHudHandlerScreen, TheTrainingPanelGrowsToItsReadingSizeAndTheHelpSceneStaysLoaded) {
    game.hud.facts.trainingMode = true;
    ASSERT_TRUE(OpenReady());
    // The in-fight how-to-play screen finds its scene loaded.
    EXPECT_NE(screen.ui.GetActiveScene("Help.gbs"), nullptr);
    Dodov::View* training = screen.View("TrainingMode");
    ASSERT_NE(training, nullptr);
    for (int i = 0; i < 10; ++i) {
        screen.Frame();
    }
    EXPECT_FLOAT_EQ(training->GetControl("P1TrainingGRP")->GetScaleFactors().x, 1.08f);
    EXPECT_FLOAT_EQ(training->GetControl("P2TrainingGRP")->GetScaleFactors().y, 1.08f);
    // 95 wide in the scene file (right of its name), 80 wider once shown.
    EXPECT_FLOAT_EQ(training->GetControl("P1I_2_1")->GetSize().x, 175.0f);
    EXPECT_FLOAT_EQ(training->GetControl("P2I_2_1")->GetSize().x, 175.0f);
    // The attack data's lines reach their labels.
    screen.ui.SendMsg(MakeUIMessage<UIMSG_SET_HUD_LABEL_RAW>(UIMessagePair{"P1I_3_1", "120"}));
    EXPECT_EQ(TextOf(training, "P1I_3_1"), "120");
}

TEST_F(UIHudHandlerScreen, ALocationMarkerFollowsAPointNearTheViewsEdgeAndAnAttackingAssist) {
    HudMember& point = game.hud.facts.members[0];
    point.cameraX = 320.0f;  // the view is the stage's 0..1280 x 0..720
    point.extentBottom = 300.0f;
    point.extentTop = 396.0f;
    HudMember& other = game.hud.facts.members[3];
    other.cameraX = 960.0f;
    other.extentBottom = 300.0f;
    other.extentTop = 396.0f;
    ASSERT_TRUE(OpenReady());
    Dodov::View* combo = screen.View("HUD_Combo");
    const auto at = [combo](const char* name) { return combo->GetControl(name)->GetPosition(); };
    screen.Frame();
    EXPECT_FLOAT_EQ(at("P1_Marker_GRP_DOWN").x, -10000.0f);
    EXPECT_FLOAT_EQ(at("P1_Marker_GRP_UP").x, -10000.0f);
    // Sunk below the view: the arrow over it points down at it.
    point.extentBottom = -100.0f;
    point.extentTop = -4.0f;
    screen.Frame();
    EXPECT_FLOAT_EQ(at("P1_Marker_GRP_DOWN").x, 320.0f);
    EXPECT_FLOAT_EQ(at("P1_Marker_GRP_DOWN").y, 400.0f);
    EXPECT_FLOAT_EQ(at("P1_Marker_GRP_UP").x, -10000.0f);
    // Side 2's attacking assist gets its own marker.
    HudMember& assist = game.hud.facts.members[4];
    assist = game.hud.facts.members[3];
    assist.slot = 4;
    assist.cameraX = 960.0f;
    assist.extentBottom = 100.0f;
    assist.extentTop = 196.0f;
    assist.assistAttacking = true;
    screen.Frame();
    EXPECT_FLOAT_EQ(at("P2_Assist_GRP_DOWN").x, 960.0f);
    EXPECT_FLOAT_EQ(at("P2_Marker_GRP_DOWN").x, -10000.0f);
    // A super's darkness takes every marker away.
    game.hud.facts.superDarkens = true;
    screen.Frame();
    EXPECT_FLOAT_EQ(at("P1_Marker_GRP_DOWN").x, -10000.0f);
    EXPECT_FLOAT_EQ(at("P2_Assist_GRP_DOWN").x, -10000.0f);
}

TEST_F(UIHudHandlerScreen, AMovesNotationIsDrawnAsARowOfGlyphsCentredOnItsHelper) {
    game.hud.facts.fightType = 7;  // trials
    ASSERT_TRUE(OpenReady());
    Dodov::View* list = screen.View("ObjectiveList");
    ASSERT_NE(list, nullptr);
    const unsigned before = list->GetNumControls();
    screen.ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_INPUT_TEXT>(std::string("qcf + P nothing")));
    // A picture, the text "+" and a picture; the unknown token gives nothing.
    ASSERT_EQ(list->GetNumControls(), before + 3);
    auto* first = dynamic_cast<Dodov::Sprite*>(list->GetControlAtIndex(before));
    auto* plus = dynamic_cast<Dodov::Label*>(list->GetControlAtIndex(before + 1));
    auto* last = dynamic_cast<Dodov::Sprite*>(list->GetControlAtIndex(before + 2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::string(plus->GetText().CStr()), "+");
    // Three glyphs: the middle one stands on the helper, the others a step either side.
    const Dodov::Control* one = list->GetControl("InputPlacingHelperOne");
    const Dodov::Control* two = list->GetControl("InputPlacingHelperTwo");
    const float step = two->GetPosition().x - one->GetPosition().x;
    EXPECT_FLOAT_EQ(plus->GetPosition().x, one->GetPosition().x);
    EXPECT_FLOAT_EQ(first->GetPosition().x, one->GetPosition().x - step);
    EXPECT_FLOAT_EQ(last->GetPosition().x, one->GetPosition().x + step);
    // A new notation replaces the row; clearing the list takes it away.
    screen.ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_INPUT_TEXT>(std::string("hold")));
    EXPECT_EQ(list->GetNumControls(), before + 1);
    screen.ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_CLEAR>());
    EXPECT_EQ(list->GetNumControls(), before);
}

TEST_F(UIHudHandlerScreen, TheObjectiveWindowFadesItsLeavingRowOutAndTheComingOneIn) {
    game.hud.facts.fightType = 7;  // trials
    ASSERT_TRUE(OpenReady());
    Dodov::View* list = screen.View("ObjectiveList");
    ASSERT_NE(list, nullptr);
    VantorelleUI& ui = screen.ui;
    ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_SET_MAX>(int32_t{2}));
    for (const char* text : {"Jump", "Crouch", "Throw"}) {
        ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_ADD>(std::string(text)));
    }
    const unsigned controls = list->GetNumControls();
    auto* row1 = dynamic_cast<Dodov::Label*>(list->GetControl("Row1"));
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1->GetColor() >> 24, 0xFFu);
    ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_SET_TOP>(int32_t{2}));
    screen.Frame();
    screen.Frame();
    // Mid-shift: "Jump" is fading out, "Throw" fades in below the window.
    const unsigned leaving = row1->GetColor() >> 24;
    EXPECT_LT(leaving, 0xFFu);
    EXPECT_GT(leaving, 0u);
    Dodov::Label* entering = nullptr;
    for (unsigned i = 0; i < list->GetNumControls() && entering == nullptr; ++i) {
        auto* label = dynamic_cast<Dodov::Label*>(list->GetControlAtIndex(i));
        if (label != nullptr && std::string(label->GetText().CStr()) == "Throw") {
            entering = label;
        }
    }
    ASSERT_NE(entering, nullptr);
    EXPECT_GT(entering->GetColor() >> 24, 0u);
    EXPECT_LT(entering->GetColor() >> 24, 0xFFu);
    EXPECT_GT(entering->GetPosition().y, list->GetControl("PlacingHelperBottom")->GetPosition().y);
    // Once scrolled, the window shows the next two and the coming row is parked again.
    for (int i = 0; i < 30; ++i) {
        screen.Frame();
    }
    EXPECT_EQ(TextOf(list, "Row1"), "Crouch");
    EXPECT_EQ(row1->GetColor() >> 24, 0xFFu);
    EXPECT_LT(entering->GetPosition().x, 0.0f);
    EXPECT_LE(list->GetNumControls(), controls + 1);
}

TEST_F(UIHudHandlerScreen, TheExplanationHidesTheObjectivesAndGivesThemBack) {
    game.hud.facts.fightType = 7;  // trials
    ASSERT_TRUE(OpenReady());
    Dodov::View* list = screen.View("ObjectiveList");
    ASSERT_NE(list, nullptr);
    VantorelleUI& ui = screen.ui;
    ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_SET_MAX>(int32_t{2}));
    ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_ADD>(std::string("Jump")));
    auto* row1 = dynamic_cast<Dodov::Label*>(list->GetControl("Row1"));
    ASSERT_NE(row1, nullptr);
    ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_SHOW_EXPLANATION>(true));
    EXPECT_EQ(row1->GetColor(), 0u);
    EXPECT_EQ(list->mDrawPass, 1);
    screen.Frame();
    EXPECT_EQ(row1->GetColor(), 0u);
    ui.SendMsg(MakeUIMessage<UIMSG_OBJECTIVE_SHOW_EXPLANATION>(false));
    EXPECT_EQ(row1->GetColor() >> 24, 0xFFu);
    EXPECT_EQ(list->mDrawPass, 0);
}

TEST_F(UIHudHandlerScreen, TheHudFollowsADisplayTypeSetWhileAnotherScreenWasOnTop) {
    game.hud.displayType = 2;  // the fight file's "NoHUD", set before the HUD came up
    ASSERT_TRUE(OpenReady());
    Dodov::View* view = screen.View("HUD");
    screen.Frame();
    EXPECT_FALSE(view->GetControl("P1_bigportrait")->mEnabled);
    EXPECT_FALSE(screen.View("HUD_Combo")->GetControl("P1_Combo_Film")->mEnabled);
    // Changed with no call to the HUD (it was not the top screen): the next frame shows it.
    game.hud.displayType = 0;
    screen.Frame();
    EXPECT_TRUE(view->GetControl("P1_bigportrait")->mEnabled);
    EXPECT_TRUE(screen.View("HUD_Combo")->GetControl("P1_Combo_Film")->mEnabled);
    game.hud.displayType = 3;  // bars and portraits away, the combo counter stays
    screen.Frame();
    EXPECT_FALSE(view->GetControl("P1_bigportrait")->mEnabled);
    EXPECT_TRUE(screen.View("HUD_Combo")->GetControl("P1_Combo_Film")->mEnabled);
}

TEST_F(UIHudHandlerScreen, TheTypingWordShowsInItsPhasesColourWithItsShadowAndSlidesAway) {
    ASSERT_TRUE(OpenReady());
    Dodov::View* combo = screen.View("HUD_Combo");
    ASSERT_NE(combo, nullptr);
    auto* bright = dynamic_cast<Dodov::Label*>(combo->GetControl("Typingof_Saturated_TXT"));
    auto* dim = dynamic_cast<Dodov::Label*>(combo->GetControl("Typingof_Desaturated_TXT"));
    ASSERT_NE(bright, nullptr);
    ASSERT_NE(dim, nullptr);
    const float hiddenY = bright->GetAbsolutePosition().y;
    struct Case {
        int colourCode;
        unsigned colour;
    };
    const Case cases[] = {
        {0, 0xFFFFFFFFu}, {1, 0xFFFFFF00u}, {2, 0xFFFF0000u}, {3, 0xFF32CD32u}, {7, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colourCode);
        UITypingText typing;
        typing.on = true;
        typing.text = "lantern";
        typing.typed = 3;
        typing.colourCode = c.colourCode;
        screen.ui.SendMsgToView("HUD", MakeUIMessage<UIMSG_TYPING_TEXT>(typing), false);
        for (int i = 0; i < 12; ++i) {
            screen.Frame();
        }
        EXPECT_EQ(bright->GetColor(), c.colour);
        EXPECT_EQ(bright->GetDropShadow(), 3);
        EXPECT_EQ(dim->GetDropShadow(), 3);
        EXPECT_GT(bright->GetAbsolutePosition().y, hiddenY + 100.0f);  // slid in
    }
    UITypingText off;
    screen.ui.SendMsgToView("HUD", MakeUIMessage<UIMSG_TYPING_TEXT>(off), false);
    for (int i = 0; i < 12; ++i) {
        screen.Frame();
    }
    EXPECT_FLOAT_EQ(bright->GetAbsolutePosition().y, hiddenY);
}
