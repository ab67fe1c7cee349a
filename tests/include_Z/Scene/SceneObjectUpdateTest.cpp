#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/include_Z/Scene/DummyFight.h"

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
        const bool stopped = result >= 1 && result <= 3;
        for (const int state : {7, 14, 15}) {
            EXPECT_EQ(Scene::GateInputs(Scene::SCENE_FIGHT, state, result, true).give, !stopped)
                << state << " result " << result;
        }
    }
    EXPECT_FALSE(Scene::GateInputs(Scene::SCENE_QUICK_RESTART, 7, 0, true).give);
}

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
        f.scene.mMatchState = c.matchState;
        s.SetSlot(66, c.start);
        ZInput inputs[2] = {DummyFight::Pressed(c.button), ZInput(ZInput::kDirNeutral, false)};
        unsigned char ended = 0;
        unsigned char started = 0;
        f.scene.UpdateZSprite(&s, ended, started, inputs, false);
        EXPECT_EQ(s.Slot(66), c.expected) << c.matchState << " button " << c.button;
    }
}

TEST(Scene, AFrozenObjectBuffersButDoesNotAdvance) {
    DummyFight f;
    f.Load({0, 3});
    ZSprite& s = f.At(0);
    f.scene.mMatchState = Scene::MATCH_STATE_FIGHT;
    s.SetSlot(66, 600.0f);
    const int ticks = s.mTimerTicks;
    ZInput inputs[2] = {DummyFight::Pressed(ZInput::kRH), ZInput(ZInput::kDirNeutral, false)};
    unsigned char ended = 0;
    unsigned char started = 0;
    f.scene.UpdateZSprite(&s, ended, started, inputs, true);
    EXPECT_EQ(s.Slot(66), 600.0f);
    EXPECT_EQ(s.mTimerTicks, ticks);
    EXPECT_NE(s.GetNthPreviousInput(0), nullptr);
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
        EXPECT_LT(f.At(0).Slot(LIFEBAR), life) << c.file;
        EXPECT_EQ(f.scene.mPerfect[0], c.perfect) << c.file;
        EXPECT_TRUE(f.scene.mPerfect[1]) << c.file;
    }
}

TEST(Scene, InputsReachOnlyTheLivingPointOrAReadyAssist) {
    const struct {
        int position;
        float life;
        float assistReady;
        bool charged;
    } cases[] = {
        {0, 1000, 0, true},
        {0, 0, 0, false},
        {1, 1000, 0, false},
        {1, 1000, 1, true},
    };
    for (const auto& c : cases) {
        DummyFight f;
        f.Load({0, 1, 3});
        f.RunToFight();
        ZSprite& s = f.At(c.position);
        s.SetSlot(LIFEBAR, c.life);
        s.SetSlot(ASSISTREADY, c.assistReady);
        const float meter = s.Slot(66);
        f.Step(DummyFight::Pressed(ZInput::kRH));
        f.Step();
        EXPECT_EQ(s.Slot(66) > meter, c.charged)
            << "position " << c.position << " life " << c.life << " ready " << c.assistReady;
    }
}
