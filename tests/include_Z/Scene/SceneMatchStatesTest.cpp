/*
 * Checks a fight's clock, its sequence of match states and its round start, either on a bare Scene
 * whose fields are written directly or on a DummyFight that loads fighters and steps frames. Time
 * is kept in ticks, 125 to a displayed second. Fighters are addressed by position: 0 to 2 belong
 * to the first side and 3 to 5 to the second, and the point stands at 0 or 3. Options and special
 * conditions are written before loading, because the round start applies them.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Scene/SpecialMatchConditions.h"
#include "tests/include_Z/Scene/DummyFight.h"

using namespace FighterSlots;

namespace {
constexpr int kDoPose = 135;
}  // namespace

// For a positive timer the seconds are the whole quotient by 125 plus one, and the fraction is the
// remainder over 125. So 12374 gives 98 + 1 = 99 with 124/125, and an exact multiple such as 125
// gives 1 + 1 = 2 with 0. A timer of 0 shows 0. A negative timer, or match state 3, gives -1 with
// a full fraction.
TEST(Scene, RoundTimerShowsWholeSecondsRoundedUp) {
    Scene scene;
    const struct {
        int timer;
        int matchState;
        int seconds;
        float fraction;
    } cases[] = {
        {12374, 7, 99, 124.0f / 125.0f},
        {12375, 7, 100, 0.0f},
        {125, 7, 2, 0.0f},
        {124, 7, 1, 124.0f / 125.0f},
        {1, 7, 1, 1.0f / 125.0f},
        {0, 7, 0, 0.0f},
        {-1, 7, -1, 1.0f},
        {500, 3, -1, 1.0f},
        {500, 0, 5, 0.0f},
    };
    for (const auto& c : cases) {
        scene.mFight.mRoundTimer = c.timer;
        scene.mFight.mMatchState = c.matchState;
        // The row with timer 1 is the held one. The local flag then starts as the opposite, so the
        // call has to write it in each row, even where the answer is -1.
        scene.mFight.mTimerHeld = c.timer == 1;
        float fraction = -5.0f;
        bool held = !scene.mFight.mTimerHeld;
        EXPECT_EQ(scene.getSecondsLeftInRound(&fraction, &held), c.seconds) << c.timer;
        EXPECT_FLOAT_EQ(fraction, c.fraction) << c.timer;
        EXPECT_EQ(held, scene.mFight.mTimerHeld) << c.timer;
    }
    scene.SetMatchSecondsLeft(99.0f);
    EXPECT_EQ(scene.mFight.mRoundTimer, 12375);
}

// The rows show which source supplies the seconds. Local versus takes the solo limit, or the team
// limit once a side has two fighters (60 * 125 = 7500). Tournament mode and online play take 99
// (12375) despite an option of 30. A positive special length beats the option (45 * 125 = 5625),
// and -2 stands for 99 seconds unless the option is negative.
TEST(Scene, RoundLengthFollowsTheFightAndItsOptions) {
    const struct {
        int fightType;
        bool tournament;
        bool teams;
        int special;
        int solo;
        int expected;
    } cases[] = {
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, false, false, -1, 99, 12375},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, false, false, -1, 30, 3750},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, false, true, -1, 30, 7500},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, true, false, -1, 30, 12375},
        {Scene::FIGHT_TYPE_ONLINE, false, false, -1, 30, 12375},
        {Scene::FIGHT_TYPE_ARCADE, false, false, 45, 30, 5625},
        {Scene::FIGHT_TYPE_ARCADE, false, false, -2, 30, 12375},
        // A negative option means no timer, also under the "99 seconds" condition.
        {Scene::FIGHT_TYPE_ARCADE, false, false, -2, -1, -125},
        // A special length that is no length (a challenge's time of 0, say) leaves the round
        // to the options rather than ending it at once.
        {Scene::FIGHT_TYPE_TRIALS, false, false, 0, 30, 3750},
        {Scene::FIGHT_TYPE_TRIALS, false, false, -5, 30, 3750},
    };
    for (const auto& c : cases) {
        Scene scene;
        scene.mFightType = c.fightType;
        scene.mTournamentMode = c.tournament;
        scene.mTeamSizes = {{c.teams ? 2 : 1, 1}};
        // In the table -1 means that no conditions object exists; it is not handed on as a length,
        // unlike -2, 0 and -5.
        if (c.special != -1) {
            scene.mSpecialMatchConditions = std::make_shared<SpecialMatchConditions>();
            scene.mSpecialMatchConditions->mMatchLength = static_cast<float>(c.special);
        }
        scene.mTimeLimitSolo = c.solo;
        scene.mTimeLimitTeam = 60;
        EXPECT_EQ(scene.RoundLengthTicks(), c.expected)
            << c.fightType << " special " << c.special << " solo " << c.solo;
    }
}

// Setting the state already in force must leave its counter at 12; otherwise a repeated call would
// restart the count and stretch a state timed by it.
TEST(Scene, SetMatchStateKeepsTheCounterOfTheSameState) {
    Scene scene;
    scene.mFight.mMatchState = Scene::MATCH_STATE_FIGHT;
    scene.mFight.mMatchStateFrames = 12.0f;
    scene.SetMatchState(Scene::MATCH_STATE_FIGHT);
    EXPECT_EQ(scene.mFight.mMatchStateFrames, 12.0f);
    scene.SetMatchState(Scene::MATCH_STATE_ROUND_OVER);
    EXPECT_EQ(scene.mFight.mMatchStateFrames, 0.0f);
}

// A whole one-round match: the first frame shows 99 seconds, each state lasts its length, and a
// knock-out at match point runs the round's end to the match end.
TEST(Scene, MatchStatesRunTheirLengthsFromIntroToMatchEnd) {
    DummyFight f;
    f.scene.mNumRoundsSetting = 1;
    f.Load({0, 3});
    ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_FIGHT);
    std::map<int, int> frames;
    f.Step();
    // The round starts at 12375 ticks, which would read as 100. The first frame takes one tick,
    // and 12374 reads as 98 + 1 = 99.
    EXPECT_EQ(f.scene.getSecondsLeftInRound(nullptr, nullptr), 99);
    EXPECT_EQ(f.scene.mFight.mRoundTimer, 12374);
    ++frames[f.scene.mFight.mMatchState];
    // The expected counts add up to 1904 steps, one above and 1903 here, so the limit of 5000
    // matters only for a match that fails to end.
    for (int i = 0; i < 5000 && f.scene.mSceneState == Scene::SCENE_FIGHT; ++i) {
        // Looking up frames[7] would insert a zero for an absent key and spoil the map comparison
        // at the end. The state is tested first, so the lookup happens only for a state already
        // counted; frames[14] below relies on the same order. The life is gone before the 21st
        // step, and that step already ends in round over, leaving 20 frames for state 7.
        if (f.scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT && frames[7] == 20) {
            f.At(3).SetSlot(LIFEBAR, 0.0f);
        }
        // What a character's round-over state does: its intro pose is over.
        if (f.scene.mFight.mMatchState == Scene::MATCH_STATE_ROUND_OVER && frames[14] == 1) {
            f.At(0).SetSlot(kDoPose, 0.0f);
            f.At(3).SetSlot(kDoPose, 0.0f);
        }
        f.Step();
        ++frames[f.scene.mFight.mMatchState];
    }
    // 125 ticks are a displayed second: 19 ticks ran in the 20 fought frames before the KO.
    EXPECT_EQ(f.scene.getSecondsLeftInRound(nullptr, nullptr), 99);
    // Round over begins in match control, whose frame already counts; the winner's pose (1)
    // keeps the victory wait to its length; the match ends on the frame after the last state
    // began.
    const std::map<int, int> expected{{0, 50},   {1, 600}, {2, 1},   {3, 130},  {4, 1},
                                      {5, 65},   {6, 1},   {7, 20},  {14, 134}, {15, 180},
                                      {16, 600}, {17, 60}, {18, 60}, {19, 2}};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART);
    EXPECT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_P1_KO);
    EXPECT_EQ(f.scene.mFight.mGamesWon, (std::array<int32_t, 2>{{1, 0}}));
    EXPECT_EQ(f.scene.mFight.mMatchWinner, (std::array<bool, 2>{{true, false}}));
}

// A hold of 0 lets the timer run, and ten steps from 5 end at 0, not below it. A hold of 1 lets it
// fall to 1 and stop there, while -1 freezes it at 5. Both non-zero holds are reported as held.
TEST(Scene, HeldTimerStopsOrStaysAboveOne) {
    const struct {
        float holdTimer;
        int start;
        int expected;
    } cases[] = {{0.0f, 5, 0}, {1.0f, 5, 1}, {-1.0f, 5, 5}};
    for (const auto& c : cases) {
        DummyFight f;
        // The hold comes from the character's frames, as the timer reads it after the update.
        const std::string ops = "  OPS HOLDTIMER = " + std::to_string(c.holdTimer) + "\n";
        f.files.WriteCharacter("temp/Holder.foit", DummySource("", ops).c_str());
        f.Choose(0, "temp/Holder.foit");
        f.Choose(3, "temp/Dummy.foit");
        f.Start();
        f.RunToFight();
        f.scene.mFight.mRoundTimer = c.start;
        for (int i = 0; i < 10; ++i) {
            f.Step();
        }
        EXPECT_EQ(f.scene.mFight.mRoundTimer, c.expected) << c.holdTimer;
        EXPECT_EQ(f.scene.mFight.mTimerHeld, c.holdTimer != 0.0f) << c.holdTimer;
    }
}

// Points stand 250 from the centre and the second member 50 further out, at -300. PLAYERNUM counts
// the sides from 1, while positions count from 0.
TEST(Scene, RoundStartPlacesTheTeamsAndResetsTheRound) {
    DummyFight f;
    f.Load({0, 1, 3});
    ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_FIGHT);
    const struct {
        int position;
        int x;
        float playerNum;
        float isPoint;
        float facing;
    } cases[] = {{0, -250, 1, 1, 1}, {1, -300, 1, 0, 1}, {3, 250, 2, 1, -1}};
    for (const auto& c : cases) {
        const ZSprite& s = f.At(c.position);
        EXPECT_EQ(s.getPosition().x, c.x) << c.position;
        EXPECT_EQ(s.Slot(PLAYERNUM), c.playerNum) << c.position;
        EXPECT_EQ(s.Slot(ISPOINT), c.isPoint) << c.position;
        EXPECT_EQ(s.Slot(FACINGDIR), c.facing) << c.position;
        EXPECT_TRUE(s.IsOwnLeader()) << c.position;
    }
    EXPECT_EQ(f.At(0).Slot(66), 100.0f);
    EXPECT_EQ(f.At(1).Slot(66), 0.0f);
    EXPECT_EQ(f.At(1).GetEnemy(), &f.At(3));
    // The characters take the first list elements: the last team position first.
    EXPECT_EQ(f.At(3).mIndex, 0);
    EXPECT_EQ(f.At(0).mIndex, 2);
    EXPECT_EQ(f.scene.mFrameSkipPattern, std::vector<int>{5});
    EXPECT_EQ(f.scene.mFight.mPerfect, (std::array<bool, 2>{{true, true}}));
}

// An entry of -1 leaves the normal value. Meter is given per side, so 250 goes to the point at
// position 0 and side 2 keeps 100; life is given per position. The fraction is taken of the
// defined life, 0.25 * 1000 = 250, while 300 and 1500 are used as they are.
TEST(Scene, SpecialConditionsSetTheStartingMeterAndLifeOnce) {
    DummyFight f;
    auto special = std::make_shared<SpecialMatchConditions>();
    special->mStartingSuper = {{250.0f, -1.0f}};
    special->mStartingHealthByVal = {{-1.0f, 300.0f, -1.0f, 1500.0f, -1.0f, -1.0f}};
    special->mStartingHealthByPercent = {{0.25f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f}};
    f.scene.mSpecialMatchConditions = special;
    f.Load({0, 1, 3});
    f.Step();
    const struct {
        int position;
        float life;
        float meter;
    } cases[] = {{0, 250.0f, 250.0f}, {1, 300.0f, 0.0f}, {3, 1500.0f, 100.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(f.At(c.position).Slot(LIFEBAR), c.life) << c.position;
        EXPECT_EQ(f.At(c.position).Slot(REDLIFE), c.life) << c.position;
        EXPECT_EQ(f.At(c.position).Slot(66), c.meter) << c.position;
    }
    // A life above the definition's raises the definition's, so the bar holds it whole.
    EXPECT_EQ(f.At(3).getMaxLife(), 1500);
    // The fraction applies to one fight's first round only.
    EXPECT_EQ(special->mStartingHealthByPercent[0], -1.0f);
    EXPECT_EQ(special->mStartingHealthByVal[1], 300.0f);
}

// A pair counts only when both of its buttons are held. In a team of three, kStrong with kFwd
// exchanges the first two members, and kFierce with kRH the first and third. Holding both pairs is
// a case of its own: the point stays and the others change places, {0, 2, 1}, which the two swaps
// in sequence would not give in either order.
TEST(Scene, HeldButtonsReorderATeamAtTheRoundsStart) {
    const struct {
        int members;
        std::vector<int> held;
        std::array<int32_t, 3> order;
    } cases[] = {
        {3, {}, {{0, 1, 2}}},
        {3, {ZInput::kStrong, ZInput::kFwd}, {{1, 0, 2}}},
        {3, {ZInput::kFierce, ZInput::kRH}, {{2, 1, 0}}},
        {3, {ZInput::kStrong, ZInput::kFwd, ZInput::kFierce, ZInput::kRH}, {{0, 2, 1}}},
        // Two characters swap once, whichever pairs are held.
        {2, {ZInput::kStrong, ZInput::kFwd, ZInput::kFierce, ZInput::kRH}, {{1, 0, 2}}},
        {2, {ZInput::kFierce, ZInput::kRH}, {{1, 0, 2}}},
        {2, {ZInput::kStrong}, {{0, 1, 2}}},
        {1, {ZInput::kStrong, ZInput::kFwd}, {{0, 1, 2}}},
    };
    for (const auto& c : cases) {
        ZInput held(ZInput::kDirNeutral, false);
        for (const int button : c.held) {
            held.SetButton(button, ZInput::kHeld);
        }
        EXPECT_EQ(Scene::ReorderTeam({{0, 1, 2}}, c.members, held, 1), c.order)
            << "case " << (&c - cases);
    }
}

// Both sides hold the same pair, so the fight type alone decides the outcome: local versus
// reorders both sides, arcade the first and story neither. The order stores slot numbers across
// both sides, so side 2's swap shows as 4, 3.
TEST(Scene, OnlySidesThatMayReorderDoSoAtTheMatchStart) {
    const struct {
        int fightType;
        std::array<int32_t, Scene::kNumSlots> order;
    } cases[] = {
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, {{1, 0, 2, 4, 3, 5}}},
        {Scene::FIGHT_TYPE_ARCADE, {{1, 0, 2, 3, 4, 5}}},
        {Scene::FIGHT_TYPE_STORY, {{0, 1, 2, 3, 4, 5}}},
    };
    for (const auto& c : cases) {
        DummyFight f;
        f.scene.mFightType = c.fightType;
        for (const int slot : {0, 1, 3, 4}) {
            f.Choose(slot, "temp/Dummy.foit");
        }
        f.scene.LoadMatchFromSlots(true);
        ZInput held[2] = {ZInput(ZInput::kDirNeutral, false), ZInput(ZInput::kDirNeutral, false)};
        for (ZInput& input : held) {
            input.SetButton(ZInput::kStrong, ZInput::kHeld);
            input.SetButton(ZInput::kFwd, ZInput::kHeld);
        }
        f.scene.mZSpriteList.clear();
        f.scene.RestartPlayers(false, held, true);
        EXPECT_EQ(f.scene.mFight.mPlayerOrder, c.order) << c.fightType;
        // The role follows the position, not the slot: position 0 has the point even when slot 1
        // now fills it.
        EXPECT_EQ(f.At(0).Slot(ISPOINT), 1.0f) << c.fightType;
    }
}
