/*
 * Checks who receives input, in which order objects run, and what one update does to meter,
 * perfect flags and the camera. GateInputs and TeamUpdatePositions are called as plain functions,
 * while BuildUpdateOrder and UpdateZSprite work on live objects, taken from a DummyFight that has
 * gone through a round start or from a SceneFight that spawns them one by one. Tests that call
 * UpdateZSprite directly choose the object order themselves, and those that need hits resolve them
 * with ProcessHits after the updates.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"

#include "tests/include_Z/Scene/DummyFight.h"
#include "tests/include_Z/Scene/SceneFightFixture.h"

using namespace FighterSlots;

TEST(Scene, MatchStatesGateTheFightersInput) {
    struct Expected {
        bool give;
        bool buffered;
        bool noButtons;
    };
    const Expected none{false, false, false};
    const Expected free{true, false, false};
    const Expected buffered{true, true, false};
    const Expected noButtons{true, false, true};
    // Indexed by match state: 0 and 7 are free, 1 to 4 give nothing, 5 and 6 buffer, 8 to 13 give
    // input without buttons, 14 and 15 are free again and 16 to 19 give nothing. If a state is
    // added, its missing entry is zero-filled and reads as none, so the table has to grow with the
    // enum.
    const Expected byState[Scene::kNumMatchStates] = {
        free, none,      none,      none,      none,      buffered,  buffered,
        free, noButtons, noButtons, noButtons, noButtons, noButtons, noButtons,
        free, free,      none,      none,      none,      none};
    for (int state = 0; state < Scene::kNumMatchStates; ++state) {
        const Scene::InputGate gate = Scene::GateInputs(Scene::SCENE_FIGHT, state, 0, true);
        EXPECT_EQ(gate.give, byState[state].give) << state;
        EXPECT_EQ(gate.doNotActOnNewInputs, byState[state].buffered) << state;
        EXPECT_EQ(gate.disallowButtonPresses, byState[state].noButtons) << state;
    }
    // The intro gives input only once both points ask for it; a time-out or draw stops it all.
    EXPECT_FALSE(Scene::GateInputs(Scene::SCENE_FIGHT, 0, 0, false).give);
    for (int result = 0; result <= Scene::ROUND_RESULT_DISCONNECT; ++result) {
        // Results 1 to 3 stop input even in the states that otherwise give it freely; 0 and the
        // results above 3 leave it on.
        const bool stopped = result >= 1 && result <= 3;
        for (const int state : {7, 14, 15}) {
            EXPECT_EQ(Scene::GateInputs(Scene::SCENE_FIGHT, state, result, true).give, !stopped)
                << state << " result " << result;
        }
    }
    EXPECT_FALSE(Scene::GateInputs(Scene::SCENE_QUICK_RESTART, 7, 0, true).give);
}

// By default a team runs from its last position to its first, so the point comes last. With the
// flag set the point moves to the front and the other two keep their reversed order: {2, 1, 0}
// becomes {0, 2, 1}. The second side gives the same pattern shifted by 3.
TEST(Scene, TeamsUpdateInTheOrderTheirPointChooses) {
    EXPECT_EQ(Scene::TeamUpdatePositions(0, false), (std::array<int, 3>{{2, 1, 0}}));
    EXPECT_EQ(Scene::TeamUpdatePositions(0, true), (std::array<int, 3>{{0, 2, 1}}));
    EXPECT_EQ(Scene::TeamUpdatePositions(1, false), (std::array<int, 3>{{5, 4, 3}}));
    EXPECT_EQ(Scene::TeamUpdatePositions(1, true), (std::array<int, 3>{{3, 5, 4}}));
}

TEST(Scene, OtherObjectsFollowTheTeamsByIdWithIdZeroLast) {
    DummyFight f;
    f.Load({0, 1, 3});
    SpriteData* data = f.scene.mCharacterSpriteData[0].get();
    const uint32_t ids[] = {9, 0, 4, 7};
    std::vector<ZSprite*> spawned;
    for (const uint32_t id : ids) {
        ZSprite* s = f.scene.mZSpriteList.requestZSprite(data);
        ASSERT_NE(s, nullptr);
        s->mGUID = id;
        spawned.push_back(s);
    }
    // An ended object is left out.
    spawned[3]->mEnded = true;
    std::vector<ZSprite*> order;
    f.scene.BuildUpdateOrder(&order);
    // The remaining ids are 9, 0 and 4, spawned in that order. They come out as 4, 9, 0, so
    // neither spawn order nor a plain ascending sort would pass.
    const std::vector<ZSprite*> expected{&f.At(1),   &f.At(0),   &f.At(3),
                                         spawned[2], spawned[0], spawned[1]};
    EXPECT_EQ(order, expected);
}

TEST(Scene, AThrownCharacterUpdatesOnceRightAfterItsThrower) {
    const struct {
        bool held;
        int updates;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        DummyFight f;
        // A thrower whose every frame keeps its hold.
        f.files.WriteCharacter("temp/Thrower.foit", DummySource("", "  OPS THROW = 1\n").c_str());
        f.Choose(0, "temp/Dummy.foit");
        f.Choose(3, "temp/Thrower.foit");
        f.Start();
        f.RunToFight();
        ZSprite& victim = f.At(0);
        ZSprite& thrower = f.At(3);
        victim.SetSlot(THROWN, 1.0f);
        // The hold is recorded on both sides, as the victim's thrower and the thrower's victim,
        // each by list index. In the second case the THROWN slot stays set but both links are
        // empty, so no thrower runs the victim and it gets no update in that frame.
        victim.mThrower = c.held ? thrower.mIndex : ZSprite::kNone;
        thrower.mHeldVictim = c.held ? victim.mIndex : ZSprite::kNone;
        const int before = victim.mTimerTicks;
        const int throwerBefore = thrower.mTimerTicks;
        f.Step();
        // The victim stands first in the order, so it runs only after its thrower.
        EXPECT_EQ(victim.mTimerTicks - before, c.updates) << c.held;
        EXPECT_EQ(thrower.mTimerTicks - throwerBefore, 1) << c.held;
    }
}

// Meter is kept within 0 to 500. In state 7 a jab costs 50, so 300 becomes 250, and 20 stops at 0
// rather than going to -30. In state 8 the same jab leaves 300 untouched, while the gain from kRH
// still goes through up to 500: the guard blocks losses, not gains.
TEST(Scene, ObjectUpdateClampsMeterAndGuardsItInADown) {
    const struct {
        int matchState;
        int button;
        float start;
        float expected;
    } cases[] = {
        {7, ZInput::kRH, 300, 500},  {7, ZInput::kJab, 300, 250}, {7, ZInput::kJab, 20, 0},
        {8, ZInput::kJab, 300, 300}, {8, ZInput::kRH, 300, 500},
    };
    for (const auto& c : cases) {
        DummyFight f;
        f.Load({0, 3});
        ZSprite& s = f.At(0);
        f.scene.mFight.mMatchState = c.matchState;
        s.SetSlot(66, c.start);
        ZInput inputs[2] = {DummyFight::Pressed(c.button), ZInput(ZInput::kDirNeutral, false)};
        unsigned char ended = 0;
        unsigned char started = 0;
        f.scene.UpdateZSprite(&s, ended, started, inputs, false);
        EXPECT_EQ(s.Slot(66), c.expected) << c.matchState << " button " << c.button;
    }
}

TEST(Scene, LosingLifeClearsTheSidesPerfectFlagUnlessTheStateKeepsIt) {
    const struct {
        const char* file;
        bool perfect;
    } cases[] = {{"temp/Dummy.foit", false}, {"temp/Parrier.foit", true}};
    for (const auto& c : cases) {
        DummyFight f;
        f.Load({0, 3}, c.file);
        f.RunToFight();
        const float life = f.At(0).Slot(LIFEBAR);
        f.Step(DummyFight::Pressed(ZInput::kFierce));
        f.Step();
        // Both files must really lose life here; otherwise the flag kept in the second case would
        // prove nothing about the state that protects it.
        EXPECT_LT(f.At(0).Slot(LIFEBAR), life) << c.file;
        EXPECT_EQ(f.scene.mFight.mPerfect[0], c.perfect) << c.file;
        EXPECT_TRUE(f.scene.mFight.mPerfect[1]) << c.file;
    }
}

namespace {

constexpr int SUPERBAR = 66;

// Both sides' inputs: side 1 and side 2 jab forward (side 2 faces left) when asked.
struct Inputs {
    Inputs(bool side1Jabs, bool side2Jabs)
        : both{SceneFight::Input(side1Jabs ? ZInput::kDirForward : ZInput::kDirNeutral, side1Jabs),
               SceneFight::Input(side2Jabs ? ZInput::kDirBack : ZInput::kDirNeutral, side2Jabs)} {}
    ZInput both[2];
};

// Runs a single object for one frame and nothing else of the scene: no other object moves and no
// hits are resolved, so a caller has to do both where it matters.
void Step(Scene* scene, ZSprite* s, Inputs* in, bool freeze = false) {
    unsigned char ended = 0;
    unsigned char started = 0;
    scene->UpdateZSprite(s, ended, started, in->both, freeze);
}

}  // namespace

// PLAYERNUM picks which side's input is read, and 0 reads neither even when both sides jab. Being
// at 0 life blocks the point. ASSISTREADY counts for the assist in slot 1 but not for a point,
// which acts with the flag at 0.
TEST(Scene, ObjectsReadTheirSidesInputOnlyWhenTheyMayAct) {
    struct Case {
        const char* name;
        int slot;
        float playerNum, life, assistReady;
        bool side1Jabs, side2Jabs;
        bool jabs;
    } cases[] = {
        {"point", 0, 1, 1000, 0, true, false, true},
        {"point reads its own side", 0, 1, 1000, 0, false, true, false},
        {"side 2 point", 3, 2, 1000, 0, false, true, true},
        {"dead point", 0, 1, 0, 0, true, false, false},
        {"assist not ready", 1, 1, 1000, 0, true, false, false},
        {"assist ready", 1, 1, 1000, 1, true, false, true},
        {"no side", 0, 0, 1000, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFight f;
        ZSprite* s = f.Spawn(c.slot, 500);
        s->SetSlot(PLAYERNUM, c.playerNum);
        s->SetSlot(LIFEBAR, c.life);
        s->SetSlot(ASSISTREADY, c.assistReady);
        Inputs in(c.side1Jabs, c.side2Jabs);
        Step(f.scene.get(), s, &in);
        EXPECT_EQ(s->mState == f.boxer->GetStateByNumber(kBoxerJab), c.jabs);
    }
}

// The meter limits are applied as part of a running update, so the frozen object keeping 600,
// above the limit of 500, shows that this part was skipped. Its jab does not start either, yet the
// input is recorded.
TEST(Scene, FrozenObjectsOnlyBufferTheirInput) {
    struct Case {
        const char* name;
        bool freeze;
        float meterBefore, meterAfter;
    } cases[] = {
        {"runs: meter cut to 500", false, 600.0f, 500.0f},
        {"runs: meter not below 0", false, -5.0f, 0.0f},
        {"frozen: nothing changes", true, 600.0f, 600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFight f;
        ZSprite* s = f.Spawn(0, 500);
        s->SetSlot(SUPERBAR, c.meterBefore);
        Inputs in(true, false);
        Step(f.scene.get(), s, &in, c.freeze);
        EXPECT_EQ(s->Slot(SUPERBAR), c.meterAfter);
        EXPECT_EQ(s->mState == f.boxer->GetStateByNumber(kBoxerJab), !c.freeze);
        // The frozen boxer took the jab into its input history all the same.
        EXPECT_EQ(s->GetNthPreviousInput(0) != nullptr, true);
    }
}

TEST(Scene, LostLifeEndsTheSidesPerfect) {
    SceneFight f;
    f.scene->mFight.mPerfect = {{true, true}};
    ZSprite* p1 = f.Spawn(0, 100);
    ZSprite* p2 = f.Spawn(3, 140);
    // The objects were spawned singly, so the test links them as enemies itself, by list index.
    p1->mEnemy = p2->mIndex;
    p2->mEnemy = p1->mIndex;
    Inputs jab(true, false);
    Inputs idle(false, false);
    // The jab is pressed in the first frame alone; the idle frames after it let the move run on
    // before the hits are resolved once below.
    for (int frame = 0; frame < 3; ++frame) {
        Step(f.scene.get(), p1, frame == 0 ? &jab : &idle);
        Step(f.scene.get(), p2, &idle);
    }
    f.scene->mHits.ProcessHits();
    // The victim takes the damage in its own next frame.
    Step(f.scene.get(), p1, &idle);
    Step(f.scene.get(), p2, &idle);
    EXPECT_LT(p2->Slot(LIFEBAR), 1000.0f);
    EXPECT_TRUE(f.scene->mFight.mPerfect[0]);
    EXPECT_FALSE(f.scene->mFight.mPerfect[1]);
}

TEST(Scene, SkippedFramesAreSimulatedLikeDrawnOnes) {
    // The same fight twice, once drawing every frame and once with one frame in six skipped:
    // every object ends the same, palette timers included.
    std::vector<std::vector<float>> ends;
    for (const bool skipping : {false, true}) {
        SCOPED_TRACE(skipping);
        SceneFight f;
        f.scene->mSceneState = Scene::SCENE_FIGHT;
        f.scene->mStateJustEntered = false;
        if (skipping) {
            // Without this call no frame is skipped. With it one in six is, which makes 4 of the
            // 24 frames.
            f.scene->StartFrameSkipPattern();
        }
        ZSprite* p1 = f.Spawn(0, 100);
        ZSprite* p2 = f.Spawn(3, 140);
        p1->mEnemy = p2->mIndex;
        p2->mEnemy = p1->mIndex;
        // Starting above the 24 frames run keeps a timer that falls by at most one a frame from
        // reaching zero, where a missed step would no longer show.
        p1->SetSlot(PALFXSELFTIME, 30.0f);
        int skipped = 0;
        for (int frame = 0; frame < 24; ++frame) {
            Inputs in(frame % 8 == 0, frame % 8 == 4);
            // The scene is updated before the objects, and hits are resolved after both have
            // moved, so neither fighter's result depends on hits from a half-finished frame. The
            // skip flag is read after this call, for the frame it has just begun.
            f.scene->Update(true, in.both);
            skipped += f.scene->IsCurrentFrameSkipped() ? 1 : 0;
            Step(f.scene.get(), p1, &in);
            Step(f.scene.get(), p2, &in);
            f.scene->mHits.ProcessHits();
        }
        EXPECT_EQ(skipped, skipping ? 4 : 0);
        // The palette timer ran (it holds during hit pauses).
        EXPECT_LT(p1->Slot(PALFXSELFTIME), 30.0f);
        std::vector<float> end;
        for (const ZSprite* s : {p1, p2}) {
            for (int slot = 0; slot < 172; ++slot) {
                end.push_back(s->Slot(slot));
            }
            end.push_back(static_cast<float>(s->getPosition().x));
        }
        ends.push_back(end);
    }
    // Slots 0 to 171 and the x position of both fighters are compared without tolerance, so even a
    // rounding difference between the runs fails.
    EXPECT_EQ(ends[0], ends[1]);
}

// The flag is read from the point itself, here through BuildUpdateOrder. It rearranges only its
// own team: the lone fighter of side 2 stays last both times.
TEST(Scene, AGoesFirstPointLeadsItsAssists) {
    for (const bool goesFirst : {false, true}) {
        SCOPED_TRACE(goesFirst);
        DummyFight f;
        f.Load({0, 1, 2, 3});
        f.RunToFight();
        f.At(0).mGoesFirst = goesFirst;
        std::vector<ZSprite*> order;
        f.scene.BuildUpdateOrder(&order);
        const std::vector<ZSprite*> expected =
            goesFirst ? std::vector<ZSprite*>{&f.At(0), &f.At(2), &f.At(1), &f.At(3)}
                      : std::vector<ZSprite*>{&f.At(2), &f.At(1), &f.At(0), &f.At(3)};
        EXPECT_EQ(order, expected);
    }
}

TEST(Scene, KnockOutSlowMotionFreezeFramesHoldTheTimer) {
    const struct {
        float slowMotion;  // before the frame; it falls by one first
        bool frozen;
    } cases[] = {
        {50.0f, true},   // 49: the first twenty frames all freeze
        {23.0f, true},   // 22: above 20 and not a multiple of 4
        {25.0f, false},  // 24: a multiple of 4
        {24.0f, true},   // 23: odd
        {11.0f, false},  // 10
        {1.0f, false},   // ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slowMotion);
        DummyFight f;
        f.Load({0, 3});
        f.RunToFight();
        f.Step();
        f.scene.Effect(Scene::FX_SLOW_MOTION_FRAMES) = c.slowMotion;
        const int timer = f.scene.mFight.mRoundTimer;
        const int ticks = f.At(0).mTimerTicks;
        f.Step();
        // A frozen frame holds both the round timer and the fighter's own ticks; a running one
        // takes exactly one tick off the round.
        EXPECT_EQ(f.scene.mFight.mRoundTimer, c.frozen ? timer : timer - 1);
        EXPECT_EQ(f.At(0).mTimerTicks == ticks, c.frozen);
        // The counter falls in frozen frames too. If it were held with the rest, a freeze would
        // never come to an end.
        EXPECT_EQ(f.scene.Effect(Scene::FX_SLOW_MOTION_FRAMES), c.slowMotion - 1.0f);
    }
}

// The camera goes to an object of the super-flash owner that wants it, in a frame that asks for
// it, and whose own camera flag (flag 1) is set.
TEST(Scene, CameraControlNeedsTheObjectsOwnFlag) {
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        SceneFight f;
        ZSprite* p1 = f.Spawn(0, 1800);
        f.Spawn(3, 2200);
        p1->mState = f.boxer->GetStateByNumber(kBoxerTakeCamera);
        p1->SetSlot(INTERACT, 32768.0f);
        p1->mSlots.SetCurrentValueOfFlag(1, flag);
        p1->mSuperFlashOwnMask = 1;
        // Both owners start as none, so what is checked below was written by this one update. The
        // super flash goes to the object in both cases, which leaves the camera as the only thing
        // that depends on the flag.
        f.scene->mFight.mSuperFlashOwner = ZSprite::kNone;
        f.scene->mFight.mCameraControlSprite = ZSprite::kNone;
        ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false), ZInput(ZInput::kDirNeutral, false)};
        unsigned char ended = 0;
        unsigned char started = 0;
        f.scene->UpdateZSprite(p1, ended, started, inputs, false);
        EXPECT_EQ(f.scene->mFight.mSuperFlashOwner, p1->mIndex);
        EXPECT_EQ(f.scene->mFight.mCameraControlSprite, flag ? p1->mIndex : ZSprite::kNone);
    }
}
